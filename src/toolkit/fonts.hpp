// The numbered font table: each number's typeface name on the running platform, the vertical
// correction that puts texts of every font on one centre line, and the font file we draw it with.
#pragma once

#include <string>

#include "toolkit/string_extensions.hpp"

namespace eng {
class Graphics;
}

namespace game {

class Fonts {
  public:
    // The name the platform uses for its default typeface (font 0).
    static constexpr const char* kDefaultFont = "default";
    static constexpr int kCount = 35;  // fonts 0..34
    // The faces the screens draw with, by their number in the table.
    static constexpr int kPlain = 0;        // the platform's default typeface
    static constexpr int kRounded = 1;      // VAGRounded BT, drawn with Nunito Bold
    static constexpr int kGame = 5;         // Brady Bunch Remastered, drawn with Titan One
    static constexpr int kHammersmith = 9;  // Hammersmith One

    // platformName as the device reports it, in lower case: "android", "iphone os", "mac os x",
    // "linux", "win", ... The offsets have columns for iOS, Android and macOS only; elsewhere
    // (our Linux and Windows desktops) every offset is 0.
    explicit Fonts(std::string platformName);

    // The typeface name: Android names the font file shipped with the app, iOS and desktops use
    // the face name. Numbers outside the table give the default font.
    std::string ttfFont(int number) const;
    // The factor that, times a text's font size, shifts the text down.
    double ttfFontOffset(int number) const;

    // The file under resources that draws the font. Only the faces the screens use ship: 0, 1, 5
    // and 9; every other number is drawn with the default font's file.
    static std::string fontFile(int number);
    // How wide the graphics draw a text in a numbered font, for fitting texts to a width.
    static strings::TextWidth textWidth(eng::Graphics& graphics);

  private:
    enum class Column { kIos, kAndroid, kMac, kOther };
    Column column_;
};

}  // namespace game
