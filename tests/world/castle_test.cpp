/*
 * Checks that the castle, house, local-power and relation records and their global tables keep the
 * byte sizes and field offsets of their file blocks. It also checks that UpdateCastleFreeCapacity
 * sets developmentRoom to a scale's capacity less the five developments, and that IsCastleOnMap
 * gives the same answers before and after NormaliseCastleExistence. Each table-driven case pairs a
 * label with an actual and an expected number, and the label is printed on a mismatch. Tests that
 * write to the global castles table restore or zero what they changed, so later tests see the
 * table as it was.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/house.h"
#include "world/storehouse.h"

namespace castle_test {

// One row of the size and offset tables; what names the record or field and is printed when actual
// differs from expected.
struct SizeCase {
    const char* what;
    size_t actual;
    size_t expected;
};

// Every table is read and written as one raw image, so its byte size is the
// size of its block in scenario and save files.
TEST(CastleTables, RecordsAndTablesHaveTheirFileSizes) {
    // The tables are whole multiples of their records: 352 × 328 gives castles' 115456 bytes, and
    // 402 × 402 relations of 36 bytes give 5817744.
    const SizeCase cases[] = {
        {"Castle", sizeof(Castle), 328},
        {"castles", sizeof castles, 115456},
        {"castleNames", sizeof castleNames, 11264},
        {"castleLinks", sizeof castleLinks, 495616},
        {"castleKnowledge", sizeof castleKnowledge, 566016},
        {"House", sizeof(House), 128},
        {"houses", sizeof houses, 51456},
        {"houseNames", sizeof houseNames, 12864},
        {"LocalPower", sizeof(LocalPower), 128},
        {"localPowers", sizeof localPowers, 51456},
        {"powerNames", sizeof powerNames, 12864},
        {"HouseRelation", sizeof(HouseRelation), 36},
        {"houseRelations", sizeof houseRelations, 5817744},
        {"PowerRelation", sizeof(PowerRelation), 36},
        {"powerRelations", sizeof powerRelations, 5817744},
        {"castleShopItems", sizeof castleShopItems, 352 * 48},
        {"storehouse", sizeof storehouse, 808},
    };
    for (const SizeCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(CastleTables, KeyFieldsSitAtTheirFileOffsets) {
    const SizeCase cases[] = {
        {"Castle.troops", offsetof(Castle, troops), 20},
        {"Castle.corpsCommander", offsetof(Castle, corpsCommander), 72},
        {"Castle.developmentRoom", offsetof(Castle, developmentRoom), 120},
        {"Castle.ricePrice", offsetof(Castle, ricePrice), 160},
        {"Castle.hasTradePort", offsetof(Castle, hasTradePort), 204},
        {"Castle.guard", offsetof(Castle, guard), 212},
        {"Castle.magistrateBudget", offsetof(Castle, magistrateBudget), 224},
        {"Castle.policy", offsetof(Castle, policy), 280},
        {"Castle.harvest", offsetof(Castle, harvest), 296},
        {"Castle.withdrawalAllowance", offsetof(Castle, withdrawalAllowance), 300},
        {"Castle.reserved80", offsetof(Castle, reserved80), 320},
        {"House.courtRank", offsetof(House, courtRank), 60},
        {"House.tradeShipCaptain", offsetof(House, tradeShipCaptain), 68},
        {"House.sponsorPower", offsetof(House, sponsorPower), 84},
        {"House.envoyCooldown", offsetof(House, envoyCooldown), 88},
        {"LocalPower.kind", offsetof(LocalPower, kind), 32},
        {"LocalPower.orderTarget", offsetof(LocalPower, orderTarget), 64},
        {"LocalPower.orderKind", offsetof(LocalPower, orderKind), 80},
        {"LocalPower.actedThisMonth", offsetof(LocalPower, actedThisMonth), 92},
        {"HouseRelation.friendship", offsetof(HouseRelation, friendship), 8},
        {"HouseRelation.marriageMark", offsetof(HouseRelation, marriageMark), 20},
        {"PowerRelation.contribution", offsetof(PowerRelation, contribution), 12},
    };
    for (const SizeCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

// Each castle's shop row is 48 bytes and follows the previous one with no gap, so row 5 starts 240
// bytes in.
TEST(CastleTables, ShopRowsFollowOneAnotherInCastleOrder) {
    const char* base = reinterpret_cast<const char*>(castleShopItems);
    EXPECT_EQ(reinterpret_cast<const char*>(&castleShopItems[5][0]) - base, 5 * 48);
}

struct RoomCase {
    int32_t scale;
    int32_t agriculture, commerce, defense, smithing, ranch;
    int32_t room;
};

// The capacities follow from the cases: medium is 5000 + 7000 = 12000, large is 16000, and huge is
// 19985 + 15 = 20000. A negative room is kept as computed.
TEST(UpdateCastleFreeCapacity, IsTheScalesCapacityLessTheDevelopments) {
    const RoomCase cases[] = {
        {scaleSmall, 0, 0, 0, 0, 0, 8000},
        {scaleMedium, 3000, 2000, 1000, 500, 500, 5000},
        {scaleLarge, 4000, 4000, 4000, 2000, 2000, 0},
        {scaleHuge, 1, 2, 3, 4, 5, 19985},
        // Developed beyond the room: the clamp, not this routine, cuts it.
        {scaleHuge, 5000, 5000, 5000, 5000, 5000, -5000},
        {scaleSmall, 99999, 0, 0, 0, 0, -91999},
        // An unknown scale has no room at all.
        {4, 100, 0, 0, 0, 0, -100},
        {-1, 0, 0, 0, 0, 0, 0},
    };
    // Castle 7 is used as scratch and restored from saved after the loop.
    const int id = 7;
    const Castle saved = castles[id];
    for (const RoomCase& c : cases) {
        Castle& castle = castles[id];
        castle = Castle{};
        castle.scale = c.scale;
        castle.agriculture = c.agriculture;
        castle.commerce = c.commerce;
        castle.defense = c.defense;
        castle.smithing = c.smithing;
        castle.ranch = c.ranch;
        // Any value the routine might leave unchanged would hide a missing write; 12345 matches no
        // expected room.
        castle.developmentRoom = 12345;
        // The first magistrate budget is set so the test can show the routine leaves it alone.
        castle.magistrateBudget[0] = 3000;
        UpdateCastleFreeCapacity(id);
        EXPECT_EQ(castle.developmentRoom, c.room) << "scale " << c.scale;
        // The budgets are the clamp's business, even when no room is left.
        EXPECT_EQ(castle.magistrateBudget[0], 3000);
    }
    castles[id] = saved;
}

// Every rule asks IsCastleOnMap; the loaders leave exists at 0 or 1 without
// changing its answer for any castle.
TEST(IsCastleOnMap, OnlyMapCastlesWithAnythingButZeroStandOnTheMap) {
    struct Case {
        int castle;
        int32_t exists;  // as a file may hold it
        bool onMap;
        int32_t normalised;
    };
    // exists values 2 and -1 count as on the map and normalise to 1. Slot 0 and the slot past
    // kLastCastle stay off the map even with exists at 1, and normalising leaves them at 1.
    const Case cases[] = {
        {1, 1, true, 1},
        {2, 0, false, 0},
        {3, 2, true, 1},
        {4, -1, true, 1},
        {kLastCastle, 99, true, 1},
        {0, 1, false, 1},                // the "none" slot
        {kLastCastle + 1, 1, false, 1},  // an unused slot
    };
    // Zeroing every slot first keeps castles outside the cases from holding leftover values.
    for (Castle& c : castles) c.exists = 0;
    for (const Case& c : cases) castles[c.castle].exists = c.exists;
    for (const Case& c : cases) EXPECT_EQ(IsCastleOnMap(c.castle), c.onMap) << "castle " << c.castle;
    NormaliseCastleExistence();
    for (const Case& c : cases) {
        EXPECT_EQ(castles[c.castle].exists, c.normalised) << "castle " << c.castle;
        EXPECT_EQ(IsCastleOnMap(c.castle), c.onMap) << "castle " << c.castle << " after normalising";
    }
    // Indices below 0 or at kCastleSlots are answered off the map rather than read from the table.
    EXPECT_FALSE(IsCastleOnMap(-1));
    EXPECT_FALSE(IsCastleOnMap(kCastleSlots));
    // Leaves no castle on the map for the tests that follow.
    for (Castle& c : castles) c.exists = 0;
}

}  // namespace castle_test
