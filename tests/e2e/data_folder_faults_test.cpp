// The data folder under faults, on the real binary: a link or a FIFO planted under each name the
// game writes, read errors on each saved document and saves that fail on the disk. Every run plays
// the same short session, which makes the game write every file it writes: the title, a pack, a
// scratch, a tile, back to the packs, quit. The faults are strace's, aimed at one file with -P.
#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "e2e/session.hpp"
#include "engine/storage.hpp"
#include "state/saver.hpp"
#include "support/piped_child.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using eng::Json;

constexpr const char* kStrace = "/usr/bin/strace";
constexpr const char* kUnreadableAlert = "Saved progress unreadable";
constexpr const char* kSaveToast = "Progress cannot be saved. Is the disk full?";
// A session takes about half a second, one under strace a few; past this one it hangs.
constexpr auto kSessionLimit = std::chrono::seconds(30);
// Sessions of a table run side by side, each on its own folder.
constexpr int kWorkers = 4;

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Kills a process group unless disarmed within the limit.
class Watchdog {
  public:
    Watchdog(pid_t group, std::chrono::seconds limit)
        : thread_([this, group, limit] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!disarmed_.wait_for(lock, limit, [this] { return done_; })) {
                  fired_ = true;
                  ::kill(-group, SIGKILL);
              }
          }) {}
    ~Watchdog() { disarm(); }
    // True when it had to kill.
    bool disarm() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        disarmed_.notify_all();
        if (thread_.joinable()) thread_.join();
        return fired_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable disarmed_;
    bool done_ = false, fired_ = false;
    std::thread thread_;  // last: it uses the members above
};

// What a session showed.
struct Played {
    std::vector<std::string> steps;   // the screen after each step, and what the board did
    std::vector<std::string> alerts;  // the titles of the alerts, each answered
    int saveToasts = 0;               // times the red toast came up
    Json coins;
    std::string answer;
};

const std::vector<std::string> kSteps = {"scene_title", "scene_choose_level", "scene_question",
                                         "scratched",   "tile placed",        "scene_choose_level"};

class Player {
  public:
    explicit Player(Session& game) : game_(game) {}

    Played play() {
        game_.advance(4000);
        sceneStep();
        game_.tap("Play!");
        game_.advance(1000);
        sceneStep();
        game_.tap("pack 1");
        game_.advance(1000);
        sceneStep();
        for (int i = 0; i < 3 && game_.state()["popup"] == "tip"; ++i) game_.key("back");
        game_.advance(300);
        scratch();
        game_.tap("tile 1");
        game_.advance(300);
        const Json state = look();
        played_.answer = state.value("answer", "");
        if (played_.answer.find_first_not_of('_') != std::string::npos)
            played_.steps.push_back("tile placed");
        game_.tap("back button");
        game_.advance(1000);
        sceneStep();
        return played_;
    }

  private:
    Session& game_;
    Played played_;
    bool toastUp_ = false;

    // Answers an open alert and notes the red toast; the state after.
    Json look() {
        const Json alert = game_.send({{"cmd", "alert"}});
        if (alert.is_object() && alert["alert"].is_object()) {
            played_.alerts.push_back(alert["alert"].value("title", ""));
            game_.send({{"cmd", "alert"}, {"press", alert["alert"]["buttons"][0]}});
            game_.advance(300);
        }
        Json state = game_.state();
        if (!state.is_object()) return Json::object();
        const bool up = state["toast"] == kSaveToast;
        if (up && !toastUp_) ++played_.saveToasts;
        toastUp_ = up;
        played_.coins = state["coins"];
        return state;
    }
    void sceneStep() { played_.steps.push_back(look().value("scene", "")); }

    void scratch() {
        if (!game_.rubSplotch()) return;
        if (look().value("scratched", 0) > 0) played_.steps.push_back("scratched");
    }
};

struct Outcome {
    Played played;
    int status = -1;
    bool hung = false;
    std::string err;  // the game's standard error
};

// The documents the game saves, in the order it loads them at start-up, each with a record the
// test seeds (and an older one for the spare pair) and a field a session keeps as it is.
struct Document {
    std::string name;
    Json older, seeded;
    std::string keptField;
};

