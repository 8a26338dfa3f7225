#pragma once

#include "commands.hpp"
#include "form.hpp"
#include "game_state.hpp"
#include "site.hpp"
#include "social.hpp"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace srv {

// One request under /fb, as the sandbox reads it.
struct SandboxRequest {
    std::string method;         // "GET", "POST" or "DELETE"
    std::string path;           // decoded, after "/fb"
    Form query;                 // decoded
    Form body;                  // decoded form body; empty for other bodies
    std::string authorization;  // the Authorization header
};

// A sandbox of the social service's web protocol, so that the game's log-in, graph requests and
// requests dialog play on this machine: the log-in dialog page (Allow, Cancel) redirecting to a
// loopback address with a single-use code, the code exchanged for a token, "me" and
// "me/apprequests" for a known token, deletes (a POST naming the method), pictures, the install
// publishing and the requests dialog page. Thread-safe.
class FbSandbox {
  public:
    FbSandbox(const Social& social, GameState& state, const Site& site);

    Answer handle(const SandboxRequest& request);

  private:
    // A dialog page handed out and not yet answered: where it returns to.
    struct Dialog {
        std::string redirectUri;
        std::string state;  // log-in only; requests dialogs carry theirs inside the address
        std::string appId;
    };

    Answer loginDialog(const Form& query);
    Answer loginAnswer(const Form& query, bool allowed);
    Answer exchangeCode(const Form& query);
    Answer requestsDialog(const Form& query);
    Answer requestsAnswer(const Form& query, bool sent);
    Answer graph(const SandboxRequest& request);
    Answer deleteRequest(const std::string& id);

    // The dialog named by the query's "dialog", removed (each page is answered once).
    bool takeDialog(std::map<std::string, Dialog>& from, const Form& query, Dialog& out);
    void keep(std::map<std::string, Dialog>& into, const std::string& id, Dialog dialog);
    std::string bearerToken(const SandboxRequest& request) const;

    const Social& social_;
    GameState& state_;
    const Site& site_;
    std::mutex mutex_;
    std::map<std::string, Dialog> logins_;
    std::map<std::string, Dialog> requestDialogs_;
    std::map<std::string, Dialog> codes_;  // code -> the log-in it answered
};

// True for "http://127.0.0.1:PORT/...", "http://localhost:PORT/..." and "http://[::1]:PORT/..."
// with plain characters only: the game listens there, and no other host may receive a code.
bool isLoopbackRedirect(const std::string& uri);
// `uri` with the fields added to its query, %-encoded.
std::string withQuery(const std::string& uri,
                      const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace srv
