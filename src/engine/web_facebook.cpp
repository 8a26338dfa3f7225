/*
 * Logs in and shows dialogs through the system browser, and sends graph requests over Http. A
 * login or dialog opens a loopback listener, sends the browser to the dialog address and waits for
 * it to be redirected back; update() polls for that. onRedirect() checks the random state, then
 * either reports the dialog's result or trades the login's code for a token, which later requests
 * carry. Outcomes are queued as events and reach the listener only from update(), so it must be
 * called regularly.
 */
#include "engine/web_facebook.hpp"

#include <arpa/inet.h>

#include <deque>
#include <random>

#include "engine/clock.hpp"
#include "engine/console.hpp"
#include "engine/http.hpp"
#include "engine/json.hpp"
#include "engine/services.hpp"

namespace eng {

namespace {

const char* kDonePage =
    "<!doctype html><title>Glimmerlo</title><p>Done. You can close this page and return to "
    "Glimmerlo.</p>";

// 32 hex digits of four bits each make 128 bits, too many to guess while the listener is open.
std::string randomState() {
    std::random_device device;
    static const char* hex = "0123456789abcdef";
    std::string state;
    for (int i = 0; i < 32; ++i) state += hex[device() % 16];
    return state;
}

// Names and values are encoded one by one, so a "&" inside a value cannot start a new pair: a =
// "x&y" becomes "a=x%26y".
std::string join(const Facebook::Params& params) {
    std::string text;
    for (const auto& [key, value] : params)
        text += (text.empty() ? "" : "&") + percentEncode(key) + "=" + percentEncode(value);
    return text;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "a%20b+c" becomes "a b c". A "%" without two hex digits after it, as in "%zz" or a closing "%4",
// is kept as it stands.
std::string decode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string hostOf(const std::string& url) {
    size_t start = url.find("://");
    if (start == std::string::npos) return "";
    start += 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? end : end - start);
    // The host begins after the last "@", so a user name cannot pass for it: "localhost@other:80"
    // gives "other".
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    // An IPv6 address has colons of its own, so it is cut at the bracket and not at the port's
    // colon: "[::1]:80" gives "::1".
    if (!authority.empty() && authority[0] == '[')
        return authority.substr(1, authority.find(']') - 1);
    return authority.substr(0, authority.find(':'));
}

// The empty result also stands for a dialog that could not open, timed out or was refused.
FacebookEvent dialogResult(const std::string& result = "") {
    FacebookEvent e;
    e.kind = FacebookEvent::Kind::kDialog;
    e.response = result;
    return e;
}

}  // namespace

bool isLoopbackHost(const std::string& host) {
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    return host == "localhost" || host == "::1";
}

// Plain http is let through only to this machine, because codes and tokens would cross a network
// readable.
bool safeAddress(const std::string& url) {
    if (url.rfind("https://", 0) == 0) return true;
    return url.rfind("http://", 0) == 0 && isLoopbackHost(hostOf(url));
}

// Order and repeated names are kept, and empty pieces skipped: "a=1&&b" gives a = "1" and b = "".
// Splitting comes before decoding, so an encoded "&" or "=" stays inside its value.
Facebook::Params parseQuery(const std::string& query) {
    Facebook::Params params;
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string piece = query.substr(start, end - start);
        if (!piece.empty()) {
            size_t eq = piece.find('=');
            params.emplace_back(decode(piece.substr(0, eq)),
                                eq == std::string::npos ? "" : decode(piece.substr(eq + 1)));
        }
        start = end + 1;
    }
    return params;
}

WebFacebook::WebFacebook(FacebookAddresses addresses, Http& http, Services& services,
                         const Clock& clock)
    : addresses_(std::move(addresses)), http_(http), services_(services), clock_(clock) {}

// Http may still hold callbacks that captured this. They keep a weak_ptr to alive_ and return when
// it has expired, before touching a member.
WebFacebook::~WebFacebook() {
    *alive_ = false;
}

// Nothing is delivered here: the listener is not called from inside login(), showDialog() or
// request().
void WebFacebook::emit(FacebookEvent event) {
    queued_.push_back(std::move(event));
}

void WebFacebook::sessionEvent(FacebookEvent::Session session, const std::string& token) {
    FacebookEvent e;
    e.kind = FacebookEvent::Kind::kSession;
    e.session = session;
    e.token = token;
    emit(e);
}

