/*
 * Reads a regular file into memory and, for JSON input, accepts it only when the top level is an
 * object. The output is filled after the last check, so a failed load leaves it unchanged.
 */
#include "json_file.hpp"

#include <sys/stat.h>
#include <fstream>
#include <iterator>

namespace srv {

bool readWholeFile(const std::string& path, std::string& out) {
    struct stat info {};
    // Folders and pipes are turned away here, before a stream is opened on them.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool loadJsonObject(const std::string& path, JsonFile& out, std::string& error) {
    std::string text;
    if (!readWholeFile(path, text)) {
        error = path + ": cannot read the file";
        return false;
    }
    // With exceptions off, a syntax error comes back as a discarded value.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        error = path + ": not valid JSON";
        return false;
    }
    if (!value.is_object()) {
        error = path + ": must hold a JSON object ({...}), not " + std::string(value.type_name());
        return false;
    }
    out.text = std::move(text);
    out.value = std::move(value);
    return true;
}

}  // namespace srv
