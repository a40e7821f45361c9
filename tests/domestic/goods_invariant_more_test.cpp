// Goods are neither made nor lost by the deposits, the withdrawal, troop
// assignment, farming, transport, training and the gold and item rewards:
// gold, rice, horses, guns, cannons, ships, soldiers with the people, and
// items summed over the whole world change only by the commands' prices and
// wages, also where a purse, a garrison, a storehouse or a castle's stock
// stands at its limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "domestic/deposits.h"
#include "domestic/rewards.h"
#include "domestic/training.h"
#include "domestic/transport.h"
#include "domestic/troop_assignment.h"
#include "kit/headless.h"
#include "shell/ui_state.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/storehouse.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::ItemTableGuard;
using testing_support::TestWorld;

// SetUp gives this item slot a grade and the price below; items_ puts the master table back after
// each case.
const int kGift = 170;          // an item of these tests
const int kGiftPrice = 2400;

// One sum per good across the world; soldiers and townspeople share a counter so men sent to farm
// move within it.
struct Totals {
    int64_t gold, rice, horses, guns, cannons, warships, ironShips, soldiersAndPeople, items;
};

// Counts items as non-zero slots, both held and extraHeld, plus the storehouse's per-item counts;
// castles add no items here.
Totals Measure() {
    Totals t{};
    for (int c = 0; c < kCastleSlots; ++c) {
        const Castle& k = castles[c];
        t.gold += k.gold;
        t.rice += k.provisions;
        t.horses += k.horses;
        t.guns += k.guns;
        t.cannons += k.cannons;
        t.warships += k.warships;
        t.ironShips += k.ironShips;
        // troops is widened before the add so the sum is taken in 64 bits.
        t.soldiersAndPeople += int64_t{k.troops} + k.population;
    }
    for (int p = 0; p < kPersonSlots; ++p) {
        const Person& q = persons[p];
        t.gold += q.gold;
        t.rice += q.provisions;
        t.horses += q.horses;
        t.guns += q.guns;
        t.soldiersAndPeople += q.troops;
        for (int32_t item : personItems[p].held) t.items += item != 0;
        for (int32_t item : personItems[p].extraHeld) t.items += item != 0;
    }
    for (int32_t count : storehouse) t.items += count;
    return t;
}

// The daimyo's huge castle and a lord's small one; a retainer of the daimyo
// at home, an officer of the lord at the fort.
struct Realm {
    int home, fort, daimyo, lord, retainer, officer;
};

// destination defaults to 0, so a command that reads uiState.secondCastle never sees one that an
// earlier transport row left behind.
void Act(int person, int source, int destination = 0) {
    uiState.actingPerson = person;
    uiState.selectedCastle = source;
    uiState.secondCastle = destination;
}

// The giver acts from the castle he stands in: the daimyo's reward in
// GoldRewardIntoAPurseNearItsCap comes out of home's gold, and only the 50 the purse has room for
// leaves it.
void GiveGold(int giver, int person, int amount) {
    Act(giver, persons[giver].location);
    RewardOrder order{person, rewardGold, amount};
    ApplyReward(&order);
}

void GiveItem(int giver, int person) {
    Act(giver, persons[giver].location);
    RewardOrder order{person, rewardItem, kGift};
    ApplyReward(&order);
}

// Loads the home castle's stocks into the order and sends all of them to the fort; what the fort
// cannot hold stays at home.
void SendEverything(const Realm& r) {
    Act(r.daimyo, r.home, r.fort);
    TransportOrder order;
    LoadTransportStocks(&order);
    SetTransportPercentage(&order, 100);
    TransportGoods(&order);
}

// Function pointers keep each row a plain aggregate in kCases; change lists the ledger difference
// that the command's prices and wages allow.
struct GoodsCase {
    const char* name;
    void (*setUp)(const Realm&);
    void (*run)(const Realm&);
    int (*observe)(const Realm&);  // a stock the command should change...
    int observedChange;            // ...by this much
    Totals change;                 // the prices and wages
};

// For commands that only move goods; rows that pay spell out their Totals, as training does: the
// world's gold changes by kTrainerWage minus kTrainingCost when a lord trains the officer, and by
// minus kTrainingCost alone when kNamelessPerson is in charge and nobody is paid.
const Totals kNoChange{};

