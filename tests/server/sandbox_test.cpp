// The social sandbox under /fb: the log-in dialog and its redirects, the code exchange, the graph
// for a known token, the requests dialog, and tokens kept out of the request log.

#include "server/server_process.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;
using srvtest::RunningServer;

namespace {

const std::string kAppId = "100000000000777";
const std::string kRedirect = "http://127.0.0.1:5555/";
const std::string kFirstRequest = "418835921047285_100009871234567";

json decoded(const httplib::Result& res) {
    if (!res) return json();
    return json::parse(res->body, nullptr, false);
}

std::string encoded(const std::string& text) {
    return httplib::detail::encode_query_param(text);
}

// The href of the link with that id on a dialog page, "" when there is none.
std::string link(const std::string& page, const std::string& id) {
    const std::string mark = "id=\"" + id + "\" href=\"";
    const size_t at = page.find(mark);
    if (at == std::string::npos) return "";
    const size_t from = at + mark.size();
    return page.substr(from, page.find('"', from) - from);
}

// The dialog's id, as its form carries it.
std::string dialogId(const std::string& page) {
    const std::string mark = "name=\"dialog\" value=\"";
    const size_t at = page.find(mark);
    if (at == std::string::npos) return "";
    const size_t from = at + mark.size();
    return page.substr(from, page.find('"', from) - from);
}

// The Location of the answer to a GET, exactly as sent ("" when there is none): the client
// library would hand it over decoded.
std::string redirectOf(RunningServer& server, const std::string& target) {
    const std::string answer = srvtest::rawExchange(
        server.process->port(),
        "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    if (answer.rfind("HTTP/1.1 302", 0) != 0) return "";
    const size_t at = answer.find("\r\nLocation: ");
    if (at == std::string::npos) return "";
    const size_t from = at + 12;
    return answer.substr(from, answer.find("\r\n", from) - from);
}

std::string loginDialog(const std::string& redirect, const std::string& state = "st4te") {
    return "/fb/dialog/oauth?client_id=" + kAppId + "&redirect_uri=" + encoded(redirect) +
           "&state=" + state + "&response_type=code&scope=public_profile,user_friends";
}

std::string codeOf(const std::string& location) {
    const size_t at = location.find("code=");
    return at == std::string::npos ? "" : location.substr(at + 5, location.find('&', at) - at - 5);
}

httplib::Result tradeCode(RunningServer& server, const std::string& code,
                          const std::string& redirect = kRedirect) {
    return server.client->Get("/fb/oauth/access_token?client_id=" + kAppId +
                              "&redirect_uri=" + encoded(redirect) + "&code=" + code);
}

httplib::Result graphGet(RunningServer& server, const std::string& path, const std::string& token) {
    return server.client->Get(path, {{"Authorization", "Bearer " + token}});
}

// A whole log-in: the dialog, Allow, the exchange. The token, or "" at the first step that failed.
std::string logIn(RunningServer& server) {
    auto page = server.client->Get(loginDialog(kRedirect));
    if (!page || page->status != 200) return "";
    const std::string location = redirectOf(server, link(page->body, "allow"));
    if (location.empty()) return "";
    return decoded(tradeCode(server, codeOf(location))).value("access_token", "");
}

class Sandbox : public ::testing::Test {
  protected:
    Sandbox() { server.client->set_url_encode(false); }  // the targets here are written encoded

    RunningServer server;
};

}  // namespace

TEST_F(Sandbox, AllowRedirectsWithACodeAndTheSameStateAndTheCodeBuysOneToken) {
    auto page = server.client->Get(loginDialog(kRedirect));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type").rfind("text/html", 0), 0u);
    const std::string allow = link(page->body, "allow");
    ASSERT_NE(allow, "") << page->body;
    EXPECT_NE(link(page->body, "cancel"), "");

    const std::string location = redirectOf(server, allow);
    EXPECT_EQ(location.rfind(kRedirect + "?code=", 0), 0u) << location;
    EXPECT_NE(location.find("&state=st4te"), std::string::npos) << location;
    // The page is answered once.
    auto again = server.client->Get(allow);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 400);

