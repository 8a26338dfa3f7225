#include "gameplay/gameplay_utils.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "content/thing.hpp"
#include "engine/stage.hpp"
#include "support/game_fixture.hpp"
#include "toolkit/log.hpp"

namespace {

using game::GameplayUtils;
using game::Tile;
using testing_support::GameFixture;

TEST(ReplaceChar, ReplacesOneBasedPositionsOnly) {
    struct Case {
        const char* text;
        int position;
        char c;
        const char* expected;
    };
    const Case cases[] = {{"____", 1, 'A', "A___"},  {"____", 4, 'Z', "___Z"},
                          {"AB_D", 3, 'C', "ABCD"},  {"ABCD", 2, '_', "A_CD"},
                          {"ABCD", 0, 'X', "ABCD"},  {"ABCD", 5, 'X', "ABCD"},
                          {"ABCD", -1, 'X', "ABCD"}, {"", 1, 'X', ""}};
    for (const Case& c : cases)
        EXPECT_EQ(game::replace_char(c.text, c.position, c.c), c.expected)
            << c.text << " " << c.position;
}

TEST(ScratchMeterMask, SlidesFourPointOhFourUnitsAPoint) {
    const std::pair<double, float> cases[] = {
        {100, 0}, {75, -101}, {50, -202}, {0, -404}, {99, -4.04f}};
    for (auto [percent, offset] : cases)
        EXPECT_NEAR(game::ScratchMeter::maskOffsetFor(percent), offset, 1e-4) << percent;
}

class BoardTest : public ::testing::Test {
  protected:
    GameFixture g;
    eng::Scope scope{g.engine()};
    GameplayUtils& board() { return *g.game().gameplayUtils; }
    std::shared_ptr<eng::Group> wellRow, rack;
    int finished = 0, wrongRows = 0;

    // A board for the answer, with the tiles' letters given or drawn from the pool.
    void makeBoard(const std::string& answer, std::string letters = "") {
        auto thing = std::make_shared<game::Thing>();
        thing->name = answer;
        g.game().currentThing = thing;
        wellRow = std::make_shared<eng::Group>();
        rack = std::make_shared<eng::Group>();
        wellRow->y = 300;
        g.engine().stage().scenes().insert(wellRow);
        g.engine().stage().scenes().insert(rack);
        std::vector<eng::ObjectPtr> wells;
        for (size_t i = 0; i < answer.size(); ++i) {
            auto well = std::make_shared<eng::Rect>(33, 33);
            well->x = 40 + 33 * float(i);
            wellRow->insert(well);
            wells.push_back(well);
        }
        // As the question screen does, the finish stops the board.
        board().initialize(
            wells, {},
            [this] {
                ++finished;
                board().stop();
            },
            [this] { ++wrongRows; });
        for (int i = 1; i <= 12; ++i) {
            std::string letter = letters.empty() ? board().getRandomLetterForTile(i)
                                                 : letters.substr(size_t(i - 1), 1);
            float x = 30 + 43 * float((i - 1) % 6), y = 400 + 43 * float((i - 1) / 6);
            board().disobj_tiles.push_back(board().makeTile(scope, *rack, i, letter, 43, x, y));
        }
        board().start();
    }

    Tile& tile(int index) { return *board().disobj_tiles.at(size_t(index - 1)); }

    void tapTile(int index) {
        Tile& t = tile(index);
        eng::Point p = t.localToContent(0, 0);
        g.tap(p.x, p.y);
    }

