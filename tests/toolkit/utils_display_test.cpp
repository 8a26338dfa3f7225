#include <fstream>
#include <iterator>
#include <optional>

#include "app_fixture.hpp"

using eng::TouchPhase;

class UtilsTest : public AppFixture {
  protected:
    std::optional<eng::Scope> scope_;
    // The scope a screen would hand over; it goes before the app.
    eng::Scope& scope() {
        if (!scope_) scope_.emplace(engine());
        return *scope_;
    }
    std::shared_ptr<eng::Rect> box() {
        auto r = std::make_shared<eng::Rect>(40, 40);
        r->x = 100;
        r->y = 200;
        engine().stage().scenes().insert(r);
        return r;
    }
    std::shared_ptr<eng::Text> label(const std::string& text) {
        eng::TextStyle style;
        style.font = game::Fonts::fontFile(9);
        style.size = 20;
        auto t = engine().video().newText(style, text);
        t->x = 160;
        t->y = 100;
        engine().stage().scenes().insert(t);
        return t;
    }
};

TEST_F(UtilsTest, CancellingTheScopeStopsEverythingInIt) {
    int fired = 0;
    auto r = box();
    scope().stash("a", engine().timers().performWithDelay(100, [&](int) { ++fired; }));
    scope().stash("b", engine().timers().performWithDelay(
                           300, [&](int) { ++fired; }, 0));
    scope().stash("move", engine().transitions().to(r, eng::TweenProps().setX(300),
                                                    eng::TransitionOptions(1000)));
    app->utils->pop(scope(), r);  // puts its two transitions in the scope too
    EXPECT_EQ(scope().runningCount(), 5u);
    advance(50);
    scope().cancelAll();
    EXPECT_EQ(scope().runningCount(), 0u);
    EXPECT_FALSE(scope().timerNamed("a"));
    EXPECT_FALSE(scope().transitionNamed("move"));
    float x = r->x, scale = r->xScale;
    advance(2000);
    EXPECT_EQ(fired, 0);
    EXPECT_FLOAT_EQ(r->x, x);
    EXPECT_FLOAT_EQ(r->xScale, scale);
}

TEST_F(UtilsTest, PopGrowsAndReturns) {
    auto r = box();
    app->utils->pop(scope(), r);
    advance(100);
    EXPECT_NEAR(r->xScale, 1.1, 0.02);
    advance(100);
    EXPECT_NEAR(r->xScale, 1.2, 0.02);
    advance(100);
    EXPECT_NEAR(r->xScale, 1.1, 0.02);
    advance(117);
    EXPECT_FLOAT_EQ(r->xScale, 1);
    char id[32];
    std::snprintf(id, sizeof id, "%p", static_cast<const void*>(r.get()));
    EXPECT_TRUE(scope().transitionNamed(std::string(id) + "popbigger"));
    EXPECT_TRUE(scope().transitionNamed(std::string(id) + "popreturn"));
    app->utils->pop(scope(), r, 400, 2);
    advance(400);
    EXPECT_NEAR(r->xScale, 2, 0.03);
}

TEST_F(UtilsTest, ShakeTimings) {
    auto r = box();
    app->utils->shakeGroup(r);
    advance(50);
    EXPECT_NEAR(r->x, 110, 0.5);
    EXPECT_NEAR(r->y, 210, 0.5);
    advance(50);
    EXPECT_NEAR(r->x, 90, 0.5);
    EXPECT_NEAR(r->y, 190, 0.5);
    advance(67);
    EXPECT_FLOAT_EQ(r->x, 100);
    EXPECT_FLOAT_EQ(r->y, 200);
    // The rest position is kept: a second shake from a moved object returns there.
    r->x = 150;
    app->utils->shakeGroup(r, 5);
    advance(200);
    EXPECT_FLOAT_EQ(r->x, 100);
    EXPECT_FLOAT_EQ(app->utils->pulseFields(r).origX.value_or(0), 100);
}

TEST_F(UtilsTest, ScalePulseRunsUntilStopped) {
    auto r = box();
    app->utils->pulseToBigger(nullptr);  // nothing
    app->utils->pulseToBigger(r);
    advance(300);
    EXPECT_NEAR(r->xScale, 1.2, 0.01);
    advance(500);
    EXPECT_NEAR(r->xScale, 0.95, 0.01);
    advance(300);
    EXPECT_NEAR(r->xScale, 1.2, 0.01);
    app->utils->stopPulses(r);
    float s = r->xScale;
    advance(1000);
    EXPECT_FLOAT_EQ(r->xScale, s);
    // Tuned by the object's fields.
    auto& f = app->utils->pulseFields(r);
    f.scaleBigger = 1;
    f.scaleSmaller = 0.9f;
    f.alphaSmaller = 0.5f;
    app->utils->pulseToSmaller(r);
    advance(500);
    EXPECT_NEAR(r->xScale, 0.9, 0.01);
    EXPECT_NEAR(r->alpha, 0.5, 0.01);
    advance(300);
    EXPECT_NEAR(r->xScale, 1, 0.01);
}

