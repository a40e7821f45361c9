// Starting an engagement from the battle map: what the fight receives from
// the map and what the attack costs the acting unit.
#include "battle/engagement_start.h"

#include <gtest/gtest.h>

#include <cstring>

#include "shell/ui_state.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/engagement_records.h"

namespace {

// Unit ids and cells inside the unit and map tables; the two cells get different defence percents
// so a swapped side would show as a wrong value.
const int kAttacker = 3;
const int kTarget = 7;
const int kAttackerCell = 200;
const int kTargetCell = 201;

class EngagementStartTest : public ::testing::Test {
public:
    // Each case of the naval test calls SetUp again, so this must zero every table the start call
    // reads or writes; otherwise one case's terrain or water would leak into the next.
    void SetUp() override {
        std::memset(battleUnits, 0, sizeof battleUnits);
        std::memset(battleMap, 0, sizeof battleMap);
        std::memset(&engagementContext, 0, sizeof engagementContext);
        battleUnits[kAttacker].slot[0].cell = kAttackerCell;
        battleUnits[kTarget].slot[0].cell = kTargetCell;
        battleMap[kAttackerCell].defencePercent = 90;
        battleMap[kTargetCell].defencePercent = 130;
        uiState.currentUnit = kAttacker;
        uiState.targetUnit = kTarget;
        // Starting an engagement moves the state from unitAction to engagement or autoEngagement,
        // which the tests check.
        uiState.mainState = GameState::unitAction;
    }
};

// One target-cell setup: its terrain and water word, and the background and naval values the
// context must then hold.
struct StartCase {
    int terrain;
    int water;
    int background;
    int naval;
};

TEST_F(EngagementStartTest, OnlyWaterUnderTheTargetMakesTheFightNaval) {
    // A map file's water word other than 1 (terrain 30 keeps it as read) is no water.
    const StartCase cases[] = {{0, 0, 0, 0}, {17, 0, 0, 0}, {4, 1, 1, 2}, {6, 1, 1, 2}, {30, 3, 0, 0}};
    for (const StartCase& c : cases) {
        SetUp();
        battleMap[kTargetCell].terrain = c.terrain;
        battleMap[kTargetCell].water = c.water;
        // Water under the attacker alone changes nothing.
        battleMap[kAttackerCell].water = 1 - c.water;
        // Preset to 9 so an expected 0 proves the call wrote the background rather than leaving
        // SetUp's zero.
        engagementContext.background = 9;
        SetUpEngagementContext();
        EXPECT_EQ(engagementContext.background, c.background) << c.terrain;
        EXPECT_EQ(engagementContext.naval, c.naval) << c.terrain;
    }
}

TEST_F(EngagementStartTest, TheSceneGetsBothUnitsAndBothCellsDefence) {
    SetUpEngagementContext();
    EXPECT_EQ(engagementContext.attackerUnit, kAttacker);
    EXPECT_EQ(engagementContext.defenderUnit, kTarget);
    EXPECT_EQ(engagementContext.attackerCellDefence, 90);
    EXPECT_EQ(engagementContext.defenderCellDefence, 130);
    EXPECT_EQ(engagementContext.mode, engagementScene);
    EXPECT_EQ(uiState.mainState, GameState::engagement);
    // Only the attacker's lead slot is spent for the day; the target's flags stay 0.
    EXPECT_EQ(battleUnits[kAttacker].slot[0].movedToday, 1);
    EXPECT_EQ(battleUnits[kAttacker].slot[0].tacticUsedToday, 1);
    EXPECT_EQ(battleUnits[kTarget].slot[0].movedToday, 0);
    EXPECT_EQ(battleUnits[kTarget].slot[0].tacticUsedToday, 0);
}

TEST_F(EngagementStartTest, TheAutomaticFightIsModeTwoInItsOwnState) {
    battleMap[kTargetCell].water = 1;
    SetUpAutoEngagementContext();
    EXPECT_EQ(engagementContext.mode, engagementAuto);
    EXPECT_EQ(engagementContext.naval, 2);
    EXPECT_EQ(engagementContext.defenderCellDefence, 130);
    EXPECT_EQ(uiState.mainState, GameState::autoEngagement);
    EXPECT_EQ(battleUnits[kAttacker].slot[0].movedToday, 1);
}

// Target id 100000 is past the unit table and cell -5 is before the map: the defender reads as
// unit 0 and the attacker's defence comes from cell 0, hence 55.
TEST_F(EngagementStartTest, UnitsAndCellsOutOfRangeIndexNothing) {
    uiState.targetUnit = 100000;
    battleUnits[kAttacker].slot[0].cell = -5;
    battleMap[0].defencePercent = 55;
    SetUpEngagementContext();
    EXPECT_EQ(engagementContext.defenderUnit, 0);
    EXPECT_EQ(engagementContext.attackerCellDefence, 55);
}

}  // namespace
