// Turns of the sample world's largest scenario (3, the most persons in play)
// run through the main loop on the headless backend with rasterising off.
// The player is a masterless person whose own turns end at once, so every
// other person is run by the computer and the figure is the turn engine, the
// computer persons' turns, the battles they start (computer houses against
// each other, fought unseen in the main loop's battle states), the events
// and the month ends. Goals: a whole turn under 40 ms at the median, a whole
// year under 300 ms; the program prints both against their goal at the end.
//
// BM_FullTurn: one game played five years, every turn timed; the median
// single turn, each year's total, and where a turn's time goes (the computer
// persons' turns of each phase, the battles, the month ends, the rest).
//
// BM_YearOfTurns: the first year again and again.
// computer_ms_per_turn is the part spent inside the computer persons' turns
// (personal_ms_per_turn the part of it in the personal phase); the battles
// are timed apart: battles_per_year and battle_share, under the player's
// COM戦闘表示 setting (com_battle_view: 1 the default, 2 nothing drawn).
// median_turn_ms is the middle one of the single turns of every year run.
// computer_turns 0 ends the computer persons' turns at once too, leaving the
// turn engine and the month ends alone in the figure.
//
// The routine families' shares of the computer side: bench/castle_share.sh.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ai/person_turn.h"
#include "bench/bench_game.h"
#include "bench/bench_world.h"
#include "bench/goals.h"
#include "frontend/wiring.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "world/game_header.h"
#include "world/person.h"

