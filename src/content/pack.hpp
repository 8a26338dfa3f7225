// A pack of puzzles with the progress fields that the progress module fills.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/thing.hpp"

namespace game {

struct Pack {
    int index = 0;            // 1-based position in the catalogue
    std::string name;         // short name, the key of the pack's saved progress
    std::string displayName;  // title in the pack list
    std::string image;        // file name inside "images/level_images"
    std::vector<std::shared_ptr<Thing>> things;
    int numCompleted = -1;  // -1 until progress has counted
    int totalScore = -1;
    std::optional<std::vector<std::shared_ptr<Thing>>> unfinishedThings;

    void addThing(std::shared_ptr<Thing> thing);
    // The first thing with this name, or nullptr.
    std::shared_ptr<Thing> findThingByName(const std::string& name) const;
};

std::shared_ptr<Pack> newPack(int index, std::string name, std::string displayName,
                              std::string image);

}  // namespace game