    // A tile of the rack carrying that letter and in that state.
    int tileWith(char letter, int state = game::TILE_STATE_UNUSED) {
        for (const auto& t : board().disobj_tiles)
            if (t->letter[0] == letter && t->state == state) return t->index;
        return 0;
    }
};

TEST_F(BoardTest, TheTilesHoldTheAnswerAndTheRightNumberOfDecoys) {
    for (const std::string answer : {"ELEPHANT", "CAT", "BALLOON"}) {
        makeBoard(answer);
        EXPECT_TRUE(board().letterPool().empty());
        std::map<char, int> letters;
        for (const auto& t : board().disobj_tiles) {
            ASSERT_EQ(t->letter.size(), 1u);
            ASSERT_TRUE(t->letter[0] >= 'A' && t->letter[0] <= 'Z');
            ++letters[t->letter[0]];
        }
        for (char c : answer) EXPECT_GE(letters[c]--, 1) << answer << " needs " << c;
        int decoys = 0;
        for (auto& [c, n] : letters) decoys += n;
        EXPECT_EQ(decoys, 12 - int(answer.size())) << answer;
        EXPECT_EQ(board().current_user_answer, std::string(answer.size(), '_'));
        EXPECT_TRUE(board().inPlay);
        for (auto& t : board().disobj_tiles) t->destroy();
        board().disobj_tiles.clear();
    }
}

// Told once, when the last of the tiles on their way has landed, and never for the answer.
TEST_F(BoardTest, AFullWrongRowIsToldOnceWhenItsLastTileLands) {
    makeBoard("CAT", "CATXYZQWERTY");
    for (int index : {tileWith('C'), tileWith('A'), tileWith('X')}) tapTile(index);
    EXPECT_EQ(board().current_user_answer, "CAX");
    EXPECT_EQ(wrongRows, 0) << "the tiles are still on their way";
    g.engine().advance(300);
    EXPECT_EQ(wrongRows, 1);
    EXPECT_EQ(board().current_user_answer, "CAX");
    tapTile(tileWith('X', game::TILE_STATE_USED_BY_PLAYER));
    g.engine().advance(300);
    tapTile(tileWith('T'));
    g.engine().advance(300);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(wrongRows, 1);
}

TEST_F(BoardTest, EveryLetterFitsInsideItsTileAndItsWell) {
    // The tile's frame (2.5 units) and the well's rim (1 unit), and a unit of face clear of each.
    constexpr float kTileRim = 3.5f, kWellRim = 2;
    auto expectInside = [](const eng::Bounds& letter, const eng::Bounds& box, float rim,
                           const char* where) {
        SCOPED_TRACE(where);
        EXPECT_GE(letter.xMin, box.xMin + rim);
        EXPECT_LE(letter.xMax, box.xMax - rim);
        const float middle = (letter.yMin + letter.yMax) / 2;
        EXPECT_GT(middle, box.yMin + rim);
        EXPECT_LT(middle, box.yMax - rim);
    };
    for (const std::string letters : {"ABCDEFGHIJKL", "MNOPQRSTUVWX", "YZWMYZWMYZWM"}) {
        makeBoard("ABCDEFGH", letters);
        for (const auto& t : board().disobj_tiles) {
            SCOPED_TRACE(t->letter);
            expectInside(t->letter_obj->contentBounds(), t->buttonFrame->contentBounds(), kTileRim,
                         "in the rack");
            t->sendToWell(1, game::TILE_STATE_USED_BY_PLAYER, true);
            expectInside(t->letter_obj->contentBounds(),
                         board().disobj_answered_letter_wells[0]->contentBounds(), kWellRim,
                         "in a well");
        }
        for (auto& t : board().disobj_tiles) t->destroy();
        board().disobj_tiles.clear();
        wellRow->removeSelf();
        rack->removeSelf();
    }
}

TEST_F(BoardTest, ATapFliesATileIntoTheLeftmostEmptyWellAndAnotherBringsItBack) {
    makeBoard("CAT", "CATXYZQWERTY");
    const size_t mark = g.soundMark();
    tapTile(2);
    EXPECT_EQ(tile(2).state, game::TILE_STATE_USED_BY_PLAYER);
    EXPECT_EQ(tile(2).whereUsed, 1);
    EXPECT_EQ(board().current_user_answer, "A__");
    auto sounds = g.soundsPlayedSince(mark);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sounds/snd_button.mp3"), sounds.end());
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sounds/snd_release.mp3"), sounds.end());
    g.engine().advance(300);
    // At rest in well 1: its centre, one unit up, shrunk to the well, turned once.
    eng::Point at = tile(2).localToContent(0, 0);
    EXPECT_NEAR(at.x, 40, 0.01);
    EXPECT_NEAR(at.y, 299, 0.01);
    EXPECT_NEAR(tile(2).xScale, 33.0 / 43.0, 1e-6);
    EXPECT_EQ(tile(2).rotation, 360);

    tapTile(2);
    EXPECT_EQ(tile(2).state, game::TILE_STATE_UNUSED);
    EXPECT_EQ(tile(2).whereUsed, -1);
    EXPECT_EQ(board().current_user_answer, "___");
    g.engine().advance(300);
    EXPECT_EQ(tile(2).x, tile(2).origX);
    EXPECT_EQ(tile(2).y, tile(2).origY);
    EXPECT_EQ(tile(2).xScale, 1);
    EXPECT_EQ(tile(2).rotation, 0);
}

TEST_F(BoardTest, ATapOnAFullBoardOrDuringAFlightDoesNothing) {
    makeBoard("CAT", "XYZCATQWERTY");
    tapTile(1);
    // Mid-flight (halfway through its spin) the tile ignores taps.
    g.engine().advance(100);
    ASSERT_NE(std::fmod(tile(1).rotation, 360.0f), 0);
    tapTile(1);
    EXPECT_EQ(tile(1).state, game::TILE_STATE_USED_BY_PLAYER);
    tapTile(2);
    tapTile(3);
    g.engine().advance(300);
    EXPECT_EQ(board().current_user_answer, "XYZ");
    const size_t mark = g.soundMark();
    tapTile(4);
    EXPECT_EQ(tile(4).state, game::TILE_STATE_UNUSED);
    EXPECT_EQ(board().current_user_answer, "XYZ");
    auto sounds = g.soundsPlayedSince(mark);
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "sounds/snd_release.mp3"), sounds.end());
}

