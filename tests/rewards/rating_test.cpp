/*
 * Tests the rating questions from the bottom up: reading a saved record, the rule that counts
 * checks, and the module that asks and stores the answers. A check yields no value once the player
 * has answered for good, false when it was merely counted, and true when the question is due. The
 * module tests run without the title screen, so counts start at 0, and a reload on the same
 * documents shows what was saved.
 */
#include "rewards/rating.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "setup/globals.hpp"
#include "support/state_fixture.hpp"

using game::RatingRecord;

// A field of the wrong type is not converted: the text "7" gives 0 and the number 1 does not count
// as true. Each field is judged alone, so the valid saidDontLike survives among damaged ones.
TEST(RatingRecord, DamagedFieldsTakeDefaults) {
    auto r = RatingRecord::fromJson(eng::Json::parse(
        R"({"numberOfChecks": "7", "optedOut": 1, "saidDontLike": true, "alreadyRated": null})"));
    EXPECT_EQ(r.numberOfChecks, 0);
    EXPECT_FALSE(r.optedOut);
    EXPECT_TRUE(r.saidDontLike);
    EXPECT_FALSE(r.alreadyRated);
    // A document that is no object, or a negative count, also gives zero checks.
    EXPECT_EQ(RatingRecord::fromJson(eng::Json::array()).numberOfChecks, 0);
    EXPECT_EQ(RatingRecord::fromJson(eng::Json{{"numberOfChecks", -3}}).numberOfChecks, 0);

    RatingRecord kept{23, true, false, true};
    auto back = RatingRecord::fromJson(kept.toJson());
    EXPECT_EQ(back.numberOfChecks, 23);
    EXPECT_TRUE(back.optedOut);
    EXPECT_TRUE(back.alreadyRated);
}

// A question falls due when the count is a multiple of the frequency: 12, 24 and 36 within 40
// checks. Calling value() also demands that no check comes back empty.
TEST(RatingCheck, AsksOnEveryTwelfthCountedCheck) {
    RatingRecord r;
    std::vector<int> asked;
    for (int i = 1; i <= 40; ++i)
        if (game::countRatingCheck(r, 12).value()) asked.push_back(i);
    EXPECT_EQ(asked, (std::vector<int>{12, 24, 36}));
    EXPECT_EQ(r.numberOfChecks, 40);
}

// A frequency of 0 can't divide the count, so the default of 12 takes its place and 24 checks give
// two questions.
TEST(RatingCheck, FrequencyOneAsksEveryTimeAndBadFrequencyFallsBack) {
    RatingRecord r;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(game::countRatingCheck(r, 1).value());
    RatingRecord z;
    int asked = 0;
    for (int i = 0; i < 24; ++i) asked += game::countRatingCheck(z, 0).value();
    EXPECT_EQ(asked, 2);
}

// Tries the three flags one at a time through pointers to members. The count stands at 11, so the
// next check would be the twelfth and would ask if the flag were overlooked; instead the result is
// empty and the count stays put.
TEST(RatingCheck, AnAnswerStopsTheCounting) {
    for (auto set :
         {&RatingRecord::optedOut, &RatingRecord::saidDontLike, &RatingRecord::alreadyRated}) {
        RatingRecord r;
        r.numberOfChecks = 11;
        r.*set = true;
        EXPECT_FALSE(game::countRatingCheck(r, 12).has_value());
        EXPECT_EQ(r.numberOfChecks, 11);
    }
}

namespace {

// The questions themselves, on the module with the settings and the saver beneath it.
class RatingTest : public testing_support::StateFixture {
  protected:
    std::unique_ptr<game::Rating> made;

    RatingTest() { load(); }
    void load() {
        // The rating address is passed as a function, so its server parameters are put together
        // when the module calls it and not at construction.
        made = std::make_unique<game::Rating>(engine(), alert(), m().saver, settings(), [this] {
            return m().server.siteURL(game::kAppId + "_rate_this.jsp") + "?" +
                   m().server.getParametersForServer();
        });
    }
    // Another run of the game on the same documents folder.
    void reload() {
        // start() has to come first, because load() builds the module on the saver and settings of
        // the new run.
        start();
        load();
    }
    void dropModules() override { made.reset(); }

