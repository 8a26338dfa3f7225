/*
 * Builds the HTML of the sandbox's log-in, requests and error pages as plain strings, keeping no
 * state between calls. Each builder escapes its values with htmlEscape and hands the finished
 * fragment to page, which wraps it in a document. Links and form lead back under /fb with the
 * dialog id, by which FbSandbox finds the waiting dialog.
 */
#include "fb_pages.hpp"

namespace srv {
namespace {

// The title is escaped here, but the body goes in as it stands because it holds markup, so a
// caller must escape each value it puts there.
std::string page(const std::string& title, const std::string& body) {
    return "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>" + htmlEscape(title) +
           "</title></head>\n<body>\n" + body + "</body></html>\n";
}

}  // namespace

// Reads each input character once and writes to a separate string, so the ampersand of an added
// entity is not escaped again. Quotes are covered because values also go inside attributes.
std::string htmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string loginPage(const std::string& appId, const std::string& scope,
                      const std::string& dialogId) {
    const std::string id = htmlEscape(dialogId);
    return page("Log in (sandbox)",
                "<h1>Log in to application " + htmlEscape(appId) + "</h1>\n<p>It asks for: " +
                    htmlEscape(scope.empty() ? "public_profile" : scope) +
                    "</p>\n<p><a id=\"allow\" href=\"/fb/dialog/oauth/allow?dialog=" + id +
                    "\">Allow</a>\n<a id=\"cancel\" href=\"/fb/dialog/oauth/cancel?dialog=" + id +
                    "\">Cancel</a></p>\n");
}

std::string requestsPage(const std::string& message, const nlohmann::json& friends,
                         const std::set<std::string>& chosen, const std::string& dialogId) {
    std::string rows;
    // Ticked boxes all submit under the name "to", which requestsAnswer gathers with Form::all;
    // unticked ones submit nothing.
    for (const auto& f : friends) {
        const std::string id = f["id"];
        rows += "<label><input type=\"checkbox\" name=\"to\" value=\"" + htmlEscape(id) + "\"" +
                (chosen.count(id) ? " checked" : "") + "> " +
                htmlEscape(f["name"].get<std::string>()) + "</label><br>\n";
    }
    const std::string id = htmlEscape(dialogId);
    // A browser replaces the action's query when it submits a GET form, so the dialog id travels
    // in a hidden field.
    return page("Send requests (sandbox)",
                "<h1>Send a request</h1>\n<p>" + htmlEscape(message) +
                    "</p>\n<form id=\"send\" method=\"get\" action=\"/fb/dialog/apprequests/send\">"
                    "\n<input type=\"hidden\" name=\"dialog\" value=\"" +
                    id + "\">\n" + rows +
                    "<button type=\"submit\">Send</button>\n</form>\n<p><a id=\"cancel\" "
                    "href=\"/fb/dialog/apprequests/cancel?dialog=" +
                    id + "\">Cancel</a></p>\n");
}

std::string errorPage(const std::string& why) {
    return page("Sandbox error",
                "<h1>This dialog cannot go on</h1>\n<p>" + htmlEscape(why) + "</p>\n");
}

}  // namespace srv