TEST_F(BoardTest, TheLastLetterSolvesOnlyWhenItsFlightEnds) {
    makeBoard("CAT", "CATXYZQWERTY");
    tapTile(1);
    tapTile(2);
    g.engine().advance(300);
    tapTile(3);
    EXPECT_EQ(board().current_user_answer, "CAT");
    EXPECT_EQ(finished, 0);
    g.engine().advance(200);
    EXPECT_EQ(finished, 0);
    g.engine().advance(100);
    EXPECT_EQ(finished, 1);
}

TEST_F(BoardTest, QuickTapsSolveOnceWhenTheFirstFlightEndsOnACompleteAnswer) {
    makeBoard("CAT", "CATXYZQWERTY");
    tapTile(1);
    tapTile(2);
    tapTile(3);
    g.engine().advance(400);
    EXPECT_EQ(finished, 1);
}

TEST_F(BoardTest, AStoppedBoardNeverCallsTheFinish) {
    makeBoard("CAT", "CATXYZQWERTY");
    tapTile(1);
    tapTile(2);
    tapTile(3);
    board().stop();
    g.engine().advance(400);
    EXPECT_EQ(finished, 0);
    // Out of play, taps do nothing.
    tapTile(3);
    EXPECT_EQ(tile(3).state, game::TILE_STATE_USED_BY_PLAYER);
}

TEST_F(BoardTest, AWrongAnswerDoesNotSolve) {
    makeBoard("CAT", "TACXYZQWERTY");
    for (int i = 1; i <= 3; ++i) tapTile(i);
    g.engine().advance(400);
    EXPECT_EQ(board().current_user_answer, "TAC");
    EXPECT_EQ(finished, 0);
    board().clearPlayerChosenTiles();
    EXPECT_EQ(board().current_user_answer, "___");
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(tile(i).state, game::TILE_STATE_UNUSED);
}

