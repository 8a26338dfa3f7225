// What the timers and transitions phases cost per frame with a busy screen's worth of work.
#include <benchmark/benchmark.h>

#include "engine/clock.hpp"
#include "engine/stage.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"

namespace {

// Measures the transitions and timers phases alone, with nothing drawn. Each benchmark fills one
// manager with as many entries as its argument says, then times a loop that moves a virtual clock
// on by a sixtieth of a second and calls update. The set-up stays outside the timed loop.
void BM_TransitionsPerFrame(benchmark::State& state) {
    eng::Clock clock(eng::Clock::Mode::kVirtual);
    eng::Stage stage;
    eng::Transitions transitions(clock,
                                 [&](const eng::DisplayObject& o) { return stage.contains(o); });
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto g = std::make_shared<eng::Group>();
        auto r = std::make_shared<eng::Rect>(10, 10);
        g->insert(r);
        stage.scenes().insert(g);
        // Endless, so the set stays the same size while measured.
        transitions.to(r, eng::TweenProps().setX(100).setAlpha(0.5f).setScale(2),
                       eng::TransitionOptions(1e12));
    }
    for (auto _ : state) {
        clock.tick(1000.0 / 60);
        transitions.update();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TransitionsPerFrame)->Arg(100)->Arg(1000);

void BM_TimersPerFrame(benchmark::State& state) {
    eng::Clock clock(eng::Clock::Mode::kVirtual);
    eng::Timers timers(clock);
    const int count = static_cast<int>(state.range(0));
    int fired = 0;
    // Delays lie 1 ms apart, so first firings spread over several frames: 100 timers fall due
    // between 1000 and 1099 ms, about six frames' worth.
    for (int i = 0; i < count; ++i)
        timers.performWithDelay(
            1000 + i, [&](int) { ++fired; }, 0);
    for (auto _ : state) {
        clock.tick(1000.0 / 60);
        timers.update();
    }
    // Keeps the count in use, so the compiler can't drop the callbacks' work.
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TimersPerFrame)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
