// The look constants that the toolkit reads when an options record leaves a field out.
#pragma once

#include <string>

#include "engine/display.hpp"
#include "toolkit/fonts.hpp"

namespace game {

struct ImageRef {
    std::string file;
    float width = 0, height = 0;  // as shown
};

struct RowTextColors {
    eng::Color text, emboss1, emboss2;
};

struct Skin {
    int defaultFont = Fonts::kHammersmith;
    // Row fill, alternate row fill, pressed row, separator line.
    eng::Color rowColors[4];
    RowTextColors rowTextColor, rowTextColor2, rowTextColor3;
    eng::Color dialogStrokeColor, dialogFillColor;
    float dialogStrokeWidth = 3;
    ImageRef closeDialogButton;
    ImageRef checkbox, checkboxEmpty;
    float toastFontSize = 16;
    eng::Color toastTextColor, toastFillColor, toastStrokeColor;
};

// The game's skin; built after the palette exists.
Skin makeSkin();

}  // namespace game
