// One battle day of the largest siege the rules allow, unseen, every unit
// run by the computer: the sample world's castle whose siege map has the
// most passable cells is attacked, and each side brings its main army and
// ten reinforcement armies, every army five units of five full officers.
// All of them are present from the first day.
//
// BM_BattleDay/fights:0: the fights a turn starts (engagements, map tactics,
// castle attacks) are cleared at once and the unit's turn goes on, so the
// figure is the decisions, moves and route searches alone. Goal: 5 ms.
// BM_BattleDay/fights:1: the same day with the automatic engagements fought;
// map tactics and castle attacks are still cleared at once.
// days_before: days fought unmeasured first, so that the armies have met.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "battle/army_launch.h"
#include "battle/battle_setup.h"
#include "bench/bench_world.h"
#include "frontend/wiring.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/scenario_loader.h"
#include "world/unit_action_notes.h"

namespace {

const int kScenario = 3;
const int kReinforcementArmies = 10;
const int kMostPassesPerDay = 200000;

int64_t fightsStarted = 0;

// A fight started from the map is over as soon as it begins.
void SkipFight() {
    ++fightsStarted;
    engagementContext = EngagementContext{};
    uiState.mainState = GameState::unitAction;
}

int PassableCells(int siegeMap) {
    if (LoadBattleMapFile(siegeMap > 0 ? siegeMap : kFallbackSiegeMap) != 0) return -1;
    int count = 0;
    for (int i = 0; i < kMapCells; ++i) count += battleMap[i].moveCost > 0 ? 1 : 0;
    return count;
}

struct Battlefield {
    int target = 0, attackerCastle = 0, passable = 0;
};

// The owned castle whose siege map has the most passable cells, attacked
// from another house's castle.
Battlefield ChooseBattlefield() {
    Battlefield b;
    b.passable = -1;
    for (int c = 1; c < kCastleSlots; ++c) {
        if (!IsCastleOnMap(c) || castles[c].house <= 0) continue;
        const int passable = PassableCells(castles[c].siegeMap);
        if (passable > b.passable) {
            b.target = c;
            b.passable = passable;
        }
    }
    for (int c = 1; c < kCastleSlots && b.target > 0; ++c) {
        if (IsCastleOnMap(c) && castles[c].house > 0 && castles[c].house != castles[b.target].house) {
            b.attackerCastle = c;
            break;
        }
    }
    return b;
}

// An army of five units of five nameless officers, each with a full row of
// the castle's soldiers.
int LaunchFullArmy(int castle, int type, int side, int target) {
    FormationBlock form{};
    for (int g = 0; g < kArmyGroups; ++g) {
        for (int r = 0; r < kArmyRows; ++r) {
            FormationRow& row = form.rows[g][r];
            row.inUse = 1;
            row.soldiers = kNamelessRowSoldiers;
            row.troopType = troopFoot;
        }
        form.rows[g][0].formation = 1;
    }
    castles[castle].troops = 100000;
    castles[castle].gold = 100000;
    castles[castle].provisions = 1000000;
    uiState.selectedCastle = castle;
    SortieTotals totals{};
    ComputeSortieTotals(form, totals, type);
    totals.targetCastle = target;
    totals.provisions = 50000;
    return LaunchArmy(form, totals, type, side, castles[castle].house);
}

// The world as the first day of the battle finds it, put back before every
// measured day.
struct Snapshot {
    BattleUnit units[kBattleUnitSlots];
    BattleMapCell map[kBattleMapRecords];
    WarState war;
    UiState ui;
    GameHeader header;
    Castle castleTable[kCastleSlots];
    House houseTable[kHouseSlots];
    Person personTable[kPersonSlots];
};
Snapshot snapshot;

void Take(Snapshot& s) {
    std::memcpy(s.units, battleUnits, sizeof s.units);
    std::memcpy(s.map, battleMap, sizeof s.map);
    s.war = warState;
    s.ui = uiState;
    s.header = gameHeader;
    std::memcpy(s.castleTable, castles, sizeof s.castleTable);
    std::memcpy(s.houseTable, houses, sizeof s.houseTable);
    std::memcpy(s.personTable, persons, sizeof s.personTable);
}

void Restore(const Snapshot& s) {
    std::memcpy(battleUnits, s.units, sizeof s.units);
    std::memcpy(battleMap, s.map, sizeof s.map);
    warState = s.war;
    uiState = s.ui;
    gameHeader = s.header;
    std::memcpy(castles, s.castleTable, sizeof s.castleTable);
    std::memcpy(houses, s.houseTable, sizeof s.houseTable);
    std::memcpy(persons, s.personTable, sizeof s.personTable);
    unitActionNotes = UnitActionNotes{};
    engagementContext = EngagementContext{};
}

// Units on the field or waiting inside their base.
int UnitsPresent() {
    int n = 0;
    for (int u = 1; u <= kLastBattleUnit; ++u) {
        const int status = battleUnits[u].slot[0].status;
        n += status == slotOnField || status == slotInBase ? 1 : 0;
    }
    return n;
}

// Runs the main loop until the day changes; false when the battle left the
// battle states or stuck.
bool RunOneDay() {
    const int day = warState.battleDay;
    for (int pass = 0; pass < kMostPassesPerDay; ++pass) {
        if (RunMainLoopPass() != 0) return false;
        if (warState.battleDay != day) return true;
        if (uiState.mainState < GameState::battleSchedule || uiState.mainState > GameState::autoEngagement) {
            return false;
        }
    }
    return false;
}

bool PrepareBattle(benchmark::State& state, Battlefield& b) {
    KitSrand(1);
    if (LoadScenario(kScenario) != 0) {
        state.SkipWithError("the scenario did not load");
        return false;
    }
    gameHeader.playerPerson = 0;  // nobody watches: the battle runs unseen
    gameHeader.difficulty = difficultyAdvanced;
    b = ChooseBattlefield();
    if (b.target == 0 || b.attackerCastle == 0) {
        state.SkipWithError("no castle to besiege");
        return false;
    }
    std::memset(battleUnits, 0, sizeof battleUnits);
    bool launched = LaunchFullArmy(b.attackerCastle, sortieAttack, sideAttacker, b.target) == 1 &&
                    LaunchFullArmy(b.target, sortieDefence, sideDefender, 0) == 1;
    for (int i = 0; i < kReinforcementArmies && launched; ++i) {
        launched = LaunchFullArmy(b.attackerCastle, sortieReinforcement, sideAttacker, b.target) == 1 &&
                   LaunchFullArmy(b.target, sortieReinforcement, sideDefender, 0) == 1;
    }
    if (!launched) {
        state.SkipWithError("an army did not launch");
        return false;
    }
    for (int u = 1; u <= kLastBattleUnit; ++u) {
        if (battleUnits[u].slot[0].status != slotEmpty) battleUnits[u].slot[0].daysToArrive = 0;
    }
    warState.fieldBattle = 0;
    warState.background = 1;
    uiState.mainState = GameState::battleSetup;
    SetUpBattle();
    if (uiState.mainState != GameState::battleSchedule) {
        state.SkipWithError(
            ("the battle did not begin: main state " + std::to_string(uiState.mainState)).c_str());
        return false;
    }
    return true;
}

void BM_BattleDay(benchmark::State& state) {
    if (!OpenSampleWorld(state, "sdata/sdata3/sdata00.dat")) return;
    settings.musicOff = 1;
    settings.soundEffectsOff = 1;
    settings.comBattleView = 2;
    const bool fights = state.range(0) == 1;
    SetStateHandler(GameState::mapTactic, SkipFight);
    SetStateHandler(GameState::skillUse, SkipFight);
    if (!fights) {
        SetStateHandler(GameState::engagement, SkipFight);
        SetStateHandler(GameState::autoEngagement, SkipFight);
    }
    Battlefield b;
    if (!PrepareBattle(state, b)) {
        InstallGameWiring();
        ShutDownKit();
        return;
    }
    // Later days, when the armies have met, are measured after the first ones
    // are fought unmeasured.
    for (int64_t d = 0; d < state.range(1); ++d) {
        if (!RunOneDay()) {
            state.SkipWithError("the battle ended before the measured day");
            InstallGameWiring();
            ShutDownKit();
            return;
        }
    }
    Take(snapshot);
    const int present = UnitsPresent();
    double dayMs = 0;
    int64_t days = 0;
    int64_t moved = 0;
    fightsStarted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Restore(snapshot);
        KitSrand(7);
        state.ResumeTiming();
        const double start = BenchNowMs();
        if (!RunOneDay()) {
            state.SkipWithError(
                ("the day stopped in main state " + std::to_string(uiState.mainState)).c_str());
            break;
        }
        dayMs += BenchNowMs() - start;
        ++days;
        state.PauseTiming();
        for (int u = 1; u <= kLastBattleUnit; ++u) {
            moved += battleUnits[u].slot[0].cell != snapshot.units[u].slot[0].cell ? 1 : 0;
        }
        state.ResumeTiming();
    }
    if (days > 0) {
        const double n = static_cast<double>(days);
        state.counters["ms_per_day"] = dayMs / n;
        state.counters["units_moved"] = static_cast<double>(moved) / n;
        state.counters["fights_skipped"] = static_cast<double>(fightsStarted) / n;
    }
    state.SetLabel("fought day " + std::to_string(state.range(1) + 1) + ", castle " +
                   std::to_string(b.target) + ", " + std::to_string(b.passable) + " passable cells, " +
                   std::to_string(present) + " units present");
    InstallGameWiring();
    ShutDownKit();
}
BENCHMARK(BM_BattleDay)
    ->ArgNames({"fights", "days_before"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 4})
    ->Args({1, 4})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
