/*
 * Plays the letter board through its view: a test builds a board, taps at points on the stage,
 * lets time run and then reads the outcome from the model, the tiles' places and scales, the
 * sounds and the callback counts. makeBoard has an order to keep: the wells enter the stage, the
 * view is initialized with the answer, twelve tiles are made and only then does play start. Tests
 * name tiles by an index from 1, while the containers count from 0. Two tests need no board: one
 * checks the scratch meter's mask offset, the other the credit line for a picture's source.
 */
#include "gameplay/board_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "content/thing.hpp"
#include "engine/stage.hpp"
#include "gameplay/question_layout.hpp"
#include "gameplay/scratch_meter.hpp"
#include "support/input_events.hpp"
#include "support/module_fixture.hpp"
#include "support/played_sounds.hpp"
#include "support/sounds_on_engine.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/log.hpp"
#include "toolkit/utils_random.hpp"
#include "toolkit/widgets.hpp"

namespace {

using game::BoardView;
using game::Tile;

TEST(ScratchMeterMask, SlidesFourPointOhFourUnitsAPoint) {
    // The offset is -4.04 * (100 - percent): 75 percent gives -4.04 * 25 = -101, and a full meter
    // gives 0.
    const std::pair<double, float> cases[] = {
        {100, 0}, {75, -101}, {50, -202}, {0, -404}, {99, -4.04f}};
    for (auto [percent, offset] : cases)
        EXPECT_NEAR(game::ScratchMeter::maskOffsetFor(percent), offset, 1e-4) << percent;
}

// The board on the few modules it takes, in the stage's scenes layer.
class BoardTest : public testing_support::ModuleFixture {
  protected:
    // The order of these members matters: widgets takes the sounds and the fonts, log takes the
    // fonts, and the view takes widgets and the random helper, so each must be built after what it
    // is given.
    game::Fonts fonts{config.platform.name};
    testing_support::SoundsOnEngine sounding{engine(), random, config};
    game::Widgets widgets{engine(), sounding.sounds, fonts};
    game::UtilsRandom utilsRandom{[this](int64_t n) { return random.uniform(n); }};
    game::Log log{
        engine().video(), engine().stage(), engine().transitions(), fonts, config, screen};
    BoardView view{widgets, utilsRandom};
    BoardView& board() { return view; }
    std::shared_ptr<eng::Group> wellRow, rack;
    int finished = 0, wrongRows = 0;

    // A board for the answer, with the tiles' letters given or drawn from the pool.
    void makeBoard(const std::string& answer, std::string letters = "") {
        wellRow = std::make_shared<eng::Group>();
        rack = std::make_shared<eng::Group>();
        wellRow->y = 300;
        engine().stage().scenes().insert(wellRow);
        engine().stage().scenes().insert(rack);
        std::vector<eng::ObjectPtr> wells;
        for (size_t i = 0; i < answer.size(); ++i) {
            auto well = std::make_shared<eng::Rect>(33, 33);
            // Wells stand 33 apart, so on the stage the first has its centre at (40, 300) and the
            // third at (106, 300).
            well->x = 40 + 33 * float(i);
            wellRow->insert(well);
            wells.push_back(well);
        }
        // As the question screen does, the finish stops the board.
        board().initialize(
            answer, wells,
            [this] {
                ++finished;
                board().model().stop();
            },
            [this] { ++wrongRows; });
        for (int i = 1; i <= 12; ++i) {
            // Given letters must number at least twelve; a shorter string would leave a tile
            // without a letter or make substr throw.
            std::string letter = letters.empty() ? board().getRandomLetterForTile()
                                                 : letters.substr(size_t(i - 1), 1);
            // Six to a row, 43 apart: tile 8 has i - 1 = 7, so column 1 and row 1, at x 73 and y
            // 443. The row relies on integer division.
            float x = 30 + 43 * float((i - 1) % 6), y = 400 + 43 * float((i - 1) / 6);
            board().makeTile(scope(), *rack, letter, 43, x, y);
        }
        board().model().start();
    }

