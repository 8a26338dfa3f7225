#include "game_server.hpp"

#include <chrono>

namespace srv {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
constexpr size_t kMaxBodyBytes = 1 << 20;

void send(httplib::Response& res, const Answer& answer) {
    res.status = answer.http;
    res.set_content(answer.body, answer.contentType.c_str());
    if (!answer.location.empty()) res.set_header("Location", answer.location);
}

// The request target split at its first "?", both halves as sent.
std::pair<std::string, std::string> splitTarget(const std::string& target) {
    const size_t mark = target.find('?');
    if (mark == std::string::npos) return {target, ""};
    return {target.substr(0, mark), target.substr(mark + 1)};
}

bool isPlainHost(const std::string& host) {
    if (host.empty() || host.size() > 255) return false;
    for (char c : host) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == ':' || c == '-' || c == '[' ||
                           c == ']';
        if (!plain) return false;
    }
    return true;
}

bool isFormBody(const httplib::Request& req) {
    return req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0;
}

// A game page served from another origin may call the game server: the browser lets it read an
// answer that names its origin, and asks first (OPTIONS) before a request with headers of its own.
void allowOtherOrigins(const httplib::Request& req, httplib::Response& res) {
    const std::string origin = req.get_header_value("Origin");
    if (origin.empty()) return;
    res.set_header("Access-Control-Allow-Origin", origin);
    res.set_header("Vary", "Origin");
}

void answerPreflight(const httplib::Request& req, httplib::Response& res) {
    res.status = 204;
    res.set_header("Access-Control-Allow-Methods", "GET, POST");
    const std::string headers = req.get_header_value("Access-Control-Request-Headers");
    if (!headers.empty()) res.set_header("Access-Control-Allow-Headers", headers);
    res.set_header("Access-Control-Max-Age", "600");
}

}  // namespace

GameServer::GameServer(Options options, Social social)
    : options_(std::move(options)),
      social_(std::move(social)),
      commands_(options_.settingsPath, social_, state_),
      site_(options_.filesDir),
      sandbox_(social_, state_, site_) {
    route();
}

bool GameServer::openLog() {
    return log_.open(options_.logPath);
}

int GameServer::bind() {
    if (options_.port == 0) {
        port_ = http_.bind_to_any_port(kLoopback);
    } else if (http_.bind_to_port(kLoopback, options_.port)) {
        port_ = options_.port;
    }
    return port_ >= 0 ? port_ : -1;
}

bool GameServer::serve() {
    return http_.listen_after_bind();
}

