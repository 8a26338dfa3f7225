// The social session on the connector double: a fresh session per test over a documents folder
// that the test fills first, as an earlier run would have left it.
#include "social/fb_utils.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/analytics.hpp"
#include "engine/analytics_log.hpp"
#include "engine/credentials.hpp"
#include "engine/recording_facebook.hpp"
#include "state/saver.hpp"
#include "support/memory_credentials.hpp"
#include "support/state_fixture.hpp"
#include "toolkit/toast.hpp"
#include "toolkit/utils.hpp"

namespace {

// Seconds, the unit of the command time saved in the record.
constexpr double kWall = 1700000000;

using testing_support::MemoryCredentials;

// Fixture that plays the connector, the credentials store and the game around one session. A test
// usually calls saved(), then load(), then queues connector events, which reach the session only
// through deliver().
class FbUtilsTest : public testing_support::StateFixture {
  protected:
    eng::RecordingFacebook connector;
    MemoryCredentials credentials;
    std::unique_ptr<game::FbUtils> fb;
    std::vector<std::string> posted;
    std::vector<std::function<void(const eng::HttpResponse&)>> answers;
    int friendsRefreshes = 0;
    bool tokenMayTravel = true;

    void SetUp() override { engine().clock().setWallSeconds(kWall); }
    // Ends the session while the connector, the credentials and the engine it was given still
    // exist.
    void TearDown() override { fb.reset(); }

    // The record and the token an earlier run left.
    void saved(const eng::Json& record, const std::string& token = "") {
        // The record and the token are kept in separate places. An empty token writes nothing, and
        // it does not remove one kept by an earlier call.
        m().saver.save(record, "fb.txt");
        if (!token.empty()) credentials.write("fb_access_token", token);
    }

    void load() {
        fb.reset();  // one session on the connector at a time, as in a run
        game::FbLinks links;
        links.server.post = [this](const std::string& body, auto onAnswer) {
            posted.push_back(body);
            answers.push_back(std::move(onAnswer));
        };
        links.server.commonParameters = [] { return std::string("av=126"); };
        // Asked through the fixture's flag, so a test can change the answer after load(). The
        // reason is written whatever the answer is.
        links.tokenMayTravel = [this](std::string* why) {
            *why = "plain http";
            return tokenMayTravel;
        };
        links.refreshFriends = [this] { ++friendsRefreshes; };
        links.userEvent = [](const eng::Json&) {};
        links.attributionEvent = [](const std::string&) {};
        game::FbOptions o;
        // In order: the application id, the dialog address and the graph address.
        o.addresses = {"123456789012345", "https://dialog.example", "https://graph.example"};
        o.siteUrl = "http://www.glimmerlo.example";
        fb = std::make_unique<game::FbUtils>(
            m().saver, kit().toast, m().utils,
            game::FbServices{connector, credentials, engine().http(), engine().storage(),
                             engine().timers(), engine().clock(), engine().services()},
            std::move(links), o);
        advance(20);  // the start-up log-in, 1 ms after load
    }

