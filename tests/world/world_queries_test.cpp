#include <gtest/gtest.h>

#include <cstring>

#include "shell/ui_state.h"
#include "tests/driver/test_world.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace {

using testing_support::PersonTraits;
using testing_support::TestWorld;

// The master tables are not part of the test world: each test writes the few
// rows it needs and the tables are put back as they were afterwards.
class MasterRows : public ::testing::Test {
protected:
    void SetUp() override {
        std::memcpy(savedItems_, itemDefs, sizeof itemDefs);
        std::memcpy(savedEffects_, effectDefs, sizeof effectDefs);
        std::memset(itemDefs, 0, sizeof itemDefs);
        std::memset(effectDefs, 0, sizeof effectDefs);
    }
    void TearDown() override {
        std::memcpy(itemDefs, savedItems_, sizeof itemDefs);
        std::memcpy(effectDefs, savedEffects_, sizeof effectDefs);
    }

    static void DefineItem(int id, int stat, int bonus) {
        itemDefs[id].kind = itemWeapon;
        itemDefs[id].stat = stat;
        itemDefs[id].bonus = bonus;
    }

    TestWorld world;

private:
    ItemDef savedItems_[kItemSlots];
    EffectDef savedEffects_[kEffectSlots];
};

TEST(WorldQueriesArithmetic, DistancesAreSumsOfDifferences) {
    EXPECT_EQ(ManhattanDistance(3, 4, 0, 0), 7);
    EXPECT_EQ(ManhattanDistance(-2, 5, 4, -1), 12);
    EXPECT_EQ(ManhattanDistance(10, 10, 10, 10), 0);
    EXPECT_EQ(AbsDifference(3, 10), 7);
    EXPECT_EQ(AbsDifference(10, 3), 7);
    EXPECT_EQ(AbsDifference(-4, 4), 8);
}

TEST(WorldQueriesArithmetic, BattleMapCellUnderPixel) {
    EXPECT_EQ(GetBattleMapCellAtPixel(40, 70), 47);
    EXPECT_EQ(GetBattleMapCellAtPixel(0, 0), 0);
    EXPECT_EQ(GetBattleMapCellAtPixel(735, 31), 22);
    EXPECT_EQ(GetBattleMapCellAtPixel(0, 32), 23);
    EXPECT_EQ(GetBattleMapCellAtPixel(100, -1), 0);
    EXPECT_EQ(GetBattleMapCellAtPixel(100, -400), 0);
}

class CanUnitUseTacticTest : public MasterRows {
protected:
    static const int kEffect = 40;
    static const int kUnit = 3;

    static void Officer(int slot, int troopType, int soldiers = 500, int status = slotOnField) {
        OfficerSlot& s = battleUnits[kUnit].slot[slot];
        s.troopType = troopType;
        s.soldiers = soldiers;
        s.status = status;
    }
};

TEST_F(CanUnitUseTacticTest, TroopClassDecidesTheTroopTypes) {
    // Allowed troop types 0 foot .. 5 mounted guns, one digit each.
    struct Case { int troopClass; const char* allowed; };
    const Case cases[] = {
        {troopClassAny, "111111"},
        {troopClassFoot, "100000"},
        {troopClassCavalry, "001001"},
        {troopClassArchers, "010010"},
        {troopClassGuns, "000101"},
        {troopClassNaval, "000010"},
        {troopClassFootCavalryNaval, "101011"},
        {troopClassMountedGuns, "000001"},
        {8, "111111"},
        {-1, "111111"},
    };
    for (const Case& c : cases) {
        effectDefs[kEffect].troopClass = c.troopClass;
        for (int type = troopFoot; type <= troopMountedGuns; ++type) {
            Officer(1, type);
            EXPECT_EQ(CanUnitUseTactic(kUnit, 1, kEffect), c.allowed[type] - '0')
                << "class " << c.troopClass << " type " << type;
        }
    }
}

