// Opening an address in a browser: a new tab or window, which the browser opens or blocks at once.
#include <emscripten.h>

#include "engine/services.hpp"

namespace eng {

namespace {

EM_JS(int, js_open_window, (const char* url), {
    if (typeof window == "undefined") return 0;
    var opened = window.open(UTF8ToString(url), "_blank");
    if (opened) opened.opener = null;
    return opened ? 1 : 0;
});

}  // namespace

bool Services::launch(const std::string& url) {
    if (js_open_window(url.c_str())) return true;
    return failed(url, "the browser did not open " + url);
}

// The browser says at once whether it opened the address: nothing is left to collect.
void Services::reapLaunched() {}

}  // namespace eng
