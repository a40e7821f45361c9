// What a punishment costs in loyalty, and when the punished man defies his
// lord instead of submitting.
#include "domestic/punishments.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kit/headless.h"
#include "shell/ui_state.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/storehouse.h"

namespace {

using testing_support::TestWorld;

// Index of the item the tests confiscate: SetUp gives its definition grade 6 and TearDown zeroes
// the whole definition again, since the definitions are global.
const int kTestItem = 150;

// 榊 punishes one of his men; loyalty starts at 80 and the lord can pay his fiefs.
class PunishmentTest : public ::testing::Test {
public:
    void SetUp() override {
        house_ = world_.AddHouse("榊");
        seat_ = world_.AddCastle(house_, scaleLarge, 0, 0);
        castle_ = world_.AddCastle(house_, scaleMedium, 100, 0);
        lord_ = world_.AddPerson(house_, seat_, statusDaimyo);
        man_ = world_.AddPerson(house_, seat_, statusRetainer, {.superior = lord_, .grade = gradeSamuraiGeneral});
        // A fief of 2000 leaves 1500 after the 500 cut checked in the defiance test.
        persons[man_].fief = 2000;
        persons[man_].rewardBias = rewardBalanced;
        uiState.actingPerson = lord_;
        // Income of 5000 against an expense of 1000 lets the lord pay his fiefs; the cases that
        // raise the expense to 6000 put it above income, and then a fief cut costs no loyalty.
        castleIncome[seat_].provisions = 5000;
        castleIncome[seat_].provisionsExpense = 1000;
        // Loyalty is kept in both directions of the affinity table, so every setter here writes
        // both.
        affinity[lord_][man_] = affinity[man_][lord_] = 80;
        itemDefs[kTestItem].grade = 6;
    }
    // The memset clears every field of the definition, the price set by the confiscation test
    // included.
    void TearDown() override { std::memset(&itemDefs[kTestItem], 0, sizeof itemDefs[kTestItem]); }

protected:
    void SetLoyalty(int value) { affinity[lord_][man_] = affinity[man_][lord_] = value; }
    // Gives every house index from 1 to 349 that has no head the lord as its head, so a defiant
    // man finds no free house slot.
    void FillEveryHouseSlot() {
        for (int h = 1; h <= 349; ++h)
            if (houses[h].head == 0) houses[h].head = lord_;
    }

