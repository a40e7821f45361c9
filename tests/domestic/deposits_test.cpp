// A person's gifts of gold, rice, horses, guns and soldiers to a castle, what
// a small giver earns by them, and a lord's withdrawal within his allowance.
#include <gtest/gtest.h>

#include "domestic/deposits.h"
#include "shell/ui_state.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/person.h"

namespace {

using testing_support::TestWorld;

// A daimyo's medium castle with a lord of its own, and a retainer of the
// daimyo standing in it.
class DepositsTest : public ::testing::Test {
protected:
    // The daimyo stands in home_, a second castle that no test here gives to, so castle_ holds the
    // lord and the retainer, both answering to the daimyo.
    void SetUp() override {
        house_ = world_.AddHouse();
        castle_ = world_.AddCastle(house_, scaleMedium);
        home_ = world_.AddCastle(house_, scaleMedium);
        daimyo_ = world_.AddPerson(house_, home_, statusDaimyo);
        lord_ = world_.AddPerson(house_, castle_, statusCastleLord, {.superior = daimyo_});
        retainer_ = world_.AddPerson(house_, castle_, statusRetainer, {.superior = daimyo_});
        uiState.selectedCastle = castle_;
        // Gifts are made on the strategy map, whatever state an earlier test
        // left: in a battle the soldiers' training outlasts the soldiers.
        uiState.mainState = GameState::strategyTurn;
        // The giver is whoever uiState.actingPerson names, as BadIdsAndKindsMoveNothing shows by
        // acting as -4; each test starts with the retainer as actor.
        Act(retainer_);
    }
    // Only the actor changes; the selected castle stays castle_.
    static void Act(int person) { uiState.actingPerson = person; }

