/*
 * Checks the popup that fetches game requests from the server, lists them in rows, and lets the
 * player send an item back or accept a gift. The first tests call the pure functions that turn a
 * request's data text into a kind, an item and row wording. The others drive a real popup between
 * a recording session and a recording server: fetch() sends and answers a request, tap() presses a
 * button by name, and the doubles show what was deleted, opened or sent. Time is moved by hand,
 * because unforced fetches are a minute apart and the send dialog waits for a second.
 */
#include "social/fb_apprequests_popup.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/analytics.hpp"
#include "engine/analytics_log.hpp"
#include "engine/scroll_view.hpp"
#include "support/social_doubles.hpp"
#include "support/state_fixture.hpp"
#include "support/toast_color.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/popups.hpp"
#include "toolkit/toast.hpp"
#include "toolkit/utils.hpp"

namespace {

using game::FbApprequestsPopup;
using game::RequestKind;
using testing_support::toastColor;

// n requests from distinct senders with that data text, each with an id unless withoutIds.
std::string answerWith(int n, const std::string& data, bool withoutIds = false) {
    eng::Json list = eng::Json::array();
    for (int i = 1; i <= n; ++i) {
        // Sender ids are "10" followed by the number, so the first two are "101" and "102", the
        // values the tests later expect in picture requests and dialogs.
        eng::Json r = {{"from",
                        {{"id", "10" + std::to_string(i)},
                         {"name", "Friend " + std::to_string(i)},
                         {"picture", {{"data", {{"url", "http://pics/" + std::to_string(i)}}}}}}},
                       {"data", data}};
        if (!withoutIds) r["id"] = "req" + std::to_string(i);
        list.push_back(r);
    }
    return eng::Json({{"status", 0}, {"apprequests", list}}).dump();
}

// Searches depth first and returns the first table met. A child is tested as a table before it is
// entered as a group, and null means that no table is on show.
eng::TableView* findTable(const eng::Group& group) {
    for (const auto& child : group.children()) {
        if (auto* table = dynamic_cast<eng::TableView*>(child.get())) return table;
        if (auto* sub = dynamic_cast<const eng::Group*>(child.get()))
            if (auto* found = findTable(*sub)) return found;
    }
    return nullptr;
}

// Fixture with one popup per test. The popup is declared after the session and the server it is
// built on, so it is destroyed before them.
class AppRequestsPopupTest : public testing_support::StateFixture {
  protected:
    testing_support::RecordingSession session;
    testing_support::RecordingServer server;
    std::unique_ptr<FbApprequestsPopup> popup;
    int coinsAccepted = 0;
    std::vector<std::string> ticketsFrom;

    void SetUp() override {
        engine().clock().setWallSeconds(1.7e9);
        advance(300);  // a button takes no tap in its first double-tap guard of the run
        popup = std::make_unique<FbApprequestsPopup>(
            FbApprequestsPopup::Parts{engine(), kit().popups, kit().buttons, kit().toast, m().utils,
                                      kit().skin, kit().screen},
            session, server.commands());
    }

