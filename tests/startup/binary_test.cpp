// The game binary as a user or a script meets it: its command line and the automation protocol.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json.hpp"
#include "engine/storage.hpp"
#include "state/saver.hpp"
#include "support/piped_child.hpp"

namespace {

namespace fs = std::filesystem;

// What one finished run left behind, filled in by runGame.
struct GameRun {
    // Exit codes are not negative, so -1 cannot be mistaken for one; it marks a run that did not
    // end by exiting.
    int status = -1;
    std::string out;
    std::string err;  // only when asked for apart; else it joins out
};

// Keeps spaces and shell signs in a path literal. The text must hold no single quote itself, as
// that would end the quoting early.
std::string shellQuoted(const std::string& s) {
    return "'" + s + "'";
}

// A file that cannot be opened gives an empty string, not an error.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the game with the arguments and the given standard input; stderr joins stdout unless
// errApart asks for it on its own.
GameRun runGame(const std::string& args, const std::string& input = "", const std::string& env = "",
                bool errApart = false) {
    // The process id keeps test programs running at the same time off each other's files. Within
    // one program the names are reused, which works because each run has ended before the next
    // begins.
    const std::string tag = std::to_string(::getpid());
    fs::path in = fs::temp_directory_path() / ("glimmerlo-in-" + tag);
    fs::path err = fs::temp_directory_path() / ("glimmerlo-err-" + tag);
    // The unnamed stream is closed at the end of this statement, so the input is fully written
    // before the game is started. Since it is a file, the game meets the end of its input after
    // the last line, even when no quit is sent.
    std::ofstream(in) << input;
    // The environment part stands in front of the binary, so it can be a command such as env with
    // options that unset variables.
    std::string cmd = env + " " + shellQuoted(GLIMMERLO_BINARY) + " " + args + " < " +
                      shellQuoted(in.string()) +
                      (errApart ? " 2> " + shellQuoted(err.string()) : " 2>&1");
    GameRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    // Waits for the run to end, so the error file is complete when it is read below.
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (errApart) run.err = fileText(err);
    fs::remove(in);
    fs::remove(err);
    return run;
}

// Keeps the JSON objects in the order they were printed and skips other lines. Messages from
// stderr, which may be mixed into the text, therefore do not shift the numbering that the tests
// rely on.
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
    // Named after the process and the running test, so tests do not share a folder. The test's
    // name is already known while its fixture is being constructed.
    fs::path dir = fs::temp_directory_path() /
                   ("glimmerlo-bin-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // The folder named here is not created by the fixture, so a test can tell from its existence
    // whether the game touched it.
    std::string dataDir() const { return "--data-dir " + shellQuoted((dir / "data").string()); }
};

}  // namespace

TEST_F(Binary, CommandLineAnswersPlainly) {
    GameRun help = runGame("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--automation"), std::string::npos);
    EXPECT_NE(help.out.find("--seed N"), std::string::npos);
    // An exact match, and stderr is joined in, so the version line must be the whole output.
    EXPECT_EQ(runGame("--version").out, "Glimmerlo 1.26\n");

    GameRun bad = runGame("--bogus");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("unknown option '--bogus'"), std::string::npos);

    GameRun noResources = runGame("--headless --resources " + shellQuoted((dir / "none").string()));
    EXPECT_EQ(noResources.status, 2);
    EXPECT_NE(noResources.out.find("resources folder"), std::string::npos);
}

