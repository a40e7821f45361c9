// A long session holds no more than a short one: loading the same saved game
// again and again, and starting the same scenario again and again, leaves
// the process's resident memory where the first few rounds put it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/driver/kit_session.h"
#include "world/game_header.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/saved_games.h"
#include "world/scenario_loader.h"
#include "world/vocabulary.h"

namespace memory_growth_test {

using testing_support::HeadlessGame;

const int kScenario = 3;
// Rounds before the figure is taken: the first ones fill the tables and
// caches that every later round reuses.
const int kWarmUpRounds = 5;
const long kMostGrowthKb = 3 * 1024;
#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed blocks in quarantine (up to 256 MB) instead of
// reusing them, so resident memory grows there whatever the game does: the
// sanitizer build runs a few rounds for LeakSanitizer to check at the exit
// and leaves the figure to the normal build.
const bool kResidentMemoryCounts = false;
const int kLoads = 10;
const int kScenarioStarts = 5;
#else
const bool kResidentMemoryCounts = true;
const int kLoads = 200;
const int kScenarioStarts = 50;
#endif

long ResidentKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    }
    std::fclose(f);
    return kb;
}

void ExpectNoGrowth(const char* what, int rounds, long afterWarmUp, long atEnd) {
    if (!kResidentMemoryCounts) return;
    EXPECT_LE(atEnd - afterWarmUp, kMostGrowthKb) << "after " << kWarmUpRounds << " " << what << " " << afterWarmUp
                                                  << " kB, after " << rounds << " " << atEnd << " kB";
}

class MemoryGrowth : public ::testing::Test {
protected:
    void SetUp() override {
        game_.LinkSampleWorld({"data", "gdata", "mdata", "music", "se", "sdata/sdata3"});
        SetFileSyncEnabled(0);
        LoadVocabularyTables();
        ASSERT_EQ(LoadMasterData(), 0);
    }
    void TearDown() override { SetFileSyncEnabled(1); }

    // Runs round rounds times; the resident memory after the warm-up rounds
    // and after the last one, in kB.
    template <class Round> void Measure(int rounds, Round round, long* afterWarmUp, long* atEnd) {
        for (int i = 0; i < rounds; ++i) {
            round();
            if (::testing::Test::HasFatalFailure()) return;
            if (i + 1 == kWarmUpRounds) *afterWarmUp = ResidentKb();
        }
        *atEnd = ResidentKb();
    }

    HeadlessGame game_;
};

TEST_F(MemoryGrowth, LoadingOneSlotAgainAndAgainHoldsNoMore) {
    ASSERT_EQ(LoadScenario(kScenario), 0);
    gameHeader.playerPerson = 1;
    settings.musicTrack = 7;
    ASSERT_EQ(WriteSaveSlot(0), saveDone);
    long warm = 0, end = 0;
    Measure(kLoads, [] { ASSERT_EQ(LoadGame(0), saveDone); }, &warm, &end);
    ExpectNoGrowth("loads", kLoads, warm, end);
}

TEST_F(MemoryGrowth, StartingOneScenarioAgainAndAgainHoldsNoMore) {
    long warm = 0, end = 0;
    Measure(kScenarioStarts, [] { ASSERT_EQ(LoadScenario(kScenario), 0); }, &warm, &end);
    ExpectNoGrowth("starts", kScenarioStarts, warm, end);
}

}  // namespace memory_growth_test