    const std::string code = codeOf(location);
    auto first = tradeCode(server, code);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200) << first->body;
    const std::string token = decoded(first).value("access_token", "");
    EXPECT_GE(token.size(), 20u);
    auto second = tradeCode(server, code);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 400) << "a code is used once";
    EXPECT_EQ(decoded(second)["error"]["type"], "OAuthException");

    const json state = decoded(server.client->Get("/_state"));
    EXPECT_EQ(state["tokens"], json::array({token}));
    // Another log-in gets another token.
    const std::string other = logIn(server);
    EXPECT_NE(other, "");
    EXPECT_NE(other, token);
}

TEST_F(Sandbox, CancelRedirectsWithTheErrorAndTheDialogCannotBeAllowedAfter) {
    auto page = server.client->Get(loginDialog(kRedirect, "xyz"));
    ASSERT_TRUE(page);
    const std::string location = redirectOf(server, link(page->body, "cancel"));
    EXPECT_EQ(location.rfind(kRedirect + "?error=access_denied&", 0), 0u) << location;
    EXPECT_NE(location.find("error_reason=user_denied"), std::string::npos);
    EXPECT_NE(location.find("&state=xyz"), std::string::npos);
    EXPECT_EQ(location.find("?code="), std::string::npos);
    EXPECT_EQ(location.find("&code="), std::string::npos);
    auto allowed = server.client->Get(link(page->body, "allow"));
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->status, 400);
    EXPECT_EQ(decoded(server.client->Get("/_state"))["tokens"], json::array());
}

TEST_F(Sandbox, OnlyLoopbackRedirectsAndWellFormedDialogsAreShown) {
    for (const char* redirect :
         {"http://example.com:5555/", "https://127.0.0.1:5555/", "http://127.0.0.1.example.com:80/",
          "http://127.0.0.1:5555@example.com/", "http://127.0.0.1/", "http://127.0.0.1:0/",
          "http://127.0.0.1:99999/", "http://127.0.0.1:5555/#frag", "http://127.0.0.1:5555/a b",
          "http://127.0.0.1:5555/\"><script>", ""}) {
        SCOPED_TRACE(redirect);
        auto page = server.client->Get(loginDialog(redirect));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 400);
        EXPECT_EQ(link(page->body, "allow"), "");
        EXPECT_EQ(page->body.find("<script>"), std::string::npos) << "shown escaped, if at all";
        auto requests = server.client->Get("/fb/dialog/apprequests?app_id=" + kAppId +
                                           "&redirect_uri=" + encoded(redirect));
        ASSERT_TRUE(requests);
        EXPECT_EQ(requests->status, 400);
    }
    for (const std::string& query :
         {"client_id=abc&redirect_uri=" + encoded(kRedirect), "redirect_uri=" + encoded(kRedirect),
          "client_id=" + kAppId + "&redirect_uri=" + encoded(kRedirect) + "&response_type=token",
          "client_id=" + kAppId + "&redirect_uri=" + encoded(kRedirect) + "&state=%zz"}) {
        SCOPED_TRACE(query);
        auto page = server.client->Get("/fb/dialog/oauth?" + query);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 400);
    }
    // Other loopback spellings are fine.
    for (const char* redirect : {"http://localhost:5555/", "http://[::1]:5555/cb?x=1"}) {
        auto page = server.client->Get(loginDialog(redirect));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200) << redirect;
    }
}

TEST_F(Sandbox, ACodeIsRefusedForAnotherRedirectAndThenSpent) {
    auto page = server.client->Get(loginDialog(kRedirect));
    ASSERT_TRUE(page);
    const std::string code = codeOf(redirectOf(server, link(page->body, "allow")));
    ASSERT_NE(code, "");
    auto wrong = tradeCode(server, code, "http://127.0.0.1:6666/");
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 400);
    auto right = tradeCode(server, code);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->status, 400) << "the failed try used the code up";
    auto made = tradeCode(server, "0123456789abcdef0123456789abcdef");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->status, 400);
}

