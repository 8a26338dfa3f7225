/*
 * Measures, searches and combines JSON values in place of a table type. Operations that expect a
 * list or record check the kind first and fall back to a neutral result, so a scalar or null needs
 * no test by the caller. Positions count from 1, so code here shifts by one wherever it touches
 * the array.
 */
#include "toolkit/table_extensions.hpp"

namespace game::tables {

using eng::Json;

size_t getSize(const Json& table) {
    return table.is_object() || table.is_array() ? table.size() : 0;
}

std::optional<std::string> getKeysAsString(const Json& table) {
    if (getSize(table) == 0) return std::nullopt;
    std::string keys;
    size_t position = 0;
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (!keys.empty()) keys += ' ';
        keys += table.is_object() ? it.key() : std::to_string(++position);
    }
    return keys;
}

Json deepCopy(const Json& value) {
    return value;
}

bool contains(const Json& table, const Json& value) {
    if (getSize(table) == 0) return false;
    for (const Json& entry : table) {
        if (entry == value) return true;
    }
    return false;
}

Json& concatenate(Json& a, const Json& b) {
    if (!a.is_array() || !b.is_array()) return a;
    Json copy = b;  // b may be a itself
    for (Json& entry : copy) a.push_back(std::move(entry));
    return a;
}

// Equal entries give the earliest position: 7 in [5, 7, 7] is at 2.
int getIndex(const Json& list, const Json& value) {
    if (!list.is_array()) return -1;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == value) return static_cast<int>(i + 1);
    }
    return -1;
}

Json& merge(Json& a, const Json& b) {
    if (a.is_null()) {
        a = b;
    } else if (a.is_object() && b.is_object()) {
        // The merge is one level deep: a nested record in b replaces the one in a whole.
        for (auto it = b.begin(); it != b.end(); ++it) a[it.key()] = it.value();
    } else if (a.is_array() && b.is_array()) {
        // The copy lets entries be moved out while b stays intact, even when b is a itself.
        // Entries of a past b's end stay: [1, 2, 3] with [9] gives [9, 2, 3].
        Json copy = b;
        for (size_t i = 0; i < copy.size(); ++i) {
            if (i < a.size()) {
                a[i] = std::move(copy[i]);
            } else {
                a.push_back(std::move(copy[i]));
            }
        }
    }
    return a;
}

void removeFromUnorderedList(Json& list, const Json& item) {
    if (!list.is_array() || list.empty()) return;
    auto index = eng::getInt(item, "index", 1, static_cast<int64_t>(list.size()));
    if (!index) return;
    size_t at = static_cast<size_t>(*index - 1);  // read before item, possibly an entry, moves
    // With four entries and index 2, the fourth moves to offset 1, gets index 2, and the old end
    // is erased. The last entry itself needs no move.
    if (at + 1 < list.size()) {
        list[at] = std::move(list.back());
        list[at]["index"] = *index;
    }
    list.erase(list.size() - 1);
}

}  // namespace game::tables
