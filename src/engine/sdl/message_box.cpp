#include "engine/message_box.hpp"

#include <SDL.h>

namespace eng {

bool showMessageWithoutWindow(const std::string& title, const std::string& message) {
    // SDL draws this box itself, before SDL_Init and without a parent window.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(),
                                    nullptr) == 0;
}

}  // namespace eng
