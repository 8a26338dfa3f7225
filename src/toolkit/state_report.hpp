// What automation's "state" reports: each module adds its own fields through a provider.
#pragma once

#include <functional>
#include <vector>

#include "engine/json.hpp"

namespace game {

class StateReport {
  public:
    using Provider = std::function<void(eng::Json&)>;

    void add(Provider provider) { providers_.push_back(std::move(provider)); }
    // Every provider's fields, in the order they were added.
    void fill(eng::Json& state) const {
        for (const auto& provider : providers_) provider(state);
    }

  private:
    std::vector<Provider> providers_;
};

}  // namespace game