TEST_F(CanUnitUseTacticTest, NeedsSoldiersAndAStandingSlot) {
    effectDefs[kEffect].troopClass = troopClassAny;
    Officer(0, troopFoot, 0);
    EXPECT_EQ(CanUnitUseTactic(kUnit, 0, kEffect), 0);
    Officer(0, troopFoot, 1, slotEmpty);
    EXPECT_EQ(CanUnitUseTactic(kUnit, 0, kEffect), 0);
    Officer(0, troopFoot, 1, slotRouted);
    EXPECT_EQ(CanUnitUseTactic(kUnit, 0, kEffect), 0);
    Officer(0, troopFoot, 1, slotMarching);
    EXPECT_EQ(CanUnitUseTactic(kUnit, 0, kEffect), 1);
    // Unit 0 is no unit: its empty slots hold no soldiers.
    EXPECT_EQ(CanUnitUseTactic(0, 0, kEffect), 0);
    // Ids from outside their tables find nothing.
    EXPECT_EQ(CanUnitUseTactic(kBattleUnitSlots, 0, kEffect), 0);
    EXPECT_EQ(CanUnitUseTactic(kUnit, -1, kEffect), 0);
    EXPECT_EQ(CanUnitUseTactic(kUnit, 0, kEffectSlots), 0);
}

class RecomputeAbilitiesTest : public MasterRows {};

TEST_F(RecomputeAbilitiesTest, OnlyTheBestItemBonusCountsAndWoundsScale) {
    int h = world.AddHouse();
    int c = world.AddCastle(h);
    int p = world.AddPerson(h, c, statusRetainer, {.leadership = 70});
    DefineItem(11, statLeadership, 5);
    DefineItem(12, statLeadership, 8);
    personItems[p].held[0] = 11;
    personItems[p].held[3] = 12;

    RecomputePersonAbilities(p);
    EXPECT_EQ(persons[p].leadership, 78);
    EXPECT_EQ(persons[p].baseLeadership, 70);

    const int expected[][2] = {{injuryWounded, 58}, {injuryBadlyWounded, 39}, {injuryDead, 78}, {injuryNone, 78}};
    for (const auto& e : expected) {
        persons[p].injury = e[0];
        RecomputePersonAbilities(p);
        EXPECT_EQ(persons[p].leadership, e[1]) << "injury " << e[0];
    }
}

TEST_F(RecomputeAbilitiesTest, EveryStatReachesItsAbilityAndExtraItemsCount) {
    int h = world.AddHouse();
    int c = world.AddCastle(h);
    int p = world.AddPerson(h, c, statusRetainer);
    Person& q = persons[p];
    q.baseAptitude[0] = 2;
    q.baseAptitude[1] = 3;
    q.baseAptitude[2] = 4;
    q.baseAptitude[3] = 5;
    q.baseAptitude[4] = 6;
    // Stats 1 to 11 with bonus 10 + stat on items 21..31, the last three in the extra words.
    for (int stat = statLeadership; stat <= statStamina; ++stat) DefineItem(20 + stat, stat, stat);
    for (int k = 0; k < 5; ++k) personItems[p].held[k] = 21 + k;
    personItems[p].extraHeld[0] = 26;
    personItems[p].extraHeld[1] = 27;
    personItems[p].extraHeld[2] = 28;
    personItems[p].reserved8 = 29;  // not a held item
    personItems[p].dropItem = 30;   // not a held item
    q.leadership = 999;              // stale effective values are replaced, not added to

    RecomputePersonAbilities(p);
    EXPECT_EQ(q.leadership, 51);
    EXPECT_EQ(q.valor, 52);
    EXPECT_EQ(q.intellect, 53);
    EXPECT_EQ(q.politics, 54);
    EXPECT_EQ(q.aptitude[0], 7);
    EXPECT_EQ(q.aptitude[1], 9);
    EXPECT_EQ(q.aptitude[2], 11);
    EXPECT_EQ(q.aptitude[3], 13);
    EXPECT_EQ(q.aptitude[4], 6);
    EXPECT_EQ(q.martialArts, 50);
    EXPECT_EQ(q.stamina, 100);
}

