#include "bench/bench_world.h"

#include <time.h>

#include <filesystem>
#include <string>

#include "frontend/wiring.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "world/master_data.h"
#include "world/vocabulary.h"

bool StartBenchKit(benchmark::State& state, const char* folder, bool rasterising) {
    SetKitBackend(kKitBackendHeadless);
    SetGameFolder(folder);
    if (StartKit() != 0) {
        state.SkipWithError("kit did not start");
        return false;
    }
    HeadlessSetRasterizing(rasterising ? 1 : 0);
    InstallGameWiring();
    CreateSharedFonts();
    InitInput();
    InstallGameWiring();
    return true;
}

bool OpenSampleWorld(benchmark::State& state, const char* requiredFile) {
    const std::string world = TORVANE_SAMPLE_WORLD_DIR;
    if (!std::filesystem::exists(world + "/" + requiredFile)) {
        state.SkipWithError("the sample world is not built");
        return false;
    }
    if (!StartBenchKit(state, world.c_str(), false)) return false;
    LoadVocabularyTables();
    LoadMasterData();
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
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}