const std::vector<Document>& documents() {
    static const std::vector<Document> docs = {
        {"bsi.txt",
         {{"firstTimeUse", 1600000000},
          {"sessionNumber", 6},
          {"timeOfLastUse", 1700000000},
          {"versionLastRun", 126},
          {"versionWhenInstalled", 110}},
         {{"firstTimeUse", 1600000000},
          {"sessionNumber", 7},
          {"timeOfLastUse", 1700000000},
          {"versionLastRun", 126},
          {"versionWhenInstalled", 120}},
         "versionWhenInstalled"},
        {"sound.txt",
         {{"soundOn", true}, {"musicOn", false}},
         {{"soundOn", false}, {"musicOn", false}},
         "soundOn"},
        {"fr.txt",
         {{"frameRate", 30.5}, {"whenLastMeasured", 1700000000}},
         {{"frameRate", 42.5}, {"whenLastMeasured", 1700000000}},
         "frameRate"},
        {"language.txt",
         {{"languageWhenInstalled", "de"}, {"lastLanguage", "none"}},
         {{"languageWhenInstalled", "fr"}, {"lastLanguage", "none"}},
         "languageWhenInstalled"},
        {"settings.txt",
         {{"numServerCalls", 8}, {"numServerResponses", 8}, {"firstSeen", 1}},
         {{"numServerCalls", 9}, {"numServerResponses", 9}, {"firstSeen", 2}},
         "firstSeen"},
        {"rating.txt",
         {{"alreadyRated", false},
          {"numberOfChecks", 4},
          {"optedOut", false},
          {"saidDontLike", false}},
         {{"alreadyRated", false},
          {"numberOfChecks", 5},
          {"optedOut", true},
          {"saidDontLike", false}},
         "optedOut"},
        {"fb.txt",
         {{"fbNumStartup", 2}, {"friends_with_app", 1}, {"numRequestsSent", 3}},
         {{"fbNumStartup", 3}, {"friends_with_app", 4}, {"numRequestsSent", 3}},
         "friends_with_app"},
        {"ltv.txt",
         {{"gamesPlayed", 3}, {"numAdsClicked", 1}, {"numAdsViewed", 4}, {"numSessions", 40}},
         {{"gamesPlayed", 3}, {"numAdsClicked", 2}, {"numAdsViewed", 4}, {"numSessions", 41}},
         "numAdsClicked"},
        {"ad_id.txt",
         {{"id", "1a2b3c4d-0000-4000-8000-00000000000a"}},
         {{"id", "1a2b3c4d-0000-4000-8000-00000000000b"}},
         "id"},
        {"gn.txt", {{"loggedInBefore", false}}, {{"loggedInBefore", true}}, "loggedInBefore"},
        {"scores.txt",
         {{"coins", 1000}, {"timeLastEarnedDailyCoins", 0}},
         {{"coins", 1234}, {"timeLastEarnedDailyCoins", 0}},
         "coins"},
        {"questions_in_play.txt",
         {{"Super", {{"currentUserAnswer", "S____"}}}},
         {{"Super", {{"currentUserAnswer", "SU___"}}}},
         "Super"},
    };
    return docs;
}

// The files of a document: itself, its companion and the spare pair.
std::vector<std::string> filesOf(const std::string& doc) {
    const std::string sum = game::Saver::companionName(doc);
    return {doc, sum, "____prev_" + doc, "____prev_" + sum};
}

eng::Storage storageIn(const std::string& data) {
    return eng::Storage(GLIMMERLO_RESOURCE_DIR, data, data + "/.tmp");
}

// Each file's bytes.
std::map<std::string, std::string> snapshot(const std::string& data,
                                            const std::vector<std::string>& names) {
    std::map<std::string, std::string> files;
    for (const auto& name : names) files[name] = fileText(fs::path(data) / name);
    return files;
}

// The names of a folder, with those of its subfolders under the folder's name.
std::set<std::string> namesIn(const std::string& data) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(data))
        names.insert(e.path().lexically_relative(data).string());
    return names;
}

