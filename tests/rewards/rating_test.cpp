#include "rewards/rating.hpp"

#include <gtest/gtest.h>

using game::RatingRecord;

TEST(RatingRecord, DamagedFieldsTakeDefaults) {
    auto r = RatingRecord::fromJson(eng::Json::parse(
        R"({"numberOfChecks": "7", "optedOut": 1, "saidDontLike": true, "alreadyRated": null})"));
    EXPECT_EQ(r.numberOfChecks, 0);
    EXPECT_FALSE(r.optedOut);
    EXPECT_TRUE(r.saidDontLike);
    EXPECT_FALSE(r.alreadyRated);
    EXPECT_EQ(RatingRecord::fromJson(eng::Json::array()).numberOfChecks, 0);
    EXPECT_EQ(RatingRecord::fromJson(eng::Json{{"numberOfChecks", -3}}).numberOfChecks, 0);

    RatingRecord kept{23, true, false, true};
    auto back = RatingRecord::fromJson(kept.toJson());
    EXPECT_EQ(back.numberOfChecks, 23);
    EXPECT_TRUE(back.optedOut);
    EXPECT_TRUE(back.alreadyRated);
}

TEST(RatingCheck, AsksOnEveryTwelfthCountedCheck) {
    RatingRecord r;
    std::vector<int> asked;
    for (int i = 1; i <= 40; ++i)
        if (game::countRatingCheck(r, 12).value()) asked.push_back(i);
    EXPECT_EQ(asked, (std::vector<int>{12, 24, 36}));
    EXPECT_EQ(r.numberOfChecks, 40);
}

TEST(RatingCheck, FrequencyOneAsksEveryTimeAndBadFrequencyFallsBack) {
    RatingRecord r;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(game::countRatingCheck(r, 1).value());
    RatingRecord z;
    int asked = 0;
    for (int i = 0; i < 24; ++i) asked += game::countRatingCheck(z, 0).value();
    EXPECT_EQ(asked, 2);
}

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