TEST_F(RecomputeAbilitiesTest, ResultIsClampedAndBadItemIdsAreSkipped) {
    int h = world.AddHouse();
    int c = world.AddCastle(h);
    int p = world.AddPerson(h, c, statusRetainer, {.valor = 195});
    DefineItem(5, statValor, 30);
    DefineItem(6, 12, 50);  // no ability of that number
    personItems[p].held[0] = 5;
    personItems[p].held[1] = 6;
    personItems[p].held[2] = kItemSlots + 7;
    personItems[p].held[3] = -3;
    RecomputePersonAbilities(p);
    EXPECT_EQ(persons[p].valor, 200);
    EXPECT_EQ(persons[p].leadership, 50);
    EXPECT_EQ(personItems[p].held[2], 0);  // the clamp brought the stray id to none
}

TEST_F(RecomputeAbilitiesTest, AllPersonsRecomputedAndStaminaRefilled) {
    int h = world.AddHouse();
    int c = world.AddCastle(h);
    int a = world.AddPerson(h, c, statusRetainer, {.stamina = 120});
    int b = world.AddPerson(h, c, statusRetainer, {.stamina = 80});
    DefineItem(9, statStamina, 30);
    personItems[a].held[0] = 9;
    persons[a].currentStamina = 10;
    persons[b].injury = injuryBadlyWounded;
    persons[b].currentStamina = 70;
    // An empty slot is not recomputed but still has its stamina refilled.
    persons[500].stamina = 33;
    persons[500].leadership = 44;

    RecomputeAllPersonAbilities();
    EXPECT_EQ(persons[a].stamina, 150);
    EXPECT_EQ(persons[a].currentStamina, 150);
    EXPECT_EQ(persons[b].stamina, 40);
    EXPECT_EQ(persons[b].currentStamina, 40);
    EXPECT_EQ(persons[500].leadership, 44);
    EXPECT_EQ(persons[500].currentStamina, 33);
}

TEST(WorldQueriesPlayer, PlayerAndHisRetainers) {
    TestWorld world;
    int h = world.AddHouse();
    int c = world.AddCastle(h);
    int lord = world.AddPerson(h, c, statusCastleLord);
    int player = world.AddPerson(h, c, statusRetainer, {.superior = lord});
    int aide = world.AddPerson(h, c, statusRetainer, {.superior = player});
    int daimyo = world.AddPerson(h, c, statusDaimyo);
    world.SetPlayer(player);

    EXPECT_EQ(IsPlayerOrPlayersRetainer(player), 1);
    EXPECT_EQ(IsPlayerOrPlayersRetainer(aide), 1);
    EXPECT_EQ(IsPlayerOrPlayersRetainer(lord), 0);
    EXPECT_EQ(IsPlayerOrPlayersRetainer(daimyo), 0);
    // The nameless officer acts for the player only on the player's turn.
    uiState.actingPerson = lord;
    EXPECT_EQ(IsPlayerOrPlayersRetainer(0), 0);
    uiState.actingPerson = player;
    EXPECT_EQ(IsPlayerOrPlayersRetainer(0), 1);
    EXPECT_EQ(IsPlayerOrPlayersRetainer(kPersonSlots), 0);
    uiState.actingPerson = 0;

    // Serving nobody is not serving the player, whoever he is or when there is none.
    world.SetPlayer(daimyo);
    EXPECT_EQ(IsPlayerOrPlayersRetainer(lord), 0);
    world.SetPlayer(0);
    EXPECT_EQ(IsPlayerOrPlayersRetainer(lord), 0);
    EXPECT_EQ(IsPlayerOrPlayersRetainer(daimyo), 0);
}

