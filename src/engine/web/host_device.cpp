// The browser's facts: its user agent, language and screen.
#include <emscripten.h>

#include <cstdlib>

#include "engine/device.hpp"

namespace eng {

namespace {

// Index 0 is the user agent, 1 the language; both are empty without a navigator. The extra byte
// holds the closing zero, and the caller must free the result.
EM_JS(char*, js_browser_text, (int which), {
    var known = typeof navigator != "undefined";
    var text = known ? [ navigator.userAgent, navigator.language || "" ][which] : "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// Gives 0 where there is no screen object, as under node.
EM_JS(int, js_screen_size, (int height), {
    if (typeof screen == "undefined") return 0;
    return height ? screen.height : screen.width;
});

std::string browserText(int which) {
    char* text = js_browser_text(which);
    // Copied before the buffer from _malloc is freed.
    std::string out = text;
    std::free(text);
    return out;
}

}  // namespace

std::string hostDevice() {
    BrowserFacts facts;
    facts.userAgent = browserText(0);
    facts.language = browserText(1);
    facts.screenWidth = js_screen_size(0);
    facts.screenHeight = js_screen_size(1);
    return browserDevice(facts);
}

}  // namespace eng
