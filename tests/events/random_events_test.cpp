// The world's own draws at the month end: harvests and disasters over the
// castles, lords breaking away, the player's children coming of age, the
// travelling merchant, the imperial envoy and the local powers' tribute.
#include "events/random_events.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "tests/driver/checked_world_test.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/progress_flags.h"
#include "world/record_upkeep.h"
#include "world/storehouse.h"

namespace random_events_test {

using testing_support::HeadlessGame;
using testing_support::TestWorld;

// Seeds next to each other start the generator on nearly the same first
// draw; spread over the whole range they make a fair sample of months.
uint32_t Spread(uint32_t seed) { return seed * 2654435761u; }

// The first seed from `from` on whose first draw, taken modulo `die`, is `value`.
uint32_t SeedDrawing(int die, int value, uint32_t from = 1) {
    for (uint32_t s = from; s < from + 4000000; ++s) {
        KitSrand(s);
        if (KitRand() % die == value) return s;
    }
    ADD_FAILURE() << "no seed draws " << value << " of " << die;
    return 0;
}

// A headless game whose windows close by themselves, over a fresh world.
class RandomEventsTest : public testing_support::CheckedWorldTest {
protected:
    void SetUp() override {
        HeadlessSetRasterizing(0);
        SilenceSounds();
        KitSrand(1);
    }
    // A test's own world clears the settings: it silences them again.
    static void SilenceSounds() {
        settings.musicOff = 1;
        settings.soundEffectsOff = 1;
    }

    HeadlessGame game_;
    TestWorld world_;
};

// --- harvests and disasters --------------------------------------------------

TEST_F(RandomEventsTest, APoorAndARichHarvestNeverFallInTheSameMonth) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    const int house = world_.AddHouse("榊");
    for (int i = 0; i < 60; ++i) world_.AddCastle(house);
    int poorMonths = 0, richMonths = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        for (int c = 1; c <= 60; ++c) castles[c].harvest = harvestNone;
        KitSrand(Spread(seed));
        RollRegionalDisaster(regionalHarvest);
        int poor = 0, rich = 0;
        for (int c = 1; c <= 60; ++c) {
            poor += castles[c].harvest == harvestPoor;
            rich += castles[c].harvest == harvestRich;
        }
        ASSERT_FALSE(poor > 0 && rich > 0) << "seed " << seed;
        poorMonths += poor > 0;
        richMonths += rich > 0;
    }
    // Both kinds do come, each in about one month of ten.
    EXPECT_GT(poorMonths, 5);
    EXPECT_GT(richMonths, 5);
}

// Every castle hit by an earthquake loses 10 to 25 % of commerce, defence
// and smithing and 40 % of its public order, which then stays at most 100;
// farming is spared. A typhoon takes 5 to 20 % of all five developments.
struct DisasterCase {
    int type;
    int32_t order, orderAfter;
    int lostMin, lostMax;  // percent taken from the struck developments
    bool farmsStruck;
};

class DisasterTest : public RandomEventsTest, public ::testing::WithParamInterface<DisasterCase> {};

TEST_P(DisasterTest, StruckCastlesLoseTheirShareAndTheOthersNothing) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    const DisasterCase& k = GetParam();
    const int house = world_.AddHouse("榊");
    for (int c = 1; c <= kLastCastle - 1; ++c) {
        world_.AddCastle(house);
        castles[c].publicOrder = k.order;
        castles[c].agriculture = castles[c].commerce = castles[c].defense = 1000;
        castles[c].smithing = castles[c].ranch = 1000;
    }
    castles[kLastCastle - 1].exists = 0;  // a slot off the map is never struck
    KitSrand(7);
    ApplyRegionalDisaster(k.type);
    int struck = 0;
    for (int c = 1; c <= kLastCastle - 1; ++c) {
        const Castle& x = castles[c];
        if (x.commerce == 1000) {
            EXPECT_EQ(x.publicOrder, k.order) << c;
            EXPECT_EQ(x.agriculture, 1000) << c;
            continue;
        }
        ++struck;
        EXPECT_NE(c, kLastCastle - 1);
        EXPECT_GE(1000 - x.commerce, 10 * k.lostMin) << c;
        EXPECT_LE(1000 - x.commerce, 10 * k.lostMax) << c;
        EXPECT_EQ(x.defense, x.commerce);
        EXPECT_EQ(x.smithing, x.commerce);
        EXPECT_EQ(x.agriculture, k.farmsStruck ? x.commerce : 1000);
        EXPECT_EQ(x.ranch, k.farmsStruck ? x.commerce : 1000);
        EXPECT_EQ(x.publicOrder, k.orderAfter);
    }
    // One castle in thirty, give or take.
    EXPECT_GE(struck, 3);
    EXPECT_LE(struck, 25);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DisasterTest,
                         ::testing::Values(DisasterCase{disasterEarthquake, 200, 100, 10, 25, false},
                                           DisasterCase{disasterEarthquake, 150, 90, 10, 25, false},
                                           DisasterCase{disasterEarthquake, 50, 30, 10, 25, false},
                                           DisasterCase{disasterTyphoon, 150, 150, 5, 20, true}));

