/*
 * Benchmark start-up on top of the bench game helpers: the benchmark is skipped with an error when
 * the kit or the sample world is missing. The file also loads the pictures a rasterised scene
 * draws and gives a monotonic clock in milliseconds.
 */
#include "bench/bench_world.h"

#include <time.h>

#include <filesystem>
#include <string>

#include "bench/bench_game.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/settings.h"

bool StartBenchKit(benchmark::State& state, const char* folder, bool rasterising) {
    if (StartHeadlessKit(folder, rasterising)) return true;
    state.SkipWithError("kit did not start");
    return false;
}

bool OpenSampleWorld(benchmark::State& state, const char* requiredFile) {
    const std::string world = TORVANE_SAMPLE_WORLD_DIR;
    // Checking one file first turns an unbuilt sample world into a skipped benchmark rather than a
    // failed start.
    if (!std::filesystem::exists(world + "/" + requiredFile)) {
        state.SkipWithError("the sample world is not built");
        return false;
    }
    if (!StartBenchKit(state, world.c_str(), false)) return false;
    LoadWorldTables();
    return true;
}

void StartSceneRasterising() {
    HeadlessSetRasterizing(1);
    SetTransparentColor(0, 0, 0);
    settings.windowed = 0;  // full screen: the game draws its own cursor
    uiSheet = LoadImageFile("gdata\\etc00.gdat");
    windowBackgroundPicture = LoadImageFile("gdata\\wind0.gdat");
    windowBorderPicture = LoadImageFile("gdata\\wind1.gdat");
}

double BenchNowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    // Seconds and nanoseconds are joined into milliseconds, e.g. 2 s and 500000 ns give 2000.5.
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}
