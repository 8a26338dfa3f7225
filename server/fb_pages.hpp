#pragma once

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace srv {

// The sandbox's dialog pages, for a browser or a script: every link and form names the dialog by
// its id, so that nothing the page shows needs to be trusted on the way back.

std::string htmlEscape(const std::string& text);

// "Allow" (id "allow") and "Cancel" (id "cancel") links.
std::string loginPage(const std::string& appId, const std::string& scope,
                      const std::string& dialogId);

// A form of checkboxes, one a friend (`friends`: {"id", "name"} records), those in `chosen`
// ticked; "Send" submits it, the "Cancel" link (id "cancel") gives up.
std::string requestsPage(const std::string& message, const nlohmann::json& friends,
                         const std::set<std::string>& chosen, const std::string& dialogId);

std::string errorPage(const std::string& why);

}  // namespace srv