TEST_F(BoardTest, RemovingLettersKeepsOneTilePerEmptyWellEvenForADoubledLetter) {
    // APPLE: the second and third letters are the same.
    makeBoard("APPLE", "PXAPQLPEZYPW");
    board().hideUselessTiles();
    std::string kept;
    for (const auto& t : board().disobj_tiles) {
        if (t->state == game::TILE_STATE_UNUSED) {
            kept += t->letter;
            EXPECT_TRUE(t->isVisible);
        } else {
            EXPECT_EQ(t->state, game::TILE_STATE_REMOVED_BY_COMPUTER);
            EXPECT_FALSE(t->isVisible);
        }
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, "AELPP");
    // The first tiles by index with each letter are the ones kept.
    EXPECT_EQ(tile(1).state, game::TILE_STATE_UNUSED);
    EXPECT_EQ(tile(4).state, game::TILE_STATE_UNUSED);
    EXPECT_EQ(tile(7).state, game::TILE_STATE_REMOVED_BY_COMPUTER);
    // A removed tile is inert.
    tapTile(7);
    EXPECT_EQ(board().current_user_answer, "_____");
}

TEST_F(BoardTest, RemovingLettersTakesBackThePlayersTilesAndSparesTheComputers) {
    makeBoard("APPLE", "PXAPQLPEZYPW");
    tile(3).sendToWell(1, game::TILE_STATE_USED_BY_COMPUTER, true);  // A in well 1
    tapTile(2);                                                      // X into well 2
    board().hideUselessTiles();
    EXPECT_EQ(board().current_user_answer, "A____");
    EXPECT_EQ(tile(3).state, game::TILE_STATE_USED_BY_COMPUTER);
    EXPECT_EQ(tile(2).state, game::TILE_STATE_REMOVED_BY_COMPUTER);
    int unused = 0;
    for (const auto& t : board().disobj_tiles) unused += t->state == game::TILE_STATE_UNUSED;
    EXPECT_EQ(unused, 4);
}

TEST_F(BoardTest, RevealingTakesBackThreePlacedLettersAndPlacesOne) {
    makeBoard("HORSE", "HORSEXYZQWPT");
    for (int i = 1; i <= 3; ++i) tapTile(i);
    g.engine().advance(300);
    ASSERT_EQ(board().current_user_answer, "HOR__");
    EXPECT_TRUE(board().placeOneRandomCorrectTile());
    int byComputer = 0, byPlayer = 0;
    for (const auto& t : board().disobj_tiles) {
        byComputer += t->state == game::TILE_STATE_USED_BY_COMPUTER;
        byPlayer += t->state == game::TILE_STATE_USED_BY_PLAYER;
    }
    EXPECT_EQ(byComputer, 1);
    EXPECT_EQ(byPlayer, 0);
    int letters = 0;
    for (size_t i = 0; i < 5; ++i) {
        if (board().current_user_answer[i] == '_') continue;
        ++letters;
        EXPECT_EQ(board().current_user_answer[i], std::string("HORSE")[i]);
    }
    EXPECT_EQ(letters, 1);
    // A computer's tile is fixed.
    for (const auto& t : board().disobj_tiles) {
        if (t->state != game::TILE_STATE_USED_BY_COMPUTER) continue;
        g.engine().advance(300);
        tapTile(t->index);
        EXPECT_EQ(t->state, game::TILE_STATE_USED_BY_COMPUTER);
    }
}

TEST_F(BoardTest, ARevealedRepeatedLetterGoesToTheLeftmostEmptyWellWithIt) {
    // Only the Ps of APPLE are left to reveal: the first goes to well 2, the next to well 3.
    makeBoard("APPLE", "APPLEXYZQWRT");
    tile(1).sendToWell(1, game::TILE_STATE_USED_BY_COMPUTER, true);
    tile(4).sendToWell(4, game::TILE_STATE_USED_BY_COMPUTER, true);
    tile(5).sendToWell(5, game::TILE_STATE_USED_BY_COMPUTER, true);
    ASSERT_TRUE(board().placeOneRandomCorrectTile());
    EXPECT_EQ(board().current_user_answer, "AP_LE");
    ASSERT_TRUE(board().placeOneRandomCorrectTile());
    EXPECT_EQ(board().current_user_answer, "APPLE");
    EXPECT_EQ(finished, 0);
    g.engine().advance(300);
    EXPECT_EQ(finished, 1) << "the revealed last letter solves when its flight ends";
    // With every well the computer's, a further reveal finds nothing to do.
    EXPECT_FALSE(board().placeOneRandomCorrectTile());
}