    Tile& tile(int index) { return *board().tiles().at(size_t(index - 1)); }

    void tapTile(int index) {
        Tile& t = tile(index);
        // The point is worked out from where the tile is now, so the tap finds it in the rack, in
        // a well or in flight.
        eng::Point p = t.localToContent(0, 0);
        testing_support::tapInFrames(engine(), p.x, p.y);
    }

    const game::BoardTile& model(int index) { return board().model().tile(index); }
    const std::string& spelled() { return board().model().spelled(); }
};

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
    // Together the strings cover the alphabet; the last repeats Y, Z, W and M to fill its twelve
    // tiles.
    for (const std::string letters : {"ABCDEFGHIJKL", "MNOPQRSTUVWX", "YZWMYZWMYZWM"}) {
        makeBoard("ABCDEFGH", letters);
        for (const auto& t : board().tiles()) {
            SCOPED_TRACE(t->letter);
            expectInside(t->letterText->contentBounds(), t->buttonFrame->contentBounds(), kTileRim,
                         "in the rack");
            // Moved at once, so the bounds can be read in the well without letting a flight run.
            t->sendToWell(1, game::TileState::kUsedByPlayer, true);
            expectInside(t->letterText->contentBounds(), board().wells()[0]->contentBounds(),
                         kWellRim, "in a well");
        }
        // makeBoard puts new groups into wellRow and rack, so the old ones must leave the stage
        // first or they would stay on it.
        board().clear();
        wellRow->removeSelf();
        rack->removeSelf();
    }
}

TEST_F(BoardTest, ATapFliesATileIntoTheLeftmostEmptyWellAndAnotherBringsItBack) {
    makeBoard("CAT", "CATXYZQWERTY");
    const size_t mark = audio->calls().size();
    tapTile(2);
    EXPECT_EQ(model(2).state, game::TileState::kUsedByPlayer);
    EXPECT_EQ(model(2).whereUsed, 1);
    EXPECT_EQ(spelled(), "A__");
    auto sounds = testing_support::soundsPlayedSince(*audio, mark);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sounds/snd_button.mp3"), sounds.end());
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sounds/snd_release.mp3"), sounds.end());
    advance(300);
    // At rest in well 1: its centre, one unit up, shrunk to the well, turned once.
    eng::Point at = tile(2).localToContent(0, 0);
    EXPECT_NEAR(at.x, 40, 0.01);
    EXPECT_NEAR(at.y, 299, 0.01);
    // The tile is 43 wide and the well 33, which makes about 0.767.
    EXPECT_NEAR(tile(2).xScale, 33.0 / 43.0, 1e-6);
    EXPECT_EQ(tile(2).rotation, 360);

    tapTile(2);
    EXPECT_EQ(model(2).state, game::TileState::kUnused);
    EXPECT_EQ(model(2).whereUsed, -1);
    EXPECT_EQ(spelled(), "___");
    advance(300);
    // Compared exactly: a tile that lands at home has its first place, scale and rotation back,
    // with no remainder of the flight.
    EXPECT_EQ(tile(2).x, tile(2).origX);
    EXPECT_EQ(tile(2).y, tile(2).origY);
    EXPECT_EQ(tile(2).xScale, 1);
    EXPECT_EQ(tile(2).rotation, 0);
}

TEST_F(BoardTest, ATapOnAFullBoardOrDuringAFlightDoesNothing) {
    makeBoard("CAT", "XYZCATQWERTY");
    tapTile(1);
    // Mid-flight the tile ignores taps.
    advance(100);
    ASSERT_TRUE(model(1).inFlight);
    tapTile(1);
    EXPECT_EQ(model(1).state, game::TileState::kUsedByPlayer);
    // The flight of tile 1 does not block these two: each takes the next empty well at once.
    tapTile(2);
    tapTile(3);
    advance(300);
    EXPECT_EQ(spelled(), "XYZ");
    const size_t mark = audio->calls().size();
    tapTile(4);
    EXPECT_EQ(model(4).state, game::TileState::kUnused);
    EXPECT_EQ(spelled(), "XYZ");
    auto sounds = testing_support::soundsPlayedSince(*audio, mark);
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "sounds/snd_release.mp3"), sounds.end());
}

