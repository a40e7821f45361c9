// Engagements between two units of five mounted officers with 1000 soldiers
// each, over the sample world's master data and pictures.
//
// BM_EngagementFrame: one frame of the animated scene with rasterising on:
// the round's step, the backdrop, 110 figures (a lead figure and ten soldier
// figures per officer), a plain attack running, the labels, both panels,
// rain, zoom 150, the cursor and the present. Goal: 2 ms.
//
// BM_GreatTacticFrame: the busiest frame of a great tactic's timeline (the
// frame with the most live records: the converging and outward particles,
// rays, auras and flashes) over the same 110 figures, rasterising on.
// Goal: 4 ms.
//
// BM_AutoEngagement: one unseen automatic engagement, from its set-up to the
// cleared context. Goal: 0.5 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "battle/battle_setup.h"
#include "battle/weather.h"
#include "bench/bench_world.h"
#include "combat/auto_engagement.h"
#include "combat/effect_kinds.h"
#include "combat/engagement.h"
#include "combat/engagement_scene.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "world/battle_map.h"
#include "world/engagement_records.h"
#include "world/person.h"
#include "world/scene_object.h"
#include "world/weather.h"

namespace {

const int kCellA = 200;
const int kCellB = 201;
// An attack's timeline runs 35 frames; the scene is put back before the
// next one so every frame measured has one running.
const int kFramesPerAttack = 30;

// Units 1 and 2, five mounted officers each, on neighbouring cells of an
// open field; persons 1 to 10 lead them.
void DeployTwoUnits(int troopType) {
    std::memset(battleUnits, 0, sizeof battleUnits);
    MakeOpenFieldMap(0);
    warState = WarState{};
    warState.attackerBaseCell = 5;
    warState.defenderBaseCell = 500;
    for (int side = 0; side < 2; ++side) {
        const int unit = side + 1;
        for (int s = 0; s < kUnitOfficers; ++s) {
            const int person = 1 + side * kUnitOfficers + s;
            Person& p = persons[person];
            p.state = 1;
            p.birthYear = 1530;
            p.leadership = 60 + 5 * s;
            p.valor = 70 - 5 * s;
            p.intellect = 50;
            p.martialArts = 60;
            p.stamina = 100;
            std::snprintf(fullNames[person], sizeof fullNames[person], "%s%d", side == 0 ? "鷺沼" : "榊原", s + 1);
            OfficerSlot& o = battleUnits[unit].slot[s];
            o.officer = person;
            o.side = side;
            o.house = unit;
            o.soldiers = 1000;
            o.troopType = o.launchTroopType = troopType;
            o.morale = o.moraleCap = 120;
            o.training = 100;
            o.stamina = 100;
            o.strategyPoints = 80;
            o.status = slotOnField;
            o.formation = 1;
        }
        const int cell = side == 0 ? kCellA : kCellB;
        battleUnits[unit].slot[0].cell = cell;
        battleMap[cell].occupant = unit;
    }
    std::memset(&engagementContext, 0, sizeof engagementContext);
    engagementContext.attackerUnit = 1;
    engagementContext.defenderUnit = 2;
    engagementContext.attackerCellDefence = 100;
    engagementContext.defenderCellDefence = 100;
}

// Combatant 1's plain attack on combatant 6, queued as the round queues it.
void StartPlainAttack() {
    combatants[1].target = kFirstCombatantB;
    uiState.actingCombatant = 1;
    uiState.currentSkill = 0;
    QueueCombatantAction();
}

int CountRecords(int kind) {
    int n = 0;
    for (const SceneObject& o : sceneObjects) n += o.kind == kind ? 1 : 0;
    return n;
}

int SoldiersOf(int unit) {
    int n = 0;
    for (const OfficerSlot& o : battleUnits[unit].slot) n += o.soldiers;
    return n;
}

struct SceneSnapshot {
    SceneObject objects[kSceneObjectSlots];
    EngagementCombatant fighters[kCombatantSlots];
    EngagementContext context;
    BattleUnit units[3];
};
SceneSnapshot snapshot;

void TakeSnapshot() {
    std::memcpy(snapshot.objects, sceneObjects, sizeof snapshot.objects);
    std::memcpy(snapshot.fighters, combatants, sizeof snapshot.fighters);
    snapshot.context = engagementContext;
    std::memcpy(snapshot.units, battleUnits, sizeof snapshot.units);
}

void PutSnapshotBack() {
    std::memcpy(sceneObjects, snapshot.objects, sizeof snapshot.objects);
    std::memcpy(combatants, snapshot.fighters, sizeof snapshot.fighters);
    engagementContext = snapshot.context;
    std::memcpy(battleUnits, snapshot.units, sizeof snapshot.units);
}

void RunSceneFrame() {
    PollInput();
    RunEngagementRound();
    CheckFallenCombatants();
    SetDrawTarget(kDrawTargetBackScreen);
    DrawEngagementScene();
    DrawEngagementPanels();
    DrawMouseCursor();
    PresentScreen();
}

int CountLiveRecords() {
    int n = 0;
    for (const SceneObject& o : sceneObjects) n += o.kind > 0 ? 1 : 0;
    return n;
}

// The scene of the two units set up in the weather, rasterising on, with
// the pictures a frame draws; false when the sample world is not built.
bool OpenEngagementScene(benchmark::State& state, int weather) {
    if (!OpenSampleWorld(state, "gdata/hai00.gdat")) return false;
    StartSceneRasterising();
    LoadEffectSheets();
    KitSrand(11);
    DeployTwoUnits(troopCavalry);
    warState.weather = weather;
    if (weather == weatherRain) {
        for (int i = 0; i < kWeatherParticles; ++i) InitRainParticle(i);
    }
    engagementContext.mode = engagementScene;
    uiState.mainState = GameState::engagement;
    uiState.sceneKind = kSceneEngagement;
    ClearSceneObjects();
    LoadEngagementBackground();
    SetUpEngagementCombatants();
    LoadCombatantSprites();
    uiState.sceneScrollX = 160;
    uiState.sceneScrollY = 160;
    return true;
}

void BM_EngagementFrame(benchmark::State& state) {
    if (!OpenEngagementScene(state, weatherRain)) return;
    engagementContext.sceneZoom = 150;
    StartPlainAttack();
    state.counters["figures"] = CountRecords(effectSoldierFigure);
    state.counters["attacks"] = CountRecords(effectPlainAttack);
    TakeSnapshot();
    HeadlessMovePointer(320, 240);

    int frame = 0;
    for (auto _ : state) {
        if (++frame % kFramesPerAttack == 0) {
            state.PauseTiming();
            PutSnapshotBack();
            state.ResumeTiming();
        }
        RunSceneFrame();
    }
    ClearSceneObjects();
    FreeEngagementPictures();
    ShutDownKit();
}
BENCHMARK(BM_EngagementFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The sample world's great special tactic, which plays the great tactic's timeline.
const int kGreatTacticSkill = 136;
const int kGreatTacticFrames = 175;

void BM_GreatTacticFrame(benchmark::State& state) {
    if (!OpenEngagementScene(state, weatherClear)) return;
    battleUnits[1].slot[0].strategyPoints = 200;
    engagementContext.sceneZoom = 100;
    HeadlessMovePointer(320, 240);
    combatants[1].target = kFirstCombatantB;
    uiState.actingCombatant = 1;
    uiState.currentSkill = kGreatTacticSkill;
    QueueCombatantAction();
    if (CountRecords(42) != 1) {
        state.SkipWithError("the great tactic plays no timeline");
        return;
    }
    const int figures = CountRecords(effectSoldierFigure);
    // One play of the whole timeline finds its busiest frame; the scene is
    // then put back to the frame before it, and every iteration draws it.
    TakeSnapshot();
    int busiest = 0, most = 0;
    for (int frame = 0; frame < kGreatTacticFrames; ++frame) {
        RunSceneFrame();
        const int live = CountLiveRecords();
        if (live > most) {
            most = live;
            busiest = frame;
        }
    }
    PutSnapshotBack();
    for (int frame = 0; frame < busiest; ++frame) RunSceneFrame();
    TakeSnapshot();
    for (auto _ : state) {
        state.PauseTiming();
        PutSnapshotBack();
        state.ResumeTiming();
        RunSceneFrame();
    }
    state.counters["figures"] = figures;
    state.counters["frame"] = busiest;
    state.counters["records"] = most;
    ClearSceneObjects();
    FreeEngagementPictures();
    ShutDownKit();
}
BENCHMARK(BM_GreatTacticFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_AutoEngagement(benchmark::State& state) {
    if (!OpenSampleWorld(state, "gdata/hai00.gdat")) return;
    uiState.quitFlag = 0;
    int seed = 1;
    int64_t lost = 0, fights = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KitSrand(seed++);
        DeployTwoUnits(troopFoot);
        warState.background = 1;
        engagementContext.mode = engagementAuto;
        uiState.mainState = GameState::autoEngagement;
        state.ResumeTiming();
        RunAutoEngagement();
        state.PauseTiming();
        lost += 2 * kUnitOfficers * 1000 - SoldiersOf(1) - SoldiersOf(2);
        ++fights;
        state.ResumeTiming();
    }
    // Shows that each engagement really fought.
    state.counters["soldiersLost"] = fights > 0 ? static_cast<double>(lost) / fights : 0;
    ShutDownKit();
}
BENCHMARK(BM_AutoEngagement)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