TEST_F(Sandbox, TheGraphAnswersAKnownTokenOnly) {
    const std::string token = logIn(server);
    ASSERT_NE(token, "");
    auto me = graphGet(server, "/fb/me?fields=id,name,gender", token);
    ASSERT_TRUE(me);
    EXPECT_EQ(me->status, 200);
    EXPECT_EQ(decoded(me),
              json({{"id", "100009871234567"}, {"name", "Ann Lee"}, {"gender", "female"}}));
    // The token may come in the query too, as with a picture address.
    auto byQuery = server.client->Get("/fb/me?access_token=" + encoded(token));
    ASSERT_TRUE(byQuery);
    EXPECT_EQ(decoded(byQuery)["first_name"], "Ann");
    for (const std::string& wrong : {token + "x", std::string("EAAS"), std::string()}) {
        SCOPED_TRACE(wrong);
        for (const char* path : {"/fb/me", "/fb/me/apprequests"}) {
            auto refused = graphGet(server, path, wrong);
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->status, 400);
            EXPECT_EQ(decoded(refused)["error"]["code"], 190);
        }
    }
    auto nothing = graphGet(server, "/fb/me/feed", token);
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing->status, 404);
}

TEST_F(Sandbox, ADeleteDropsTheRequestFromLaterAnswers) {
    const std::string token = logIn(server);
    ASSERT_NE(token, "");
    auto ids = [&] {
        std::vector<std::string> out;
        // The game writes the path %-encoded.
        const json answer = decoded(graphGet(server, "/fb/me%2Fapprequests", token));
        for (const json& r : answer["data"]) out.push_back(r["id"]);
        return out;
    };
    auto commandIds = [&] {
        std::vector<std::string> out;
        const json answer =
            decoded(server.command("Command=Games_GetAppRequests&delete=false&faid=1&fid=2&" +
                                   std::string(srvtest::kCommonParams)));
        for (const json& r : answer["apprequests"]) out.push_back(r.value("id", ""));
        return out;
    };
    ASSERT_EQ(ids().size(), 2u);
    EXPECT_EQ(ids()[0], kFirstRequest);
    auto deleteAs = [&](const std::string& id, const std::string& withToken) {
        return server.client->Post("/fb/" + id, {{"Authorization", "Bearer " + withToken}},
                                   "method=DELETE", "application/x-www-form-urlencoded");
    };
    auto refused = deleteAs(kFirstRequest, "nobody");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_EQ(ids().size(), 2u) << "a wrong token deletes nothing";

    auto deleted = deleteAs(kFirstRequest, token);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->status, 200);
    EXPECT_EQ(decoded(deleted)["success"], true);
    EXPECT_EQ(ids(), std::vector<std::string>{"418835921047286_100009871234567"});
    EXPECT_EQ(commandIds(), std::vector<std::string>{"418835921047286_100009871234567"});
    for (const std::string& id : {kFirstRequest, std::string("123_456")}) {
        auto again = deleteAs(id, token);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 400) << id;
    }
    EXPECT_EQ(decoded(server.client->Get("/_state"))["deletedRequests"],
              json::array({kFirstRequest}));
}

TEST_F(Sandbox, TheRequestsDialogSendsToTheFriendsPicked) {
    const std::string back = "http://127.0.0.1:5555/?state=abc";
    const std::string open = "/fb/dialog/apprequests?app_id=" + kAppId +
                             "&redirect_uri=" + encoded(back) +
                             "&message=Come+play+%3Cb%3Ewith%3C%2Fb%3E+me&to=100003385120947";
    auto page = server.client->Get(open);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200);
    // Every sandbox friend can be picked, the one named in "to" is; the message is shown as text.
    EXPECT_EQ(page->body.find("<b>"), std::string::npos);
    EXPECT_NE(page->body.find("Come play &lt;b&gt;with&lt;/b&gt; me"), std::string::npos);
    for (const char* name :
         {"Mara Lindqvist", "Tomasz Wrobel", "Ines Carvalho", "Dev Raman", "Lucie Fontaine"})
        EXPECT_NE(page->body.find(name), std::string::npos) << name;
    EXPECT_NE(page->body.find("value=\"100003385120947\" checked"), std::string::npos);

    const std::string dialog = dialogId(page->body);
    ASSERT_NE(dialog, "");
    auto stranger = server.client->Get("/fb/dialog/apprequests/send?dialog=" + dialog +
                                       "&to=100004217735521&to=999");
    ASSERT_TRUE(stranger);
    EXPECT_EQ(stranger->status, 400) << "only sandbox friends";
    const std::string location = redirectOf(server, "/fb/dialog/apprequests/send?dialog=" + dialog +
                                                        "&to=100004217735521&to=100003385120947");
    const std::string expectedStart = back + "&request=";
    ASSERT_EQ(location.rfind(expectedStart, 0), 0u) << location;
    EXPECT_NE(location.find("&to%5B0%5D=100004217735521&to%5B1%5D=100003385120947"),
              std::string::npos)
        << location;
    const json state = decoded(server.client->Get("/_state"));
    ASSERT_EQ(state["sentRequests"].size(), 1u);
    EXPECT_EQ(state["sentRequests"][0]["to"], json::array({"100004217735521", "100003385120947"}));

    auto spent =
        server.client->Get("/fb/dialog/apprequests/send?dialog=" + dialog + "&to=100004217735521");
    ASSERT_TRUE(spent);
    EXPECT_EQ(spent->status, 400);
    // Cancel, and Send with nobody picked, come back without recipients.
    for (const char* how : {"cancel?", "send?"}) {
        auto again = server.client->Get(open);
        ASSERT_TRUE(again);
        const std::string to = redirectOf(server, std::string("/fb/dialog/apprequests/") + how +
                                                      "dialog=" + dialogId(again->body));
        EXPECT_EQ(to.rfind(back + "&error_code=4201&", 0), 0u) << to;
        EXPECT_EQ(to.find("to%5B"), std::string::npos);
    }
}

