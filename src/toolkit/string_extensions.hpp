// Small operations on texts. Texts are byte strings; white space is space, tab, line feed,
// carriage return, vertical tab and form feed; letters and digits are ASCII only.
//
// contains and split take a pattern in which "." stands for any one byte and "%" makes the next
// byte stand for itself; every other byte stands for itself.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game::strings {

std::string trim(const std::string& text);

// Form encoding: line feeds become CR LF, every byte but letters, digits and space becomes %XX
// (upper-case hex), then spaces become "+". Nothing in, nothing out.
std::optional<std::string> urlEncode(const std::optional<std::string>& text);

bool contains(const std::string& text, const std::string& pattern);
bool startsWith(const std::string& text, const std::string& prefix);

// The pieces between matches of the separator. An empty first piece is dropped, later empty
// pieces are kept, and a separator at the very end adds nothing: "a,,b," gives a, "", b.
std::vector<std::string> split(const std::string& text, const std::string& separator);

// The width of a text drawn on one line at a size in a font; the display engine measures.
using TextWidth = std::function<double(const std::string& text, double size, int font)>;
// The largest size, counting down by 1 from size, at which the text is no wider than maxWidth.
// Never below 1: a text too wide even then gets size 1.
double getFontSizeThatFit(const std::string& text, double size, double maxWidth, int font,
                          const TextWidth& measure);

// Sum over byte positions i (from 1) of byte * i^1.1; nothing gives 0.
double getValloHash(const std::optional<std::string>& text);
// The same as text in printf's %.14g form ("97", "638.55618134518"); used in file names, so it
// must not change.
std::string getValloHashText(const std::optional<std::string>& text);

// The trimmed text ending in a full stop, placed before a closing quote. Nothing in, nothing out.
std::optional<std::string> addPeriod(const std::optional<std::string>& text);

}  // namespace game::strings
