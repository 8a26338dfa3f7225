// The curl implementation against a real server on loopback. The server runs on its own thread
// (only here, in the test); the engine side stays single-threaded and is driven by poll().
#include "engine/http.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, which differs from every content the tests expect.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets its own server, port and folder. Most handlers send back something made from the
// request itself, so a test can judge from the answer what really went over the wire.
class LoopbackServer : public ::testing::Test {
  protected:
    httplib::Server server;
    std::thread thread;
    int port = 0;
    fs::path dir;

    void SetUp() override {
        server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("lang=" + req.get_header_value("Accept-Language") +
                                " q=" + req.get_param_value("Command"),
                            "text/plain");
        });
        server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        // The whole body is set at once, so its length can be announced before the first byte of
        // it.
        server.Get("/sized/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
        });
        // No total length is announced here, so a client can notice an oversized body only by
        // counting what arrives.
        server.Get("/chunked/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            size_t total = std::stoul(req.matches[1]);
            // The provider is called again and again until it reports done. Its counter belongs to
            // the lambda made for this one request, so every request starts from zero. For 60000
            // bytes it sends seven chunks of 8192 and a last one of 2656.
            res.set_chunked_content_provider(
                "text/plain", [total, sent = size_t(0)](size_t, httplib::DataSink& sink) mutable {
                    if (sent >= total) {
                        sink.done();
                        return true;
                    }
                    std::string chunk(std::min<size_t>(8192, total - sent), 'y');
                    sent += chunk.size();
                    return sink.write(chunk.data(), chunk.size());
                });
        });
        // The number in the path is the count of redirects still to come: /hop/2 leads to /hop/1,
        // then /hop/0, which answers.
        server.Get("/hop/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            int left = std::stoi(req.matches[1]);
            if (left == 0)
                res.set_content("arrived", "text/plain");
            else
                res.set_redirect("/hop/" + std::to_string(left - 1));
        });
        // The first request is plain HTTP and only the redirect leaves it, so checking the scheme
        // of the original URL alone would not stop this one.
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        // Binding comes before the thread starts, so the port is known to url() by the time a test
        // body runs.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        // The process id and the test name keep runs and tests that overlap out of each other's
        // files.
        dir = fs::temp_directory_path() /
              ("glimmerlo_http_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }

    void TearDown() override {
        server.stop();
        // If binding failed, SetUp returned before starting the thread, and joining a thread that
        // was never started throws. When it did start, stop() must come first, since listening
        // would otherwise go on and the join would wait for it.
        if (thread.joinable()) thread.join();
        fs::remove_all(dir);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
};

// Polls until the answer has come (bounded, so a broken build cannot hang the suite).
std::optional<eng::HttpResponse> await(eng::Http& http, std::optional<eng::HttpResponse>& out,
                                       int* calls = nullptr) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The callback fills the optional from inside poll(), so it is checked again before sleeping
    // and a finished answer costs no extra millisecond.
    while (!out && std::chrono::steady_clock::now() < deadline) {
        http.poll();
        if (!out) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < 5; ++i) http.poll();  // a second callback would show up here
    if (calls) {
        EXPECT_EQ(*calls, 1);
    }
    return out;
}

// Callbacks run only while the client is driven, so this sends, polls to the end and hands back
// the answer as if the call were blocking. The counter lets await() insist on exactly one
// callback. If no answer comes, the expectation fails and a default response is returned, so the
// caller can still read its fields.
eng::HttpResponse fetch(eng::Http& http, const eng::HttpRequest& request) {
    std::optional<eng::HttpResponse> out;
    int calls = 0;
    http.request(request, [&](const eng::HttpResponse& r) {
        out = r;
        ++calls;
    });
    EXPECT_TRUE(await(http, out, &calls)) << request.url;
    return out.value_or(eng::HttpResponse{});
}

// The same for a download, without the call counter. The name is relative to the documents area of
// the given storage.
eng::HttpResponse fetchFile(eng::Http& http, const std::string& from, eng::Storage& storage,
                            const std::string& name) {
    std::optional<eng::HttpResponse> out;
    http.download({"GET", from, {}, ""}, {&storage, eng::Area::kDocuments, name},
                  [&](const eng::HttpResponse& r) { out = r; });
    EXPECT_TRUE(await(http, out)) << from;
    return out.value_or(eng::HttpResponse{});
}

TEST_F(LoopbackServer, WaitingForAnAnswerLeavesItReadyForTheNextPoll) {
    auto http = eng::createHttp();
    http->waitForAnswer(20000);  // nothing in flight: returns at once
    std::optional<eng::HttpResponse> out;
    http->request({"GET", url("/echo?Command=wait"), {}, ""},
                  [&](const eng::HttpResponse& r) { out = r; });
    // Bounded far beyond loopback's time; it returns as soon as the answer is in.
    http->waitForAnswer(20000);
    // A single poll must be enough here, unlike the loop in await(): the wait has to last until
    // the whole answer is in.
    http->poll();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 200);
    // The request sent no Accept-Language, so the part after "lang=" stays empty.
    EXPECT_EQ(out->body, "lang= q=wait");
    EXPECT_EQ(http->inFlight(), 0u);
}

