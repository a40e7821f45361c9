// Saving and loading one slot of the sample world's busiest scenario (about
// 47 MB of table images), on the headless backend with rasterising off and
// the disk flushes switched off, in a temporary game folder so the sample
// world's own save folders stay as they are. Goal: under 50 ms each.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_world.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "world/game_header.h"
#include "world/saved_games.h"
#include "world/scenario_loader.h"

namespace {

const int kScenarios[] = {1, 2, 3, 4, 5, 6, 7, 8, 20, 21, 22, 23, 24};

// The kit started on the sample world, its busiest scenario loaded, and the
// game folder turned to a fresh temporary one; "" when it cannot be done.
std::string PrepareWorld(benchmark::State& state) {
    if (!OpenSampleWorld(state, "sdata/sdata8/sdata11.dat")) return "";
    // The busiest scenario is found once, by loading every one.
    static int largest = 0;
    if (largest == 0) {
        int mostInPlay = -1;
        for (int n : kScenarios) {
            KitSrand(1);
            LoadScenario(n);
            if (gameHeader.personsInPlay > mostInPlay) {
                mostInPlay = gameHeader.personsInPlay;
                largest = n;
            }
        }
    }
    KitSrand(1);
    LoadScenario(largest);
    state.SetLabel("scenario " + std::to_string(largest));

    char pattern[] = "/tmp/torvane-bench-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (folder == nullptr) {
        ShutDownKit();
        state.SkipWithError("no temporary folder");
        return "";
    }
    SetGameFolder(folder);
    SetFileSyncEnabled(0);
    settings.skipInterludes = 1;
    settings.musicOff = 1;
    return folder;
}

void FinishWorld(const std::string& folder) {
    SetFileSyncEnabled(1);
    ShutDownKit();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void BM_SaveSlot(benchmark::State& state) {
    const std::string folder = PrepareWorld(state);
    if (folder.empty()) return;
    WriteSaveSlot(0);  // the slot exists: every save swaps out a previous game
    for (auto _ : state) {
        if (WriteSaveSlot(0) != saveDone) state.SkipWithError("the save failed");
    }
    FinishWorld(folder);
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The whole load: checks, reading, the rebuild of the unsaved tables, the view.
void BM_LoadSlot(benchmark::State& state) {
    const std::string folder = PrepareWorld(state);
    if (folder.empty()) return;
    WriteSaveSlot(0);
    for (auto _ : state) {
        if (LoadGame(0) != saveDone) state.SkipWithError("the load failed");
        benchmark::ClobberMemory();
    }
    FinishWorld(folder);
}
BENCHMARK(BM_LoadSlot)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The reading step alone.
void BM_ReadSavedTables(benchmark::State& state) {
    const std::string folder = PrepareWorld(state);
    if (folder.empty()) return;
    WriteSaveSlot(0);
    for (auto _ : state) {
        if (ReadSavedTables(0) != saveDone) state.SkipWithError("the read failed");
        benchmark::ClobberMemory();
    }
    FinishWorld(folder);
}
BENCHMARK(BM_ReadSavedTables)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
