// The pack chooser built from the modules it takes (the coin shop, the reminders and the rating
// page among them), with empty stand-ins for the title and the question screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "content/gamedata.hpp"
#include "content/pack.hpp"
#include "gameplay/current_puzzle.hpp"
#include "menus/scene_choose_pack.hpp"
#include "rewards/coins_popup.hpp"
#include "rewards/notification_utils.hpp"
#include "rewards/rating.hpp"
#include "support/stand_in_screen.hpp"
#include "support/state_fixture.hpp"
#include "toolkit/colors.hpp"

namespace {

// Holds one run of the game at a time. The scenes are made on demand by registered factories, so a
// test sets up progress, settings or the current pack first and then opens the chooser.
class ChooserTest : public testing_support::StateFixture {
  protected:
    static constexpr const char* kRatePage =
        "http://www.glimmerlo.example/vek_rate_this.jsp?av=126";

    // This and the session are plain members, so they outlive a reload, unlike the three modules
    // below.
    game::CurrentPuzzle current;
    testing_support::RecordingSession session;
    std::unique_ptr<game::Rating> rating;
    std::unique_ptr<game::NotificationUtils> notifications;
    std::unique_ptr<game::CoinsPopup> coinShop;

    ChooserTest() { load(); }
    // The modules have to go here, while the fixture's state still exists: once this destructor is
    // done, a virtual call from the base no longer reaches this class's dropModules().
    ~ChooserTest() override { dropModules(); }

    // The chooser's modules and screens on the state beneath them, the title showing.
    void load() {
        testing_support::StateModules& s = m();
        rating = std::make_unique<game::Rating>(engine(), alert(), s.saver, s.settings,
                                                [] { return std::string(kRatePage); });
        notifications = std::make_unique<game::NotificationUtils>(engine(), s.settings, s.progress,
                                                                  std::nullopt);
        // Built after the rating, which it is given by reference.
        coinShop = std::make_unique<game::CoinsPopup>(
            game::ShopModules{s.kit.widgets, s.kit.screen, s.kit.skin, s.kit.buttons, s.progress,
                              s.settings, *rating, session});
        eng::SceneManager& scenes = engine().scenes();
        scenes.registerScene("scene_choose_level", [this] {
            // Fetches the modules again at each build of the scene, because the reference taken in
            // load() belongs to that call and is gone by then.
            testing_support::StateModules& s = m();
            return std::make_unique<game::SceneChoosePack>(game::ChooserModules{
                engine(), s.kit.screen, current, s.gamedata, s.progress, s.settings, s.kit.sounds,
                s.kit.toast, s.utils, s.kit.widgets, *coinShop, *notifications, *rating});
        });
        registerStandIns(scenes, {"scene_title", "scene_question"});
        advance(300);  // a button takes no tap in its first double-tap guard of the run
        scenes.gotoScene("scene_title");
        advance(100);
    }
    // Scenes go first, since the chooser was handed these modules; the coin shop goes before the
    // rating it refers to. Resetting an empty pointer does nothing, so a second call is harmless.
    void dropModules() override {
        engine().scenes().clear();
        coinShop.reset();
        notifications.reset();
        rating.reset();
    }
    // Another run of the game on the same documents folder.
    void reload() {
        // The state has to be new before load() builds modules on it.
        restart();
        load();
    }