TEST_F(LoopbackServer, GetSendsHeadersAndPostSendsTheFormBody) {
    auto http = eng::createHttp();
    auto got =
        fetch(*http,
              {"GET", url("/echo?Command=Games_GetSettings2"), {{"Accept-Language", "en-US"}}, ""});
    EXPECT_FALSE(got.isError) << got.error;
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "lang=en-US q=Games_GetSettings2");

    auto posted = fetch(*http, {"POST",
                                url("/form"),
                                {{"Content-Type", "application/x-www-form-urlencoded"}},
                                "Command=Games_ReportScore&name=a%20b&coins=5"});
    EXPECT_EQ(posted.status, 200);
    // The body must arrive byte for byte: "%20" is neither decoded nor escaped a second time.
    EXPECT_EQ(posted.body,
              "application/x-www-form-urlencoded|Command=Games_ReportScore&name=a%20b&coins=5");
    EXPECT_EQ(http->inFlight(), 0u);
}

TEST_F(LoopbackServer, AnswersOverTheSizeCapAreCutOff) {
    eng::HttpLimits limits;
    // The cap is 65536 bytes and is inclusive: a body of exactly that size passes, and one of
    // 70000 does not.
    limits.maxBodyBytes = 64 * 1024;
    auto http = eng::createHttp(limits);
    struct Case {
        std::string path;
        bool fits;
    };
    // Both kinds of body are tried on either side of the cap, because a size that is announced and
    // one that only shows while reading can be caught at different points.
    for (const Case& c : {Case{"/sized/65536", true}, Case{"/sized/70000", false},
                          Case{"/chunked/60000", true}, Case{"/chunked/300000", false}}) {
        auto got = fetch(*http, {"GET", url(c.path), {}, ""});
        EXPECT_EQ(got.isError, !c.fits) << c.path << " " << got.error;
        if (c.fits) {
            // The expected size is the last part of the path, so "/chunked/60000" must give 60000
            // bytes.
            EXPECT_EQ(got.body.size(), std::stoul(c.path.substr(c.path.rfind('/') + 1)));
        } else {
            EXPECT_NE(got.error.find("larger than 65536"), std::string::npos) << got.error;
        }
    }
}

TEST_F(LoopbackServer, RefusedAndForbiddenRequestsFailWithoutAnAnswer) {
    // A port that was just free: nothing listens there.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero from the initializer, which lets the system pick a free one at bind.
    // getsockname then reads it back in network byte order, hence the ntohs.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    int closedPort = ntohs(addr.sin_port);
    ::close(s);

    auto http = eng::createHttp();
    // Each entry fails for its own reason: a refused connection, a scheme other than HTTP, a
    // redirect to such a scheme, a sixth redirect, the method PUT, and text that is no URL. All
    // must look alike to the caller, with isError set, a status of -1 and some error text.
    for (const eng::HttpRequest& bad : {
             eng::HttpRequest{
                 "GET", "http://127.0.0.1:" + std::to_string(closedPort) + "/", {}, ""},
             eng::HttpRequest{"GET", "file:///etc/passwd", {}, ""},
             eng::HttpRequest{"GET", url("/to-file"), {}, ""},
             eng::HttpRequest{"GET", url("/hop/6"), {}, ""},  // one redirect too many
             eng::HttpRequest{"PUT", url("/echo"), {}, ""},
             eng::HttpRequest{"GET", "not a url", {}, ""},
         }) {
        auto got = fetch(*http, bad);
        EXPECT_TRUE(got.isError) << bad.url;
        EXPECT_EQ(got.status, -1) << bad.url;
        EXPECT_FALSE(got.error.empty()) << bad.url;
    }
    auto hops = fetch(*http, {"GET", url("/hop/5"), {}, ""});
    EXPECT_EQ(hops.body, "arrived") << "five redirects are allowed";
}

