/*
 * Looks up typeface names and vertical offsets by font number, using a platform column chosen once
 * at construction. The files that draw the fonts come from a separate static mapping that is the
 * same on every platform. Text measuring goes through that same mapping, so a measured width
 * belongs to the face that is drawn.
 */
#include "toolkit/fonts.hpp"

#include "engine/graphics.hpp"

namespace game {

namespace {

// A row's position in kTable is its font number, so rows can't be reordered or removed from the
// middle. The array's size is fixed at kCount: with a row too few it would still compile, but the
// last names would be null and ttfFont could not make strings of them.
struct FontEntry {
    const char* name;         // iOS and desktops
    const char* androidName;  // a font file shipped with the app
    // Fractions of the font size. Font 1 at size 20 on macOS gets -0.19 * 20 = -3.8, which moves
    // the text up.
    double offsetIos, offsetAndroid, offsetMac;
};

constexpr const char* kDefaultFont = Fonts::kDefaultFont;

// Font 3, which no screen uses, is a brush script.
constexpr FontEntry kTable[Fonts::kCount] = {
    {kDefaultFont, kDefaultFont, 0, -0.04, -0.03},
    {"VAGRounded BT", "_font_VAGRounded_BT", -0.02, -0.02, -0.19},
    {"DisposableDroid BB", "_font_DisposableDroidBB_bld", 0.01, 0.07, -0.08},
    {"Brush Script MT", "_font_BrushScriptMT", 0, 0, -0.08},
    {"Beautiful Every Time", "_font_Beautiful_Every_Time", 0.12, 0.12, -0.05},
    {"Brady Bunch Remastered", "_font_Brady_Bunch_Remastered", 0, 0, -0.03},
    {"Oregano", "_font_Oregano", 0, 0, -0.15},
    {"Gill Sans MT Condensed", "_font_GillSansMTCondensed", 0, 0, -0.15},
    {"Amatic SC", "_font_AmaticSCBold", 0, -0.05, -0.18},
    {"Hammersmith One", "_font_HammersmithOne", 0, 0.06, -0.08},
    {"Lobster Two", "_font_LobsterTwo", 0, -0.01, 0},
    {"Komika Display", "_font_KomikaDisplay", 0, -0.01, 0},
    {"Mountains of Christmas", "_font_MountainsofChristmas", 0, 0.02, 0},
    {"Dancing Script OT", "_font_DancingScriptRegular", 0, -0.01, 0},
    {"PlaytimeWithHotToddiesOblique", "_font_PlaytimeOblique", 0, 0, 0},
    {"Time Roman", "_font_Time_Roman", 0, 0, 0},
    {"Asenine", "_font_Asenine", 0, 0, 0},
    {"Comic Sans MS", "_font_comic-sans-ms", 0, 0, 0},
    {"Corleone Due", "_font_Corleone", 0, 0, 0},
    {"dandelion in the spring", "_font_dandelion", 0, 0, 0},
    {"PS Bluegum Forest", "_font_ps_bluegum_forest", 0, 0, 0},
    {"Riesling", "_font_riesling", 0, 0, 0},
    {"Simonetta", "_font_simonetta", 0, 0, 0},
    {"Space Gothic", "_font_space_gothic_italic", 0, 0, 0},
    {"Space Frigate", "_font_spacefr", 0, 0, 0},
    {"Peignot", "_font_peignotdemi", 0, 0, 0},
    {"JaguarJC", "_font_jaguarjc", 0, 0, 0},
    {"EK Periwinkle", "_font_EKPeriwinkle", 0, 0, 0},
    {"BeachType", "_font_beachtype", 0, 0, 0},
    {"LTReducta", "_font_LTReducta", 0, 0, 0},
    {"AmerType Md BT", "_font_AmerType_Md_BT", 0, 0, 0},
    {"Bambi Bold", "_font_bambi", 0, 0, 0},
    {"Morpheus", "_font_Morpheus", 0, 0, 0},
    {"matrix", "_font_matrix", 0, 0, 0},
    {"AdvoCut", "_font_AdvoCut", 0, 0, 0},
};

// Guards the direct indexing of kTable: 0 and 34 pass, -1 and 35 don't.
bool inTable(int number) {
    return number >= 0 && number < Fonts::kCount;
}

}  // namespace

// The comparison is exact, so a name in another case or spelling lands in kOther.
Fonts::Fonts(std::string platformName) {
    if (platformName == "android") {
        column_ = Column::kAndroid;
    } else if (platformName == "iphone os") {
        column_ = Column::kIos;
    } else if (platformName == "mac os x") {
        column_ = Column::kMac;
    } else {
        column_ = Column::kOther;
    }
}

std::string Fonts::ttfFont(int number) const {
    if (!inTable(number)) return kDefaultFont;
    // kOther shares the face names with iOS and macOS; it differs from them in the offsets alone.
    return column_ == Column::kAndroid ? kTable[number].androidName : kTable[number].name;
}

double Fonts::ttfFontOffset(int number) const {
    if (!inTable(number)) return 0;
    switch (column_) {
        case Column::kIos:
            return kTable[number].offsetIos;
        case Column::kAndroid:
            return kTable[number].offsetAndroid;
        case Column::kMac:
            return kTable[number].offsetMac;
        case Column::kOther:
            break;
    }
    return 0;
}

// Being static, it needs no Fonts object and ignores the platform. A new face needs a case here as
// well as a row in kTable, or it is drawn with Roboto.
std::string Fonts::fontFile(int number) {
    switch (number) {
        case 1:
            return "fonts/Nunito-Bold.ttf";
        case 5:
            return "fonts/TitanOne-Regular.ttf";
        case 9:
            return "fonts/HammersmithOne-Regular.ttf";
        default:
            return "fonts/Roboto-Regular.ttf";
    }
}

// The returned function keeps a reference to the graphics, so it must not be called after they are
// gone. It holds no other state and builds a fresh style for each measurement.
strings::TextWidth Fonts::textWidth(eng::Graphics& graphics) {
    return [&graphics](const std::string& text, double size, int font) {
        eng::TextStyle style;
        style.font = fontFile(font);
        style.size = static_cast<float>(size);
        return static_cast<double>(graphics.measureText(style, text).width);
    };
}

}  // namespace game