TEST(WorldQueriesPlayer, CastlesUnderThePlayer) {
    TestWorld world;
    int own = world.AddHouse();
    int other = world.AddHouse();
    int home = world.AddCastle(own);
    int corpsCastle = world.AddCastle(own);
    int direct = world.AddCastle(own);
    int foreign = world.AddCastle(other);
    int unowned = world.AddCastle(0);
    int head = world.AddPerson(own, home, statusDaimyo);
    int player = world.AddPerson(own, home, statusCorpsCommander, {.superior = head});
    world.AssignCorps(corpsCastle, player);
    world.AssignCorps(home, player);
    world.SetPlayer(player);

    EXPECT_EQ(IsCastleUnderPlayer(home), 1);         // his own castle
    EXPECT_EQ(IsCastleUnderPlayer(corpsCastle), 1);  // his corps
    EXPECT_EQ(IsCastleUnderPlayer(direct), 0);       // ruled by the head, not by him
    EXPECT_EQ(IsCastleUnderPlayer(foreign), 0);
    // Standing in another house's castle while serving a house counts.
    persons[player].location = foreign;
    EXPECT_EQ(IsCastleUnderPlayer(foreign), 1);
    persons[player].location = unowned;
    EXPECT_EQ(IsCastleUnderPlayer(unowned), 0);

    // The head rules the castles outside every corps.
    world.SetPlayer(head);
    persons[head].location = foreign;
    EXPECT_EQ(IsCastleUnderPlayer(direct), 1);
    EXPECT_EQ(IsCastleUnderPlayer(corpsCastle), 0);
    // Castle 0 is no castle: it belongs to no house, so to no player.
    EXPECT_EQ(IsCastleUnderPlayer(0), 0);

    // A masterless player standing in a castle commands nothing.
    int ronin = world.AddPerson(0, foreign, statusMasterless);
    world.SetPlayer(ronin);
    EXPECT_EQ(IsCastleUnderPlayer(foreign), 0);

    // Without a player, no castle is his, not even a lordless one ruled directly.
    world.SetPlayer(0);
    castles[direct].lord = 0;
    EXPECT_EQ(IsCastleUnderPlayer(direct), 0);
    EXPECT_EQ(IsCastleUnderPlayer(kCastleSlots), 0);
}

TEST(WorldQueriesPlayer, UnitControlledByThePlayer) {
    TestWorld world;
    battleUnits[4].slot[0].playerControlled = 1;
    battleUnits[5].slot[1].playerControlled = 1;  // only slot 0 speaks for the unit
    battleUnits[6].slot[0].playerControlled = 2;
    EXPECT_EQ(IsUnitPlayerControlled(4), 1);
    EXPECT_EQ(IsUnitPlayerControlled(5), 0);
    EXPECT_EQ(IsUnitPlayerControlled(6), 0);
    EXPECT_EQ(IsUnitPlayerControlled(-1), 0);
    EXPECT_EQ(IsUnitPlayerControlled(kBattleUnitSlots), 0);
}

TEST(WorldQueriesPlayer, PersonVisibleWhereTheHouseKnowsTheCastle) {
    TestWorld world;
    int own = world.AddHouse();
    int other = world.AddHouse();
    int home = world.AddCastle(own);
    int far = world.AddCastle(other);
    int player = world.AddPerson(own, home, statusDaimyo);
    int stranger = world.AddPerson(other, far, statusDaimyo);

    EXPECT_EQ(IsPersonVisibleToPlayer(stranger), 1);  // no player: everyone is seen
    world.SetPlayer(player);
    EXPECT_EQ(IsPersonVisibleToPlayer(stranger), 0);
    castleKnowledge[own][far] = 3;
    EXPECT_EQ(IsPersonVisibleToPlayer(stranger), 1);
    castleKnowledge[other][home] = 0;
    castleKnowledge[own][home] = 0;
    EXPECT_EQ(IsPersonVisibleToPlayer(player), 0);
}

