// The game binary as a user or a script meets it: its command line and the automation protocol.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json.hpp"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int status = -1;
    std::string out;
};

std::string shellQuoted(const std::string& s) {
    return "'" + s + "'";
}

// Runs the game with the arguments and the given standard input; stderr joins stdout.
GameRun runGame(const std::string& args, const std::string& input = "",
                const std::string& env = "") {
    fs::path in = fs::temp_directory_path() / ("glimmerlo-in-" + std::to_string(::getpid()));
    std::ofstream(in) << input;
    std::string cmd = env + " " + shellQuoted(GLIMMERLO_BINARY) + " " + args + " < " +
                      shellQuoted(in.string()) + " 2>&1";
    GameRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    fs::remove(in);
    return run;
}

std::vector<eng::Json> answers(const std::string& out) {
    std::vector<eng::Json> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        if (auto j = eng::parseJson(line); j && j->is_object()) lines.push_back(*j);
    }
    return lines;
}

class Binary : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() /
                   ("glimmerlo-bin-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string dataDir() const { return "--data-dir " + shellQuoted((dir / "data").string()); }
};

}  // namespace

TEST_F(Binary, CommandLineAnswersPlainly) {
    GameRun help = runGame("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--automation"), std::string::npos);
    EXPECT_EQ(runGame("--version").out, "Glimmerlo 1.26\n");

    GameRun bad = runGame("--bogus");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("unknown option '--bogus'"), std::string::npos);

    GameRun noResources = runGame("--headless --resources " + shellQuoted((dir / "none").string()));
    EXPECT_EQ(noResources.status, 2);
    EXPECT_NE(noResources.out.find("resources folder"), std::string::npos);
}

TEST_F(Binary, WithoutADisplayItSaysHowToPlay) {
    GameRun run = runGame(dataDir(), "", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.out.find("--headless"), std::string::npos) << run.out;
}

TEST_F(Binary, AutomationSessionAnswersEveryLine) {
    std::string shot = (dir / "shot.png").string();
    // Past the settings request, which the build's default hosts never answer.
    std::string input = R"({"cmd":"advance","ms":3600})"
                        "\nnot json\n"
                        R"({"cmd":"state"})"
                        "\n"
                        R"({"cmd":"tree"})"
                        "\n"
                        R"({"cmd":"alert"})"
                        "\n"
                        R"({"cmd":"alert","press":"Yes"})"
                        "\n"
                        R"({"cmd":"screenshot","file":")" +
                        shot +
                        "\"}\n"
                        R"({"cmd":"quit"})"
                        "\n"
                        R"({"cmd":"state"})"
                        "\n";
    GameRun run = runGame("--automation " + dataDir(), input);
    EXPECT_EQ(run.status, 0);
    auto lines = answers(run.out);
    ASSERT_EQ(lines.size(), 8u) << run.out;  // nothing after quit
    EXPECT_EQ(lines[0]["ok"], true);
    EXPECT_NEAR(lines[0]["timeMs"].get<double>(), 3600, 1000.0 / 60);
    EXPECT_EQ(lines[1]["ok"], false);
    EXPECT_EQ(lines[1]["error"], "each line must be one JSON object");
    EXPECT_EQ(lines[2]["scene"], "scene_title");
    ASSERT_TRUE(lines[3]["objects"].is_array());
    bool sawImage = false;
    for (const auto& o : lines[3]["objects"]) {
        for (const char* key : {"kind", "name", "text", "x", "y", "width", "height", "alpha"})
            ASSERT_TRUE(o.contains(key)) << key;
        sawImage = sawImage || o["kind"] == "image";
    }
    EXPECT_TRUE(sawImage);
    EXPECT_TRUE(lines[4]["alert"].is_null());
    EXPECT_EQ(lines[5]["ok"], false);
    EXPECT_EQ(lines[6]["ok"], true);
    std::ifstream png(shot, std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(Binary, HeadlessScreenshotOption) {
    std::string shot = (dir / "start.png").string();
    GameRun run = runGame("--headless " + dataDir() + " --screenshot " + shellQuoted(shot) +
                          " --screenshot-after 100");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(fs::exists(shot));
}
