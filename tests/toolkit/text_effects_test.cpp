/*
 * Drives the text effects on a test engine: a text is placed on the stage, an effect is started,
 * and time is moved on with advance or frame so that the states in between can be read. Effects
 * run on named timers found through a scope, and the clicks of the typing effect are read back
 * from the recorded audio calls. The last two tests need no engine, as they call static functions
 * for typing time and line breaking.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "support/module_fixture.hpp"
#include "support/sounds_on_engine.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/number_format.hpp"
#include "toolkit/text_effects.hpp"

using game::TextEffects;

class TextEffectsTest : public testing_support::ModuleFixture {
  protected:
    game::Fonts fonts{config.platform.name};
    testing_support::SoundsOnEngine sounding{engine(), random, config};
    // Built from fonts and sounding.sounds. Members are initialised in the order they are
    // declared, so this one must stay below both.
    game::TextEffects effects{engine().video(), engine().timers(), fonts, sounding.sounds};

    // The text is put on the stage as well as returned. It is placed by its middle, which is why
    // the tests take its left edge as x minus half the width.
    std::shared_ptr<eng::Text> label(const std::string& text) {
        eng::TextStyle style;
        style.font = game::Fonts::fontFile(game::Fonts::kHammersmith);
        style.size = 20;
        auto t = engine().video().newText(style, text);
        t->x = 160;
        t->y = 100;
        engine().stage().scenes().insert(t);
        return t;
    }
};

// Four steps over 400 ms add 250 every 100 ms. The last wait is 117 ms, which leaves about one
// frame of slack for the final step.
TEST_F(TextEffectsTest, AnimatedValueChangeRollsToTheExactEnd) {
    auto t = label("0");
    auto format = [](double v) { return game::numbers::formatNum(v, 0); };
    effects.animatedValueChange(scope(), t, 0, 1000, 4, 400, format);
    EXPECT_EQ(t->text(), "0");
    advance(100);
    EXPECT_EQ(t->text(), "250");
    advance(200);
    EXPECT_EQ(t->text(), "750");
    advance(117);
    EXPECT_EQ(t->text(), "1,000");
    // The timer's name ends in the address of the text object, so texts rolling in the same scope
    // do not share a timer.
    char id[32];
    std::snprintf(id, sizeof id, "%p", static_cast<const void*>(t.get()));
    EXPECT_TRUE(scope().timerNamed("utils.animatedValueChange" + std::string(id)));
    // Thirds that do not add up exactly still end on the target.
    effects.animatedValueChange(scope(), t, 0, 1, 3, 300,
                                [](double v) { return std::to_string(v); });
    advance(317);
    EXPECT_EQ(t->text(), std::to_string(1.0));
}

TEST_F(TextEffectsTest, TypeOutGrowsRightwardsFromAFixedLeftEdge) {
    auto t = label("HelloWorld");
    float fullWidth = t->width();
    float left = t->x - fullWidth / 2;
    bool done = false;
    // The returned time covers the typing alone: 325 ms for ten characters at 25 ms, without the
    // 100 ms delay before the first.
    double expected = effects.typeOutTextObject(scope(), t, 100, 25, true, [&] { done = true; });
    EXPECT_DOUBLE_EQ(expected, 325);
    // During the delay the text is already empty and hidden, while the timer's name carries the
    // full text.
    EXPECT_EQ(t->text(), "");
    EXPECT_FALSE(t->isVisible);
    EXPECT_TRUE(scope().timerNamed("typeout/HelloWorld"));
    advance(100);
    EXPECT_TRUE(t->isVisible);
    // One character a tick (a tick takes at least a frame), the left edge where it was.
    size_t shown = 0;
    // The bound of 30 frames ends the loop if the effect stalls; the check on done below then
    // fails.
    for (int i = 0; i < 30 && !done; ++i) {
        frame();
        ASSERT_LE(t->text().size(), shown + 1);
        shown = t->text().size();
        EXPECT_EQ(t->text(), std::string("HelloWorld").substr(0, shown));
        if (shown > 0) {
            // To hold the left edge, x has to move right by half of each gain in width, which
            // brings it back to 160 at the end.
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

TEST_F(TextEffectsTest, TypeOutAgainCancelsTheEarlierOne) {
    auto t = label("abcdef");
    effects.typeOutTextObject(scope(), t, 0, 30, false);
    advance(67);
    effects.typeOutTextObject(scope(), t, 0, 30, false);
    advance(250);
    EXPECT_EQ(t->text(), "abcdef");  // the whole text, not the part shown when cut short
    t->removeSelf();
    // The call itself empties the text at once, even off the stage, and no tick fills it again.
    effects.typeOutTextObject(scope(), t, 0, 30, false);
    advance(250);  // removed: the ticks do nothing
    EXPECT_EQ(t->text(), "");
}

TEST_F(TextEffectsTest, WrappedTextLinesAndRecolour) {
    auto probe = label("one two");
    float twoWords = probe->width();
    probe->removeSelf();
    // The width was measured on "one two" in the same font and size; one unit more lets these two
    // words fit and sends "three" to the next line.
    auto group = effects.newTextWithWrap(&engine().stage().scenes(), "one two three", twoWords + 1,
                                         9, 20, 24, game::colors::kWhite, true);
    ASSERT_EQ(group->numChildren(), 2u);
    auto first = std::static_pointer_cast<eng::Text>(group->child(0));
    auto second = std::static_pointer_cast<eng::Text>(group->child(1));
    EXPECT_EQ(first->text(), "one two");
    EXPECT_EQ(second->text(), "three");
    // The font's offset is a fraction of the size, here 20, and shifts each line alike, so the
    // lines stay 24 apart.
    float offset = static_cast<float>(fonts.ttfFontOffset(game::Fonts::kHammersmith)) * 20;
    EXPECT_FLOAT_EQ(first->y, offset);
    EXPECT_FLOAT_EQ(second->y, 24 + offset);
    EXPECT_TRUE(first->embossed);
    EXPECT_NEAR(first->highlight.a, 200.0 / 255, 1e-6);
    EXPECT_FLOAT_EQ(first->shadow.a, 0);
    EXPECT_EQ(group->parent(), &engine().stage().scenes());
    group->setTextColor(game::colors::kRed);
    EXPECT_FLOAT_EQ(second->color.g, game::colors::kRed.g);
}

// The result is interval times length times a factor that depends on the interval: 25 gives 250 *
// 1.3, 30 gives 300 * 1.15, 33 gives 330 * 1.5, while 40 and 50 both use 1.2.
TEST(TypeOutDuration, ExpectedDuration) {
    EXPECT_DOUBLE_EQ(TextEffects::typeOutDuration(25, 10), 325);
    EXPECT_DOUBLE_EQ(TextEffects::typeOutDuration(30, 10), 345);
    EXPECT_DOUBLE_EQ(TextEffects::typeOutDuration(33, 10), 495);
    EXPECT_DOUBLE_EQ(TextEffects::typeOutDuration(40, 10), 480);
    EXPECT_DOUBLE_EQ(TextEffects::typeOutDuration(50, 10), 600);
}

// "one two" is 7 characters, 70 units, and just fits a limit of 70. Runs of blanks collapse to one
// space, and blank text still yields one empty line, so the result has at least one entry.
TEST(WrapLines, WordsFillLinesUpToTheWidth) {
    // Every character is 10 units wide.
    auto width = [](const std::string& s) { return 10.0f * static_cast<float>(s.size()); };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(TextEffects::wrapLines("one two three", 70, width), (Lines{"one two", "three"}));
    EXPECT_EQ(TextEffects::wrapLines("  one\ttwo\n three ", 1000, width), (Lines{"one two three"}));
    EXPECT_EQ(TextEffects::wrapLines("a extraordinarily b", 50, width),
              (Lines{"a", "extraordinarily", "b"}));
    EXPECT_EQ(TextEffects::wrapLines("   ", 50, width), (Lines{""}));
    EXPECT_EQ(TextEffects::wrapLines("", 50, width), (Lines{""}));
}
