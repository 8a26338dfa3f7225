// A save interrupted at each of its system calls, by a kill or by a failure of that one call, must
// leave storage that loads as the old record or the new one. The system calls are counted and
// tampered with by strace; the saving child is this test binary, started with GLIMMERLO_SAVE_CHILD.
// strace sees only the calls on the store's folder and files (-P), so its counts are the same in
// every run even when the process around the store makes calls of its own that vary from run to
// run, as the sanitizers' runtime and the memory allocator do.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "state/saver.hpp"
#include "support/temp_dir.hpp"

using eng::Json;

namespace {

const char* kChildVariable = "GLIMMERLO_SAVE_CHILD";
// Beside the documents folder, so that the trace's path filter sees them.
const char* kBeginMarker = "GLIMMERLO-SAVE-BEGINS";
const char* kEndMarker = "GLIMMERLO-SAVE-ENDS";
const char* const kStoreFiles[] = {"scores.txt", "__scores.txt", "____prev_scores.txt",
                                   "____prev___scores.txt"};

std::string markerPath(const std::string& docs, const char* marker) {
    return docs + "/../" + marker;
}

Json record(int coins) {
    Json scores = Json::object();
    for (int i = 0; i < 200; ++i) scores["THING" + std::to_string(i)] = i % 5 + 1;
    return {{"coins", coins}, {"scores", scores}};
}

eng::Storage storageIn(const std::string& docs) {
    return eng::Storage(docs + "/../res", docs, docs + "/../tmp");
}

// The child: saves the new record between two marker calls that strace's log shows, then exits
// 0 when the save says it succeeded and 3 when it says it failed.
const bool childDone = [] {
    const char* docs = getenv(kChildVariable);
    if (!docs) return false;
    eng::Storage storage = storageIn(docs);
    game::Saver saver(storage);
    Json newRecord = record(2);
    access(markerPath(docs, kBeginMarker).c_str(), F_OK);
    bool saved = saver.save(newRecord, "scores.txt");
    access(markerPath(docs, kEndMarker).c_str(), F_OK);
    _exit(saved ? 0 : 3);
}();

// Runs strace with the arguments on a program; the wait status, or -1. A non-empty docs puts the
// program in child mode.
int runStrace(std::vector<std::string> args, const std::string& docs = "") {
    args.insert(args.begin(), {"strace", "-qq"});
    pid_t pid = fork();
    if (pid == 0) {
        if (!docs.empty()) setenv(kChildVariable, docs.c_str(), 1);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp("strace", argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return status;
}

// strace on this binary in child mode, tracing only the store's calls and the markers, tampering
// as the arguments say.
int runTracedChild(const std::string& docs, std::vector<std::string> straceArgs) {
    for (std::string path : {docs, markerPath(docs, kBeginMarker), markerPath(docs, kEndMarker)})
        straceArgs.insert(straceArgs.end(), {"-P", path});
    for (const char* file : kStoreFiles)
        straceArgs.insert(straceArgs.end(), {"-P", docs + "/" + file});
    straceArgs.push_back(std::filesystem::read_symlink("/proc/self/exe").string());
    return runStrace(straceArgs, docs);
}

bool straceWorks() {
    int status = runStrace({"-o", "/dev/null", "-e", "inject=getpid:error=EIO", "true"});
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Call {
    std::string name;
    int ordinal;       // among the traced calls of this name since the child started, from 1
    bool pairInPlace;  // after the exchange that puts the new companion in place
};

// The system calls between the markers of a strace log.
std::vector<Call> savesCalls(const std::string& logPath) {
    std::ifstream log(logPath);
    std::map<std::string, int> seen;
    std::vector<Call> calls;
    bool inside = false, pairInPlace = false;
    for (std::string line; std::getline(log, line);) {
        size_t paren = line.find('(');
        if (paren == std::string::npos || !std::isalpha(static_cast<unsigned char>(line[0])))
            continue;
        std::string name = line.substr(0, paren);
        int ordinal = ++seen[name];
        if (line.find(kBeginMarker) != std::string::npos) {
            inside = true;
        } else if (line.find(kEndMarker) != std::string::npos) {
            break;
        } else if (inside) {
            calls.push_back({name, ordinal, pairInPlace});
            bool toCompanion = line.find("\"__scores.txt\"") != std::string::npos ||
                               line.find("/__scores.txt\"") != std::string::npos;
            if (name.rfind("rename", 0) == 0 && toCompanion) pairInPlace = true;
        }
    }
    return calls;
}

struct SaverCrashTest : ::testing::Test {
    testing_support::TempDir dir;
    const Json oldRecord = record(1), newRecord = record(2);

    // A documents folder that holds the old record, saved twice so that the save under test
    // writes over a spare pair as saves in play do.
    std::string freshDocuments(const std::string& name) {
        std::string docs = dir.sub(name + "/docs");
        eng::Storage storage = storageIn(docs);
        game::Saver saver(storage);
        EXPECT_TRUE(saver.save(record(0), "scores.txt"));
        EXPECT_TRUE(saver.save(oldRecord, "scores.txt"));
        return docs;
    }

    // Loads twice: the first load may finish the save, the second must see the same. Afterwards
    // only the pair and the spare pair are left.
    std::optional<Json> loadAfter(const std::string& docs) {
        eng::Storage storage = storageIn(docs);
        std::vector<std::string> lines;
        game::Saver saver(storage, [&](const std::string& l) { lines.push_back(l); });
        auto first = saver.load("scores.txt");
        EXPECT_EQ(saver.load("scores.txt"), first);
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(docs))
            names.insert(entry.path().filename().string());
        names.erase("____prev_scores.txt");
        names.erase("____prev___scores.txt");
        EXPECT_EQ(names, (std::set<std::string>{"scores.txt", "__scores.txt"}));
        return first;
    }

    // The calls of one save, counted in an untampered run.
    std::vector<Call> countCalls() {
        std::string docs = freshDocuments("count");
        std::string log = dir.sub("count/strace.log");
        int status = runTracedChild(docs, {"-o", log});
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(loadAfter(docs), newRecord);
        return savesCalls(log);
    }
};

std::string describe(const Call& call) {
    return call.name + " #" + std::to_string(call.ordinal);
}

}  // namespace

TEST_F(SaverCrashTest, KillAtEveryCallLeavesOldOrNew) {
    if (!straceWorks()) GTEST_SKIP() << "strace is missing or may not tamper with calls here";
    std::vector<Call> calls = countCalls();
    std::set<std::string> names;
    int n = 0;
    for (const Call& call : calls) {
        SCOPED_TRACE("killed at " + describe(call));
        names.insert(call.name);
        std::string docs = freshDocuments("kill" + std::to_string(n++));
        std::string inject =
            "inject=" + call.name + ":signal=SIGKILL:when=" + std::to_string(call.ordinal);
        int status = runTracedChild(docs, {"-o", "/dev/null", "-e", inject});
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        auto loaded = loadAfter(docs);
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(*loaded == oldRecord || *loaded == newRecord);
    }
    for (const char* call : {"openat", "write", "ftruncate", "fdatasync", "renameat2", "fsync"})
        EXPECT_TRUE(names.count(call)) << call << " not among the save's calls";
}

TEST_F(SaverCrashTest, FailingEachCallOnceLeavesOldOrNew) {
    if (!straceWorks()) GTEST_SKIP() << "strace is missing or may not tamper with calls here";
    std::vector<Call> calls = countCalls();
    int n = 0, failures = 0;
    for (const Call& call : calls) {
        SCOPED_TRACE("failed " + describe(call));
        std::string docs = freshDocuments("fail" + std::to_string(n++));
        std::string inject =
            "inject=" + call.name + ":error=EIO:when=" + std::to_string(call.ordinal);
        int status = runTracedChild(docs, {"-o", "/dev/null", "-e", inject});
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        int code = WEXITSTATUS(status);
        ASSERT_TRUE(code == 0 || code == 3) << "exit " << code;
        failures += code == 3;
        // A save that failed before its new pair was in place leaves the old pair; one that
        // failed only to sync afterwards has still saved.
        bool old = code == 3 && !call.pairInPlace;
        EXPECT_EQ(loadAfter(docs), old ? oldRecord : newRecord);
    }
    EXPECT_GT(failures, 5);  // the injections did reach the save's own calls
}
