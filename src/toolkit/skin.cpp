#include "toolkit/skin.hpp"

#include "toolkit/colors.hpp"

namespace game {

Skin makeSkin() {
    using namespace colors;
    Skin s;
    s.defaultFont = Fonts::kHammersmith;
    s.rowColors[0] = crazylightgray;
    s.rowColors[1] = white;
    s.rowColors[2] = gray;
    s.rowColors[3] = lightgray;
    s.rowTextColor = {black, none, none};
    s.rowTextColor2 = {darkgray, none, none};
    s.rowTextColor3 = {gray, none, none};
    s.dialogStrokeColor = gray;
    s.dialogFillColor = verylightgray;
    s.dialogStrokeWidth = 3;
    s.closeDialogButton = {"images/popup_close_button_68x72.png", 34, 36};
    s.checkbox = {"images/checkbox_30.png", 30, 30};
    s.checkboxEmpty = {"images/checkbox_empty_30.png", 30, 30};
    s.toastFontSize = 16;
    s.toastTextColor = white;
    s.toastFillColor = black;
    s.toastStrokeColor = lightgray;
    return s;
}

}  // namespace game