TEST_F(LoopbackServer, DownloadReplacesTheFileOnlyOnASuccessfulAnswer) {
    eng::HttpLimits limits;
    limits.maxBodyBytes = 64 * 1024;
    auto http = eng::createHttp(limits);
    eng::Storage storage(dir.string(), dir.string(), dir.string());
    fs::path file = dir / "language.jsp";
    std::ofstream(file) << "old copy";

    // A 404 is a complete answer and so not an error, yet its body must not replace the file.
    // Callers have to look at the status as well as at isError.
    auto missing = fetchFile(*http, url("/missing"), storage, "language.jsp");
    EXPECT_FALSE(missing.isError);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(readFile(file), "old copy");

    // The cap is reached after part of the body has already come in, so this shows that a partial
    // download never takes the old file's place.
    auto tooBig = fetchFile(*http, url("/chunked/300000"), storage, "language.jsp");
    EXPECT_TRUE(tooBig.isError);
    EXPECT_EQ(readFile(file), "old copy");

    auto good = fetchFile(*http, url("/sized/1000"), storage, "language.jsp");
    EXPECT_FALSE(good.isError) << good.error;
    EXPECT_EQ(good.status, 200);
    // The answer names the file as the target did, relative to its area, not by its full path on
    // disk.
    EXPECT_EQ(good.path, "language.jsp");
    EXPECT_EQ(readFile(file), std::string(1000, 'x'));

    // A folder planted as a link to elsewhere is not followed.
    fs::create_directory_symlink(fs::temp_directory_path(), dir / "elsewhere");
    auto unwritable = fetchFile(*http, url("/sized/10"), storage, "elsewhere/f.txt");
    // The server answered properly here; the failure comes from the writing side and still reaches
    // the caller as an error.
    EXPECT_TRUE(unwritable.isError);
    EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "f.txt"));
    // This removes the link itself and not the folder it points to. It has to go before the
    // entries are counted.
    fs::remove(dir / "elsewhere");

    // Nothing but the file itself is left behind: no temporary files.
    int entries = 0;
    // The expected file counts 1 and anything else 100, so a total of 1 means that this file is
    // there and alone. A plain count would also accept a single wrong file.
    for (auto& e : fs::directory_iterator(dir)) entries += e.path() == file ? 1 : 100;
    EXPECT_EQ(entries, 1);
}

TEST_F(LoopbackServer, CancelledRequestNeverCallsBack) {
    auto http = eng::createHttp();
    int calls = 0;
    auto id = http->request({"GET", url("/sized/100"), {}, ""},
                            [&](const eng::HttpResponse&) { ++calls; });
    auto bad =
        http->request({"PUT", url("/echo"), {}, ""}, [&](const eng::HttpResponse&) { ++calls; });
    EXPECT_TRUE(http->cancel(id));
    // Even a request that is refused outright holds its failure back until a poll, so it can still
    // be cancelled before its callback runs.
    EXPECT_TRUE(http->cancel(bad));
    // The first cancel used up the id, so a second one finds nothing to cancel.
    EXPECT_FALSE(http->cancel(id));
    // A later request completing proves the cancelled one had time to finish, had it not been.
    auto after = fetch(*http, {"GET", url("/sized/100"), {}, ""});
    EXPECT_EQ(after.status, 200);
    EXPECT_EQ(calls, 0);
}

TEST_F(LoopbackServer, RequestsStillOutAtTheEndAreAbandoned) {
    // An answer held back until the game has gone. The server's thread may still be in the
    // handler after this body returns, so the flags are shared with it, not on this stack.
    auto gone = std::make_shared<std::atomic<bool>>(false);
    // The handler sets this once it has the request in hand, so the test can tell a request that
    // is really out from one not yet sent.
    auto asked = std::make_shared<std::atomic<bool>>(false);
    // Let go however the test ends, or the server could not stop.
    struct Release {
        std::atomic<bool>& flag;
        // It runs at the end of the test body, also when an assertion returns early, and so before
        // TearDown stops the server. The client's inner scope has closed by then, so the answer is
        // held back for the client's whole life.
        ~Release() { flag = true; }
    } release{*gone};
    server.Get("/held", [gone, asked](const httplib::Request&, httplib::Response& res) {
        *asked = true;
        while (!*gone) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        res.set_content("late", "text/plain");
    });
    int calls = 0;
    {
        auto http = eng::createHttp();
        http->request({"GET", url("/held"), {}, ""}, [&](const eng::HttpResponse&) { ++calls; });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!*asked && std::chrono::steady_clock::now() < deadline) http->waitForAnswer(5);
        // From here on the request has reached the server and cannot have been answered, so
        // exactly one must be in flight.
        ASSERT_TRUE(*asked);
        EXPECT_EQ(http->inFlight(), 1u);
    }  // the game ends with the answer still held back
    // The counter is declared outside the client's scope, so a callback made while the client is
    // being destroyed would be counted too.
    EXPECT_EQ(calls, 0);
}

TEST(PercentEncode, KeepsOnlyUnreservedCharacters) {
    // Escaping works on bytes: "é" is two bytes in UTF-8 and becomes %C3%A9. The slash is escaped
    // as well, so the result fits within a single part of a URL, while "~" is unreserved and
    // stays.
    EXPECT_EQ(eng::percentEncode("Hi there & you/é~"), "Hi%20there%20%26%20you%2F%C3%A9~");
}

}  // namespace
