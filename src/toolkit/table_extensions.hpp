// Operations on the generic record type (JSON values): objects are records, arrays are lists with
// positions from 1. JSON values cannot share parts or form cycles, and carry no behaviour, so a
// plain copy is already a deep copy.
#pragma once

#include <optional>
#include <string>

#include "engine/json.hpp"

namespace game::tables {

// Entries of an object or a list; 0 for any other value.
size_t getSize(const eng::Json& table);

// The keys joined by single spaces in iteration order (positions for a list); nothing when empty.
std::optional<std::string> getKeysAsString(const eng::Json& table);

eng::Json deepCopy(const eng::Json& value);

// True when any entry's value equals the value.
bool contains(const eng::Json& table, const eng::Json& value);

// Appends b's entries to the list a; a null or non-list b leaves a unchanged. Returns a.
eng::Json& concatenate(eng::Json& a, const eng::Json& b);

// The first position (from 1) whose entry equals the value, else -1.
int getIndex(const eng::Json& list, const eng::Json& value);

// Copies every entry of b into a, overwriting equal keys (positions, for two lists). A null a takes
// b whole; a record and a list do not merge and leave a unchanged. Returns a.
eng::Json& merge(eng::Json& a, const eng::Json& b);

// Removes an entry of a list whose entries carry their position (from 1) in a field "index":
// the last entry moves into the item's place and takes its index. Order is not kept. An item
// without a valid index changes nothing.
void removeFromUnorderedList(eng::Json& list, const eng::Json& item);

}  // namespace game::tables
