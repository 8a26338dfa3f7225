#pragma once

#include <string>
#include <utility>
#include <vector>

namespace srv {

// The fields of a form-encoded text ("a=1&b=x+y"), decoded, in the order sent.
class Form {
  public:
    static Form parse(const std::string& text);

    // The first value of the field, or nullptr when the form lacks it.
    const std::string* find(const std::string& name) const;
    // Every value of the field, in the order sent ("to=1&to=2").
    std::vector<std::string> all(const std::string& name) const;
    // False when some field could not be decoded (a bad %-escape).
    bool wellFormed() const { return wellFormed_; }

  private:
    std::vector<std::pair<std::string, std::string>> fields_;
    bool wellFormed_ = true;
};

// Decodes %XX and '+'. Returns false on a broken escape.
bool formDecode(const std::string& text, std::string& out);

}  // namespace srv
