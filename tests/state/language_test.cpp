/*
 * Translations are looked up in a table that can come from three places: the resource folder, a
 * copy in the documents folder and the server. A test sets up the sources it wants, starts the
 * modules and asks get() for a text. Calling startModules() again acts as a restart that keeps the
 * documents, which is how the remembered install language is checked.
 */
#include "state/language.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "phone_fixture.hpp"

namespace fs = std::filesystem;

namespace {

// The entries are uneven on purpose of the fallback cases: "Shop" has no English, "Odd" holds a
// number where a text belongs, and "Bad" is no record at all.
const char* kTable = R"({"Play!":{"en":"Play!","de":"Spielen!","fr":"Jouer !"},
                         "Shop":{"de":"Laden"},"Odd":{"de":7},"Bad":"not a record"})";

class LanguageTest : public PhoneStateFixture {
  protected:
    // Resources of the build plus a language.jsp of the test's own.
    void useResourceTable(const std::string& text) {
        // Links every entry of the build's resources into a folder of the test's own, then adds
        // the table beside them. Call it once per test, since making a link that already exists
        // throws.
        std::string res = dir.sub("resources");
        fs::create_directories(res);
        for (auto& entry : fs::directory_iterator(GLIMMERLO_RESOURCE_DIR))
            fs::create_directory_symlink(entry.path(),
                                         res + "/" + entry.path().filename().string());
        std::ofstream(res + "/language.jsp") << text;
        // Takes effect at the next startModules(), which copies this path into the engine options.
        resourceDir = res;
    }
    void writeDocumentsCopy(const std::string& text) {
        fs::create_directories(dir.sub("documents"));
        std::ofstream(dir.sub("documents/language.jsp")) << text;
    }
    // Searches the texts visible on the stage, so a message counts only while it is on screen.
    bool logShows(const std::string& text) {
        for (auto& info : engine().stage().describeVisible())
            if (info.text.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(LanguageTest, InstallLanguageIsKeptWhenTheDeviceChanges) {
    profile.language = "de";
    startModules();
    EXPECT_EQ(modules->language.getLanguageWhenInstalled(), "de");
    profile.language = "fr";
    startModules();
    // The second start runs in French, yet both answers are German: one is the language of the
    // install, the other that of the previous run.
    EXPECT_EQ(modules->language.getLanguageWhenInstalled(), "de");
    EXPECT_EQ(modules->language.getLastLanguage(), "de");
}

TEST_F(LanguageTest, GetFallsBackToEnglishThenToTheText) {
    startModules();
    EXPECT_FALSE(modules->language.table());
    EXPECT_EQ(modules->language.get("Play!", "de"), "Play!") << "no table yet";

    useResourceTable(kTable);
    startModules();
    game::Language& l = modules->language;
    struct Case {
        const char* text;
        // "Play!" in Italian falls back to the English entry; "Shop" in French has neither French
        // nor English, so the text itself comes back.
        const char* code;
        const char* result;
    } cases[] = {{"Play!", "de", "Spielen!"}, {"Play!", "it", "Play!"}, {"Shop", "de", "Laden"},
                 {"Shop", "fr", "Shop"},      {"Odd", "de", "Odd"},     {"Bad", "de", "Bad"},
                 {"Missing", "de", "Missing"}};
    for (const Case& c : cases) EXPECT_EQ(l.get(c.text, c.code), c.result) << c.text << c.code;
    EXPECT_EQ(l.get("Play!"), "Play!") << "the device speaks English";
}

TEST_F(LanguageTest, TheTableIsRefreshedFromDiskThenFromTheSite) {
    useResourceTable(kTable);
    writeDocumentsCopy(R"({"Play!":{"de":"Los!"}})");
    profile.language = "de";
    startModules(kStartWall, [](eng::FakeHttp& h) {
        h.answer("/vek/language.jsp", {500, 200, R"({"Play!":{"de":"Auf geht's!"}})"});
    });
    // The documents copy has already replaced the resource table's "Spielen!", while the server's
    // answer is still 500 ms away.
    EXPECT_EQ(modules->language.get("Play!"), "Los!");
    auto sent = sentTo("/vek/language.jsp");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].request.url, "http://www.glimmerlo.example/vek/language.jsp");
    advance(600);
    EXPECT_EQ(modules->language.get("Play!"), "Auf geht's!");
}

// The server's answer has status 200 but an HTML body, so a good status alone must not replace the
// table. Checking before and after the 600 ms tests each broken copy on its own.
TEST_F(LanguageTest, BrokenCopiesLeaveTheTableAsItWas) {
    useResourceTable(kTable);
    writeDocumentsCopy("{not json");
    profile.language = "de";
    startModules(kStartWall, [](eng::FakeHttp& h) {
        h.answer("/vek/language.jsp", {500, 200, "<html>oops</html>"});
    });
    EXPECT_EQ(modules->language.get("Play!"), "Spielen!");
    advance(600);
    EXPECT_EQ(modules->language.get("Play!"), "Spielen!");
    EXPECT_TRUE(logShows("language.jsp from server is broken"));
}

}  // namespace
