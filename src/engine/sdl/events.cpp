/*
 * Turns SDL events into the game's input events, appended to the caller's list in the order they
 * arrive. translate() picks the case by event type and passes window events on to windowEvent().
 * Between calls the translator remembers whether the left button is held, whether the game was
 * told to suspend, and whether the window is out of sight, so one translator has to see the whole
 * stream.
 */
#include "engine/sdl/events.hpp"

namespace eng::sdl {

namespace {

InputEvent ofType(InputEvent::Type type) {
    InputEvent e;
    e.type = type;
    return e;
}

}  // namespace

// The result is never null and points to static text, so it can be kept. The letter keycodes run
// in sequence: SDLK_c - SDLK_a is 2, which picks "c".
const char* keyName(SDL_Keycode key) {
    static const char* const letters[26] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                            "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                            "s", "t", "u", "v", "w", "x", "y", "z"};
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return "back";
    if (key == SDLK_BACKSPACE) return "backspace";
    if (key >= SDLK_a && key <= SDLK_z) return letters[key - SDLK_a];
    return "";
}

void EventTranslator::touch(TouchPhase phase, Point at, std::vector<InputEvent>& out) const {
    InputEvent e = ofType(InputEvent::Type::kTouch);
    e.touch.phase = phase;
    e.touch.x = at.x;
    e.touch.y = at.y;
    out.push_back(e);
}

// One trip to the background can be reported both as a minimised window and as an app event; the
// second report finds the state already set and adds nothing.
void EventTranslator::suspend(bool suspended, std::vector<InputEvent>& out) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    out.push_back(ofType(suspended ? InputEvent::Type::kSuspend : InputEvent::Type::kResume));
}

void EventTranslator::away(bool away, std::vector<InputEvent>& out) {
    hidden_ = away;
    suspend(away, out);
}

void EventTranslator::windowEvent(const SDL_WindowEvent& event, std::vector<InputEvent>& out) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            away(true, out);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            away(false, out);
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            // Hiding sets the flag without suspending the game. Likewise, the events below clear
            // it without a kResume, which comes from away(false).
            hidden_ = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            hidden_ = false;
            break;
        default:
            break;
    }
}

void EventTranslator::translate(const SDL_Event& event, const ToContent& toContent,
                                std::vector<InputEvent>& out) {
    switch (event.type) {
        case SDL_QUIT:
            out.push_back(ofType(InputEvent::Type::kQuit));
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A press while the finger is already down is ignored, so a touch has one beginning.
            if (event.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
            fingerDown_ = true;
            touch(TouchPhase::kBegan, toContent(event.button.x, event.button.y), out);
            break;
        case SDL_MOUSEMOTION:
            // Motion with no button held is no touch and is dropped.
            if (fingerDown_)
                touch(TouchPhase::kMoved, toContent(event.motion.x, event.motion.y), out);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !fingerDown_) break;
            fingerDown_ = false;
            touch(TouchPhase::kEnded, toContent(event.button.x, event.button.y), out);
            break;
        case SDL_MOUSEWHEEL: {
            InputEvent e = ofType(InputEvent::Type::kWheel);
            const Point at = toContent(event.wheel.mouseX, event.wheel.mouseY);
            e.wheel.x = at.x;
            e.wheel.y = at.y;
            // A touchpad scrolls by fractions of a notch.
            e.wheel.dy = event.wheel.preciseY;
            // A flipped wheel reports the opposite sign, so it is turned back to keep positive as
            // up.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) e.wheel.dy = -e.wheel.dy;
            // A purely horizontal scroll has no vertical part and sends nothing.
            if (e.wheel.dy != 0) out.push_back(e);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const char* name = keyName(event.key.keysym.sym);
            // Holding a key down makes the system repeat it; the game gets the first press and the
            // release.
            if (!*name || event.key.repeat) break;
            InputEvent e = ofType(InputEvent::Type::kKey);
            e.key.name = name;
            e.key.phase = event.type == SDL_KEYDOWN ? KeyEvent::Phase::kDown : KeyEvent::Phase::kUp;
            out.push_back(e);
            break;
        }
        case SDL_WINDOWEVENT:
            windowEvent(event.window, out);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            away(true, out);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            away(false, out);
            break;
        default:
            break;
    }
}

}  // namespace eng::sdl
