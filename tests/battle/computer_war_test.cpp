// A war between two computer houses of the sample world, fought unseen
// from the launch to its outcome with every unit moved by the computer:
// it ends in a result, the same seed fights it the same way, and after
// every unit's turn each unit on the field owns its cell alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ai/army_composition.h"
#include "battle/battle_days.h"
#include "battle/war_outcome.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "tests/battle/sample_war.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/world_invariants.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"

namespace {

using testing_support::HeadlessGame;

struct WarLog {
    int turns = 0;
    int outcomes = 0;
    int result = -1;      // of the last outcome
    std::string results;  // every outcome's, in order
    int daysSeen = 0;
    std::string fault;
} warLog;

// The first fault of the field's occupancy: a unit standing somewhere that
// is not its cell's occupant, or a cell naming a unit not standing on it.
std::string OccupancyFault() {
    for (int unit = 1; unit <= kLastBattleUnit; ++unit) {
        const OfficerSlot& lead = battleUnits[unit].slot[0];
        if (lead.status != slotOnField) continue;
        if (!IsMapCell(lead.cell) || battleMap[lead.cell].occupant != unit) {
            return "unit " + std::to_string(unit) + " is not its cell's occupant";
        }
    }
    for (int cell = 0; cell < kMapCells; ++cell) {
        const int occupant = battleMap[cell].occupant;
        if (occupant == 0) continue;
        const bool standing = IsValidBattleUnitId(occupant) &&
                              battleUnits[occupant].slot[0].status == slotOnField &&
                              battleUnits[occupant].slot[0].cell == cell;
        if (!standing) return "cell " + std::to_string(cell) + " names unit " + std::to_string(occupant);
    }
    return "";
}

void CheckedUnitTurn() {
    RunActingUnitTurn();
    ++warLog.turns;
    if (warState.background != 1 && warLog.fault.empty()) warLog.fault = "the computers' war was shown";
    const std::string fault = OccupancyFault();
    if (!fault.empty() && warLog.fault.empty()) {
        warLog.fault = fault + " after a turn of day " + std::to_string(warState.battleDay);
    }
}

void NoteOutcome() {
    ++warLog.outcomes;
    warLog.result = warState.result;
    warLog.results += std::to_string(warState.result);
    warLog.daysSeen = warState.daysElapsed;
    ResolveWarOutcome();
}

void StopAtStrategy() { uiState.quitFlag = 1; }

// Castle attacks and map tactics are not played yet: the unit's action is
// spent when it starts one, and its turn goes on.
void SkipUnplayedAction() { uiState.mainState = GameState::unitAction; }

// The world the war leaves behind, as bytes.
std::vector<char> Tables() {
    std::vector<char> bytes;
    auto add = [&bytes](const void* p, size_t n) {
        const char* c = static_cast<const char*>(p);
        bytes.insert(bytes.end(), c, c + n);
    };
    add(castles, sizeof castles);
    add(persons, sizeof persons);
    add(houses, sizeof houses);
    add(&warState, sizeof warState);
    return bytes;
}

// Loads the sample scenario, hands it to no player and lets a daimyo's
// castle attack its neighbour; fights the war to its outcome.
std::vector<char> FightSampleWar(unsigned seed) {
    EXPECT_EQ(testing_support::LoadSampleScenario(1), 0) << "the sample world is not built";
    const testing_support::SampleAttacker a = testing_support::FindSampleAttacker();
    EXPECT_GT(a.daimyo, 0) << "no daimyo of scenario 1 faces an enemy from his own castle";
    if (a.daimyo == 0) return {};
    gameHeader.playerPerson = 0;
    KitSrand(seed);
    uiState.actingPerson = a.daimyo;
    uiState.actingHouse = persons[a.daimyo].house;
    uiState.selectedCastle = a.castle;
    warLog = WarLog{};
    EXPECT_EQ(ComposeAndLaunchArmy(sortieAttack, sideAttacker, a.target), 1);
    EXPECT_EQ(uiState.mainState, GameState::enemyAttack);
    SetStateHandler(GameState::unitAction, CheckedUnitTurn);
    SetStateHandler(GameState::warOutcome, NoteOutcome);
    SetStateHandler(GameState::strategyTurn, StopAtStrategy);
    SetStateHandler(GameState::nextTurn, StopAtStrategy);
    SetStateHandler(GameState::skillUse, SkipUnplayedAction);
    SetStateHandler(GameState::mapTactic, SkipUnplayedAction);
    uiState.quitFlag = 0;
    for (int pass = 0; pass < 200000 && uiState.quitFlag == 0; ++pass) RunMainLoopPass();
    uiState.quitFlag = 0;
    return Tables();
}

TEST(ComputerWar, TwoComputerHousesFightItOutTheSameWayForOneSeed) {
    HeadlessGame game;
    const std::vector<char> first = FightSampleWar(4242);
    const WarLog firstLog = warLog;
    EXPECT_EQ(firstLog.fault, "");
    // A field battle won by the attackers is followed by the siege.
    EXPECT_TRUE(firstLog.results == "1" || firstLog.results == "2" || firstLog.results == "31" ||
                firstLog.results == "32")
        << firstLog.results;
    EXPECT_GT(firstLog.turns, 0);

    const std::vector<char> second = FightSampleWar(4242);
    EXPECT_EQ(warLog.turns, firstLog.turns);
    EXPECT_EQ(warLog.results, firstLog.results);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second) << "the same seed left other tables";
    EXPECT_EQ(testing_support::CheckWorldInvariants() + testing_support::CheckWarTablesCleared(), "");
}

}  // namespace
