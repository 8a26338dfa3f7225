#include <cstdio>
#include <cstring>

#include "startup/globals.hpp"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", game::APP_NAME.c_str(), game::appBuildName().c_str());
            return 0;
        }
    }
    std::fprintf(stderr, "glimmerlo: the game is not playable yet\n");
    return 1;
}