TEST_F(BoardTest, TheLastLetterSolvesOnlyWhenItsFlightEnds) {
    makeBoard("CAT", "CATXYZQWERTY");
    tapTile(1);
    tapTile(2);
    advance(300);
    tapTile(3);
    // The letter counts as spelled from the take-off, so the row is complete while finished is
    // still 0.
    EXPECT_EQ(spelled(), "CAT");
    EXPECT_EQ(finished, 0);
    advance(200);
    EXPECT_EQ(finished, 0);
    advance(100);
    EXPECT_EQ(finished, 1);
}

TEST_F(BoardTest, RemovedLettersAreHiddenAndInert) {
    makeBoard("APPLE", "PXAPQLPEZYPW");
    board().hideUselessTiles();
    int removed = 0;
    for (const auto& t : board().tiles()) {
        const bool gone = t->model().state == game::TileState::kRemovedByComputer;
        removed += gone;
        EXPECT_EQ(t->isVisible, !gone) << t->index;
    }
    // Twelve tiles less the five that APPLE needs. Tile 7 is the third P, one more than the answer
    // has.
    EXPECT_EQ(removed, 7);
    ASSERT_EQ(model(7).state, game::TileState::kRemovedByComputer);
    tapTile(7);
    EXPECT_EQ(spelled(), "_____");
}

TEST_F(BoardTest, TypingTapsTheFirstRackTileWithTheLetterAndBackspaceTheLatest) {
    makeBoard("CAT", "XAXCATQWERTY");
    // Tiles 2 and 5 both hold an A, and the lower index is taken.
    EXPECT_TRUE(board().typeLetter('A'));
    EXPECT_EQ(model(2).whereUsed, 1);
    EXPECT_TRUE(board().typeLetter('C'));
    EXPECT_EQ(model(4).whereUsed, 2);
    EXPECT_FALSE(board().typeLetter('Z')) << "no such tile";
    advance(300);
    EXPECT_TRUE(board().typeBackspace());
    EXPECT_EQ(model(4).state, game::TileState::kUnused);
    EXPECT_EQ(spelled(), "A__");
    advance(50);
    // The tile flying home cannot be typed again until it lands; the next C can.
    EXPECT_FALSE(board().typeLetter('C'));
    advance(300);
    // Tile 4 holds the only C on this board, so this is the same tile, now landed.
    EXPECT_TRUE(board().typeLetter('C'));
    board().model().stop();
    EXPECT_FALSE(board().typeLetter('T'));
    EXPECT_FALSE(board().typeBackspace());
}

TEST_F(BoardTest, TheCreditLineFollowsThePicturesSource) {
    game::Thing thing;
    thing.name = "OWL";
    thing.copyright = "(c) Someone";
    struct Case {
        game::PictureSource source;
        std::string expected;
    };
    const Case cases[] = {
        {game::PictureSource::kStockFreeImages, "(c) Someone | Stock Free Images"},
        {game::PictureSource::kOpenPhoto, "(c) Someone - Open Photo"},
        {game::PictureSource::kPublicDomainPictures, "(c) Someone - Public Domain Pictures"},
        {game::PictureSource::kDepositPhotos, "(c) Someone - Deposit Photos"},
        {game::PictureSource::kFotolia, "(c) Someone - Fotolia.com"},
        {game::PictureSource::kNone, "Glimmerlo"},
        {game::PictureSource::kFlickr, "ERROR"},
        {game::PictureSource(77), "ERROR"},
    };
    for (const Case& c : cases) {
        thing.source = c.source;
        EXPECT_EQ(game::question::creditLine(thing, log), c.expected) << int(c.source);
    }
}

}  // namespace
