// What the window's events mean to the game: the mouse is one finger, some keys have names.
#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/input.hpp"

namespace eng::sdl {

class EventTranslator {
  public:
    // Maps a mouse position in window coordinates to content units.
    using ToContent = std::function<Point(int x, int y)>;

    // Appends what one SDL event means (often nothing).
    void translate(const SDL_Event& event, const ToContent& toContent,
                   std::vector<InputEvent>& out);

    // Minimised, hidden or sent to the background by the events so far: nothing drawn is seen.
    bool hidden() const { return hidden_; }

  private:
    bool fingerDown_ = false;
    bool suspended_ = false;
    bool hidden_ = false;

    void windowEvent(const SDL_WindowEvent& event, std::vector<InputEvent>& out);
    // Minimised or in the background (true), or back (false): hidden and suspended.
    void away(bool away, std::vector<InputEvent>& out);
    void touch(TouchPhase phase, Point at, std::vector<InputEvent>& out) const;
    // Minimising and restoring come in pairs only once each.
    void suspend(bool suspended, std::vector<InputEvent>& out);
};

// "back", "a".."z", "backspace"; "" for keys the game does not know.
const char* keyName(SDL_Keycode key);

}  // namespace eng::sdl
