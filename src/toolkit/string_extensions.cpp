/*
 * Helps with text byte by byte, not by character. Searching and splitting share a small matcher:
 * compile turns a pattern into bytes that are fixed or match anything, and find slides them along
 * the text. Where a text may be absent, the encoder and addPeriod pass the absence on and the hash
 * gives 0.
 */
#include "toolkit/string_extensions.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game::strings {

namespace {

constexpr const char* kWhiteSpace = " \t\n\r\v\f";

bool isAsciiAlnum(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// One byte of a pattern: a fixed byte, or any byte.
struct PatternByte {
    bool any;
    char byte;
};

std::vector<PatternByte> compile(const std::string& pattern) {
    std::vector<PatternByte> compiled;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A percent sign makes the next byte literal, so "%." matches just a dot while "." matches
        // any byte. There are no character classes: "%d" matches the letter d. A percent sign at
        // the very end stands for itself.
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            compiled.push_back({false, pattern[++i]});
        } else {
            compiled.push_back({pattern[i] == '.', pattern[i]});
        }
    }
    return compiled;
}

bool matchesAt(const std::string& text, size_t at, const std::vector<PatternByte>& pattern) {
    if (at + pattern.size() > text.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (!pattern[i].any && text[at + i] != pattern[i].byte) return false;
    }
    return true;
}

// The first position from `from` where the pattern matches, or npos.
size_t find(const std::string& text, size_t from, const std::vector<PatternByte>& pattern) {
    // Written as a sum because the sizes are unsigned: subtracting a longer pattern from the
    // text's size would wrap to a huge number.
    for (size_t at = from; at + pattern.size() <= text.size(); ++at) {
        if (matchesAt(text, at, pattern)) return at;
    }
    return std::string::npos;
}

}  // namespace

std::string trim(const std::string& text) {
    size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

std::optional<std::string> urlEncode(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char ch : *text) {
        // As a signed char, a byte above 127 could be negative and would give a bad index into the
        // digits. Each byte of a UTF-8 character is encoded separately, so the two bytes of é
        // become %C3%A9.
        auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            out += "%0D%0A";
        } else if (c == ' ') {
            out += '+';
        } else if (isAsciiAlnum(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool contains(const std::string& text, const std::string& pattern) {
    return find(text, 0, compile(pattern)) != std::string::npos;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    // The prefix is compared literally, so a dot is just a dot here. A text shorter than the
    // prefix compares as different.
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<PatternByte> pattern = compile(separator);
    std::vector<std::string> pieces;
    // An empty pattern matches without moving forward, so the loop below would never end.
    if (pattern.empty()) {
        if (!text.empty()) pieces.push_back(text);
        return pieces;
    }
    size_t from = 0;
    for (size_t at; (at = find(text, from, pattern)) != std::string::npos;
         from = at + pattern.size()) {
        // A separator at the very start gives no empty piece and neither does one at the end, but
        // two in a row do: ",a,,b," gives "a", "" and "b".
        if (from > 0 || at > 0) pieces.push_back(text.substr(from, at - from));
    }
    if (from < text.size()) pieces.push_back(text.substr(from));
    return pieces;
}

// Goes down in steps of 1 and stops at 1, so 2.5 is followed by 1.5 and then 1. Size 1 is returned
// even if the text is still too wide.
double getFontSizeThatFit(const std::string& text, double size, double maxWidth, int font,
                          const TextWidth& measure) {
    while (size > 1 && measure(text, size, font) > maxWidth) size = std::max(1.0, size - 1);
    return size;
}

double getValloHash(const std::optional<std::string>& text) {
    double sum = 0;
    if (!text) return sum;
    for (size_t i = 0; i < text->size(); ++i) {
        // The weight grows with the position, so order matters: "ab" gives about 307.07 and "ba"
        // about 305.92.
        sum += static_cast<unsigned char>((*text)[i]) * std::pow(static_cast<double>(i + 1), 1.1);
    }
    return sum;
}

std::string getValloHashText(const std::optional<std::string>& text) {
    char buffer[32];
    // Fourteen significant digits without trailing zeros, so "a" gives "97" and an absent text
    // "0".
    std::snprintf(buffer, sizeof buffer, "%.14g", getValloHash(text));
    return buffer;
}

std::optional<std::string> addPeriod(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string t = trim(*text);
    auto isStop = [](char c) { return c == '.' || c == '!' || c == '?'; };
    size_t n = t.size();
    // The last byte but one counts too, so a text ending in a stop and a closing quote is left as
    // it is.
    if ((n >= 1 && isStop(t[n - 1])) || (n >= 2 && isStop(t[n - 2]))) return t;
    // The period goes inside the closing quote. A blank text has no last byte to test and becomes
    // a lone period.
    if (n >= 1 && (t[n - 1] == '"' || t[n - 1] == '\'')) return t.insert(n - 1, ".");
    return t + ".";
}

}  // namespace game::strings