    TestWorld world_;
    int house_ = 0, seat_ = 0, castle_ = 0, lord_ = 0, man_ = 0;
};

// Each case starts from loyalty 80, so the expected value is 80 minus the cost: a 1000 cut costs
// 20 for a balanced man, 30 for a material one and 10 for a modest one, while confiscating the
// grade 6 item costs 60, or all 80 for an honour-minded man.
TEST_F(PunishmentTest, TheLoyaltyEachPunishmentLeaves) {
    struct Case {
        const char* name;
        int kind, amount, bias;
        bool lordInDebt;
        int left;
    } cases[] = {
        {"cut 1000, balanced", punishReduceFief, 1000, rewardBalanced, false, 60},
        {"cut 1000, material", punishReduceFief, 1000, rewardMaterial, false, 50},
        {"cut 1000, modest", punishReduceFief, 1000, rewardModest, false, 70},
        {"cut 100 still costs the least", punishReduceFief, 100, rewardBalanced, false, 70},
        {"cut by a lord who cannot pay his fiefs", punishReduceFief, 1000, rewardMaterial, true, 80},
        {"demote", punishDemote, gradeNone, rewardBalanced, false, 70},
        {"demote, honour", punishDemote, gradeNone, rewardHonour, false, 60},
        {"demote, modest", punishDemote, gradeNone, rewardModest, false, 75},
        {"confiscate grade 6", punishConfiscate, kTestItem, rewardBalanced, false, 20},
        {"confiscate grade 6, honour", punishConfiscate, kTestItem, rewardHonour, false, 0},
        {"dismiss", punishDismiss, 0, rewardBalanced, false, 60},
        {"dismiss, honour", punishDismiss, 0, rewardHonour, false, 40},
        {"banish", punishBanish, 0, rewardModest, false, 0},
        {"nothing chosen", punishNone, 0, rewardBalanced, false, 80},
    };
    for (const Case& c : cases) {
        persons[man_].rewardBias = c.bias;
        // The cases do not rerun SetUp, so each one sets both the bias and the expense itself;
        // 6000 is the indebted lord.
        castleIncome[seat_].provisionsExpense = c.lordInDebt ? 6000 : 1000;
        EXPECT_EQ(ComputePunishmentEffect({man_, c.kind, c.amount}), c.left) << c.name;
    }
}

TEST_F(PunishmentTest, WhatCannotBeUsedOnWhom) {
    // Slots are indexed by kind minus one; judging by the messages, 0 means the punishment can be
    // used and 1 means it cannot.
    int32_t flags[kPunishmentKinds];
    GetPunishmentAvailability(man_, flags);
    EXPECT_EQ(flags[punishReduceFief - 1], 0);
    EXPECT_EQ(flags[punishDemote - 1], 0);
    EXPECT_EQ(flags[punishConfiscate - 1], 1) << "he carries nothing";
    EXPECT_EQ(flags[punishDismiss - 1], 1) << "he holds no post";
    EXPECT_EQ(flags[punishBanish - 1], 0);

    // A castle lord holding an item is the mirror case: confiscation and dismissal open, while
    // fief cut, demotion and banishment close.
    int lordOfCastle = world_.AddPerson(house_, castle_, statusCastleLord, {.superior = lord_});
    personItems[lordOfCastle].extraHeld[1] = kTestItem;
    GetPunishmentAvailability(lordOfCastle, flags);
    EXPECT_EQ(flags[punishReduceFief - 1], 1);
    EXPECT_EQ(flags[punishDemote - 1], 1);
    EXPECT_EQ(flags[punishConfiscate - 1], 0);
    EXPECT_EQ(flags[punishDismiss - 1], 0);
    EXPECT_EQ(flags[punishBanish - 1], 1);

    // A masterless woman married to one of the house's men cannot be banished.
    int wife = world_.AddPerson(0, seat_, statusMasterless, {.sex = sexFemale});
    persons[wife].spouse = man_;
    GetPunishmentAvailability(wife, flags);
    EXPECT_EQ(flags[punishBanish - 1], 1) << "the wife of a man of the house";
}

// Demoted at loyalty 55 (left 45): a man without a post leaves, a house slot
// free or not; one with a post founds his own house when a slot is free and
// submits when none is; the lord's wife and a cut that costs nothing never bring defiance.
TEST_F(PunishmentTest, WhoDefiesALoyaltyBelowFifty) {
    struct Case {
        const char* name;
        bool castleLord, noHouseSlot, wife, freeCut;
        bool staysInHouse;
    } cases[] = {
        {"retainer", false, false, false, false, false},
        {"castle lord, free house slot", true, false, false, false, false},
        {"castle lord, no free house slot", true, true, false, false, true},
        {"the lord's wife", false, false, true, false, true},
        {"a cut that costs no loyalty", false, false, false, true, true},
        {"retainer, no free house slot", false, true, false, false, false},
    };
    // Each case reruns SetUp to get a fresh lord and man with loyalty 80 before changing them.
    for (const Case& c : cases) {
        SetUp();
        int p = man_;
        if (c.castleLord) {
            p = world_.AddPerson(house_, castle_, statusCastleLord, {.superior = lord_, .grade = gradeSamuraiGeneral});
            affinity[lord_][p] = affinity[p][lord_] = 55;
        }
        // At 55, a demotion that costs a balanced man 10 leaves 45, below fifty. The free cut
        // starts at 40 instead, with the lord in debt, so loyalty stays 40; this shows that only a
        // cut that costs loyalty brings defiance.
        SetLoyalty(c.freeCut ? 40 : 55);
        if (c.noHouseSlot) FillEveryHouseSlot();
        if (c.wife) {
            persons[p].sex = sexFemale;
            persons[p].spouse = lord_;
            persons[lord_].spouse = p;
        }
        if (c.freeCut) castleIncome[seat_].provisionsExpense = 6000;
        const int grade = persons[p].grade;
        // The amount is the new grade for a demotion, one below his own, and the fief taken for a
        // cut: 500 from 2000.
        PunishmentOrder order{p, c.freeCut ? punishReduceFief : punishDemote, c.freeCut ? 500 : grade - 1};

        ApplyPunishment(order);

        EXPECT_EQ(persons[p].house == house_, c.staysInHouse) << c.name;
        if (c.staysInHouse) {
            EXPECT_EQ(order.person, p) << c.name;
            if (c.freeCut) {
                EXPECT_EQ(persons[p].fief, 1500) << c.name;
                EXPECT_EQ(affinity[lord_][p], 40) << c.name;
            } else {
                EXPECT_EQ(persons[p].grade, grade - 1) << c.name;
                EXPECT_EQ(affinity[lord_][p], 45) << c.name;
            }
        } else {
            // When he defies, the order's person is cleared to 0. The kind is cleared in every
            // case, as the last check shows.
            EXPECT_EQ(order.person, 0) << c.name;
            // A castle lord who defies becomes daimyo of a house of his own; a retainer becomes
            // masterless.
            EXPECT_EQ(persons[p].status, c.castleLord ? statusDaimyo : statusMasterless) << c.name;
        }
        EXPECT_EQ(order.kind, 0) << c.name;
    }
}

// The player's full storehouse and full hands leave a confiscated item
// with the man; a computer lord without a free hand takes its price.
TEST_F(PunishmentTest, AConfiscatedItemGoesWhereThereIsRoom) {
    testing_support::HeadlessGame game;
    HeadlessSetRasterizing(0);
    itemDefs[kTestItem].price = 300;
    struct Case {
        const char* name;
        bool player, storehouseFull, handsFull;
        bool taken;
        int gold;
    } cases[] = {
        {"player, storehouse", true, false, false, true, 0},
        {"player, storehouse full", true, true, false, true, 0},
        {"player, nowhere to put it", true, true, true, false, 0},
        {"computer, hands full", false, false, true, true, 300},
    };
    for (const Case& c : cases) {
        SetUp();
        itemDefs[kTestItem].price = 300;
        persons[lord_].gold = 0;
        world_.SetPlayer(c.player ? lord_ : 0);
        // A full storehouse holds kStorehouseCap of the item, and full hands mean every held slot
        // is non-zero.
        storehouse[kTestItem] = c.storehouseFull ? kStorehouseCap : 0;
        for (int32_t& held : personItems[lord_].held) held = c.handsFull ? 1 : 0;
        personItems[man_].held[2] = kTestItem;
        PunishmentOrder order{man_, punishConfiscate, kTestItem};
        // Loyalty 200 keeps him far above fifty after the 60 that confiscation costs a balanced
        // man (200 − 60 = 140), so defiance cannot take part in these cases.
        SetLoyalty(200);

        ApplyPunishment(order);

        EXPECT_EQ(personItems[man_].held[2] == 0, c.taken) << c.name;
        // A computer lord with no free hand is paid the item's price of 300 in gold instead.
        EXPECT_EQ(persons[lord_].gold, c.gold) << c.name;
    }
    // The storehouse is global and TearDown does not reset it.
    storehouse[kTestItem] = 0;
}

// The lord may take any of the ten item words a man holds, the item he
// would yield when beaten included.
TEST_F(PunishmentTest, TheItemHeWouldYieldWhenBeatenCanBeConfiscated) {
    // With no player the lord is a computer lord. The item taken from dropItem lands in his first
    // held slot.
    world_.SetPlayer(0);
    personItems[man_].dropItem = kTestItem;
    int32_t flags[kPunishmentKinds];
    GetPunishmentAvailability(man_, flags);
    EXPECT_EQ(flags[punishConfiscate - 1], 0);
    PunishmentOrder order{man_, punishConfiscate, kTestItem};
    SetLoyalty(200);
    ApplyPunishment(order);
    EXPECT_EQ(personItems[man_].dropItem, 0);
    EXPECT_EQ(personItems[lord_].held[0], kTestItem);
}

}  // namespace
