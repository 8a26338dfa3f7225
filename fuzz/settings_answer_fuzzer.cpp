// The settings answer is the server's to write: whatever it holds, the game applies what it can,
// saves it, starts again on the saved values, and every reader gives a value of its own type.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_app.hpp"
#include "state/server_requests.hpp"
#include "state/settings.hpp"

namespace {

void readEverything(fuzzing::OnlineModules& online) {
    game::Settings& s = *online.settings;
    for (auto& item : s.t.items()) {
        const std::string& key = item.key();
        (void)s.getInt(key, 0);
        (void)s.getInt64(key, 0);
        (void)s.getNumber(key, 0);
        (void)s.getBool(key, false);
        (void)s.getString(key, "");
    }
    (void)online.server->getParametersForServer();
    (void)online.server->getURL("GET");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzing::FuzzApp fuzz;
    fuzzing::OnlineModules& online = fuzz.online();
    fuzz.clearDocuments();
    fuzz.reloadOnlineModules();
    fuzz.http().answer("Games_GetSettings2",
                       {100, 200, std::string(reinterpret_cast<const char*>(data), size)});
    online.settings->callServer([] {});
    fuzz.advance(200);
    readEverything(online);

    // The next launch starts from what this one saved, before any answer.
    fuzz.reloadOnlineModules();
    fuzz.advance(20);
    readEverything(online);
    return 0;
}