TEST_F(RandomEventsTest, AHarvestMarksTheStruckCastlesAndTheNewYearClearsThem) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    const int house = world_.AddHouse("榊");
    for (int i = 0; i < 200; ++i) world_.AddCastle(house);
    ApplyRegionalDisaster(disasterRichHarvest);
    int rich = 0;
    for (int c = 1; c <= 200; ++c) rich += castles[c].harvest == harvestRich;
    EXPECT_GT(rich, 0);
    gameHeader.month = 1;
    RunTurnRandomEvents();
    for (int c = 1; c <= 200; ++c) ASSERT_EQ(castles[c].harvest, harvestNone) << c;
}

// The tournament may be offered again in every month but its own.
TEST_F(RandomEventsTest, TheTournamentFlagLastsOnlyThroughItsMonth) {
    for (int month : {1, 3, 5, 7, 9, 11}) {
        gameHeader.month = month;
        progressFlags[kTournamentOfferedFlag] = 1;
        RunTurnRandomEvents();
        EXPECT_EQ(progressFlags[kTournamentOfferedFlag], month == 7 ? 1 : 0) << month;
    }
}

// --- lords breaking away -----------------------------------------------------

struct BreakawayCase {
    const char* name;
    int32_t ambition;
    int32_t affinityToLord;
    int32_t fidelity;
    bool mayBreakAway;
};

class BreakawayTest : public RandomEventsTest, public ::testing::WithParamInterface<BreakawayCase> {};

