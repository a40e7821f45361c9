// The computer players at work on the busiest sample scenario, with a
// masterless player who ends his turns at once: the world stays sound after
// a strategy and a tactics phase, goods moved between castles are neither
// made nor lost, and a seeded year plays out the same way every time.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ai/goods_transport.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "tests/domestic/goods_invariant.h"
#include "tests/driver/computer_play.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"

namespace {

using testing_support::GoodsLedger;
using testing_support::HeadlessGame;

using testing_support::PlayUntil;

const int kScenario = 3;

// A new game of the scenario, seeded, the first masterless person in play
// its player. False when the sample world or such a person is missing.
bool StartMasterlessGame(unsigned seed) {
    if (testing_support::LoadSampleScenario(kScenario) != 0) return false;
    KitSrand(seed);
    int player = 0;
    for (int p = 1; p < personLimit && player == 0; ++p) {
        const Person& person = persons[p];
        if (person.state == personActive && person.injury != injuryDead && person.status == statusMasterless) {
            player = p;
        }
    }
    if (player == 0) return false;
    testing_support::StartComputerGame(player);
    return true;
}

bool SameGoods(const GoodsLedger& a, const GoodsLedger& b) {
    return a.gold == b.gold && a.rice == b.rice && a.horses == b.horses && a.guns == b.guns &&
           a.cannons == b.cannons && a.ships == b.ships && a.men == b.men && a.items == b.items;
}

// Every house's castle stocks summed, to see that something did move.
std::vector<int64_t> HouseStocks() {
    std::vector<int64_t> stocks;
    for (int c = 1; c <= kLastCastle; ++c) {
        const Castle& k = castles[c];
        stocks.push_back(k.gold);
        stocks.push_back(k.provisions);
        stocks.push_back(k.troops);
        stocks.push_back(k.horses + k.guns + k.cannons + k.warships + k.ironShips);
    }
    return stocks;
}

TEST(ComputerYear, AStrategyAndATacticsPhaseLeaveTheWorldSoundAndTransportsKeepEveryGood) {
    HeadlessGame game;
    ASSERT_TRUE(StartMasterlessGame(3)) << "the sample world is not built, or scenario 3 has no masterless person";
    // Through the first strategy phase and the tactics phase after it.
    ASSERT_TRUE(PlayUntil([] { return gameHeader.phase == phaseTactics; }));
    ASSERT_TRUE(PlayUntil([] { return gameHeader.phase == phasePersonal; }));
    EXPECT_EQ(testing_support::CheckWorldInvariants(), "");

    // Every daimyo sends from each of his castles and answers their requests,
    // as his turn would: the ledger of the world does not change.
    const std::vector<int64_t> before = HouseStocks();
    for (int h = 1; h <= kLastHouse; ++h) {
        const int head = houses[h].head;
        if (head <= 0 || !IsValidPersonId(head) || persons[head].house != h) continue;
        uiState.actingPerson = head;
        uiState.actingHouse = h;
        for (int c = 1; c <= kLastCastle; ++c) {
            if (!IsCastleOnMap(c) || castles[c].house != h) continue;
            uiState.selectedCastle = c;
            const GoodsLedger ledger = testing_support::CountGoods();
            TransportSurplusAi();
            EXPECT_TRUE(SameGoods(testing_support::CountGoods(), ledger)) << "transport from castle " << c;
        }
        const GoodsLedger ledger = testing_support::CountGoods();
        RequestSuppliesAi();
        EXPECT_TRUE(SameGoods(testing_support::CountGoods(), ledger)) << "supplies of house " << h;
    }
    EXPECT_NE(HouseStocks(), before) << "no goods moved at all: the check above proved nothing";
    EXPECT_EQ(testing_support::CheckWorldInvariants(), "");
}

TEST(ComputerYear, APersonalPhaseAndTheNextStrategyPhaseLeaveTheWorldSound) {
    HeadlessGame game;
    ASSERT_TRUE(StartMasterlessGame(5)) << "the sample world is not built, or scenario 3 has no masterless person";
    ASSERT_TRUE(PlayUntil([] { return gameHeader.phase == phasePersonal; }));
    ASSERT_TRUE(PlayUntil([] { return gameHeader.phase == phaseStrategy; }));
    EXPECT_EQ(testing_support::CheckWorldInvariants(), "");
    // The counts are brought up to date in the tactics phase: the next sound
    // point is the next personal phase.
    ASSERT_TRUE(PlayUntil([] { return gameHeader.phase == phaseTactics; }));
    ASSERT_TRUE(PlayUntil([] { return gameHeader.phase == phasePersonal; }));
    EXPECT_EQ(testing_support::CheckWorldInvariants(), "");
}

// Every table a year of play writes, as bytes.
std::vector<char> TableImages() {
    std::vector<char> bytes;
    auto add = [&bytes](const void* p, size_t n) {
        const char* c = static_cast<const char*>(p);
        bytes.insert(bytes.end(), c, c + n);
    };
    testing_support::VisitPlayedTables(add);
    return bytes;
}

std::vector<char> PlayYear(unsigned seed) {
    EXPECT_TRUE(StartMasterlessGame(seed)) << "the sample world is not built";
    const int lastTurn = gameHeader.turnsElapsed + 6;
    EXPECT_TRUE(PlayUntil([lastTurn] { return gameHeader.turnsElapsed >= lastTurn; }))
        << "the year stopped in main state " << uiState.mainState;
    return TableImages();
}

TEST(ComputerYear, ASeededYearOfComputerPlayIsTheSameEveryTime) {
    HeadlessGame game;
    const std::vector<char> first = PlayYear(2024);
    const int turns = gameHeader.turnsElapsed;
    const std::vector<char> second = PlayYear(2024);
    EXPECT_EQ(gameHeader.turnsElapsed, turns);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second) << "the same seed left other tables";
}

}  // namespace
