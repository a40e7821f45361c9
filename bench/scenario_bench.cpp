// A new game's scenario load: the sample world's scenario with the most
// persons in play, read from files already in the page cache and prepared on
// the headless backend with rasterising off, so the figure is the load and
// the preparation, not the progress window's pixels. Goal: under 20 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_world.h"
#include "bench/goals.h"
#include "kit/kit.h"
#include "world/game_header.h"
#include "world/scenario_loader.h"

namespace {

const int kScenarios[] = {1, 2, 3, 4, 5, 6, 7, 8, 20, 21, 22, 23, 24};
const double kLoadGoalMs = 20;

void BM_LoadScenario(benchmark::State& state) {
    if (!OpenSampleWorld(state, "sdata/sdata8/sdata11.dat")) return;

    // Loading every scenario once puts the files in the page cache and finds
    // the busiest one.
    int largest = kScenarios[0];
    int mostInPlay = -1;
    for (int n : kScenarios) {
        KitSrand(1);
        LoadScenario(n);
        if (gameHeader.personsInPlay > mostInPlay) {
            mostInPlay = gameHeader.personsInPlay;
            largest = n;
        }
    }

    for (auto _ : state) {
        const double start = BenchNowMs();
        KitSrand(1);
        LoadScenario(largest);
        benchmark::ClobberMemory();
        RecordGoalFigure("a scenario load, the sample world's busiest", BenchNowMs() - start, kLoadGoalMs, "ms");
    }
    state.SetLabel("scenario " + std::to_string(largest) + ", " + std::to_string(mostInPlay) + " persons in play");
    ShutDownKit();
}
BENCHMARK(BM_LoadScenario)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