// One flow at a time: an earlier one still waiting is dropped, with no event queued for it. The
// listener opens first because the redirect address needs its port.
bool WebFacebook::startListening(Flow flow) {
    stopListening();
    std::string error;
    if (!loopback_.open(&error)) {
        consoleLine("facebook: " + error);
        return false;
    }
    listener_open_ = true;
    flow_ = flow;
    state_ = randomState();
    redirectUri_ = "http://127.0.0.1:" + std::to_string(loopback_.port()) + "/";
    deadlineMs_ = clock_.nowMs() + kListenLimitMs;
    return true;
}

// state_ and redirectUri_ are left alone: exchangeCode() still needs the redirect address after
// the listener has closed.
void WebFacebook::stopListening() {
    loopback_.close();
    listener_open_ = false;
    flow_ = Flow::kNone;
}

void WebFacebook::login(const std::string& appId, const std::vector<std::string>& permissions) {
    if (!token_.empty()) {
        // The session opens with the token held, as a phone's connector does with its cache.
        sessionEvent(FacebookEvent::Session::kLogin, token_);
        return;
    }
    // The address is tested first, so no listener opens for a refused one. startListening() has
    // logged its own failure, hence the second test before the message.
    if (!safeAddress(addresses_.dialogUrl) || !startListening(Flow::kLogin)) {
        if (!safeAddress(addresses_.dialogUrl))
            consoleLine("facebook: the dialog address must be https (or http to this machine)");
        sessionEvent(FacebookEvent::Session::kLoginFailed);
        return;
    }
    std::string scope;
    for (const std::string& p : permissions) scope += (scope.empty() ? "" : ",") + p;
    Params query = {{"client_id", appId},
                    {"redirect_uri", redirectUri_},
                    {"state", state_},
                    {"response_type", "code"}};
    if (!scope.empty()) query.emplace_back("scope", scope);
    // Without a browser no redirect can come; left open, the listener would report a second
    // failure at its deadline.
    if (!services_.openURL(addresses_.dialogUrl + "/dialog/oauth?" + join(query))) {
        stopListening();
        sessionEvent(FacebookEvent::Session::kLoginFailed);
    }
}

void WebFacebook::showDialog(const std::string& name, const Params& params) {
    if (!safeAddress(addresses_.dialogUrl) || !startListening(Flow::kDialog)) {
        emit(dialogResult());
        return;
    }
    // The state rides inside the redirect address, so it returns with the answer. join() encodes
    // that address, which keeps its "?" and "=" from mixing with the outer query.
    Params query = {{"app_id", addresses_.appId},
                    {"redirect_uri", redirectUri_ + "?state=" + state_}};
    query.insert(query.end(), params.begin(), params.end());
    if (!services_.openURL(addresses_.dialogUrl + "/dialog/" + name + "?" + join(query))) {
        stopListening();
        emit(dialogResult());
    }
}

// The listener socket is served first, so what it brings is delivered in this same call. The swap
// lets a listener start new work safely: events queued meanwhile wait for the next update() and do
// not disturb the loop.
void WebFacebook::update() {
    serveLoopback();
    std::deque<FacebookEvent> due;
    due.swap(queued_);
    for (const FacebookEvent& event : due)
        if (listener_) listener_(event);
}

void WebFacebook::serveLoopback() {
    if (!listener_open_) return;
    // Polled before the deadline is looked at, so an answer already there wins over the timeout.
    if (std::optional<std::string> target = loopback_.poll(kDonePage)) {
        onRedirect(*target);
        return;
    }
    if (clock_.nowMs() < deadlineMs_) return;
    // Copied because stopListening() resets it to kNone.
    Flow flow = flow_;
    stopListening();
    consoleLine("facebook: no answer came from the browser; the flow is given up");
    if (flow == Flow::kLogin) {
        sessionEvent(FacebookEvent::Session::kLoginFailed);
    } else {
        emit(dialogResult());
    }
}