// Every document's kept field as a fresh start finds it, or what went wrong with it.
std::string keptFieldsFault(const std::string& data) {
    eng::Storage storage = storageIn(data);
    game::Saver saver(storage, [](const std::string&) {});
    std::string faults;
    for (const Document& d : documents()) {
        game::LoadResult got = saver.loadChecked(d.name);
        if (got.outcome != game::LoadOutcome::kLoaded || !got.record)
            faults += d.name + " does not load; ";
        else if ((*got.record)[d.keptField] != d.seeded[d.keptField])
            faults += d.name + " has " + d.keptField + " " +
                      eng::dumpJson((*got.record)[d.keptField]) + "; ";
    }
    for (const auto& name : namesIn(data))
        if (name.find(".untrusted") != std::string::npos) faults += name + " was put aside; ";
    return faults;
}

// Runs each case on up to kWorkers threads; what each returns (empty when it went well), in
// order. A case runs its own child processes on its own folder and never touches gtest.
std::vector<std::string> runAll(size_t count, const std::function<std::string(size_t)>& run) {
    std::vector<std::string> results(count);
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < count;) results[i] = run(i);
        });
    for (auto& t : workers) t.join();
    return results;
}

// Every name the session writes or reads in the folder: each document's files, the game's own
// files, the download and its temporary name, and the temporary folder.
std::vector<std::string> writtenNames() {
    std::vector<std::string> names;
    for (const Document& d : documents())
        for (const auto& f : filesOf(d.name)) names.push_back(f);
    for (const char* own :
         {"notifications.json", "device_id.txt", "analytics.log", "glimmerlo.lock", "language.jsp",
          "language.jsp.download", ".tmp", ".tmp/pictures", ".tmp/pictures/images",
          ".tmp/pictures/images/vek_logo_glowing_1024@2x.png.225x225-2-2.argb",
          ".tmp/pictures/images/picture_frame_512@2x.png.254x254-2-2.argb"})
        names.push_back(own);
    return names;
}

// Watches the files outside the folder that planted links point at: any open, change or move.
class Outside {
  public:
    explicit Outside(const std::string& path) : path_(path) {
        fs::create_directories(path_ + "/folder");
        std::ofstream(path_ + "/target") << kText;
        std::ofstream(path_ + "/folder/inside") << kText;
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        for (const std::string& p : {path_, path_ + "/folder"})
            inotify_add_watch(fd_, p.c_str(), kWatched);
    }
    ~Outside() { ::close(fd_); }
    // The target of a planted link: a file, or a folder for a folder's name.
    std::string target(bool folder) const { return path_ + (folder ? "/folder" : "/target"); }
    // Empty when nothing outside was touched.
    std::string fault() const {
        std::string faults;
        alignas(inotify_event) char events[4096];
        const ssize_t got = ::read(fd_, events, sizeof events);
        for (ssize_t at = 0; at < got;) {
            const auto* e = reinterpret_cast<const inotify_event*>(events + at);
            faults += "outside touched (event " + std::to_string(e->mask) + " on \"" +
                      (e->len ? e->name : "") + "\"); ";
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
        for (const char* f : {"/target", "/folder/inside"})
            if (fileText(path_ + f) != kText) faults += std::string(f) + " outside changed; ";
        if (namesIn(path_).size() != 3) faults += "a file was made outside; ";
        return faults;
    }

  private:
    static constexpr const char* kText = "outside the data folder\n";
    // Any open, change or new name outside. Not the closes: a child forked by another case's
    // thread while these files were being written holds them open a moment, and its late close
    // would look like one of the game's.
    static constexpr uint32_t kWatched =
        IN_ALL_EVENTS & ~(IN_ACCESS | IN_CLOSE_NOWRITE | IN_CLOSE_WRITE);
    std::string path_;
    int fd_ = -1;
};

// The quoted names of a trace's lines.
std::set<std::string> namesInTrace(const std::string& path) {
    std::set<std::string> names;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        for (size_t open = line.find('"'); open != std::string::npos;) {
            const size_t close = line.find('"', open + 1);
            if (close == std::string::npos) break;
            names.insert(line.substr(open + 1, close - open - 1));
            open = line.find('"', close + 1);
        }
    }
    return names;
}

