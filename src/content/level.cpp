/*
 * Creates a Level from its catalogue fields and keeps its shared things in the order they were
 * added, to be looked up by name.
 */
#include "content/level.hpp"

#include <utility>

namespace game {

void Level::addThing(std::shared_ptr<Thing> thing) {
    things.push_back(std::move(thing));
}

std::shared_ptr<Thing> Level::findThingByName(const std::string& name) const {
    // Scans from the front, so of two things with equal names the first added is found.
    for (const auto& thing : things) {
        if (thing->name == name) return thing;
    }
    return nullptr;
}

namespace level {

std::shared_ptr<Level> newLevel(int index, std::string name, std::string displayName,
                                std::string image) {
    auto pack = std::make_shared<Level>();
    pack->index = index;
    pack->name = std::move(name);
    pack->displayName = std::move(displayName);
    pack->image = std::move(image);
    return pack;
}

}  // namespace level
}  // namespace game
