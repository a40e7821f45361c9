// A new game on the random scenario: the base persons read, 250 castles
// scattered over the land picture and joined by roads, houses, retainers,
// local powers, castle values and every affinity drawn, and the world
// prepared, on the headless backend with rasterising off. Goal: under 130 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_world.h"
#include "bench/goals.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "world/game_header.h"
#include "world/random_scenario.h"

namespace {

const double kBuildGoalMs = 130;

void BM_BuildRandomScenario(benchmark::State& state) {
    if (!OpenSampleWorld(state, "gdata/tizu01.gdat")) return;

    // Every person, the most castles, local powers: the largest world it builds.
    const RandomScenarioSettings settings = {0, 1, 0, 0};
    KitSrand(1);
    BuildRandomScenario(settings);
    for (auto _ : state) {
        const double start = BenchNowMs();
        KitSrand(1);
        BuildRandomScenario(settings);
        benchmark::ClobberMemory();
        RecordGoalFigure("the random scenario built, every person and 250 castles", BenchNowMs() - start,
                         kBuildGoalMs, "ms");
    }
    state.SetLabel(std::to_string(gameHeader.personsInPlay) + " persons in play");
    ShutDownKit();
}
BENCHMARK(BM_BuildRandomScenario)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