// The file of each fdatasync of a trace written with -y, in order.
std::vector<std::string> syncsInTrace(const std::string& path) {
    std::vector<std::string> files;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const size_t call = line.find("fdatasync("), open = line.find('<'), close = line.find('>');
        if (call != std::string::npos && open != std::string::npos && close > open)
            files.push_back(fs::path(line.substr(open + 1, close - open - 1)).filename());
    }
    return files;
}

bool straceWorks() {
    std::string command =
        std::string(kStrace) + " -qq -o /dev/null -e inject=getpid:error=EIO true";
    return std::system(command.c_str()) == 0;
}

class DataFolderFaults : public ::testing::Test {
  protected:
    static inline std::unique_ptr<testing_support::TempDir> dir;
    static inline std::unique_ptr<testing_support::PipedChild> server;
    static inline std::string address;
    static inline std::string base;  // a folder after one session, its documents seeded
    static inline Outcome clean;     // the session on a copy of it, without faults
    static inline std::atomic<int> folders{0};
    static inline std::set<std::string> opened;    // the names the clean session opens or moves
    static inline std::vector<std::string> syncs;  // the file of each of its fdatasync calls

    static void SetUpTestSuite() {
#ifdef GLIMMERLO_SERVER_BINARY
        dir = std::make_unique<testing_support::TempDir>();
        server = std::make_unique<testing_support::PipedChild>(std::vector<std::string>{
            GLIMMERLO_SERVER_BINARY, "--port", "0", "--settings",
            dir->write("settings.json", R"({"useSSL":false,"ads_startup_chance":0})"), "--log",
            dir->sub("requests.log")});
        const std::string port = server->readLine();
        if (port.empty()) return;
        address = "http://127.0.0.1:" + port;
        base = dir->sub("base");
        runGame(base);
        eng::Storage storage = storageIn(base);
        game::Saver saver(storage);
        for (const Document& d : documents()) {
            saver.save(d.older, d.name);
            saver.save(d.seeded, d.name);
        }
        const std::string trace = dir->sub("clean.trace");
        clean = runGame(copyOfBase(), {kStrace, "-f", "-qq", "-y", "-o", trace, "-e",
                                       "trace=openat,rename,renameat2,fdatasync"});
        opened = namesInTrace(trace);
        syncs = syncsInTrace(trace);
#endif
    }
    static void TearDownTestSuite() {
        server.reset();
        dir.reset();
    }
    void SetUp() override {
        if (address.empty()) GTEST_SKIP() << "glimmerlo-server is not built or did not start";
    }

    static std::string newFolder() {
        return dir->sub("run" + std::to_string(folders++));
    }
    static std::string copyOfBase() {
        const std::string data = newFolder();
        fs::copy(base, data, fs::copy_options::recursive);
        return data;
    }

    // One session on the folder, the game run by the tracer when one is given.
    static Outcome runGame(const std::string& data, const std::vector<std::string>& tracer = {}) {
        const std::string errFile = data + ".err";
        // Its own process group, so that the watchdog takes a tracer and the game together.
        std::vector<std::string> wrapper = {"/usr/bin/setsid", "/bin/sh", "-c",
                                            "exec \"$@\" 2>\"$0\"", errFile};
        wrapper.insert(wrapper.end(), tracer.begin(), tracer.end());
        if (!tracer.empty()) wrapper.insert(wrapper.end(), {"-E", withoutLeakCheck()});
        Outcome out;
        {
            Session game({"--data-dir", data, "--server", address, "--site", address, "--seed",
                          kSessionSeed},
                         wrapper);
            Watchdog watchdog(game.pid(), kSessionLimit);
            out.played = Player(game).play();
            out.status = game.quit();
            out.hung = watchdog.disarm();
        }
        out.err = fileText(errFile);
        return out;
    }