    game::Rating& rating() { return *made; }
    // Counts checks up to and including the next question.
    void checkUntilAsked() {
        // Stops after 100 checks, so a module that never asks fails the test and does not hang it.
        for (int i = 0; i < 100 && !alert().current(); ++i) rating().checkForRatingPopup();
        ASSERT_TRUE(alert().current());
    }
    // The 50 ms let the next question appear, such as the one that follows "Yes!".
    void answer(const std::string& button) {
        ASSERT_TRUE(alert().press(button)) << button;
        advance(50);
    }
};

// Two questions in a row: the first sorts out players who dislike the game, the second leads to
// the rating page. The reload proves that the answer and the count of 12 were written to the
// documents.
TEST_F(RatingTest, RateNowEndsTheQuestionsForGood) {
    EXPECT_EQ(rating().record().numberOfChecks, 0);
    checkUntilAsked();
    EXPECT_EQ(rating().record().numberOfChecks, 12);
    EXPECT_EQ(alert().current()->title, "Are you enjoying Glimmerlo?");
    EXPECT_EQ(alert().current()->message, "");
    answer("Yes!");
    auto second = alert().current();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->title, "Rate Glimmerlo now.");
    EXPECT_EQ(second->message, "Thanks for your support!");
    EXPECT_EQ(second->buttons, (std::vector<std::string>{"Rate Now", "Later"}));
    answer("Rate Now");
    EXPECT_TRUE(rating().record().alreadyRated);
    EXPECT_NE(engine().services().openedUrls().back().find("vek_rate_this.jsp?av=126"),
              std::string::npos);
    EXPECT_FALSE(rating().checkForRatingPopup().has_value());
    reload();
    EXPECT_TRUE(rating().record().alreadyRated);
    EXPECT_EQ(rating().record().numberOfChecks, 12);
    EXPECT_EQ(rating().record().toJson()["alreadyRated"], true);
}

// "Later" sets no flag and does not reset the count, so the next question comes at 24.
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
    // Searching from position 0 alone makes this a test that the address begins with "mailto:".
    EXPECT_EQ(mail.rfind("mailto:", 0), 0u) << mail;
    EXPECT_NE(mail.find("Glimmerlo%20Feedback"), std::string::npos) << mail;
    EXPECT_FALSE(rating().checkForRatingPopup().has_value());
}

// With the opt-out allowed, the second question has a third button beside "Rate Now" and "Later".
TEST_F(RatingTest, OptOutWhenTheSettingsOfferIt) {
    settings().t["allow_rating_optout"] = true;
    settings().t["ask_for_rating_freq_mod"] = 1;
    EXPECT_EQ(rating().checkForRatingPopup(), true);
    answer("Yes!");
    ASSERT_EQ(alert().current()->buttons.size(), 3u);
    answer("Don't ask again");
    EXPECT_TRUE(rating().record().optedOut);
    EXPECT_FALSE(rating().checkForRatingPopup().has_value());
}

// Five checks leave 5 in the current file and 4 in the one before. The current file is overwritten
// with a count of 900, so getting 4 shows that the older save was used.
TEST_F(RatingTest, ADamagedDocumentGivesBackTheSaveBeforeItThenStartsAfresh) {
    for (int i = 0; i < 5; ++i) rating().checkForRatingPopup();
    const int saved = rating().record().numberOfChecks;
    // The run ends before the file is changed, so the damage is done between two runs.
    stop();
    std::ofstream(dir.sub("documents/rating.txt")) << "{\"numberOfChecks\": 900}";
    reload();
    // The save before the damaged one.
    EXPECT_EQ(rating().record().numberOfChecks, saved - 1);
    stop();
    for (const char* name : {"documents/rating.txt", "documents/____prev_rating.txt"})
        std::ofstream(dir.sub(name)) << "{\"numberOfChecks\": 900}";
    reload();
    // Both pairs untrusted, so counted from zero.
    EXPECT_EQ(rating().record().numberOfChecks, 0);
}

}  // namespace
