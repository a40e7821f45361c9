// A year of play: six turns of the sample world's busiest scenario (3) run
// through the main loop on the headless backend with rasterising off. The
// player is a masterless person whose own turns end at once, so the figure
// is the turn engine, the computer persons' turns and the month ends;
// computer_ms_per_turn is the part spent inside the computer persons' turns
// (the battles they start run afterwards, in the main loop), and
// personal_ms_per_turn the part of that in the personal phase. The castle
// routines' share of it: bench/castle_share.sh.
// Goal: under 20 ms a turn.
#include <benchmark/benchmark.h>

#include <string>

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
// Wall-clock time spent inside the computer persons' turns, and the part of
// it in the personal phase.
double computerMs = 0;
double personalMs = 0;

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
    const double spent = BenchNowMs() - start;
    computerMs += spent;
    if (gameHeader.phase == phasePersonal) personalMs += spent;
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
    computerTurnsRun = state.range(0) == 1;

    int64_t frames = 0;
    int64_t turns = 0;
    double turnMs = 0;
    computerMs = 0;
    personalMs = 0;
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
        // An ending (the realm unified, the player dead) stops the year early.
        while (gameHeader.turnsElapsed < lastTurn && uiState.mainState < GameState::playerDeathEnding &&
               RunMainLoopPass() == 0 && ++passes < kMostPassesPerYear) {
        }
        if (gameHeader.turnsElapsed < lastTurn) {
            state.SkipWithError(("the year stopped in main state " + std::to_string(uiState.mainState)).c_str());
            break;
        }
        turnMs += BenchNowMs() - start;
        frames += HeadlessFrameCount() - framesBefore;
        turns += kTurnsPerYear;
    }

    if (turns > 0) {
        state.counters["ms_per_turn"] = turnMs / static_cast<double>(turns);
        state.counters["computer_ms_per_turn"] = computerMs / static_cast<double>(turns);
        state.counters["personal_ms_per_turn"] = personalMs / static_cast<double>(turns);
        state.counters["frames_per_turn"] = static_cast<double>(frames) / static_cast<double>(turns);
    }
    state.SetLabel("scenario " + std::to_string(kScenario) + ", " + std::to_string(personsInPlay) +
                   " persons in play");
    InstallGameWiring();
    ShutDownKit();
}
BENCHMARK(BM_YearOfTurns)
    ->ArgName("computer_turns")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
