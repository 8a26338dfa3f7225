// What the stage shows, found as a player (or automation) finds it: by an object's name or a
// button's words, and a tap at its centre.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/engine.hpp"
#include "support/stage_input.hpp"

namespace testing_support {

// The visible object of that name (or the button with those words), topmost first.
inline std::optional<eng::ObjectInfo> findShown(eng::Engine& engine, const std::string& name) {
    auto all = engine.stage().describeVisible();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->name == name || (it->kind == "button" && it->text == name)) return *it;
    return std::nullopt;
}

// Any visible text with these words.
inline bool textShown(eng::Engine& engine, const std::string& text) {
    for (const auto& o : engine.stage().describeVisible())
        if (o.text == text && o.alpha > 0) return true;
    return false;
}

// A tap of 100 ms at the centre of what findShown finds, and 50 ms after; false when nothing of
// that name is shown.
inline bool tapShown(eng::Engine& engine, const std::string& name) {
    auto o = findShown(engine, name);
    if (!o) {
        ADD_FAILURE() << "nothing named '" << name << "' is shown";
        return false;
    }
    const float x = o->x + o->width / 2, y = o->y + o->height / 2;
    touchStage(engine, eng::TouchPhase::kBegan, x, y, x, y);
    engine.advance(100);
    touchStage(engine, eng::TouchPhase::kEnded, x, y, x, y);
    engine.advance(50);
    return true;
}

}  // namespace testing_support
