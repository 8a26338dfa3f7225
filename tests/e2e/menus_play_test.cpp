// The menus played through the automation protocol, as a person would, on a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/session.hpp"
#include "support/temp_dir.hpp"

namespace {

TEST(MenusPlay, TitleChooserShopAndBackThroughAutomation) {
    testing_support::TempDir dir;
    std::string data = dir.sub("data");
    {
        Session game(offlineArgs(data));
        ASSERT_TRUE(game.running());
        game.advance(4000);
        // A wrong scene is only noted here, while a tap that finds nothing stops the test, since
        // the steps after it would have no meaning.
        EXPECT_EQ(game.state()["scene"], "scene_title");
        ASSERT_TRUE(game.tap("Play!"));
        EXPECT_EQ(game.state()["scene"], "scene_choose_level");
        game.advance(1100);
        EXPECT_TRUE(game.find("pack 1"));
        EXPECT_TRUE(game.showsText("Solved 0 of 50 pics"));
        ASSERT_TRUE(game.tap("coins"));
        game.advance(200);
        EXPECT_TRUE(game.find("coins_popup"));
        ASSERT_TRUE(game.tap("coin pack 3"));
        // The coins are in the state as soon as the tap returns. The popup is given another 1200
        // ms before it is expected to be gone.
        EXPECT_EQ(game.state()["coins"], 2000);
        game.advance(1200);
        EXPECT_FALSE(game.find("coins_popup"));
        // showsText matches a whole text object, so the balance must be drawn as exactly these
        // digits.
        EXPECT_TRUE(game.showsText("2000"));
        ASSERT_TRUE(game.tap("back button"));
        EXPECT_EQ(game.state()["scene"], "scene_title");
        auto pending = game.state()["notifications"];
        // The size is asserted first because the next line indexes the list.
        ASSERT_EQ(pending.size(), 3u);
        EXPECT_EQ(pending[0]["alert"], "Play now & get 100 free coins!");
        game.key("back");
        // Sent without "press", the command only reads the open dialog. With "press", as below, it
        // answers it.
        auto dialog = game.send({{"cmd", "alert"}});
        EXPECT_EQ(dialog["alert"]["title"], "Exit Game");
        // "Yes" ends the game, and with it the session.
        EXPECT_EQ(game.send({{"cmd", "alert"}, {"press", "Yes"}})["ok"], true);
        // send() gives null once the process has ended, and also when the line read back does not
        // parse.
        EXPECT_EQ(game.send({{"cmd", "state"}}), nullptr);
        EXPECT_EQ(game.waitForExit(), 0);
    }
    Session again(offlineArgs(data));
    again.advance(4000);
    // The balance can only have come from the data folder, as this session buys nothing.
    EXPECT_EQ(again.state()["coins"], 2000);
    // Two showings of the title before, one now.
    EXPECT_EQ(again.state()["rating"]["numberOfChecks"], 3);
    EXPECT_EQ(again.quit(), 0);
}

}  // namespace
