/*
 * Tests display helpers on a running engine: fitting images, laying out repeated images, filling
 * the screen, moving bodies and making list widgets. The expected numbers follow from the image
 * sizes and a screen of 320 by 480, and motion is checked by moving time on. A missing image gives
 * null and leaves nothing on the stage.
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/module_fixture.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/utils.hpp"

class UtilsTest : public testing_support::ModuleFixture {
  protected:
    game::Utils utils{engine(), random, screen};
};

TEST_F(UtilsTest, SquareImagesFromDocuments) {
    EXPECT_EQ(utils.newImageMakeSquare("missing.png", 50), nullptr);
    std::ifstream in(std::string(GLIMMERLO_RESOURCE_DIR) + "/images/mirel_button_send_311x140.png",
                     std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The helper finds the picture in the documents area, so a bundled one is copied there first,
    // read in binary mode to keep its bytes intact.
    ASSERT_TRUE(engine().storage().write(eng::Area::kDocuments, "fb123.png", png));
    auto image = utils.newImageMakeSquare("fb123.png", 50);
    ASSERT_TRUE(image);
    // The image is 311 by 140. One scale, taken from the longer side, serves both axes, so it fits
    // a square of 50 undistorted at about 50 by 22.5.
    EXPECT_FLOAT_EQ(image->xScale, 50.0f / 311);
    EXPECT_FLOAT_EQ(image->yScale, 50.0f / 311);
}

TEST_F(UtilsTest, RepeatingScrollerObjectsAndBackgrounds) {
    auto strip =
        utils.createRepeatingSideScrollerObject(nullptr, "images/coin_66x66.png", 66, 66, 3);
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->numChildren(), 3u);
    // Copies are laid end to end and placed by their left edge, so the third starts at 2 * 66.
    EXPECT_FLOAT_EQ(strip->child(2)->x, 132);
    EXPECT_FLOAT_EQ(strip->child(2)->anchorX, 0);
    auto column = utils.createRepeatingVerticalScrollerObject(&engine().stage().scenes(),
                                                              "images/coin_66x66.png", 20, 30, 4);
    ASSERT_TRUE(column);
    EXPECT_FLOAT_EQ(column->child(3)->y, 90);
    EXPECT_EQ(utils.createRepeatingSideScrollerObject(&engine().stage().scenes(), "images/none.png",
                                                      10, 10, 2),
              nullptr);
    EXPECT_EQ(engine().stage().scenes().numChildren(), 1u);  // nothing left behind
    // A margin of 5 on each side turns 20 by 4 * 30 into 30 by 130. The rectangle goes in as child
    // 0 so that it is drawn behind the column.
    auto bg = utils.addBgColorToGroup(*column, {game::colors::kRed, 0.5f, 5, 5, 3});
    EXPECT_EQ(column->child(0), bg);
    EXPECT_FLOAT_EQ(bg->width(), 30);
    EXPECT_FLOAT_EQ(bg->height(), 130);
    EXPECT_FLOAT_EQ(bg->alpha, 0.5f);
}

// The larger of the two ratios is used, so the screen is covered and the excess hangs over: 640 by
// 480 needs max(0.5, 1) = 1, and 160 by 960 needs max(2, 0.5) = 2.
TEST_F(UtilsTest, ScaleToFillAndShuffle) {
    auto wide = std::make_shared<eng::Rect>(640, 480);
    utils.scaleToFillScreenPreserveAR(*wide);
    EXPECT_FLOAT_EQ(wide->xScale, 1);  // 480 high: the height decides
    auto tall = std::make_shared<eng::Rect>(160, 960);
    utils.scaleToFillScreenPreserveAR(*tall);
    EXPECT_FLOAT_EQ(tall->xScale, 2);
    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    auto shuffled = utils.arrayShuffle(list);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The order is random, so the result is sorted to check that it has the same members.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, list);
}

// The move is made through velocity: 12 units in one frame at 60 frames a second is 720 units a
// second. The velocity must go back to 0 after that frame, or the body would drift on.
TEST_F(UtilsTest, TranslateSafelyMovesABodyOnceOverOneFrame) {
    auto r = box();
    auto body = utils.newBody(r);
    utils.translateSafely(body, 12, -6);
    EXPECT_FLOAT_EQ(body->vx, 12 * 60);
    frame();
    EXPECT_NEAR(r->x, 112, 1e-3);
    EXPECT_NEAR(r->y, 194, 1e-3);
    advance(500);
    EXPECT_NEAR(r->x, 112, 1e-3);
    EXPECT_FLOAT_EQ(body->vx, 0);
    utils.translateSafely(body, 1, 1);
    body.reset();  // gone before its next frame: the reset finds nothing
    advance(100);
}

TEST_F(UtilsTest, ListWidgetsMoveOnEveryFrame) {
    eng::TableViewOptions o;
    o.width = 300;
    o.height = 300;
    o.noLines = true;
    o.hideScrollBar = true;
    int drawn = 0;
    o.onRowRender = [&](eng::TableRow&) { ++drawn; };
    auto table = utils.newTableView(o);
    engine().stage().scenes().insert(table);
    for (int i = 0; i < 11; ++i) {
        eng::TableRowOptions row;
        row.rowHeight = 135;
        table->insertRow(row);
    }
    // Rows are rendered as they are inserted, including those below the visible 300.
    EXPECT_EQ(drawn, 11);
    ASSERT_FLOAT_EQ(table->maxScrollY(), 11 * 135 - 300);
    // Row 7 begins at 6 * 135 = 810, inside the scroll range of 1485 - 300 = 1185, so the scroll
    // ends there without being clamped.
    table->scrollToIndex(7, 1000);
    advance(500);
    EXPECT_GT(table->scrollY(), 405);
    advance(517);
    EXPECT_FLOAT_EQ(table->scrollY(), 6 * 135);
    auto view = utils.newScrollView({});
    view.reset();  // a list that is gone is simply dropped
    advance(100);
}