    // The queued events reach the session, and a little time goes by.
    void deliver() {
        // Queued events wait in the connector until this update; without it the session would see
        // nothing.
        connector.update();
        advance(20);
    }
    void profile(const std::string& answer) {
        // The first argument says whether the answer is an error, so this one is a success
        // whatever its text holds.
        connector.queueRequest(false, answer);
        deliver();
    }
    // Reports a successful log-in with that token. On a first log-in the session then asks for the
    // profile, which the test has to answer separately.
    void logIn(const std::string& token = "token-1") {
        connector.queueLogin(token);
        deliver();
    }
    bool logged(const std::string& event) {
        // Looks through the whole log, so an event from an earlier round of the same test is found
        // too.
        const auto e = engine().analyticsLog().events(eng::DesktopAnalytics::kEvents);
        return std::find(e.begin(), e.end(), event) != e.end();
    }
    // The text is JSON, which is why expected toasts carry their own quotes, as in "\"Sent\"".
    // With no toast it is "null".
    std::string toastText() { return state().value("toast", eng::Json()).dump(); }
    // Needs fb.txt to exist, because the result of the read is dereferenced unchecked.
    std::string fbText() { return *engine().storage().read(eng::Area::kDocuments, "fb.txt"); }
};

// Follows a first log-in step by step: permissions, token, profile request, then the waiting
// function. The function must wait for the profile, as the user id is unknown until then.
TEST_F(FbUtilsTest, FirstLogInRunsTheFunctionAfterTheProfileAndRefreshesNoFriends) {
    load();
    EXPECT_TRUE(connector.callsOf("login").empty()) << "no token: no silent log-in";
    EXPECT_EQ(connector.callsOf("install").size(), 1u);
    int ran = 0;
    fb->loginThenRunFunction([&] { ++ran; });
    ASSERT_EQ(connector.callsOf("login").size(), 1u);
    EXPECT_EQ(connector.callsOf("login")[0].permissions,
              (std::vector<std::string>{"public_profile", "user_friends"}));
    logIn();
    EXPECT_EQ(ran, 0);
    ASSERT_EQ(connector.callsOf("request").size(), 1u);
    EXPECT_EQ(connector.callsOf("request")[0].name, "me");
    profile(R"({"id":"4242","name":"Ann Lee","first_name":"Ann","locale":"en_US"})");
    EXPECT_EQ(ran, 1);
    // The user id was not known when the log-in came, so the friends are left alone. The
    // invitation test shows the other case, where a saved id leads to one refresh.
    EXPECT_EQ(friendsRefreshes, 0);
    EXPECT_TRUE(fb->isLoggedIn());
    EXPECT_EQ(fb->getUserId(), "4242");
    ASSERT_EQ(posted.size(), 1u);
    // Values are encoded for a form: the space becomes "+", the underscore "%5F" and the hyphen
    // "%2D". The common parameters come last.
    EXPECT_EQ(posted[0],
              "Command=Games_NewUser&faid=123456789012345&fid=4242&fn=Ann+Lee&floc=en%5FUS"
              "&ftok=token%2D1&av=126");
    EXPECT_EQ(credentials.kept["fb_access_token"], "token-1");
    // The token belongs in the credentials store only; the record in the documents folder must not
    // contain it.
    EXPECT_EQ(fbText().find("token-1"), std::string::npos);
    logIn();
    EXPECT_EQ(ran, 1) << "the slot is emptied";
}

TEST_F(FbUtilsTest, AParameterTextBeforeAnyLogInHasOnlyTheApplicationId) {
    load();
    // The text starts with "&" so that it can be appended to a command. Fields with no known value
    // are left out, not sent empty.
    EXPECT_EQ(fb->generateFbParams(), "&faid=123456789012345");
}

TEST_F(FbUtilsTest, TheTokenStaysHomeWhenItWouldTravelInPlainText) {
    saved({{"fb_id", "7"}, {"fbNumLogin", 1}}, "secret");
    tokenMayTravel = false;
    load();
    EXPECT_EQ(fb->generateFbParams(), "&faid=123456789012345&fid=7");
    // The permission is asked for each time the text is built, so the same session includes the
    // token as soon as it is allowed. The user id is sent either way.
    tokenMayTravel = true;
    EXPECT_EQ(fb->generateFbParams(), "&faid=123456789012345&fid=7&ftok=secret");
}

TEST_F(FbUtilsTest, ANumericUserIdIsReadAsItsDigits) {
    // A number stored as floating point must come back as plain digits: 1.5e9 reads "1500000000",
    // with no exponent or decimal point. A text is taken as it is.
    const std::pair<eng::Json, std::string> cases[] = {
        {100004242, "100004242"}, {1.5e9, "1500000000"}, {"55", "55"}};
    for (const auto& [stored, read] : cases) {
        saved({{"fb_id", stored}});
        load();
        EXPECT_EQ(fb->getUserId(), read) << stored.dump();
    }
}

// Loading is enough to move the token: it is written to the credentials store and taken out of the
// record. The player counts as logged in although the connector has reported no log-in yet.
TEST_F(FbUtilsTest, AnOldRecordsTokenMovesToProtectedStorage) {
    saved({{"fb_id", "7"}, {"fbNumLogin", 1}, {"fb_access_token", "old-token"}});
    load();
    EXPECT_EQ(credentials.kept["fb_access_token"], "old-token");
    EXPECT_EQ(fbText().find("old-token"), std::string::npos);
    EXPECT_TRUE(fb->isLoggedIn());
}

// A saved token and an invitation recorded some seconds before this start.
TEST_F(FbUtilsTest, ARecentInvitationReopensAtStartAndAnOldOneIsCleared) {
    // An invitation 60 seconds old is taken up again and one of 200 seconds is dropped, so the
    // limit lies between the two.
    const std::pair<int, bool> cases[] = {{60, true}, {200, false}};
    for (const auto& [age, reopens] : cases) {
        SCOPED_TRACE(age);
        // A new connector starts with no recorded calls, so the counts below belong to this round
        // alone.
        connector = eng::RecordingFacebook();
        // Command 4 is the one read back as kInviteFriends below. The dialog's method and
        // parameters are saved with it so that the same dialog can be opened after a restart.
        saved({{"fb_id", "7"},
               {"fbNumLogin", 1},
               {"fbCurrentCommand", 4},
               {"fbCurrentDialogMethod", "apprequests"},
               {"fbCurrentParams", {{"message", "hi"}}},
               {"fbLastCommandSetTime", kWall - age}},
              "token-1");
        load();
        ASSERT_EQ(connector.callsOf("login").size(), 1u);
        EXPECT_TRUE(connector.callsOf("login")[0].permissions.empty()) << "silent";
        // The dialog needs a session, so it is looked for only after the silent log-in has been
        // answered.
        logIn();
        EXPECT_EQ(connector.callsOf("dialog").size(), reopens ? 1u : 0u);
        EXPECT_EQ(fb->pendingCommand(),
                  reopens ? game::FbCommand::kInviteFriends : game::FbCommand::kNone);
        EXPECT_EQ(friendsRefreshes, 1) << "the user id is known";
        // The counter belongs to the fixture and would otherwise carry over into the second round.
        friendsRefreshes = 0;
    }
}

TEST_F(FbUtilsTest, DialogResultsCountTheRecipients) {
    struct Case {
        std::string result;
        int recipients;
        const char* event;
    };
    // Recipients are counted from the "to" fields, whether written "to[0]" or as a repeated "to".
    // Two fall in the group "1-2" and three in "3-9", while no result and an error both count as
    // cancelled. The cancelled cases come first, before a "Sent" toast can have been shown.
    const Case cases[] = {
        {"", 0, "Invite Friends - canceled at fb step"},
        {"error_code=4201&error_message=User canceled", 0, "Invite Friends - canceled at fb step"},
        {"request=9&to[0]=5&to[1]=6", 2, "Invite Friends - invited 1-2"},
        {"fbconnect://success?to=5&to=6&to=7", 3, "Invite Friends - invited 3-9"},
    };
    saved({{"fb_id", "7"}, {"fbNumLogin", 1}}, "token-1");
    load();
    logIn();
    int total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // Starts unset, so a callback that never ran differs from one told 0 recipients.
        std::optional<int> told;
        fb->requestsDialog(eng::Json::object(), [&](int n) { told = n; });
        // The dialog opens only once this log-in has been reported, even though the player logged
        // in before the loop.
        logIn();
        ASSERT_EQ(connector.callsOf("dialog").back().name, "apprequests");
        connector.queueDialog(c.result);
        deliver();
        EXPECT_EQ(told, c.recipients);
        EXPECT_TRUE(logged(c.event));
        total += c.recipients;
        // The session keeps a running total over its dialogs: 0, 0, 2, then 5.
        EXPECT_EQ(fb->numRequestsSent(), total);
        EXPECT_EQ(fb->pendingCommand(), game::FbCommand::kNone);
        EXPECT_EQ(toastText() == "\"Sent\"", c.recipients > 0);
    }
}

