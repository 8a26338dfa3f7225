// The stack of popups showing over the current screen, and the generic popup built from options.
// The back key closes the top popup first.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/stage.hpp"
#include "engine/storage.hpp"
#include "engine/video.hpp"
#include "setup/screen.hpp"
#include "toolkit/skin.hpp"

namespace game {

class Button;
class Buttons;
class Fonts;
class StateReport;

// A popup is a group that sits on the stack from its push until the pop that removes it.
class Popup : public eng::Group {
  public:
    const char* kind() const override { return "popup"; }

    std::string type;
    // Ends in popups.pop(); set by whoever builds the popup.
    std::function<void()> close;
    // After the stack has removed it; the flag is the back key's (true), false or absent.
    std::function<void(std::optional<bool> usedBackKey)> onPopped;

    // The generic popup's parts.
    eng::ObjectPtr dimming;  // outside the group, directly beneath it
    std::shared_ptr<eng::Group> everythingGroup;
    std::shared_ptr<eng::Text> title;
    std::shared_ptr<eng::Image> image;
    float imageOrigXScale = 1, imageOrigYScale = 1;  // the image's scale once it fitted
    std::shared_ptr<eng::Group> webview;
    std::shared_ptr<eng::Text> text;
    std::shared_ptr<Button> okBtn;
    std::shared_ptr<Button> cancelBtn;
    std::shared_ptr<eng::Rect> bg;
};

struct PopupOptions {
    std::string type;
    // Empty texts and names mean none.
    std::string title;
    std::optional<float> titleFontSize;    // fontSize
    std::optional<eng::Color> titleColor;  // white
    std::string image;
    std::optional<eng::Area> directory;
    std::optional<float> imageScale;
    std::function<void()> imageCallBackFn;
    std::string url;
    std::string text;
    float textWidth = 200;
    std::optional<int> fontNum;  // defaultFont of the skin
    float fontSize = 16;
    float lineSpacingAdjust = 2;
    std::optional<eng::Color> textColor;  // white
    bool embossed = false;
    std::optional<float> fixedWidth, fixedHeight;
    float dimAlpha = 0.1f;
    std::optional<eng::Color> bgColor;  // dialogFillColor of the skin
    float bgAlpha = 0.9f;
    std::optional<float> bgStrokeWidth;       // dialogStrokeWidth of the skin
    std::optional<eng::Color> bgStrokeColor;  // dialogStrokeColor of the skin
    float bgCornerRadius = 10;
    float bgMargin = 20;
    std::string okText = "Ok";              // empty: no ok button
    std::optional<eng::Color> okTextColor;  // white
    std::function<void()> okCallBackFn;
    float okXOffset = 0;
    bool okBtnFrameless = true;
    std::optional<eng::Color> okBtnBgColor;     // gray
    std::string cancelText;                     // empty: no cancel button
    std::optional<eng::Color> cancelTextColor;  // white
    std::function<void()> cancelCallBackFn;
    float cancelXOffset = 0, cancelYOffset = 0;
    bool cancelBtnFrameless = true;
    std::optional<eng::Color> cancelBtnBgColor;  // gray
    std::optional<float> buttonFontSize;         // fontSize + 2
    bool quiet = false;
    bool dontPop = false;
};

class Popups {
  public:
    // The skin is read as each popup is built: it is set once the modules are built.
    Popups(StateReport& report, eng::Video& video, eng::Stage& stage, Buttons& buttons,
           const Fonts& fonts, const Skin& skin, const ScreenMetrics& screen);

    void push(const std::shared_ptr<Popup>& popup);
    void pop(std::optional<bool> usedBackKey = std::nullopt);
    void popOffAll(std::optional<bool> usedBackKey = std::nullopt);
    std::shared_ptr<Popup> getTopPopup() const;
    std::optional<std::string> getTypeOfTopPopup() const;
    size_t numPopupsShowing() const { return stack_.size(); }

    // The generic popup: built, pushed and returned.
    std::shared_ptr<Popup> newPopup(const PopupOptions& options);

    // A modal question with one answer button and a "Not now" to dismiss it; textWidth is the
    // wrap width of the text ("|" breaks lines), quiet silences the buttons. The cancel callback
    // runs whenever it closes without the ok button.
    std::shared_ptr<Popup> showModalText(eng::Group* parent, const std::string& text, float width,
                                         float height, float textWidth,
                                         std::function<void()> cancelCallBack, bool quiet,
                                         std::function<void()> okCallBack,
                                         const std::string& okLabel);

  private:
    eng::Video& video_;
    eng::Stage& stage_;
    Buttons& buttons_;
    const Fonts& fonts_;
    const Skin& skin_;
    const ScreenMetrics& screen_;
    std::vector<std::shared_ptr<Popup>> stack_;

    // The desktop build has no web engine: the page's address stands in a panel of the size.
    std::shared_ptr<eng::Group> newWebView(const std::string& url, float width, float height);
};

}  // namespace game
