// The game's one catalogue of packs and puzzles, built from data compiled into the program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/pack.hpp"

namespace game {

struct Gamedata {
    // Builds every pack and its things; afterwards only the progress fields change.
    Gamedata();

    std::vector<std::shared_ptr<Pack>> packs;
};

// The catalogue as indented JSON: the packs in order with index, name, displayName, image and
// their things with every field (progress fields left out).
std::string catalogueJson(const Gamedata& gamedata);

}  // namespace game