TEST_F(FbUtilsTest, AnInterruptedDialogReopensTwiceThenSaysSo) {
    saved({{"fb_id", "7"}, {"fbNumLogin", 1}}, "token-1");
    load();
    fb->requestsDialog();
    logIn();
    // The log-in opened the dialog once. The first two interruptions bring the count to 2 and 3,
    // and the third opens nothing more and shows the toast instead.
    for (size_t opened = 2; opened <= 3; ++opened) {
        connector.queueDialog("NSURLErrorDomain error -999");
        deliver();
        EXPECT_EQ(connector.callsOf("dialog").size(), opened);
    }
    connector.queueDialog("NSURLErrorDomain error -999");
    deliver();
    EXPECT_EQ(connector.callsOf("dialog").size(), 3u);
    EXPECT_EQ(toastText(), "\"Post error; please try again\"");
    // Unlike a cancelled dialog, which clears the command, giving up after interruptions leaves
    // the invitation pending.
    EXPECT_EQ(fb->pendingCommand(), game::FbCommand::kInviteFriends);
}

// The number comes from the saved record. The message needs at least two friends and appears
// within a second of the log-in.
TEST_F(FbUtilsTest, FriendsPlayingAreToldFromTwo) {
    for (int friends : {1, 2}) {
        saved({{"fb_id", "7"}, {"fbNumLogin", 1}, {"friends_with_app", friends}}, "token-1");
        load();
        logIn();
        advance(1000);
        EXPECT_EQ(toastText() == "\"You have 2 friends currently playing.\"", friends == 2);
    }
}

