/*
 * Fills a record with the game's palette colours, default font, image sizes and toast look, and
 * returns it by value, so a caller's changes stay in its own copy.
 */
#include "toolkit/skin.hpp"

#include "toolkit/colors.hpp"

namespace game {

Skin makeSkin() {
    using namespace colors;
    Skin s;
    s.defaultFont = Fonts::kHammersmith;
    s.rowColors[0] = kCrazyLightGray;
    s.rowColors[1] = kWhite;
    s.rowColors[2] = kGray;
    s.rowColors[3] = kLightGray;
    s.rowTextColor = {kBlack, kNone, kNone};
    s.rowTextColor2 = {kDarkGray, kNone, kNone};
    s.rowTextColor3 = {kGray, kNone, kNone};
    s.dialogStrokeColor = kGray;
    s.dialogFillColor = kVeryLightGray;
    s.dialogStrokeWidth = 3;
    // Shown at half the 68 by 72 in the file's name, while the checkbox images keep their named
    // size of 30.
    s.closeDialogButton = {"images/popup_close_button_68x72.png", 34, 36};
    s.checkbox = {"images/checkbox_30.png", 30, 30};
    s.checkboxEmpty = {"images/checkbox_empty_30.png", 30, 30};
    s.toastFontSize = 16;
    s.toastTextColor = kWhite;
    s.toastFillColor = kBlack;
    s.toastStrokeColor = kLightGray;
    return s;
}

}  // namespace game