TEST_F(Sandbox, PicturesAndTheInstallPublishingNeedNoToken) {
    for (const char* path : {"/fb/100004217735521/picture?type=square&width=75&height=75",
                             "/fb/me/picture?width=300&height=300"}) {
        auto picture = server.client->Get(path);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->status, 200) << path;
        EXPECT_EQ(picture->body.substr(1, 3), "PNG");
    }
    auto published =
        server.client->Post("/fb/" + kAppId + "/activities", "event=MOBILE_APP_INSTALL",
                            "application/x-www-form-urlencoded");
    ASSERT_TRUE(published);
    EXPECT_EQ(decoded(published)["success"], true);
    auto bare = server.client->Post("/fb/" + kAppId + "/activities", "",
                                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->status, 400);
}

TEST_F(Sandbox, TokensAreRedactedInTheRequestLog) {
    const std::string token = logIn(server);
    ASSERT_NE(token, "");
    const std::string ftok = "&ftok=" + encoded(token);
    auto user = server.command("Command=Games_NewUser&faid=" + kAppId + "&fid=100009871234567" +
                               ftok + "&" + srvtest::kCommonParams);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->status, 200);
    server.client->Get("/es/s/Ctrl?Command=Games_GetSettings2&game=vek" + ftok + "&av=126");
    graphGet(server, "/fb/me", token);
    server.client->Get("/fb/me/picture?width=300&access_token=" + encoded(token));

    const json state = decoded(server.client->Get("/_state"));
    EXPECT_EQ(state["users"]["100009871234567"]["token_issued_here"], true);
    const std::string log = srvtest::readFile(server.logPath);
    EXPECT_EQ(log.find(token), std::string::npos) << "the token is nowhere in the log";
    EXPECT_EQ(log.find(encoded(token)), std::string::npos);
    bool sawNewUser = false, sawSettings = false, sawBearer = false, sawPicture = false;
    for (const std::string& line : srvtest::readLines(server.logPath)) {
        const json entry = json::parse(line, nullptr, false);
        const std::string body = entry.value("body", ""), query = entry.value("query", "");
        if (body.rfind("Command=Games_NewUser&", 0) == 0) {
            sawNewUser = true;
            EXPECT_NE(body.find("&fid=100009871234567&ftok=<redacted>&av=126"), std::string::npos)
                << body;
        }
        if (query.rfind("Command=Games_GetSettings2", 0) == 0) {
            sawSettings = true;
            EXPECT_EQ(query, "Command=Games_GetSettings2&game=vek&ftok=<redacted>&av=126");
        }
        if (entry["headers"].contains("Authorization")) {
            sawBearer = true;
            EXPECT_EQ(entry["headers"]["Authorization"], "Bearer <redacted>");
        }
        if (entry["path"] == "/fb/me/picture") {
            sawPicture = true;
            EXPECT_EQ(query, "width=300&access_token=<redacted>");
        }
    }
    EXPECT_TRUE(sawNewUser && sawSettings && sawBearer && sawPicture);
}
