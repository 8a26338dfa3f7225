/*
 * Creates a Pack and gives it its things, which are appended without a check for duplicates and
 * found again by exact, case-sensitive name.
 */
#include "content/pack.hpp"

#include <utility>

namespace game {

void Pack::addThing(std::shared_ptr<Thing> thing) {
    things.push_back(std::move(thing));
}

std::shared_ptr<Thing> Pack::findThingByName(const std::string& name) const {
    for (const auto& thing : things) {
        if (thing->name == name) return thing;
    }
    return nullptr;
}

std::shared_ptr<Pack> newPack(int index, std::string name, std::string displayName,
                              std::string image) {
    // The progress fields keep their defaults here, with both counts at -1 and unfinishedThings
    // unset.
    auto pack = std::make_shared<Pack>();
    pack->index = index;
    pack->name = std::move(name);
    pack->displayName = std::move(displayName);
    pack->image = std::move(image);
    return pack;
}

}  // namespace game
