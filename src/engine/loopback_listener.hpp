// A one-answer HTTP listener on 127.0.0.1 for the address a browser is sent back to after a log-in
// or a dialog. Served from poll() once a frame: nothing here ever blocks.
#pragma once

#include <optional>
#include <string>

namespace eng {

class LoopbackListener {
  public:
    static constexpr size_t kMaxRequestBytes = 8192;

    LoopbackListener() = default;
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // Listens on a free port of 127.0.0.1; false with the reason.
    bool open(std::string* error);
    bool isOpen() const { return listenFd_ >= 0; }
    int port() const { return port_; }
    // The target ("/path?query") of the first complete GET, answered with the page and then the
    // listener closes; nothing while none has come. A request that is not a GET, or too long, is
    // answered 400 and the listener goes on waiting.
    std::optional<std::string> poll(const std::string& page);
    void close();

  private:
    int listenFd_ = -1;
    int clientFd_ = -1;
    int port_ = 0;
    std::string received_;

    void dropClient();
    void reply(const std::string& status, const std::string& page);
};

}  // namespace eng
