/*
 * Draws uniformly from one injected source, either a bare number or an entry of a table copied
 * beforehand. initTable takes the copy, getRandomElement draws from it until it is empty, and
 * finishTable frees it.
 */
#include "toolkit/utils_random.hpp"

#include <algorithm>

namespace game {

UtilsRandom::UtilsRandom(Source random) : random_(std::move(random)) {}

int64_t UtilsRandom::random(int64_t n) {
    if (n < 1) return 1;
    return std::clamp<int64_t>(random_(n), 1, n);
}

int UtilsRandom::initTable(const eng::Json& table) {
    Entries entries;
    if (table.is_object()) {
        for (auto it = table.begin(); it != table.end(); ++it)
            entries.emplace_back(it.key(), it.value());
    } else if (table.is_array()) {
        for (size_t i = 0; i < table.size(); ++i) entries.emplace_back(i + 1, table[i]);
    }
    copies_[nextHandle_] = std::move(entries);
    return nextHandle_++;
}

std::optional<std::pair<eng::Json, eng::Json>> UtilsRandom::getRandomElement(int handle,
                                                                             bool remove) {
    auto copy = copies_.find(handle);
    if (copy == copies_.end() || copy->second.empty()) return std::nullopt;
    Entries& entries = copy->second;
    auto n = static_cast<int64_t>(entries.size());
    int64_t r = std::clamp<int64_t>(random_(n), 1, n);
    // Draws count from 1, the vector from 0. With keys 1, 2, 3 and 2 removed, r = 2 now gives key
    // 3.
    auto drawn = entries.begin() + (r - 1);
    // Copied out before the erase, which invalidates drawn.
    std::pair<eng::Json, eng::Json> result = *drawn;
    if (remove) entries.erase(drawn);
    return result;
}

void UtilsRandom::finishTable(int handle) {
    copies_.erase(handle);
}

}  // namespace game
