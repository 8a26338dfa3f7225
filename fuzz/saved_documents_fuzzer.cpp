// Saved documents may be anything a digest vouches for (an older version's fields, a hand edit
// with a recomputed digest) and the downloaded translation table anything at all. The first byte
// picks the document, the rest is its text; the game must load it, carry on, and save something
// that the next launch loads again.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_app.hpp"
#include "state/language.hpp"
#include "state/ltv.hpp"
#include "state/saver.hpp"
#include "state/server_requests.hpp"
#include "state/settings.hpp"

namespace {

const char* const kDocuments[] = {"settings.txt", "bsi.txt", "ltv.txt", "language.txt"};
constexpr size_t kChoices = sizeof kDocuments / sizeof kDocuments[0] + 1;

void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A launch on the documents as they are: load, answer the settings call, report, count an advert.
void run(fuzzing::FuzzApp& fuzz) {
    fuzzing::OnlineModules& online = fuzz.online();
    fuzz.reloadOnlineModules();
    fuzz.http().answer("Games_GetSettings2", {10, 200, "{}"});
    // The two value reports of the run: at 2 s, and for the advert below.
    for (int i = 0; i < 2; ++i) fuzz.http().answer("/es/s/CP", {0, 200, R"({"status":0})"});
    online.settings->callServer([] {});
    fuzz.advance(2100);  // past the 1 ms defaults and the value report
    (void)online.server->getParametersForServer();
    online.ltv->recordAdView();
    online.ltv->addToCustom(5);
    (void)online.language->get("Play!");
    (void)online.language->get("Play!", "de");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzing::FuzzApp fuzz;
    if (size == 0) return 0;
    const size_t choice = data[0] % kChoices;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    fuzz.clearDocuments();
    if (choice == kChoices - 1) {
        write(fuzz.documentsDir() + "/language.jsp", text);
    } else {
        const std::string name = kDocuments[choice];
        write(fuzz.documentsDir() + "/" + name, text);
        write(fuzz.documentsDir() + "/" + game::Saver::companionName(name),
              game::Saver::digestOf(text));
    }
    run(fuzz);
    run(fuzz);  // and again on what the first launch saved
    return 0;
}
