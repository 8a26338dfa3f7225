// The colour of the words of the toast that is up, when one is.
#pragma once

#include <optional>

#include "engine/display.hpp"
#include "toolkit/toast.hpp"

namespace testing_support {

inline std::optional<eng::Color> toastColor(const game::Toast& toast) {
    auto current = toast.current();
    if (!current) return std::nullopt;
    for (const auto& child : current->children())
        if (auto* text = dynamic_cast<const eng::Text*>(child.get())) return text->color;
    return std::nullopt;
}

}  // namespace testing_support