void WebFacebook::onRedirect(const std::string& target) {
    Flow flow = flow_;
    std::string expected = state_;
    stopListening();
    size_t q = target.find('?');
    Params params = parseQuery(q == std::string::npos ? "" : target.substr(q + 1));
    std::string state, code, result;
    // A dialog's answer "/?state=s&id=5" leaves result as "id=5": state and code are held back,
    // the rest is joined again in decoded form.
    for (const auto& [key, value] : params) {
        if (key == "state")
            state = value;
        else if (key == "code")
            code = value;
        else
            result += (result.empty() ? "" : "&") + key + "=" + value;
    }
    // Checked before anything else in the answer is used: a request that does not carry this
    // flow's state did not come from the page it opened.
    if (state != expected) {
        consoleLine("facebook: an answer with a wrong state was refused");
        if (flow == Flow::kLogin) sessionEvent(FacebookEvent::Session::kLoginFailed);
        if (flow == Flow::kDialog) emit(dialogResult());
        return;
    }
    if (flow == Flow::kDialog) {
        emit(dialogResult(result));
        return;
    }
    // A login declined in the browser comes back without a code.
    if (code.empty()) {
        sessionEvent(FacebookEvent::Session::kLoginFailed);
        return;
    }
    exchangeCode(code);
}

// OAuth wants the same redirect_uri here as in the dialog's address, though nothing listens there
// any more.
void WebFacebook::exchangeCode(const std::string& code) {
    HttpRequest request;
    request.url =
        addresses_.graphUrl + "/oauth/access_token?" +
        join({{"client_id", addresses_.appId}, {"redirect_uri", redirectUri_}, {"code", code}});
    if (!safeAddress(request.url)) {
        sessionEvent(FacebookEvent::Session::kLoginFailed);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    http_.request(request, [this, alive](const HttpResponse& r) {
        if (alive.expired()) return;
        std::optional<Json> answer =
            r.isError || r.status != 200 ? std::nullopt : parseJson(r.body);
        std::optional<std::string> token =
            answer ? getString(*answer, "access_token") : std::nullopt;
        // token_ is set only past this test, so it is either empty (not logged in) or a token of 1
        // to 4096 bytes.
        if (!token || token->empty() || token->size() > 4096) {
            sessionEvent(FacebookEvent::Session::kLoginFailed);
            return;
        }
        token_ = *token;
        sessionEvent(FacebookEvent::Session::kLogin, *token);
    });
}

// A DELETE with a = "1" goes out as a POST with the body "a=1&method=DELETE"; a GET puts its
// parameters into the address. The outcome comes as one kRequest event.
void WebFacebook::request(const std::string& path, const std::string& method,
                          const Params& params) {
    HttpRequest request;
    request.url = addresses_.graphUrl + "/" + percentEncode(path);
    Params sent = params;
    if (method == "GET") {
        if (!sent.empty()) request.url += "?" + join(sent);
    } else {
        // The graph takes DELETE (and other verbs) as a POST naming the method.
        request.method = "POST";
        if (method != "POST") sent.emplace_back("method", method);
        request.body = join(sent);
        request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    }
    if (!token_.empty()) request.headers.emplace_back("Authorization", "Bearer " + token_);
    std::weak_ptr<bool> alive = alive_;
    auto done = [this, alive](const HttpResponse& r) {
        if (alive.expired()) return;
        FacebookEvent e;
        e.kind = FacebookEvent::Kind::kRequest;
        // Any 2xx status is a success. The body is passed on in both cases, so the listener can
        // read the graph's own error text.
        e.isError = r.isError || r.status < 200 || r.status >= 300;
        e.response = r.body;
        emit(e);
    };
    // A refused address is reported through the queue like a failed request, with an empty
    // response, so the caller is not left waiting.
    if (!safeAddress(request.url)) {
        FacebookEvent e;
        e.kind = FacebookEvent::Kind::kRequest;
        e.isError = true;
        emit(e);
        return;
    }
    http_.request(request, done);
}

// Sent without waiting for the outcome: no event follows, and a refused address sends nothing. The
// callback captures nothing, so it needs no alive_ test.
void WebFacebook::publishInstall(const std::string& appId) {
    HttpRequest request;
    request.method = "POST";
    request.url = addresses_.graphUrl + "/" + percentEncode(appId) + "/activities";
    request.body = "event=MOBILE_APP_INSTALL";
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    if (safeAddress(request.url)) http_.request(request, [](const HttpResponse&) {});
}

}  // namespace eng