TEST_F(UtilsTest, MovementAndRotationPulses) {
    auto r = box();
    auto& f = app->utils->pulseFields(r);
    f.origX = 100;
    f.origY = 200;
    f.xDiff1 = 10;
    f.xDiff2 = -10;
    f.origRotation = 0;
    f.rotDiff1 = 5;
    f.rotDiff2 = -5;
    app->utils->pulseMove1(r);
    app->utils->pulseRot1(r);
    advance(250);
    EXPECT_NEAR(r->x, 110, 0.5);
    EXPECT_NEAR(r->rotation, 5, 0.2);
    advance(250);
    EXPECT_NEAR(r->x, 90, 0.5);
    EXPECT_NEAR(r->rotation, -5, 0.2);
    advance(250);
    EXPECT_NEAR(r->x, 110, 0.5);
    app->utils->stopPulses(r);
}

TEST_F(UtilsTest, AnimatedValueChangeRollsToTheExactEnd) {
    auto t = label("0");
    auto format = [](double v) { return game::Utils::format_num(v, 0); };
    app->utils->animatedValueChange(scope(), t, 0, 1000, 4, 400, format);
    EXPECT_EQ(t->text(), "0");
    advance(100);
    EXPECT_EQ(t->text(), "250");
    advance(200);
    EXPECT_EQ(t->text(), "750");
    advance(117);
    EXPECT_EQ(t->text(), "1,000");
    char id[32];
    std::snprintf(id, sizeof id, "%p", static_cast<const void*>(t.get()));
    EXPECT_TRUE(scope().timerNamed("utils.animatedValueChange" + std::string(id)));
    // Thirds that do not add up exactly still end on the target.
    app->utils->animatedValueChange(scope(), t, 0, 1, 3, 300,
                                    [](double v) { return std::to_string(v); });
    advance(317);
    EXPECT_EQ(t->text(), std::to_string(1.0));
}

TEST_F(UtilsTest, TypeOutGrowsRightwardsFromAFixedLeftEdge) {
    auto t = label("HelloWorld");
    float fullWidth = t->width();
    float left = t->x - fullWidth / 2;
    bool done = false;
    double expected =
        app->utils->typeOutTextObject(scope(), t, 100, 25, true, [&] { done = true; });
    EXPECT_DOUBLE_EQ(expected, 325);
    EXPECT_EQ(t->text(), "");
    EXPECT_FALSE(t->isVisible);
    EXPECT_TRUE(scope().timerNamed("typeout/HelloWorld"));
    advance(100);
    EXPECT_TRUE(t->isVisible);
    // One character a tick (a tick takes at least a frame), the left edge where it was.
    size_t shown = 0;
    for (int i = 0; i < 30 && !done; ++i) {
        frame();
        ASSERT_LE(t->text().size(), shown + 1);
        shown = t->text().size();
        EXPECT_EQ(t->text(), std::string("HelloWorld").substr(0, shown));
        if (shown > 0) {
            EXPECT_NEAR(t->x - t->width() / 2, left, 0.01);
        }
    }
    EXPECT_TRUE(scope().timerNamed("typeout2/HelloWorld"));
    EXPECT_EQ(t->text(), "HelloWorld");
    EXPECT_TRUE(done);
    EXPECT_NEAR(t->x, 160, 0.01);
    // The click on every second character, quietly.
    auto clicks = audio->callsOf("play");
    ASSERT_FALSE(clicks.empty());
    EXPECT_NE(clicks[0].sound.find("click2"), std::string::npos);
    auto volumes = audio->callsOf("volume");
    EXPECT_DOUBLE_EQ(volumes[0].volume, 0.1);
}

TEST_F(UtilsTest, TypeOutAgainCancelsTheEarlierOne) {
    auto t = label("abcdef");
    app->utils->typeOutTextObject(scope(), t, 0, 30, false);
    advance(67);
    app->utils->typeOutTextObject(scope(), t, 0, 30, false);
    advance(250);
    EXPECT_EQ(t->text(), "abcdef");  // the whole text, not the part shown when cut short
    t->removeSelf();
    app->utils->typeOutTextObject(scope(), t, 0, 30, false);
    advance(250);  // removed: the ticks do nothing
    EXPECT_EQ(t->text(), "");
}

