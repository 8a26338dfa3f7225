/*
 * Checks that a puzzle in play outlives the screen and the run. Each test changes a board, ends
 * the screen by leaving, by a restart or by a system event, then opens the same pack and compares
 * the new state report with the one taken before. A restart throws the whole game away and builds
 * another on the same storage, so whatever matches afterwards was read back from what was saved.
 * Saved data that cannot be used is covered too.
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

TEST_F(QuestionTest, ANewPuzzleIsSavedWhenFirstShown) {
    skipTips();
    play(2);
    const eng::Json before = state();
    // Asked for right after the screen opens, with no move made and no timer run, so the save must
    // come from the showing itself.
    auto saved = progress().getQuestionInPlay(*pack(2));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->thingName, answer());
    // A fresh run a moment later, with no leaving: the same puzzle and letters.
    restart();
    skipTips();
    play(2);
    EXPECT_EQ(state()["thing"], before["thing"]);
    EXPECT_EQ(state()["tiles"], before["tiles"]);
}

// Each paid hint's board is saved before its charge: a fresh run right after shows it.
TEST_F(QuestionTest, APaidHintsBoardComesBackInAFreshRun) {
    struct Case {
        const char* hint;
        int64_t coinsLeft;
    };
    // Coins left of 200: the letter and the picture cost 50 each, the removal 75.
    const Case cases[] = {
        {"Reveal a Letter", 150}, {"Remove Letters", 125}, {"Uncover picture", 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        openHints(200);
        tapNamed(c.hint);
        // The frame the hint is charged: a revealed letter is still on its way for 250 ms.
        for (int i = 0; i < 30 && progress().getCoins() == 200; ++i) engine().step();
        // Taken in the frame of the charge. If the coins were saved first, a run ending between
        // the two saves would have paid for nothing.
        const eng::Json board = state();
        restart();
        EXPECT_EQ(progress().getCoins(), c.coinsLeft);
        skipTips();
        play(2);
        for (const char* field : {"thing", "answer", "tiles", "usedRemoveHint", "scratched"})
            EXPECT_EQ(state()[field], board[field]) << field;
        // Drops the saved board so that the next hint starts on a fresh puzzle and not on one with
        // a hint already used.
        progress().clearQuestionInPlay(*pack(2));
        restart();
    }
}

TEST_F(QuestionTest, ALeftPuzzleComesBackAsItWas) {
    skipTips();
    play(2);
    scratch(20);
    const std::string word = answer();
    key(std::string(1, char(std::tolower(word[0]))));
    key(std::string(1, char(std::tolower(word[1]))));
    // Both tiles must have landed, so that the state compared later is one at rest.
    engine().advance(400);
    const eng::Json before = state();
    // The number of scratched splotches alone would not tell which ones are gone, so the marks on
    // the cover are kept as well.
    const auto coverBefore = coverMarks();
    const float meterBefore = dynamic_cast<game::ScratchMeter&>(*one("scratch meter")).maskX();

    tapNamed("back button");
    engine().advance(1000);
    EXPECT_NE(state()["scene"], "scene_question");
    restart();
    skipTips();
    play(2);
    const eng::Json after = state();
    for (const char* field :
         {"thing", "scratched", "answer", "tiles", "usedRemoveHint", "meterOut"})
        EXPECT_EQ(after[field], before[field]) << field;
    expectCover(coverBefore);
    EXPECT_FLOAT_EQ(dynamic_cast<game::ScratchMeter&>(*one("scratch meter")).maskX(), meterBefore);
    // The placed tiles sit in their wells.
    for (const auto& t : after["tiles"]) {
        // Tiles still in the rack have no well to be compared with.
        if (t["whereUsed"].get<int>() < 1) continue;
        // Tile and well are both turned into content coordinates, since their own x and y count
        // from whatever group holds them.
        eng::Point tile =
            one("tile " + std::to_string(t["index"].get<int>()))->localToContent(0, 0);
        eng::Point well =
            one("well " + std::to_string(t["whereUsed"].get<int>()))->localToContent(0, 0);
        EXPECT_NEAR(tile.x, well.x, 0.5);
        // A tile at rest has a y one unit less than its well's.
        EXPECT_NEAR(tile.y, well.y - 1, 0.5);
    }
}

// Well before the five-second save: the game suspended (and then killed) or its window closed.
TEST_F(QuestionTest, ThePuzzleInPlayIsSavedWhenTheGameIsSuspendedOrClosed) {
    for (auto type : {eng::InputEvent::Type::kSuspend, eng::InputEvent::Type::kQuit}) {
        SCOPED_TRACE(type == eng::InputEvent::Type::kSuspend ? "suspended" : "closed");
        skipTips();
        play(2);
        scratch(7);
        key(std::string(1, char(std::tolower(answer()[0]))));
        engine().advance(400);
        const eng::Json before = state();
        ASSERT_EQ(before["scratched"], 7);
        const auto cover = coverMarks();
        eng::InputEvent event;
        event.type = type;
        engine().inject(event);
        // One frame is all the game gets to handle the event; nothing after it may be needed for
        // the save.
        engine().step();
        restart();
        skipTips();
        play(2);
        for (const char* field : {"thing", "scratched", "answer", "tiles"})
            EXPECT_EQ(state()[field], before[field]) << field;
        expectCover(cover);
        // Without this the second event would open the board left by the first, and seven more
        // scratches would not make a count of 7.
        progress().clearQuestionInPlay(*pack(2));
        restart();
    }
}

TEST_F(QuestionTest, ASavedPuzzleThatDoesNotFitIsDroppedOrStartedAfresh) {
    skipTips();
    auto second = pack(2);
    std::vector<game::SavedTile> tiles;
    // Twelve tiles that all say Q, in no well.
    for (int i = 1; i <= 12; ++i) tiles.push_back({i, "Q", 0, -1});
    // A thing the pack does not hold: a new one is chosen.
    game::Thing gone;
    gone.name = "NOSUCHTHING";
    progress().saveQuestionInPlay(*second, gone, tiles, {}, "___", false, 324, 1);
    play(2);
    EXPECT_TRUE(second->findThingByName(answer()));
    // The saved record held no splotches at all, so a whole cover shows that nothing of it was
    // used.
    EXPECT_EQ(state()["scratched"], 0);
    tapNamed("back button");
    engine().advance(1000);

    // Its own thing, but tiles that cannot spell it: the same thing, afresh.
    auto thing = second->things[0];
    // The name is real this time and the blank answer has its length, so it is the tiles that rule
    // the record out.
    progress().saveQuestionInPlay(*second, *thing, tiles, {}, std::string(thing->name.size(), '_'),
                                  false, 324, 1);
    play(2);
    EXPECT_EQ(answer(), thing->name);
    std::string letters;
    for (const auto& t : stateTiles()) letters += t["letter"].get<std::string>();
    // Looks for the word's letters among the new tiles, which a rack of twelve Qs would not hold.
    for (char c : thing->name) EXPECT_NE(letters.find(c), std::string::npos);
}

TEST_F(QuestionTest, APictureThatCannotLoadLeavesAndKeepsTheSavedPuzzle) {
    skipTips();
    auto second = pack(2);
    play(2);
    scratch(5);
    const std::string thing = answer();
    tapNamed("back button");
    engine().advance(1000);
    // This is the pack's own entry, so changing its image changes what the screen will try to
    // load; the true name is kept and put back at the end.
    auto saved = second->findThingByName(thing);
    const std::string image = saved->image;
    saved->image = "no_such_picture.jpg";
    current().pack = second;
    engine().scenes().gotoScene("scene_question");
    engine().advance(300);
    EXPECT_NE(state()["scene"], "scene_question");
    auto kept = progress().getQuestionInPlay(*second);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->thingName, thing);
    // The record lists the splotches still in place: 324 - 5 = 319. The failed opening must not
    // have written over it.
    EXPECT_EQ(kept->splotches.size(), 319u);
    saved->image = image;
}

}  // namespace