void GameServer::stop() {
    {
        std::lock_guard<std::mutex> lock(stopMutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    http_.stop();
}

void GameServer::route() {
    // The library's default shares the port with any other listener (SO_REUSEPORT), so a second
    // server on a taken port would quietly take half the requests. Reusing a closed port is enough.
    http_.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    http_.set_payload_max_length(kMaxBodyBytes);
    // Idle keep-alive connections would otherwise hold up a stop for seconds.
    http_.set_keep_alive_timeout(1);
    // Each handler logs first: only then has the library read the body, and the line is written
    // before the answer leaves.
    const auto logged = [this](auto answer) {
        return [this, answer](const httplib::Request& req, httplib::Response& res) {
            logRequest(req);
            answer(req, res);
        };
    };
    // Requests that the library itself refuses (no length, a second "?", an unknown method) never
    // reach a handler; its bare error answers have no body, unlike every answer of ours.
    http_.set_error_handler(httplib::Server::HandlerWithResponse(
        [this](const httplib::Request& req, const httplib::Response& res) {
            // A connection that closed before its request line ended has nothing to log.
            if (res.body.empty() && !req.method.empty()) logRequest(req);
            return httplib::Server::HandlerResponse::Unhandled;
        }));
    const auto wrongMethod = [](const httplib::Request&, httplib::Response& res) {
        send(res, jsonAnswer(
                      405, {{"status", 1}, {"error", "GET goes to /es/s/Ctrl, POST to /es/s/CP"}}));
    };
    const auto nothingHere = [](const httplib::Request& req, httplib::Response& res) {
        send(res,
             {404, "text/plain; charset=utf-8", "nothing at " + req.method + " " + req.path, ""});
    };
    http_.Get("/es/s/Ctrl",
              logged([this](const auto& req, auto& res) { answerCommand(req, res, true); }));
    http_.Post("/es/s/CP",
               logged([this](const auto& req, auto& res) { answerCommand(req, res, false); }));
    http_.Post("/es/s/Ctrl", logged(wrongMethod));
    http_.Get("/es/s/CP", logged(wrongMethod));
    // The analytics events the game posts, JSON lines; the request log keeps them.
    http_.Post("/analytics", logged([](const auto&, auto& res) {
                   send(res, jsonAnswer(200, {{"status", 0}}));
               }));
    http_.Get("/_state", logged([this](const auto&, auto& res) {
                  send(res, jsonAnswer(200, state_.snapshot()));
              }));
    const auto sandbox = logged([this](const auto& req, auto& res) { answerSandbox(req, res); });
    http_.Get("/fb/.*", sandbox);
    http_.Post("/fb/.*", sandbox);
    http_.Delete("/fb/.*", sandbox);
    http_.Get(".*", logged([this](const auto& req, auto& res) { answerSite(req, res); }));
    http_.Post(".*", logged(nothingHere));
    http_.Put(".*", logged(nothingHere));
    http_.Patch(".*", logged(nothingHere));
    http_.Delete(".*", logged(nothingHere));
    http_.Options(
        ".*", logged([nothingHere](const auto& req, auto& res) {
            if (req.has_header("Origin") && req.has_header("Access-Control-Request-Method"))
                answerPreflight(req, res);
            else
                nothingHere(req, res);
        }));
    http_.set_post_routing_handler(allowOtherOrigins);
}

void GameServer::logRequest(const httplib::Request& req) {
    LoggedRequest entry;
    entry.method = req.method;
    std::tie(entry.path, entry.query) = splitTarget(req.target);
    entry.body = req.body;
    for (const auto& [name, value] : req.headers) {
        // The library files the peer's address among the headers; it was not sent.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
            name == "LOCAL_PORT") {
            continue;
        }
        entry.headers.emplace(name, value);
    }
    log_.write(entry);
}

void GameServer::answerCommand(const httplib::Request& req, httplib::Response& res,
                               bool sentWithGet) {
    if (!sentWithGet && !isFormBody(req)) {
        send(res,
             jsonAnswer(415, {{"status", 1},
                              {"error", "the body must be application/x-www-form-urlencoded"}}));
        return;
    }
    const Form fields = Form::parse(sentWithGet ? splitTarget(req.target).second : req.body);
    const std::string* command = fields.find("Command");
    const std::string name = command ? *command : std::string();
    if (applyKnobs(name, true, res)) return;
    send(res, commands_.handle(name, sentWithGet, fields, siteBase(req)));
}

void GameServer::answerSandbox(const httplib::Request& req, httplib::Response& res) {
    SandboxRequest request;
    request.method = req.method;
    request.path = req.path.substr(std::string("/fb").size());
    request.query = Form::parse(splitTarget(req.target).second);
    if (isFormBody(req)) request.body = Form::parse(req.body);
    request.authorization = req.get_header_value("Authorization");
    if (applyKnobs(req.path, false, res)) return;
    send(res, sandbox_.handle(request));
}

void GameServer::answerSite(const httplib::Request& req, httplib::Response& res) {
    const std::string path = splitTarget(req.target).first;
    if (applyKnobs(path, false, res)) return;
    send(res, site_.get(path));
}

bool GameServer::applyKnobs(const std::string& name, bool isCommand, httplib::Response& res) {
    const auto delay = options_.delayMsOf.find(name);
    if (delay != options_.delayMsOf.end()) {
        std::unique_lock<std::mutex> lock(stopMutex_);
        stopSignal_.wait_for(lock, std::chrono::milliseconds(delay->second),
                             [this] { return stopping_; });
    }
    if (options_.fail.count(name)) {
        send(res, {500, "text/html; charset=utf-8",
                   "<html><body><h1>500 Internal Server Error</h1></body></html>\n", ""});
        return true;
    }
    const auto status = options_.statusOf.find(name);
    if (isCommand && status != options_.statusOf.end()) {
        send(res, jsonAnswer(200, {{"status", status->second}}));
        return true;
    }
    return false;
}

std::string GameServer::siteBase(const httplib::Request& req) const {
    const std::string host = req.get_header_value("Host");
    return "http://" + (isPlainHost(host) ? host : kLoopback + (":" + std::to_string(port_)));
}

}  // namespace srv
