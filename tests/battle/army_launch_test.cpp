// The launch of an army: which units a form becomes, what it costs and takes
// from the castle and the officers, who pays action points, which units the
// player commands, how the campaign opens for each kind of sortie, and the
// launch when the battle units run short.
#include "battle/army_launch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "battle/sortie.h"
#include "kit/headless.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "widgets/list_screen.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::PersonTraits;
using testing_support::ScreenScript;
using testing_support::SetFormRow;
using testing_support::TestWorld;

// 鷲尾's daimyo holds 鷲尾城 (200, 200) with two retainers of 300 men; 葛城
// holds 葛城城 600 map units east. The daimyo acts.
class ArmyLaunchTest : public ::testing::Test {
protected:
    // Builds the world the cases count from: each retainer holds 300 troops, horses and guns at
    // training 70 with 100 action points, the daimyo 500 troops and 100 points, and 鷲尾城 holds
    // stocks such as 5000 troops, so launching 600 leaves 4400.
    void SetUp() override {
        own_ = world_.AddHouse("鷲尾");
        rival_ = world_.AddHouse("葛城");
        home_ = world_.AddCastle(own_, scaleLarge, 200, 200, "鷲尾城");
        target_ = world_.AddCastle(rival_, scaleLarge, 800, 200, "葛城城");
        // 遠城 is a second castle of the same house, where an ordering daimyo can stand away from
        // the sortie castle.
        far_ = world_.AddCastle(own_, scaleLarge, 500, 500, "遠城");
        Castle& c = castles[home_];
        c.troops = 5000;
        c.horses = 1000;
        c.guns = 1000;
        c.warships = 2;
        c.ironShips = 1;
        c.cannons = 2;
        c.gold = 5000;
        c.provisions = 10000;
        c.training = 80;
        daimyo_ = world_.AddPerson(own_, home_, statusDaimyo, {.leadership = 90, .intellect = 70});
        rivalHead_ = world_.AddPerson(rival_, target_, statusDaimyo);
        // Both retainers get the same grade, stats and stocks, so either can lead or serve in a
        // group with the same numbers.
        for (int* p : {&first_, &second_}) {
            *p = world_.AddPerson(
                own_, home_, statusRetainer,
                {.superior = daimyo_, .grade = gradeCommander, .leadership = 60, .intellect = 40});
            Person& person = persons[*p];
            person.troops = 300;
            person.horses = 300;
            person.guns = 300;
            person.training = 70;
            person.actionPoints = 100;
        }
        persons[daimyo_].troops = 500;
        persons[daimyo_].actionPoints = 100;
        // The selected castle is the one the tests expect soldiers, stocks and gold to leave, and
        // the acting daimyo is the one who gives the order.
        uiState.selectedCastle = home_;
        uiState.actingPerson = daimyo_;
        uiState.mainState = GameState::strategyTurn;
    }

    // A fresh world as SetUp makes it, for each case of a table.
    void Reset() {
        // Assigning a fresh TestWorld and clearing the form and totals before SetUp lets each
        // table case start from the stocks above instead of those an earlier case spent.
        world_ = TestWorld();
        form_ = FormationBlock{};
        totals_ = SortieTotals{};
        SetUp();
    }
    // Counts and launches the form; the castle's provisions go along for an attack.
    int Launch(int type, int side = sideAttacker, int house = 0) {
        // The totals are counted before LaunchArmy, which reads them; a house of 0 or less falls
        // back to 鷲尾's house.
        ComputeSortieTotals(form_, totals_, type);
        return LaunchArmy(form_, totals_, type, side, house > 0 ? house : own_);
    }
    const OfficerSlot& Slot(int unit, int slot) const { return battleUnits[unit].slot[slot]; }
    int UnitsInUse() const {
        int n = 0;
        // Unit 0 is left out: launches are expected to fill units 1 to kLastBattleUnit and leave
        // unit 0 untouched.
        for (int u = 1; u <= kLastBattleUnit; ++u) n += IsBattleUnitInUse(u);
        return n;
    }

    TestWorld world_;
    FormationBlock form_{};
    SortieTotals totals_{};
    int own_ = 0, rival_ = 0, home_ = 0, target_ = 0, far_ = 0;
    int daimyo_ = 0, rivalHead_ = 0, first_ = 0, second_ = 0;
};

