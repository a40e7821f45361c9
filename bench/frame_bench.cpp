// One full frame on the headless backend with rasterising on: a full-screen
// picture stretched over the screen, 20 sprites with alpha and additive
// blending, 40 lines of 14-px text, the cursor and the present. The frame
// budget is 40 ms; the goal for this frame is 2 ms.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

#include "bench/bench_world.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"

namespace {

int MakePicture(int w, int h, int seed) {
    int picture = CreateBlankImage(w, h);
    SetDrawTarget(picture);
    for (int y = 0; y < h; y += 8) {
        for (int x = 0; x < w; x += 8) {
            int v = (x * 7 + y * 13 + seed * 31) & 0xFF;
            DrawRectangle(x, y, x + 8, y + 8, MakeScreenColor(v, 255 - v, (v * 3) & 0xFF), 1);
        }
    }
    SetDrawTarget(kDrawTargetBackScreen);
    return picture;
}

void BM_FullFrame(benchmark::State& state) {
    char folder[] = "/tmp/torvane-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    if (!StartBenchKit(state, folder, true)) return;
    SetTransparentColor(0, 0, 0);
    settings.windowed = 0;  // full screen: the game draws its own cursor
    int background = MakePicture(640, 480, 1);
    int sprite = MakePicture(64, 64, 2);
    uiSheet = MakePicture(64, 352, 3);
    const char* line = "天下統一を目指し、諸国の大名が覇を競う。Torvane 1560";
    HeadlessMovePointer(320, 240);

    for (auto _ : state) {
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        SetBlendMode(kBlendNone, 255);
        DrawImageStretched(0, 0, 640, 480, background, 0);
        for (int i = 0; i < 20; ++i) {
            SetBlendMode(i % 2 == 0 ? kBlendAlpha : kBlendAdd, 160);
            DrawImageRotated(40 + i * 28, 100 + (i % 5) * 60, 1.0, 0.0, sprite, 1, i % 3 == 0);
        }
        SetBlendMode(kBlendNone, 255);
        for (int i = 0; i < 40; ++i) {
            DrawStringWithFont(10, 2 + i * 12, line, MakeScreenColor(255, 255, 255), font14);
        }
        DrawMouseCursor();
        PresentScreen();
    }
    DeleteImage(background);
    DeleteImage(sprite);
    DeleteImage(uiSheet);
    ShutDownKit();
    std::string cleanup = std::string("rm -rf ") + folder;
    std::system(cleanup.c_str());
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
