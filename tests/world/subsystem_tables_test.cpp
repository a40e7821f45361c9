/*
 * Pins the byte layout of the battle map, castle requests, progress flags, officer slots, war
 * state, weather particles, unit notes and engagement tables, so that records read whole from
 * files and saves, and words read under two names, stay where the readers expect them. Most
 * offsets are written as a word index times 4, which makes each listed field one 4-byte word.
 * Table sizes are checked through sizeof. A field that is moved, widened or reordered fails here
 * before any file or save is misread. The terrain test also checks the water flag of every terrain
 * code and a few fixed values.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "battle/unit_ai.h"
#include "battle/weather.h"
#include "events/historical_events.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/castle_requests.h"
#include "world/engagement_records.h"

namespace {

// The battle map is read whole from its file: 530 records of 88 bytes.
TEST(SubsystemTablesLayout, BattleMapCellFieldsSitAtTheirFileOffsets) {
    EXPECT_EQ(offsetof(BattleMapCell, x), 4u);
    EXPECT_EQ(offsetof(BattleMapCell, tiles), 12u);
    // tiles starts at 12 and tiles[5] at 32, so each tile entry is 4 bytes: 12 + 5 × 4 = 32.
    EXPECT_EQ(offsetof(BattleMapCell, tiles[5]), 32u);
    EXPECT_EQ(offsetof(BattleMapCell, terrain), 36u);
    EXPECT_EQ(offsetof(BattleMapCell, occupant), 44u);
    EXPECT_EQ(offsetof(BattleMapCell, defencePercent), 52u);
    EXPECT_EQ(offsetof(BattleMapCell, castleDefenceMax), 60u);
    EXPECT_EQ(offsetof(BattleMapCell, water), 64u);
    EXPECT_EQ(offsetof(BattleMapCell, reserved17), 68u);
    EXPECT_EQ(sizeof battleMap, 46640u);
}

TEST(SubsystemTablesLayout, TerrainValuesMarkOnlyTheTwoWaterCodes) {
    for (int code = 0; code < kTerrainCodes; ++code) {
        // The loop covers every code below kTerrainCodes, so any code other than 4 and 6 that
        // carries a water flag also fails; the code is printed with each failure.
        EXPECT_EQ(kTerrainValues[code].water, code == 4 || code == 6 ? 1 : 0) << code;
    }
    // The impassable terrain has a move cost of 0, not a large one.
    EXPECT_EQ(kTerrainValues[terrainImpassable].moveCost, 0);
    EXPECT_EQ(kTerrainValues[terrainCastle].defencePercent, 125);
    EXPECT_EQ(kTerrainValues[terrainBase].defencePercent, 115);
}

// The request table is save19.dat as it lies in memory.
TEST(SubsystemTablesLayout, CastleRequestWordsSitAtTheirSaveOffsets) {
    EXPECT_EQ(offsetof(CastleRequest, originCastle), 12u);
    EXPECT_EQ(offsetof(CastleRequest, target), 16u);
    EXPECT_EQ(offsetof(CastleRequest, target4), 28u);
    EXPECT_EQ(offsetof(CastleRequest, rewardFame), 32u);
    EXPECT_EQ(offsetof(CastleRequest, level), 36u);
    EXPECT_EQ(offsetof(CastleRequest, reserved11), 44u);
    // 101376 / 288 = 352 request records, with no padding between them.
    EXPECT_EQ(sizeof castleRequests[0], 288u);
    EXPECT_EQ(sizeof castleRequests, 101376u);
}

TEST(SubsystemTablesLayout, ProgressFlagsAreSave20) {
    // 208 bytes are 52 four-byte words.
    EXPECT_EQ(sizeof progressFlags, 208u);
}

TEST(SubsystemTablesLayout, OfficerSlotsAre42IntsInFieldOrder) {
    EXPECT_EQ(offsetof(OfficerSlot, wounded), 3 * 4u);
    EXPECT_EQ(offsetof(OfficerSlot, morale), 8 * 4u);
    EXPECT_EQ(offsetof(OfficerSlot, cell), 13 * 4u);
    EXPECT_EQ(offsetof(OfficerSlot, status), 14 * 4u);
    EXPECT_EQ(offsetof(OfficerSlot, stamina), 20 * 4u);
    EXPECT_EQ(offsetof(OfficerSlot, house), 23 * 4u);
    EXPECT_EQ(offsetof(OfficerSlot, formation), 31 * 4u);
    EXPECT_EQ(offsetof(OfficerSlot, launchTroopType), 35 * 4u);
    EXPECT_EQ(offsetof(OfficerSlot, routCount), 38 * 4u);
    EXPECT_EQ(offsetof(BattleUnit, slot[5]), 5 * 168u);
    // The element count comes from the ratio of the two sizes: 150 units.
    EXPECT_EQ(sizeof battleUnits / sizeof battleUnits[0], 150u);
}

TEST(SubsystemTablesLayout, WarStateFieldsInOrder) {
    EXPECT_EQ(offsetof(WarState, result), 6 * 4u);
    EXPECT_EQ(offsetof(WarState, weather), 13 * 4u);
    EXPECT_EQ(offsetof(WarState, fieldBattle), 15 * 4u);
    EXPECT_EQ(offsetof(WarState, defenderLord), 21 * 4u);
    EXPECT_EQ(offsetof(WarState, daysElapsed), 25 * 4u);
}

TEST(SubsystemTablesLayout, WeatherParticleAndUnitNotesFieldsInOrder) {
    EXPECT_EQ(offsetof(WeatherParticle, fallY), 8 * 4u);
    EXPECT_EQ(offsetof(WeatherParticle, savedLifetime), 13 * 4u);
    // 50 particles in the weather table.
    EXPECT_EQ(sizeof weatherParticles / sizeof weatherParticles[0], 50u);
    EXPECT_EQ(offsetof(UnitActionNotes, nearestEnemy), 4 * 4u);
    EXPECT_EQ(offsetof(UnitActionNotes, withdrawing), 9 * 4u);
    EXPECT_EQ(offsetof(UnitActionNotes, frontDistance), 10 * 4u);
}

// Personal combat reads the same words under its own names.
TEST(SubsystemTablesLayout, CombatantWordsAndTheirPersonalCombatNames) {
    // Each entry pairs a field's offset with the offset of its personal-combat name and the word
    // index they share. Both must equal index × 4, so the two names cover the same word.
    struct Word { size_t offset; size_t alias; int index; };
    const Word words[] = {
        {offsetof(EngagementCombatant, unit), offsetof(EngagementCombatant, person), 0},
        {offsetof(EngagementCombatant, slot), offsetof(EngagementCombatant, actionsLeft), 5},
        {offsetof(EngagementCombatant, figureCount), offsetof(EngagementCombatant, playerCommanded), 15},
        {offsetof(EngagementCombatant, savedOrder), offsetof(EngagementCombatant, partySide), 20},
        {offsetof(EngagementCombatant, savedTactic), offsetof(EngagementCombatant, attackMod), 21},
        {offsetof(EngagementCombatant, savedActState), offsetof(EngagementCombatant, defenceMod), 22},
        {offsetof(EngagementCombatant, joiningAttack), offsetof(EngagementCombatant, accuracyMod), 23},
    };
    for (const Word& w : words) {
        EXPECT_EQ(w.offset, w.index * 4u);
        EXPECT_EQ(w.alias, w.index * 4u);
    }
    // These fields have no second name; their positions are pinned all the same.
    EXPECT_EQ(offsetof(EngagementCombatant, out), 16 * 4u);
    EXPECT_EQ(offsetof(EngagementCombatant, hp), 18 * 4u);
    EXPECT_EQ(offsetof(EngagementCombatant, actionsPerRound), 27 * 4u);
    // 22 combatant records.
    EXPECT_EQ(sizeof combatants / sizeof combatants[0], 22u);
}

TEST(SubsystemTablesLayout, EngagementContextWordsSitAtTheirIndexes) {
    struct Word { size_t offset; int index; };
    // attackerCellDefence and protectedPerson both sit at word 4, so they are two names for one
    // word.
    const Word words[] = {
        {offsetof(EngagementContext, defenderUnit), 2},
        {offsetof(EngagementContext, attackerCellDefence), 4},
        {offsetof(EngagementContext, protectedPerson), 4},
        {offsetof(EngagementContext, keepMusic), 5},
        {offsetof(EngagementContext, keepHp), 7},
        {offsetof(EngagementContext, noHelper), 8},
        {offsetof(EngagementContext, naval), 11},
        {offsetof(EngagementContext, sceneTint), 15},
        {offsetof(EngagementContext, targetCell), 19},
        {offsetof(EngagementContext, sideTacticStateB), 21},
        {offsetof(EngagementContext, fromMapCommand), 23},
        {offsetof(EngagementContext, noConsequences), 25},
    };
    for (const Word& w : words) {
        // The word index is printed with a failure, because the loop alone would not show which
        // entry broke.
        EXPECT_EQ(w.offset, w.index * 4u) << "word " << w.index;
    }
}

}  // namespace
