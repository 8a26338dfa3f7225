#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace srv {

// What the command line asks of the server. It always listens on 127.0.0.1.
struct Options {
    int port = -1;
    std::string settingsPath;
    std::string logPath;
    std::string socialPath;                // empty: the player has no friends and no requests
    std::string filesDir;                  // the web site's pages and remote files
    std::set<std::string> fail;            // command names or paths answered with 500
    std::map<std::string, int> statusOf;   // command name -> status of its answer
    std::map<std::string, int> delayMsOf;  // command name or path -> ms before answering
};

// Reads the arguments after the program name. On failure returns false and says why in `error`.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

// The usage text printed with a command-line error.
std::string usageText();

}  // namespace srv
