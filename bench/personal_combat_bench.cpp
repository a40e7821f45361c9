// A personal fight of one against four over the strategy map of the first
// sample scenario, with the sample world's pictures.
//
// BM_PersonalCombatFrame: one frame of the busiest art, the blade storm,
// while its fifty thrust flashes fly: the strategy map, the fight window
// with its background, five figures, the flashes and the other records of
// the art, the status windows, the cursor and the present, rasterising on.
// Goal: 3 ms.
#include <benchmark/benchmark.h>

#include <cstring>

#include "battle/battle_setup.h"
#include "bench/bench_world.h"
#include "combat/effect_kinds.h"
#include "combat/engagement.h"
#include "combat/personal_combat.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "world/engagement_records.h"
#include "world/master_data.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/scenario_loader.h"
#include "world/scene_object.h"
#include "world/scene_tables.h"

namespace {

// A free skill and effect at the end of their tables play the blade storm.
const int kStormArt = kSkillSlots - 2;
const int kStormEffect = kEffectSlots - 2;
// The flashes are thrown at frame 10 and the last of them fade out by
// frame 52; every frame measured lies between.
const int kFramesBeforeFlashes = 12;
const int kFramesMeasuredPerArt = 30;

int CountRecords(int kind) {
    int n = 0;
    for (const SceneObject& o : sceneObjects) n += o.kind == kind ? 1 : 0;
    return n;
}

struct FightSnapshot {
    SceneObject objects[kSceneObjectSlots];
    EngagementCombatant fighters[kCombatantSlots];
    EngagementContext context;
};
FightSnapshot snapshot;

void DrawFightFrame() {
    PollInput();
    SetDrawTarget(kDrawTargetBackScreen);
    DrawPersonalCombatScene();
    DrawMouseCursor();
    PresentScreen();
}

void BM_PersonalCombatFrame(benchmark::State& state) {
    if (!OpenSampleWorld(state, "gdata/ehai01.gdat")) return;
    if (LoadScenario(1) != 0) {
        state.SkipWithError("the first sample scenario does not load");
        return;
    }
    StartSceneRasterising();
    LoadStrategyMapPicture();
    LoadEffectSheets();
    combatBackgroundPicture = LoadImageFile("gdata\\ehai01.gdat");
    skillDefs[kStormArt] = SkillDef{};
    skillDefs[kStormArt].effect1 = kStormEffect;
    effectDefs[kStormEffect] = EffectDef{};
    effectDefs[kStormEffect].power = 30;
    effectDefs[kStormEffect].animKind = effectBladeStorm;

    ClearEngagementRecords();
    ClearSceneObjects();
    engagementContext.personalCombat = 1;
    uiState.sceneKind = kScenePersonalCombat;
    uiState.sceneScrollX = uiState.sceneScrollY = 0;
    const int slots[] = {1, 6, 7, 8, 9};
    for (int i = 0; i < 5; ++i) {
        combatants[slots[i]].person = 1 + i;
        persons[1 + i].stamina = 9000;  // nobody falls while measured
    }
    KitSrand(5);
    SetUpPersonalCombatants();
    combatants[1].target = 6;
    QueuePersonalCombatAction(1, kStormArt, 1);
    for (int i = 0; i < kFramesBeforeFlashes; ++i) DrawFightFrame();
    state.counters["thrustFlashes"] = CountRecords(effectThrustFlash);
    std::memcpy(snapshot.objects, sceneObjects, sizeof snapshot.objects);
    std::memcpy(snapshot.fighters, combatants, sizeof snapshot.fighters);
    snapshot.context = engagementContext;
    HeadlessMovePointer(320, 240);

    int frame = 0;
    for (auto _ : state) {
        if (++frame % kFramesMeasuredPerArt == 0) {
            state.PauseTiming();
            std::memcpy(sceneObjects, snapshot.objects, sizeof snapshot.objects);
            std::memcpy(combatants, snapshot.fighters, sizeof snapshot.fighters);
            engagementContext = snapshot.context;
            state.ResumeTiming();
        }
        DrawFightFrame();
    }
    ClearSceneObjects();
    ClearEngagementRecords();
    ShutDownKit();
}
BENCHMARK(BM_PersonalCombatFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
