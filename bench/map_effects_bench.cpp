// BM_BannerTacticFrame: one frame of the banner map tactic at its frame 100,
// rasterising on: the battle map with two units, rain, the black veil, the
// four characters in the 128-pixel font with their four shadows, the
// particles and the battle cry, the cursor and the present. Goal: 3 ms.
// Most of the frame is the timeline's own particles: by frame 100 the flash
// of frame 90 has grown to about ten times its size and the ten sparks of
// frame 95 to up to five times, each drawn additively twice (untinted and
// tinted) over most of the screen; without them the frame takes under 3 ms.
#include <benchmark/benchmark.h>

#include <cstring>

#include "battle/battle_map.h"
#include "battle/battle_setup.h"
#include "battle/weather.h"
#include "bench/bench_world.h"
#include "combat/effect_kinds.h"
#include "combat/map_effects.h"
#include "combat/map_tactic.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/engagement_records.h"
#include "world/scene_object.h"
#include "world/weather.h"

namespace {

const int kBannerFrame = 100;

SceneObject savedObjects[kSceneObjectSlots];

void BM_BannerTacticFrame(benchmark::State& state) {
    if (!OpenSampleWorld(state, "gdata/map0.gdat")) return;
    StartSceneRasterising();
    mapTileSheet = LoadImageFile("gdata\\map0.gdat");
    LoadEffectSheets();
    KitSrand(11);
    std::memset(battleUnits, 0, sizeof battleUnits);
    MakeOpenFieldMap(0);
    warState = WarState{};
    warState.weather = weatherRain;
    for (int i = 0; i < kWeatherParticles; ++i) InitRainParticle(i);
    std::memset(&engagementContext, 0, sizeof engagementContext);
    for (int unit = 1; unit <= 2; ++unit) {
        OfficerSlot& o = battleUnits[unit].slot[0];
        o.officer = unit;
        o.side = unit - 1;
        o.soldiers = o.totalSoldiers = 1000;
        o.status = slotOnField;
        o.cell = 200 + unit;
        battleMap[o.cell].occupant = unit;
    }
    ClearSceneObjects();
    SceneObject& banner = sceneObjects[0];
    banner.kind = mapEffectBannerTactic;
    banner.owner = 1;
    banner.target = 2;
    banner.layer = layerGround;
    HeadlessMovePointer(320, 240);
    while (banner.kind == mapEffectBannerTactic && banner.frame < kBannerFrame) DrawMapAnimationFrame(0);
    if (banner.frame != kBannerFrame) {
        state.SkipWithError("the banner tactic did not reach its frame");
        return;
    }
    std::memcpy(savedObjects, sceneObjects, sizeof savedObjects);
    const EngagementContext savedContext = engagementContext;
    int live = 0;
    for (const SceneObject& o : sceneObjects) live += o.kind > 0 ? 1 : 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(sceneObjects, savedObjects, sizeof savedObjects);
        engagementContext = savedContext;
        engagementContext.sceneTint = 1;
        state.ResumeTiming();
        DrawMapAnimationFrame(0);
    }
    state.counters["records"] = live;
    ClearSceneObjects();
    ShutDownKit();
}
BENCHMARK(BM_BannerTacticFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