    // Plain-text buttons (the title screen's images are tested with the title).
    game::AppRequestsOptions titleOptions() {
        // Only the coins function is set. Accepting a life, a ticket or a hint with these options
        // therefore takes the path for a missing function, unless the test adds one.
        game::AppRequestsOptions o;
        o.buttonOptionsSend.text = "Send";
        o.buttonOptionsAccept.text = "Accept";
        o.acceptCoinsFn = [this] { ++coinsAccepted; };
        return o;
    }
    // A fetch answered with that body; true when it was sent.
    bool fetch(const std::string& answer,
               std::optional<game::AppRequestsOptions> options = std::nullopt) {
        // A refused fetch returns before the server double is told to answer, since no request is
        // waiting. Callers assert on the result, so a refusal stops the test there.
        if (!popup->getAppRequests(nullptr, options)) return false;
        server.answer(answer);
        advance(20);
        return true;
    }
    size_t rows() {
        // Gives 0 both for a closed popup and for an empty table, so tests that care about the
        // difference also check isOpen().
        eng::TableView* table = findTable(engine().stage().overlay());
        return table ? table->numRows() : 0;
    }
    std::string toastText() {
        // An empty text means either no toast or a toast without a text among its direct children.
        auto toast = kit().toast.current();
        if (!toast) return "";
        for (const auto& child : toast->children())
            if (auto* text = dynamic_cast<const eng::Text*>(child.get()))
                return text->describedText();
        return "";
    }
};

TEST(RequestClassification, KindItemAndFlagsFromTheDataText) {
    struct Case {
        const char* data;
        RequestKind kind;
        const char* item;
        bool madeUp, senderHasGame;
    };
    // "send" makes a gift, and the other texts, even the empty one, count as asking. Precedence
    // goes by word and not by position: "hint and coins" and "coins then hint" both give coins,
    // and "ticket hint" gives hint. Life is what remains when no item word is found, and the
    // number in "request.coins.50" changes nothing.
    const Case cases[] = {
        {"request.coins.50", RequestKind::kAsk, "coins", false, true},
        {"send.coins", RequestKind::kGift, "coins", false, true},
        {"send.hint", RequestKind::kGift, "hint", false, true},
        {"request.ticket", RequestKind::kAsk, "ticket", false, true},
        {"request", RequestKind::kAsk, "life", false, true},
        {"", RequestKind::kAsk, "life", false, true},
        {"hint and coins", RequestKind::kAsk, "coins", false, true},  // the later word wins
        {"coins then hint", RequestKind::kAsk, "coins", false, true},
        {"ticket hint", RequestKind::kAsk, "hint", false, true},
        {"request.coins.fake", RequestKind::kAsk, "coins", true, true},
        {"request.coins.fake.not_installed", RequestKind::kAsk, "coins", true, false},
    };
    for (const Case& c : cases) {
        game::RequestClass got = game::classifyRequest(c.data);
        EXPECT_EQ(got.kind, c.kind) << c.data;
        EXPECT_EQ(got.item, c.item) << c.data;
        EXPECT_EQ(got.madeUp, c.madeUp) << c.data;
        EXPECT_EQ(got.senderHasGame, c.senderHasGame) << c.data;
    }
}

TEST(RequestClassification, RowTextsByKindAndRowNumber) {
    struct Case {
        const char* data;
        size_t row;
        const char* second;
        const char* third;
    };
    // Only made-up requests from senders who have the game vary with the row: rows 3, 4 and 5 give
    // "would really love", "could really use" and "would appreciate". A made-up sender without the
    // game gets "might appreciate", although row 3 would otherwise read "would really love". A
    // gift keeps "just sent you" even when it is made up.
    const Case cases[] = {
        {"request.coins.50", 1, "needs you to send", "free coins!"},
        {"send.coins", 2, "just sent you", "free coins!"},
        {"request.coins.fake", 3, "would really love", "free coins!"},
        {"request.coins.fake", 4, "could really use", "free coins!"},
        {"request.fake", 5, "would appreciate", "free life!"},
        {"request.coins.fake.not_installed", 3, "might appreciate", "free coins!"},
        {"send.hint.fake", 1, "just sent you", "free hint!"},
    };
    for (const Case& c : cases) {
        game::RowLines lines = game::requestRowLines(game::classifyRequest(c.data), c.row);
        EXPECT_EQ(lines.second, c.second) << c.data << " row " << c.row;
        EXPECT_EQ(lines.third, c.third) << c.data << " row " << c.row;
    }
}

TEST(RequestClassification, ItemIcons) {
    EXPECT_EQ(game::itemIcon("life"), "images/mirel_heart_82x69.png");
    EXPECT_EQ(game::itemIcon("ticket"), "images/ticket_132x72.png");
    EXPECT_EQ(game::itemIcon("coins"), "images/coin_80x80.png");
    EXPECT_EQ(game::itemIcon("hint"), "images/hint_110x78.png");
}

TEST_F(AppRequestsPopupTest, FetchBodyCarriesFakesOnTheFirstFetchOfTheRunOnly) {
    ASSERT_TRUE(popup->getAppRequests(nullptr, titleOptions()));
    // The whole body is compared, so the order of the fields counts: command, the two flags, the
    // session's parameters, then the common ones.
    EXPECT_EQ(server.sent[0].body, "Command=Games_GetAppRequests&delete=false&includeFakes=true" +
                                       session.params + "&" +
                                       testing_support::RecordingServer::kCommon);
    server.answer(answerWith(1, "send.coins"));
    ASSERT_TRUE(popup->isOpen());
    ASSERT_TRUE(tap("close button"));
    EXPECT_FALSE(popup->isOpen());
    // 61 seconds get past the one-minute spacing. Without them the second call would be refused
    // and there would be no second body to look at.
    advance(61000);
    ASSERT_TRUE(popup->getAppRequests());
    EXPECT_EQ(server.sent[1].body.find("includeFakes"), std::string::npos);
}

// Opening the popup is what ends the asking for fakes, not sending a fetch. An empty answer opens
// nothing, so the next body still carries the flag.
TEST_F(AppRequestsPopupTest, FakesStayAskedForUntilThePopupHasOpened) {
    ASSERT_TRUE(fetch(answerWith(0, "")));
    EXPECT_FALSE(popup->isOpen());
    advance(61000);
    ASSERT_TRUE(popup->getAppRequests());
    EXPECT_NE(server.sent[1].body.find("&includeFakes=true"), std::string::npos);
}

TEST_F(AppRequestsPopupTest, FetchesSpacedAMinuteApartUnlessForced) {
    ASSERT_TRUE(fetch(answerWith(0, "")));
    // The empty answer left the popup closed, so at 30 seconds the spacing alone explains the
    // refusal. The forced call right after it goes out with no time passed.
    advance(30000);
    EXPECT_FALSE(popup->getAppRequests());
    EXPECT_EQ(server.sent.size(), 1u);
    game::AppRequestsOptions forced = titleOptions();
    forced.forceCheck = true;
    EXPECT_TRUE(popup->getAppRequests(nullptr, forced));
    EXPECT_EQ(server.sent.size(), 2u);
}

// The three refusals are no log-in, no user id and a popup already open. A refused call does not
// start the minute: the unforced fetch that follows the first two goes out at once.
TEST_F(AppRequestsPopupTest, NothingIsSentWithoutASessionOrWhileOpen) {
    session.loggedIn = false;
    EXPECT_FALSE(popup->getAppRequests(nullptr, titleOptions()));
    session.loggedIn = true;
    session.userId.reset();
    EXPECT_FALSE(popup->getAppRequests());
    session.userId = "100009871234567";
    ASSERT_TRUE(fetch(answerWith(1, "send.coins")));
    ASSERT_TRUE(popup->isOpen());
    // With the minute over, only the open popup can be the reason for the next refusal.
    advance(61000);
    EXPECT_FALSE(popup->getAppRequests());
    EXPECT_EQ(server.sent.size(), 1u);
}

TEST_F(AppRequestsPopupTest, AtLeastFiveRows) {
    struct Case {
        int requests;
        size_t rows;
    };
    // The table has as many rows as requests but at least five: 2 requests give 5 rows, 7 give 7.
    for (Case c : {Case{1, 5}, Case{2, 5}, Case{5, 5}, Case{7, 7}}) {
        game::AppRequestsOptions o = titleOptions();
        // The rounds follow each other without a minute between them, so each fetch has to be
        // forced.
        o.forceCheck = true;
        ASSERT_TRUE(fetch(answerWith(c.requests, "request.coins.50"), o));
        EXPECT_EQ(rows(), c.rows) << c.requests;
        // The state lists the real requests only. With 2 requests it has 2 entries while the table
        // shows 5 rows.
        EXPECT_EQ(popup->stateJson().size(), size_t(c.requests));
        EXPECT_EQ(kit().popups.getTypeOfTopPopup(), FbApprequestsPopup::kType);
        // An open popup refuses even a new fetch, so each round must close it for the next one to
        // start.
        ASSERT_TRUE(tap("close button"));
    }
    EXPECT_FALSE(find("request row 1"));
}

TEST_F(AppRequestsPopupTest, RowsShowTheSenderTheWordsAndTheButton) {
    ASSERT_TRUE(fetch(answerWith(2, "request.coins.50"), titleOptions()));
    EXPECT_TRUE(showsText("Friend 1"));
    EXPECT_TRUE(showsText("needs you to send"));
    EXPECT_TRUE(showsText("free coins!"));
    EXPECT_TRUE(find("coins icon"));
    EXPECT_TRUE(find("send button 1"));
    EXPECT_TRUE(find("send button 2"));
    EXPECT_FALSE(find("send button 3"));  // rows past the last request stay empty
    // One picture is asked for per sender, in row order, and none for the padding rows.
    EXPECT_EQ(session.picturesAskedFor, (std::vector<std::string>{"101", "102"}));
    ASSERT_EQ(session.pictureUrls.size(), 2u);
    // The picture address that came with the request is handed to the session under the sender's
    // id.
    EXPECT_EQ(session.pictureUrls[0],
              std::make_pair(std::string("101"), std::string("http://pics/1")));
    // State entries count from 0 while rows count from 1, so entry 0 is "request row 1".
    eng::Json row = popup->stateJson()[0];
    EXPECT_EQ(row["kind"], "ask");
    EXPECT_EQ(row["item"], "coins");
    EXPECT_EQ(row["from"], "Friend 1");
    EXPECT_EQ(row["madeUp"], false);
}

// Sending answers a request by deleting it and then offering a gift to its sender. The button goes
// at once so that the same request cannot be answered twice, while the dialog waits for the delay.
TEST_F(AppRequestsPopupTest, SendDeletesThenOpensTheDialogASecondLater) {
    ASSERT_TRUE(fetch(answerWith(1, "request.coins.50"), titleOptions()));
    ASSERT_TRUE(tap("send button 1"));
    EXPECT_FALSE(find("send button 1"));
    EXPECT_TRUE(find("request row 1"));  // the row stays
    EXPECT_EQ(session.deleted, std::vector<std::string>{"req1"});
    // Checked before time moves on: the deletion has been asked for, but the dialog has not.
    EXPECT_TRUE(session.dialogs.empty());
    advance(1000);
    ASSERT_EQ(session.dialogs.size(), 1u);
    // The data text "send.coins" is one that classifyRequest reads as a gift of coins, so the
    // answer to an ask arrives as a gift. The dialog is addressed to the sender's id and not to
    // the name.
    EXPECT_EQ(session.dialogs[0], eng::Json({{"message", "Here is a free coins! Enjoy!"},
                                             {"title", "Send a free coins!"},
                                             {"data", "send.coins"},
                                             {"to", "101"}}));
    const auto& events = engine().analyticsLog().events(eng::DesktopAnalytics::kEvents);
    EXPECT_NE(std::find(events.begin(), events.end(), "Send coins by Request"), events.end());
    EXPECT_TRUE(popup->isOpen());
}

// Without a request id there is nothing to delete and so no second to wait: the dialog is there
// after 20 ms instead of 1000.
TEST_F(AppRequestsPopupTest, SendWithoutAnIdDeletesNothingAndOpensAtOnce) {
    ASSERT_TRUE(fetch(answerWith(1, "request.coins.fake", true), titleOptions()));
    ASSERT_TRUE(tap("send button 1"));
    EXPECT_TRUE(session.deleted.empty());
    advance(20);
    EXPECT_EQ(session.dialogs.size(), 1u);
}

TEST_F(AppRequestsPopupTest, AcceptCallsTheItemsFunctionAndDeletes) {
    game::AppRequestsOptions o = titleOptions();
    // The ticket function is given the sender's id, whereas the coins function takes no argument.
    o.acceptTicketFn = [this](const std::string& from) { ticketsFrom.push_back(from); };
    ASSERT_TRUE(fetch(answerWith(1, "send.coins"), o));
    ASSERT_TRUE(tap("accept button 1"));
    EXPECT_EQ(coinsAccepted, 1);
    EXPECT_EQ(session.deleted, std::vector<std::string>{"req1"});
    EXPECT_FALSE(find("accept button 1"));
    EXPECT_EQ(toastText(), "");
    ASSERT_TRUE(tap("close button"));

    // No minute has passed since the coins fetch, so the ticket fetch must be forced.
    o.forceCheck = true;
    ASSERT_TRUE(fetch(answerWith(1, "send.ticket"), o));
    ASSERT_TRUE(tap("accept button 1"));
    EXPECT_EQ(ticketsFrom, std::vector<std::string>{"101"});
}

// A missing accept function costs the player the item but not the clean-up: a toast names the
// function, the event is still logged, and the request is still deleted.
TEST_F(AppRequestsPopupTest, AcceptWithoutAFunctionSaysSoAndStillDeletes) {
    struct Case {
        const char* data;
        const char* toast;
        const char* event;
    };
    const Case cases[] = {
        {"send.life", "ERROR: no acceptLifeFn", "Accept Life"},
        {"send.ticket", "ERROR: no acceptTicketFn", "Accept Ticket"},
        {"send.hint", "ERROR: no acceptHintsFn", "Accept Hint"},
    };
    for (const Case& c : cases) {
        game::AppRequestsOptions o = titleOptions();
        o.forceCheck = true;
        // The id is "req1" in each round, so the list is emptied to make sure that the deletion
        // seen belongs to this round.
        session.deleted.clear();
        ASSERT_TRUE(fetch(answerWith(1, c.data), o));
        ASSERT_TRUE(tap("accept button 1"));
        EXPECT_EQ(toastText(), c.toast);
        // The event has to be the last one logged at this point, not merely present somewhere in
        // the log.
        EXPECT_EQ(engine().analyticsLog().events(eng::DesktopAnalytics::kEvents).back(), c.event);
        EXPECT_EQ(session.deleted, std::vector<std::string>{"req1"}) << c.data;
        ASSERT_TRUE(tap("close button"));
    }
    EXPECT_EQ(coinsAccepted, 0);
}

TEST_F(AppRequestsPopupTest, BadAnswersSayWhyInRedAndOpenNothing) {
    struct Case {
        std::optional<std::string> body;  // none: a network error
        const char* toast;
    };
    // Text that is not JSON and JSON that is not an object get the same words. A missing status
    // counts as a failure just like a status of 2; only 0 is success.
    const Case cases[] = {
        {std::nullopt, "Network error fetching FB messages"},
        {"<html>", "t was null"},
        {"[1,2]", "t was null"},
        {R"({"status":2,"apprequests":[]})", "Could not fetch FB messages"},
        {R"({"apprequests":[]})", "Could not fetch FB messages"},
    };
    game::AppRequestsOptions o = titleOptions();
    o.forceCheck = true;
    for (const Case& c : cases) {
        // Called directly instead of through fetch(), because fetch() can only answer with a body
        // and the first case needs a network failure.
        ASSERT_TRUE(popup->getAppRequests(nullptr, o));
        if (c.body)
            server.answer(*c.body);
        else
            server.fail();
        EXPECT_EQ(toastText(), c.toast);
        // Stops the test when there is no toast colour, since the next lines dereference it.
        ASSERT_TRUE(toastColor(kit().toast));
        EXPECT_FLOAT_EQ(toastColor(kit().toast)->r, game::colors::kRed.r);
        EXPECT_FLOAT_EQ(toastColor(kit().toast)->g, game::colors::kRed.g);
        EXPECT_FALSE(popup->isOpen());
        // Neighbouring cases expect the same words, so a toast still on show could pass for the
        // next one; 2.1 seconds go by between them.
        advance(2100);
    }
}

TEST_F(AppRequestsPopupTest, EmptyOrUnusableListsOpenNothingQuietly) {
    // A status of 0 with nothing to show is not an error, so no toast appears. The last list has
    // three entries that cannot become rows: a number, a request with no sender, and a sender with
    // no id.
    const char* answers[] = {
        R"({"status":0})",
        R"({"status":0,"apprequests":[]})",
        R"({"status":0,"apprequests":"none"})",
        R"({"status":0,"apprequests":[7,{"data":"send.coins"},{"from":{"name":"x"}}]})",
    };
    game::AppRequestsOptions o = titleOptions();
    o.forceCheck = true;
    for (const char* answer : answers) {
        ASSERT_TRUE(fetch(answer, o));
        EXPECT_FALSE(popup->isOpen()) << answer;
        EXPECT_EQ(toastText(), "") << answer;
    }
}

// The back key pops the top popup of the stack (the key itself is tested with the whole game).
TEST_F(AppRequestsPopupTest, BackKeyClosesAndALaterCallOpensAgain) {
    ASSERT_TRUE(fetch(answerWith(2, "send.coins"), titleOptions()));
    ASSERT_TRUE(popup->isOpen());
    // The pop goes through the popup stack and not through the popup's own close button, yet the
    // popup must notice it. If isOpen() stayed true, later fetches would be refused.
    kit().popups.pop(true);
    EXPECT_FALSE(popup->isOpen());
    EXPECT_FALSE(find("apprequests popup"));
    EXPECT_EQ(kit().popups.numPopupsShowing(), 0u);
    advance(61000);
    ASSERT_TRUE(fetch(answerWith(2, "send.coins")));
    EXPECT_TRUE(popup->isOpen());
}

TEST_F(AppRequestsPopupTest, TheDimmingSwallowsTouches) {
    ASSERT_TRUE(fetch(answerWith(1, "send.coins"), titleOptions()));
    auto play = find("dimming");
    ASSERT_TRUE(play);
    // The point is near the corner of the screen. The touch counts as handled, so it does not
    // reach what lies beneath, and it does not close the popup either.
    EXPECT_TRUE(touch(eng::TouchPhase::kBegan, 5, 5));
    touch(eng::TouchPhase::kEnded, 5, 5);
    EXPECT_TRUE(popup->isOpen());
}

}  // namespace
