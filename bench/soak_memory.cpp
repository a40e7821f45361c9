// Peak resident memory of a soak-like run: a new game of the sample world's
// largest scenario (or the one given) played a number of turns (100 unless
// given, about seventeen years) through the main loop on the headless
// backend with rasterising off, the player a masterless person who ends each
// of his turns at once, names the heir the computer would name when his
// person dies with kin, and answers every question as one away from the
// keyboard, every other person run by the computer, as the soak runs play
// it. The figure is the process's own high-water mark (VmHWM of
// /proc/self/status); every ten turns the program prints it with what holds
// the resident memory at that moment: the static tables (the world tables
// and the kit's fixed buffers), the pictures, the sounds, the fonts' glyph
// caches, and the rest (code, libraries, the heap). Goal: a peak of at most
// 150 MB.
//
// The run ends after the turns given, or earlier at an ending of the game
// (the player's person dead without heir, one house ruling the realm); either
// way the program prints the turns played, the ending if any, the peak and
// a digest of the world, and exits 0. A turn that never ends, or play that
// goes back to the title, exits 1.
//
//   build/bench/torvane_soak_memory [turns] [scenario]
//
// Under perf, TORVANE_PERF_FIFO (the control fifo perf record was given with
// --control fifo:PATH -D -1) and TORVANE_PERF_FROM (a number of turns) start
// the sampling once that many turns are played, so a profile covers the
// late turns alone.
//
// torvane_memory_peak measures the real program's start and a year played
// through its screens instead.
#include <time.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "bench/bench_game.h"
#include "bench/process_memory.h"
#include "frontend/wiring.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/driver/computer_play.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/world_tables.h"

namespace {

const int kLargestScenario = 3;  // the most persons in play of the sample world
const int kSoakTurns = 100;
const int kReportEvery = 10;
const double kGoalMb = 150;

// FNV-1a over every byte a save of the world would write: one seed and one
// build always give the same, and a change that only speeds the game up
// leaves it.
uint64_t WorldDigest() {
    uint64_t h = 1469598103934665603ull;
    for (const WorldTable& t : worldTables) {
        if ((t.uses & tableSaved) == 0) continue;
        const unsigned char* c = static_cast<const unsigned char*>(t.table);
        for (size_t i = 0; i < t.savedSize; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    return h;
}

// What an ending of the game is called in the report; nullptr for a state
// that is no ending.
const char* EndingName(int state) {
    if (state == GameState::playerDeathEnding) return "the player's person died without heir";
    if (state == GameState::unificationEnding) return "one house rules the realm";
    return nullptr;
}

// Tells a waiting perf record to start sampling after the given turn, and to
// stop after the last, when the run was asked to.
void ControlProfiling(int played, int last) {
    static const char* fifo = std::getenv("TORVANE_PERF_FIFO");
    static const char* from = std::getenv("TORVANE_PERF_FROM");
    if (fifo == nullptr || from == nullptr || (played != std::atoi(from) && played != last)) return;
    if (FILE* control = std::fopen(fifo, "w")) {
        std::fputs(played == last ? "disable\n" : "enable\n", control);
        std::fclose(control);
    }
}

double Mb(int64_t kb) { return static_cast<double>(kb) / 1024.0; }

double NowSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void Report(const char* stage, int turn, double msPerTurn) {
    const KitMemoryUse kit = HeadlessMemoryUse();
    const int64_t rss = StatusKb("VmRSS");
    const int64_t tables = StaticTablesKb();
    const int64_t held = tables + (kit.pictures + kit.sounds + kit.fonts) / 1024;
    std::printf("%-8s %3d  peak %6.1f MB  now %6.1f MB = tables %5.1f + pictures %4.1f + sounds %4.1f + fonts %4.1f"
                " + rest %5.1f",
                stage, turn, Mb(StatusKb("VmHWM")), Mb(rss), Mb(tables), Mb(kit.pictures / 1024),
                Mb(kit.sounds / 1024), Mb(kit.fonts / 1024), Mb(rss - held));
    if (msPerTurn > 0) std::printf("  (%.0f ms a turn since the last line)", msPerTurn);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const int turns = argc > 1 ? std::atoi(argv[1]) : kSoakTurns;
    const int scenario = argc > 2 ? std::atoi(argv[2]) : kLargestScenario;
    if (turns < 1 || scenario < 1 || scenario > 8) {
        std::fprintf(stderr, "soak_memory: [turns, 1 or more] [scenario, 1 to 8]\n");
        return 2;
    }
    if (!StartHeadlessKit(TORVANE_SAMPLE_WORLD_DIR, false)) {
        std::fprintf(stderr, "soak_memory: the kit did not start in %s\n", TORVANE_SAMPLE_WORLD_DIR);
        return 1;
    }
    SetFileSyncEnabled(0);
    LoadWorldTables();
    settings.musicOff = 1;
    settings.soundEffectsOff = 1;
    // COM戦闘表示 as the program starts with it: 1 (簡易), a small map of each
    // day of an unseen battle.
    settings.comBattleView = 1;
    SetStateHandler(GameState::strategyTurn, testing_support::RunPersonTurnHeadless);
    // An ending, or a stuck state the main loop gave up on, ends the run
    // instead of showing its screens to nobody.
    testing_support::StopPlayAtEndings();
    std::optional<testing_support::AbsentPlayer> absent;
    absent.emplace();
    Report("started", 0, 0);
    if (!StartMasterlessGame(scenario)) {
        std::fprintf(stderr, "soak_memory: no new game of scenario %d with a masterless player\n", scenario);
        return 1;
    }
    const int personsInPlay = gameHeader.personsInPlay;
    Report("new game", 0, 0);

    const double start = NowSeconds();
    double lastReport = start;
    int lastReportTurn = 0;
    int played = 0;
    while (played < turns) {
        const int turn = gameHeader.turnsElapsed;
        if (!testing_support::PlayUntil([turn] { return gameHeader.turnsElapsed != turn; })) break;
        ++played;
        ControlProfiling(played, turns);
        if (played % kReportEvery == 0 || played == turns) {
            const double now = NowSeconds();
            Report("turn", played, 1000 * (now - lastReport) / (played - lastReportTurn));
            lastReport = NowSeconds();  // the report's own reading left out
            lastReportTurn = played;
        }
    }
    const double seconds = NowSeconds() - start;
    const int stoppedIn = testing_support::StateThatStoppedPlay() != 0 ? testing_support::StateThatStoppedPlay()
                                                                       : uiState.mainState;
    const char* ending = played < turns ? EndingName(stoppedIn) : nullptr;
    if (ending != nullptr && played > lastReportTurn) {
        Report("ended", played, 1000 * (NowSeconds() - lastReport) / (played - lastReportTurn));
    }
    const double peak = Mb(StatusKb("VmHWM"));
    const uint64_t digest = WorldDigest();
    absent.reset();
    InstallGameWiring();
    ShutDownKit();

    if (played < turns && ending == nullptr) {
        std::fprintf(stderr, "soak_memory: stopped after %d turns in main state %d\n", played, stoppedIn);
        return 1;
    }
    std::printf("scenario %d, %d persons in play, %d turns in %.1f s\n", scenario, personsInPlay, played, seconds);
    if (ending != nullptr) {
        std::printf("the game ended after turn %d: %s (main state %d)\n", played, ending, stoppedIn);
    }
    std::printf("world digest after the run: %016" PRIx64 "\n", digest);
    std::printf("peak resident memory (VmHWM) over the run: %.1f MB, goal %.0f MB: %s\n", peak, kGoalMb,
                peak <= kGoalMb ? "met" : "MISSED");
    return 0;
}
