#include "site.hpp"

#include "json_file.hpp"

namespace srv {
namespace {

// Plain names only: no escapes, no hidden files, no way out of the site's folder.
bool isSafeSegment(const std::string& segment) {
    if (segment.empty() || segment[0] == '.') return false;
    for (char c : segment) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

bool isSafePath(const std::string& path) {
    if (path.size() < 2 || path[0] != '/') return false;
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (!isSafeSegment(path.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The pages are HTML for the browser; the remote files under the game's folder are data.
std::string contentTypeOf(const std::string& path) {
    if (endsWith(path, ".png")) return "image/png";
    if (endsWith(path, ".jpg")) return "image/jpeg";
    if (endsWith(path, ".jsp") && path.find('/', 1) != std::string::npos) {
        return "application/json; charset=utf-8";
    }
    if (endsWith(path, ".jsp") || endsWith(path, ".html")) return "text/html; charset=utf-8";
    if (endsWith(path, ".json")) return "application/json; charset=utf-8";
    // The game's own page, when it is served from here.
    if (endsWith(path, ".js")) return "text/javascript; charset=utf-8";
    if (endsWith(path, ".wasm")) return "application/wasm";
    return "application/octet-stream";
}

Answer notFound(const std::string& path) {
    return {404, "text/plain; charset=utf-8", "no such page: " + path + "\n", ""};
}

}  // namespace

Answer Site::get(const std::string& rawPath) const {
    if (!isSafePath(rawPath)) return notFound(rawPath);
    Answer answer;
    if (!readWholeFile(root_ + rawPath, answer.body)) return notFound(rawPath);
    answer.contentType = contentTypeOf(rawPath);
    return answer;
}

}  // namespace srv