TEST_F(Binary, WithoutADisplayItSaysHowToPlay) {
    // Both display variables are removed for this run, so the test behaves the same on a desktop
    // as on a machine without a screen.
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
    // Nine lines go in, one of them not JSON. Each line up to and including quit is answered, the
    // bad one with an error, which makes eight answers; the state request after quit gets none.
    GameRun run = runGame("--automation " + dataDir(), input);
    EXPECT_EQ(run.status, 0);
    auto lines = answers(run.out);
    ASSERT_EQ(lines.size(), 8u) << run.out;  // nothing after quit
    EXPECT_EQ(lines[0]["ok"], true);
    // The clock may stop up to one frame of a sixtieth of a second, about 16.7 ms, away from the
    // time asked for.
    EXPECT_NEAR(lines[0]["timeMs"].get<double>(), 3600, 1000.0 / 60);
    EXPECT_EQ(lines[1]["ok"], false);
    EXPECT_EQ(lines[1]["error"], "each line must be one JSON object");
    EXPECT_EQ(lines[2]["scene"], "scene_title");
    // Asserted before the loop, which needs a list to walk through.
    ASSERT_TRUE(lines[3]["objects"].is_array());
    bool sawImage = false;
    for (const auto& o : lines[3]["objects"]) {
        for (const char* key : {"kind", "name", "text", "x", "y", "width", "height", "alpha"})
            ASSERT_TRUE(o.contains(key)) << key;
        sawImage = sawImage || o["kind"] == "image";
    }
    EXPECT_TRUE(sawImage);
    EXPECT_TRUE(lines[4]["alert"].is_null());
    // No alert was open, as the answer before showed, so there is no button to press.
    EXPECT_EQ(lines[5]["ok"], false);
    EXPECT_EQ(lines[6]["ok"], true);
    std::ifstream png(shot, std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    // A PNG file starts with one byte that is not text, followed by these three letters, hence the
    // step of one.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

namespace {

// The puzzle and letters the question screen of pack 2 deals with a seed, on a fresh folder.
struct Deal {
    // Letters starts as an empty array and not as null, so a run that failed early still has a
    // list whose size can be checked.
    eng::Json thing, letters = eng::Json::array();
    std::string err;
    // The error text is left out: it is kept for failure messages and plays no part in whether two
    // deals are the same.
    bool operator==(const Deal& o) const { return thing == o.thing && letters == o.letters; }
};

// Both hosts point at the local machine, so the deal does not wait on a server elsewhere. Two
// seconds of game time pass before the state is read, and the run ends when its input does.
Deal dealWithSeed(const fs::path& data, const std::string& seed) {
    GameRun run =
        runGame("--automation --pack 2 --seed " + seed + " --data-dir " +
                    shellQuoted(data.string()) + " --server 127.0.0.1:9 --site 127.0.0.1:9",
                R"({"cmd":"advance","ms":2000})"
                "\n"
                R"({"cmd":"state"})"
                "\n",
                "", true);
    Deal deal;
    deal.err = run.err;
    auto lines = answers(run.out);
    // Without exactly two answers the puzzle stays null. The caller notices that and prints the
    // error text kept above.
    if (lines.size() != 2) return deal;
    deal.thing = lines[1]["thing"];
    // The order of the tiles is kept, so the same letters in another order count as a different
    // deal.
    for (const auto& tile : lines[1]["tiles"]) deal.letters.push_back(tile["letter"]);
    return deal;
}

}  // namespace

TEST_F(Binary, ASeedReplaysTheDealAndIsPrintedOnce) {
    // Two separate new folders, so the second run cannot inherit anything the first one saved.
    Deal first = dealWithSeed(dir / "a", "77"), again = dealWithSeed(dir / "b", "77");
    ASSERT_TRUE(first.thing.is_string()) << first.err;
    EXPECT_EQ(first.letters.size(), 12u);
    EXPECT_EQ(first, again) << first.letters << " against " << again.letters;
    // One line on standard error; standard output held only the two answers.
    EXPECT_NE(first.err.find("random seed 77\n"), std::string::npos) << first.err;
    // The first and the last occurrence are at the same place, so the text appears once.
    EXPECT_EQ(first.err.find("random seed"), first.err.rfind("random seed"));

    // Some other seed deals differently (one of a few would do).
    bool differs = false;
    // A single other seed could deal the same by chance, so up to eight are tried, each on its own
    // folder. The loop ends at the first that differs.
    for (int seed = 1; seed <= 8 && !differs; ++seed)
        differs =
            !(dealWithSeed(dir / ("c" + std::to_string(seed)), std::to_string(seed)) == first);
    EXPECT_TRUE(differs);
}

TEST_F(Binary, WithoutASeedTheClockGivesOneAndItIsShown) {
    GameRun run = runGame("--headless --screenshot-after 0 --screenshot " +
                              shellQuoted((dir / "s.png").string()) + " " + dataDir(),
                          "", "", true);
    EXPECT_EQ(run.status, 0) << run.err;
    size_t at = run.err.find("random seed ");
    // Must hold before the number is cut out, since the position is used in arithmetic next.
    ASSERT_NE(at, std::string::npos) << run.err;
    // The searched text is 12 characters long, so the number begins 12 places on. The conversion
    // stops at the first character that is not a digit.
    uint64_t seed = std::stoull(run.err.substr(at + 12));
    // Seconds of the current time, give or take the run.
    EXPECT_NEAR(double(seed), double(std::time(nullptr)), 120);
}

TEST_F(Binary, ABadSeedIsRefused) {
    // A negative number, a word, and 2 to the power of 64, which is one more than the largest
    // value 64 bits can hold.
    for (const char* seed : {"-3", "soon", "18446744073709551616"}) {
        SCOPED_TRACE(seed);
        GameRun run = runGame("--headless --seed " + shellQuoted(seed) + " " + dataDir());
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.out.find("--seed takes a whole number"), std::string::npos) << run.out;
        // The three runs name the same folder, so its absence also covers the runs before this
        // one.
        EXPECT_FALSE(fs::exists(dir / "data")) << "refused before the folder was touched";
    }
}

TEST_F(Binary, ABadPushFileIsRefusedPlainly) {
    std::ofstream(dir / "list.json") << R"(["message"])";
    std::ofstream(dir / "broken.json") << R"({"message": "half)";
    std::ofstream(dir / "data.json") << R"({"message": "m", "data": "discount"})";
    // 70 KB of spaces is above the limit but is not JSON either. The complaint expected below is
    // about length, so the size has to be judged before the text is parsed.
    std::ofstream(dir / "long.json") << std::string(70 * 1024, ' ');
    struct Case {
        const char* file;
        const char* says;
    } cases[] = {
        {"none.json", "cannot read"},          {"list.json", "a push is a JSON object"},
        {"broken.json", "is not JSON"},        {"data.json", "a push's data must be an object"},
        {"long.json", "is longer than 64 KB"},
    };
    // The file none.json is not among those written above, which makes it the unreadable case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        GameRun run =
            runGame("--headless --push " + shellQuoted((dir / c.file).string()) + " " + dataDir());
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.out.find("--push: "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        EXPECT_FALSE(fs::exists(dir / "data")) << "refused before the folder was touched";
    }
}