TEST_P(BreakawayTest, OnlyAnAmbitiousLordWithLittleHoldBreaksAway) {
    const BreakawayCase& k = GetParam();
    int breakaways = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        TestWorld world;
        SilenceSounds();
        const int house = world.AddHouse("榊");
        const int seat = world.AddCastle(house);
        const int fort = world.AddCastle(house);
        const int head = world.AddPerson(house, seat, statusDaimyo, {.familyName = "榊", .givenName = "正頼"});
        const int lord = world.AddPerson(house, fort, statusCastleLord,
                                         {.superior = head, .familyName = "楢", .givenName = "兼光"});
        persons[lord].ambition = k.ambition;
        persons[lord].fidelity = k.fidelity;
        affinity[lord][head] = affinity[head][lord] = k.affinityToLord;
        RecomputePosts();
        KitSrand(Spread(seed));
        CheckLordIndependence();
        breakaways += persons[lord].house != house;
    }
    if (k.mayBreakAway) {
        EXPECT_GT(breakaways, 5);
    } else {
        EXPECT_EQ(breakaways, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Lords, BreakawayTest,
                         ::testing::Values(BreakawayCase{"Restless", 10, 0, 1, true},
                                           BreakawayCase{"AmbitionSix", 6, 0, 1, false},
                                           BreakawayCase{"HeldFast", 10, 200, 10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RandomEventsTest, ThePlayerNeverBreaksAwayFromHisOwnLord) {
    const int house = world_.AddHouse("榊");
    const int seat = world_.AddCastle(house);
    const int fort = world_.AddCastle(house);
    const int head = world_.AddPerson(house, seat, statusDaimyo);
    const int player = world_.AddPerson(house, fort, statusCastleLord, {.superior = head});
    persons[player].ambition = 10;
    persons[player].fidelity = 1;
    affinity[player][head] = affinity[head][player] = 0;
    RecomputePosts();
    world_.SetPlayer(player);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        KitSrand(Spread(seed));
        CheckLordIndependence();
    }
    EXPECT_EQ(persons[player].house, house);
}

// --- coming of age -----------------------------------------------------------

// The player 景季, a castle lord of 榊 aged 35 in 1560, with his wife.
class ComingOfAgeTest : public RandomEventsTest {
protected:
    void SetUp() override {
        RandomEventsTest::SetUp();
        house_ = world_.AddHouse("榊");
        seat_ = world_.AddCastle(house_);
        fort_ = world_.AddCastle(house_);
        head_ = world_.AddPerson(house_, seat_, statusDaimyo);
        player_ = world_.AddPerson(house_, fort_, statusCastleLord,
                                   {.superior = head_, .birthYear = 1525, .familyName = "楢", .givenName = "景季"});
        wife_ = world_.AddPerson(house_, fort_, statusRetainer,
                                 {.superior = player_, .sex = sexFemale, .birthYear = 1530});
        persons[player_].spouse = wife_;
        persons[wife_].spouse = player_;
        RecomputePosts();
        world_.SetPlayer(player_);
    }

    // Children of the player already in the world.
    void GiveChildren(int n) {
        for (int i = 0; i < n; ++i) {
            const int c = world_.AddPerson(house_, fort_, statusRetainer, {.superior = player_, .birthYear = 1545});
            persons[c].father = player_;
        }
    }

    // Month-1 checks over the seeds in which a child came.
    int ChildrenComingOver(int seeds) {
        int came = 0;
        for (uint32_t seed = 1; seed <= static_cast<uint32_t>(seeds); ++seed) {
            const int before = CountChildrenOf(player_);
            KitSrand(Spread(seed));
            CheckChildComingOfAge();
            came += CountChildrenOf(player_) - before;
        }
        return came;
    }

    int house_ = 0, seat_ = 0, fort_ = 0, head_ = 0, player_ = 0, wife_ = 0;
};

TEST_F(ComingOfAgeTest, AFirstChildComesWithoutADrawAndServesHisParent) {
    gameHeader.births = 2;
    CheckChildComingOfAge();
    ASSERT_EQ(CountChildrenOf(player_), 1);
    int child = 0;
    for (int p = kFirstGenericPerson; p <= kLastGenericPerson && child == 0; ++p) {
        if (persons[p].father == player_) child = p;
    }
    ASSERT_GT(child, 0);
    const Person& c = persons[child];
    EXPECT_EQ(c.state, personActive);
    EXPECT_EQ(c.sex, sexFemale);
    EXPECT_EQ(c.mother, wife_);
    EXPECT_EQ(c.house, house_);
    EXPECT_EQ(c.location, fort_);
    EXPECT_EQ(c.homeCastle, fort_);
    EXPECT_EQ(c.status, statusRetainer);
    EXPECT_EQ(c.superior, player_);
    EXPECT_EQ(c.birthYear, 1548);
    EXPECT_EQ(affinity[player_][child], 85);
    EXPECT_EQ(affinity[child][player_], 85);
}

struct ParentCase {
    const char* name;
    int children;
    int32_t birthYear;
    int youngParentRule;
    int status;
    bool mayGetChild;
};

class ParentTest : public ComingOfAgeTest, public ::testing::WithParamInterface<ParentCase> {};

TEST_P(ParentTest, WhoGetsAnotherChild) {
    const ParentCase& k = GetParam();
    GiveChildren(k.children);
    persons[player_].birthYear = k.birthYear;
    persons[player_].status = k.status;
    gameHeader.youngParentBirths = k.youngParentRule;
    const int came = ChildrenComingOver(40);
    if (k.mayGetChild) {
        EXPECT_GT(came, 0);
    } else {
        EXPECT_EQ(came, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parents, ParentTest,
    ::testing::Values(ParentCase{"FifthChildMayCome", 5, 1525, 0, statusCastleLord, true},
                      ParentCase{"SixthChildIsTheLast", 6, 1525, 0, statusCastleLord, false},
                      ParentCase{"TwentyNineIsTooYoung", 0, 1531, 0, statusCastleLord, false},
                      ParentCase{"YoungParentRule", 0, 1531, 1, statusCastleLord, true},
                      ParentCase{"MasterlessNever", 0, 1525, 0, statusMasterless, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComingOfAgeTest, NoChildComesWhenTheRuleForbidsBirths) {
    gameHeader.births = 3;
    gameHeader.month = 1;
    RunTurnRandomEvents();
    EXPECT_EQ(CountChildrenOf(player_), 0);
}

// --- the merchant ------------------------------------------------------------

// The merchant's find is drawn from the rare kinds (horse and above) that
// nobody carries and the storehouse has room for; 111 when none turns up,
// and nothing at all when even 111 is full.
struct FindCase {
    const char* name;
    int32_t rareKind;       // the kind of every item but 111, 0 none rare
    int32_t fallbackStock;  // storehouse count of item 111
    int expectedItem;       // 0 nothing sold, -1 some rare item other than 111
};

class MerchantFindTest : public RandomEventsTest, public ::testing::WithParamInterface<FindCase> {
protected:
    // The item definitions are master data the whole run shares.
    void SetUp() override {
        RandomEventsTest::SetUp();
        std::memcpy(savedDefs_, itemDefs, sizeof itemDefs);
    }
    void TearDown() override {
        RandomEventsTest::TearDown();
        std::memcpy(itemDefs, savedDefs_, sizeof itemDefs);
    }

    ItemDef savedDefs_[kItemSlots];
};

TEST_P(MerchantFindTest, WhatTheMerchantSells) {
    const FindCase& k = GetParam();
    const int house = world_.AddHouse("榊");
    const int seat = world_.AddCastle(house);
    const int buyer = world_.AddPerson(house, seat, statusDaimyo);
    for (int i = 1; i < kItemIdEnd; ++i) itemDefs[i].kind = k.rareKind == 0 ? itemArmour : k.rareKind;
    // Below the rare kinds, and so never drawn, whatever the case.
    itemDefs[kMerchantFallbackItem].kind = itemWeapon;
    storehouse[kMerchantFallbackItem] = k.fallbackStock;
    // The one rare item carried by someone, the other full in the store.
    persons[buyer].gold = 5000;
    personItems[buyer].held[0] = 20;
    storehouse[21] = kStorehouseCap;

    const int item = SellMerchantFind(buyer);
    if (k.expectedItem >= 0) {
        EXPECT_EQ(item, k.expectedItem);
    } else {
        EXPECT_GT(item, 0);
        EXPECT_NE(item, kMerchantFallbackItem);
        EXPECT_NE(item, 20);
        EXPECT_NE(item, 21);
    }
    EXPECT_EQ(persons[buyer].gold, item > 0 ? 3000 : 5000);
    if (item > 0) {
        EXPECT_EQ(storehouse[item], item == kMerchantFallbackItem ? k.fallbackStock + 1 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Finds, MerchantFindTest,
                         ::testing::Values(FindCase{"ARareItem", itemTeaUtensil, 0, -1},
                                           FindCase{"NothingRare", 0, 98, kMerchantFallbackItem},
                                           FindCase{"FallbackFull", 0, kStorehouseCap, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RandomEventsTest, TheMerchantNeverComesToAPlayerWith1999Gold) {
    const int house = world_.AddHouse("榊");
    const int seat = world_.AddCastle(house);
    const int player = world_.AddPerson(house, seat, statusDaimyo);
    world_.SetPlayer(player);
    persons[player].gold = 1999;
    // A draw that would bring him to a player who can pay.
    KitSrand(SeedDrawing(2500, 2499));
    RunMerchantVisit();
    EXPECT_EQ(persons[player].gold, 1999);
    // The draw was left to whatever comes next.
    KitSrand(SeedDrawing(2500, 2499));
    EXPECT_EQ(KitRand() % 2500, 2499);
}

// With nobody playing a person (an unattended game) the player's events have
// nobody to fall on: not even the nameless officer, though he is old enough,
// serves a house and holds the merchant's price (the nameless buyer is paid
// for his trading). No child comes of age, no merchant comes, and neither
// event takes a draw.
TEST_F(RandomEventsTest, WithoutAPlayersPersonNoChildComesOfAgeAndNoMerchantCalls) {
    const int house = world_.AddHouse("榊");
    const int seat = world_.AddCastle(house);
    world_.AddPerson(house, seat, statusDaimyo);
    gameHeader.playerPerson = 0;
    Person& nameless = persons[kNamelessPerson];
    nameless.gold = 5000;
    nameless.status = statusRetainer;
    nameless.house = house;
    nameless.location = nameless.homeCastle = seat;
    nameless.birthYear = gameHeader.year - 40;
    const struct {
        const char* what;
        void (*event)();
    } events[] = {{"coming of age", CheckChildComingOfAge}, {"merchant", RunMerchantVisit}};
    for (const auto& e : events) {
        SCOPED_TRACE(e.what);
        int32_t personsBefore = 0;
        for (int p = 1; p < kPersonSlots; ++p) personsBefore += persons[p].state == personActive ? 1 : 0;
        KitSrand(SeedDrawing(2500, 2499));
        e.event();
        int32_t personsAfter = 0;
        for (int p = 1; p < kPersonSlots; ++p) personsAfter += persons[p].state == personActive ? 1 : 0;
        EXPECT_EQ(personsAfter, personsBefore);
        EXPECT_EQ(KitRand() % 2500, 2499) << "no draw taken";
        for (int item = 1; item < kItemSlots; ++item) EXPECT_EQ(storehouse[item], 0) << item;
        EXPECT_EQ(nameless.gold, 5000);
    }
}

// --- the imperial envoy ------------------------------------------------------

// 榊 and 楓 both serve the court; the court is the second local power.
class EnvoyTest : public RandomEventsTest {
protected:
    void SetUp() override {
        RandomEventsTest::SetUp();
        localPowers[1].kind = powerMerchants;
        localPowers[2].kind = powerCourt;
        first_ = world_.AddHouse("榊");
        second_ = world_.AddHouse("楓");
        seat_ = world_.AddCastle(first_);
        fort_ = world_.AddCastle(first_);
        other_ = world_.AddCastle(second_);
        head_ = world_.AddPerson(first_, seat_, statusDaimyo);
        lord_ = world_.AddPerson(first_, fort_, statusCastleLord, {.superior = head_});
        retainer_ = world_.AddPerson(first_, fort_, statusRetainer, {.superior = lord_});
        lent_ = world_.AddPerson(first_, fort_, statusRetainer, {.superior = lord_});
        persons[lent_].dispatchingMaster = head_;
        world_.AddPerson(second_, other_, statusDaimyo);
        RecomputePosts();
        // RecomputePosts takes the master back; the loan is set again for the goodwill.
        persons[lent_].superior = lord_;
        persons[lent_].dispatchingMaster = head_;
    }

    void Serve(int house, int32_t friendship, int32_t contribution) {
        powerRelations[house][2].friendship = friendship;
        powerRelations[house][2].contribution = contribution;
    }

    int first_ = 0, second_ = 0, seat_ = 0, fort_ = 0, other_ = 0;
    int head_ = 0, lord_ = 0, retainer_ = 0, lent_ = 0;
};

struct EligibilityCase {
    const char* name;
    int32_t firstFriendship, firstContribution, firstCooldown;
    int32_t secondContribution;
    int expected;  // 1 the first house, 2 the second, 0 none
};

class EnvoyEligibilityTest : public EnvoyTest, public ::testing::WithParamInterface<EligibilityCase> {};

TEST_P(EnvoyEligibilityTest, TheHouseThatServedTheCourtBest) {
    partialWorld_ = true;  // its local power has no seat
    const EligibilityCase& k = GetParam();
    Serve(first_, k.firstFriendship, k.firstContribution);
    houses[first_].envoyCooldown = k.firstCooldown;
    Serve(second_, 150, k.secondContribution);
    ASSERT_EQ(FindCourtPower(), 2);
    const int expected = k.expected == 1 ? first_ : (k.expected == 2 ? second_ : 0);
    EXPECT_EQ(FindEnvoyHouse(2), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Houses, EnvoyEligibilityTest,
    ::testing::Values(EligibilityCase{"Contribution99", 150, 99, 0, 99, 0},
                      EligibilityCase{"Contribution100", 150, 100, 0, 99, 1},
                      EligibilityCase{"Friendship99", 99, 500, 0, 99, 0},
                      EligibilityCase{"HighestContribution", 150, 400, 0, 500, 2},
                      EligibilityCase{"TiesToTheLowerId", 150, 500, 0, 500, 1},
                      EligibilityCase{"VisitedRecently", 150, 900, 1, 500, 2},
                      EligibilityCase{"CooldownRunOut", 150, 900, 0, 500, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// With contribution 1000 the envoy comes on draws 0 to 1000 of 10000.
TEST_F(EnvoyTest, AContributionOf1000BringsTheEnvoyOnDrawsUpTo1000) {
    partialWorld_ = true;  // its local power has no seat
    for (int draw : {1000, 1001}) {
        Serve(first_, 150, 1000);
        houses[first_].envoyCooldown = 0;
        KitSrand(SeedDrawing(10000, draw));
        RunImperialEnvoyVisit();
        EXPECT_EQ(houses[first_].envoyCooldown, draw <= 1000 ? kEnvoyCooldown : 0) << draw;
    }
}

TEST_F(EnvoyTest, TheVisitHonoursTheHouseAndWarmsEveryMemberToHisLord) {
    partialWorld_ = true;  // its local power has no seat
    Serve(first_, 150, 1000);
    houses[first_].fame = 9900;
    persons[head_].fame = 500;
    castles[seat_].gold = 1000;
    affinity[retainer_][lord_] = affinity[lord_][retainer_] = 60;
    affinity[lent_][head_] = affinity[head_][lent_] = 70;
    affinity[lent_][lord_] = 50;
    affinity[lord_][head_] = 80;
    GrantImperialEnvoy(first_, 2);
    EXPECT_EQ(powerRelations[first_][2].contribution, 900);
    EXPECT_EQ(houses[first_].fame, 10000);
    EXPECT_EQ(houses[first_].envoyCooldown, kEnvoyCooldown);
    EXPECT_EQ(persons[head_].fame, 800);
    EXPECT_EQ(castles[seat_].gold, 6000);
    EXPECT_EQ(affinity[retainer_][lord_], 70);
    EXPECT_EQ(affinity[lord_][retainer_], 70);
    // One lent out warms to the master who lent him, not to his superior.
    EXPECT_EQ(affinity[lent_][head_], 80);
    EXPECT_EQ(affinity[head_][lent_], 80);
    EXPECT_EQ(affinity[lent_][lord_], 50);
    EXPECT_EQ(affinity[lord_][head_], 90);
    // The contribution never goes below nothing.
    powerRelations[first_][2].contribution = 60;
    GrantImperialEnvoy(first_, 2);
    EXPECT_EQ(powerRelations[first_][2].contribution, 0);
}

// A member counts by his house, whatever his state: a boy of the house not yet
// of age, already placed under the castle lord, warms to him as the others do.
TEST_F(EnvoyTest, TheVisitWarmsAMemberNotYetInPlayToo) {
    partialWorld_ = true;  // its local power has no seat; the boy is placed by hand
    const int boy = world_.AddPerson(first_, fort_, statusRetainer, {.superior = lord_});
    persons[boy].state = personChild;
    affinity[boy][lord_] = affinity[lord_][boy] = 40;
    Serve(first_, 150, 1000);
    GrantImperialEnvoy(first_, 2);
    EXPECT_EQ(affinity[boy][lord_], 50);
    EXPECT_EQ(affinity[lord_][boy], 50);
}

// --- the local powers' tribute -----------------------------------------------

struct GoodsCase {
    int kind;
    int32_t goods[6];
};

// The envoy visits 榊, played once by the computer in every part and once
// with the player in each: only the player's own house sees the envoy
// received; what the visit gives and to whom is the same whoever plays.
TEST_F(EnvoyTest, TheVisitGivesTheSameWhoeverThePlayerIs) {
    partialWorld_ = true;  // its local power has no seat
    enum Part { nobody, head, lord, retainer, lent, otherHead };
    const char* const names[] = {"nobody", "the head", "a castle lord", "a retainer", "an officer lent out",
                                 "the head of the other house"};
    std::vector<int32_t> computer;
    for (int part = nobody; part <= otherHead; ++part) {
        SCOPED_TRACE(names[part]);
        world_ = TestWorld();
        SetUp();
        Serve(first_, 150, 1000);
        const int players[] = {0, head_, lord_, retainer_, lent_, lent_ + 1};
        ASSERT_EQ(persons[players[otherHead]].house, second_);
        world_.SetPlayer(players[part]);
        KitSrand(SeedDrawing(10000, 0));
        const bool received = testing_support::ShowsTextWhile("朝廷より勅使が参りました", RunImperialEnvoyVisit);
        EXPECT_EQ(received, part != nobody && part != otherHead);
        const std::vector<int32_t> given = {powerRelations[first_][2].contribution, houses[first_].fame,
                                            houses[first_].envoyCooldown, persons[head_].fame,
                                            castles[seat_].gold, affinity[retainer_][lord_],
                                            affinity[lent_][head_], affinity[lord_][head_]};
        if (part == nobody) computer = given;
        EXPECT_EQ(given, computer);
        EXPECT_EQ(gameHeader.playerPerson, players[part]);
    }
}

TEST(TributeGoods, EachKindSendsItsOwnGoodsOnTheDie) {
    const GoodsCase cases[] = {
        {powerLocalSamurai, {tributeRice, tributeHorses, tributeRice, tributeRice, tributeHorses, tributeRice}},
        {powerMerchants, {tributeGuns, tributeHorses, tributeRice, tributeGuns, tributeHorses, tributeGuns}},
        {powerMonks, {tributeRice, tributeHorses, tributeGuns, tributeRice, tributeHorses, tributeGuns}},
    };
    for (const GoodsCase& k : cases) {
        for (int d = 0; d < 6; ++d) EXPECT_EQ(TributeGoodsOf(k.kind, d), k.goods[d]) << k.kind << " " << d;
    }
    for (int kind : {powerNone, powerCourt, powerNinja, powerPirates}) EXPECT_EQ(TributeGoodsOf(kind, 0), -1);
}

TEST(TributeGoods, BaseAmountsGrowWithTheScaleAndMerchantsGiveAQuarterMore) {
    struct AmountCase {
        int kind, goods, scale, amount;
    };
    const AmountCase cases[] = {
        {powerLocalSamurai, tributeRice, 4, 9000}, {powerMonks, tributeHorses, 4, 1800},
        {powerMonks, tributeGuns, 4, 1100},        {powerMerchants, tributeRice, 4, 11250},
        {powerMerchants, tributeGuns, 2, 1000},
    };
    for (const AmountCase& k : cases) EXPECT_EQ(TributeBaseAmount(k.kind, k.goods, k.scale), k.amount) << k.amount;
}

// A band of local samurai at scale 4 beside the player's castle: whether and
// what it pays on the draws of one offer.
class TributeTest : public RandomEventsTest {
protected:
    void SetUp() override {
        RandomEventsTest::SetUp();
        house_ = world_.AddHouse("榊");
        castle_ = world_.AddCastle(house_);
        head_ = world_.AddPerson(house_, castle_, statusDaimyo);
        world_.SetPlayer(head_);
        localPowers[1].kind = powerLocalSamurai;
        localPowers[1].scale = 4;
        localPowers[1].location = castle_;
    }

    int house_ = 0, castle_ = 0, head_ = 0;
};

TEST_F(TributeTest, FriendshipBelow100PaysNothingAndFriendshipSetsTheOdds) {
    struct OddsCase {
        int32_t friendship;
        int draw;
        bool pays;
    };
    const OddsCase cases[] = {{99, 0, false}, {100, 100, true}, {100, 101, false}, {200, 200, true}, {200, 201, false}};
    for (const OddsCase& k : cases) {
        castles[castle_].provisions = 0;
        castles[castle_].horses = 0;
        powerRelations[house_][1].friendship = k.friendship;
        KitSrand(SeedDrawing(1000, k.draw));
        OfferLocalPowerTribute(1);
        const bool paid = castles[castle_].provisions > 0 || castles[castle_].horses > 0;
        EXPECT_EQ(paid, k.pays) << k.friendship << " " << k.draw;
    }
}

TEST_F(TributeTest, ThePaymentIsTheBaseTimesTheFriendlyShare) {
    powerRelations[house_][1].friendship = 200;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        castles[castle_].provisions = 0;
        castles[castle_].horses = 0;
        KitSrand(Spread(seed));
        OfferLocalPowerTribute(1);
        const int rice = castles[castle_].provisions, horses = castles[castle_].horses;
        if (rice == 0 && horses == 0) continue;
        ASSERT_TRUE(rice == 0 || horses == 0);
        // Scale 4: 9000 rice or 1800 horses, times 125 % to 155 %.
        const int base = rice > 0 ? 9000 : 1800;
        const int got = rice > 0 ? rice : horses;
        EXPECT_GE(got, base * 125 / 100) << seed;
        EXPECT_LE(got, base * 155 / 100) << seed;
    }
}

TEST_F(TributeTest, OnlyTheCastlesOwnerIsPaidAndAnOwnerlessCastleNothing) {
    partialWorld_ = true;  // the test builds its houses' posts by hand
    powerRelations[house_][1].friendship = 200;
    castles[castle_].house = 0;
    castles[castle_].provisions = castles[castle_].horses = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        KitSrand(Spread(seed));
        OfferLocalPowerTribute(1);
    }
    EXPECT_EQ(castles[castle_].provisions + castles[castle_].horses, 0);
}

// The band moves to 榊's second castle and pays it, played once by the
// computer and once with the player in each place: the player hears of it as
// the castle's lord, its corps commander, or the daimyo who rules it with no
// corps commander between; what is paid is the same whoever plays.
TEST_F(TributeTest, ThePlayerWhoHoldsTheCastleHearsOfTheTributeAndItIsTheSame) {
    enum Part { nobody, head, lord, commander, retainer };
    enum Hold { direct, byLord, inCorps };  // ruled by the daimyo, by its own lord, by a lord in a corps
    struct Case {
        const char* name;
        Hold hold;
        Part part;
        bool hears;
    };
    const Case cases[] = {
        {"nobody", byLord, nobody, false},
        {"the daimyo ruling it directly", direct, head, true},
        {"the daimyo over its own lord", byLord, head, true},
        {"its lord", byLord, lord, true},
        {"a retainer of its lord", byLord, retainer, false},
        {"its corps commander", inCorps, commander, true},
        {"the daimyo over a corps", inCorps, head, false},
        {"its lord in a corps", inCorps, lord, true},
    };
    int32_t computer = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world_ = TestWorld();
        SetUp();
        SilenceSounds();
        const int fort = world_.AddCastle(house_);
        const int base = world_.AddCastle(house_);
        localPowers[1].location = fort;
        const int commanderId = world_.AddPerson(house_, base, statusCorpsCommander, {.superior = head_});
        world_.AssignCorps(base, commanderId);
        int lordId = 0, retainerId = 0;
        if (c.hold != direct) {
            lordId = world_.AddPerson(house_, fort, statusCastleLord, {.superior = head_});
            retainerId = world_.AddPerson(house_, fort, statusRetainer, {.superior = lordId});
        }
        if (c.hold == inCorps) {
            world_.AssignCorps(fort, commanderId);
            persons[lordId].superior = commanderId;
        }
        RecomputePosts();
        ASSERT_EQ(castles[fort].lord, lordId);
        ASSERT_EQ(castles[fort].corpsCommander, c.hold == inCorps ? commanderId : 0);
        const int players[] = {0, head_, lordId, commanderId, retainerId};
        world_.SetPlayer(players[c.part]);
        powerRelations[house_][1].friendship = 200;
        KitSrand(SeedDrawing(1000, 0));
        const bool heard = testing_support::ShowsTextWhile("献上しました", [] { OfferLocalPowerTribute(1); });
        EXPECT_EQ(heard, c.hears);
        const int32_t paid = castles[fort].provisions + castles[fort].horses;
        EXPECT_GT(paid, 0);
        if (computer < 0) computer = paid;
        EXPECT_EQ(paid, computer);
    }
}

}  // namespace random_events_test
