#pragma once

#include <fstream>
#include <map>
#include <mutex>
#include <string>

namespace srv {

// What one request carried, exactly as it came.
struct LoggedRequest {
    std::string method;
    std::string path;   // before "?", not decoded
    std::string query;  // after the first "?", not decoded; empty when there is none
    std::string body;
    std::multimap<std::string, std::string> headers;
};

// One JSON object a line, appended and flushed per request, so a reader sees each request as soon
// as it has arrived. Access tokens are written as "<redacted>": the log is read by people and
// scripts that have no business with them.
// A form text ("a=1&ftok=x") with the values of "ftok" and "access_token" replaced by
// "<redacted>"; anything else as it came.
std::string redactForm(const std::string& text);
// An Authorization header's value with its bearer token replaced by "<redacted>".
std::string redactAuthorization(const std::string& value);

class RequestLog {
  public:
    bool open(const std::string& path);
    void write(const LoggedRequest& request);

    // The line written for a request (text that is not UTF-8 is written with U+FFFD and the line
    // gets "not_utf8": true).
    static std::string line(const LoggedRequest& request);

  private:
    std::mutex mutex_;
    std::ofstream out_;
};

}  // namespace srv