    // The faults of an outcome that should be the clean session's.
    static std::string playedFault(const Outcome& out) {
        std::string faults;
        if (out.hung) faults += "the session hung; ";
        if (out.status != 0) faults += "exit status " + std::to_string(out.status) + "; ";
        if (out.played.steps != clean.played.steps) {
            faults += "the session went";
            for (const auto& s : out.played.steps) faults += " " + s;
            faults += "; ";
        }
        return faults;
    }
};

TEST_F(DataFolderFaults, TheSessionWritesEveryFileItIsMeantTo) {
    EXPECT_EQ(clean.played.steps, kSteps);
    EXPECT_EQ(clean.status, 0);
    EXPECT_TRUE(clean.played.alerts.empty());
    EXPECT_EQ(clean.played.coins, 1234) << "the seeded scores loaded";
    EXPECT_EQ(keptFieldsFault(base), "");
}

TEST_F(DataFolderFaults, APlantedLinkOrFifoIsNeverFollowedNorWaitedOn) {
    // The table holds every name a real session leaves in the folder.
    const auto names = writtenNames();
    for (const auto& name : namesIn(base))
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;

    struct Case {
        std::string name;
        bool fifo;
    };
    std::vector<Case> cases;
    for (const auto& name : names)
        for (bool fifo : {false, true}) cases.push_back({name, fifo});
    const auto results = runAll(cases.size(), [&](size_t i) {
        const Case& c = cases[i];
        const std::string data = copyOfBase();
        Outside outside(data + ".outside");
        const fs::path planted = fs::path(data) / c.name;
        fs::remove_all(planted);
        if (c.fifo)
            ::mkfifo(planted.c_str(), 0600);
        else
            fs::create_symlink(outside.target(c.name == ".tmp"), planted);
        const auto kindOf = [&](const fs::path& p) {
            auto st = fs::symlink_status(p);
            return c.fifo ? st.type() == fs::file_type::fifo : st.type() == fs::file_type::symlink;
        };
        const Outcome out = runGame(data);
        std::string faults = outside.fault();
        if (out.hung) faults += "the session hung; ";
        if (c.name == "glimmerlo.lock") {
            // The lock is taken before anything else: the game stops at once and says why.
            if (out.status != 2) faults += "exit status " + std::to_string(out.status) + "; ";
            if (out.err.find(c.name + (c.fifo ? " is not a regular file"
                                              : " is a symbolic link")) == std::string::npos)
                faults += "no line about the lock; ";
            return faults.empty() ? "" : faults + "\n" + out.err;
        }
        faults += playedFault(out);
        // Moved aside, or left where it was and refused with a line naming it.
        bool aside = false;
        for (const auto& name : namesIn(data))
            if (name.rfind(c.name + ".untrusted", 0) == 0 && kindOf(fs::path(data) / name))
                aside = true;
        if (!aside && !kindOf(planted)) faults += "the planted thing is gone; ";
        // A name the session never opens is left alone.
        if ((aside || opened.count(c.name)) && out.err.find(c.name) == std::string::npos)
            faults += "no line names it; ";
        return faults.empty() ? "" : faults + "\n" + out.err;
    });
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(results[i], "") << cases[i].name << (cases[i].fifo ? " as a FIFO" : " as a link");
}

