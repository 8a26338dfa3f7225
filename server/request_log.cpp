/*
 * Formats each request as one line of JSON and appends it to the log. Secrets are replaced while
 * the record is built, so they do not reach the stream from the query, the body or the
 * Authorization header. The UTF-8 check runs on the original text, before that replacement.
 * Formatting needs no shared state; only the write to the stream is serialized.
 */
#include "request_log.hpp"

#include <nlohmann/json.hpp>

#include <strings.h>

namespace srv {
namespace {

using nlohmann::json;

// Length of the UTF-8 sequence that starts with `lead`, or 0 when it cannot start one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Well-formed UTF-8 (overlong forms, surrogates and values past U+10FFFF excluded).
bool isUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = sequenceLength(lead);
        // Refuses a sequence cut off by the end of the text, which also keeps the reads of text[i
        // + k] below in range.
        if (length == 0 || i + length > text.size()) return false;
        // Only the second byte has narrower limits after certain leads. For example, E0 9F BF
        // would spell U+07FF in three bytes although two suffice, so E0 needs at least A0 next.
        unsigned int low = 0x80, high = 0xBF;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
        for (int k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

constexpr const char* kRedacted = "<redacted>";

bool isSecretField(const std::string& name) {
    return name == "ftok" || name == "access_token";
}

}  // namespace

std::string redactForm(const std::string& text) {
    std::string out;
    size_t start = 0;
    // "<=" gives the empty piece after a final "&" its own pass. In "a=1&ftok=x" the pieces start
    // at 0 and 4, then start becomes 11, past the size of 10, and the loop ends with
    // "a=1&ftok=<redacted>".
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        const size_t eq = piece.find('=');
        const bool secret = eq != std::string::npos && isSecretField(piece.substr(0, eq));
        out += secret ? piece.substr(0, eq + 1) + kRedacted : piece;
        if (end < text.size()) out += '&';
        start = end + 1;
    }
    return out;
}

std::string redactAuthorization(const std::string& value) {
    // Keeps the scheme, as in "Bearer <redacted>"; with no space to mark a scheme, the whole value
    // is replaced.
    const size_t space = value.find(' ');
    return space == std::string::npos ? kRedacted : value.substr(0, space + 1) + kRedacted;
}

bool RequestLog::open(const std::string& path) {
    out_.open(path, std::ios::out | std::ios::app | std::ios::binary);
    return out_.is_open();
}

std::string RequestLog::line(const LoggedRequest& request) {
    json headers = json::object();
    bool utf8 = isUtf8(request.method) && isUtf8(request.path) && isUtf8(request.query) &&
                isUtf8(request.body);
    for (const auto& [name, value] : request.headers) {
        const bool authorization =
            name.size() == 13 && strcasecmp(name.c_str(), "Authorization") == 0;
        headers[name] = authorization ? redactAuthorization(value) : value;
        utf8 = utf8 && isUtf8(name) && isUtf8(value);
    }
    json record = {{"method", request.method},
                   {"path", request.path},
                   {"query", redactForm(request.query)},
                   {"body", redactForm(request.body)},
                   {"headers", headers}};
    if (!utf8) record["not_utf8"] = true;
    // Indent -1 keeps the record on one line, and line breaks inside texts are escaped. The
    // replace handler matters because the default one throws on invalid UTF-8.
    return record.dump(-1, ' ', false, json::error_handler_t::replace);
}

void RequestLog::write(const LoggedRequest& request) {
    // Built before taking the lock, so threads wait only for the append and flush, and the newline
    // travels with its record.
    const std::string text = line(request) + "\n";
    std::lock_guard<std::mutex> lock(mutex_);
    out_ << text << std::flush;
}

}  // namespace srv
