// The goods invariant: a command that moves goods between persons, castles,
// markets and the storehouse creates and destroys nothing but the gold of
// its prices and wages, the treasures it sells and the rice farmers take
// home, also where a store, a purse, a garrison or the storehouse is at its
// limit; only a sale or a gold reward into a full purse, a sale into a full
// market, a castle's purchase into full stores, and recruits, deposits,
// transports and farmers sent into a full castle or town, lose what the
// limit cannot take, and each such row says how much. One row per command and situation; more commands join as rows.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "domestic/deposits.h"
#include "domestic/recruit_soldiers.h"
#include "domestic/rewards.h"
#include "domestic/trade.h"
#include "domestic/training.h"
#include "domestic/transport.h"
#include "domestic/troop_assignment.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "tests/domestic/goods_invariant.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/storehouse.h"

namespace goods_invariant_test {

using testing_support::CountGoods;
using testing_support::GoodsCase;
using testing_support::GoodsChange;
using testing_support::GoodsLedger;
using testing_support::HeadlessGame;
using testing_support::TestWorld;

// A row's hook: the row calls it once its scene and limits are set and right before the command,
// so the test takes its first count there and counts nothing the set-up itself moved. Each row
// builds its scene, reaches the store limits it needs, calls this mark, runs one command and
// returns the change the command may make. The test then compares every total against that change.
typedef std::function<void()> Mark;

// Its price and its slot in the castle's shop are set by each Scene, and TearDown clears its
// definition between rows.
const int kVase = 130;  // a treasure of these rows
const int kGift = 131;  // a reward of these rows
// Also the worth of the gift a man with no free hand cannot hold: half of it reaches his purse.
const int kGiftPrice = 2400;

// A daimyo's castle of 30000 people with a well-stocked market, a retainer
// who recruits and trades for it; nobody is the player, so nothing is shown.
struct Scene {
    // The acting person is the aide in the personal phase, who trades and pays for himself, and
    // the lord otherwise, whose castle trades; the aide stays the current officer in both.
    explicit Scene(int phase = phaseStrategy) {
        house = world.AddHouse();
        castle = world.AddCastle(house, scaleMedium);
        Castle& c = castles[castle];
        c.population = 30000;
        c.popularSupport = 120;
        c.gold = 50000;
        c.troops = 2000;
        c.provisions = c.horses = c.guns = 20000;
        c.cannons = 10;
        c.ricePrice = 60;
        c.horsePrice = 300;
        c.gunPrice = 600;
        c.cannonPrice = 900;
        c.riceStock = c.horseStock = c.gunStock = 50000;
        c.cannonStock = 50;
        lord = world.AddPerson(house, castle, statusDaimyo);
        aide = world.AddPerson(house, castle, statusRetainer, {.superior = lord, .valor = 80, .politics = 80});
        Person& a = persons[aide];
        a.gold = 20000;
        a.provisions = 5000;
        a.horses = a.guns = 500;
        a.grade = gradeCommander;
        persons[lord].gold = 20000;
        persons[lord].actionPoints = persons[aide].actionPoints = 300;
        // Item definitions are global and outlive the scene, so TearDown resets this price after
        // every row.
        itemDefs[kVase].price = 2000;
        castleShopItems[castle][0] = kVase;
        gameHeader.phase = phase;
        uiState.selectedCastle = castle;
        uiState.actingPerson = phase == phasePersonal ? aide : lord;
        uiState.currentOfficer = aide;
        KitSrand(3);
    }
    TestWorld world;
    int house = 0, castle = 0, lord = 0, aide = 0;
};

// Only gold and items are set; every other field keeps what GoodsChange gives it by default.
GoodsChange Change(int64_t gold, int64_t items = 0) {
    GoodsChange c;
    c.gold = gold;
    c.items = items;
    return c;
}

// Recruits the garrison has no room for are cut by its cap: lostMen.
GoodsChange Recruit(const Mark& mark, int kind, void (*limit)(const Scene&), int64_t gold, int64_t lostMen = 0) {
    Scene s;
    if (limit != nullptr) limit(s);
    mark();
    RecruitSoldiers(s.aide, 1000, kind);
    GoodsChange c = Change(gold);
    c.men = -lostMen;
    return c;
}

// A goods trade in the scene's phase; the limit prepares the stores first.
// A sale is made whole whatever the purse and the market hold, a castle's
// purchase whatever its stores hold: lost is what their limits take of the
// price and the goods.
GoodsChange Trade(const Mark& mark, int phase, int direction, GoodsTradeAmounts amounts,
                  void (*limit)(const Scene&), GoodsChange lost = GoodsChange{}) {
    // The total is priced before mark and before the trade, from the same amounts and order. An
    // order that trades nothing is allowed no change at all. Goods that only pass between a store
    // and the market are allowed no change, and only the lost amounts are subtracted.
    Scene s(phase);
    if (limit != nullptr) limit(s);
    TradeOrder order{0, direction};
    const int total = ComputeGoodsTradeTotal(amounts, order);
    mark();
    ApplyGoodsTrade(amounts, order);
    if (order.traded == 0) return Change(0);
    GoodsChange c;
    // A purchase destroys the price paid and a sale creates it. Example: 2850 from a sale into a
    // treasury 500 below its limit, with 2350 lost, allows +500.
    c.gold = (direction == tradeBuy ? -total : total) - lost.gold;
    c.rice = -lost.rice;
    c.horses = -lost.horses;
    c.guns = -lost.guns;
    c.cannons = -lost.cannons;
    return c;
}

// Positive amounts that Trade subtracts from the change it allows.
GoodsChange Lost(int64_t gold, int64_t rice, int64_t horses, int64_t guns, int64_t cannons) {
    GoodsChange c;
    c.gold = gold;
    c.rice = rice;
    c.horses = horses;
    c.guns = guns;
    c.cannons = cannons;
    return c;
}

// A sale whose price passes the purse's limit loses what does not fit.
GoodsChange Treasure(const Mark& mark, int direction, void (*limit)(const Scene&), int64_t overflow = 0) {
    // The storehouse holds one vase before the limit runs, so a limit may overwrite that count.
    Scene s(phasePersonal);
    storehouse[kVase] = 1;
    if (limit != nullptr) limit(s);
    // Priced before mark and the sale, from the same person, treasure and direction as the
    // command.
    const int price = GetTreasurePrice(s.aide, kVase, direction);
    mark();
    if (direction == tradeBuy) {
        // A bought vase moves from the storehouse to the aide, so only its price leaves the count.
        // A sold vase leaves the count, and its price, less what the purse cannot take, enters it.
        return BuyTreasure(s.aide, kVase) == 1 ? Change(-price) : Change(0);
    }
    return SellTreasure(s.aide, kVase) == 1 ? Change(price - overflow, -1) : Change(0);
}

// The rice, horses, guns and cannons of the Lost rows below: 3000, 200, 100 and 3, with none of
// the last kind.
const GoodsTradeAmounts kSomeGoods{3000, 200, 100, 3, 0};
// The men the scene's aide raises for the garrison with 1000 gold.
const int kSceneRecruits = 198;

// Each row pairs a test name with a lambda that builds its own scene, so no row shares its stores
// with another.
const GoodsCase kRows[] = {
    {"RecruitingForTheGarrison",
     [](const Mark& m) { return Recruit(m, recruitCastle, nullptr, -1000 + 100); }},
    {"RecruitingForAGarrisonAtItsSoldierRoom",
     [](const Mark& m) {
         // 7 below the cap, so 7 of the 198 recruits join and 191 are lost.
         return Recruit(m, recruitCastle,
                        [](const Scene& s) { castles[s.castle].troops = kCastleTroopCaps[scaleMedium] - 7; },
                        -1000 + 100, kSceneRecruits - 7);
     }},
    {"RecruitingForAFullGarrison",
     [](const Mark& m) {
         // At the cap no recruit fits, so all 198 are lost while the gold is still spent.
         return Recruit(m, recruitCastle,
                        [](const Scene& s) { castles[s.castle].troops = kCastleTroopCaps[scaleMedium]; },
                        -1000 + 100, kSceneRecruits);
     }},
    {"RecruitingWithTheRecruitersPurseFull",
     [](const Mark& m) {
         // The wage finds no room in a purse of 50000.
         return Recruit(m, recruitCastle, [](const Scene& s) { persons[s.aide].gold = 50000; }, -1000);
     }},
    {"RecruitingOwnTroopsNearTheirCap",
     [](const Mark& m) {
         // Recruits for the aide's own troops earn him no wage, and the row allows no men lost.
         return Recruit(m, recruitOwnTroops, [](const Scene& s) { persons[s.aide].troops = 795; }, -1000);
     }},
    {"RecruitingForAPersonPaidByTheActingPerson",
     [](const Mark& m) { return Recruit(m, recruitPersonal, nullptr, -1000); }},
    {"CastleBuysGoods", [](const Mark& m) { return Trade(m, phaseStrategy, tradeBuy, kSomeGoods, nullptr); }},
    {"CastleSellsGoods", [](const Mark& m) { return Trade(m, phaseStrategy, tradeSell, kSomeGoods, nullptr); }},
    {"PersonBuysGoods", [](const Mark& m) { return Trade(m, phasePersonal, tradeBuy, kSomeGoods, nullptr); }},
    {"PersonSellsGoods", [](const Mark& m) { return Trade(m, phasePersonal, tradeSell, kSomeGoods, nullptr); }},
    {"CastleSellsIntoAnAlmostFullTreasury",
     [](const Mark& m) {
         // Gold change is 2850 − 2350 = +500, the part the treasury can still take.
         return Trade(m, phaseStrategy, tradeSell, kSomeGoods,
                      // Of the 2850 the goods bring, the treasury takes 500.
                      [](const Scene& s) { castles[s.castle].gold = 99999999 - 500; }, Lost(2350, 0, 0, 0, 0));
     }},
    {"CastleBuysIntoAlmostFullStores",
     [](const Mark& m) {
         // Every store is 9 below its limit and cannons are 1 below, so of 3000, 200, 100 and 3
         // only 9, 9, 9 and 1 arrive. The rest is lost while the full price is still paid.
         return Trade(m, phaseStrategy, tradeBuy, kSomeGoods, [](const Scene& s) {
             Castle& c = castles[s.castle];
             c.gold = 10000000;
             c.provisions = c.horses = c.guns = 99999999 - 9;
             c.cannons = 998;
         }, Lost(0, 3000 - 9, 200 - 9, 100 - 9, 3 - 1));
     }},
    {"CastleSellsIntoAFullMarket",
     [](const Mark& m) {
         // The rice stock has room for 5 and each other stock for 1. Goods past that are lost,
         // while the castle still receives the whole price.
         return Trade(m, phaseStrategy, tradeSell, kSomeGoods, [](const Scene& s) {
             Castle& c = castles[s.castle];
             c.riceStock = 9999999 - 5;
             c.horseStock = c.gunStock = c.cannonStock = 99999 - 1;
         }, Lost(0, 3000 - 5, 200 - 1, 100 - 1, 3 - 1));
     }},
    {"PersonSellsIntoAFullPurse",
     [](const Mark& m) {
         // The goods go to the market; the 1500 they bring find no room.
         return Trade(m, phasePersonal, tradeSell, kSomeGoods, [](const Scene& s) { persons[s.aide].gold = 50000; },
                      Lost(1500, 0, 0, 0, 0));
     }},
    {"PersonBuysIntoFullStores",
     [](const Mark& m) {
         // No loss is passed, so whatever this purchase trades must reach the aide's stores or the
         // order must trade nothing.
         return Trade(m, phasePersonal, tradeBuy, kSomeGoods, [](const Scene& s) {
             Person& a = persons[s.aide];
             a.provisions = 50000 - 3;
             a.horses = a.guns = 10000;
         });
     }},
    {"PersonBuysATreasure", [](const Mark& m) { return Treasure(m, tradeBuy, nullptr); }},
    {"PersonBuysATreasureTheStorehouseHolds99Of",
     [](const Mark& m) { return Treasure(m, tradeBuy, [](const Scene&) { storehouse[kVase] = 99; }); }},
    {"PersonSellsATreasure", [](const Mark& m) { return Treasure(m, tradeSell, nullptr); }},
    {"PersonSellsATreasureIntoAFullPurse",
     [](const Mark& m) {
         // Of the 1000 the vase brings, the purse of 49999 takes 1.
         return Treasure(m, tradeSell, [](const Scene& s) { persons[s.aide].gold = 49999; }, 999);
     }},
};

// --- deposits, withdrawal, assignment, farming, training, transport, rewards ----

// A daimyo's huge castle and a lord's small fort; a retainer of the daimyo
// at home, an officer of the lord at the fort. Nobody is the player unless a
// row makes him so.
struct Realm {
    // The gift's definition is reset before its grade and price are set, because item definitions
    // are global and are not cleared with the world.
    Realm() {
        itemDefs[kGift] = ItemDef{};
        itemDefs[kGift].grade = 4;
        itemDefs[kGift].price = kGiftPrice;
        const int house = world.AddHouse();
        home = world.AddCastle(house, scaleHuge);
        fort = world.AddCastle(house, scaleSmall);
        daimyo = world.AddPerson(house, home, statusDaimyo);
        lord = world.AddPerson(house, fort, statusCastleLord, {.superior = daimyo});
        retainer = world.AddPerson(house, home, statusRetainer, {.superior = daimyo, .grade = gradeElder});
        officer = world.AddPerson(house, fort, statusRetainer, {.superior = lord, .grade = gradeSamuraiGeneral});
        Castle& h = castles[home];
        h.gold = h.provisions = 20000;
        h.troops = 3000;
        h.training = 80;
        h.horses = h.guns = 1000;
        h.cannons = 10;
        h.warships = 5;
        h.ironShips = 1;
        Castle& f = castles[fort];
        f.gold = 5000;
        f.troops = 1000;
        f.training = 60;
        f.withdrawalAllowance = 2000;
        // Every person starts from the same stocks, so each row's numbers hold for whichever of
        // them acts.
        for (int p : {daimyo, lord, retainer, officer}) {
            Person& q = persons[p];
            q.gold = q.provisions = 1000;
            q.horses = q.guns = 200;
            q.troops = 300;
            q.training = 70;
            q.actionPoints = 300;
            q.merit = q.achievement = 9000;
        }
    }
    TestWorld world;
    int home = 0, fort = 0, daimyo = 0, lord = 0, retainer = 0, officer = 0;
};

// A destination of 0 leaves no second castle selected.
void Act(int person, int source, int destination = 0) {
    uiState.actingPerson = person;
    uiState.selectedCastle = source;
    uiState.secondCastle = destination;
}

// The giver acts from the castle he stands in.
void Reward(int giver, int person, int kind, int amount) {
    Act(giver, persons[giver].location);
    RewardOrder order{person, kind, amount};
    ApplyReward(&order);
}

// Fills the order from the home castle's stocks, raises it to 100 per cent, and sends it to the
// fort.
void SendEverything(const Realm& r) {
    Act(r.daimyo, r.home, r.fort);
    TransportOrder order;
    LoadTransportStocks(&order);
    SetTransportPercentage(&order, 100);
    TransportGoods(&order);
}

// One command and its allowed change. The observed stock is read once before and once after the
// command, and its difference must equal moved.
struct MoveCase {
    const char* name;
    void (*limit)(const Realm&);   // brings a store to its limit first, or nullptr
    void (*run)(const Realm&);
    int (*observe)(const Realm&);  // a stock the command moves...
    int moved;                     // ...by this much
    int64_t gold, rice, items;     // the prices and wages
    int64_t men = 0, ships = 0, cannons = 0;  // what a full castle or town cannot take
};

// Each row's limit runs before the first reading, so only the command shows in moved.
const MoveCase kMoveRows[] = {
    {"DepositGold", nullptr,
     [](const Realm& r) { Act(r.retainer, r.home); DepositToCastle(r.home, 600, depositGold); },
     [](const Realm& r) { return castles[r.home].gold; }, 600, 0, 0, 0},
    {"DepositGoldIntoACastleNearItsCap", [](const Realm& r) { castles[r.home].gold = kCastleStockCap - 40; },
     [](const Realm& r) { Act(r.retainer, r.home); DepositToCastle(r.home, 1000, depositGold); },
     [](const Realm& r) { return castles[r.home].gold; }, 40, -960, 0, 0},
    {"DepositMoreRiceThanHeld", [](const Realm& r) { persons[r.retainer].provisions = 300; },
     [](const Realm& r) { Act(r.retainer, r.home); DepositToCastle(r.home, 1000, depositRice); },
     [](const Realm& r) { return castles[r.home].provisions; }, 300, 0, 0, 0},
    {"DepositHorsesAndGuns", nullptr,
     [](const Realm& r) {
         Act(r.retainer, r.home);
         DepositToCastle(r.home, 150, depositHorses);
         DepositToCastle(r.home, 120, depositGuns);
     },
     [](const Realm& r) { return castles[r.home].horses + castles[r.home].guns; }, 270, 0, 0, 0},
    {"DepositSoldiersIntoAGarrisonAtItsRoom",
     [](const Realm& r) { castles[r.fort].troops = kCastleTroopCaps[scaleSmall]; },
     [](const Realm& r) { Act(r.officer, r.fort); DepositToCastle(r.fort, 200, depositSoldiers); },
     [](const Realm& r) { return castles[r.fort].troops; }, 0, 0, 0, 0, -200},
    {"DepositSoldiersNearTheRoom", [](const Realm& r) { castles[r.fort].troops = kCastleTroopCaps[scaleSmall] - 30; },
     [](const Realm& r) { Act(r.officer, r.fort); DepositToCastle(r.fort, 200, depositSoldiers); },
     [](const Realm& r) { return castles[r.fort].troops; }, 30, 0, 0, 0, -170},
    {"WithdrawIntoAPurseNearItsCap", [](const Realm& r) { persons[r.lord].gold = kPersonPurseCap - 10; },
     [](const Realm& r) { Act(r.lord, r.fort); WithdrawFromCastle(r.fort, 1000); },
     [](const Realm& r) { return persons[r.lord].gold; }, 10, 0, 0, 0},
    {"WithdrawIntoAFullPurse", [](const Realm& r) { persons[r.lord].gold = kPersonPurseCap; },
     [](const Realm& r) { Act(r.lord, r.fort); WithdrawFromCastle(r.fort, 1000); },
     [](const Realm& r) { return castles[r.fort].gold; }, 0, 0, 0, 0},
    {"AssignSoldiers", nullptr,
     [](const Realm& r) { Act(r.lord, r.fort); AssignTroopsToRetainer(r.fort, r.officer, assignSoldiers); },
     [](const Realm& r) { return persons[r.officer].troops; }, 400, 0, 0, 0},
    {"AssignAllHorsesAndGuns", nullptr,
     [](const Realm& r) {
         Act(r.daimyo, r.home);
         AssignAllTroopsToMaximum(r.home, assignHorses);
         AssignAllTroopsToMaximum(r.home, assignGuns);
     },
     [](const Realm& r) { return castles[r.home].horses + castles[r.home].guns; }, -2000, 0, 0, 0},
    {"ReturnSoldiersToFarming", nullptr,
     [](const Realm& r) { Act(r.lord, r.fort); ReturnSoldiersToFarming(r.fort, 500); },
     [](const Realm& r) { return castles[r.fort].population; }, 500, 0, -5000, 0},
    {"ReturnSoldiersToATownNearItsCap", [](const Realm& r) { castles[r.fort].population = kCastleStockCap - 20; },
     [](const Realm& r) { Act(r.lord, r.fort); ReturnSoldiersToFarming(r.fort, 500); },
     [](const Realm& r) { return castles[r.fort].troops; }, -500, 0, -5000, 0, -480},
    {"TransportEverythingIntoASmallCastle",
     [](const Realm& r) {
         castles[r.fort].troops = kCastleTroopCaps[scaleSmall] - 100;
         castles[r.fort].cannons = kCastleShipCap - 3;
         castles[r.fort].gold = kCastleStockCap - 7;
     },
     SendEverything, [](const Realm& r) { return castles[r.home].troops; }, -3000, -19993, 0, 0, -2900, 0, -7},
    {"TransportAnOrderFilledByHand",
     [](const Realm& r) {
         castles[r.fort].troops = kCastleTroopCaps[scaleSmall] - 100;
         castles[r.fort].warships = kCastleShipCap - 2;
     },
     [](const Realm& r) {
         // As a computer player fills it: everything goes, whatever the fort holds.
         Act(r.daimyo, r.home, r.fort);
         TransportOrder order{};
         TransportGoods(&order);
     },
     [](const Realm& r) { return castles[r.fort].warships; }, 2, 0, 0, 0, -2900, -3},
    {"TransportAStaleOrder", nullptr,
     [](const Realm& r) {
         Act(r.daimyo, r.home, r.fort);
         TransportOrder order;
         LoadTransportStocks(&order);
         SetTransportPercentage(&order, 100);
         castles[r.home].gold -= 15000;
         castles[r.home].horses = 0;
         persons[r.daimyo].gold += 15000;
         persons[r.daimyo].horses += 1000;
         TransportGoods(&order);
     },
     [](const Realm& r) { return castles[r.fort].gold; }, 5000, 0, 0, 0},
    {"TrainingByALord", nullptr, [](const Realm& r) { Act(r.lord, r.fort); TrainSoldiers(r.officer); },
     [](const Realm& r) { return persons[r.officer].gold; }, kTrainerWage, kTrainerWage - kTrainingCost, 0, 0},
    {"TrainingWithNobodyInCharge", nullptr,
     [](const Realm& r) { Act(r.lord, r.fort); TrainSoldiers(kNamelessPerson); },
     [](const Realm& r) { return castles[r.fort].gold; }, -kTrainingCost, kTrainerWage - kTrainingCost, 0, 0},
    {"GoldRewardIntoAPurseNearItsCap", [](const Realm& r) { persons[r.retainer].gold = kPersonPurseCap - 50; },
     [](const Realm& r) { Reward(r.daimyo, r.retainer, rewardGold, 1000); },
     [](const Realm& r) { return castles[r.home].gold; }, -1000, -950, 0, 0},
    {"GoldRewardFromALordsPurse", nullptr, [](const Realm& r) { Reward(r.lord, r.officer, rewardGold, 5000); },
     [](const Realm& r) { return persons[r.officer].gold; }, 1000, 0, 0, 0},
    {"ItemRewardFromTheStorehouse",
     [](const Realm& r) {
         gameHeader.playerPerson = r.daimyo;
         storehouse[kGift] = 2;
     },
     [](const Realm& r) { Reward(r.daimyo, r.retainer, rewardItem, kGift); },
     [](const Realm&) { return storehouse[kGift]; }, -1, 0, 0, 0},
    {"ItemRewardIntoAStorehouseHolding99",
     [](const Realm& r) {
         gameHeader.playerPerson = r.retainer;
         storehouse[kGift] = kStorehouseCap;
         personItems[r.daimyo].held[3] = kGift;
     },
     [](const Realm& r) { Reward(r.daimyo, r.retainer, rewardItem, kGift); },
     [](const Realm& r) { return personItems[r.retainer].held[0]; }, kGift, 0, 0, 0},
    {"ItemRewardToAManWithNoHandFree",
     [](const Realm& r) {
         personItems[r.lord].held[0] = kGift;
         for (int32_t& held : personItems[r.officer].held) held = kGift;
     },
     [](const Realm& r) { Reward(r.lord, r.officer, rewardItem, kGift); },
     [](const Realm& r) { return persons[r.officer].gold; }, kGiftPrice / 2, kGiftPrice / 2, 0, -1},
};

// Runs the limit, reads the observed stock, calls mark, runs the command and checks the move. The
// allowed change is then copied from the row as it stands.
GoodsChange Move(const Mark& mark, const MoveCase& c) {
    Realm r;
    if (c.limit != nullptr) c.limit(r);
    const int before = c.observe(r);
    mark();
    c.run(r);
    EXPECT_EQ(c.observe(r) - before, c.moved) << "what the command should have moved";
    GoodsChange change;
    change.gold = c.gold;
    change.rice = c.rice;
    change.items = c.items;
    change.men = c.men;
    change.ships = c.ships;
    change.cannons = c.cannons;
    return change;
}

// Each move row's lambda captures its element of the static kMoveRows array by reference.
std::vector<GoodsCase> AllRows() {
    std::vector<GoodsCase> rows(std::begin(kRows), std::end(kRows));
    for (const MoveCase& c : kMoveRows) rows.push_back({c.name, [&c](const Mark& m) { return Move(m, c); }});
    return rows;
}

class GoodsInvariantTest : public ::testing::TestWithParam<GoodsCase> {
protected:
    // Turns drawing off for every row.
    void SetUp() override { HeadlessSetRasterizing(0); }
    void TearDown() override {
        itemDefs[kVase] = ItemDef{};
        itemDefs[kGift] = ItemDef{};
    }

