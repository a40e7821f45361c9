// A year of play: six turns of the sample world's busiest scenario (3) run
// through the main loop on the headless backend with rasterising off. The
// player is a masterless person whose own turns end at once, so the figure
// is the turn engine, the computer persons' turns and the month ends;
// computer_ms_per_turn is the part spent inside the computer persons' turns;
// the battles they start (computer houses against each other, fought unseen)
// run afterwards in the main loop's battle states and are timed apart:
// battles_per_year and battle_share, under the player's COM戦闘表示 setting
// (com_battle_view: 1 the default, 2 nothing drawn). median_turn_ms is the
// middle one of the single turns of every year run. The castle routines' share of the computer
// side: bench/castle_share.sh.
// Goal: a whole turn under 50 ms at the median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ai/person_turn.h"
#include "bench/bench_world.h"
#include "frontend/wiring.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "world/game_header.h"
#include "world/person.h"
#include "world/scenario_loader.h"
#include "world/new_game_rules.h"

namespace {

const int kScenario = 3;
const int kTurnsPerYear = 6;
// Passes of the main loop after which a year is taken to be stuck (a state
// whose handler never moves on).
const int kMostPassesPerYear = 2000000;

// 0: the computer persons' turns end at once too, leaving the turn engine
// and the month ends alone in the figure.
bool computerTurnsRun = true;
// Wall-clock time spent inside the computer persons' turns.
double computerMs = 0;
// Wall-clock time spent in the battle states, and the attacks begun.
double battleMs = 0;
int64_t battles = 0;

// The game's own handlers of the battle states, each run under a clock.
const int kFirstBattleState = GameState::enemyAttack;
const int kLastBattleState = GameState::autoEngagement;
StateHandler battleHandlers[kLastBattleState + 1];

template <int S>
void TimedBattleState() {
    if (S == kFirstBattleState) ++battles;
    const double start = BenchNowMs();
    if (battleHandlers[S] != nullptr) battleHandlers[S]();
    battleMs += BenchNowMs() - start;
}

template <int S>
void TimeBattleState() {
    const StateHandler game = GetStateHandler(S);
    if (game == TimedBattleState<S>) return;  // already under the clock
    battleHandlers[S] = game;
    SetStateHandler(S, TimedBattleState<S>);
}

template <int... S>
void TimeBattleStates(std::integer_sequence<int, S...>) {
    (TimeBattleState<kFirstBattleState + S>(), ...);
}

// A turn done as soon as it begins.
void EndTurnAtOnce() {
    const int player = uiState.actingPerson;
    persons[player].actedThisTurn = 1;
    persons[player].location = persons[player].homeCastle;
    uiState.mainState = GameState::nextTurn;
}

void RunPersonTurnForBench() {
    if (uiState.actingPerson == gameHeader.playerPerson || !computerTurnsRun) {
        EndTurnAtOnce();
        return;
    }
    const double start = BenchNowMs();
    RunComputerPersonTurn();
    computerMs += BenchNowMs() - start;
    // A computer turn that returns without ending itself is ended here, so
    // the year runs on while the computer players are not fully built.
    if (uiState.mainState == GameState::strategyTurn) EndTurnAtOnce();
}

// The first masterless person in play.
int FindMasterlessPerson() {
    for (int p = 1; p < personLimit; ++p) {
        const Person& person = persons[p];
        if (person.state == personActive && person.injury != injuryDead && person.status == statusMasterless) return p;
    }
    return 0;
}

// A new game of the scenario at its first turn, the masterless player chosen.
bool StartNewGame() {
    KitSrand(1);
    if (LoadScenario(kScenario) != 0) return false;
    const int player = FindMasterlessPerson();
    if (player == 0) return false;
    gameHeader.playerPerson = player;
    uiState.actingPerson = player;
    ApplyNewGameRules(0);
    uiState.mainState = GameState::nextTurn;
    return true;
}

void BM_YearOfTurns(benchmark::State& state) {
    if (!OpenSampleWorld(state, "sdata/sdata3/sdata00.dat")) return;
    settings.musicOff = 1;
    settings.soundEffectsOff = 1;
    SetStateHandler(GameState::strategyTurn, RunPersonTurnForBench);
    TimeBattleStates(std::make_integer_sequence<int, kLastBattleState - kFirstBattleState + 1>());
    computerTurnsRun = state.range(0) == 1;
    // COM戦闘表示 as the player sets it: 1 (簡易) draws each day's small map of
    // an unseen battle, 2 (非表示) leaves even that out.
    settings.comBattleView = static_cast<int32_t>(state.range(1));

    int64_t frames = 0;
    int64_t turns = 0;
    int64_t years = 0;
    double turnMs = 0;
    computerMs = 0;
    battleMs = 0;
    battles = 0;
    std::vector<double> singleTurns;
    int personsInPlay = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!StartNewGame()) {
            state.SkipWithError("no new game with a masterless player");
            break;
        }
        personsInPlay = gameHeader.personsInPlay;
        const int framesBefore = HeadlessFrameCount();
        state.ResumeTiming();
        const double start = BenchNowMs();

        const int lastTurn = gameHeader.turnsElapsed + kTurnsPerYear;
        int passes = 0;
        int turnSeen = gameHeader.turnsElapsed;
        double turnStart = start;
        // An ending (the realm unified, the player dead) stops the year early.
        while (gameHeader.turnsElapsed < lastTurn && uiState.mainState < GameState::playerDeathEnding &&
               RunMainLoopPass() == 0 && ++passes < kMostPassesPerYear) {
            if (gameHeader.turnsElapsed == turnSeen) continue;
            const double now = BenchNowMs();
            singleTurns.push_back(now - turnStart);
            turnStart = now;
            turnSeen = gameHeader.turnsElapsed;
        }
        if (gameHeader.turnsElapsed < lastTurn) {
            state.SkipWithError(("the year stopped in main state " + std::to_string(uiState.mainState)).c_str());
            break;
        }
        turnMs += BenchNowMs() - start;
        frames += HeadlessFrameCount() - framesBefore;
        turns += kTurnsPerYear;
        ++years;
    }

    if (turns > 0) {
        state.counters["ms_per_turn"] = turnMs / static_cast<double>(turns);
        state.counters["computer_ms_per_turn"] = computerMs / static_cast<double>(turns);
        state.counters["frames_per_turn"] = static_cast<double>(frames) / static_cast<double>(turns);
        state.counters["computer_share"] = computerMs / turnMs;
        state.counters["battles_per_year"] = static_cast<double>(battles) / static_cast<double>(years);
        state.counters["battle_share"] = battleMs / turnMs;
    }
    if (!singleTurns.empty()) {
        std::nth_element(singleTurns.begin(), singleTurns.begin() + singleTurns.size() / 2, singleTurns.end());
        state.counters["median_turn_ms"] = singleTurns[singleTurns.size() / 2];
    }
    state.SetLabel("scenario " + std::to_string(kScenario) + ", " + std::to_string(personsInPlay) +
                   " persons in play");
    InstallGameWiring();
    ShutDownKit();
}
BENCHMARK(BM_YearOfTurns)
    ->ArgNames({"computer_turns", "com_battle_view"})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
