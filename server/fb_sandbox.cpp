/*
 * Plays the social service's dialogs and graph for the game. handle sends GET requests for the
 * dialog and token paths to their own methods and everything else to graph. A dialog method checks
 * its fields, stores them under a random id and shows a page; answering the page removes that
 * entry and redirects to the stored address. An allowed log-in leaves a code, which exchangeCode
 * trades for a token that graph later looks up in GameState. mutex_ guards the three maps and is
 * held just for the lookup or change itself.
 */
#include "fb_sandbox.hpp"

#include "fb_pages.hpp"

#include <httplib.h>

#include <random>
#include <set>

namespace srv {
namespace {

using nlohmann::json;

// Unanswered dialogs and unused codes kept at most; the oldest go first beyond it.
constexpr size_t kMaxOpen = 256;
constexpr size_t kMaxFieldBytes = 2048;
constexpr size_t kMaxRecipients = 50;
constexpr size_t kRequestIdDigits = 15;
constexpr size_t kTokenLength = 60;

// The distribution includes both ends, hence the size less one; an empty alphabet would wrap that
// bound around, so callers must pass at least one character.
std::string randomText(size_t length, const std::string& alphabet) {
    std::random_device device;
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::string text;
    for (size_t i = 0; i < length; ++i) text += alphabet[pick(device)];
    return text;
}

std::string randomId() {
    return randomText(32, "0123456789abcdef");
}

// The length limit also keeps a later number conversion in range: a port is checked with 5, so
// std::stoi sees 99999 at most.
bool isDigits(const std::string& text, size_t maxLength = 20) {
    return !text.empty() && text.size() <= maxLength &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

Answer htmlAnswer(int http, std::string body) {
    return {http, "text/html; charset=utf-8", std::move(body), ""};
}

Answer refusedDialog(const std::string& why) {
    return htmlAnswer(400, errorPage(why));
}

Answer redirect(const std::string& to) {
    return {302, "text/html; charset=utf-8", errorPage("Redirecting"), to};
}

// The graph's error shape: {"error": {"message", "type", "code"}}.
Answer graphError(int http, int code, const std::string& type, const std::string& message) {
    return jsonAnswer(http, {{"error", {{"message", message}, {"type", type}, {"code", code}}}});
}

Answer badToken() {
    return graphError(400, 190, "OAuthException", "Invalid OAuth access token.");
}

// A missing field and an empty one both come back as an empty string; callers that must tell them
// apart use Form::find.
std::string text(const Form& form, const char* name) {
    const std::string* value = form.find(name);
    return value ? *value : std::string();
}

// Starts at 1 to skip the leading slash: "/me/apprequests" gives "me" and "apprequests". A
// trailing slash adds an empty segment, so "/me/" gives two segments and does not match "me" in
// graph.
std::vector<std::string> segmentsOf(const std::string& path) {
    std::vector<std::string> segments;
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

// The profile limited to the fields asked for ("fields=id,name"), always with its id.
json profileFields(const json& me, const std::string& fields) {
    if (fields.empty()) return me;
    json out = {{"id", me["id"]}};
    size_t start = 0;
    // For "id,name" the passes take 0 to 2 and 3 to 7, then start is 8 and the loop ends. Names
    // the profile lacks are skipped without an error.
    while (start <= fields.size()) {
        size_t end = fields.find(',', start);
        if (end == std::string::npos) end = fields.size();
        const std::string name = fields.substr(start, end - start);
        if (me.contains(name)) out[name] = me[name];
        start = end + 1;
    }
    return out;
}

// Comma-separated ids ("to=1,2") as the requests dialog takes them.
std::set<std::string> idList(const std::string& text) {
    std::set<std::string> ids;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        ids.insert(text.substr(start, end - start));
        start = end + 1;
    }
    return ids;
}

}  // namespace

bool isLoopbackRedirect(const std::string& uri) {
    if (uri.size() > kMaxFieldBytes) return false;
    // Stays npos unless a prefix matches, and otherwise is the index of the first port digit. Each
    // prefix ends in a colon, so an address without a port is refused.
    size_t at = std::string::npos;
    for (const char* prefix : {"http://127.0.0.1:", "http://localhost:", "http://[::1]:"}) {
        if (uri.rfind(prefix, 0) == 0) at = std::string(prefix).size();
    }
    if (at == std::string::npos) return false;
    const size_t portEnd = std::min(uri.find_first_of("/?", at), uri.size());
    const std::string port = uri.substr(at, portEnd - at);
    if (!isDigits(port, 5) || std::stoi(port) < 1 || std::stoi(port) > 65535) return false;
    // The address ends up in a Location header, so spaces, line breaks and "#" are refused from
    // the end of the port on. The brackets of "[::1]" lie before that point and are not tested.
    return uri.find_first_not_of(
               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
               "-._~/?=&%+",
               portEnd) == std::string::npos;
}

std::string withQuery(const std::string& uri,
                      const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out = uri;
    char separator = uri.find('?') == std::string::npos ? '?' : '&';
    // Zero means that the address already ends in a separator. So "/cb" gets "?code=1", "/cb?a=1"
    // gets "&code=1" and "/cb?" gets "code=1"; after the first field the separator is an ampersand
    // in each case.
    if (!uri.empty() && (uri.back() == '?' || uri.back() == '&')) separator = 0;
    for (const auto& [name, value] : fields) {
        if (separator) out += separator;
        out += httplib::detail::encode_query_param(name) + "=" +
               httplib::detail::encode_query_param(value);
        separator = '&';
    }
    return out;
}

FbSandbox::FbSandbox(const Social& social, GameState& state, const Site& site)
    : social_(social), state_(state), site_(site) {}

Answer FbSandbox::handle(const SandboxRequest& request) {
    // Form::parse drops a field it cannot decode, so without this check the methods below would
    // take a broken field for one that was not sent.
    if (!request.query.wellFormed() || !request.body.wellFormed()) {
        return graphError(400, 100, "OAuthException", "a field has a broken %-escape");
    }
    using Page = Answer (*)(FbSandbox&, const Form&);
    // The lambdas capture nothing, so they convert to plain function pointers and the table can be
    // built once for all instances; the sandbox is passed in as an argument.
    static const std::pair<const char*, Page> pages[] = {
        {"/dialog/oauth", [](FbSandbox& s, const Form& q) { return s.loginDialog(q); }},
        {"/dialog/oauth/allow", [](FbSandbox& s, const Form& q) { return s.loginAnswer(q, true); }},
        {"/dialog/oauth/cancel",
         [](FbSandbox& s, const Form& q) { return s.loginAnswer(q, false); }},
        {"/oauth/access_token", [](FbSandbox& s, const Form& q) { return s.exchangeCode(q); }},
        {"/dialog/apprequests", [](FbSandbox& s, const Form& q) { return s.requestsDialog(q); }},
        {"/dialog/apprequests/send",
         [](FbSandbox& s, const Form& q) { return s.requestsAnswer(q, true); }},
        {"/dialog/apprequests/cancel",
         [](FbSandbox& s, const Form& q) { return s.requestsAnswer(q, false); }},
    };
    for (const auto& [path, page] : pages) {
        // Paths must match in full, so the order of the table does not matter. Another method on a
        // dialog path falls through to graph.
        if (request.method == "GET" && request.path == path) return page(*this, request.query);
    }
    return graph(request);
}

// Find, copy and erase happen under one lock, so of two simultaneous answers to the same page just
// one gets the dialog. `out` is left unchanged on false.
bool FbSandbox::takeDialog(std::map<std::string, Dialog>& from, const Form& query, Dialog& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = from.find(text(query, "dialog"));
    if (it == from.end()) return false;
    out = it->second;
    from.erase(it);
    return true;
}

// Makes room before inserting, under the same lock, so a map never holds more than kMaxOpen
// entries.
void FbSandbox::keep(std::map<std::string, Dialog>& into, const std::string& id, Dialog dialog) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (into.size() >= kMaxOpen) into.erase(into.begin());
    into[id] = std::move(dialog);
}

Answer FbSandbox::loginDialog(const Form& query) {
    Dialog dialog{text(query, "redirect_uri"), text(query, "state"), text(query, "client_id")};
    const std::string scope = text(query, "scope");
    if (!isDigits(dialog.appId)) return refusedDialog("client_id must be an application id");
    // loginAnswer redirects to the stored address without looking at it again, so it has to be
    // checked before the dialog is kept.
    if (!isLoopbackRedirect(dialog.redirectUri)) {
        return refusedDialog("redirect_uri must be an http address on this machine (127.0.0.1)");
    }
    // A missing response_type is accepted as "code"; one that is sent must say so, even if it is
    // empty.
    if (query.find("response_type") && text(query, "response_type") != "code") {
        return refusedDialog("response_type must be code");
    }
    if (dialog.state.size() > kMaxFieldBytes || scope.size() > kMaxFieldBytes) {
        return refusedDialog("state or scope is too long");
    }
    const std::string id = randomId();
    // Copied first because the dialog is moved into the map before the page is built.
    const std::string appId = dialog.appId;
    keep(logins_, id, std::move(dialog));
    return htmlAnswer(200, loginPage(appId, scope, id));
}

Answer FbSandbox::loginAnswer(const Form& query, bool allowed) {
    Dialog dialog;
    if (!takeDialog(logins_, query, dialog)) {
        return refusedDialog("this log-in was answered already, or never shown");
    }
    std::vector<std::pair<std::string, std::string>> fields;
    if (allowed) {
        const std::string code = randomId();
        fields.emplace_back("code", code);
        // Stored as a copy, since the redirect below still needs the dialog. exchangeCode compares
        // its request with this entry.
        keep(codes_, code, dialog);
    } else {
        fields = {{"error", "access_denied"},
                  {"error_code", "200"},
                  {"error_description", "Permissions error"},
                  {"error_reason", "user_denied"}};
    }
    // Returned after both Allow and Cancel, so the game can match either outcome to the log-in it
    // began.
    if (!dialog.state.empty()) fields.emplace_back("state", dialog.state);
    return redirect(withQuery(dialog.redirectUri, fields));
}

Answer FbSandbox::exchangeCode(const Form& query) {
    Dialog grant;
    bool known = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = codes_.find(text(query, "code"));
        if (it != codes_.end()) {
            // Single use: a second try with the same code fails even when the first did.
            grant = it->second;
            codes_.erase(it);
            known = true;
        }
    }
    if (!known) return graphError(400, 100, "OAuthException", "This code has expired or is used.");
    // Both values must equal those of the log-in dialog exactly, after decoding; "/cb" and "/cb/"
    // differ. The code is already gone by now, so a mismatch means a new log-in.
    if (text(query, "client_id") != grant.appId ||
        text(query, "redirect_uri") != grant.redirectUri) {
        return graphError(400, 100, "OAuthException",
                          "client_id and redirect_uri must be those of the log-in dialog");
    }
    // The prefix counts towards the length: 4 fixed characters and 56 random ones make 60.
    const std::string token =
        "EAAS" + randomText(kTokenLength - 4,
                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    state_.addToken(token);
    return jsonAnswer(200,
                      {{"access_token", token}, {"token_type", "bearer"}, {"expires_in", 5183944}});
}

Answer FbSandbox::requestsDialog(const Form& query) {
    Dialog dialog{text(query, "redirect_uri"), "", text(query, "app_id")};
    const std::string message = text(query, "message");
    if (!isDigits(dialog.appId)) return refusedDialog("app_id must be an application id");
    if (!isLoopbackRedirect(dialog.redirectUri)) {
        return refusedDialog("redirect_uri must be an http address on this machine (127.0.0.1)");
    }
    if (message.size() > kMaxFieldBytes) return refusedDialog("the message is too long");
    // Both lists go into one local array, so the page shows friends and invitable friends as the
    // same kind of checkbox.
    json everyone = social_.friends();
    for (const json& f : social_.invitableFriends()) everyone.push_back(f);
    const std::string id = randomId();
    keep(requestDialogs_, id, std::move(dialog));
    return htmlAnswer(200, requestsPage(message, everyone, idList(text(query, "to")), id));
}

Answer FbSandbox::requestsAnswer(const Form& query, bool sent) {
    // Cancel ignores any recipients in the query, and Send with no box ticked gives the same empty
    // list, so both take the cancelled path below.
    const std::vector<std::string> to = sent ? query.all("to") : std::vector<std::string>();
    if (to.size() > kMaxRecipients) return refusedDialog("too many recipients");
    // Recipients are checked before takeDialog removes the dialog, so a refused choice leaves the
    // page open for another try.
    for (const std::string& id : to) {
        if (!social_.isFriend(id)) return refusedDialog("no friend has the id " + id);
    }
    Dialog dialog;
    if (!takeDialog(requestDialogs_, query, dialog)) {
        return refusedDialog("this dialog was answered already, or never shown");
    }
    if (to.empty()) {
        return redirect(withQuery(
            dialog.redirectUri,
            {{"error_code", "4201"}, {"error_message", "User canceled the Dialog flow"}}));
    }
    // The fixed first digit keeps the id from starting with a zero; 14 random digits follow, 15 in
    // all.
    const std::string request = "9" + randomText(kRequestIdDigits - 1, "0123456789");
    std::vector<std::pair<std::string, std::string>> fields = {{"request", request}};
    for (size_t i = 0; i < to.size(); ++i) {
        // Numbered from zero in the order submitted, so two recipients arrive as to[0] and to[1];
        // withQuery encodes the brackets as %5B and %5D.
        fields.emplace_back("to[" + std::to_string(i) + "]", to[i]);
    }
    state_.addSentRequest({{"request", request}, {"app_id", dialog.appId}, {"to", to}});
    return redirect(withQuery(dialog.redirectUri, fields));
}

// Looks in the header, then the query, then the body. The first place that has a token decides,
// even if the token there is unknown and a later one would be accepted. Without a token the result
// is empty.
std::string FbSandbox::bearerToken(const SandboxRequest& request) const {
    const std::string kBearer = "Bearer ";
    if (request.authorization.rfind(kBearer, 0) == 0) {
        return request.authorization.substr(kBearer.size());
    }
    if (const std::string* token = request.query.find("access_token")) return *token;
    return text(request.body, "access_token");
}

Answer FbSandbox::graph(const SandboxRequest& request) {
    const std::vector<std::string> path = segmentsOf(request.path);
    // A POST may name another method in its body: POST /123 with method=DELETE is handled as
    // DELETE /123. From here on the branches test this value and not the one on the wire.
    const std::string method = request.method == "POST" && request.body.find("method")
                                   ? text(request.body, "method")
                                   : request.method;
    // Looked up once for all branches, but a failure matters just where a branch tests it;
    // pictures and activities answer without a token.
    const bool tokenOk = state_.knowsToken(bearerToken(request));
    if (method == "GET" && path.size() == 2 && path[1] == "picture" &&
        (path[0] == "me" || isDigits(path[0]))) {
        // Pictures are public; every sandbox person has the same face.
        return site_.get("/vek/friend.png");
    }
    if (method == "POST" && path.size() == 2 && path[1] == "activities" && isDigits(path[0])) {
        if (text(request.body, "event").empty()) {
            return graphError(400, 100, "OAuthException", "event is missing");
        }
        return jsonAnswer(200, {{"success", true}});
    }
    if (method == "GET" && path == std::vector<std::string>{"me"}) {
        if (!tokenOk) return badToken();
        return jsonAnswer(200, profileFields(social_.me(), text(request.query, "fields")));
    }
    if (method == "GET" && path == std::vector<std::string>{"me", "apprequests"}) {
        if (!tokenOk) return badToken();
        return jsonAnswer(200, {{"data", social_.graphRequests(state_.deletedRequests())}});
    }
    // A lone segment is taken as a request id, and deleteRequest decides whether it exists.
    if (method == "DELETE" && path.size() == 1) {
        if (!tokenOk) return badToken();
        return deleteRequest(path[0]);
    }
    return graphError(404, 803, "OAuthException",
                      "the sandbox has no " + method + " " + request.path);
}

Answer FbSandbox::deleteRequest(const std::string& id) {
    // The list leaves out requests already deleted, so deleting the same id twice succeeds once
    // and then gets the error below. GameState is asked to delete just ids found in the list.
    for (const json& request : social_.graphRequests(state_.deletedRequests())) {
        if (request["id"] == id && state_.deleteRequest(id)) {
            return jsonAnswer(200, {{"success", true}});
        }
    }
    return graphError(400, 100, "GraphMethodException", "Unsupported delete request.");
}

}  // namespace srv
