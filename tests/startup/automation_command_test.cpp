/*
 * Feeds single lines of JSON to the automation parser and checks the decoded command or the exact
 * refusal. The parser hands back a command together with an error text, and an empty error means
 * the line was accepted. One test covers the fields and defaults of good lines, the other is a
 * table of bad lines with the message each must give.
 */
#include "startup/automation_command.hpp"

#include <gtest/gtest.h>

using game::AutomationCommand;
using game::parseAutomationCommand;

TEST(AutomationCommand, DecodesEachCommand) {
    auto advance = parseAutomationCommand(R"({"cmd":"advance","ms":3500})");
    // Stops the test when the line was refused, since the fields checked next would then not come
    // from it.
    ASSERT_EQ(advance.error, "");
    EXPECT_EQ(advance.command.kind, AutomationCommand::Kind::kAdvance);
    EXPECT_EQ(advance.command.ms, 3500);

    // Fractions and negative numbers both pass: a touch position is not held to the screen's area
    // here.
    auto touch = parseAutomationCommand(R"({"cmd":"touch","phase":"moved","x":10.5,"y":-3})");
    ASSERT_EQ(touch.error, "");
    EXPECT_EQ(touch.command.touch.phase, eng::TouchPhase::kMoved);
    EXPECT_FLOAT_EQ(touch.command.touch.x, 10.5f);
    EXPECT_FLOAT_EQ(touch.command.touch.y, -3);

    auto key = parseAutomationCommand(R"({"cmd":"key","name":"back","phase":"up"})");
    ASSERT_EQ(key.error, "");
    EXPECT_EQ(key.command.key.name, "back");
    EXPECT_EQ(key.command.key.phase, eng::KeyEvent::Phase::kUp);

    // The sign of dy is kept, so -1.5 arrives as a scroll down by one and a half notches.
    auto wheel = parseAutomationCommand(R"({"cmd":"wheel","dy":-1.5,"x":160,"y":300})");
    ASSERT_EQ(wheel.error, "");
    EXPECT_EQ(wheel.command.kind, AutomationCommand::Kind::kWheel);
    EXPECT_FLOAT_EQ(wheel.command.wheel.dy, -1.5f);
    EXPECT_FLOAT_EQ(wheel.command.wheel.x, 160);
    EXPECT_FLOAT_EQ(wheel.command.wheel.y, 300);

    auto press = parseAutomationCommand(R"({"cmd":"alert","press":"Yes"})");
    EXPECT_EQ(press.command.press, "Yes");
    // Leaving press out yields an empty label, while a press of the wrong type is an error in the
    // table further down.
    EXPECT_EQ(parseAutomationCommand(R"({"cmd":"alert"})").command.press, "");
    EXPECT_EQ(parseAutomationCommand(R"({"cmd":"screenshot","file":"a.png"})").command.file,
              "a.png");

    auto push = parseAutomationCommand(
        R"({"cmd":"push","message":"50% off","data":{"discount":true},"active":true})");
    ASSERT_EQ(push.error, "");
    EXPECT_EQ(push.command.kind, AutomationCommand::Kind::kPush);
    EXPECT_EQ(push.command.push.message, "50% off");
    EXPECT_EQ(push.command.push.additionalData, (eng::Json{{"discount", true}}));
    EXPECT_TRUE(push.command.push.isActive);
    // Data and active may be left out. The default data is an empty object and not null, and a
    // push counts as inactive unless the line says otherwise.
    auto bare = parseAutomationCommand(R"({"cmd":"push","message":"hi"})");
    ASSERT_EQ(bare.error, "");
    EXPECT_EQ(bare.command.push.additionalData, eng::Json::object());
    EXPECT_FALSE(bare.command.push.isActive);
}

// The touch, wheel and key rows each break one field and keep the others good, so the expected
// message does not depend on the order of the parser's checks. Types are strict: ms given as the
// text "5" is refused just like a missing one, and a numeric cmd is treated as no cmd. The wheel's
// 1e9 is a valid number but lies beyond its limit of 100. The last row shows that deep nesting is
// refused with the same message as broken JSON, even in a field the command has no use for.
TEST(AutomationCommand, MalformedLinesAreExplained) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"", "each line must be one JSON object"},
        {"[1]", "each line must be one JSON object"},
        {"{\"cmd\":", "each line must be one JSON object"},
        {R"({"ms":5})", "the object needs a field cmd"},
        {R"({"cmd":7})", "the object needs a field cmd"},
        {R"({"cmd":"fly"})", "unknown command 'fly'"},
        {R"({"cmd":"advance"})", "advance needs ms, a number from 0 to 3600000"},
        {R"({"cmd":"advance","ms":-1})", "advance needs ms, a number from 0 to 3600000"},
        {R"({"cmd":"advance","ms":"5"})", "advance needs ms, a number from 0 to 3600000"},
        {R"({"cmd":"touch","phase":"down","x":1,"y":1})",
         "touch needs a phase: began, moved, ended or cancelled"},
        {R"({"cmd":"touch","phase":"began","x":1})", "touch needs numbers x and y"},
        {R"({"cmd":"wheel","x":1,"y":1})",
         "wheel needs dy, notches from -100 to 100 (positive scrolls up)"},
        {R"({"cmd":"wheel","dy":1e9,"x":1,"y":1})",
         "wheel needs dy, notches from -100 to 100 (positive scrolls up)"},
        {R"({"cmd":"wheel","dy":1,"y":1})", "wheel needs numbers x and y"},
        {R"({"cmd":"key","name":"back"})", "key needs a phase: down or up"},
        {R"({"cmd":"key","phase":"up"})", "key needs a name"},
        {R"({"cmd":"alert","press":3})", "alert press needs a button label"},
        {R"({"cmd":"screenshot"})", "screenshot needs a file"},
        {R"({"cmd":"push"})", "a push needs a text message"},
        {R"({"cmd":"push","message":1})", "a push needs a text message"},
        {R"({"cmd":"push","message":"m","data":[1]})", "a push's data must be an object"},
        {R"({"cmd":"push","message":"m","active":"yes"})", "a push's active must be true or false"},
        {R"({"cmd":"tree","x":[[[[[[[[[[1]]]]]]]]]]})", "each line must be one JSON object"},
    };
    // The whole message is compared, so a change of wording in the parser must be made here as
    // well. The line itself is printed on failure to tell the rows apart.
    for (const Case& c : cases) EXPECT_EQ(parseAutomationCommand(c.line).error, c.error) << c.line;
}
