/*
 * Pins the in-memory layout of the master data records and tables to the byte layout of their
 * files, since each table is filled by reading its file straight into it. The layout tests check
 * chosen field offsets and record sizes with offsetof and sizeof, and the table tests check that
 * each array's total size equals its file's size. The id checks probe both ends of each slot
 * range. The sizes agree with the slot counts the id checks accept: 168 × 202, 88 × 302, 128 ×
 * 202, 336 × 52, 16 × 242 and 88 × 22 × 52.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "world/master_defs.h"
#include "world/scene_object.h"

namespace {

// Byte offsets of the master data files' records.
TEST(MasterDefsLayout, ItemDefFieldsSitAtTheirFileOffsets) {
    EXPECT_EQ(offsetof(ItemDef, kind), 4u);
    EXPECT_EQ(offsetof(ItemDef, price), 28u);
    EXPECT_EQ(offsetof(ItemDef, famous), 36u);
    EXPECT_EQ(offsetof(ItemDef, secretArt), 44u);
    EXPECT_EQ(offsetof(ItemDef, artFree), 60u);
    EXPECT_EQ(offsetof(ItemDef, formation), 64u);
    // An item record is 168 bytes, so the 33936-byte item table below holds 202 of them, the slot
    // count IsValidItemId accepts.
    EXPECT_EQ(sizeof(ItemDef), 168u);
}

TEST(MasterDefsLayout, SkillDefFieldsSitAtTheirFileOffsets) {
    EXPECT_EQ(offsetof(SkillDef, effect5), 16u);
    EXPECT_EQ(offsetof(SkillDef, category), 20u);
    EXPECT_EQ(offsetof(SkillDef, learnedBySparring), 40u);
    EXPECT_EQ(offsetof(SkillDef, criticalBonus), 52u);
    EXPECT_EQ(sizeof(SkillDef), 88u);
}

TEST(MasterDefsLayout, EffectDefFieldsSitAtTheirFileOffsets) {
    EXPECT_EQ(offsetof(EffectDef, troopClass), 4u);
    EXPECT_EQ(offsetof(EffectDef, targetSide), 28u);
    EXPECT_EQ(offsetof(EffectDef, fullChanceAllTargets), 36u);
    EXPECT_EQ(offsetof(EffectDef, weatherRule), 60u);
    EXPECT_EQ(offsetof(EffectDef, personalAttack), 64u);
    EXPECT_EQ(offsetof(EffectDef, irresistible), 76u);
    EXPECT_EQ(sizeof(EffectDef), 128u);
}

TEST(MasterDefsLayout, FormationSlotsAre48BytesApart) {
    EXPECT_EQ(offsetof(FormationSlot, speedBonus), 20u);
    EXPECT_EQ(offsetof(FormationSlot, aiRating), 28u);
    EXPECT_EQ(sizeof(FormationSlot), 48u);
    // Slot 4 lies 4 × 48 = 192 bytes in, which is where backRow is checked; 336 is 7 × 48, and
    // slots[6].reserved8[3] at 332 sits in the record's last four bytes.
    EXPECT_EQ(offsetof(FormationDef, slots[4].backRow), 192u);
    EXPECT_EQ(offsetof(FormationDef, slots[6].reserved8[3]), 332u);
    EXPECT_EQ(sizeof(FormationDef), 336u);
}

TEST(MasterDefsLayout, AnimFrameAndTileRectFieldsSitAtTheirFileOffsets) {
    EXPECT_EQ(offsetof(AnimFrame, bodyCell), 12u);
    EXPECT_EQ(offsetof(AnimFrame, riderX), 20u);
    EXPECT_EQ(offsetof(AnimFrame, horseCell), 32u);
    EXPECT_EQ(offsetof(AnimFrame, weaponX), 44u);
    EXPECT_EQ(offsetof(AnimFrame, weaponBehind), 64u);
    EXPECT_EQ(sizeof(AnimFrame), 88u);
    EXPECT_EQ(offsetof(TileRect, srcY), 4u);
    EXPECT_EQ(sizeof(TileRect), 16u);
}

// Each table is read whole from its file, so its size is the file's size.
TEST(MasterDefsTables, TablesHoldTheirFilesBytes) {
    // Every name table takes 32 bytes per slot: 9664 = 302 × 32, 6464 = 202 × 32 and 1664 = 52 ×
    // 32.
    EXPECT_EQ(sizeof skillNames, 9664u);
    EXPECT_EQ(sizeof skillDefs, 26576u);
    EXPECT_EQ(sizeof itemNames, 6464u);
    EXPECT_EQ(sizeof itemDefs, 33936u);
    EXPECT_EQ(sizeof effectNames, 6464u);
    EXPECT_EQ(sizeof effectDefs, 25856u);
    EXPECT_EQ(sizeof formationNames, 1664u);
    EXPECT_EQ(sizeof formationDefs, 17472u);
    EXPECT_EQ(sizeof mapTileRects, 3872u);
    EXPECT_EQ(sizeof terrainNames, 1664u);
    // 100672 is 22 motions × 52 frames × 88 bytes, the same 22 by 52 grid that IsValidAnimFrameId
    // is checked against below.
    EXPECT_EQ(sizeof animFrames, 100672u);
}

TEST(MasterDefsTables, IdChecksAcceptEverySlotAndNothingElse) {
    struct Case {
        bool (*check)(int);
        int slots;
    };
    const Case cases[] = {
        {IsValidItemId, 202},      {IsValidSkillId, 302},     {IsValidEffectId, 202},
        {IsValidFormationId, 52},  {IsValidTileRectId, 242},  {IsValidTerrainId, 52},
        {IsValidSceneObjectId, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots);
        // The first and last slot must pass, while one past the last and -1 must fail.
        EXPECT_TRUE(c.check(0));
        EXPECT_TRUE(c.check(c.slots - 1));
        EXPECT_FALSE(c.check(c.slots));
        EXPECT_FALSE(c.check(-1));
    }
    EXPECT_TRUE(IsValidAnimFrameId(21, 51));
    EXPECT_FALSE(IsValidAnimFrameId(22, 0));
    EXPECT_FALSE(IsValidAnimFrameId(0, 52));
    EXPECT_FALSE(IsValidAnimFrameId(-1, 0));
    EXPECT_FALSE(IsValidAnimFrameId(0, -1));
}

// A speech bubble keeps its two blocks of message context in words 25-28 and
// 31-34 (counting from 1); the fights read the action words at the end.
TEST(SceneObjectLayout, WordsSitInPoolOrder) {
    // Offsets are a word index × 4 counted from 0, so groundY at index 24 is the 25th word
    // counting from 1 and messageContextB at index 30 the 31st; the pool is 1000 objects of 42
    // words.
    EXPECT_EQ(offsetof(SceneObject, pose), 21 * 4u);
    EXPECT_EQ(offsetof(SceneObject, groundY), 24 * 4u);
    EXPECT_EQ(offsetof(SceneObject, mounted), 27 * 4u);
    EXPECT_EQ(offsetof(SceneObject, messageContextB), 30 * 4u);
    EXPECT_EQ(offsetof(SceneObject, persistent), 33 * 4u);
    EXPECT_EQ(offsetof(SceneObject, strikeBlocked), 37 * 4u);
    EXPECT_EQ(sizeof sceneObjects, 1000 * 42 * 4u);
}

}  // namespace
