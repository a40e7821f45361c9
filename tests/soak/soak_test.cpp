// Whole scenarios played unattended with every person computer-run: the
// world stays sound after every turn, the rules that make the age are all
// reached, and one seed plays out to one saved game.
#include <gtest/gtest.h>

#include <time.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/driver/kit_session.h"
#include "tests/soak/soak_play.h"

namespace {

using soak::PlayScenario;
using soak::RunReport;

// The sample world's scenarios: the historical ones and their variants.
const int kScenarios[] = {1, 2, 3, 4, 5, 6, 7, 8, 20, 21, 22, 23, 24, soak::kRandomWorld};
// Scenario 21 starts with every man masterless: it has no daimyo to play.
const int kDaimyolessScenario = 21;
const unsigned kSeed = 4242;

void ExpectSameSave(const RunReport& first, const RunReport& second) {
    EXPECT_EQ(soak::CompareSaves(first.save, second.save), "");
}

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

double SecondsSince(double start) { return Now() - start; }

TEST(SoakShort, TwoScenariosPlayThirtyTurnsSoundlyAndOneSeedSavesOneGame) {
    const RunReport masterless = PlayScenario(3, soak::playerMasterless, 30, kSeed, true);
    EXPECT_EQ(masterless.failure, "");
    EXPECT_EQ(masterless.turnsPlayed, 30);
    const RunReport again = PlayScenario(3, soak::playerMasterless, 30, kSeed, true);
    ExpectSameSave(masterless, again);
    const RunReport daimyo = PlayScenario(1, soak::playerDaimyo, 30, kSeed, false);
    EXPECT_EQ(daimyo.failure, "");
    EXPECT_EQ(daimyo.turnsPlayed, 30);
    // The daimyo's bout is the one way the player's person meets a fight here.
    EXPECT_GT(soak::CurrentTally().count[soak::happenedPersonalCombat], 0);
}

// --- the comparison of two saves ---------------------------------------------------

using SaveFiles = std::map<std::string, std::vector<char>>;

soak::KeptSave WriteSave(const SaveFiles& files) {
    soak::KeptSave save(testing_support::MakeTempFolder());
    for (const auto& [name, bytes] : files) {
        std::ofstream(save.Folder() + "/" + name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return save;
}

// The one seed's check rests on it: alike saves pass, and each way two saves
// can part is named, a difference past the first piece read included.
TEST(SoakShort, TwoSavesAreComparedToTheByte) {
    SaveFiles written;
    written["tables.dat"] = std::vector<char>(70000);
    for (size_t i = 0; i < written["tables.dat"].size(); ++i) written["tables.dat"][i] = static_cast<char>(i * 7);
    written["header.dat"] = {'k', 'a', 'g', 'e'};
    const struct {
        const char* what;
        void (*change)(SaveFiles&);
        const char* found;
    } cases[] = {
        {"alike", [](SaveFiles&) {}, ""},
        {"one byte past the first piece", [](SaveFiles& f) { ++f["tables.dat"][65540]; }, "tables.dat differs from byte 65540\n"},
        {"the first byte", [](SaveFiles& f) { ++f["header.dat"][0]; }, "header.dat differs from byte 0\n"},
        {"a byte short", [](SaveFiles& f) { f["tables.dat"].pop_back(); },
         "tables.dat is 70000 bytes in the first save, 69999 in the second\n"},
        {"a file missing", [](SaveFiles& f) { f.erase("header.dat"); }, "header.dat is only in the first save\n"},
        {"a file more", [](SaveFiles& f) { f["extra.dat"] = {'x'}; }, "extra.dat is only in the second save\n"},
    };
    const soak::KeptSave first = WriteSave(written);
    for (const auto& c : cases) {
        SaveFiles changed = written;
        c.change(changed);
        EXPECT_EQ(soak::CompareSaves(first, WriteSave(changed)), c.found) << c.what;
    }
    EXPECT_EQ(soak::CompareSaves(first, soak::KeptSave()), "a run kept no save\n");
}

// --- the runs ---------------------------------------------------------------------

// The process's peak resident memory over the whole soak, the game and this
// test together: a goal reported, not a check (a sanitiser's build holds far more).
const double kGoalMb = 150;

// A run whose player dies without an heir ends with the game; it is played
// again with the next player of his kind, so that every world plays on.
const int kPlayersTried = 6;

RunReport PlayAHundredTurns(int scenario, soak::PlayerKind kind, bool keepSave) {
    RunReport report;
    for (int candidate = 0; candidate < kPlayersTried; ++candidate) {
        report = PlayScenario(scenario, kind, 100, kSeed, keepSave, candidate);
        if (!report.playerDied) return report;
        std::printf("soak: scenario %d, %s player %d died at turn %d; the next one plays\n", scenario,
                    kind == soak::playerMasterless ? "masterless" : "daimyo", candidate, report.turnsPlayed);
    }
    report.failure = "every player died before the hundredth turn";
    return report;
}

TEST(SoakFull, EveryScenarioPlaysAHundredTurnsAndEveryRuleIsReached) {
    const double start = Now();
    RunReport first;
    for (const soak::PlayerKind kind : {soak::playerMasterless, soak::playerDaimyo}) {
        for (const int scenario : kScenarios) {
            if (kind == soak::playerDaimyo && scenario == kDaimyolessScenario) continue;
            const double runStart = Now();
            const bool keep = first.save.empty() && first.failure.empty();
            RunReport report = PlayAHundredTurns(scenario, kind, keep);
            EXPECT_EQ(report.failure, "");
            std::printf("soak: scenario %d, %s player: %d turns in %.1f s%s (peak so far %.1f MB)\n", scenario,
                        kind == soak::playerMasterless ? "masterless" : "daimyo", report.turnsPlayed,
                        SecondsSince(runStart), report.unified ? ", then one house ruled the land" : "",
                        soak::PeakResidentKb() / 1024.0);
            std::fflush(stdout);
            if (keep) first = std::move(report);
        }
    }
    const RunReport again = PlayAHundredTurns(kScenarios[0], soak::playerMasterless, true);
    ExpectSameSave(first, again);

    const soak::Tally tally = soak::CurrentTally();
    for (int h = 0; h < soak::kHappenings; ++h) {
        std::printf("soak: %-22s %lld\n", soak::kHappeningNames[h], static_cast<long long>(tally.count[h]));
        EXPECT_GT(tally.count[h], 0) << soak::kHappeningNames[h] << " never happened in any run";
    }
    const double peakMb = soak::PeakResidentKb() / 1024.0;
    std::printf("soak: %.1f s in all, peak resident memory %.1f MB, goal %.0f MB: %s\n", SecondsSince(start), peakMb,
                kGoalMb, peakMb <= kGoalMb ? "met" : "MISSED");
}

}  // namespace
