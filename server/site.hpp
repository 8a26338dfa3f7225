#pragma once

#include "commands.hpp"

#include <string>

namespace srv {

// The maker's web site: the pages the game opens in the browser ("vek_more_apps.jsp", ...) and
// the remote files under "vek/" ("vek/language.jsp", ...), served from one folder.
class Site {
  public:
    explicit Site(std::string root) : root_(std::move(root)) {}

    // `rawPath` as the request wrote it, before any decoding.
    Answer get(const std::string& rawPath) const;

  private:
    std::string root_;
};

}  // namespace srv