TEST(WorldQueriesService, VassalTiers) {
    TestWorld world;
    int h = world.AddHouse();
    int c = world.AddCastle(h);
    int daimyo = world.AddPerson(h, c, statusDaimyo);
    int direct = world.AddPerson(h, c, statusRetainer, {.superior = daimyo});
    int commander = world.AddPerson(h, c, statusCorpsCommander, {.superior = daimyo});
    int lord = world.AddPerson(h, c, statusCastleLord, {.superior = commander});
    int commandersMan = world.AddPerson(h, c, statusRetainer, {.superior = commander});
    int lordsMan = world.AddPerson(h, c, statusRetainer, {.superior = lord});
    int ronin = world.AddPerson(0, c, statusMasterless);

    EXPECT_EQ(GetVassalTier(0), 0);
    EXPECT_EQ(GetVassalTier(daimyo), 99);
    EXPECT_EQ(GetVassalTier(ronin), 0);
    EXPECT_EQ(GetVassalTier(direct), 1);
    EXPECT_EQ(GetVassalTier(commander), 1);
    EXPECT_EQ(GetVassalTier(commandersMan), 2);
    EXPECT_EQ(GetVassalTier(lord), 2);
    EXPECT_EQ(GetVassalTier(lordsMan), 3);

    // Lent by the daimyo to the castle lord, he still stands right below the daimyo.
    persons[lordsMan].dispatchingMaster = daimyo;
    EXPECT_EQ(GetVassalTier(lordsMan), 1);
    // Serving the daimyo's man, whose own master lent him out from the daimyo.
    persons[lordsMan].dispatchingMaster = 0;
    persons[lord].dispatchingMaster = daimyo;
    EXPECT_EQ(GetVassalTier(lordsMan), 2);
}

TEST(WorldQueriesService, SubordinatesByKind) {
    TestWorld world;
    int h = world.AddHouse();
    int other = world.AddHouse();
    int home = world.AddCastle(h);
    int away = world.AddCastle(h);
    int lord = world.AddPerson(h, home, statusCastleLord);
    world.AddPerson(h, home, statusRetainer, {.superior = lord});
    world.AddPerson(h, away, statusRetainer, {.superior = lord});
    int woman = world.AddPerson(h, home, statusRetainer, {.superior = lord, .sex = sexFemale});
    int lent = world.AddPerson(h, away, statusRetainer, {.superior = 0});
    persons[lent].dispatchingMaster = lord;
    int dead = world.AddPerson(h, home, statusRetainer, {.superior = lord});
    persons[dead].injury = injuryDead;
    int gone = world.AddPerson(h, home, statusRetainer, {.superior = lord});
    persons[gone].state = personDead;
    int turncoat = world.AddPerson(other, home, statusRetainer, {.superior = lord});
    (void)woman;
    (void)turncoat;

    EXPECT_EQ(CountSubordinates(lord, 0, 0), 3);
    EXPECT_EQ(CountSubordinates(lord, 1, 0), 2);
    EXPECT_EQ(CountSubordinates(lord, 2, 0), 4);
    EXPECT_EQ(CountSubordinates(lord, 0, 1), 2);
    EXPECT_EQ(CountSubordinates(lord, 3, 0), 0);
    gameHeader.noSexDistinction = 1;
    EXPECT_EQ(CountSubordinates(lord, 0, 1), 3);
    // The nameless officer has nobody under him, however many serve no one.
    EXPECT_EQ(CountSubordinates(0, 0, 0), 0);
    EXPECT_EQ(CountSubordinates(kPersonSlots, 0, 0), 0);
}

TEST(WorldQueriesService, LordChain) {
    TestWorld world;
    int h = world.AddHouse();
    int c = world.AddCastle(h);
    int chain[7];
    chain[0] = world.AddPerson(h, c, statusDaimyo);
    for (int k = 1; k < 7; ++k) chain[k] = world.AddPerson(h, c, statusRetainer, {.superior = chain[k - 1]});
    int bottom = chain[6];

    EXPECT_EQ(IsInLordChain(bottom, chain[5]), 1);
    EXPECT_EQ(IsInLordChain(bottom, chain[1]), 1);  // five steps up
    EXPECT_EQ(IsInLordChain(bottom, chain[0]), 0);  // six steps: too far
    EXPECT_EQ(IsInLordChain(chain[0], chain[1]), 0);
    EXPECT_EQ(IsInLordChain(bottom, 0), 0);

    // The link to the lord runs through someone lent to his man.
    persons[chain[4]].dispatchingMaster = chain[1];
    EXPECT_EQ(IsInLordChain(bottom, chain[3]), 2);
    EXPECT_EQ(IsInLordChain(bottom, chain[4]), 1);
    // A negative master is no master and no plain link either: the walk goes on.
    persons[chain[4]].dispatchingMaster = -1;
    EXPECT_EQ(IsInLordChain(bottom, chain[3]), 0);
    persons[chain[4]].superior = chain[2];
    persons[chain[3]].superior = chain[2];
    EXPECT_EQ(IsInLordChain(chain[4], chain[2]), 0);
    EXPECT_EQ(IsInLordChain(chain[3], chain[2]), 1);
}