    TestWorld world_;
    int house_ = 0, castle_ = 0, home_ = 0, daimyo_ = 0, lord_ = 0, retainer_ = 0;
};

TEST_F(DepositsTest, ARetainersGiftEarnsByItsSize) {
    struct Case {
        int gift;
        int influence, merit, fame;
    };
    // Influence gift / 10 plus the merit step, merit level gift / 1000 (at
    // most 8), fame level three below it; the daimyo's man keeps it all.
    const Case cases[] = {
        {299, 0, 0, 0},
        {300, 30 + 5, 5, 2},
        {5000, 500 + 95, 95, 8},
        {20000, 2000 + 190, 190, 40},
    };
    // Each case resets his purse to 30000, the castle to 1000 and his three scores to zero, so one
    // gift's earnings never carry into the next; 299 earns nothing and 300 is the first size that
    // earns.
    for (const Case& c : cases) {
        Person& r = persons[retainer_];
        r.gold = 30000;
        r.influence = r.merit = r.fame = 0;
        castles[castle_].gold = 1000;
        DepositToCastle(castle_, c.gift, depositGold);
        EXPECT_EQ(r.gold, 30000 - c.gift) << c.gift;
        EXPECT_EQ(castles[castle_].gold, 1000 + c.gift) << c.gift;
        EXPECT_EQ(r.influence, c.influence) << c.gift;
        EXPECT_EQ(r.merit, c.merit) << c.gift;
        EXPECT_EQ(r.fame, c.fame) << c.gift;
    }
}

// castle_ starts with 1000 gold as the world builds it, so 5000 given reads 6000.
TEST_F(DepositsTest, ACastleLordGivesWithoutGain) {
    Act(lord_);
    persons[lord_].gold = 10000;
    DepositToCastle(castle_, 5000, depositGold);
    EXPECT_EQ(castles[castle_].gold, 6000);
    EXPECT_EQ(persons[lord_].influence, 0);
    EXPECT_EQ(persons[lord_].merit, 0);
}

// The castle starts with 10000 rice and no horses or guns, so each stock rises by exactly what its
// own kind gave.
TEST_F(DepositsTest, EachKindMovesItsOwnGood) {
    Person& r = persons[retainer_];
    Castle& c = castles[castle_];
    r.provisions = 500;
    r.horses = 400;
    r.guns = 300;
    DepositToCastle(castle_, 200, depositRice);
    DepositToCastle(castle_, 150, depositHorses);
    DepositToCastle(castle_, 100, depositGuns);
    EXPECT_EQ(r.provisions, 300);
    EXPECT_EQ(c.provisions, 10000 + 200);
    EXPECT_EQ(r.horses, 250);
    EXPECT_EQ(c.horses, 150);
    EXPECT_EQ(r.guns, 200);
    EXPECT_EQ(c.guns, 100);
}

// The garrison's training becomes the average weighted by men, truncated: (1000 × 60 + 200 × 100)
// / 1200 = 66.67, read as 66; the giver, left with no men, keeps no training.
TEST_F(DepositsTest, SoldiersBringTheirTrainingIntoTheGarrison) {
    Person& r = persons[retainer_];
    Castle& c = castles[castle_];
    r.grade = gradeElder;
    r.troops = 200;
    r.training = 100;
    c.troops = 1000;
    c.training = 60;
    DepositToCastle(castle_, 200, depositSoldiers);
    EXPECT_EQ(c.troops, 1200);
    EXPECT_EQ(c.training, 66);
    EXPECT_EQ(r.troops, 0);
    EXPECT_EQ(r.training, 0);
}

TEST_F(DepositsTest, WhatHeLacksStaysWithHimAndTheCastlesLimitsCutWhatItCannotHold) {
    Person& r = persons[retainer_];
    Castle& c = castles[castle_];
    struct Case {
        const char* what;
        int held, castleStock, asked, kind;
        int given, kept;  // what leaves the giver, what the castle keeps of it
    };
    const int cap = kCastleTroopCaps[scaleMedium];
    const Case cases[] = {
        {"more than he holds", 300, 0, 500, depositGold, 300, 300},
        {"nothing asked", 300, 0, 0, depositGold, 0, 0},
        {"an amount below 0", 300, 0, -50, depositGold, 0, 0},
        {"the castle's gold near its cap", 1000, kCastleStockCap - 40, 1000, depositGold, 1000, 40},
        {"a garrison 30 below its room", 200, cap - 30, 200, depositSoldiers, 200, 30},
        {"a garrison at its room", 200, cap, 200, depositSoldiers, 200, 0},
    };
    // Gold and troops on both sides are set alike so one row serves either kind; only the kind's
    // own field is checked.
    for (const Case& k : cases) {
        r.grade = gradeElder;
        r.gold = r.troops = k.held;
        r.training = 80;
        c.gold = c.troops = k.castleStock;
        c.training = 80;
        // With the gold cap 40 away, all 1000 leave the giver and the castle keeps 40, so 960 go
        // to nobody; the garrison rows work the same against kCastleTroopCaps, and an amount of 0
        // or below moves nothing.
        DepositToCastle(castle_, k.asked, k.kind);
        EXPECT_EQ(k.kind == depositGold ? r.gold : r.troops, k.held - k.given) << k.what;
        EXPECT_EQ(k.kind == depositGold ? c.gold : c.troops, k.castleStock + k.kept) << k.what;
    }
}

TEST_F(DepositsTest, AWithdrawalIsCutToTheCastleThePurseAndTheAllowance) {
    Act(lord_);
    Person& l = persons[lord_];
    Castle& c = castles[castle_];
    struct Case {
        int castleGold, purse, allowance, asked;
        int taken;
    };
    const Case cases[] = {
        {3000, kPersonPurseCap - 1000, 2000, 10000, 1000},
        {3000, 0, 2000, 10000, 2000},
        {500, 0, 2000, 10000, 500},
        {3000, kPersonPurseCap, 2000, 100, 0},
        {3000, 0, 0, 100, 0},
        {3000, 0, 2000, -100, 0},
    };
    // Taken is the least of what is asked, the castle's gold, the purse's room below
    // kPersonPurseCap and the allowance: the first row stops at 1000 of room, the second at the
    // 2000 allowance, the third at the castle's 500; a full purse, no allowance or a negative
    // amount takes 0.
    for (const Case& k : cases) {
        c.gold = k.castleGold;
        l.gold = k.purse;
        c.withdrawalAllowance = k.allowance;
        // Whatever is taken moves from castle to purse and comes off the allowance by the same
        // amount.
        EXPECT_EQ(WithdrawFromCastle(castle_, k.asked), k.taken) << k.castleGold << " " << k.purse;
        EXPECT_EQ(l.gold, k.purse + k.taken);
        EXPECT_EQ(c.gold, k.castleGold - k.taken);
        EXPECT_EQ(c.withdrawalAllowance, k.allowance - k.taken);
    }
}

TEST_F(DepositsTest, BadIdsAndKindsMoveNothing) {
    persons[retainer_].gold = 1000;
    // Castle 0, an id past kCastleSlots, the withdrawal kind and the unknown kind 9 are each
    // refused before anything moves.
    DepositToCastle(0, 500, depositGold);
    DepositToCastle(kCastleSlots + 3, 500, depositGold);
    DepositToCastle(castle_, 500, depositWithdrawGold);
    DepositToCastle(castle_, 500, 9);
    // With no valid actor a deposit gives nothing, a withdrawal returns 0 and the depositor's
    // stock reads 0.
    Act(-4);
    DepositToCastle(castle_, 500, depositGold);
    EXPECT_EQ(WithdrawFromCastle(castle_, 500), 0);
    EXPECT_EQ(GetDepositorStock(depositGold), 0);
    EXPECT_EQ(persons[retainer_].gold, 1000);
    EXPECT_EQ(castles[castle_].gold, 1000);
}

}  // namespace
