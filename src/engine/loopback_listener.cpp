/*
 * Takes one HTTP GET on a loopback socket, a step further with each poll(). After open(), poll()
 * accepts one client at a time, gathers its bytes in received_ across calls and returns the
 * request target. A refused or broken request drops only the client and leaves the listening
 * socket up; a served one closes both, so open() must run again before another.
 */
#include "engine/loopback_listener.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace eng {

namespace {

bool setNonBlocking(int fd) {
    int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

LoopbackListener::~LoopbackListener() {
    close();
}

bool LoopbackListener::open(std::string* error) {
    close();
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    // The tests stop at the first failure, so no later call gets a bad descriptor and errno still
    // names the cause. With port 0 the kernel picks the port, which getsockname writes back into
    // addr.
    if (fd < 0 || !setNonBlocking(fd) || bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        listen(fd, 4) != 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (error) *error = std::string("no loopback listener: ") + strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    listenFd_ = fd;
    port_ = ntohs(addr.sin_port);
    return true;
}

void LoopbackListener::close() {
    dropClient();
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
    port_ = 0;
}

void LoopbackListener::dropClient() {
    if (clientFd_ >= 0) ::close(clientFd_);
    clientFd_ = -1;
    // Otherwise the next client's request would start with this one's leftover bytes.
    received_.clear();
}

void LoopbackListener::reply(const std::string& status, const std::string& page) {
    std::string answer = "HTTP/1.1 " + status +
                         "\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n"
                         "Content-Length: " +
                         std::to_string(page.size()) + "\r\n\r\n" + page;
    // The socket is non-blocking and the answer small: what the kernel does not take is dropped.
    (void)!send(clientFd_, answer.data(), answer.size(), MSG_NOSIGNAL);
    dropClient();
}

std::optional<std::string> LoopbackListener::poll(const std::string& page) {
    if (listenFd_ < 0) return std::nullopt;
    if (clientFd_ < 0) {
        clientFd_ = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (clientFd_ < 0) return std::nullopt;
    }
    char buffer[2048];
    for (;;) {
        ssize_t n = recv(clientFd_, buffer, sizeof buffer, 0);
        if (n > 0) {
            received_.append(buffer, static_cast<size_t>(n));
            // Checked after appending, so received_ can briefly reach 8192 + 2048 bytes.
            if (received_.size() > kMaxRequestBytes) {
                reply("400 Bad Request", "Too long.");
                return std::nullopt;
            }
            continue;
        }
        if (n == 0) {  // closed before a whole request
            dropClient();
            return std::nullopt;
        }
        // Nothing more has arrived yet: the client and its bytes are kept for the next poll().
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        dropClient();
        return std::nullopt;
    }
    if (received_.find("\r\n\r\n") == std::string::npos) return std::nullopt;
    size_t lineEnd = received_.find("\r\n");
    std::string line = received_.substr(0, lineEnd);
    // The search starts past "GET ": in "GET /cb?x=1 HTTP/1.1" the space is at 11, giving the 7
    // characters "/cb?x=1".
    size_t space = line.find(' ', 4);
    if (line.rfind("GET /", 0) != 0 || space == std::string::npos) {
        reply("400 Bad Request", "Not understood.");
        return std::nullopt;
    }
    std::string target = line.substr(4, space - 4);
    reply("200 OK", page);
    close();
    return target;
}

}  // namespace eng