TEST_F(DataFolderFaults, AReadErrorOnASavedDocumentKeepsTheGoodCopy) {
    if (!straceWorks()) GTEST_SKIP() << "strace is missing or may not tamper with calls here";
    struct Injection {
        const char* inject;
        bool persistent;
    };
    const Injection injections[] = {{"read:error=EIO:when=1", false},
                                    {"read:error=EIO:when=1+", true},
                                    {"openat:error=EMFILE:when=1", false},
                                    {"openat:error=EACCES:when=1+", true}};
    struct Case {
        std::string doc;
        Injection injection;
    };
    std::vector<Case> cases;
    for (const Document& d : documents())
        for (const Injection& i : injections) cases.push_back({d.name, i});
    const auto progressFiles = [] {
        auto files = filesOf("scores.txt");
        for (const auto& f : filesOf("questions_in_play.txt")) files.push_back(f);
        return files;
    }();

    const auto results = runAll(cases.size(), [&](size_t i) {
        const Case& c = cases[i];
        const std::string data = copyOfBase();
        const auto docBefore = snapshot(data, filesOf(c.doc));
        const auto progressBefore = snapshot(data, progressFiles);
        // The name as the game opens it, in its folder, and the folder's path that reads see.
        const Outcome out =
            runGame(data, {kStrace, "-f", "-qq", "--seccomp-bpf", "-o", "/dev/null", "-P", c.doc,
                           "-P", data + "/" + c.doc, "-e", "trace=openat,read", "-e",
                           std::string("inject=") + c.injection.inject});
        std::string faults = playedFault(out);
        const std::vector<std::string> alerts = c.injection.persistent
                                                    ? std::vector<std::string>{kUnreadableAlert}
                                                    : std::vector<std::string>{};
        if (out.played.alerts != alerts)
            faults += std::to_string(out.played.alerts.size()) + " alerts; ";
        if (c.injection.persistent) {
            if (snapshot(data, filesOf(c.doc)) != docBefore) faults += "its files changed; ";
            // Nothing is saved once a document could not be read: coins and boards stay together.
            if (snapshot(data, progressFiles) != progressBefore)
                faults += "the progress files changed; ";
        } else if (out.played.coins != 1234) {
            faults += "coins " + eng::dumpJson(out.played.coins) + "; ";
        }
        faults += keptFieldsFault(data);
        return faults.empty() ? "" : faults + "\n" + out.err;
    });
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(results[i], "") << cases[i].doc << " " << cases[i].injection.inject;
}

TEST_F(DataFolderFaults, FailingSavesKeepWhatIsOnTheDiskAndARetryLands) {
    if (!straceWorks()) GTEST_SKIP() << "strace is missing or may not tamper with calls here";
    // The last save of the board, the one with the tile placed.
    const auto board = std::find(syncs.rbegin(), syncs.rend(), "____prev_questions_in_play.txt");
    ASSERT_NE(board, syncs.rend()) << "the session saves its board";
    const int boardSync = int(syncs.rend() - board);
    struct Case {
        int from;
        const char* error;
        bool persistent;
        bool tileSaved;  // the board with the tile is on the disk after the session
    };
    const Case cases[] = {
        {boardSync, "ENOSPC", true, false},      // from the tile's save on
        {boardSync, "EIO", false, true},         // the tile's save, once: retried
        {boardSync / 2, "ENOSPC", false, true},  // a start-up save, once
    };
    const auto when = [](const Case& c) {
        return std::to_string(c.from) + (c.persistent ? "+" : "");
    };
    const auto results = runAll(std::size(cases), [&](size_t i) {
        const Case& c = cases[i];
        const std::string data = copyOfBase();
        const Outcome out =
            runGame(data, {kStrace, "-f", "-qq", "--seccomp-bpf", "-o", "/dev/null", "-e",
                           "trace=fdatasync", "-e",
                           "inject=fdatasync:error=" + std::string(c.error) + ":when=" + when(c)});
        std::string faults = playedFault(out);
        if (!out.played.alerts.empty()) faults += "an alert; ";
        // Told once; a single failure may be retried before the player sees the toast.
        if (out.played.saveToasts != 1 && (c.persistent || out.played.saveToasts > 1))
            faults += "the red toast came up " + std::to_string(out.played.saveToasts) + " times; ";
        // A fresh start loads every document as last saved.
        faults += keptFieldsFault(data);
        eng::Storage storage = storageIn(data);
        const auto questions = game::Saver(storage).load("questions_in_play.txt");
        const bool tileSaved = questions && (*questions)["Basic"].is_object() &&
                               (*questions)["Basic"]["currentUserAnswer"] == out.played.answer;
        if (tileSaved != c.tileSaved)
            faults += tileSaved ? "the failed save landed; " : "the tile's save did not land; ";
        return faults.empty() ? "" : faults + "\n" + out.err;
    });
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(results[i], "") << cases[i].error << " when=" << when(cases[i]);
}

}  // namespace
