// The first-play tips over the question screen: three popups, one after another, each answered
// with its own button; the back key dismisses them all at once.
#pragma once

#include <functional>
#include <memory>

namespace game {

class Popup;
class Popups;

class QuestionTips {
  public:
    explicit QuestionTips(Popups& popups);

    // `done` runs after the last tip is answered (false) or when the back key dismisses one
    // (true).
    void start(std::function<void(bool dismissed)> done);
    // Takes an open tip off the popup stack without an answer.
    void close();
    bool showing() const { return bool(tip_); }

  private:
    Popups& popups_;
    std::shared_ptr<Popup> tip_;
    std::function<void(bool)> done_;

    void show(int number);
};

}  // namespace game
