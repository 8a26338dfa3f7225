/*
 * Queues a press and then a release of SDL's AC_BACK key, which EventTranslator turns into "back"
 * going down and up.
 */
#include "engine/sdl/back_key.hpp"

#include <SDL.h>

#include <initializer_list>

namespace eng::sdl {

void pushBackKey() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_AC_BACK;
        event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&event);
    }
}

}  // namespace eng::sdl
