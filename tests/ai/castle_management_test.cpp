// The computer's castle management: who takes on a castle job and what the
// acting person pays for it, recruiting by the castle's gold, the market and
// the magistrates, cutting a purchase to the purse, the garrison handed to
// retainers, the rewards, the choice of a market, and the player's delegated
// castles worked at the end of his turn.
#include "ai/castle_management.h"

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "ai/personal_phase.h"
#include "domestic/patrol.h"
#include "kit/headless.h"
#include "shell/frame.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "strategy/system_menu.h"
#include "tests/driver/driver.h"
#include "tests/driver/item_table_kept.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/vocabulary.h"

namespace castle_management_test {

using testing_support::HeadlessGame;
using testing_support::ItemTableKept;
using testing_support::PersonTraits;
using testing_support::ScreenScript;
using testing_support::TestWorld;


// A daimyo in his own castle, which he holds as its lord, with a rich town.
struct Realm {
    Realm() {
        house = world.AddHouse("鷲尾");
        castle = world.AddCastle(house, scaleLarge, 10, 10);
        other = world.AddCastle(house, scaleLarge, 12, 10);
        lord = world.AddPerson(house, castle, statusDaimyo);
        castles[castle].lord = lord;
        Castle& c = castles[castle];
        c.gold = 100000;
        c.population = 200000;
        c.publicOrder = 200;
        c.popularSupport = 0;
        persons[lord].actionPoints = 400;
        uiState.selectedCastle = castle;
        uiState.actingPerson = lord;
    }
    int Retainer(PersonTraits traits = {}, int where = 0) {
        traits.superior = traits.superior == 0 ? lord : traits.superior;
        const int id = world.AddPerson(house, where == 0 ? castle : where, statusRetainer, traits);
        persons[id].actionPoints = 300;
        return id;
    }
    ItemTableKept items;
    TestWorld world;
    int house = 0, castle = 0, other = 0, lord = 0;
};

const int kItemMuster = 5;  // an item that gives the recruiting effect

TEST(CastleManagement, TheWorkerIsTheBestFreeSubordinateTheLaterOnATie) {
    Realm r;
    const int a = r.Retainer({.leadership = 90, .valor = 80, .intellect = 70});
    const int b = r.Retainer({.leadership = 50, .valor = 60, .intellect = 50});
    itemDefs[kItemMuster].effect = 53;
    personItems[b].held[0] = kItemMuster;
    const int d = r.Retainer({.leadership = 90, .valor = 80, .intellect = 70});
    const int tired = r.Retainer({.leadership = 200, .valor = 200, .intellect = 200});
    persons[tired].actionPoints = 49;
    const int magistrate = r.Retainer({.leadership = 200, .valor = 200, .intellect = 200});
    persons[magistrate].duty = dutyCommerce;
    r.Retainer({.superior = a, .leadership = 200, .valor = 200, .intellect = 200});
    r.Retainer({.leadership = 200, .valor = 200, .intellect = 200}, r.other);

    struct Case {
        int job, worker;
    };
    const Case cases[] = {{jobRecruiting, b}, {jobTraining, d}, {jobPatrol, b}};
    for (const Case& k : cases) EXPECT_EQ(PickCastleWorker(k.job), k.worker) << k.job;

    castles[r.castle].lord = 0;
    EXPECT_EQ(PickCastleWorker(jobRecruiting), 0);
}

TEST(CastleManagement, ALordlessCastleRecruitsWithNobodyAndChargesNoActionPoints) {
    Realm r;
    castles[r.castle].lord = 0;
    persons[r.lord].actionPoints = 0;
    const int strong = r.Retainer({.valor = 150, .intellect = 150});
    const int goldBefore = persons[strong].gold;
    castles[r.castle].gold = 10999;
    RecruitSoldiersAi();
    EXPECT_EQ(castles[r.castle].gold, 10999 - 3000);
    EXPECT_EQ(persons[r.lord].actionPoints, 0);
    EXPECT_EQ(persons[strong].actionPoints, 300);
    EXPECT_EQ(persons[strong].gold, goldBefore);
}

TEST(CastleManagement, RecruitingSpendsByTheCastlesGoldAndStopsWhereTheTownCannotGive) {
    struct Case {
        const char* what;
        int gold, population, policy, troops;
        int spent;  // over the three recruitings
    };
    const Case cases[] = {
        {"under 11000: 1000 each", 10999, 200000, policyFree, 0, 3000},
        {"11000: 3000, then 1000", 11000, 200000, policyFree, 0, 5000},
        {"20000: 5000, 3000, 3000", 20000, 200000, policyFree, 0, 11000},
        {"30000: 7000, 5000, 3000", 30000, 200000, policyFree, 0, 15000},
        {"50000: 10000, 7000, 7000", 50000, 200000, policyFree, 0, 24000},
        {"1001 gold: once", 1001, 200000, policyFree, 0, 1000},
        {"1000 gold: never", 1000, 200000, policyFree, 0, 0},
        {"town of 29999", 50000, 29999, policyFree, 0, 0},
        {"transport policy under 5000 soldiers", 10999, 200000, policyTransport, 4999, 3000},
        {"transport policy at 5000 soldiers", 10999, 200000, policyTransport, 5000, 0},
    };
    for (const Case& k : cases) {
        Realm r;
        Castle& c = castles[r.castle];
        c.lord = 0;
        c.gold = k.gold;
        c.population = k.population;
        c.policy = k.policy;
        c.totalTroops = k.troops;
        RecruitSoldiersAi();
        EXPECT_EQ(k.gold - c.gold, k.spent) << k.what;
    }
}

TEST(CastleManagement, AMagistrateRecruitsOnlyWhileTheGarrisonIsSmallUnlessHeHas100Points) {
    struct Case {
        int points, troops;
        bool recruits;
    };
    const Case cases[] = {{99, 4999, true}, {99, 5000, false}, {100, 5000, true}, {9, 0, false}};
    for (const Case& k : cases) {
        Realm r;
        persons[r.lord].duty = dutyAgriculture;
        persons[r.lord].actionPoints = k.points;
        castles[r.castle].gold = 10999;
        castles[r.castle].totalTroops = k.troops;
        RecruitSoldiersAi();
        EXPECT_EQ(castles[r.castle].gold < 10999, k.recruits) << k.points << " " << k.troops;
    }
}

TEST(CastleManagement, AWorkerIsKeptUntilHeIsSpentAndThenAnotherIsSought) {
    Realm r;
    const int first = r.Retainer({.valor = 90, .intellect = 90});
    const int second = r.Retainer();
    persons[first].actionPoints = 100;
    persons[second].actionPoints = 200;
    PatrolCastleAi();
    EXPECT_EQ(persons[first].actionPoints, 0);
    EXPECT_EQ(persons[second].actionPoints, 50);
    EXPECT_EQ(castles[r.castle].gold, 100000 - 5 * kPatrolCastleCost);
    EXPECT_EQ(persons[r.lord].actionPoints, 400 - 5 * 10);
}

TEST(CastleManagement, TheActingPersonPaysHisShareOfTheJobByWhoDoesIt) {
    enum Worker { himself, another, nobody };
    struct Case {
        Worker worker;
        bool away;
        int points;
        bool works;
    };
    const Case cases[] = {
        {himself, false, 50, true}, {himself, true, 59, false}, {himself, true, 60, true},
        {another, false, 9, false}, {another, false, 10, true}, {another, true, 19, false},
        {another, true, 20, true},  {nobody, false, 19, false}, {nobody, false, 20, true},
        {nobody, true, 29, false},  {nobody, true, 30, true},
    };
    for (const Case& k : cases) {
        Realm r;
        if (k.worker == himself) {
            // A retainer trains his own soldiers in his lord's castle.
            const int man = r.Retainer();
            persons[man].troops = 300;
            persons[man].training = 50;
            persons[man].actionPoints = k.points;
            if (k.away) persons[man].homeCastle = r.other;
            uiState.actingPerson = man;
            TrainSoldiersAi();
            EXPECT_EQ(persons[man].training > 50, k.works) << k.points << " away " << k.away;
            continue;
        }
        if (k.worker == another) r.Retainer();
        persons[r.lord].actionPoints = k.points;
        if (k.away) persons[r.lord].homeCastle = r.other;
        PatrolCastleAi();
        EXPECT_EQ(castles[r.castle].gold < 100000, k.works) << k.worker << " " << k.points << " away " << k.away;
    }
}

// The castle market sells rice at 50 gold per 100.
void OpenRiceMarket(Castle& c) {
    c.ricePrice = 50;
    c.riceStock = 50000;
    c.horsePrice = 300;
    c.gunPrice = 600;
    c.cannonPrice = 30000;
}

TEST(CastleManagement, APoorCastleTradesBeforeItNamesMagistrates) {
    struct Case {
        int gold;
        bool budgetsSet;
        int rice;
    };
    // With 5000 the rice is bought first and leaves nothing for budgets; with
    // 5001 the budgets are set aside first and leave nothing for rice.
    for (const Case& k : {Case{5000, false, 10000}, Case{5001, true, 0}}) {
        Realm r;
        Castle& c = castles[r.castle];
        c.lord = 0;
        c.gold = k.gold;
        c.provisions = 0;
        c.publicOrder = 100;
        OpenRiceMarket(c);
        RunCastleMagistratesAi();
        EXPECT_EQ(c.reservedGold > 0, k.budgetsSet) << k.gold;
        EXPECT_EQ(c.provisions, k.rice) << k.gold;
        EXPECT_EQ(c.gold + c.reservedGold + c.provisions / 100 * 50, k.gold) << k.gold;
    }
}

// Rice beyond 30000 at the harvest is sold down to 20000 (50000 at most): a
// poor castle at 45 gold the 100, a rich one only at 60; the rich test is
// made on the gold and rice the poor one's sale left.
TEST(CastleManagement, SurplusRiceIsSoldAtAPriceThatSuitsTheCastlesPurse) {
    struct Case {
        const char* what;
        int gold, price, rice;
        int sold, goldAfter;
    };
    const Case cases[] = {
        {"poor at 45", 9999, 45, 60000, 40000, 9999 + 9000},
        {"poor at 44", 9999, 44, 60000, 0, 9999},
        {"rich at 59", 10000, 59, 60000, 0, 10000},
        {"rich at 60", 10000, 60, 30000, 10000, 10000 + 3000},
        {"rich at 60, 29999 rice", 10000, 60, 29999, 0, 10000},
        // 50000 leave while poor; the castle is rich then and sells 30000 more.
        {"poor, then rich", 5000, 60, 100000, 80000, 5000 + 15000 + 9000},
    };
    for (const Case& k : cases) {
        Realm r;
        Castle& c = castles[r.castle];
        c.lord = 0;
        OpenRiceMarket(c);
        c.riceStock = 0;
        c.ricePrice = k.price;
        c.gold = k.gold;
        c.provisions = k.rice;
        castleIncome[r.castle].provisionsConsumption = 0;  // the harvest finds what the castle holds
        ASSERT_EQ(ProjectCastleRiceAtHarvest(r.castle), k.rice) << k.what;
        TradeAtCastleMarketAi();
        EXPECT_EQ(c.provisions, k.rice - k.sold) << k.what;
        EXPECT_EQ(c.riceStock, k.sold) << k.what;
        EXPECT_EQ(c.gold, k.goldAfter) << k.what;
    }
}

// The trader's charge takes the acting person's share of action points and
// nothing else of his. The acting person is clamped once by the trader's
// reward, as every reward clamps him, and the share cannot leave its floor:
// a lord whose notoriety stood above its range (an event's gain that is not
// clamped) ends at its cap whether or not he is clamped again after the
// charge. The castle's trader earns credit and experience but no wage: the
// wage is the player's, for the buyer he names on his trade screen.
TEST(CastleManagement, AnotherMansTradeCostsTheActingPersonHisShareAndPaysTheTraderNoWage) {
    struct Case {
        const char* what;
        bool away;
        int share;
        int notoriety;
    };
    for (const Case& k : {Case{"at the castle", false, 10, 0}, Case{"away", true, 20, 0},
                          Case{"notoriety above its range", false, 10, kPersonFameCap + 1500}}) {
        Realm r;
        const int trader = r.Retainer();
        persons[r.lord].notoriety = k.notoriety;
        Castle& c = castles[r.castle];
        OpenRiceMarket(c);
        c.gold = 5000;
        c.provisions = 60000;
        castleIncome[r.castle].provisionsConsumption = 0;
        persons[r.lord].actionPoints = 100;  // fewer than the trader's 300
        const int traderGold = persons[trader].gold;
        if (k.away) persons[r.lord].location = r.other;
        Person before;
        std::memcpy(&before, &persons[r.lord], sizeof before);
        TradeAtCastleMarketAi();
        ASSERT_LT(c.provisions, 60000) << k.what;
        EXPECT_EQ(persons[trader].actionPoints, 300 - 30) << k.what;
        EXPECT_GT(persons[trader].merit, 0) << k.what;
        EXPECT_EQ(persons[trader].gold, traderGold) << k.what;
        before.actionPoints -= k.share;
        before.notoriety = std::min(k.notoriety, kPersonFameCap);
        EXPECT_EQ(std::memcmp(&before, &persons[r.lord], sizeof before), 0) << k.what;
    }
}

// The first man of the castle with the thrift effect trades for it; without
// one, the man with the most action points, the earlier on a tie.
TEST(CastleManagement, TheTraderIsTheFirstThriftyManElseTheMostRested) {
    Realm r;
    const int weary = r.Retainer();
    const int rested = r.Retainer();
    const int alsoRested = r.Retainer();
    const int thrifty = r.Retainer();
    const int spent = r.Retainer();
    persons[r.lord].actionPoints = 100;
    persons[weary].actionPoints = 30;
    persons[rested].actionPoints = persons[alsoRested].actionPoints = 300;
    persons[thrifty].actionPoints = 30;
    persons[spent].actionPoints = 29;
    r.Retainer({}, r.other);  // rested, but elsewhere
    itemDefs[kItemMuster].effect = 48;
    personItems[spent].held[0] = kItemMuster;
    EXPECT_EQ(PickCastleTrader(), rested);
    personItems[thrifty].held[0] = kItemMuster;
    EXPECT_EQ(PickCastleTrader(), thrifty);
    persons[thrifty].injury = injuryDead;
    EXPECT_EQ(PickCastleTrader(), rested);
}

TEST(CastleManagement, APurchaseBeyondTheFundsIsCutBy5PercentSteps) {
    struct Case {
        const char* what;
        int phase, castleGold, ownGold;
        int bought, castleAfter, ownAfter;
    };
    const Case cases[] = {
        {"paid in full", phaseStrategy, 1000, 0, 2000, 0, 0},
        {"930 gold: cut by 10 %", phaseStrategy, 930, 0, 1800, 30, 0},
        {"49 gold: nothing", phaseStrategy, 49, 0, 0, 49, 0},
        {"his own purse", phasePersonal, 0, 930, 1800, 0, 30},
    };
    for (const Case& k : cases) {
        Realm r;
        Castle& c = castles[r.castle];
        OpenRiceMarket(c);
        c.gold = k.castleGold;
        persons[r.lord].gold = k.ownGold;
        persons[r.lord].provisions = 0;
        gameHeader.phase = k.phase;
        uiState.currentOfficer = r.lord;
        TradeOrder order{0, tradeBuy};
        GoodsTradeAmounts amounts{2000, 0, 0, 0, 0};
        EXPECT_EQ(DecideTradeQuantity(order, amounts, 2000), k.bought) << k.what;
        EXPECT_EQ(c.gold, k.castleAfter) << k.what;
        EXPECT_EQ(persons[r.lord].gold, k.ownAfter) << k.what;
        EXPECT_EQ(order.traded, k.bought > 0 ? 1 : 0) << k.what;
    }
}

TEST(CastleManagement, OnlyAFullCastleOfMoreThan15000HandsSoldiersToRetainers) {
    struct Case {
        const char* what;
        int scale, troops;
        int served, left;
    };
    const Case cases[] = {
        {"full at 20000", scaleHuge, 20000, 5, 15000},
        {"room left", scaleHuge, 19999, 0, 19999},
        {"full at 16000", scaleLarge, 16000, 1, 15000},
    };
    for (const Case& k : cases) {
        Realm r;
        Castle& c = castles[r.castle];
        c.scale = k.scale;
        c.troops = k.troops;
        c.horses = 10000;
        c.guns = 10000;
        persons[r.lord].troops = classLimits[gradeHouseHead];
        // The nameless officer stands in the castle as strong as anyone; he
        // leads no garrison of his own.
        persons[0].state = personActive;
        persons[0].house = r.house;
        persons[0].location = r.castle;
        persons[0].leadership = 200;
        persons[0].status = statusDaimyo;
        int men[6];
        for (int i = 0; i < 6; ++i) {
            men[i] = r.Retainer({.sex = i == 2 ? sexFemale : sexMale, .grade = gradeSeniorElder,
                                 .leadership = 100 - 5 * i, .valor = 40});
            persons[men[i]].fief = 2000;
            persons[men[i]].provisions = 50000;
        }
        persons[men[0]].aptitude[1] = 10;  // a horseman
        persons[men[1]].aptitude[0] = 10;  // on foot
        AssignSoldiersAi();
        int served = 0;
        for (int id : men) served += persons[id].troops > 0 ? 1 : 0;
        EXPECT_EQ(served, k.served) << k.what;
        EXPECT_EQ(c.troops, k.left) << k.what;
        EXPECT_EQ(persons[0].troops, 0) << k.what;
        if (k.served == 0) continue;
        EXPECT_EQ(persons[men[0]].troops, classLimits[gradeSeniorElder]) << k.what;
        EXPECT_GT(persons[men[0]].horses, 0) << k.what;
        EXPECT_EQ(persons[men[0]].guns, 0) << k.what;
        if (k.served < 5) continue;
        EXPECT_EQ(persons[men[1]].horses + persons[men[1]].guns, 0) << k.what;
        EXPECT_GT(persons[men[2]].troops, 0) << "a woman is served too";
        EXPECT_GT(persons[men[3]].guns, 0) << k.what;
        EXPECT_EQ(persons[men[5]].troops, 0) << k.what;
    }
}

// A retainer worth rewarding whose lord can give nothing but what the test allows.
struct RewardCase : Realm {
    RewardCase() {
        persons[lord].status = statusCastleLord;
        persons[lord].gold = 0;
        persons[lord].actionPoints = 0;
        man = Retainer({.grade = gradeSeniorElder, .leadership = 80, .valor = 80});
        persons[man].merit = 600;
        persons[man].fief = kPersonFiefCap;
        persons[man].gold = kPersonPurseCap;
        for (int32_t& slot : personItems[man].held) slot = kItemMuster;
    }
    int man = 0;
};

TEST(CastleManagement, AMeritoriousManGetsNothingWhenNoRewardCanBeGiven) {
    RewardCase s;
    RewardSubordinatesAi();
    EXPECT_EQ(persons[s.man].merit, 600);
}

TEST(CastleManagement, UpToThreeRewardsWhileMeritStaysAt300) {
    struct Case {
        const char* what;
        int merit;
        int gold, lordPoints;  // the man's gold and the lord's action points afterwards
    };
    const Case cases[] = {
        // Gold while he is poor, then a commendation, then gold again.
        {"rich in merit", 90000, 20000, 80},
        // 8800 gold spends 352 of his 650 merit: no more rewards.
        {"650 merit", 650, 8800, 100},
    };
    for (const Case& k : cases) {
        RewardCase s;
        persons[s.man].merit = k.merit;
        persons[s.man].gold = 0;
        persons[s.lord].gold = 40000;
        persons[s.lord].actionPoints = 100;
        ChooseSubordinateReward(s.man);
        EXPECT_EQ(persons[s.man].gold, k.gold) << k.what;
        EXPECT_EQ(persons[s.lord].gold, 40000 - k.gold) << k.what;
        EXPECT_EQ(persons[s.lord].actionPoints, k.lordPoints) << k.what;
        EXPECT_EQ(persons[s.man].merit >= 300, k.merit > 650) << k.what;
    }
}

TEST(CastleManagement, PromotionComesFirst) {
    RewardCase s;
    persons[s.man].grade = gradeCommander;
    persons[s.man].gold = 0;
    persons[s.lord].gold = 40000;
    persons[s.man].merit = 700;
    ChooseSubordinateReward(s.man);
    EXPECT_EQ(persons[s.man].grade, gradeElder);
    EXPECT_EQ(persons[s.man].gold, 0);
}

TEST(CastleManagement, RewardPassesServeCorpsCommandersThenCastleLordsAndSkipLentMen) {
    RewardCase s;
    persons[s.man].gold = 0;
    persons[s.lord].gold = 1400;  // one gold reward of 200
    const int castleLord = s.Retainer({.grade = gradeSeniorElder});
    persons[castleLord].status = statusCastleLord;
    persons[castleLord].merit = 600;
    persons[castleLord].fief = kPersonFiefCap;
    for (int32_t& slot : personItems[castleLord].held) slot = kItemMuster;
    const int lent = s.Retainer({.grade = gradeSeniorElder});
    persons[lent].dispatchingMaster = castleLord;
    persons[lent].merit = 600;
    RewardSubordinatesAi();
    EXPECT_EQ(persons[castleLord].gold, 200);
    EXPECT_EQ(persons[s.man].gold, 0);
    EXPECT_EQ(persons[lent].merit, 600);
}

TEST(CastleManagement, AFiefGrantStaysWithinTheLordsMarginAndTheFiefCap) {
    struct Case {
        const char* what;
        int lordFief, manFief;
        int amount;
    };
    const Case cases[] = {
        {"margin 1399: nothing", 1399, 0, 0},
        {"margin 1400: down to 1200", 1400, 0, 200},
        {"near the reward's limit", 100000, kRewardFiefLimit - 50, 50},
        {"past what he may hold", 100000, kPersonFiefCap, 20000},
    };
    for (const Case& k : cases) {
        RewardCase s;
        persons[s.lord].fief = k.lordFief;
        persons[s.man].fief = k.manFief;
        persons[s.man].merit = 90000;
        RewardOrder order{s.man, rewardFief, 0};
        PickRewardFief(&order);
        EXPECT_EQ(order.amount, k.amount) << k.what;
    }
}

TEST(CastleManagement, TheLordGivesHisCheapestSpareItem) {
    Realm r;
    const int man = r.Retainer();
    struct Def {
        int id, kind, grade;
    };
    for (Def d : {Def{11, 1, 5}, Def{12, 1, 3}, Def{13, 2, 1}, Def{14, 3, 10}, Def{15, 3, 10}}) {
        itemDefs[d.id].kind = d.kind;
        itemDefs[d.id].grade = d.grade;
    }
    PersonItems& items = personItems[r.lord];
    items.held[0] = 11;
    items.held[1] = 12;
    items.held[2] = 13;
    items.held[3] = 14;
    items.held[4] = 15;
    items.extraHeld[0] = 500;  // no item: no duplicate of anything
    EXPECT_EQ(HasDuplicateItemKind(r.lord, 0), 1);
    EXPECT_EQ(HasDuplicateItemKind(r.lord, 2), 0);
    EXPECT_EQ(HasDuplicateItemKind(r.lord, 5), 0);
    EXPECT_EQ(HasDuplicateItemKind(r.lord, 8), 0);
    EXPECT_EQ(PickRewardItem(man), 12);
    items.held[1] = 0;
    EXPECT_EQ(PickRewardItem(man), 0);
}

// A man of 2500 achievement gets a spare item only from a lord who carries
// three items or more; the three slots filled from the data files alone do
// not count as carried.
TEST(CastleManagement, AnItemForServiceComesFromALordWhoCarriesThreeItems) {
    struct Case {
        const char* what;
        int third[2];  // the third item in carried slot 2, or in the first data-file slot
        bool given;
    };
    const Case cases[] = {
        {"third item carried", {13, 0}, true},
        {"third item in a data-file slot", {0, 13}, false},
    };
    for (const Case& k : cases) {
        RewardCase s;
        struct Def {
            int id, kind, grade;
        };
        for (Def d : {Def{11, 1, 3}, Def{12, 1, 5}, Def{13, 2, 1}}) {
            itemDefs[d.id].kind = d.kind;
            itemDefs[d.id].grade = d.grade;
        }
        PersonItems& lordItems = personItems[s.lord];
        lordItems.held[0] = 11;
        lordItems.held[1] = 12;
        lordItems.held[2] = k.third[0];
        lordItems.extraHeld[0] = k.third[1];
        personItems[s.man].held[4] = 0;
        persons[s.man].achievement = 2500;
        ChooseSubordinateReward(s.man);
        EXPECT_EQ(personItems[s.man].held[4], k.given ? 11 : 0) << k.what;
        EXPECT_EQ(lordItems.held[0], k.given ? 0 : 11) << k.what;
    }
}

TEST(CastleManagement, TheActorMovesToTheBestMarketInReach) {
    struct Case {
        const char* what;
        int moveRange, distance, linked, politics;
        int kind, direction;
        bool moves;
    };
    // The actor stands at x 0 with politics 0 (reach 180) unless said.
    const Case cases[] = {
        {"cheaper market 180 away", 0, 180, 0, 0, commissionRice, commissionBuy, true},
        {"181 away", 0, 181, 0, 0, commissionRice, commissionBuy, false},
        {"220 away, wide move range", 1, 220, 0, 1, commissionRice, commissionBuy, true},
        {"220 away by road", 0, 220, 1, 1, commissionRice, commissionBuy, true},
        {"220 away, no road", 0, 220, 0, 1, commissionRice, commissionBuy, false},
        {"dearer market to sell", 0, 100, 0, 0, commissionRice, commissionSell, false},
        {"more people to recruit", 0, 100, 0, 0, commissionRecruiting, commissionLargest, true},
    };
    for (const Case& k : cases) {
        Realm r;
        const int far = r.world.AddCastle(r.house, scaleLarge, 10 + k.distance, 10);
        const int twin = r.world.AddCastle(r.house, scaleLarge, 10 + k.distance, 10);
        if (k.linked) r.world.Link(r.castle, far);
        gameHeader.moveRange = k.moveRange;
        persons[r.lord].politics = k.politics;
        persons[r.lord].actionPoints = 100;
        for (int c : {r.castle, r.other, far, twin}) {
            OpenRiceMarket(castles[c]);
            castles[c].population = 40000;
        }
        castles[far].ricePrice = castles[twin].ricePrice = 40;
        castles[far].population = castles[twin].population = 90000;
        uiState.selectedCastle = r.other;
        EXPECT_EQ(IsCastleInTradeReach(far), k.distance <= k.politics * 40 + 180 ? 1 : 0) << k.what;
        ChooseCommissionCastle(k.kind, k.direction);
        EXPECT_EQ(persons[r.lord].location, k.moves ? far : r.castle) << k.what;
        EXPECT_EQ(persons[r.lord].actionPoints, k.moves ? 90 : 100) << k.what;
        // Staying, he trades at his own market.
        EXPECT_EQ(uiState.selectedCastle, k.moves ? far : r.castle) << k.what;
    }
}

TEST(CastleManagement, AMagistrateWithFewPointsKeepsToHisPost) {
    Realm r;
    const int far = r.world.AddCastle(r.house, scaleLarge, 100, 10);
    OpenRiceMarket(castles[r.castle]);
    OpenRiceMarket(castles[far]);
    castles[far].ricePrice = 10;
    persons[r.lord].duty = dutyCommerce;
    persons[r.lord].actionPoints = 60;
    ChooseCommissionCastle(commissionRice, commissionBuy);
    EXPECT_EQ(persons[r.lord].location, r.castle);
    persons[r.lord].actionPoints = 61;
    ChooseCommissionCastle(commissionRice, commissionBuy);
    EXPECT_EQ(persons[r.lord].location, far);
}

// The player's daimyo leaves a lordless castle of his to the computer and
// ends his turn.
class DelegatedCastleTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessSetRasterizing(0);
        settings.windowed = 1;
        house_ = world_.AddHouse();
        home_ = world_.AddCastle(house_, scaleLarge, 10, 10);
        free_ = world_.AddCastle(house_, scaleLarge, 20, 10);
        daimyo_ = world_.AddPerson(house_, home_, statusDaimyo);
        castles[home_].lord = daimyo_;
        // The nameless officer does the castle's jobs.
        persons[0].valor = persons[0].politics = persons[0].martialArts = 60;
        Castle& c = castles[free_];
        c.policy = policyFree;
        c.gold = kStartGold;
        c.population = 200000;
        c.publicOrder = 150;
        c.defense = 2000;
        // A town with no room to develop: the budgets are the guard's and
        // the intelligence's alone.
        c.agriculture = 99999;
        UpdateCastleFreeCapacity(free_);
        c.popularSupport = 199;
        c.provisions = 50000;
        c.ricePrice = 44;
        c.riceStock = 50000;
        world_.SetPlayer(daimyo_);
        uiState.actingPerson = daimyo_;
        uiState.selectedCastle = home_;
        uiState.mainState = GameState::strategyTurn;
        persons[daimyo_].actionPoints = 0;
    }
    // Set, with its reason, by a test whose world the checker cannot hold on.
    bool partialWorld_ = false;
    void TearDown() override {
        if (!partialWorld_) {
            EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
        }
        HeadlessSetFrameHook(nullptr, nullptr);
        HeadlessSetButtons(0);
        PollInput();
    }
    static const int kStartGold = 12000;
    HeadlessGame game_;
    TestWorld world_;
    int house_ = 0, home_ = 0, free_ = 0, daimyo_ = 0;
};

TEST_F(DelegatedCastleTest, TheComputerWorksTheCastleAndTheBudgetsComeBack) {
    int order = 0, support = 0;
    ComputePatrolGains(0, 1, &order, &support);
    ASSERT_GT(support, 0);  // one patrol lifts the support to 200

    ScreenScript script;
    script.WaitText("行動終了").Click("行動終了").WaitText("はい").Frames(2).Click("はい");
    script.Start();
    RunSystemMenu();
    EXPECT_TRUE(script.Finished()) << script.Failure();

    const Castle& c = castles[free_];
    EXPECT_EQ(gameHeader.playerPerson, daimyo_);
    EXPECT_GE(c.popularSupport, 200);
    EXPECT_GT(c.reservedGold, 0);  // the budgets were set aside while it worked
    EXPECT_GT(c.troops, 0);
    EXPECT_GT(c.training, 80);  // above what fresh recruits bring
    // One patrol, three recruitings of 1000 from the free gold, one training.
    EXPECT_EQ(c.gold, kStartGold - 1000 - 3 * 1000 - 1500);
    EXPECT_EQ(persons[daimyo_].actionPoints, 0);
}

}  // namespace castle_management_test
