// Where toolkit modules keep their small documents (the player's sound switches, the last frame
// rate). The store behind it is the saver of the player's state, one layer up: it decides what a
// damaged or unsaveable document means for the run, which the toolkit need not know.
#pragma once

#include <optional>
#include <string>

#include "engine/json.hpp"

namespace game {

class Documents {
  public:
    virtual ~Documents() = default;
    // The record saved under the name; nothing when it is missing or not trusted.
    virtual std::optional<eng::Json> loadDocument(const std::string& name) = 0;
    virtual void saveDocument(const eng::Json& record, const std::string& name) = 0;
};

}  // namespace game