TEST_F(Binary, APushFileIsHandledOnceTheGameRuns) {
    std::ofstream(dir / "push.json")
        << R"({"message": "Coins at half price", "data": {"discount": 1}, "active": false})";
    // The alert is asked for once before any time passes and once after 20 ms, which is longer
    // than a frame of about 16.7 ms. The push must appear between the two.
    GameRun run = runGame(
        "--automation --push " + shellQuoted((dir / "push.json").string()) + " " + dataDir(),
        "{\"cmd\":\"alert\"}\n{\"cmd\":\"advance\",\"ms\":20}\n"
        "{\"cmd\":\"alert\"}\n{\"cmd\":\"quit\"}\n");
    std::vector<eng::Json> lines = answers(run.out);
    // Checked first because the answers are then picked by position: alert, advance, alert, quit.
    ASSERT_EQ(lines.size(), 4u) << run.out;
    EXPECT_TRUE(lines[0]["alert"].is_null()) << "not before the first frame";
    EXPECT_EQ(lines[2]["alert"]["title"], "Discount!");
    EXPECT_EQ(lines[2]["alert"]["message"], "Coins at half price");
}

TEST_F(Binary, HeadlessScreenshotOption) {
    std::string shot = (dir / "start.png").string();
    GameRun run = runGame("--headless " + dataDir() + " --screenshot " + shellQuoted(shot) +
                          " --screenshot-after 100");
    // No input is given and no quit is sent; the run must take its picture and end by itself with
    // success.
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(fs::exists(shot));
}

