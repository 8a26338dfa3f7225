// The native alert of the desktop build: a modal dialog drawn in the stage's system layer. It dims
// the screen and takes every touch; only its buttons answer. One shows at a time, others wait.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics.hpp"
#include "engine/stage.hpp"

namespace eng {

struct AlertFonts {
    std::string regular = "fonts/Roboto-Regular.ttf";
    std::string bold = "fonts/Nunito-Bold.ttf";
};

class Alert {
  public:
    // The pressed button, from 1; 0 when the alert was closed another way (dismiss()).
    using Callback = std::function<void(int button)>;

    struct Info {
        std::string title, message;
        std::vector<std::string> buttons;
    };

    Alert(Stage& stage, Graphics& graphics, AlertFonts fonts = {});
    ~Alert();
    Alert(const Alert&) = delete;
    Alert& operator=(const Alert&) = delete;

    // No buttons: a single "OK".
    void show(const std::string& title, const std::string& message,
              std::vector<std::string> buttons, Callback done);

    // The alert on screen, if any.
    std::optional<Info> current() const;
    size_t waiting() const { return queue_.size(); }

    // As if the button with that label were tapped; false when there is no such button.
    bool press(const std::string& label);
    // Closes the alert on screen without a button (the back key on a phone); false when none.
    bool dismiss();

  private:
    struct Request {
        Info info;
        Callback done;
    };

    Stage& stage_;
    Graphics& graphics_;
    AlertFonts fonts_;
    std::optional<Request> shown_;
    std::deque<Request> queue_;
    std::shared_ptr<Group> dialog_;
    bool finishing_ = false;

    void open(Request request);
    void finish(int button);
    std::shared_ptr<Group> build(const Info& info);
    ObjectPtr button(const std::string& label, int index, float x, float y, float w, float h);
};

}  // namespace eng