// Profile answers that name no player: nothing is kept, the action is dropped, the game goes on.
TEST_F(FbUtilsTest, AHostileProfileAnswerKeepsNothing) {
    // The first answer has a usable id but is marked as an error. The others fail on content: no
    // JSON, an array, an id that is an object, no id at all, and an id with "&" in it, which would
    // add a field of its own to the parameter text.
    const std::pair<bool, std::string> cases[] = {{true, R"({"id":"1"})"},
                                                  {false, "not json"},
                                                  {false, "[1]"},
                                                  {false, R"({"id":{}})"},
                                                  {false, R"({"id":"1&ftok=x"})"},
                                                  {false, R"({"name":"no id"})"}};
    for (const auto& [isError, answer] : cases) {
        SCOPED_TRACE(answer);
        saved(eng::Json::object());
        load();
        int ran = 0;
        fb->loginThenRunFunction([&] { ++ran; });
        // Leaves a command pending beside the waiting function. It is the one logged as 5, and the
        // failure must clear it as well.
        fb->deleteRequest("req-1");
        logIn();
        connector.queueRequest(isError, answer);
        deliver();
        EXPECT_FALSE(fb->getUserId());
        EXPECT_FALSE(fb->isLoggedIn());
        EXPECT_EQ(ran, 0);
        EXPECT_EQ(fb->pendingCommand(), game::FbCommand::kNone);
        EXPECT_TRUE(logged("FB API call failure. fbCurrentCommand = 5"));
    }
}

TEST_F(FbUtilsTest, PictureAddressesAskForOneAndAHalfTimesTheSize) {
    load();
    // 50 becomes 75 and 45 becomes 67.5; the half is kept, not rounded.
    EXPECT_EQ(fb->getPicURL("42", 50, 50),
              "https://graph.example/42/picture?type=square&width=75&height=75");
    EXPECT_EQ(fb->getPicURL("42", 45, 45),
              "https://graph.example/42/picture?type=square&width=67.5&height=67.5");
    fb->storePicURL("42", "https://pics.example/42.jpg");
    // A stored address is returned as it stands, without the size asked for.
    EXPECT_EQ(fb->getPicURL("42", 50, 50), "https://pics.example/42.jpg");
}

TEST_F(FbUtilsTest, TwoRequestsForOnePictureLeaveTheFirstWithItsPlaceholder) {
    load();
    const std::string url = "https://pics.example/42.png";
    auto first = fb->getFacebookPicAsDisplayObject(url, std::nullopt, 50, 50);
    auto second = fb->getFacebookPicAsDisplayObject(url, std::nullopt, 50, 50);
    // The second call joins the download under way for that address instead of starting another.
    // Only one display object waits for the result, and the later one takes the place.
    ASSERT_EQ(http->sentTo(url).size(), 1u);
    // A real image from the resources, since the answer has to decode into a picture for the
    // second object to change.
    std::string png =
        *engine().storage().read(eng::Area::kResources, "images/back_button_198x157.png");
    http->answer(url, {0, 200, png});
    advance(20);
    EXPECT_EQ(first->child(0)->type(), eng::Kind::kRect) << "the grey placeholder stays";
    EXPECT_EQ(second->child(0)->type(), eng::Kind::kImage);
    auto third = fb->getFacebookPicAsDisplayObject(url, std::nullopt, 50, 50);
    EXPECT_EQ(third->child(0)->type(), eng::Kind::kImage) << "from the file cache";
    // Still one request in all: the third object had its image at once, with no time passing and
    // nothing sent.
    EXPECT_EQ(http->sentTo(url).size(), 1u);
}

}  // namespace