TEST_F(UtilsTest, WrappedTextLinesAndRecolour) {
    auto probe = label("one two");
    float twoWords = probe->width();
    probe->removeSelf();
    auto group = app->utils->newTextWithWrap(&engine().stage().scenes(), "one two three",
                                             twoWords + 1, 9, 20, 24, game::colors::white, true);
    ASSERT_EQ(group->numChildren(), 2u);
    auto first = std::static_pointer_cast<eng::Text>(group->child(0));
    auto second = std::static_pointer_cast<eng::Text>(group->child(1));
    EXPECT_EQ(first->text(), "one two");
    EXPECT_EQ(second->text(), "three");
    float offset = static_cast<float>(app->fonts->ttfFontOffset(9)) * 20;
    EXPECT_FLOAT_EQ(first->y, offset);
    EXPECT_FLOAT_EQ(second->y, 24 + offset);
    EXPECT_TRUE(first->embossed);
    EXPECT_NEAR(first->highlight.a, 200.0 / 255, 1e-6);
    EXPECT_FLOAT_EQ(first->shadow.a, 0);
    EXPECT_EQ(group->parent(), &engine().stage().scenes());
    group->setTextColor(game::colors::red);
    EXPECT_FLOAT_EQ(second->color.g, game::colors::red.g);
}

TEST_F(UtilsTest, SquareImagesFromDocuments) {
    EXPECT_EQ(app->utils->newImageMakeSquare("missing.png", 50), nullptr);
    std::ifstream in(std::string(GLIMMERLO_RESOURCE_DIR) + "/images/mirel_button_send_311x140.png",
                     std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(engine().storage().write(eng::Area::Documents, "fb123.png", png));
    auto image = app->utils->newImageMakeSquare("fb123.png", 50);
    ASSERT_TRUE(image);
    EXPECT_FLOAT_EQ(image->xScale, 50.0f / 311);
    EXPECT_FLOAT_EQ(image->yScale, 50.0f / 311);
}

TEST_F(UtilsTest, RepeatingScrollerObjectsAndBackgrounds) {
    auto strip =
        app->utils->createRepeatingSideScrollerObject(nullptr, "images/coin_66x66.png", 66, 66, 3);
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->numChildren(), 3u);
    EXPECT_FLOAT_EQ(strip->child(2)->x, 132);
    EXPECT_FLOAT_EQ(strip->child(2)->anchorX, 0);
    auto column = app->utils->createRepeatingVerticalScrollerObject(
        &engine().stage().scenes(), "images/coin_66x66.png", 20, 30, 4);
    ASSERT_TRUE(column);
    EXPECT_FLOAT_EQ(column->child(3)->y, 90);
    EXPECT_EQ(app->utils->createRepeatingSideScrollerObject(&engine().stage().scenes(),
                                                            "images/none.png", 10, 10, 2),
              nullptr);
    EXPECT_EQ(engine().stage().scenes().numChildren(), 1u);  // nothing left behind
    auto bg = app->utils->addBgColorToGroup(*column, {game::colors::red, 0.5f, 5, 5, 3});
    EXPECT_EQ(column->child(0), bg);
    EXPECT_FLOAT_EQ(bg->width(), 30);
    EXPECT_FLOAT_EQ(bg->height(), 130);
    EXPECT_FLOAT_EQ(bg->alpha, 0.5f);
}

TEST_F(UtilsTest, ScaleToFillAndShuffle) {
    auto wide = std::make_shared<eng::Rect>(640, 480);
    app->utils->scaleToFillScreenPreserveAR(*wide);
    EXPECT_FLOAT_EQ(wide->xScale, 1);  // 480 high: the height decides
    auto tall = std::make_shared<eng::Rect>(160, 960);
    app->utils->scaleToFillScreenPreserveAR(*tall);
    EXPECT_FLOAT_EQ(tall->xScale, 2);
    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    auto shuffled = app->utils->array_shuffle(list);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, list);
}

TEST_F(UtilsTest, TranslateSafelyMovesABodyOnceOverOneFrame) {
    auto r = box();
    auto body = app->utils->newBody(r);
    app->utils->translateSafely(body, 12, -6);
    EXPECT_FLOAT_EQ(body->vx, 12 * 60);
    frame();
    EXPECT_NEAR(r->x, 112, 1e-3);
    EXPECT_NEAR(r->y, 194, 1e-3);
    advance(500);
    EXPECT_NEAR(r->x, 112, 1e-3);
    EXPECT_FLOAT_EQ(body->vx, 0);
    app->utils->translateSafely(body, 1, 1);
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
    auto table = app->utils->newTableView(o);
    engine().stage().scenes().insert(table);
    for (int i = 0; i < 11; ++i) {
        eng::TableRowOptions row;
        row.rowHeight = 135;
        table->insertRow(row);
    }
    EXPECT_EQ(drawn, 11);
    ASSERT_FLOAT_EQ(table->maxScrollY(), 11 * 135 - 300);
    table->scrollToIndex(7, 1000);
    advance(500);
    EXPECT_GT(table->scrollY(), 405);
    advance(517);
    EXPECT_FLOAT_EQ(table->scrollY(), 6 * 135);
    auto view = app->utils->newScrollView({});
    view.reset();  // a list that is gone is simply dropped
    advance(100);
}
