// A list of listeners that may be added to or removed from while it is being walked: a walk works
// on a snapshot, skips the ones removed meanwhile, and leaves the ones added meanwhile for the next
// walk.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

using ListenerId = uint64_t;  // 0 is never a listener

template <typename Signature>
class ListenerList {
  public:
    using Fn = std::function<Signature>;

    ListenerId add(Fn fn) {
        if (!fn) return 0;
        auto slot = std::make_shared<Slot>(Slot{next_++, std::move(fn), true});
        slots_.push_back(slot);
        return slot->id;
    }

    bool remove(ListenerId id) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->alive = false;
                slots_.erase(it);
                return true;
            }
        }
        return false;
    }

    void clear() {
        for (auto& slot : slots_) slot->alive = false;
        slots_.clear();
    }

    size_t size() const { return slots_.size(); }

    // Every listener, oldest first.
    template <typename... Args>
    void callAll(Args&&... args) {
        auto snapshot = slots_;
        for (auto& slot : snapshot)
            if (slot->alive) slot->fn(args...);
    }

    // Newest first, until one returns true; returns whether one did.
    template <typename... Args>
    bool callUntilConsumed(Args&&... args) {
        auto snapshot = slots_;
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
            if ((*it)->alive && (*it)->fn(args...)) return true;
        return false;
    }

  private:
    struct Slot {
        ListenerId id;
        Fn fn;
        bool alive;
    };
    // Shared so that a listener that removes itself is not destroyed while it runs.
    std::vector<std::shared_ptr<Slot>> slots_;
    ListenerId next_ = 1;
};

}  // namespace eng