TEST_F(ArmyLaunchTest, TheRowsInUseOfEachGroupBecomeTheSlotsOfOneUnit) {
    // Each case fills a fresh form, launches it as a reinforcement and checks the units it made.
    struct Case {
        const char* what;
        std::function<void(FormationBlock&)> fill;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"rows 0 and 2 of a group fill slots 0 and 1",
         [&](FormationBlock& f) {
             // Row 1 stays empty, yet the second row in use lands in slot 1, so slots are packed;
             // the row also gets its unit number written back.
             SetFormRow(f, 0, 0, daimyo_, 500);
             SetFormRow(f, 0, 2, first_, 300);
         },
         [&] {
             EXPECT_EQ(UnitsInUse(), 1);
             EXPECT_EQ(Slot(1, 0).officer, daimyo_);
             EXPECT_EQ(Slot(1, 1).officer, first_);
             EXPECT_EQ(Slot(1, 1).status, slotOnField);
             EXPECT_EQ(Slot(1, 2).status, slotEmpty);
             EXPECT_EQ(form_.rows[0][2].unit, 1);
         }},
        {"castle soldiers under the nameless officer make a unit of their own",
         [&](FormationBlock& f) {
             // Officer 0 is the nameless officer; his soldiers come from the castle and take its
             // training, 80.
             SetFormRow(f, 0, 0, 0, 600);
             SetFormRow(f, 0, 1, 0, 400, troopCavalry);
         },
         [&] {
             EXPECT_EQ(UnitsInUse(), 1);
             EXPECT_EQ(Slot(1, 0).officer, 0);
             EXPECT_EQ(Slot(1, 0).soldiers, 600);
             EXPECT_EQ(Slot(1, 0).training, 80);  // the castle's
             EXPECT_EQ(Slot(1, 1).troopType, troopCavalry);
             EXPECT_EQ(Slot(1, 1).launchTroopType, troopCavalry);
             // Person 0's leadership and intellect: the leader's sum, a member's half.
             EXPECT_EQ(Slot(1, 0).strategyPoints, persons[0].leadership + persons[0].intellect + 20);
             EXPECT_EQ(Slot(1, 1).strategyPoints, (persons[0].leadership + persons[0].intellect) / 2 + 20);
         }},
        {"a group with no row in use gives no unit; a group from its row 1 leads with it",
         [&](FormationBlock& f) {
             SetFormRow(f, 0, 0, daimyo_, 500);
             // An inUse of 2 is not counted as in use, so group 1 yields no unit and first_ keeps
             // his 300 troops.
             f.rows[1][0].officer = first_;  // written but not in use
             f.rows[1][0].inUse = 2;
             // Group 3 begins at row 1, yet this row becomes slot 0 of unit 2: units are numbered
             // in the order groups launch, not by group index.
             SetFormRow(f, 3, 1, second_, 300);
         },
         [&] {
             EXPECT_EQ(UnitsInUse(), 2);
             EXPECT_EQ(Slot(2, 0).officer, second_);
             EXPECT_EQ(persons[first_].troops, 300);
         }},
        {"unit-wide and slot values at the launch",
         [&](FormationBlock& f) {
             SetFormRow(f, 0, 0, daimyo_, 500);
             SetFormRow(f, 0, 1, first_, 300);
             // The formation is set on the leader's row only, yet every slot of the unit is
             // expected to carry 7.
             f.rows[0][0].formation = 7;
             f.rows[0][1].shipKind = shipIronclad;
         },
         [&] {
             for (int s : {0, 1}) {
                 EXPECT_EQ(Slot(1, s).morale, 100);
                 EXPECT_EQ(Slot(1, s).moraleCap, 150);
                 EXPECT_EQ(Slot(1, s).side, sideAttacker);
                 EXPECT_EQ(Slot(1, s).originCastle, home_);
                 EXPECT_EQ(Slot(1, s).house, own_);
                 EXPECT_EQ(Slot(1, s).formation, 7);
             }
             // The leader gets 90 + 70 + 20 = 180; the member (60 + 40) / 2 + 20 = 70.
             EXPECT_EQ(Slot(1, 0).strategyPoints, 90 + 70 + 20);
             EXPECT_EQ(Slot(1, 1).strategyPoints, (60 + 40) / 2 + 20);
             EXPECT_EQ(Slot(1, 1).training, 70);  // his own
             EXPECT_EQ(Slot(1, 1).stamina, 100);
             EXPECT_EQ(Slot(1, 1).shipKind, shipIronclad);
             // The ironclad named on a row comes out of the castle's stock, 1 to 0.
             EXPECT_EQ(castles[home_].ironShips, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        c.fill(form_);
        // A reinforcement opens no campaign, so only units and stocks change; each launch is
        // expected to return 1.
        EXPECT_EQ(Launch(sortieReinforcement), 1);
        c.check();
    }
}

TEST_F(ArmyLaunchTest, AnAttackPaysByTheTroopTypeADefenceNothing) {
    struct Case {
        int type;
        int soldiers;
        int troopType;
        int cost;
    };
    // One row of castle soldiers per case: the foot cases pay a quarter rounded down (101 gives
    // 25, 3 gives 0, 600 gives 150), cavalry, guns and mounted guns pay more, naval soldiers
    // nothing, a reinforcement pays like an attack, and each defence or castle taking pays 0.
    const Case cases[] = {
        {sortieAttack, 100, troopCavalry, 37},
        {sortieAttack, 101, troopFoot, 25},
        {sortieAttack, 3, troopFoot, 0},
        {sortieAttack, 100, troopArchers, 25},
        {sortieAttack, 100, troopGuns, 32},
        {sortieAttack, 100, troopMountedGuns, 50},
        {sortieAttack, 100, troopNaval, 0},
        {sortieReinforcement, 100, troopCavalry, 37},
        {sortieIrregularAttack, 600, troopFoot, 150},
        {sortieDefence, 100, troopCavalry, 0},
        {sortieDefenceAgainstIrregulars, 600, troopFoot, 0},
        {sortieCastleTaking, 600, troopFoot, 0},
    };
    for (const Case& c : cases) {
        // Only the form is cleared each case; the same totals_ is reused, and each count is
        // expected to overwrite cost and soldiers.
        form_ = FormationBlock{};
        SetFormRow(form_, 0, 0, 0, c.soldiers, c.troopType);
        ComputeSortieTotals(form_, totals_, c.type);
        EXPECT_EQ(totals_.cost, c.cost) << "type " << c.type << ", " << c.soldiers << " of " << c.troopType;
        EXPECT_EQ(totals_.totalSoldiers, c.soldiers);
    }
}

TEST_F(ArmyLaunchTest, ADefenceStillTakesSoldiersStocksAndProvisions) {
    // Mounted guns use 600 horses and 600 guns, cavalry 400 horses: 1000 horses leave 0, 1000 guns
    // leave 400, and troops fall 5000 - 1000 = 4000.
    SetFormRow(form_, 0, 0, 0, 600, troopMountedGuns);
    SetFormRow(form_, 0, 1, 0, 400, troopCavalry);
    form_.rows[0][0].cannon = 1;
    form_.rows[0][1].shipKind = shipWarShip;
    // The provisions a defence carries also leave the castle, all 10000 here.
    totals_.provisions = 10000;
    // A defence fights at the battle castle, so it is set before the launch.
    warState.battleCastle = home_;
    ASSERT_EQ(Launch(sortieDefence, sideDefender), 1);
    const Castle& c = castles[home_];
    EXPECT_EQ(c.troops, 4000);
    EXPECT_EQ(c.horses, 0);
    EXPECT_EQ(c.guns, 400);
    EXPECT_EQ(c.cannons, 1);
    EXPECT_EQ(c.warships, 1);
    // Gold stays at 5000 because a defence costs nothing.
    EXPECT_EQ(c.gold, 5000);
    EXPECT_EQ(c.provisions, 0);
}

TEST_F(ArmyLaunchTest, OnlyGroupsAndRowsZeroToFourAreCountedAndLaunched) {
    // Row 5 of group 0 and row 0 of group 5 lie past the counted range, so only 600 soldiers
    // count: cost 150 and 5000 - 600 = 4400 left.
    SetFormRow(form_, 0, 0, 0, 600);
    SetFormRow(form_, 0, 5, 0, 600);
    SetFormRow(form_, 5, 0, 0, 600);
    ComputeSortieTotals(form_, totals_, sortieAttack);
    EXPECT_EQ(totals_.totalSoldiers, 600);
    EXPECT_EQ(totals_.cost, 150);
    EXPECT_EQ(totals_.castleSoldiersLeft, 4400);
    // Launched as a reinforcement with the attack's totals, the launch still takes only the one
    // counted row's 600.
    LaunchArmy(form_, totals_, sortieReinforcement, sideAttacker, own_);
    EXPECT_EQ(UnitsInUse(), 1);
    EXPECT_EQ(castles[home_].troops, 4400);
}

// Each row takes its place in its group's formation; a group without a
// leader has no formation, and its rows stand in front.
TEST_F(ArmyLaunchTest, RowsStandWhereTheirGroupsFormationPutsThem) {
    // formationDefs is shared state; the two entries are saved, blanked to known values and
    // restored at the end so later tests see the real ones.
    const FormationDef savedNone = formationDefs[0];
    const FormationDef savedFirst = formationDefs[1];
    formationDefs[0] = FormationDef{};
    formationDefs[1] = FormationDef{};
    // Formation 1 puts its slots 0 and 4 in the back row.
    formationDefs[1].slots[0].backRow = 1;
    formationDefs[1].slots[4].backRow = 1;
    SetFormRow(form_, 0, 0, daimyo_, 500);
    // Stale back-row marks on the empty group 2 must be cleared by the count.
    for (int r = 0; r < kArmyRows; ++r) form_.rows[2][r].backRow = 1;  // left from an earlier leader
    ComputeSortieTotals(form_, totals_, sortieAttack);
    // The daimyo-led group 0 is expected to get formation 1, so its rows 0 and 4 stand back.
    EXPECT_EQ(form_.rows[0][0].formation, 1);
    for (int r = 0; r < kArmyRows; ++r) {
        EXPECT_EQ(form_.rows[0][r].backRow, r == 0 || r == 4 ? 1 : 0) << "the first unit, row " << r;
        EXPECT_EQ(form_.rows[2][r].backRow, 0) << "an empty unit, row " << r;
    }
    formationDefs[0] = savedNone;
    formationDefs[1] = savedFirst;
}

TEST_F(ArmyLaunchTest, OfficersBringTheirOwnTroopsHorsesAndGuns) {
    // The daimyo's 500 leave him 0; first_'s 200 mounted guns take 200 each of troops, horses and
    // guns from 300, leaving 100; second_'s 250 guns take troops and guns, leaving 50, but no
    // horses.
    SetFormRow(form_, 0, 0, daimyo_, 500);
    SetFormRow(form_, 0, 1, first_, 200, troopMountedGuns);
    SetFormRow(form_, 0, 2, second_, 250, troopGuns);
    ASSERT_EQ(Launch(sortieReinforcement), 1);
    EXPECT_EQ(persons[daimyo_].troops, 0);
    EXPECT_EQ(persons[first_].troops, 100);
    EXPECT_EQ(persons[first_].horses, 100);
    EXPECT_EQ(persons[first_].guns, 100);
    EXPECT_EQ(persons[second_].troops, 50);
    EXPECT_EQ(persons[second_].horses, 300);
    EXPECT_EQ(persons[second_].guns, 50);
    // With no nameless row the castle keeps its 5000.
    EXPECT_EQ(castles[home_].troops, 5000);
}

TEST_F(ArmyLaunchTest, MarchersPayFiftyAndAnOrdererWhoStaysTwentyHereThirtyAway) {
    struct Case {
        const char* what;
        bool daimyoMarches;
        int daimyoStandsIn;
        int points;
        int daimyoAfter;
    };
    // The charge for ordering depends on where the daimyo stands against the sortie castle, and
    // his own target counts as elsewhere; 10 - 30 stops at 0 for one who orders, but a marcher
    // pays all 50 and drops to -40.
    const Case cases[] = {
        {"he marches himself: 50 as an officer, nothing for the order", true, 0, 100, 50},
        {"he orders from the sortie castle", false, 0, 100, 80},
        {"he orders from another castle", false, 1, 100, 70},
        {"he orders from his own target: still elsewhere", false, 2, 100, 70},
        {"the charge stops at 0", false, 1, 10, 0},
        // The march is paid in full: the officer's value clamps settle a debt later.
        {"a marcher short of points goes below 0", true, 0, 10, -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        persons[daimyo_].actionPoints = c.points;
        // The index picks the daimyo's place: 0 the sortie castle, 1 遠城, 2 the target.
        const int places[] = {home_, far_, target_};
        persons[daimyo_].location = places[c.daimyoStandsIn];
        // When the daimyo stays, first_ leads in his place and the daimyo only orders.
        SetFormRow(form_, 0, 0, c.daimyoMarches ? daimyo_ : first_, 300);
        SetFormRow(form_, 0, 1, second_, 300);
        totals_.targetCastle = target_;
        ASSERT_EQ(Launch(sortieAttack), 1);
        EXPECT_EQ(persons[daimyo_].actionPoints, c.daimyoAfter);
        // second_ marches in every case and pays 50 of his 100.
        EXPECT_EQ(persons[second_].actionPoints, 50);
    }
}

TEST_F(ArmyLaunchTest, ThePlayerCommandsHisUnitAndAsCommanderTheWholeArmy) {
    struct Case {
        const char* what;
        int group, row;  // the player's row; -1 he stays at home
        bool unit1, unit2;
        bool namelessSecond = false;  // the castle's nameless soldiers lead the second group
        bool nobodyPlays = false;     // a game without a player: his person is none
    };
    // Leading group 0 gives the player every unit; any other row gives him only the unit his group
    // becomes; staying home gives him none.
    const Case cases[] = {
        {"he leads the first group: the whole army", 0, 0, true, true},
        {"a member of the first group: his unit only", 0, 1, true, false},
        {"he leads the second group", 1, 0, false, true},
        {"a member of the second group", 1, 1, false, true},
        {"he stays at home", -1, -1, false, false},
        {"he stays at home; the nameless officer is not he", -1, -1, false, false, true},
        {"nobody plays: the nameless officer is nobody's man either", -1, -1, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        // The player is the daimyo's retainer with 100 troops, enough for his 100-soldier row.
        const int player = world_.AddPerson(own_, home_, statusRetainer, {.superior = daimyo_});
        persons[player].troops = 100;
        world_.SetPlayer(player);
        uiState.actingPerson = player;  // no call to arms for the one who acts
        // With playerPerson 0 the nameless officer has the player's id, and the case checks he
        // still commands nothing.
        if (c.nobodyPlays) gameHeader.playerPerson = 0;
        SetFormRow(form_, 0, 0, first_, 300);
        SetFormRow(form_, 1, 0, c.namelessSecond ? 0 : second_, 300);
        if (c.group >= 0) SetFormRow(form_, c.group, c.row, player, 100);
        ASSERT_EQ(Launch(sortieReinforcement), 1);
        // The flag is read from slot 0 of each unit.
        EXPECT_EQ(Slot(1, 0).playerControlled, c.unit1 ? 1 : 0);
        EXPECT_EQ(Slot(2, 0).playerControlled, c.unit2 ? 1 : 0);
    }
}

TEST_F(ArmyLaunchTest, EachSortieOpensItsCampaign) {
    // An attack starts on the day its march takes.
    struct Day {
        int targetX;
        int day;
    };
    // The day is the distance over 30, capped at 49: 600 / 30 = 20, 29 / 30 = 0, 1470 / 30 = 49,
    // and 2900 / 30 = 96 is held to 49.
    for (const Day& d : {Day{800, 20}, Day{229, 0}, Day{200 + 30 * 49, 49}, Day{3100, 49}}) {
        Reset();
        // Only mapX moves and both castles sit at y 200, so the distance is the x difference from
        // 200.
        castles[target_].mapX = d.targetX;
        SetFormRow(form_, 0, 0, first_, 300);
        totals_.targetCastle = target_;
        // The attack's 7000 provisions go to the campaign and out of the castle, 10000 - 7000 =
        // 3000.
        totals_.provisions = 7000;
        ASSERT_EQ(Launch(sortieAttack), 1);
        EXPECT_EQ(warState.battleDay, d.day) << "target at x " << d.targetX;
        EXPECT_EQ(warState.battleCastle, target_);
        EXPECT_EQ(warState.attackerCommanderUnit, 1);
        EXPECT_EQ(warState.attackerProvisions, 7000);
        EXPECT_EQ(warState.attackerHouse, own_);
        EXPECT_EQ(warState.defenderHouse, rival_);
        EXPECT_EQ(warState.attackerLord, daimyo_);
        EXPECT_EQ(uiState.mainState, GameState::enemyAttack);
        EXPECT_EQ(castles[home_].provisions, 3000);
    }

    // An irregular army attacks without a march.
    Reset();
    // A day already set stays, since an irregular attack has no march.
    warState.battleDay = 3;
    SetFormRow(form_, 0, 0, 0, 600);
    totals_.targetCastle = target_;
    // Passing kUprisingHouse makes the army fight for that house rather than 鷲尾.
    ASSERT_EQ(Launch(sortieIrregularAttack, sideAttacker, kUprisingHouse), 1);
    EXPECT_EQ(warState.battleDay, 3);
    EXPECT_EQ(warState.attackerHouse, kUprisingHouse);
    EXPECT_EQ(warState.defenderHouse, rival_);
    EXPECT_EQ(castles[home_].troops, 5000);  // its men are not the castle's
    EXPECT_EQ(uiState.mainState, GameState::enemyAttack);

    // The defence is led by the corps commander, against irregulars by the head.
    const int commander = world_.AddPerson(own_, far_, statusCorpsCommander);
    world_.AssignCorps(home_, commander);
    for (int type : {sortieDefence, sortieDefenceAgainstIrregulars}) {
        // Without Reset, units, war state, form and totals are cleared by hand, so each defence
        // lands in unit 1 and the commander stays in the world.
        std::memset(battleUnits, 0, sizeof battleUnits);
        warState = WarState{};
        warState.battleCastle = home_;
        uiState.mainState = GameState::enemyAttack;
        form_ = FormationBlock{};
        SetFormRow(form_, 0, 0, 0, 600);
        totals_ = SortieTotals{};
        totals_.provisions = 500;
        ASSERT_EQ(Launch(type, sideDefender), 1);
        EXPECT_EQ(warState.defenderCommanderUnit, 1);
        EXPECT_EQ(warState.defenderProvisions, 500);
        // The lord is the corps commander for a regular defence and the daimyo against irregulars.
        EXPECT_EQ(warState.defenderLord, type == sortieDefence ? commander : daimyo_);
        EXPECT_EQ(Slot(1, 0).side, sideDefender);
        EXPECT_EQ(uiState.mainState, GameState::enemyAttack);
    }

    // A castle taking fights for the uprisings' house against the castle it stands in.
    std::memset(battleUnits, 0, sizeof battleUnits);
    warState = WarState{};
    uiState.mainState = GameState::strategyTurn;
    // A masterless person of house 0 in 鷲尾城 leads the taking and becomes the acting person.
    const int ronin = world_.AddPerson(0, home_, statusMasterless);
    persons[ronin].troops = 200;
    uiState.actingPerson = ronin;
    form_ = FormationBlock{};
    SetFormRow(form_, 0, 0, ronin, 200);
    totals_ = SortieTotals{};
    // No target castle is set, yet the battle castle is expected to be 鷲尾城, with 鷲尾 defending.
    totals_.provisions = 50;
    // The garrison is read before the launch to show the taking takes none of it.
    const int garrison = castles[home_].troops;
    ASSERT_EQ(Launch(sortieCastleTaking, sideAttacker, kUprisingHouse), 1);
    EXPECT_EQ(warState.battleCastle, home_);
    EXPECT_EQ(warState.attackerHouse, kUprisingHouse);
    EXPECT_EQ(warState.defenderHouse, own_);
    EXPECT_EQ(warState.warKind, warCastleTaking);
    EXPECT_EQ(warState.attackerLord, ronin);
    EXPECT_EQ(warState.attackerProvisions, 50);
    EXPECT_EQ(Slot(1, 0).house, kUprisingHouse);
    EXPECT_EQ(castles[home_].troops, garrison);
    EXPECT_EQ(uiState.mainState, GameState::enemyAttack);

    // A reinforcement only adds its units.
    warState = WarState{};
    // Launched during battle setup, the reinforcement leaves the main state and the empty battle
    // castle as they are.
    uiState.mainState = GameState::battleSetup;
    form_ = FormationBlock{};
    SetFormRow(form_, 0, 0, 0, 600);
    totals_ = SortieTotals{};
    ASSERT_EQ(Launch(sortieReinforcement), 1);
    EXPECT_EQ(warState.battleCastle, 0);
    EXPECT_EQ(uiState.mainState, GameState::battleSetup);
}

TEST_F(ArmyLaunchTest, GroupsBeyondTheFreeUnitsStayHomeAndAFullTableLaunchesNothing) {
    // Units 1 to kLastBattleUnit - 1 are marked on the field, leaving only the last one free.
    for (int u = 1; u <= kLastBattleUnit - 1; ++u) battleUnits[u].slot[0].status = slotOnField;
    SetFormRow(form_, 0, 0, 0, 600);
    SetFormRow(form_, 1, 0, first_, 300);
    SetFormRow(form_, 2, 0, 0, 600);
    totals_.targetCastle = target_;
    // Group 0 takes the last unit and groups 1 and 2 stay home, so first_ keeps his troops and
    // points and the castle loses only 600.
    ASSERT_EQ(Launch(sortieAttack), 1);
    EXPECT_EQ(Slot(kLastBattleUnit, 0).soldiers, 600);
    EXPECT_EQ(persons[first_].troops, 300);
    EXPECT_EQ(persons[first_].actionPoints, 100);
    EXPECT_EQ(castles[home_].troops, 4400);
    // Gold drops by 150, the cost of group 0's 600 foot alone, although the count also saw groups
    // 1 and 2.
    EXPECT_EQ(castles[home_].gold, 5000 - 150);

    // Not a unit left: nothing marches, nothing is taken, unit 0 stays untouched.
    Reset();
    // With every unit busy the launch is expected to return 0.
    for (int u = 1; u <= kLastBattleUnit; ++u) battleUnits[u].slot[0].status = slotOnField;
    form_ = FormationBlock{};
    SetFormRow(form_, 0, 0, 0, 600);
    totals_.targetCastle = target_;
    EXPECT_EQ(Launch(sortieAttack), 0);
    EXPECT_EQ(castles[home_].troops, 5000);
    EXPECT_EQ(persons[daimyo_].actionPoints, 100);
    // Unit 0 is not used as a spare when no unit is free.
    EXPECT_EQ(battleUnits[0].slot[0].officer, 0);
    EXPECT_EQ(battleUnits[0].slot[0].soldiers, 0);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);

    // An empty first group sends nobody either.
    std::memset(battleUnits, 0, sizeof battleUnits);
    form_ = FormationBlock{};
    // Group 1 has a row but group 0 has none, and the launch sends nobody.
    SetFormRow(form_, 1, 0, 0, 600);
    EXPECT_EQ(Launch(sortieAttack), 0);
    EXPECT_EQ(UnitsInUse(), 0);
}

TEST_F(ArmyLaunchTest, AnOfficerTakesWhatHisHorsesAndGunsAllow) {
    struct Case {
        int troopType;
        int troops, horses, guns;
        int soldiers;
    };
    // Soldiers become the most the officer can field: his troops for foot, archers and naval; the
    // lower of troops and horses for cavalry, of troops and guns for guns, of all three for
    // mounted guns (150 horses and 120 guns give 120; 100 horses give 100).
    const Case cases[] = {
        {troopFoot, 400, 0, 0, 400},
        {troopArchers, 400, 0, 0, 400},
        {troopCavalry, 400, 150, 0, 150},
        {troopGuns, 400, 0, 120, 120},
        {troopMountedGuns, 400, 150, 120, 120},
        {troopMountedGuns, 400, 100, 120, 100},
        {troopNaval, 400, 0, 0, 400},
    };
    for (const Case& c : cases) {
        Person& p = persons[first_];
        p.troops = c.troops;
        p.horses = c.horses;
        p.guns = c.guns;
        // The row starts at 0 soldiers and comes out at the limit, so the call raises as well as
        // lowers.
        FormationRow row{};
        row.officer = first_;
        row.troopType = c.troopType;
        ClampUnitTroops(row);
        EXPECT_EQ(row.soldiers, c.soldiers) << "troop type " << c.troopType;
    }
    // A row under officer 0 keeps its 450 cavalry; no person's stocks bound it.
    FormationRow nameless{};
    nameless.soldiers = 450;
    nameless.troopType = troopCavalry;
    ClampUnitTroops(nameless);
    EXPECT_EQ(nameless.soldiers, 450);
}

TEST(AddUniqueToList, AppendsOnceAndLeavesAFullListAlone) {
    ListRow list[kFormationListRows] = {};
    // The repeated 4 and 9 are skipped, so the list reads 4, 9, 1, and an id of 0 marks the first
    // free place.
    for (int v : {4, 9, 4, 1, 9}) AddUniqueToList(v, list);
    EXPECT_EQ(list[0].id, 4);
    EXPECT_EQ(list[1].id, 9);
    EXPECT_EQ(list[2].id, 1);
    EXPECT_EQ(list[3].id, 0);
    // With every place taken, a new id is ignored and the list is unchanged.
    for (int i = 0; i < kFormationListRows; ++i) list[i].id = i + 1;
    AddUniqueToList(99, list);
    for (int i = 0; i < kFormationListRows; ++i) EXPECT_EQ(list[i].id, i + 1);
}

TEST(ResortieLimit, ARoutedUnitReturnsWithinTheRulesCount) {
    TestWorld world;
    // With three routs the unit returns only under rule 1 of the rules tried; with no routs it
    // returns under rule 3 as well.
    battleUnits[5].slot[0].routCount = 3;
    struct Case {
        int rule;
        int returns;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{3, 0}, Case{7, 0}}) {
        gameHeader.resortieRule = c.rule;
        EXPECT_EQ(CanRoutedUnitReturn(5), c.returns) << "rule " << c.rule;
    }
    battleUnits[5].slot[0].routCount = 0;
    gameHeader.resortieRule = 3;
    EXPECT_EQ(CanRoutedUnitReturn(5), 1);
}

TEST_F(ArmyLaunchTest, ARetainerPlayerCalledToMarchIsToldSo) {
    HeadlessGame game;
    // Rasterizing is turned off so the message can be driven headless.
    HeadlessSetRasterizing(0);
    uiState.selectedCastle = home_;
    uiState.actingPerson = daimyo_;
    // The given name 宗光 is set because the call to arms names him.
    const int player = world_.AddPerson(own_, home_, statusRetainer,
                                        {.superior = daimyo_, .familyName = "鷲尾", .givenName = "宗光"});
    persons[player].troops = 100;
    persons[player].actionPoints = 100;
    world_.SetPlayer(player);
    SetFormRow(form_, 0, 0, first_, 300);
    SetFormRow(form_, 0, 1, player, 100);
    totals_.targetCastle = target_;
    ScreenScript script;
    // The script waits for the call to arms addressed to 宗光 and answers with a key press so the
    // launch can go on.
    script.WaitText("陣触れです！宗光様にも出陣命令が出ています！").PressKey(0x1C);
    testing_support::RunUnderScript(script, [&] { EXPECT_EQ(Launch(sortieAttack), 1); });
    // Called to march, he pays the 50 a marcher pays.
    EXPECT_EQ(persons[player].actionPoints, 50);
}

// The call to arms goes to the player only: in a game without a player the
// castle's nameless officer marching under another's order is nobody's man,
// and no one is called, though his record reads like a retainer's.
TEST_F(ArmyLaunchTest, WithoutAPlayerNoOneIsCalledToArms) {
    struct Case {
        const char* what;
        bool nobodyPlays;
        bool called;
    } cases[] = {
        {"the retainer player marches under his lord's order", false, true},
        {"nobody plays; the nameless officer marches", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessGame game;
        Reset();  // the daimyo acts
        const int player = world_.AddPerson(own_, home_, statusRetainer, {.superior = daimyo_});
        persons[player].troops = 100;
        world_.SetPlayer(player);
        // Person 0 gets a retainer's status, so only the lack of a player keeps him from being
        // called.
        persons[0].status = statusRetainer;
        SetFormRow(form_, 0, 0, first_, 300);
        if (c.nobodyPlays) {
            gameHeader.playerPerson = 0;
            SetFormRow(form_, 0, 1, 0, 200);
        } else {
            SetFormRow(form_, 0, 1, player, 100);
        }
        // In both cases the daimyo gives the order, not the player.
        ASSERT_NE(uiState.actingPerson, gameHeader.playerPerson);
        const bool called =
            testing_support::ShowsTextWhile("陣触れです！", [&] { EXPECT_EQ(Launch(sortieReinforcement), 1); });
        EXPECT_EQ(called, c.called);
        EXPECT_EQ(Slot(1, 1).officer, c.nobodyPlays ? 0 : player);
        // The retainer player, a member of group 0, commands unit 1; with nobody playing, no unit
        // is the player's.
        EXPECT_EQ(Slot(1, 0).playerControlled, c.nobodyPlays ? 0 : 1);
    }
}

}  // namespace