    // Rows where the player rewards an item play their scene through this game.
    HeadlessGame game_;  // the player's rewards play their scene
};

// The hook given to the row stores the count taken at mark, and the second count follows the
// command. Each of the eight totals must change by exactly what the row allows.
TEST_P(GoodsInvariantTest, NothingIsCreatedOrLostButPricesWagesAndSoldTreasures) {
    GoodsLedger before;
    const GoodsChange allowed = GetParam().run([&before] { before = CountGoods(); });
    const GoodsLedger after = CountGoods();
    EXPECT_EQ(after.gold - before.gold, allowed.gold);
    EXPECT_EQ(after.rice - before.rice, allowed.rice);
    EXPECT_EQ(after.horses - before.horses, allowed.horses);
    EXPECT_EQ(after.guns - before.guns, allowed.guns);
    EXPECT_EQ(after.cannons - before.cannons, allowed.cannons);
    EXPECT_EQ(after.ships - before.ships, allowed.ships);
    EXPECT_EQ(after.men - before.men, allowed.men);
    EXPECT_EQ(after.items - before.items, allowed.items);
}

// gtest names each case after its row, so every row name must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(CastleCommands, GoodsInvariantTest, ::testing::ValuesIn(AllRows()),
                         [](const ::testing::TestParamInfo<GoodsCase>& info) { return info.param.name; });

}  // namespace goods_invariant_test
