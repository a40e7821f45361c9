/*
 * Tests the merit and fame rewards, the notoriety and house fame changes, the charging and monthly
 * recalculation of action points, and the wish ratings that decide whether a lord or a house draws
 * a person. The fixtures build small worlds through TestWorld (houses, castles, persons with a
 * status and a superior) and then read the global persons, houses, affinity and personItems
 * tables. The step functions turn a level into an amount, which AwardMeritAndFame, ChangeNotoriety
 * and ChangeHouseFame then split, cap or floor. Several tests set uiState.actingPerson, because
 * only the acting person is clamped after a reward and he pays a share of other persons' action
 * costs. MonthlyActionPoints edits the shared itemDefs table and restores it in TearDown.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "shell/ui_state.h"
#include "tests/driver/test_world.h"
#include "world/effect_ids.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/master_data.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"

namespace {

using testing_support::PersonTraits;
using testing_support::TestWorld;

// --- step tables ---------------------------------------------------------------

struct StepCase {
    int level;
    int merit;
    int fame;
    int notoriety;
};

TEST(MeritSteps, EachLevelSelectsItsStep) {
    // Levels 10 and above all take the top row (300, 350, 350), while kNoGainLevel and negative
    // levels give 0 in each table; AwardMeritAndFame below reads a negative level as level 0
    // instead of taking these zeros.
    const StepCase cases[] = {
        {0, 5, 2, 5},       {1, 10, 4, 15},     {2, 20, 8, 30},     {3, 40, 15, 50},
        {4, 70, 25, 80},    {5, 95, 40, 100},   {6, 120, 70, 130},  {7, 150, 100, 170},
        {8, 190, 150, 220}, {9, 240, 220, 280}, {10, 300, 350, 350}, {12, 300, 350, 350},
        {98, 300, 350, 350}, {100, 300, 350, 350},
        {kNoGainLevel, 0, 0, 0},
        {-1, 0, 0, 0},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(GetMeritStep(c.level), c.merit);
        EXPECT_EQ(GetFameStep(c.level), c.fame);
        EXPECT_EQ(GetNotorietyStep(c.level), c.notoriety);
    }
}

// --- AwardMeritAndFame -----------------------------------------------------------

// A daimyo with a castle lord, a retainer of each, and a masterless person.
class MeritAward : public ::testing::Test {
protected:
    // The home castle holds the daimyo and his retainer, and the branch castle holds the castle
    // lord and his retainer. The ronin has house 0, and the award treats him as having no master.
    void SetUp() override {
        house = world.AddHouse();
        int home = world.AddCastle(house);
        int branch = world.AddCastle(house);
        daimyo = world.AddPerson(house, home, statusDaimyo);
        lord = world.AddPerson(house, branch, statusCastleLord, {.superior = daimyo});
        daimyoRetainer = world.AddPerson(house, home, statusRetainer, {.superior = daimyo});
        lordRetainer = world.AddPerson(house, branch, statusRetainer, {.superior = lord});
        ronin = world.AddPerson(0, home, statusMasterless);
    }

    TestWorld world;
    int house = 0;
    int daimyo = 0;
    int lord = 0;
    int daimyoRetainer = 0;
    int lordRetainer = 0;
    int ronin = 0;
};

// The level 3 steps are merit 40 and fame 15. A retainer whose superior is the daimyo keeps all of
// it in merit, achievement and influence, and the daimyo gains nothing.
TEST_F(MeritAward, DaimyosRetainerKeepsTheWholeGain) {
    AwardMeritAndFame(daimyoRetainer, 3, 3, 0);
    const Person& p = persons[daimyoRetainer];
    EXPECT_EQ(p.merit, 40);
    EXPECT_EQ(p.achievement, 40);
    EXPECT_EQ(p.influence, 40);
    EXPECT_EQ(p.fame, 15);
    EXPECT_EQ(persons[daimyo].merit, 0);
    EXPECT_EQ(persons[daimyo].fame, 0);
}

// A castle lord's retainer gets half of each step with integer division, 40 / 2 = 20 merit and
// achievement and 15 / 2 = 7 fame, and the lord receives the same halves.
TEST_F(MeritAward, CastleLordsRetainerSharesHalfWithHisLord) {
    AwardMeritAndFame(lordRetainer, 3, 3, 0);
    const Person& p = persons[lordRetainer];
    EXPECT_EQ(p.merit, 20);
    EXPECT_EQ(p.achievement, 20);
    EXPECT_EQ(p.influence, 40);  // influence is never shared
    EXPECT_EQ(p.fame, 7);
    EXPECT_EQ(persons[lord].merit, 20);
    EXPECT_EQ(persons[lord].achievement, 20);
    EXPECT_EQ(persons[lord].fame, 7);
    EXPECT_EQ(persons[lord].influence, 0);
}

// With the last argument set to 1, the merit is still halved to 20 but the lord's half is dropped.
// Fame level 0 gives 2, which is split as 1 to each, so the lord still gains fame.
TEST_F(MeritAward, NoShareWithholdsOnlyTheLordsMerit) {
    AwardMeritAndFame(lordRetainer, 3, 0, 1);
    EXPECT_EQ(persons[lordRetainer].merit, 20);
    EXPECT_EQ(persons[lordRetainer].fame, 1);
    EXPECT_EQ(persons[lord].merit, 0);
    EXPECT_EQ(persons[lord].achievement, 0);
    EXPECT_EQ(persons[lord].fame, 1);
}

// The ronin keeps the halved merit and fame (20 and 7) and the full influence, and persons[0], the
// slot for nobody, must stay untouched.
TEST_F(MeritAward, MasterlessPersonKeepsHalfAndNobodyGetsTheRest) {
    AwardMeritAndFame(ronin, 3, 3, 0);
    EXPECT_EQ(persons[ronin].merit, 20);
    EXPECT_EQ(persons[ronin].influence, 40);
    EXPECT_EQ(persons[ronin].fame, 7);
    EXPECT_EQ(persons[0].merit, 0);
    EXPECT_EQ(persons[0].fame, 0);
}

// The three calls add up: kNoGainLevel adds nothing, level 12 adds the top step of 300, and level
// -1 is read as level 0, adding merit 5 (for 305) and fame 2.
TEST_F(MeritAward, LevelsOutsideTheTable) {
    AwardMeritAndFame(daimyoRetainer, kNoGainLevel, kNoGainLevel, 0);
    EXPECT_EQ(persons[daimyoRetainer].merit, 0);
    EXPECT_EQ(persons[daimyoRetainer].influence, 0);
    EXPECT_EQ(persons[daimyoRetainer].fame, 0);
    AwardMeritAndFame(daimyoRetainer, 12, kNoGainLevel, 0);
    EXPECT_EQ(persons[daimyoRetainer].merit, 300);
    AwardMeritAndFame(daimyoRetainer, -1, -1, 0);  // negative levels count as level 0
    EXPECT_EQ(persons[daimyoRetainer].merit, 305);
    EXPECT_EQ(persons[daimyoRetainer].fame, 2);
}

// Person 0 gains nothing even when a superior is set for him.
TEST_F(MeritAward, NamelessOfficerGetsNothing) {
    persons[0].superior = daimyo;
    AwardMeritAndFame(0, 9, 9, 0);
    EXPECT_EQ(persons[0].merit, 0);
    EXPECT_EQ(persons[0].influence, 0);
    EXPECT_EQ(persons[0].fame, 0);
}

// The level 10 steps are merit 300 and fame 350. The retainer and the lord each get 150 merit and
// 175 fame, which run into the caps of 99999 and 10000, while the retainer's full 300 influence is
// added without a cap.
TEST_F(MeritAward, BothRewardedPersonsAreCappedAndTheActingPersonClamped) {
    uiState.actingPerson = daimyo;
    persons[lordRetainer].merit = persons[lordRetainer].achievement = 99990;
    persons[lordRetainer].influence = 9990;
    persons[lordRetainer].fame = 9999;
    persons[lord].merit = persons[lord].achievement = 99990;
    persons[lord].fame = 9999;
    AwardMeritAndFame(lordRetainer, 10, 10, 0);
    EXPECT_EQ(persons[lordRetainer].merit, 99999);
    EXPECT_EQ(persons[lordRetainer].achievement, 99999);
    // His influence waits for his own clamp: he is not the acting person.
    EXPECT_EQ(persons[lordRetainer].influence, 10290);
    EXPECT_EQ(persons[lordRetainer].fame, 10000);
    EXPECT_EQ(persons[lord].merit, 99999);
    EXPECT_EQ(persons[lord].achievement, 99999);
    EXPECT_EQ(persons[lord].fame, 10000);
    uiState.actingPerson = lordRetainer;
    // Once the retainer is the acting person, even a level 0 award clamps him afterwards, so his
    // influence of 10290 + 5 falls to the 9999 limit.
    AwardMeritAndFame(lordRetainer, 0, 0, 0);
    EXPECT_EQ(persons[lordRetainer].influence, 9999);
}

// A reward or a charge writes only what it grants or costs, and clamps the
// acting person after a reward; a rewarded person's other fields wait for his
// own clamp.
TEST_F(MeritAward, RewardsAndChargesTouchNoOtherField) {
    // Both persons get troops 0 with training 60, values that every call below must leave as they
    // are.
    for (int id : {daimyo, daimyoRetainer}) {
        persons[id].troops = 0;
        persons[id].training = 60;
    }
    uiState.actingPerson = daimyo;
    // After a notoriety change, a house fame change and an action point charge, neither person's
    // training has moved.
    ChangeNotoriety(daimyoRetainer, 2, 0);
    ChangeHouseFame(house, 2, 0);
    SpendActionPoints(daimyoRetainer, persons[daimyo].location, 5);
    EXPECT_EQ(persons[daimyoRetainer].training, 60);
    EXPECT_EQ(persons[daimyo].training, 60);

    // 500 action points lies above the clamp's cap of 400. The award clamps the acting daimyo down
    // to 400 but leaves the rewarded retainer's training alone.
    persons[daimyo].actionPoints = 500;
    AwardMeritAndFame(daimyoRetainer, 2, 2, 0);
    EXPECT_EQ(persons[daimyoRetainer].training, 60);
    EXPECT_EQ(persons[daimyo].actionPoints, 400);
}

// A superior index beyond the person table counts as no superior, so the retainer keeps only half
// of the level 3 merit (20), as a masterless person would. The clamp on him as the acting person
// then resets the superior to 0.
TEST_F(MeritAward, SuperiorOutsideThePersonTableIsNobody) {
    uiState.actingPerson = lordRetainer;
    persons[lordRetainer].superior = kPersonSlots + 5;
    AwardMeritAndFame(lordRetainer, 3, 3, 0);
    EXPECT_EQ(persons[lordRetainer].merit, 20);
    EXPECT_EQ(persons[lordRetainer].superior, 0);  // the clamp brings it to none
}

// --- notoriety and house fame ------------------------------------------------------

TEST_F(MeritAward, NotorietyRisesFallsAndStaysInRange) {
    // The level 4 notoriety step of 80 is added to the ronin's 0.
    ChangeNotoriety(ronin, 4, 0);
    EXPECT_EQ(persons[ronin].notoriety, 80);
    // With the last argument set to 1, the step is subtracted: level 1 is 15, so 80 − 15 = 65.
    ChangeNotoriety(ronin, 1, 1);
    EXPECT_EQ(persons[ronin].notoriety, 65);
    // Here a negative level gives a step of 0, not level 0's step, so nothing changes.
    ChangeNotoriety(ronin, -1, 0);
    EXPECT_EQ(persons[ronin].notoriety, 65);
    // Level 10 subtracts 350 from 65, and the result floors at 0.
    ChangeNotoriety(ronin, 10, 1);
    EXPECT_EQ(persons[ronin].notoriety, 0);
    persons[ronin].notoriety = 9900;
    // 9900 + 350 (level 12 uses the top row) is capped at 10000.
    ChangeNotoriety(ronin, 12, 0);
    EXPECT_EQ(persons[ronin].notoriety, 10000);
    // Slot 0 is never written.
    ChangeNotoriety(0, 5, 0);
    EXPECT_EQ(persons[0].notoriety, 0);
}

TEST_F(MeritAward, HouseFameMovesWithHalfForItsHead) {
    // The new house starts at 1000 fame. Level 3 adds 50, and the daimyo, its head, gets half of
    // that, 25; the amounts match the notoriety column of the step table.
    ChangeHouseFame(house, 3, 0);
    EXPECT_EQ(houses[house].fame, 1050);
    EXPECT_EQ(persons[daimyo].fame, 25);
    // Level 0 lowers the house by 5 to 1045 and the head by 5 / 2 = 2 to 23.
    ChangeHouseFame(house, 0, 1);
    EXPECT_EQ(houses[house].fame, 1045);
    EXPECT_EQ(persons[daimyo].fame, 23);
    ChangeHouseFame(house, 10, 1);  // the head's fame stops at 0
    EXPECT_EQ(persons[daimyo].fame, 0);
    houses[house].fame = 9900;
    // 9900 + 350 is capped at 10000, and the negative level that follows changes nothing.
    ChangeHouseFame(house, 10, 0);
    EXPECT_EQ(houses[house].fame, 10000);
    ChangeHouseFame(house, -1, 0);
    EXPECT_EQ(houses[house].fame, 10000);
}

TEST_F(MeritAward, HouseFameOfNoHouseOrAHeadlessOne) {
    // House 0 means no house, and it is neither raised nor used to find a head.
    ChangeHouseFame(0, 5, 0);
    EXPECT_EQ(houses[0].fame, 0);
    ChangeHouseFame(kHouseSlots, 5, 0);  // outside the table: nothing read or written
    int headless = world.AddHouse();
    // A house with no head still gains 100 at level 5, but no person gains fame, not even slot 0.
    ChangeHouseFame(headless, 5, 0);
    EXPECT_EQ(houses[headless].fame, 1100);
    EXPECT_EQ(persons[0].fame, 0);
}

// --- SpendActionPoints -----------------------------------------------------------

struct SpendCase {
    const char* what;
    bool doerIsActing;
    bool namelessDoer;
    bool actingAtCastle;
    int doerBefore, actingBefore, cost;
    int share;  // what the acting person must have for it
    int doerAfter, actingAfter;
};

// The doer always pays the full cost of 30. The acting person's share is 30 when he is the doer
// himself (charged once, not twice). It is 10 when a retainer's action takes place at the acting
// person's castle, 20 for a retainer elsewhere or for kNamelessPerson at his castle, and 30 for
// kNamelessPerson elsewhere. The last case shows that both balances floor at 0 rather than going
// negative.
TEST(SpendActionPoints, ChargesTheDoerAndTheActingPerson) {
    const SpendCase cases[] = {
        {"own command", true, false, true, 100, 100, 30, 30, 70, 70},
        {"retainer at the acting person's castle", false, false, true, 100, 100, 30, 10, 70, 90},
        {"retainer elsewhere", false, false, false, 100, 100, 30, 20, 70, 80},
        {"nobody in charge at his castle", false, true, true, 100, 100, 30, 20, 70, 80},
        {"nobody in charge elsewhere", false, true, false, 100, 100, 30, 30, 70, 70},
        {"floors at 0", false, true, false, 20, 25, 30, 30, 0, 0},
    };
    for (const SpendCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        int h = world.AddHouse();
        int here = world.AddCastle(h);
        int there = world.AddCastle(h);
        int acting = world.AddPerson(h, here, statusDaimyo);
        int retainer = world.AddPerson(h, there, statusRetainer, {.superior = acting});
        // The action always takes place at "here", so moving the acting person to "there" is what
        // makes the elsewhere cases.
        if (!c.actingAtCastle) persons[acting].location = there;
        uiState.actingPerson = acting;
        int doer = c.doerIsActing ? acting : c.namelessDoer ? kNamelessPerson : retainer;
        persons[doer].actionPoints = c.doerBefore;
        // When the doer is the acting person, writing actingBefore would overwrite his own
        // balance, so it is skipped.
        if (doer != acting) persons[acting].actionPoints = c.actingBefore;

        // The reported share is what SpendActionPoints then takes from the acting person: 100 − 10
        // = 90, 100 − 20 = 80, and 25 − 30 floored to 0.
        EXPECT_EQ(GetActingPersonShare(doer, here, c.cost), c.share);
        SpendActionPoints(doer, here, c.cost);

        EXPECT_EQ(persons[doer].actionPoints, c.doerAfter);
        EXPECT_EQ(persons[acting].actionPoints, c.actingAfter);
    }
}

// --- ComputeMonthlyActionPoints -----------------------------------------------------

class MonthlyActionPoints : public ::testing::Test {
protected:
    void SetUp() override {
        // GiveItemWithEffect overwrites entries of the global itemDefs table, so the whole table
        // is saved here and copied back in TearDown to leave later tests the loaded master data.
        std::memcpy(savedItems, itemDefs, sizeof savedItems);
        house = world.AddHouse();
        castle = world.AddCastle(house);
        daimyo = world.AddPerson(house, castle, statusDaimyo);
    }
    void TearDown() override { std::memcpy(itemDefs, savedItems, sizeof savedItems); }

    // A person of stamina 300, ambition 5, politics 100: base 175.
    int AddWorker(int superior) {
        // A superior of 0 makes a masterless person of no house, and any other superior makes a
        // retainer of the fixture's house. The base fits stamina 300 / 3 = 100, plus 5 × ambition
        // 5 = 25, plus politics 100 / 2 = 50.
        int id = world.AddPerson(superior > 0 ? house : 0, castle,
                                 superior > 0 ? statusRetainer : statusMasterless,
                                 {.superior = superior, .politics = 100, .stamina = 300});
        persons[id].ambition = 5;
        return id;
    }
    void GiveItemWithEffect(int person, int slot, int item, int effect) {
        // The item is reset to a default record first, so that only its effect field can matter.
        itemDefs[item] = ItemDef{};
        itemDefs[item].effect = effect;
        personItems[person].held[slot] = item;
    }

    ItemDef savedItems[kItemSlots];
    TestWorld world;
    int house = 0;
    int castle = 0;
    int daimyo = 0;
};

TEST_F(MonthlyActionPoints, LoyaltyScalesTheBase) {
    struct Case {
        int affinity;
        int expected;
    };
    // Halving truncates towards zero: 49 and 51 both keep 50 %.
    const Case cases[] = {{50, 87}, {49, 87}, {51, 87}, {100, 131}, {200, 218}, {0, 50}};
    // The expected values fit 175 × (50 + (affinity − 50) / 2) / 100 with truncation. An affinity
    // of 100 gives 75 % and 131, 200 gives 125 % and 218, and 0 gives 25 % and 43, which the floor
    // lifts to 50.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.affinity);
        // Each case uses a fresh worker, so the case's affinity is the only one set for him.
        int worker = AddWorker(daimyo);
        affinity[worker][daimyo] = c.affinity;
        ComputeMonthlyActionPoints(worker);
        EXPECT_EQ(persons[worker].actionPoints, c.expected);
    }
}

TEST_F(MonthlyActionPoints, MasterlessPersonWorksAtFullFactor) {
    int worker = AddWorker(0);
    ComputeMonthlyActionPoints(worker);
    // Without a superior the factor is the full 125 %, so 175 × 125 / 100 = 218.
    EXPECT_EQ(persons[worker].actionPoints, 218);
}

TEST_F(MonthlyActionPoints, TheDispatchingMasterCountsBeforeTheSuperior) {
    int master = world.AddPerson(house, castle, statusCastleLord, {.superior = daimyo});
    int worker = AddWorker(daimyo);
    // The affinity of 50 to the dispatching master decides, giving 87, even though his affinity to
    // the daimyo, his superior, is 200.
    persons[worker].dispatchingMaster = master;
    affinity[worker][daimyo] = 200;
    affinity[worker][master] = 50;
    ComputeMonthlyActionPoints(worker);
    EXPECT_EQ(persons[worker].actionPoints, 87);
}

TEST_F(MonthlyActionPoints, FloorOf50AndCapOf400) {
    int weak = world.AddPerson(0, castle, statusMasterless, {.politics = 0, .stamina = 10});
    persons[weak].ambition = 1;
    // Stamina 10 / 3 = 3 plus 5 for ambition 1 plus 0 for politics makes 8, and 8 × 125 / 100 =
    // 10, which is lifted to the floor of 50.
    ComputeMonthlyActionPoints(weak);
    EXPECT_EQ(persons[weak].actionPoints, 50);

    // The cap is the clamp's, which the month end and the scenario's
    // preparation run on the person afterwards.
    int strong = world.AddPerson(0, castle, statusMasterless, {.politics = 200, .stamina = 9999});
    ComputeMonthlyActionPoints(strong);
    // The routine by itself leaves 3458 × 125 / 100 = 4322, above 400, and only ClampPersonValues
    // brings it down.
    EXPECT_EQ(persons[strong].actionPoints, (3333 + 25 + 100) * 125 / 100);
    ClampPersonValues(strong);
    EXPECT_EQ(persons[strong].actionPoints, 400);
}

// The month's points are all the routine writes: whatever else of the
// person lies out of range waits for his clamp.
TEST_F(MonthlyActionPoints, OnlyThePointsAreWritten) {
    // These values are left exactly as set, and only actionPoints changes.
    int worker = AddWorker(0);
    persons[worker].gold = 60000;
    persons[worker].discontent = 230;
    persons[worker].troops = 0;
    persons[worker].training = 80;
    ComputeMonthlyActionPoints(worker);
    EXPECT_EQ(persons[worker].actionPoints, 218);
    EXPECT_EQ(persons[worker].gold, 60000);
    EXPECT_EQ(persons[worker].discontent, 230);
    EXPECT_EQ(persons[worker].training, 80);
}

TEST_F(MonthlyActionPoints, DiligenceEffectsAddAfterTheFloor) {
    int weak = world.AddPerson(0, castle, statusMasterless, {.politics = 0, .stamina = 10});
    persons[weak].ambition = 1;
    // The diligence effect adds 40 after the floor, so 10 is lifted to 50 and then becomes 90.
    GiveItemWithEffect(weak, 0, 1, kEffectDiligence);
    ComputeMonthlyActionPoints(weak);
    EXPECT_EQ(persons[weak].actionPoints, 90);
    // Both held items count: 50 + 40 for diligence + 20 for steady service makes 110.
    GiveItemWithEffect(weak, 1, 2, kEffectSteadyService);
    ComputeMonthlyActionPoints(weak);
    EXPECT_EQ(persons[weak].actionPoints, 110);
}

// --- wishes ------------------------------------------------------------------------

// The person serves the head of his own house; another house bids for him.
class Wishes : public ::testing::Test {
protected:
    // Each house has a daimyo as head at its own castle, and the person is a retainer of his own
    // house's head.
    void SetUp() override {
        ownHouse = world.AddHouse();
        otherHouse = world.AddHouse();
        int ownCastle = world.AddCastle(ownHouse);
        int otherCastle = world.AddCastle(otherHouse);
        ownLord = world.AddPerson(ownHouse, ownCastle, statusDaimyo);
        otherHead = world.AddPerson(otherHouse, otherCastle, statusDaimyo);
        person = world.AddPerson(ownHouse, ownCastle, statusRetainer, {.superior = ownLord});
    }

    void SetAbilities(int id, int leadership, int valor, int intellect, int politics, int martialArts) {
        Person& p = persons[id];
        p.leadership = leadership;
        p.valor = valor;
        p.intellect = intellect;
        p.politics = politics;
        p.martialArts = martialArts;
    }

    TestWorld world;
    int ownHouse = 0;
    int otherHouse = 0;
    int ownLord = 0;
    int otherHead = 0;
    int person = 0;
};

// Lord 0 and house 0 mean nobody and no house: they offer nothing, where
// reading them as slots would set the nameless officer's abilities (60 and
// more at every level of his rule) against a weak person's.
TEST_F(Wishes, NobodyAndNoHouseOfferNothing) {
    // SetNamelessCommanderAbilities fills slot 0's abilities, so reading lord 0 or house 0 as a
    // real slot would find values above the person's 20.
    SetNamelessCommanderAbilities();
    SetAbilities(person, 20, 20, 20, 20, 20);
    const int masterless = world.AddPerson(0, 1, statusMasterless);
    SetAbilities(masterless, 20, 20, 20, 20, 20);
    const int headless = world.AddHouse();
    world.AddCastle(headless);
    struct Case {
        const char* what;
        int wish;
        int who;
    };
    const Case cases[] = {
        {"best ability", wishBestAbility, person},
        {"total", wishTotalAbility, person},
        {"leadership", wishLeadership, person},
        {"infantry", wishInfantry, person},
        {"best ability, masterless", wishBestAbility, masterless},
        {"valor, masterless", wishValor, masterless},
    };
    for (const Case& c : cases) {
        persons[c.who].wish = c.wish;
        // Both the plain rating and the personal rating (last argument 1) give 0 for lord 0.
        EXPECT_EQ(RateLordForWish(c.who, 0, 0), 0) << c.what;
        EXPECT_EQ(RateLordForWish(c.who, 0, 1), 0) << c.what;
        EXPECT_EQ(IsWishMetByHouse(c.who, 0), 0) << c.what;
        // A house with no head offers nothing, just as house 0 does.
        EXPECT_EQ(IsWishMetByHouse(c.who, headless), 0) << c.what << ", a house with no head";
    }
    // A masterless person has no own lord to outdo: a head who offers more
    // than he has meets his wish.
    persons[masterless].wish = wishValor;
    EXPECT_EQ(IsWishMetByHouse(masterless, otherHouse), 1);
}

TEST_F(Wishes, BestAbilityAndTotal) {
    SetAbilities(person, 70, 90, 90, 10, 40);
    // Valor and intellect tie at 90, and valor wins by coming first; the total is 70 + 90 + 90 +
    // 10 + 40 = 300.
    EXPECT_EQ(GetBestAbility(person), abilityValor);  // ties go to the earlier ability
    EXPECT_EQ(GetAbilityTotal(person), 300);
    SetAbilities(person, 10, 10, 10, 10, 11);
    EXPECT_EQ(GetBestAbility(person), abilityMartialArts);
    persons[person].aptitude[0] = aptitudeB;
    // For the infantry ability, the value read is aptitude[0], not one of the five abilities.
    EXPECT_EQ(GetAbilityValue(person, abilityInfantry), aptitudeB);
}

struct RateCase {
    const char* what;
    int wish;
    int personal;
    int expected;
};

TEST_F(Wishes, RateLordForEachWish) {
    // The person's total is 60 + 80 + 50 + 40 + 30 = 260 with valor 80 as his best, and the lord's
    // is 90 + 80 + 20 + 70 + 40 = 300.
    SetAbilities(person, 60, 80, 50, 40, 30);   // best valor, total 260
    SetAbilities(ownLord, 90, 80, 20, 70, 40);  // total 300
    persons[person].fame = 300;
    persons[person].notoriety = 100;
    persons[ownLord].fame = 500;
    persons[ownLord].notoriety = 200;
    persons[person].achievement = 400;
    persons[ownLord].achievement = 900;
    houses[ownHouse].fame = 1000;
    houses[ownHouse].castleCount = 5;

    // Each ability wish returns the lord's value when it is not below the person's: valor 80
    // against 80 passes, and intellect 20 against 50 gives 0. The total wish gives the surplus of
    // 300 − 260 = 40. Personal house fame gives the lord's fame less notoriety, 500 − 200 = 300,
    // which beats the person's 300 − 100 = 200. Personal size gives the lord's achievement, 900
    // against 400. The martial arts case expects the lord's martialArts of 40 against the person's
    // 30.
    const RateCase cases[] = {
        {"house fame", wishHouseFame, 0, 1000},
        {"own fame net of notoriety", wishHouseFame, 1, 300},
        {"best ability matched", wishBestAbility, 0, 80},
        {"total beyond his own", wishTotalAbility, 0, 40},
        {"castles of the house", wishHouseSize, 0, 5},
        {"total merit", wishHouseSize, 1, 900},
        {"leadership", wishLeadership, 0, 90},
        {"valor", wishValor, 0, 80},
        {"intellect below his", wishIntellect, 0, 0},
        {"politics", wishPolitics, 0, 70},
        {"martial arts", wishInfantry, 0, 40},
        {"no wish", wishNone, 0, 0},
        {"unknown wish", 10, 0, 0},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.what);
        persons[person].wish = c.wish;
        EXPECT_EQ(RateLordForWish(person, ownLord, c.personal), c.expected);
    }
}

TEST_F(Wishes, RateLordFailingEachTest) {
    persons[person].wish = wishHouseFame;
    houses[ownHouse].fame = 999;
    // House fame of 999 fails where 1000 passed.
    EXPECT_EQ(RateLordForWish(person, ownLord, 0), 0);
    persons[person].fame = 500;
    persons[ownLord].fame = 500;
    // His net fame is 500 − 100 = 400 against the lord's 500 − 200 = 300, so the personal rating
    // is 0.
    EXPECT_EQ(RateLordForWish(person, ownLord, 1), 0);

    persons[person].wish = wishTotalAbility;  // a lord weaker than he offers nothing
    SetAbilities(person, 90, 90, 90, 90, 90);
    SetAbilities(ownLord, 50, 50, 50, 50, 50);
    // Both a lower total and an equal one give 0, because the total wish needs a surplus.
    EXPECT_EQ(RateLordForWish(person, ownLord, 0), 0);
    SetAbilities(ownLord, 90, 90, 90, 90, 90);
    EXPECT_EQ(RateLordForWish(person, ownLord, 0), 0);

    persons[person].wish = wishHouseSize;
    houses[ownHouse].castleCount = 4;
    // Four castles fail where five passed.
    EXPECT_EQ(RateLordForWish(person, ownLord, 0), 0);
    persons[person].achievement = persons[ownLord].achievement = 500;
    // Equal achievement of 500 each fails the personal size rating.
    EXPECT_EQ(RateLordForWish(person, ownLord, 1), 0);

    persons[person].wish = wishBestAbility;  // an equal lord still offers it
    // With all five at 90, his best ability is leadership under the tie rule, and the lord's equal
    // 90 is offered.
    EXPECT_EQ(RateLordForWish(person, ownLord, 0), 90);
    persons[ownLord].leadership = 89;
    // One point below his value fails.
    EXPECT_EQ(RateLordForWish(person, ownLord, 0), 0);

    // Lord 0 and an index past the person table both rate 0.
    EXPECT_EQ(RateLordForWish(person, 0, 0), 0);
    EXPECT_EQ(RateLordForWish(person, kPersonSlots, 0), 0);
}

struct MetCase {
    const char* what;
    int wish;
    int personValue, ownLordValue, otherValue;
    int expected;
};

// Each case sets one ability (or the five at once for the total) of the
// person, his own lord and the other house's head.
TEST_F(Wishes, WishMetByAnotherHouse) {
    // The other head must be strictly above both the person and his own lord, so equalling the
    // lord (70 and 70) or the person (70 and 70) fails. The infantry cases need aptitudeA to rank
    // above aptitudeB and aptitudeC, and aptitudeS above aptitudeA.
    const MetCase cases[] = {
        {"leadership above both", wishLeadership, 50, 60, 70, 1},
        {"leadership above him but not his lord", wishLeadership, 50, 70, 70, 0},
        {"leadership not above him", wishLeadership, 70, 10, 70, 0},
        {"valor", wishValor, 50, 60, 70, 1},
        {"intellect", wishIntellect, 50, 80, 70, 0},
        {"politics", wishPolitics, 10, 20, 30, 1},
        {"infantry aptitude", wishInfantry, aptitudeC, aptitudeB, aptitudeA, 1},
        {"infantry aptitude below his lord", wishInfantry, aptitudeC, aptitudeS, aptitudeA, 0},
        {"best ability above both", wishBestAbility, 80, 90, 100, 1},
        {"best ability not above his lord", wishBestAbility, 80, 100, 100, 0},
        {"total above both", wishTotalAbility, 50, 60, 70, 1},
        {"total above him, his lord stronger", wishTotalAbility, 50, 80, 70, 0},
        {"total not above him", wishTotalAbility, 70, 10, 60, 0},
    };
    for (const MetCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All three persons start at 0, so only the case's values decide.
        for (int id : {person, ownLord, otherHead}) SetAbilities(id, 0, 0, 0, 0, 0);
        Person& p = persons[person];
        Person& own = persons[ownLord];
        Person& other = persons[otherHead];
        p.wish = c.wish;
        switch (c.wish) {
            case wishLeadership: p.leadership = c.personValue; own.leadership = c.ownLordValue; other.leadership = c.otherValue; break;
            case wishValor: p.valor = c.personValue; own.valor = c.ownLordValue; other.valor = c.otherValue; break;
            case wishIntellect: p.intellect = c.personValue; own.intellect = c.ownLordValue; other.intellect = c.otherValue; break;
            case wishPolitics: p.politics = c.personValue; own.politics = c.ownLordValue; other.politics = c.otherValue; break;
            case wishInfantry: p.aptitude[0] = c.personValue; own.aptitude[0] = c.ownLordValue; other.aptitude[0] = c.otherValue; break;
            // With the other four abilities at 0, intellect is the best ability of all three
            // persons.
            case wishBestAbility: p.intellect = c.personValue; own.intellect = c.ownLordValue; other.intellect = c.otherValue; break;
            default:
                // The default branch serves the total wish: each of the five abilities gets the
                // value, so each total is five times the listed number.
                SetAbilities(person, c.personValue, c.personValue, c.personValue, c.personValue, c.personValue);
                SetAbilities(ownLord, c.ownLordValue, c.ownLordValue, c.ownLordValue, c.ownLordValue, c.ownLordValue);
                SetAbilities(otherHead, c.otherValue, c.otherValue, c.otherValue, c.otherValue, c.otherValue);
                break;
        }
        EXPECT_EQ(IsWishMetByHouse(person, otherHouse), c.expected);
        // Without a superior only his own value counts.
        p.superior = 0;
        const bool aboveHim = c.otherValue > c.personValue;
        // With only his own value to beat, "leadership above him but not his lord" now passes,
        // while the "not above him" cases still fail.
        EXPECT_EQ(IsWishMetByHouse(person, otherHouse), aboveHim ? 1 : 0);
        p.superior = ownLord;
    }
}

TEST_F(Wishes, FameAndSizeCompareTheHouses) {
    persons[person].wish = wishHouseFame;
    houses[ownHouse].fame = 1000;
    houses[otherHouse].fame = 1001;
    // The other house's fame must strictly exceed the own house's: 1001 passes and 1000 fails.
    EXPECT_EQ(IsWishMetByHouse(person, otherHouse), 1);
    houses[otherHouse].fame = 1000;
    EXPECT_EQ(IsWishMetByHouse(person, otherHouse), 0);

    persons[person].wish = wishHouseSize;
    houses[ownHouse].castleCount = 2;
    houses[otherHouse].castleCount = 3;
    // Castle counts compare the same way: 3 against 2 passes, and an equal 2 fails.
    EXPECT_EQ(IsWishMetByHouse(person, otherHouse), 1);
    houses[otherHouse].castleCount = 2;
    EXPECT_EQ(IsWishMetByHouse(person, otherHouse), 0);

    // A masterless person's own house offers nothing.
    persons[person].house = 0;
    persons[person].superior = 0;
    // With house and superior set to 0, the other house's 2 castles now meet the size wish.
    EXPECT_EQ(IsWishMetByHouse(person, otherHouse), 1);

    persons[person].wish = wishNone;
    // With no wish, no house meets it, and house 0 and kHouseSlots are also rejected.
    EXPECT_EQ(IsWishMetByHouse(person, otherHouse), 0);
    EXPECT_EQ(IsWishMetByHouse(person, 0), 0);
    EXPECT_EQ(IsWishMetByHouse(person, kHouseSlots), 0);
}

}  // namespace
