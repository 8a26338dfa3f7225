/*
 * Turns form-encoded text into ordered name and value pairs for queries and POST bodies. parse
 * splits the raw text first and decodes each half with formDecode afterwards, so an encoded "&" or
 * "=" stays part of its value. A field that fails to decode is left out and clears wellFormed_,
 * while the others remain readable through find and all.
 */
#include "form.hpp"

namespace srv {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool formDecode(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c != '%') {
            out += c;
        } else {
            // An escape cut short by the end of the text counts as broken: "%2" has a high digit
            // but no low one. "%41" gives 4 * 16 + 1 = 65, the letter A. On failure `out` keeps
            // what was decoded so far.
            const int high = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0) return false;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return true;
}

Form Form::parse(const std::string& text) {
    Form form;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        // Empty pieces are skipped, so "a=1&&b=2" has two fields and an empty text has none.
        if (!piece.empty()) {
            const size_t eq = piece.find('=');
            std::string name;
            std::string value;
            // Just the first "=" splits: "a=b=c" has the value "b=c". Without one the whole piece
            // is the name and the value is empty.
            const bool ok = formDecode(piece.substr(0, eq), name) &&
                            (eq == std::string::npos || formDecode(piece.substr(eq + 1), value));
            if (ok) {
                form.fields_.emplace_back(std::move(name), std::move(value));
            } else {
                form.wellFormed_ = false;
            }
        }
        start = end + 1;
    }
    return form;
}

// The pointer leads into this form, so it must not be used after the form is gone.
const std::string* Form::find(const std::string& name) const {
    for (const auto& field : fields_) {
        if (field.first == name) return &field.second;
    }
    return nullptr;
}

std::vector<std::string> Form::all(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& field : fields_) {
        if (field.first == name) values.push_back(field.second);
    }
    return values;
}

}  // namespace srv