    // Opens the chooser as if coming back from a pack (or from the title).
    void openChooser(int fromPack = 0) {
        // Pack numbers start at 1 and the vector at 0, so pack 7 is packs[6]; 0 stands for no
        // pack.
        current.pack = fromPack ? m().gamedata.packs[fromPack - 1] : nullptr;
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(engine().scenes().gotoScene("scene_choose_level"));
    }
    // Null when no chooser exists, so helpers such as scrollY() may be used only after
    // openChooser().
    game::SceneChoosePack* chooser() {
        return dynamic_cast<game::SceneChoosePack*>(engine().scenes().find("scene_choose_level"));
    }
    float scrollY() { return chooser()->list()->scrollY(); }
    // Rows count from 1: row 1 is at 0, row 6 at five row heights.
    float rowTop(int row) { return float(row - 1) * game::kPackRowHeight; }
    // A point on the list's visible area.
    float listX() { return 160; }
    float listY() { return 115; }
};

TEST_F(ChooserTest, ReturningFromAPackScrollsItToTheTop) {
    struct Case {
        int pack, row;
        double ms;
    } cases[] = {{7, 7, 1000}, {2, 2, 600}};
    for (const Case& c : cases) {
        openChooser(c.pack);
        // Samples 100 ms before the scroll's end and again 50 ms after it, which pins the duration
        // as well as the place.
        advance(c.ms - 100);
        EXPECT_LT(scrollY(), rowTop(c.row)) << c.pack;
        advance(150);
        EXPECT_FLOAT_EQ(scrollY(), rowTop(c.row)) << c.pack;
        // Leaving for the title makes the next pass a new arrival.
        engine().scenes().gotoScene("scene_title");
        advance(50);
    }
}

TEST_F(ChooserTest, ReturningFromTheLastPackAimsAtTheRowBeforeIt) {
    openChooser(11);
    advance(1100);
    auto* list = chooser()->list();
    // The list can't scroll past its end, so row 10 reaches the top only if enough lies below it.
    EXPECT_FLOAT_EQ(scrollY(), std::min(rowTop(10), list->maxScrollY()));
    // Row 11 and the rate row are on screen.
    EXPECT_TRUE(find("pack 11"));
    EXPECT_TRUE(find("rate row"));
}

TEST_F(ChooserTest, FirstVisitStartsAtRowSixAndScrollsBack) {
    openChooser();
    // Read before any time passes: the jump to row 6 is part of opening, not of the scroll that
    // follows.
    EXPECT_FLOAT_EQ(scrollY(), rowTop(6));
    advance(500);
    EXPECT_GT(scrollY(), 0);
    advance(550);
    EXPECT_FLOAT_EQ(scrollY(), 0);
}

TEST_F(ChooserTest, RowsShowEachPacksTitleAndProgress) {
    openChooser();
    // Waits out the 1000 ms scroll back to the top, so that row 1 is on screen.
    advance(1100);
    EXPECT_TRUE(showsText("Choose a Level"));
    EXPECT_TRUE(showsText(m().gamedata.packs[0]->displayName));
    EXPECT_TRUE(showsText("Solved 0 of 50 pics"));
    EXPECT_TRUE(find("coins"));
    EXPECT_TRUE(find("back button"));
}

TEST_F(ChooserTest, ACompletedPackShowsItsCountInGreen) {
    auto& pack = *m().gamedata.packs[0];
    // All solves are recorded before the chooser opens, so its rows are built with the final
    // count.
    for (const auto& thing : pack.things) m().progress.recordSolve(pack, *thing, 90, 5);
    openChooser(2);
    advance(700);
    // Reads the text from the row's own group, because a search of the whole screen couldn't tell
    // which row a count belongs to. It returns null if the row has no text that starts with
    // "Solved ".
    auto statusOf = [&](size_t row) -> std::shared_ptr<eng::Text> {
        for (const auto& child : chooser()->list()->rowGroup(row)->children())
            if (auto text = std::dynamic_pointer_cast<eng::Text>(child))
                if (text->text().rfind("Solved ", 0) == 0) return text;
        return nullptr;
    };
    auto done = statusOf(1), open = statusOf(2);
    ASSERT_TRUE(done && open);
    EXPECT_EQ(done->text(), "Solved 50 of 50 pics");
    EXPECT_FLOAT_EQ(done->color.g, game::colors::kGreen.g);
    EXPECT_FLOAT_EQ(done->color.r, game::colors::kGreen.r);
    EXPECT_EQ(open->text(), "Solved 0 of 50 pics");
    EXPECT_FLOAT_EQ(open->color.b, game::colors::kYellow.b);
}

TEST_F(ChooserTest, ATapInTheFirstHalfSecondOpensNothing) {
    // The first tap ends 100 ms after opening and is given until 400 ms to take effect. The
    // second, at the same point, starts at 800 ms, so the first failed because of its time and not
    // its place.
    openChooser(2);
    touch(eng::TouchPhase::kBegan, listX(), listY(), listX(), listY());
    advance(100);
    touch(eng::TouchPhase::kEnded, listX(), listY(), listX(), listY());
    advance(300);
    EXPECT_EQ(scene(), "scene_choose_level");
    advance(400);
    touch(eng::TouchPhase::kBegan, listX(), listY(), listX(), listY());
    advance(50);
    touch(eng::TouchPhase::kEnded, listX(), listY(), listX(), listY());
    advance(200);
    EXPECT_EQ(scene(), "scene_question");
    EXPECT_NE(current.pack, nullptr);
}

TEST_F(ChooserTest, ADragScrollsTheListAndOpensNothing) {
    openChooser();
    advance(1100);
    ASSERT_FLOAT_EQ(scrollY(), 0);
    float x = listX(), y = listY();
    touch(eng::TouchPhase::kBegan, x, y, x, y);
    for (int i = 1; i <= 10; ++i) {
        advance(17);
        // The last two arguments stay at the point where the finger went down. The finger rises 8
        // at a time, 80 in all.
        touch(eng::TouchPhase::kMoved, x, y - 8.0f * i, x, y);
    }
    touch(eng::TouchPhase::kEnded, x, y - 80, x, y);
    advance(300);
    // Less than the full 80 is accepted, so the test doesn't fix how much of the drag is spent
    // before the list follows.
    EXPECT_GT(scrollY(), 60);
    EXPECT_EQ(scene(), "scene_choose_level");
}

class ChooserDrawingTest : public ChooserTest {
  protected:
    void SetUp() override {
        // The base constructor has already loaded a run without drawing, so the flag is set and
        // the run started over.
        drawFrames = true;
        reload();
    }
};

TEST_F(ChooserDrawingTest, AStillListDrawsNothingAndADragDrawsAgain) {
    openChooser();
    advance(1100);
    // Counted after the opening scroll is over, since that scroll draws frames of its own.
    const uint64_t settled = engine().framesDrawn();
    advance(3000);
    EXPECT_EQ(engine().framesDrawn(), settled) << "nothing moves, nothing is drawn";
    float x = listX(), y = listY();
    touch(eng::TouchPhase::kBegan, x, y, x, y);
    frame();
    EXPECT_EQ(engine().framesDrawn(), settled) << "a finger put down shows nothing yet";
    touch(eng::TouchPhase::kMoved, x, y - 30, x, y);
    frame();
    EXPECT_EQ(engine().framesDrawn(), settled + 1) << "the list moved";
    touch(eng::TouchPhase::kEnded, x, y - 30, x, y);
    // Leaves time for any motion after the release to die down before the count is taken again.
    advance(3000);
    const uint64_t still = engine().framesDrawn();
    advance(1000);
    EXPECT_EQ(engine().framesDrawn(), still);
}

TEST_F(ChooserTest, TheRateRowOpensTheRatingPage) {
    // Coming from the last pack scrolls to the list's end, where the rate row is.
    openChooser(11);
    advance(1100);
    ASSERT_TRUE(tap("rate row"));
    advance(200);
    const auto& urls = engine().services().openedUrls();
    ASSERT_FALSE(urls.empty());
    // Only the page name is compared, not the whole address.
    EXPECT_NE(urls.back().find("vek_rate_this.jsp?"), std::string::npos);
    EXPECT_EQ(scene(), "scene_choose_level");
}

TEST_F(ChooserTest, TheRateRowsLinesFitInsideTheRow) {
    // Applies to the left and right edges; above and below, a line need only stay within the row.
    constexpr float kMargin = 8;
    openChooser(11);
    advance(1100);
    auto row = find("rate row");
    ASSERT_TRUE(row);
    // The whole row is on screen at the end of the list.
    EXPECT_FLOAT_EQ(row->width, chooser()->list()->options().width);
    EXPECT_FLOAT_EQ(row->height, game::kRateRowHeight);
    auto all = engine().stage().describeVisible();
    for (const char* text : {"Click here to rate this game!", "If enough of you really like it,",
                             "we'll add more soon!"}) {
        SCOPED_TRACE(text);
        auto line = std::find_if(all.begin(), all.end(), [&](auto& o) { return o.text == text; });
        // Stops here if the line isn't visible, as the checks below read through the iterator.
        ASSERT_NE(line, all.end());
        EXPECT_GE(line->x, row->x + kMargin);
        EXPECT_LE(line->x + line->width, row->x + row->width - kMargin);
        EXPECT_GE(line->y, row->y);
        EXPECT_LE(line->y + line->height, row->y + row->height);
    }
}

TEST_F(ChooserTest, TheBackButtonGoesToTheTitle) {
    openChooser();
    advance(600);
    ASSERT_TRUE(tap("back button"));
    // No time passes between the tap and this check, so the scene must change within the tap
    // itself.
    EXPECT_EQ(scene(), "scene_title");
}

TEST_F(ChooserTest, TheGiveAwayIsPaidOnceEver) {
    // Set before opening, as the coins are credited during the showing itself.
    settings().t["coins_to_give_away_free"] = 300;
    openChooser();
    // Credited as the chooser shows; the toast tells of it a moment later.
    EXPECT_EQ(m().progress.getCoins(), 300);
    EXPECT_FALSE(kit().toast.current());
    advance(520);
    ASSERT_TRUE(kit().toast.current());
    EXPECT_TRUE(showsText("Congratulations! You've been awarded 300 free coins!"));
    // A second visit in the same run must not pay again.
    engine().scenes().gotoScene("scene_title");
    openChooser();
    advance(600);
    EXPECT_EQ(m().progress.getCoins(), 300);
    reload();
    // The offer is made again in the new run; otherwise an unchanged balance would prove nothing.
    // What blocks a second payment has to come from the saved documents.
    settings().t["coins_to_give_away_free"] = 300;
    openChooser();
    advance(600);
    EXPECT_EQ(m().progress.getCoins(), 300);
}

TEST_F(ChooserTest, TheHeaderCoinsFollowTheBalanceWithinASecond) {
    openChooser();
    advance(600);
    // Changes the balance behind the open screen, without showing it again, so the header has to
    // pick up the new value by itself.
    m().progress.setCoins(1234);
    advance(1000);
    EXPECT_TRUE(showsText("1234"));
}

}  // namespace
