// The saved-data store: a save of the puzzle in play (about 10 KB of JSON) with its durable
// write, the load of it, and the synced write and the directory sync on their own to show what the
// save's time goes to. With TMPDIR=/dev/shm (where a sync costs nothing) it shows the store's own
// share.
#include <benchmark/benchmark.h>

#include "../tests/support/temp_dir.hpp"
#include "state/saver.hpp"

namespace {

// A pack's unfinished puzzle: its tiles and the scratch state of each of the 324 splotches.
eng::Json puzzleInPlay() {
    eng::Json packs = eng::Json::object();
    for (int pack = 1; pack <= 4; ++pack) {
        eng::Json marks = eng::Json::array();
        for (int i = 0; i < 324; ++i) marks.push_back(i % 3 == 0);
        eng::Json tiles = eng::Json::array();
        for (int i = 0; i < 12; ++i)
            tiles.push_back({{"letter", std::string(1, 'A' + i)}, {"state", i % 3}, {"well", i}});
        packs["pack" + std::to_string(pack)] = {
            {"thing", "BUTTERFLY"}, {"marks", marks}, {"tiles", tiles}, {"percent", 37.5}};
    }
    return packs;
}

void BM_SaveDurable(benchmark::State& state) {
    testing_support::TempDir folder;
    eng::Storage storage(folder.sub("res"), folder.sub("docs"), folder.sub("tmp"));
    game::Saver saver(storage);
    eng::Json record = puzzleInPlay();
    state.counters["bytes"] = static_cast<double>(eng::dumpJson(record).size());
    for (auto _ : state) {
        record["pack1"]["percent"] = static_cast<double>(state.iterations());
        if (!saver.save(record, "questions_in_play.txt")) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveDurable)->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State& state) {
    testing_support::TempDir folder;
    eng::Storage storage(folder.sub("res"), folder.sub("docs"), folder.sub("tmp"));
    game::Saver saver(storage);
    saver.save(puzzleInPlay(), "questions_in_play.txt");
    for (auto _ : state) benchmark::DoNotOptimize(saver.load("questions_in_play.txt"));
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

// The parts of a save's cost: one synced file write of the document's size, and one rename with
// the directory sync after it. A save does two of each.
void BM_WriteSynced(benchmark::State& state) {
    testing_support::TempDir folder;
    eng::Storage storage(folder.sub("res"), folder.sub("docs"), folder.sub("tmp"));
    std::string text = eng::dumpJson(puzzleInPlay());
    for (auto _ : state) storage.writeSynced(eng::Area::kDocuments, "x.txt", text);
}
BENCHMARK(BM_WriteSynced)->Unit(benchmark::kMicrosecond);

void BM_RenameAndSyncDirectory(benchmark::State& state) {
    testing_support::TempDir folder;
    eng::Storage storage(folder.sub("res"), folder.sub("docs"), folder.sub("tmp"));
    storage.writeSynced(eng::Area::kDocuments, "a.txt", "x");
    std::string from = "a.txt", to = "b.txt";
    for (auto _ : state) {
        storage.rename(eng::Area::kDocuments, from, to);
        storage.syncDirectoryOf(eng::Area::kDocuments, to);
        std::swap(from, to);
    }
}
BENCHMARK(BM_RenameAndSyncDirectory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
