// The browser's frame loop: the page's animation frames run the engine's frames, and the page's
// own events (hidden, the back gesture) reach the game as soon as they happen, since no frame
// runs while the tab is hidden.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/engine.hpp"
#include "engine/persist.hpp"
#include "engine/sdl/back_key.hpp"

namespace eng {

int Engine::run() {
    emscripten_set_visibilitychange_callback(
        this, false, [](int, const EmscriptenVisibilityChangeEvent* page, void* user) -> EM_BOOL {
            auto* engine = static_cast<Engine*>(user);
            InputEvent event;
            event.type = page->hidden ? InputEvent::Type::kSuspend : InputEvent::Type::kResume;
            engine->handle(event);
            // What the suspend saved is copied now: a hidden tab may be closed without a frame.
            if (page->hidden) persistNow();
            return false;
        });
    emscripten_set_main_loop_arg(
        [](void* user) {
            auto* engine = static_cast<Engine*>(user);
            engine->step();
            if (!engine->quitting_) return;
            emscripten_cancel_main_loop();
            engine->sendExit();
            engine->video_->hideWindow();
            persistNow();
            EM_ASM({
                if (Module.onGameEnded) Module.onGameEnded();
            });
        },
        this, 0, 1);
    return 0;  // not reached: the loop above keeps this frame for the page's life
}

}  // namespace eng

// The page's back gesture (its history's back) is the back key, as a phone's back button is.
extern "C" EMSCRIPTEN_KEEPALIVE void glimmerlo_back() {
    eng::sdl::pushBackKey();
}
