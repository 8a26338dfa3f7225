// The copy itself is the page's (its glimmerloPersist runs one IndexedDB sync at a time and one
// more when asked meanwhile); a page without it, as under node, keeps the files where they are.
#include "engine/persist.hpp"

#include <emscripten.h>

namespace eng {

EM_JS(void, js_persist_soon, (), {
    if (!Module.glimmerloPersist || Module.glimmerloPersistQueued) return;
    Module.glimmerloPersistQueued = true;
    setTimeout(
        function() {
            Module.glimmerloPersistQueued = false;
            Module.glimmerloPersist();
        },
        0);
});

EM_JS(void, js_persist_now, (), {
    if (Module.glimmerloPersist) Module.glimmerloPersist();
});

void persistSoon() {
    js_persist_soon();
}

void persistNow() {
    js_persist_now();
}

}  // namespace eng
