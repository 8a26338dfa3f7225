// Whatever text the game accepts as JSON must read back as the same value once the engine has
// written it out again: saved documents are written by the engine's own writer and read back by
// nlohmann's parser. nlohmann's own text of both values is compared, so that a number that changed
// type (1.0 read back as 1) or lost its sign (-0.0) counts as a difference.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto value = eng::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value) return 0;
    std::string text = eng::dumpJson(*value);
    auto back = eng::parseJson(text);
    std::string want = value->dump(), got = back ? back->dump() : "(does not parse)";
    if (got != want) {
        std::fprintf(stderr, "written as %s\nread back as %s\nwas %s\n", text.c_str(), got.c_str(),
                     want.c_str());
        std::abort();
    }
    return 0;
}