namespace {

// Everything a folder holds, file by file: name, size, mode and content.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    // Sorted by path, so two snapshots compare equal whatever order the folder is listed in.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        struct stat st {};
        // Describes a symbolic link itself and not the file it points to.
        lstat(entry.path().c_str(), &st);
        std::string what = std::to_string(st.st_size) + " " + std::to_string(st.st_mode) + " ";
        // Content is read from regular files alone. Opening a named pipe that has no writer would
        // wait without end.
        if (S_ISREG(st.st_mode)) what += fileText(entry.path());
        files[fs::relative(entry.path(), dir).string()] = what;
    }
    return files;
}

// The game under automation on a data folder, asked once for its state so that it is surely past
// its start (and holds its folder) when the constructor returns.
struct RunningGame {
    testing_support::PipedChild child;
    eng::Json firstState;

    explicit RunningGame(const fs::path& data)
        : child({GLIMMERLO_BINARY, "--automation", "--data-dir", data.string()}) {
        child.writeLine(R"({"cmd":"state"})");
        // Reading waits until the game has answered. An answer that is not JSON becomes a null
        // value, which fails the tests' checks of ok.
        firstState = eng::parseJson(child.readLine()).value_or(eng::Json());
    }
};

}  // namespace

TEST_F(Binary, AFolderThatCannotHoldTheGameStopsItAtOnce) {
    const fs::path file = dir / "a file";
    std::ofstream(file) << "not a folder";
    const fs::path readOnly = dir / "read only";
    fs::create_directories(readOnly);
    // Readable and searchable but not writable. The folder stays empty, so the fixture can still
    // remove it: that needs write permission on its parent, not on the folder itself.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    // Only root can give a folder to someone else; for anyone else "/" is someone else's.
    fs::path others = "/";
    // Root could write to "/" without being refused, so it needs a folder whose owner has been
    // changed.
    if (geteuid() == 0) {
        others = dir / "others";
        fs::create_directories(others);
        ASSERT_EQ(chown(others.c_str(), 65534, 65534), 0);
    }
    struct Case {
        std::string folder;
        const char* says;
    };
    // The second path leads through a plain file, so it fails on the way there and not at the
    // folder itself. The third names a folder that is missing and that the system does not let
    // anyone create.
    std::vector<Case> cases = {
        {file.string(), "is not a folder"},
        {(file / "sub").string(), "cannot be reached"},
        {"/proc/glimmerlo-data", "cannot be created"},
        {"/proc/self", "cannot be written"},
        {"/sys", ""},  // written by no one, root included
        {others.string(), "belongs to another user"},
    };
    // Root writes in a read-only folder as in any other, so only others meet that refusal.
    if (geteuid() != 0) cases.push_back({readOnly.string(), "cannot be written"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        GameRun run = runGame("--headless --data-dir " + shellQuoted(c.folder), "", "", true);
        EXPECT_EQ(run.status, 2);
        // The complaint belongs on stderr, so a script reading stdout gets nothing it could take
        // for an answer.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("the data folder " + c.folder + " "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists("/proc/glimmerlo-data"));

    GameRun empty = runGame("--headless --data-dir ''", "", "", true);
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("--data-dir needs a folder"), std::string::npos) << empty.err;
}

TEST_F(Binary, AMissingDataFolderIsMadeForThePlayerAlone) {
    // The parent folder is missing as well, so two levels have to be created.
    const fs::path data = dir / "new" / "data";
    GameRun run =
        runGame("--automation --data-dir " + shellQuoted(data.string()), R"({"cmd":"quit"})"
                                                                         "\n");
    EXPECT_EQ(run.status, 0) << run.out;
    struct stat st {};
    ASSERT_EQ(stat(data.c_str(), &st), 0);
    // The mask drops the bits for the file type and leaves the permissions: 0700 gives the owner
    // full access and everyone else none.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((data / "glimmerlo.lock").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Binary, APlantedLockFileIsNeverFollowed) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    const fs::path target = dir / "target";
    // The target does not exist. Opening the link with permission to create would make it appear,
    // and its absence after the run shows that this did not happen.
    fs::create_symlink(target, data / "glimmerlo.lock");
    GameRun link = runGame("--headless " + dataDir(), "", "", true);
    EXPECT_EQ(link.status, 2);
    EXPECT_NE(link.err.find("is a symbolic link"), std::string::npos) << link.err;
    EXPECT_FALSE(fs::exists(target)) << "the link was followed";

    // The name has to be free first, as mkfifo fails on one that is taken.
    fs::remove(data / "glimmerlo.lock");
    ASSERT_EQ(mkfifo((data / "glimmerlo.lock").c_str(), 0600), 0);
    // A plain open of such a pipe for reading waits for a writer, so the refusal also shows that
    // the start does not get stuck on it.
    GameRun fifo = runGame("--headless " + dataDir(), "", "", true);
    EXPECT_EQ(fifo.status, 2);
    EXPECT_NE(fifo.err.find("is not a regular file"), std::string::npos) << fifo.err;
    // The one entry is the pipe made above, which the snapshot lists without opening.
    EXPECT_EQ(snapshot(data).size(), 1u) << "nothing else was written";
}

TEST_F(Binary, ASecondCopyOnTheSameFolderTouchesNothing) {
    const fs::path data = dir / "data";
    RunningGame first(data);
    ASSERT_EQ(first.firstState["ok"], true);
    // Taken after the first copy has answered, so the files it makes at its start are already in
    // place.
    const auto before = snapshot(data);
    ASSERT_TRUE(before.count("glimmerlo.lock"));

    // Headless and under automation a line on stderr; in a window a message box too, which a
    // machine without a display cannot show (and a test must not wait on).
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=";
    for (const char* mode : {"--automation", "--headless", ""}) {
        SCOPED_TRACE(mode);
        GameRun second = runGame(std::string(mode) + " " + dataDir(),
                                 R"({"cmd":"state"})"
                                 "\n",
                                 *mode ? "" : noDisplay, true);
        // Not the 2 given for bad options or folders, so a script can tell a folder in use from a
        // wrong call.
        EXPECT_EQ(second.status, 3);
        EXPECT_EQ(second.out, "") << "stdout stays the automation's";
        // Compared as a whole, so nothing else may be printed either. A start without a seed
        // normally prints one, so the folder has to be claimed before that line.
        EXPECT_EQ(second.err, "glimmerlo: Glimmerlo is already running on the data folder " +
                                  data.string() + "\n");
        // Sizes, modes and contents must all be unchanged after each attempt, not just the list of
        // names.
        EXPECT_EQ(snapshot(data), before);
    }
    // Asked on the same pipe as before, so the answer comes from the first process itself.
    first.child.writeLine(R"({"cmd":"state"})");
    EXPECT_EQ(eng::parseJson(first.child.readLine()).value_or(eng::Json())["ok"], true)
        << "the first copy plays on";
}

TEST_F(Binary, AfterACrashTheNextStartTakesTheFolderAndItsProgress) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    {
        // The coins are saved through the game's own storage and saver, giving a record the game
        // accepts. The block closes both before the first copy starts.
        eng::Storage storage(GLIMMERLO_RESOURCE_DIR, data.string(), (data / ".tmp").string());
        game::Saver(storage).save({{"coins", 1234}}, "scores.txt");
    }
    {
        RunningGame first(data);
        EXPECT_EQ(first.firstState["coins"], 1234);
        // This signal cannot be caught, so the game gets no chance to tidy up or let go of its
        // folder. Waiting for its end keeps the next start from meeting a process that is still
        // dying.
        first.child.killAndWait(SIGKILL);
    }
    // A start refused over the folder would give no state here, so the answer shows both that the
    // folder was taken over and that the coins survived.
    RunningGame next(data);
    EXPECT_EQ(next.firstState["ok"], true) << "the lock went with the killed game";
    EXPECT_EQ(next.firstState["coins"], 1234);
}

