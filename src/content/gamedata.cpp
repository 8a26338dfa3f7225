/*
 * Turns the compiled-in catalogue entries into shared Pack and Thing objects, and writes a built
 * catalogue back out as JSON. The constructor makes one pack per entry and fills it before storing
 * it, so packs and things keep the order of the entries. The JSON writer only reads the packs and
 * walks them in that same order.
 */
#include "content/gamedata.hpp"

#include "content/catalogue_data.hpp"
#include "engine/json.hpp"

#include <utility>

namespace game {

Gamedata::Gamedata() {
    for (const PackEntry& entry : catalogueEntries()) {
        auto pack = newPack(entry.index, entry.name, entry.displayName, entry.image);
        for (const ThingEntry& t : entry.things) {
            pack->addThing(
                thing::newThing(t.difficulty, t.name, t.image, t.source, t.copyright, t.caption));
        }
        packs.push_back(std::move(pack));
    }
}

std::string catalogueJson(const Gamedata& gamedata) {
    // Ordered, so each record reads in its fields' order.
    eng::OrderedJson packs = eng::OrderedJson::array();
    for (const auto& pack : gamedata.packs) {
        eng::OrderedJson things = eng::OrderedJson::array();
        for (const auto& t : pack->things) {
            // The source is written as its number, so kFluentEmoji comes out as 10.
            things.push_back({{"difficulty", t->difficulty},
                              {"name", t->name},
                              {"image", t->image},
                              {"source", int(t->source)},
                              {"copyright", t->copyright},
                              {"caption", t->caption}});
        }
        packs.push_back({{"index", pack->index},
                         {"name", pack->name},
                         {"displayName", pack->displayName},
                         {"image", pack->image},
                         {"things", std::move(things)}});
    }
    // Non-ASCII text stays as it is; bytes that are not valid UTF-8 become U+FFFD, where the
    // default handler would throw.
    return packs.dump(2, ' ', false, eng::OrderedJson::error_handler_t::replace) + "\n";
}

}  // namespace game
