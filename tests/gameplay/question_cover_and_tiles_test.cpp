/*
 * Drives the question screen through its cover and its letter tiles, and checks what the player
 * sees, hears and loses. A test opens a puzzle, acts by keys or touches, lets the engine run a set
 * time, and then reads the state report, the display objects or the sounds played since a mark.
 * The cover is made of 324 splotches, so the counts here are taken from that total, and 162 of
 * them is the half at which the meter runs out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "question_fixture.hpp"

namespace {

using namespace question_testing;

// A full row that is not the answer shakes the wells and plays "wrong"; its tiles stay, and one
// letter changed to the right one solves it without either.
TEST_F(QuestionTest, AFullWrongRowShakesAndSaysSoAndTheRightOneDoesNot) {
    skipTips();
    play(2);
    const std::string word = answer();
    // Types the word short of its last letter, so that one more key fills the row. Keys are lower
    // case, hence the tolower.
    for (size_t i = 0; i + 1 < word.size(); ++i) key(std::string(1, char(std::tolower(word[i]))));
    engine().advance(400);
    std::string wrongLetter;
    // The letter must come from a tile still in the rack, or the key would have nothing to place,
    // and must differ from the right last letter, or the row would be solved.
    for (const auto& tile : stateTiles()) {
        const std::string letter = tile["letter"];
        if (tile["state"] == int(game::TileState::kUnused) && letter[0] != word.back())
            wrongLetter = letter;
    }
    ASSERT_FALSE(wrongLetter.empty());
    auto wells = one("wells");
    ASSERT_TRUE(wells);
    // Read once the flights have ended and before any shake, so it is the place the wells must
    // come back to.
    const float restX = wells->x;
    // The farthest the wells go from their place in the next 600 ms, and the sounds played.
    auto watch = [&](const std::string& letter, std::vector<std::string>& sounds) {
        const size_t mark = soundMark();
        key(std::string(1, char(std::tolower(letter[0]))));
        float farthest = 0;
        // Sampled after each frame because a shake ends where it began: a look at the end alone
        // would show no movement.
        for (int i = 0; i < 36; ++i) {
            engine().step();
            farthest = std::max(farthest, std::abs(wells->x - restX));
        }
        sounds = soundsPlayedSince(mark);
        return farthest;
    };
    auto played = [](const std::vector<std::string>& sounds, const std::string& file) {
        return std::find(sounds.begin(), sounds.end(), file) != sounds.end();
    };

    std::vector<std::string> sounds;
    EXPECT_GT(watch(wrongLetter, sounds), 5);
    EXPECT_TRUE(played(sounds, "sounds/wrong.mp3"));
    // The shake has to end exactly in place, or repeated wrong rows would push the wells aside.
    EXPECT_FLOAT_EQ(wells->x, restX);
    const eng::Json wrongRow = state();
    EXPECT_EQ(wrongRow["answer"], word.substr(0, word.size() - 1) + wrongLetter);
    EXPECT_FALSE(wrongRow["solved"].get<bool>());
    EXPECT_TRUE(wrongRow["inPlay"].get<bool>());
    int inWells = 0;
    // A tile's whereUsed is the number of its well, counted from 1; zero or less means it is in no
    // well.
    for (const auto& tile : wrongRow["tiles"]) inWells += tile["whereUsed"].get<int>() > 0;
    EXPECT_EQ(inWells, int(word.size()));

    // Takes back just the wrong last letter; the letters before it stay in their wells, so one
    // right key completes the word.
    key("backspace");
    engine().advance(400);
    EXPECT_EQ(watch(std::string(1, word.back()), sounds), 0);
    EXPECT_FALSE(played(sounds, "sounds/wrong.mp3"));
    EXPECT_TRUE(state()["solved"].get<bool>());
}

// 161 scratched leaves the meter running and one more ends it: 162 of 324 gone is exactly 50 %
// still covered.
TEST_F(QuestionTest, TheMeterRunsOutOnThe162ndSplotchAndThenOnlyClangs) {
    skipTips();
    play(2);
    scratch(161);
    EXPECT_FALSE(state()["meterOut"].get<bool>());
    scratch(1);
    EXPECT_TRUE(state()["meterOut"].get<bool>());
    EXPECT_EQ(state()["scratched"], 162);
    EXPECT_DOUBLE_EQ(state()["covered"].get<double>(), 50);
    EXPECT_EQ(named("splotch").size(), 162u);

    engine().advance(500);
    auto splotch = named("splotch").front();
    size_t mark = soundMark();
    // Hands the touch straight to a splotch that is still in place, so the result depends on the
    // spent meter and not on where a finger lands. The whole list is compared: a clang and no
    // other sound.
    splotch->onTouch({eng::TouchPhase::kBegan, splotch->x, splotch->y});
    auto sounds = soundsPlayedSince(mark);
    EXPECT_EQ(sounds, std::vector<std::string>{"sounds/clang.mp3"});
    engine().advance(500);
    mark = soundMark();
    // With the meter out a moving finger is silent; the clang belongs to the beginning of a touch.
    splotch->onTouch({eng::TouchPhase::kMoved, splotch->x + 1, splotch->y});
    EXPECT_TRUE(soundsPlayedSince(mark).empty());
    EXPECT_EQ(state()["scratched"], 162);
    EXPECT_EQ(named("splotch").size(), 162u);
}

TEST_F(QuestionTest, OneTouchWhereThreeSplotchesOverlapRemovesAllThree) {
    skipTips();
    play(2);
    // Find a point of the cover under exactly three splotches.
    auto cover = one("cover");
    ASSERT_TRUE(cover);
    eng::Bounds box = cover->contentBounds();
    std::optional<eng::Point> found;
    // Walks the cover in half-unit steps, 20 units in from its edges; both loops stop at the first
    // point that fits.
    for (float y = box.yMin + 20; y < box.yMax - 20 && !found; y += 0.5f) {
        for (float x = box.xMin + 20; x < box.xMax - 20 && !found; x += 0.5f) {
            int n = 0;
            for (const auto& hit : engine().stage().hitList(x, y)) n += hit->name == "splotch";
            // Exactly three, so that the counts below are fixed: 3 scratched and 324 - 3 = 321
            // left.
            if (n == 3) found = eng::Point{x, y};
        }
    }
    ASSERT_TRUE(found);
    touch(eng::TouchPhase::kBegan, found->x, found->y);
    EXPECT_EQ(state()["scratched"], 3);
    EXPECT_EQ(named("splotch").size(), 321u);
    touch(eng::TouchPhase::kEnded, found->x, found->y);
}

TEST_F(QuestionTest, ATilePlacedWhileItPopsInEndsAtTheWellsSize) {
    skipTips();
    current().pack = pack(2);
    // The pop-in: 150 ms, the last of the twelve tiles starting 480 ms in.
    for (int frame = 0; frame <= 40; ++frame) {
        // Leaving and coming back builds the screen anew, so each pass presses its tiles at a
        // different frame of the pop-in. Forty frames of about 16.7 ms reach some 667 ms, past the
        // end of the last tile's at 480 + 150 = 630 ms.
        ASSERT_TRUE(engine().scenes().gotoScene("scene_choose_level"));
        ASSERT_TRUE(engine().scenes().gotoScene("scene_question"));
        for (int i = 0; i < frame; ++i) engine().step();
        for (int index : {1, 6, 12}) {
            auto& tile = *scene().board().tiles().at(size_t(index) - 1);
            // As a typed letter or a tap would: only a tile that takes taps.
            if (!tile.takesTaps()) continue;
            tile.press();
            tile.release();
        }
        // Long enough for pop-in and flight both to end, in whichever order; the scale left then
        // must be the one that fits where the tile is, in a well or in the rack.
        engine().advance(1000);
        for (const auto& tile : scene().board().tiles()) {
            const float expected = tile->model().whereUsed > 0 ? game::Tile::kScaleInWell : 1;
            EXPECT_FLOAT_EQ(tile->xScale, expected) << "frame " << frame << ", " << tile->name;
            EXPECT_FLOAT_EQ(tile->yScale, expected) << "frame " << frame << ", " << tile->name;
        }
    }
}

TEST_F(QuestionTest, AFingerDrawnAcrossTheCoverScratchesWhatItPasses) {
    skipTips();
    play(2);
    eng::Bounds box = one("cover")->contentBounds();
    const float y = (box.yMin + box.yMax) / 2;
    touch(eng::TouchPhase::kBegan, box.xMin + 2, y);
    // Moves in steps of 4 units at mid height, as a drag reports its points.
    for (float x = box.xMin + 2; x < box.xMax - 2; x += 4) touch(eng::TouchPhase::kMoved, x, y);
    touch(eng::TouchPhase::kEnded, box.xMax - 2, y);
    const int scratched = state()["scratched"].get<int>();
    EXPECT_GE(scratched, 18);
    // Staying under 162 shows that the meter did not cut the stroke short.
    EXPECT_LT(scratched, 162);
    EXPECT_EQ(int(named("splotch").size()), 324 - scratched);
}

}  // namespace