// The chain of lords runs through each one's dispatching master where he has
// one, else his superior, however far up; a chain that comes back to the
// person reaches him, and a circle above him that does not ends the walk.
TEST(WorldQueriesService, ChainOfLords) {
    TestWorld world;
    int h = world.AddHouse();
    int c = world.AddCastle(h);
    int chain[8];
    chain[0] = world.AddPerson(h, c, statusDaimyo);
    for (int k = 1; k < 8; ++k) chain[k] = world.AddPerson(h, c, statusRetainer, {.superior = chain[k - 1]});
    int bottom = chain[7];
    int aside = world.AddPerson(h, c, statusRetainer, {.superior = chain[0]});

    EXPECT_TRUE(ChainOfLordsReaches(bottom, chain[6]));
    EXPECT_TRUE(ChainOfLordsReaches(bottom, chain[0]));  // seven steps up
    EXPECT_FALSE(ChainOfLordsReaches(bottom, aside));
    EXPECT_FALSE(ChainOfLordsReaches(chain[3], bottom));
    EXPECT_FALSE(ChainOfLordsReaches(bottom, bottom));
    EXPECT_FALSE(ChainOfLordsReaches(bottom, 0));
    EXPECT_FALSE(ChainOfLordsReaches(0, chain[0]));

    // Lent out by the head, chain[4] answers to him, not to the man he serves.
    persons[chain[4]].dispatchingMaster = chain[0];
    EXPECT_TRUE(ChainOfLordsReaches(bottom, chain[4]));
    EXPECT_FALSE(ChainOfLordsReaches(bottom, chain[3]));
    EXPECT_FALSE(ChainOfLordsReaches(bottom, chain[1]));
    EXPECT_TRUE(ChainOfLordsReaches(bottom, chain[0]));
    persons[chain[4]].dispatchingMaster = 0;

    // Lent out by a man under him, the head's man serves himself up the chain.
    persons[chain[1]].dispatchingMaster = chain[3];
    EXPECT_TRUE(ChainOfLordsReaches(chain[1], chain[1]));
    EXPECT_TRUE(ChainOfLordsReaches(chain[3], chain[3]));
    // Below the circle the walk ends without finding whom it does not hold.
    EXPECT_TRUE(ChainOfLordsReaches(bottom, chain[1]));
    EXPECT_FALSE(ChainOfLordsReaches(bottom, chain[0]));
    EXPECT_FALSE(ChainOfLordsReaches(bottom, bottom));
}

// The chain of superiors leaves the lenders aside.
TEST(WorldQueriesService, ChainOfSuperiors) {
    TestWorld world;
    int h = world.AddHouse();
    int c = world.AddCastle(h);
    int head = world.AddPerson(h, c, statusDaimyo);
    int commander = world.AddPerson(h, c, statusRetainer, {.superior = head});
    int lent = world.AddPerson(h, c, statusRetainer, {.superior = commander});
    int man = world.AddPerson(h, c, statusRetainer, {.superior = lent});
    persons[lent].dispatchingMaster = head;

    EXPECT_TRUE(ChainOfSuperiorsReaches(man, commander));
    EXPECT_FALSE(ChainOfLordsReaches(man, commander));
    EXPECT_TRUE(ChainOfSuperiorsReaches(man, head));
    EXPECT_FALSE(ChainOfSuperiorsReaches(commander, man));
    EXPECT_FALSE(ChainOfSuperiorsReaches(man, man));
    EXPECT_FALSE(ChainOfSuperiorsReaches(man, 0));
    // Two who serve each other above him: the walk ends.
    persons[commander].superior = lent;
    EXPECT_TRUE(ChainOfSuperiorsReaches(commander, commander));
    EXPECT_FALSE(ChainOfSuperiorsReaches(man, head));
}