namespace {

const int kScenario = 3;
const int kTurnsPerYear = 6;
const int kYearsOfFullTurn = 5;
const double kTurnGoalMs = 40;
const double kYearGoalMs = 300;
// Passes of the main loop after which a turn is taken to be stuck (a state
// whose handler never moves on).
const int kMostPassesPerTurn = 2000000;

// 0: the computer persons' turns end at once too.
bool computerTurnsRun = true;

// Wall-clock milliseconds of the parts of a turn, summed over a run.
struct TurnParts {
    double computer[3] = {0, 0, 0};  // the computer persons' turns, by phase
    double monthEnd = 0;             // the turn engine's step that ended the turn
    double engine = 0;               // its other steps: picking, phase openings
    double battles = 0;              // the battle states
    int64_t battlesBegun = 0;
};
TurnParts parts;

// The game's own handlers of the battle states, each run under a clock.
const int kFirstBattleState = GameState::enemyAttack;
const int kLastBattleState = GameState::autoEngagement;
StateHandler battleHandlers[kLastBattleState + 1];

template <int S>
void TimedBattleState() {
    if (S == kFirstBattleState) ++parts.battlesBegun;
    const double start = BenchNowMs();
    if (battleHandlers[S] != nullptr) battleHandlers[S]();
    parts.battles += BenchNowMs() - start;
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

StateHandler gameAdvanceTurn = nullptr;

void TimedAdvanceTurn() {
    const int turn = gameHeader.turnsElapsed;
    const double start = BenchNowMs();
    gameAdvanceTurn();
    const double spent = BenchNowMs() - start;
    (gameHeader.turnsElapsed != turn ? parts.monthEnd : parts.engine) += spent;
}

void TimedPersonTurn() {
    if (uiState.actingPerson == gameHeader.playerPerson || !computerTurnsRun) {
        EndTurnAtOnce();
        return;
    }
    const int phase = std::clamp(static_cast<int>(gameHeader.phase), 0, 2);
    const double start = BenchNowMs();
    testing_support::RunPersonTurnHeadless();
    parts.computer[phase] += BenchNowMs() - start;
}

// The sample world opened and the game's handlers put under the clocks.
bool OpenTimedWorld(benchmark::State& state) {
    if (!OpenSampleWorld(state, "sdata/sdata3/sdata00.dat")) return false;
    settings.musicOff = 1;
    settings.soundEffectsOff = 1;
    SetStateHandler(GameState::strategyTurn, TimedPersonTurn);
    if (GetStateHandler(GameState::nextTurn) != TimedAdvanceTurn) {
        gameAdvanceTurn = GetStateHandler(GameState::nextTurn);
        SetStateHandler(GameState::nextTurn, TimedAdvanceTurn);
    }
    TimeBattleStates(std::make_integer_sequence<int, kLastBattleState - kFirstBattleState + 1>());
    parts = TurnParts{};
    return true;
}

void CloseTimedWorld() {
    InstallGameWiring();
    ShutDownKit();
}

// Milliseconds of processor time this thread has used: on a machine shared
// with other work the wall clock counts their time too.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Plays turns of the game begun through the main loop, the wall-clock time
// of each appended to singleTurns (and its processor time to cpuTurns, when
// given). False, the benchmark stopped with the reason, when the game ends
// or a turn never ends.
bool PlayTurns(benchmark::State& state, int turns, std::vector<double>& singleTurns,
               std::vector<double>* cpuTurns = nullptr) {
    for (int t = 0; t < turns; ++t) {
        const int turn = gameHeader.turnsElapsed;
        const double cpuStart = ThreadCpuMs();
        const double start = BenchNowMs();
        int passes = 0;
        while (gameHeader.turnsElapsed == turn && uiState.mainState < GameState::playerDeathEnding &&
               RunMainLoopPass() == 0 && ++passes < kMostPassesPerTurn) {
        }
        if (gameHeader.turnsElapsed == turn) {
            state.SkipWithError(("turn " + std::to_string(turn) + " stopped in main state " +
                                 std::to_string(uiState.mainState)).c_str());
            return false;
        }
        singleTurns.push_back(BenchNowMs() - start);
        if (cpuTurns != nullptr) cpuTurns->push_back(ThreadCpuMs() - cpuStart);
    }
    return true;
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

std::string ScenarioLabel(int personsInPlay) {
    return "scenario " + std::to_string(kScenario) + ", " + std::to_string(personsInPlay) + " persons in play";
}

void BM_FullTurn(benchmark::State& state) {
    if (!OpenTimedWorld(state)) return;
    std::optional<testing_support::AbsentPlayer> absent;
    absent.emplace();
    computerTurnsRun = true;
    settings.comBattleView = 1;
    const size_t turns = kYearsOfFullTurn * kTurnsPerYear;
    std::vector<double> singleTurns, cpuTurns;
    int personsInPlay = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!StartMasterlessGame(kScenario)) {
            state.SkipWithError("no new game with a masterless player");
            break;
        }
        personsInPlay = gameHeader.personsInPlay;
        state.ResumeTiming();
        const size_t first = singleTurns.size();
        if (!PlayTurns(state, static_cast<int>(turns), singleTurns, &cpuTurns)) break;
        for (size_t t = 0; t < turns; ++t) {
            RecordGoalFigure("a full turn, 5 years of scenario 3, all computer-run", singleTurns[first + t],
                             kTurnGoalMs, "ms");
            RecordGoalFigure("  the same turns in processor time", cpuTurns[first + t], kTurnGoalMs, "ms");
        }
        // Every year must stay under its goal, not only the middle one.
        double slowestYear = 0;
        for (int y = 0; y < kYearsOfFullTurn; ++y) {
            double year = 0, cpuYear = 0;
            for (int t = 0; t < kTurnsPerYear; ++t) {
                year += singleTurns[first + y * kTurnsPerYear + t];
                cpuYear += cpuTurns[first + y * kTurnsPerYear + t];
            }
            RecordGoalFigure("a whole year, each of 5 years of scenario 3", year, kYearGoalMs, "ms");
            RecordGoalFigure("  the same years in processor time", cpuYear, kYearGoalMs, "ms");
            slowestYear = std::max(slowestYear, year);
        }
        RecordGoalFigure("the slowest of the 5 years of each game", slowestYear, kYearGoalMs, "ms");
    }
    // Only whole games: a game stopped early has already failed the benchmark.
    if (!singleTurns.empty() && singleTurns.size() % turns == 0) {
        const double n = static_cast<double>(singleTurns.size());
        double total = 0;
        for (double t : singleTurns) total += t;
        state.counters["median_turn_ms"] = Median(singleTurns);
        state.counters["slowest_turn_ms"] = *std::max_element(singleTurns.begin(), singleTurns.end());
        state.counters["mean_turn_ms"] = total / n;
        // Where a turn's time goes, in ms per turn.
        state.counters["strategy_ms"] = parts.computer[phaseStrategy] / n;
        state.counters["tactics_ms"] = parts.computer[phaseTactics] / n;
        state.counters["personal_ms"] = parts.computer[phasePersonal] / n;
        state.counters["battle_ms"] = parts.battles / n;
        state.counters["month_end_ms"] = parts.monthEnd / n;
        state.counters["engine_ms"] = parts.engine / n;
        state.counters["rest_ms"] = (total - parts.computer[0] - parts.computer[1] - parts.computer[2] -
                                     parts.battles - parts.monthEnd - parts.engine) / n;
        state.counters["battles_per_year"] = static_cast<double>(parts.battlesBegun) * kTurnsPerYear / n;
        // Each year of the last game played.
        const size_t last = singleTurns.size() - turns;
        for (int y = 0; y < kYearsOfFullTurn; ++y) {
            double year = 0;
            for (int t = 0; t < kTurnsPerYear; ++t) year += singleTurns[last + y * kTurnsPerYear + t];
            state.counters["year" + std::to_string(y + 1) + "_ms"] = year;
        }
    }
    state.SetLabel(ScenarioLabel(personsInPlay));
    absent.reset();
    CloseTimedWorld();
}
BENCHMARK(BM_FullTurn)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_YearOfTurns(benchmark::State& state) {
    if (!OpenTimedWorld(state)) return;
    std::optional<testing_support::AbsentPlayer> absent;
    absent.emplace();
    computerTurnsRun = state.range(0) == 1;
    // COM戦闘表示 as the player sets it: 1 (簡易) draws each day's small map of
    // an unseen battle, 2 (非表示) leaves even that out.
    settings.comBattleView = static_cast<int32_t>(state.range(1));

    int64_t frames = 0;
    int64_t turns = 0;
    int64_t years = 0;
    double turnMs = 0;
    std::vector<double> singleTurns;
    int personsInPlay = 0;
    const std::string view = std::to_string(settings.comBattleView);
    for (auto _ : state) {
        state.PauseTiming();
        if (!StartMasterlessGame(kScenario)) {
            state.SkipWithError("no new game with a masterless player");
            break;
        }
        personsInPlay = gameHeader.personsInPlay;
        const int framesBefore = HeadlessFrameCount();
        state.ResumeTiming();
        const double start = BenchNowMs();
        const size_t first = singleTurns.size();
        if (!PlayTurns(state, kTurnsPerYear, singleTurns)) break;
        const double year = BenchNowMs() - start;
        if (computerTurnsRun) {
            for (size_t t = first; t < singleTurns.size(); ++t) {
                RecordGoalFigure(("a full turn, first year of scenario 3, COM battle view " + view).c_str(),
                                 singleTurns[t], kTurnGoalMs, "ms");
            }
            RecordGoalFigure(("the first year of scenario 3, COM battle view " + view).c_str(), year, kYearGoalMs,
                             "ms");
        }
        turnMs += year;
        frames += HeadlessFrameCount() - framesBefore;
        turns += kTurnsPerYear;
        ++years;
    }

    if (turns > 0) {
        const double computerMs = parts.computer[0] + parts.computer[1] + parts.computer[2];
        state.counters["ms_per_turn"] = turnMs / static_cast<double>(turns);
        state.counters["computer_ms_per_turn"] = computerMs / static_cast<double>(turns);
        state.counters["personal_ms_per_turn"] = parts.computer[phasePersonal] / static_cast<double>(turns);
        state.counters["frames_per_turn"] = static_cast<double>(frames) / static_cast<double>(turns);
        state.counters["computer_share"] = computerMs / turnMs;
        state.counters["battles_per_year"] = static_cast<double>(parts.battlesBegun) / static_cast<double>(years);
        state.counters["battle_share"] = parts.battles / turnMs;
        state.counters["median_turn_ms"] = Median(singleTurns);
    }
    state.SetLabel(ScenarioLabel(personsInPlay));
    absent.reset();
    CloseTimedWorld();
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
