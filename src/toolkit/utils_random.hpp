// Random draws from private copies of records and lists. Each copy is registered under a handle,
// from 1 up and never reused, and keeps its keys when entries are drawn out of it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/json.hpp"

namespace game {

class UtilsRandom {
  public:
    // Uniform in 1..n: the game's random source, or a fixed sequence in tests.
    using Source = std::function<int64_t(int64_t n)>;

    explicit UtilsRandom(Source random);

    // A whole number drawn uniformly from 1..n (1 for n below 1).
    int64_t random(int64_t n);

    // Registers a copy of the table and returns its handle. A value that is neither a record nor a
    // list registers as empty.
    int initTable(const eng::Json& table);

    // A key and its value drawn uniformly; a list's keys are its positions from 1, as in the
    // original. Nothing when the copy is empty or the handle is not registered. With remove the
    // entry leaves the copy; the others keep their keys.
    std::optional<std::pair<eng::Json, eng::Json>> getRandomElement(int handle, bool remove);

    void finishTable(int handle);

  private:
    using Entries = std::vector<std::pair<eng::Json, eng::Json>>;  // in iteration order
    Source random_;
    std::map<int, Entries> copies_;
    int nextHandle_ = 1;
};

}  // namespace game