TEST_F(Binary, GamesOnTwoFoldersRunSideBySide) {
    // Both games live until the end of the test, so they really run at the same time. The claim is
    // on a folder and not on the whole machine.
    RunningGame one(dir / "one");
    RunningGame two(dir / "two");
    EXPECT_EQ(one.firstState["ok"], true);
    EXPECT_EQ(two.firstState["ok"], true);
}

namespace {

// The most memory the process has held so far, in kB, or -1 when it cannot be read.
long peakMemoryKb(pid_t pid) {
    // Linux lists these values one per line. From "VmHWM:   5120 kB" the six characters of the
    // label are cut off, and the conversion skips the spaces and stops before the unit, giving
    // 5120.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace

TEST_F(Binary, AnEndlessLineIsSkippedWithoutBeingHeld) {
#if defined(__SANITIZE_ADDRESS__)
    // The address checker sets freed blocks aside to catch late uses: its memory, not the game's.
    const char* given = getenv("ASAN_OPTIONS");
    // Set before the game is started, because a child takes over the environment as it is at that
    // moment. Options given from outside are kept and this one is added after them.
    setenv("ASAN_OPTIONS", (std::string(given ? given : "") + ":quarantine_size_mb=0").c_str(), 1);
#endif
    RunningGame game(dir / "data");
    ASSERT_EQ(game.firstState["ok"], true);
    // What the game holds once started (more under the sanitizers, whose runtime has its own).
    const long started = peakMemoryKb(game.child.pid());
    // Fails when the value could not be read, as -1 would make the growth below meaningless.
    EXPECT_GT(started, 0);
    // 200 MB of one JSON text in 64 KB pieces: well formed, only far too long.
    const std::string piece(64 * 1024, 'a');
    // Opens a JSON text without ending the line, so the pieces that follow all belong to one
    // command.
    game.child.write(R"({"cmd":"state","pad":")");
    // 200 times 16 is 3200 pieces, and 16 pieces of 64 KB make one MB. No answer is read
    // meanwhile, so the game has to keep taking input although the line is already too long.
    for (int i = 0; i < 200 * 16; ++i) game.child.write(piece);
    game.child.writeLine(R"("})");
    // One answer is expected for the whole line, not one for each part the game read.
    eng::Json skipped = eng::parseJson(game.child.readLine()).value_or(eng::Json());
    EXPECT_EQ(skipped["ok"], false);
    EXPECT_EQ(skipped["error"],
              "a command must fit in one line of at most 65536 bytes; this line was skipped");

    // Shows that the game found the end of the long line: the next command is neither swallowed
    // with it nor read from its middle.
    game.child.writeLine(R"({"cmd":"advance","ms":100})");
    eng::Json next = eng::parseJson(game.child.readLine()).value_or(eng::Json());
    EXPECT_EQ(next["ok"], true);
    // The peak does not fall again, so memory taken for a moment and then freed still counts as
    // growth.
    const long grown = peakMemoryKb(game.child.pid()) - started;
    // 70 MB leaves room for ordinary growth but is far below the 200 MB that holding the line
    // would take.
    EXPECT_LT(grown, 70 * 1024) << "kB grown at most, for a line of 200 MB";
}