// A house whose head has two men: one above a lent man, one who may lend
// him; the lent man has a man of his own; a rival house stands to go over to.
struct LentChainWorld {
    TestWorld world;
    int h = world.AddHouse();
    int rival = world.AddHouse();
    int c = world.AddCastle(h);
    int rivalSeat = world.AddCastle(rival);
    int rivalHead = world.AddPerson(rival, rivalSeat, statusDaimyo);
    int head = world.AddPerson(h, c, statusDaimyo);
    int above = world.AddPerson(h, c, statusRetainer, {.superior = head});
    int lender = world.AddPerson(h, c, statusRetainer, {.superior = head});
    int lent = world.AddPerson(h, c, statusRetainer, {.superior = above});
    int man = world.AddPerson(h, c, statusRetainer, {.superior = lent});

    // A new man of the head lends the lent man, then leaves as `how` says.
    int LendByOneWhoDeparts(TestWorld::Departure how) {
        const int leaving = world.AddPerson(h, c, statusRetainer, {.superior = head});
        persons[lent].dispatchingMaster = leaving;
        world.Depart(leaving, how, rival, rivalSeat);
        return leaving;
    }
};

// Once the superior has changed master, the men lent to him have gone home:
// the walk follows one of them to his lender, unless that lender died or
// serves no house any more; one gone over still takes him back. Only the men
// lent to that superior go home, and a lender who serves him himself brings
// the chain back to him.
TEST(WorldQueriesService, ChainOfSuperiorsOnceTheAuxiliariesGoHome) {
    LentChainWorld w;
    const int head = w.head, v = w.above, lender = w.lender, lent = w.lent, man = w.man;
    persons[man].dispatchingMaster = head;

    // Served directly, V stays above: the man's own lending is no return.
    EXPECT_TRUE(ChainOfSuperiorsReaches(man, v, true));
    persons[lent].dispatchingMaster = lender;
    EXPECT_TRUE(ChainOfSuperiorsReaches(man, v));
    EXPECT_FALSE(ChainOfSuperiorsReaches(man, v, true));
    EXPECT_FALSE(ChainOfSuperiorsReaches(lent, v, true));
    // Lent to V, not to the head: he stays where he serves.
    EXPECT_TRUE(ChainOfSuperiorsReaches(man, head, true));
    EXPECT_FALSE(ChainOfSuperiorsReaches(man, lender, true));
    persons[lender].superior = v;
    EXPECT_TRUE(ChainOfSuperiorsReaches(man, v, true));
    persons[lender].superior = head;
    for (auto how : {TestWorld::departDied, TestWorld::departWentMasterless, TestWorld::departWentOver}) {
        w.LendByOneWhoDeparts(how);
        const bool over = how == TestWorld::departWentOver;
        EXPECT_EQ(ChainOfSuperiorsReaches(man, v, true), !over) << how;
    }
    // Nobody and no superior; a lender outside the table ends the walk.
    persons[lent].dispatchingMaster = lender;
    EXPECT_FALSE(ChainOfSuperiorsReaches(0, v, true));
    EXPECT_FALSE(ChainOfSuperiorsReaches(man, 0, true));
    persons[lent].dispatchingMaster = kPersonSlots;
    EXPECT_FALSE(ChainOfSuperiorsReaches(man, v, true));
    // Two who serve each other above him: the walk ends.
    persons[lent].dispatchingMaster = 0;
    persons[v].superior = lent;
    EXPECT_TRUE(ChainOfSuperiorsReaches(v, v, true));
    EXPECT_FALSE(ChainOfSuperiorsReaches(man, head, true));
}