TEST_F(BoardTest, TypingTapsTheFirstRackTileWithTheLetterAndBackspaceTheLatest) {
    makeBoard("CAT", "XAXCATQWERTY");
    EXPECT_TRUE(board().typeLetter('A'));
    EXPECT_EQ(tile(2).whereUsed, 1);
    EXPECT_TRUE(board().typeLetter('C'));
    EXPECT_EQ(tile(4).whereUsed, 2);
    EXPECT_FALSE(board().typeLetter('Z')) << "no such tile";
    g.engine().advance(300);
    EXPECT_TRUE(board().typeBackspace());
    EXPECT_EQ(tile(4).state, game::TILE_STATE_UNUSED);
    EXPECT_EQ(board().current_user_answer, "A__");
    g.engine().advance(50);
    // The tile flying home cannot be typed again until it lands; the next C can.
    EXPECT_FALSE(board().typeLetter('C'));
    g.engine().advance(300);
    EXPECT_TRUE(board().typeLetter('C'));
    board().stop();
    EXPECT_FALSE(board().typeLetter('T'));
    EXPECT_FALSE(board().typeBackspace());
}

TEST_F(BoardTest, TheCreditLineFollowsThePicturesSource) {
    game::Thing thing;
    thing.name = "OWL";
    thing.copyright = "(c) Someone";
    struct Case {
        int source;
        std::string expected;
    };
    const Case cases[] = {
        {game::SOURCE_STOCK_FREE_IMAGES, "(c) Someone | Stock Free Images"},
        {game::SOURCE_OPENPHOTO, "(c) Someone - Open Photo"},
        {game::SOURCE_PUBLICDOMAINPICTURES, "(c) Someone - Public Domain Pictures"},
        {game::SOURCE_DEPOSITPHOTOS, "(c) Someone - Deposit Photos"},
        {game::SOURCE_FOTOLIA, "(c) Someone - Fotolia.com"},
        {game::SOURCE_NONE, "Glimmerlo"},
        {game::SOURCE_FLICKR, "ERROR"},
        {77, "ERROR"},
    };
    for (const Case& c : cases) {
        thing.source = c.source;
        EXPECT_EQ(board().getCopyrightString(thing), c.expected) << c.source;
    }
}

TEST_F(BoardTest, TheCoinIconPopsWhenItsAmountChangesAndActsOnATap) {
    int taps = 0;
    auto icon = board().makeCoinStackIcon(g.engine().stage().scenes(), "25", [&] { ++taps; });
    icon->x = 100;
    icon->y = 100;
    EXPECT_EQ(icon->getCoinAmountDisplayed(), "25");
    icon->updateCoinAmount("30", scope);
    EXPECT_EQ(icon->getCoinAmountDisplayed(), "30");
    EXPECT_EQ(icon->coins, "25");
    g.engine().advance(150);
    EXPECT_NEAR(icon->xScale, 1.2, 0.02);
    g.engine().advance(170);
    EXPECT_NEAR(icon->xScale, 1.0, 1e-6);
    g.tap(100, 100);
    EXPECT_EQ(taps, 1);

    auto quiet = board().makeCoinStackIcon(g.engine().stage().scenes(), "price", nullptr);
    quiet->x = 200;
    quiet->y = 200;
    EXPECT_FALSE(g.engine().stage().dispatchTouch({eng::TouchPhase::Began, 200, 200}));
}

}  // namespace
