/*
 * Drives the rating questions inside the whole app, where the title screen has already made one
 * check before a test begins. Checks are repeated until an alert comes up, buttons are pressed on
 * it, and the outcome is read from the record, the opened addresses and a second start on the same
 * documents. Counts here therefore include one check per start while the questions are still open.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "rewards/rating.hpp"
#include "state/settings.hpp"
#include "support/menu_fixture.hpp"

namespace {

// The title screen's check ran once at start-up; these drive the module itself.
class RatingTest : public MenuFixture {
  protected:
    void SetUp() override { start(); }
    // Looked up afresh on each call, since start() puts a new app in place and a kept reference
    // would point into the old one.
    game::Rating& rating() { return *app->rating; }
    // Counts checks up to and including the next question.
    void checkUntilAsked() {
        // The limit of 100 ends the loop if no question comes; the usual one needs at most 12
        // checks.
        for (int i = 0; i < 100 && !app->alert().current(); ++i) rating().checkForRatingPopup();
        ASSERT_TRUE(app->alert().current());
    }
    // The wait gives a follow-up question time to come up before the test looks at it.
    void answer(const std::string& button) {
        ASSERT_TRUE(app->alert().press(button)) << button;
        advance(50);
    }
};

// The start-up check counts as the first, so eleven more reach the question at 12. After "Rate
// Now" the count stays at 12 even across a restart, because the title's check is no longer
// counted.
TEST_F(RatingTest, RateNowEndsTheQuestionsForGood) {
    EXPECT_EQ(rating().record().numberOfChecks, 1);
    checkUntilAsked();
    EXPECT_EQ(rating().record().numberOfChecks, 12);
    EXPECT_EQ(app->alert().current()->title, "Are you enjoying Glimmerlo?");
    EXPECT_EQ(app->alert().current()->message, "");
    answer("Yes!");
    auto second = app->alert().current();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->title, "Rate Glimmerlo now.");
    EXPECT_EQ(second->message, "Thanks for your support!");
    EXPECT_EQ(second->buttons, (std::vector<std::string>{"Rate Now", "Later"}));
    answer("Rate Now");
    EXPECT_TRUE(rating().record().alreadyRated);
    EXPECT_NE(engine().services().openedUrls().back().find("vek_rate_this.jsp?av=126"),
              std::string::npos);
    EXPECT_FALSE(rating().checkForRatingPopup().has_value());
    start();
    EXPECT_TRUE(rating().record().alreadyRated);
    EXPECT_EQ(rating().record().numberOfChecks, 12);
    EXPECT_EQ(app->state()["rating"]["alreadyRated"], true);
}

TEST_F(RatingTest, LaterKeepsCountingAndAsksAgainTwelveChecksOn) {
    checkUntilAsked();
    answer("Yes!");
    answer("Later");
    EXPECT_FALSE(rating().record().finished());
    checkUntilAsked();
    EXPECT_EQ(rating().record().numberOfChecks, 24);
}

TEST_F(RatingTest, DislikeOpensAMailAndEndsTheQuestions) {
    checkUntilAsked();
    answer("No, tell us why");
    EXPECT_TRUE(rating().record().saidDontLike);
    const std::string& mail = engine().services().openedUrls().back();
    EXPECT_EQ(mail.rfind("mailto:", 0), 0u) << mail;
    EXPECT_NE(mail.find("Glimmerlo%20Feedback"), std::string::npos) << mail;
    EXPECT_FALSE(rating().checkForRatingPopup().has_value());
}

// A frequency of 1 makes the very next check ask, whatever the count stands at.
TEST_F(RatingTest, OptOutWhenTheSettingsOfferIt) {
    app->settings->t["allow_rating_optout"] = true;
    app->settings->t["ask_for_rating_freq_mod"] = 1;
    EXPECT_EQ(rating().checkForRatingPopup(), true);
    answer("Yes!");
    ASSERT_EQ(app->alert().current()->buttons.size(), 3u);
    answer("Don't ask again");
    EXPECT_TRUE(rating().record().optedOut);
    EXPECT_FALSE(rating().checkForRatingPopup().has_value());
}

// One start-up check and five more give 6. The file is replaced with a count of 900 that must not
// be believed; the save before holds 5, and the new start-up check brings it back to 6.
TEST_F(RatingTest, ADamagedDocumentGivesBackTheSaveBeforeItThenStartsAfresh) {
    for (int i = 0; i < 5; ++i) rating().checkForRatingPopup();
    const int saved = rating().record().numberOfChecks;
    app.reset();
    std::ofstream(dir.sub("documents/rating.txt")) << "{\"numberOfChecks\": 900}";
    start();
    // The save before the damaged one, plus the title's check at start-up.
    EXPECT_EQ(rating().record().numberOfChecks, saved - 1 + 1);
    app.reset();
    for (const char* name : {"documents/rating.txt", "documents/____prev_rating.txt"})
        std::ofstream(dir.sub(name)) << "{\"numberOfChecks\": 900}";
    start();
    // Both pairs untrusted, so counted from zero.
    EXPECT_EQ(rating().record().numberOfChecks, 1);
}

}  // namespace
