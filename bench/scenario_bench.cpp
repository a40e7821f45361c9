// A new game's scenario load: the sample world's scenario with the most
// persons in play, read from files already in the page cache and prepared on
// the headless backend with rasterising off, so the figure is the load and
// the preparation, not the progress window's pixels. Goal: under 100 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "world/game_header.h"
#include "world/master_data.h"
#include "world/scenario_loader.h"
#include "world/vocabulary.h"

namespace {

const int kScenarios[] = {1, 2, 3, 4, 5, 6, 7, 8, 20, 21, 22, 23, 24};

void BM_LoadScenario(benchmark::State& state) {
    const std::string world = TORVANE_SAMPLE_WORLD_DIR;
    if (!std::filesystem::exists(world + "/sdata/sdata8/sdata11.dat")) {
        state.SkipWithError("the sample world is not built");
        return;
    }
    SetKitBackend(kKitBackendHeadless);
    SetGameFolder(world.c_str());
    if (StartKit() != 0) {
        state.SkipWithError("kit did not start");
        return;
    }
    HeadlessSetRasterizing(0);
    CreateSharedFonts();
    InitInput();
    LoadVocabularyTables();
    LoadMasterData();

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
        KitSrand(1);
        LoadScenario(largest);
        benchmark::ClobberMemory();
    }
    state.SetLabel("scenario " + std::to_string(largest) + ", " + std::to_string(mostInPlay) + " persons in play");
    ShutDownKit();
}
BENCHMARK(BM_LoadScenario)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