// Rows near a limit expect the observed stock to move only by the room left while the totals stay
// level, so the excess stays with its owner. Farming costs 10 rice per man sent: 500 men take
// 5000, and the 20 that fit a town 20 below its cap take 200.
const GoodsCase kCases[] = {
    {"DepositGold", [](const Realm&) {},
     [](const Realm& r) { Act(r.retainer, r.home); DepositToCastle(r.home, 600, depositGold); },
     [](const Realm& r) { return castles[r.home].gold; }, 600, kNoChange},
    {"DepositGoldIntoACastleNearItsCap", [](const Realm& r) { castles[r.home].gold = kCastleStockCap - 40; },
     [](const Realm& r) { Act(r.retainer, r.home); DepositToCastle(r.home, 1000, depositGold); },
     [](const Realm& r) { return castles[r.home].gold; }, 40, kNoChange},
    {"DepositMoreRiceThanHeld", [](const Realm& r) { persons[r.retainer].provisions = 300; },
     [](const Realm& r) { Act(r.retainer, r.home); DepositToCastle(r.home, 1000, depositRice); },
     [](const Realm& r) { return castles[r.home].provisions; }, 300, kNoChange},
    {"DepositHorsesAndGuns", [](const Realm&) {},
     [](const Realm& r) {
         // Two deposits in one run: 150 horses and 120 guns raise home's sum by 270.
         Act(r.retainer, r.home);
         DepositToCastle(r.home, 150, depositHorses);
         DepositToCastle(r.home, 120, depositGuns);
     },
     [](const Realm& r) { return castles[r.home].horses + castles[r.home].guns; }, 270, kNoChange},
    {"DepositSoldiersIntoAGarrisonAtItsRoom", [](const Realm& r) { castles[r.fort].troops = kCastleTroopCaps[scaleSmall]; },
     [](const Realm& r) { Act(r.officer, r.fort); DepositToCastle(r.fort, 200, depositSoldiers); },
     [](const Realm& r) { return castles[r.fort].troops; }, 0, kNoChange},
    {"DepositSoldiersNearTheRoom", [](const Realm& r) { castles[r.fort].troops = kCastleTroopCaps[scaleSmall] - 30; },
     [](const Realm& r) { Act(r.officer, r.fort); DepositToCastle(r.fort, 200, depositSoldiers); },
     [](const Realm& r) { return castles[r.fort].troops; }, 30, kNoChange},
    {"WithdrawIntoAPurseNearItsCap", [](const Realm& r) { persons[r.lord].gold = kPersonPurseCap - 10; },
     [](const Realm& r) { Act(r.lord, r.fort); WithdrawFromCastle(r.fort, 1000); },
     [](const Realm& r) { return persons[r.lord].gold; }, 10, kNoChange},
    {"WithdrawIntoAFullPurse", [](const Realm& r) { persons[r.lord].gold = kPersonPurseCap; },
     [](const Realm& r) { Act(r.lord, r.fort); WithdrawFromCastle(r.fort, 1000); },
     [](const Realm& r) { return castles[r.fort].gold; }, 0, kNoChange},
    {"AssignSoldiers", [](const Realm&) {},
     [](const Realm& r) { Act(r.lord, r.fort); AssignTroopsToRetainer(r.fort, r.officer, assignSoldiers); },
     [](const Realm& r) { return persons[r.officer].troops; }, 400, kNoChange},
    {"AssignAllHorsesAndGuns", [](const Realm&) {},
     [](const Realm& r) {
         // Home's 1000 horses and 1000 guns all leave it, observed -2000, while the totals stay
         // level, so every one lands with a person.
         Act(r.daimyo, r.home);
         AssignAllTroopsToMaximum(r.home, assignHorses);
         AssignAllTroopsToMaximum(r.home, assignGuns);
     },
     [](const Realm& r) { return castles[r.home].horses + castles[r.home].guns; }, -2000, kNoChange},
    {"ReturnSoldiersToFarming", [](const Realm&) {},
     [](const Realm& r) { Act(r.lord, r.fort); ReturnSoldiersToFarming(r.fort, 500); },
     [](const Realm& r) { return castles[r.fort].population; }, 500, Totals{0, -5000, 0, 0, 0, 0, 0, 0, 0}},
    {"ReturnSoldiersToATownNearItsCap", [](const Realm& r) { castles[r.fort].population = kCastleStockCap - 20; },
     [](const Realm& r) { Act(r.lord, r.fort); ReturnSoldiersToFarming(r.fort, 500); },
     [](const Realm& r) { return castles[r.fort].troops; }, -20, Totals{0, -200, 0, 0, 0, 0, 0, 0, 0}},
    {"TransportEverythingIntoASmallCastle",
     [](const Realm& r) {
         // The fort is 100 men, 3 cannons and 7 gold below its limits while home holds 3000 men,
         // 10 cannons and 20000 gold; only 100 men leave home.
         castles[r.fort].troops = kCastleTroopCaps[scaleSmall] - 100;
         castles[r.fort].cannons = kCastleShipCap - 3;
         castles[r.fort].gold = kCastleStockCap - 7;
     },
     SendEverything, [](const Realm& r) { return castles[r.home].troops; }, -100, kNoChange},
    {"TransportAnOrderFilledByHand",
     [](const Realm& r) {
         castles[r.fort].troops = kCastleTroopCaps[scaleSmall] - 100;
         castles[r.fort].warships = kCastleShipCap - 2;
     },
     [](const Realm& r) {
         // As a computer player fills it: everything goes, whatever the fort holds.
         Act(r.daimyo, r.home, r.fort);
         // A zero-filled order, without LoadTransportStocks: the fort is 2 warships below its cap
         // and gains 2, and the other 3 of home's 5 stay there since no warship may vanish.
         TransportOrder order{};
         TransportGoods(&order);
     },
     [](const Realm& r) { return castles[r.fort].warships; }, 2, kNoChange},
    {"TransportAStaleOrder", [](const Realm&) {},
     [](const Realm& r) {
         Act(r.daimyo, r.home, r.fort);
         TransportOrder order;
         LoadTransportStocks(&order);
         SetTransportPercentage(&order, 100);
         // After loading, 15000 of home's 20000 gold and all its horses go to the daimyo, a
         // balanced move; the stale order then sends only the 5000 gold still there.
         castles[r.home].gold -= 15000;
         castles[r.home].horses = 0;
         persons[r.daimyo].gold += 15000;
         persons[r.daimyo].horses += 1000;
         TransportGoods(&order);
     },
     [](const Realm& r) { return castles[r.fort].gold; }, 5000, kNoChange},
    {"TrainingByALord", [](const Realm&) {},
     [](const Realm& r) { Act(r.lord, r.fort); TrainSoldiers(r.officer); },
     [](const Realm& r) { return persons[r.officer].gold; }, kTrainerWage,
     Totals{kTrainerWage - kTrainingCost, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"TrainingWithNobodyInCharge", [](const Realm&) {},
     [](const Realm& r) { Act(r.lord, r.fort); TrainSoldiers(kNamelessPerson); },
     [](const Realm& r) { return castles[r.fort].gold; }, -kTrainingCost,
     Totals{-kTrainingCost, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"GoldRewardIntoAPurseNearItsCap", [](const Realm& r) { persons[r.retainer].gold = kPersonPurseCap - 50; },
     [](const Realm& r) { GiveGold(r.daimyo, r.retainer, 1000); },
     [](const Realm& r) { return castles[r.home].gold; }, -50, kNoChange},
    {"GoldRewardFromALordsPurse", [](const Realm&) {},
     [](const Realm& r) { GiveGold(r.lord, r.officer, 5000); },
     [](const Realm& r) { return persons[r.officer].gold; }, 1000, kNoChange},
    {"ItemRewardFromTheStorehouse",
     [](const Realm& r) {
         // With the daimyo as player, one of the two stored gifts leaves the storehouse and, as
         // items stay level, reaches the retainer.
         gameHeader.playerPerson = r.daimyo;
         storehouse[kGift] = 2;
     },
     [](const Realm& r) { GiveItem(r.daimyo, r.retainer); },
     [](const Realm&) { return storehouse[kGift]; }, -1, kNoChange},
    {"ItemRewardIntoAFullStorehouse",
     [](const Realm& r) {
         // The player is now the retainer, the storehouse is full and the daimyo holds the gift in
         // his fourth slot; it reaches the retainer's first slot with no item lost.
         gameHeader.playerPerson = r.retainer;
         storehouse[kGift] = kStorehouseCap;
         personItems[r.daimyo].held[3] = kGift;
     },
     [](const Realm& r) { GiveItem(r.daimyo, r.retainer); },
     [](const Realm& r) { return personItems[r.retainer].held[0]; }, kGift, kNoChange},
    {"ItemRewardToAManWithNoHandFree",
     [](const Realm& r) {
         // Every hand of the officer is full: he gets half the price, 2400 / 2 = 1200 gold, and
         // one item leaves the world.
         personItems[r.lord].held[0] = kGift;
         for (int32_t& held : personItems[r.officer].held) held = kGift;
     },
     [](const Realm& r) { GiveItem(r.lord, r.officer); },
     [](const Realm& r) { return persons[r.officer].gold; }, kGiftPrice / 2,
     Totals{kGiftPrice / 2, 0, 0, 0, 0, 0, 0, 0, -1}},
};

class GoodsInvariantTest : public ::testing::TestWithParam<GoodsCase> {
protected:
    void SetUp() override {
        HeadlessSetRasterizing(0);
        // The gift is reset before its grade and price are set, so nothing another test wrote
        // stays in the slot.
        itemDefs[kGift] = ItemDef{};
        itemDefs[kGift].grade = 4;
        itemDefs[kGift].price = kGiftPrice;
        const int house = world_.AddHouse();
        r_.home = world_.AddCastle(house, scaleHuge);
        r_.fort = world_.AddCastle(house, scaleSmall);
        r_.daimyo = world_.AddPerson(house, r_.home, statusDaimyo);
        r_.lord = world_.AddPerson(house, r_.fort, statusCastleLord, {.superior = r_.daimyo});
        r_.retainer = world_.AddPerson(house, r_.home, statusRetainer,
                                       {.superior = r_.daimyo, .grade = gradeElder});
        r_.officer = world_.AddPerson(house, r_.fort, statusRetainer,
                                      {.superior = r_.lord, .grade = gradeSamuraiGeneral});
        // Home is stocked for transports and assignments; the fort gets 2000 of allowance so its
        // withdrawal rows are not refused.
        Castle& h = castles[r_.home];
        h.gold = 20000;
        h.provisions = 20000;
        h.troops = 3000;
        h.training = 80;
        h.horses = h.guns = 1000;
        h.cannons = 10;
        h.warships = 5;
        h.ironShips = 1;
        Castle& f = castles[r_.fort];
        f.gold = 5000;
        f.troops = 1000;
        f.training = 60;
        f.withdrawalAllowance = 2000;
        // The lord's 1000 gold set here is what the officer receives in the row that orders a 5000
        // gold reward.
        for (int p : {r_.daimyo, r_.lord, r_.retainer, r_.officer}) {
            Person& q = persons[p];
            q.gold = q.provisions = 1000;
            q.horses = q.guns = 200;
            q.troops = 300;
            q.training = 70;
            q.actionPoints = 300;
            q.merit = q.achievement = 9000;
        }
    }

    // Members are built in order, so items_ saves the item table before SetUp writes the gift, and
    // is destroyed last, after world_.
    ItemTableGuard items_;
    HeadlessGame game_;  // the player's rewards play their scene
    TestWorld world_;
    Realm r_{};
};

// The ledger is taken after setUp and the observed stock is read just before run, so only the
// command itself is measured.
TEST_P(GoodsInvariantTest, OnlyPricesAndWagesChangeTheWorldsGoods) {
    const GoodsCase& c = GetParam();
    c.setUp(r_);
    const Totals before = Measure();
    const int observed = c.observe(r_);
    c.run(r_);
    const Totals after = Measure();
    EXPECT_EQ(c.observe(r_) - observed, c.observedChange) << "the command did not move what it should";
    EXPECT_EQ(after.gold - before.gold, c.change.gold) << "gold";
    EXPECT_EQ(after.rice - before.rice, c.change.rice) << "rice";
    EXPECT_EQ(after.horses - before.horses, c.change.horses) << "horses";
    EXPECT_EQ(after.guns - before.guns, c.change.guns) << "guns";
    EXPECT_EQ(after.cannons - before.cannons, c.change.cannons) << "cannons";
    EXPECT_EQ(after.warships - before.warships, c.change.warships) << "warships";
    EXPECT_EQ(after.ironShips - before.ironShips, c.change.ironShips) << "iron ships";
    EXPECT_EQ(after.soldiersAndPeople - before.soldiersAndPeople, c.change.soldiersAndPeople)
        << "soldiers and people";
    EXPECT_EQ(after.items - before.items, c.change.items) << "items";
}

// Each instance is named after its row, so names must stay unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(CastleCommands, GoodsInvariantTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoodsCase>& info) { return std::string(info.param.name); });

}  // namespace