// As the posts will settle it, a lender who died or went masterless counts
// as none and the man he lent answers to his superior; one gone over to
// another house still lends him.
TEST(WorldQueriesService, SettledChainOfLords) {
    LentChainWorld w;
    const int head = w.head, commander = w.above, lender = w.lender, lent = w.lent, man = w.man;
    persons[lent].dispatchingMaster = lender;

    EXPECT_TRUE(SettledChainOfLordsReaches(man, lender));
    EXPECT_FALSE(SettledChainOfLordsReaches(man, commander));
    EXPECT_TRUE(SettledChainOfLordsReaches(man, head));
    EXPECT_FALSE(SettledChainOfLordsReaches(man, man));
    EXPECT_FALSE(SettledChainOfLordsReaches(man, 0));
    EXPECT_FALSE(SettledChainOfLordsReaches(0, head));
    for (auto how : {TestWorld::departDied, TestWorld::departWentMasterless, TestWorld::departWentOver}) {
        const int leaving = w.LendByOneWhoDeparts(how);
        const bool over = how == TestWorld::departWentOver;
        EXPECT_EQ(SettledChainOfLordsReaches(man, commander), !over) << how;
        EXPECT_EQ(SettledChainOfLordsReaches(man, leaving), over) << how;
        EXPECT_TRUE(ChainOfLordsReaches(man, leaving)) << how;
    }
    // Two who serve each other above him: the walk ends.
    persons[lent].dispatchingMaster = 0;
    persons[commander].superior = lent;
    EXPECT_TRUE(SettledChainOfLordsReaches(commander, commander));
    EXPECT_FALSE(SettledChainOfLordsReaches(man, head));
}

class ItemCirculationTest : public MasterRows {};

TEST_F(ItemCirculationTest, CarriedByTheLivingOrOnSaleInAShop) {
    int h = world.AddHouse();
    int c = world.AddCastle(h);
    int p = world.AddPerson(h, c, statusRetainer);

    personItems[p].held[4] = 17;
    EXPECT_EQ(IsItemInCirculation(17), 1);
    persons[p].injury = injuryDead;
    EXPECT_EQ(IsItemInCirculation(17), 0);
    persons[p].injury = injuryNone;
    persons[p].state = personAbsent;
    EXPECT_EQ(IsItemInCirculation(17), 0);
    persons[p].state = personActive;

    // Extra items placed by the data files do not circulate.
    personItems[p].held[4] = 0;
    personItems[p].extraHeld[0] = 17;
    EXPECT_EQ(IsItemInCirculation(17), 0);

    castleShopItems[c][9] = 17;
    EXPECT_EQ(IsItemInCirculation(17), 1);
    castles[c].exists = 0;
    EXPECT_EQ(IsItemInCirculation(17), 0);
    castles[c].exists = 1;
    castleShopItems[c][9] = 0;
    castleShopItems[c][10] = 17;  // the last words of a row hold nothing for sale
    EXPECT_EQ(IsItemInCirculation(17), 0);

    // Empty places are no item.
    EXPECT_EQ(IsItemInCirculation(0), 0);
}

// Entry 0 is a name like any other (person 0's dashes); an id outside the
// table names nothing.
TEST(WorldQueriesNames, ATablesEntryOrNothingOutsideIt) {
    TestWorld world;
    const int house = world.AddHouse("鷲尾");
    const int castle = world.AddCastle(house, scaleMedium, 0, 0, "東城");
    const int person = world.AddPerson(house, castle, statusDaimyo, {.familyName = "鷲尾", .givenName = "宗康"});
    std::strcpy(fullNames[0], "－－");
    std::strcpy(houseNames[0], "無所属");
    std::strcpy(castleNames[0], "無城");
    struct Case {
        const char* (*name)(int);
        int id;
        const char* expected;
    };
    const Case cases[] = {
        {PersonName, person, "鷲尾宗康"}, {PersonName, 0, "－－"}, {PersonName, -1, ""},
        {PersonName, kPersonSlots, ""},    {HouseName, house, "鷲尾"},   {HouseName, 0, "無所属"},
        {HouseName, kHouseSlots, ""},      {CastleName, castle, "東城"}, {CastleName, 0, "無城"},
        {CastleName, kCastleSlots, ""},    {CastleName, -1, ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.name(c.id), c.expected) << "id " << c.id;
}

}  // namespace
