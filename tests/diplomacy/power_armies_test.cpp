// Local power armies: how a power's troops are split into units, when it
// marches, what becomes of the castle it took, how its army is dissolved, and
// asking a power to join a battle, by the computer and on the set-up menu.
#include "diplomacy/power_armies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "battle/reinforcements.h"
#include "battle/war_outcome.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/person.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;

// Tally of the officer slots one house holds in the battle-unit table, filled by CountArmy so the
// tests can check how troops were split into rows.
struct ArmyRows {
    int rows = 0;           // slots of the power's house with soldiers
    int soldiers = 0;       // their soldiers together
    int commanders = 0;     // leading slots given a commander made for the war
    // Starts far above any row so the first counted slot sets it; with no rows it keeps this
    // value.
    int least = 1 << 30;    // fewest soldiers in a row
    int most = 0;           // most soldiers in a row
};

// Walks every unit from 1 to kLastBattleUnit and each of its kUnitOfficers slots, counting only
// slots of the given house that still hold soldiers.
ArmyRows CountArmy(int house) {
    ArmyRows a;
    for (int u = 1; u <= kLastBattleUnit; ++u) {
        for (int s = 0; s < kUnitOfficers; ++s) {
            const OfficerSlot& slot = battleUnits[u].slot[s];
            // Slots of other houses and emptied slots are skipped, so a row that lost all its
            // soldiers no longer counts.
            if (slot.house != house || slot.soldiers <= 0) continue;
            ++a.rows;
            a.soldiers += slot.soldiers;
            a.least = std::min(a.least, slot.soldiers);
            a.most = std::max(a.most, slot.soldiers);
            // Only a unit's first slot is a leading one, and it counts as a commander only if its
            // officer lies in the temporary-person range and belongs to the house being counted.
            if (s == 0 && slot.officer >= kFirstTemporaryPerson && slot.officer <= kLastTemporaryPerson &&
                persons[slot.officer].house == house)
                ++a.commanders;
        }
    }
    return a;
}

// 霧隠 (a local samurai power) lives at 山里城 of 浅葱; 浅葱's 蒼城 lies on a road
// from it. 紅葉 is the client's house, holding 紅城.
class PowerArmyTest : public ::testing::Test {
protected:
    // Builds 浅葱 with 山里城 and 蒼城, linked by a road, and 紅葉 with the unlinked 紅城, then stations
    // power 5 at 山里城 with 8000 archers at training 77, at friendship 100 with both houses.
    void SetUp() override {
        home_ = world_.AddHouse("浅葱");
        client_ = world_.AddHouse("紅葉");
        village_ = world_.AddCastle(home_, scaleLarge, 100, 100, "山里城");
        blue_ = world_.AddCastle(home_, scaleLarge, 200, 100, "蒼城");
        red_ = world_.AddCastle(client_, scaleLarge, 300, 100, "紅城");
        world_.Link(village_, blue_);
        homeHead_ = world_.AddPerson(home_, blue_, statusDaimyo);
        clientHead_ = world_.AddPerson(client_, red_, statusDaimyo, {.familyName = "紅井"});
        power_ = 5;
        LocalPower& p = localPowers[power_];
        p.kind = powerLocalSamurai;
        p.scale = 4;
        p.location = village_;
        p.troops = 8000;
        p.training = 77;
        p.unitType = powerUnitArchers;
        CopyText(powerNames[power_], "霧隠衆");
        // Friendship starts at 100 so the drop an attack causes shows as an exact value, such as
        // 70.
        powerRelations[home_][power_].friendship = 100;
        powerRelations[client_][power_].friendship = 100;
        // The strategy map's selection is set to the client's castle so tests can check a launch
        // or menu leaves it there.
        uiState.selectedCastle = red_;
    }

    // Gives the power an attack order on `target` with the client's daimyo as client; it only
    // matters with powerArmyHiredAttack.
    void Hire(int target) {
        LocalPower& p = localPowers[power_];
        p.orderTarget = target;
        p.orderClient = clientHead_;
        p.orderKind = powerOrderAttack;
    }

    HeadlessGame game_;
    TestWorld world_;
    int home_ = 0, client_ = 0, village_ = 0, blue_ = 0, red_ = 0;
    int homeHead_ = 0, clientHead_ = 0, power_ = 0;
};

// Traced cases: 3000 troops give 5 rows of 600 and keep nothing; 4200 give 8 rows of 522, which is
// 4176, keeping 24; 30000 give 25 rows of 1000 and keep 5000.
TEST_F(PowerArmyTest, TroopsSplitIntoUnitsOfFiveRows) {
    struct Case {
        int troops, rows, least, most, kept;
    };
    for (const Case& c : {Case{3000, 5, 600, 600, 0}, Case{4200, 8, 522, 522, 24},
                          Case{30000, 25, 1000, 1000, 5000}}) {
        SCOPED_TRACE(c.troops);
        // Each case builds a new TestWorld and reruns SetUp before setting its own troop count.
        TestWorld fresh;
        SetUp();
        localPowers[power_].troops = c.troops;
        ASSERT_EQ(LaunchPowerArmy(power_, powerArmyOwnAttack, 0), 1);
        const ArmyRows a = CountArmy(kFirstPowerArmyHouse);
        EXPECT_EQ(a.rows, c.rows);
        EXPECT_EQ(a.least, c.least);
        EXPECT_EQ(a.most, c.most);
        // The soldiers marched plus those kept add up to the starting troops.
        EXPECT_EQ(a.soldiers + localPowers[power_].troops, c.troops);
        EXPECT_EQ(localPowers[power_].troops, c.kept);
        // One commander per five rows, rounded up: 5 rows give 1, 8 give 2 and 25 give 5.
        EXPECT_EQ(a.commanders, (c.rows + 4) / 5);
    }
}

// With no target, the power attacks the castle it stands in, under the first temporary house,
// which takes the power's name and records it as sponsor.
TEST_F(PowerArmyTest, AnOwnAttackMarchesOnItsCastleUnderATemporaryHouse) {
    ASSERT_EQ(LaunchPowerArmy(power_, powerArmyOwnAttack, 0), 1);
    const int t = kFirstPowerArmyHouse;
    EXPECT_EQ(houses[t].sponsorPower, power_);
    EXPECT_EQ(std::string(houseNames[t]), std::string(powerNames[power_]));
    EXPECT_EQ(warState.battleCastle, village_);
    EXPECT_EQ(warState.attackerHouse, t);
    EXPECT_EQ(warState.warKind, warLocalPowerAttack);
    EXPECT_EQ(uiState.mainState, GameState::enemyAttack);
    // The strategy map keeps the castle the player had chosen.
    EXPECT_EQ(uiState.selectedCastle, red_);
    // The house attacked is the one holding the power's castle: 20 and 10.
    EXPECT_EQ(powerRelations[home_][power_].friendship, 70);
    // The commander unit's leading slot takes the power's training and has no castle of origin,
    // since the army comes from no house's castle.
    const OfficerSlot& lead = battleUnits[warState.attackerCommanderUnit].slot[0];
    EXPECT_EQ(lead.training, 77);
    EXPECT_EQ(lead.originCastle, 0);
    const Person& commander = persons[lead.officer];
    EXPECT_EQ(commander.grade, gradeSeniorElder);
    EXPECT_GE(commander.baseLeadership, 50);
    EXPECT_LE(commander.baseLeadership, 80);
    EXPECT_EQ(commander.troops, lead.soldiers);
    EXPECT_EQ(personSkills[lead.officer].tactic[0], 10);  // archers
    EXPECT_EQ(personSkills[lead.officer].skill[0], 117);
}

// With 山里城 held by no house, launching as an attacking reinforcement leaves row 0 of the relations
// and 浅葱's friendship at 100.
TEST_F(PowerArmyTest, APowerOnAnUnownedCastleCostsNobodyFriendship) {
    castles[village_].house = 0;
    powerRelations[0][power_].friendship = 100;
    ASSERT_EQ(LaunchPowerArmy(power_, powerArmyReinforcement, sideAttacker), 1);
    EXPECT_EQ(powerRelations[0][power_].friendship, 100);
    EXPECT_EQ(powerRelations[home_][power_].friendship, 100);
}

// At 7499 troops a hired attack does not march, yet the order stays. Once the client is dead, the
// order is dropped and no temporary house is claimed, even with enough troops.
TEST_F(PowerArmyTest, AHiredAttackWaitsForTroopsAndDropsAGoneClient) {
    Hire(blue_);
    localPowers[power_].troops = 7499;
    EXPECT_EQ(LaunchPowerArmy(power_, powerArmyHiredAttack, 0), 0);
    EXPECT_EQ(localPowers[power_].orderTarget, blue_);
    localPowers[power_].troops = 8000;
    persons[clientHead_].state = personDead;
    EXPECT_EQ(LaunchPowerArmy(power_, powerArmyHiredAttack, 0), 0);
    EXPECT_EQ(localPowers[power_].orderTarget, 0);
    EXPECT_EQ(localPowers[power_].orderClient, 0);
    EXPECT_EQ(houses[kFirstPowerArmyHouse].sponsorPower, 0);
}

// With every temporary house claimed there is nothing to march under, and the power keeps all 8000
// troops.
TEST_F(PowerArmyTest, NoFreeTemporaryHouseNoMarch) {
    for (int h = kFirstPowerArmyHouse; h <= kLastPowerArmyHouse; ++h) houses[h].sponsorPower = 1;
    EXPECT_EQ(LaunchPowerArmy(power_, powerArmyOwnAttack, 0), 0);
    EXPECT_EQ(localPowers[power_].troops, 8000);
}

// The capture is written as if the battle had ended. Settling hands 蒼城 to the client's house with
// no lord and ends the order. Dissolving then frees the temporary house and clears the commander's
// birth year, which marks a temporary person as gone.
TEST_F(PowerArmyTest, AHiredCastleGoesToTheClientsHouseWithoutTheArmysLord) {
    Hire(blue_);
    ASSERT_EQ(LaunchPowerArmy(power_, powerArmyHiredAttack, 0), 1);
    const int t = kFirstPowerArmyHouse;
    const int commander = battleUnits[warState.attackerCommanderUnit].slot[0].officer;
    castles[blue_].house = t;  // the capture has been written back
    castles[blue_].lord = commander;
    warState.result = resultAttackerWon;
    SettleCastleTakenByPower();
    EXPECT_EQ(castles[blue_].house, client_);
    EXPECT_EQ(castles[blue_].lord, 0);
    EXPECT_EQ(localPowers[power_].orderTarget, 0);
    EXPECT_EQ(localPowers[power_].orderClient, 0);
    DissolvePowerArmies();
    EXPECT_EQ(houses[t].sponsorPower, 0);
    EXPECT_EQ(persons[commander].birthYear, 0);
}

// A war without any power army still ends with the persons made for it gone.
TEST_F(PowerArmyTest, EveryWarsEndClearsThePersonsMadeForIt) {
    // A temporary person is given a birth year and a house as if made for a war; dissolving clears
    // it even though no power marched.
    persons[kFirstTemporaryPerson].birthYear = 1540;
    persons[kFirstTemporaryPerson].house = client_;
    DissolvePowerArmies();
    EXPECT_EQ(persons[kFirstTemporaryPerson].birthYear, 0);
}

// Runs the whole war-outcome path rather than settling by hand. The retreat castle and background
// are set because ResolveWarOutcome reads them. The test then checks ownership, the freed
// temporary house, the returning soldiers and the world invariants together.
TEST_F(PowerArmyTest, AWonHiredWarEndsWithTheCastleTheClientsAndTheSoldiersHome) {
    localPowers[power_].troops = 8000;
    Hire(blue_);
    ASSERT_EQ(LaunchPowerArmy(power_, powerArmyHiredAttack, 0), 1);
    const int t = kFirstPowerArmyHouse;
    // Soldiers in the field just after the launch, before any losses, so the sum of troops home
    // and marched must return to the power.
    const int marched = CountArmy(t).soldiers;
    const int home = localPowers[power_].troops;
    warState.result = resultAttackerWon;
    warState.background = 1;
    warState.retreatCastle = village_;  // 浅葱 falls back on the power's castle
    uiState.mainState = GameState::warOutcome;
    ResolveWarOutcome();
    EXPECT_EQ(castles[blue_].house, client_);
    const int lord = castles[blue_].lord;
    EXPECT_TRUE(lord == 0 || persons[lord].house == client_) << lord;
    EXPECT_EQ(houses[t].sponsorPower, 0);
    EXPECT_EQ(houses[t].head, 0);
    EXPECT_EQ(localPowers[power_].orderTarget, 0);
    // Every soldier of the army, fighting or wounded, has come home.
    EXPECT_EQ(localPowers[power_].troops, home + marched);
    for (int p = kFirstTemporaryPerson; p <= kLastTemporaryPerson; ++p) EXPECT_EQ(persons[p].birthYear, 0);
    // Both checks return text describing what is wrong, so their joined result is empty only when
    // nothing is.
    EXPECT_EQ(testing_support::CheckWorldInvariants() + testing_support::CheckWarTablesCleared(), "");
}

// A failed hired attack cuts the troops left at home to 70 %, rounded down by the integer
// division, and ends the order. 蒼城 stays with 浅葱.
TEST_F(PowerArmyTest, ARepelledAttackCostsAThirdOfWhatStayedHome) {
    localPowers[power_].troops = 9000;
    Hire(blue_);
    ASSERT_EQ(LaunchPowerArmy(power_, powerArmyHiredAttack, 0), 1);
    const int home = localPowers[power_].troops;
    warState.result = resultDefenderWon;
    SettleCastleTakenByPower();
    EXPECT_EQ(localPowers[power_].troops, home * 70 / 100);
    EXPECT_EQ(localPowers[power_].orderTarget, 0);
    EXPECT_EQ(castles[blue_].house, home_);
}

// After an own attack takes 山里城, settling founds a house in a free slot below kUprisingHouse. Its
// head is a generic person who copies the commander's leadership, and the castle is refilled: gold
// 100 becomes 10100, with 5000 troops, training 80 and order 70.
TEST_F(PowerArmyTest, AnOwnConquestFoundsAHouseHeadedByACommander) {
    ASSERT_EQ(LaunchPowerArmy(power_, powerArmyOwnAttack, 0), 1);
    const int commander = battleUnits[warState.attackerCommanderUnit].slot[0].officer;
    const int other = world_.AddHouse("他家");
    // Another house with a head is added, so the new house has to use a slot that is not already
    // taken.
    world_.AddPerson(other, red_, statusRetainer);
    houses[other].head = clientHead_;
    castles[village_].house = kFirstPowerArmyHouse;
    castles[village_].gold = 100;
    warState.result = resultAttackerWon;
    SettleCastleTakenByPower();
    const int n = castles[village_].house;
    ASSERT_GT(n, 0);
    ASSERT_LT(n, kUprisingHouse);
    const int head = houses[n].head;
    ASSERT_GE(head, kFirstGenericPerson);
    ASSERT_LE(head, kLastGenericPerson);
    EXPECT_EQ(std::string(familyNames[head]) + "家", std::string(houseNames[n]));
    EXPECT_EQ(persons[head].baseLeadership, persons[commander].baseLeadership);
    EXPECT_EQ(persons[head].status, statusDaimyo);
    EXPECT_EQ(persons[head].grade, gradeHouseHead);
    EXPECT_EQ(persons[head].troops, 1000);
    EXPECT_EQ(persons[head].homeCastle, village_);
    const Castle& c = castles[village_];
    EXPECT_EQ(c.lord, head);
    EXPECT_EQ(c.troops, 5000);
    EXPECT_EQ(c.gold, 10100);
    EXPECT_EQ(c.training, 80);
    EXPECT_EQ(c.publicOrder, 70);
    EXPECT_EQ(powerRelations[n][power_].friendship, 150);
    EXPECT_EQ(houseRelations[n][client_].friendship, 50);
    // Friendship from 浅葱 toward the new house starts at 0, while the client's tie to it starts at
    // 50.
    EXPECT_EQ(houseRelations[home_][n].friendship, 0);  // the house it took the castle from
    DissolvePowerArmies();
    EXPECT_EQ(persons[head].house, n);  // the founder is no temporary person
}

// Each lack blocks the founding of a house: every temporary person of the army dies, or every
// scenario house slot gets a head. Either way the taken castle ends with no house, troops or lord.
TEST_F(PowerArmyTest, AConquestWithoutALivingCommanderOrAHouseSlotLeavesTheCastleOwnerless) {
    const std::function<void()> lacks[] = {
        [] {
            for (int p = kFirstTemporaryPerson; p <= kLastTemporaryPerson; ++p) {
                if (persons[p].house == kFirstPowerArmyHouse) persons[p].state = personDead;
            }
        },
        [this] {
            for (int h = 1; h <= kLastScenarioHouse; ++h) {
                // Filling every headless slot with the same head leaves no free slot for a new
                // house.
                if (houses[h].head == 0) houses[h].head = homeHead_;
            }
        },
    };
    for (const auto& lack : lacks) {
        TestWorld fresh;
        SetUp();
        ASSERT_EQ(LaunchPowerArmy(power_, powerArmyOwnAttack, 0), 1);
        lack();
        castles[village_].house = kFirstPowerArmyHouse;
        warState.result = resultAttackerWon;
        SettleCastleTakenByPower();
        EXPECT_EQ(castles[village_].house, 0);
        EXPECT_EQ(castles[village_].troops, 0);
        EXPECT_EQ(castles[village_].lord, 0);
    }
}

// 3000 troops march as 5 rows of 600 and keep none. With the lead row cut to 100 soldiers and 50
// wounded, dissolving returns 4 × 600 + 150 = 2550.
TEST_F(PowerArmyTest, DissolvingGivesSoldiersAndWoundedBack) {
    localPowers[power_].troops = 3000;
    ASSERT_EQ(LaunchPowerArmy(power_, powerArmyOwnAttack, 0), 1);
    OfficerSlot& lead = battleUnits[warState.attackerCommanderUnit].slot[0];
    lead.soldiers = 100;
    lead.wounded = 50;
    DissolvePowerArmies();
    EXPECT_EQ(localPowers[power_].troops, 4 * 600 + 150);
    EXPECT_EQ(houses[kFirstPowerArmyHouse].sponsorPower, 0);
    for (int p = kFirstTemporaryPerson; p <= kLastTemporaryPerson; ++p) EXPECT_EQ(persons[p].birthYear, 0);
}

// 紅葉 attacks 蒼城 of 浅葱; the power is asked for the attackers.
class PowerReinforcementTest : public PowerArmyTest {
protected:
    // Sets up a war in which 紅葉 attacks 蒼城. Friendship with the attacker (120) is well above
    // friendship with the defender (60), and the attacker has a contribution of 40 stored.
    void SetUp() override {
        PowerArmyTest::SetUp();
        warState.battleCastle = blue_;
        warState.attackerHouse = client_;
        warState.defenderHouse = home_;
        powerRelations[client_][power_].friendship = 120;
        powerRelations[client_][power_].contribution = 40;
        powerRelations[home_][power_].friendship = 60;
    }
    // Always asks on behalf of 紅葉's attack on 蒼城 from 紅城, on the attacker side, so only the lord
    // and whether the screen is used vary.
    int Ask(int lord, int interactive) {
        return AskPowerForReinforcements(client_, blue_, red_, lord, sideAttacker, interactive);
    }
};

// A computer lord's request launches the army at once. The stored 40 is used up and friendship
// falls from 120 to 90.
TEST_F(PowerReinforcementTest, AComputerLordTakesThePowerAndPaysForIt) {
    EXPECT_EQ(Ask(clientHead_, 0), 1);
    EXPECT_EQ(houses[kFirstPowerArmyHouse].sponsorPower, power_);
    EXPECT_GT(CountArmy(kFirstPowerArmyHouse).rows, 0);
    // Contribution 40 pays nothing of the 100: friendship −30.
    EXPECT_EQ(powerRelations[client_][power_].contribution, 0);
    EXPECT_EQ(powerRelations[client_][power_].friendship, 90);
}

// Each case starts again from SetUp, changes one condition and expects a refusal, so the
// conditions never stack; the first case is the baseline that succeeds.
TEST_F(PowerReinforcementTest, WhoMayBeAsked) {
    struct Case {
        const char* what;
        std::function<void()> change;
        int expected;
    };
    const Case cases[] = {
        {"friendly enough", [] {}, 1},
        {"too little friendship", [&] { powerRelations[client_][power_].friendship = 99; }, 0},
        {"the enemy is as friendly", [&] { powerRelations[home_][power_].friendship = 120; }, 0},
        {"no reinforcements by rule", [] { gameHeader.noReinforcements = 1; }, 0},
        {"a ninja power never fights", [&] { localPowers[power_].kind = powerNinja; }, 0},
        {"too few troops", [&] { localPowers[power_].troops = 2999; }, 0},
        {"all temporary houses in use", [] {
             for (int h = kFirstPowerArmyHouse; h <= kLastPowerArmyHouse; ++h) houses[h].sponsorPower = 1;
         }, 0},
    };
    for (const Case& c : cases) {
        TestWorld fresh;
        SetUp();
        c.change();
        EXPECT_EQ(Ask(clientHead_, 0), c.expected) << c.what;
    }
}

TEST_F(PowerReinforcementTest, APowerFarFromBothCastlesWithoutARoadIsOutOfReach) {
    // 蒼城 stands at x 200 on the same row, so 山里城 at x 1000 is 800 units away once the road is cut.
    castles[village_].mapX = 1000;  // 800 from the battle, no road
    castleLinks[village_][blue_] = castleLinks[blue_][village_] = 0;
    EXPECT_EQ(Ask(clientHead_, 0), 0);
    // The reinforcement-range rule lets the same power reach the battle with no road and no
    // distance limit.
    gameHeader.reinforcementRange = 1;
    EXPECT_EQ(Ask(clientHead_, 0), 1);
}

// 霧隠 may join 紅葉's attack on 蒼城 from 紅城 when a road links its castle
// with either of the two, or when its castle lies within 180 map units of the
// battle; the distance to the castle the attack came from does not count.
TEST_F(PowerReinforcementTest, ARoadToEitherCastleOr180UnitsFromTheBattleBringsAPowerInReach) {
    // 蒼城 is at x 200 and 紅城 at x 300, all on one row. At x 20 the power is 180 units from the
    // battle and joins; at x 19 it is 181 and does not. At x 400 it is only 100 from 紅城 but 200
    // from the battle, so it is refused.
    const struct {
        const char* what;
        int villageX;
        bool roadToBattle, roadToOrigin;
        int range, expected;
    } cases[] = {
        {"a road to the battle", 100, true, false, 0, 1},
        {"a road to the castle the attack came from", 1000, false, true, 0, 1},
        {"180 units from the battle", 20, false, false, 0, 1},
        {"181 units from the battle", 19, false, false, 0, 0},
        {"near the origin only", 400, false, false, 0, 0},
        {"far, but every power in range by rule", 1000, false, false, 1, 1},
    };
    for (const auto& c : cases) {
        TestWorld fresh;
        SetUp();
        castles[village_].mapX = c.villageX;
        // The road SetUp laid is cut in both directions first, so only the roads a case asks for
        // exist.
        castleLinks[village_][blue_] = castleLinks[blue_][village_] = 0;
        if (c.roadToBattle) world_.Link(village_, blue_);
        if (c.roadToOrigin) world_.Link(village_, red_);
        gameHeader.reinforcementRange = c.range;
        EXPECT_EQ(Ask(clientHead_, 0), c.expected) << c.what;
    }
}

// A power whose castle is none or lies off the map stands nowhere: no road
// and no distance bring it to the battle, though the empty castle record's
// corner of the map, or the vanished castle's old place, lies well within
// 180 units of it.
TEST_F(PowerReinforcementTest, APowerThatStandsNowhereIsOutOfReach) {
    // 山里城 at (120, 60) is close to 蒼城 at (100, 50), and the empty record's corner at (0, 0) is
    // about 112 units from the battle. Only the power's own standing decides the result.
    const struct {
        const char* what;
        int where;  // 0 its castle, 1 no castle, 2 its castle gone from the map
        int expected;
    } cases[] = {{"at its castle", 0, 1}, {"no castle", 1, 0}, {"a castle off the map", 2, 0}};
    for (const auto& c : cases) {
        TestWorld fresh;
        SetUp();
        castles[blue_].mapX = 100;
        castles[blue_].mapY = 50;
        castles[village_].mapX = 120;
        castles[village_].mapY = 60;
        castleLinks[village_][blue_] = castleLinks[blue_][village_] = 0;
        castleLinks[village_][red_] = castleLinks[red_][village_] = 0;
        ASSERT_EQ(castles[0].mapX + castles[0].mapY, 0);
        if (c.where == 1) localPowers[power_].location = 0;
        if (c.where == 2) castles[village_].exists = 0;
        EXPECT_EQ(Ask(clientHead_, 0), c.expected) << c.what;
        // The temporary house is claimed only when the power agreed.
        EXPECT_EQ(houses[kFirstPowerArmyHouse].sponsorPower, c.expected == 1 ? power_ : 0) << c.what;
    }
}

// Drawing runs on blank images with rasterising off. The player's lord uses the set-up menu and
// its script: open the reinforcements list, pick 霧隠衆, dismiss the acceptance message, and leave.
TEST_F(PowerReinforcementTest, ThePlayersLordAsksFromTheSetUpMenu) {
    HeadlessSetRasterizing(0);
    strategyMapImage = CreateBlankImage(800, 320);
    uiSheet = CreateBlankImage(64, 352);
    uiState.strategyZoom = mapZoomHalf;
    world_.SetPlayer(clientHead_);
    uiState.actingPerson = clientHead_;
    // For the player, a request without the screen only reports that the power could come and
    // launches nothing.
    EXPECT_EQ(Ask(clientHead_, 0), 1);
    EXPECT_EQ(houses[kFirstPowerArmyHouse].sponsorPower, 0);  // asking is the player's choice
    ScreenScript script;
    script.WaitText("援軍と参謀設定")
        .Frames(2)
        .Click("諸勢力援軍")
        .WaitText("霧隠衆")
        .Frames(3)  // a click is refused for two frames after the menu's
        .Click("霧隠衆")
        .Frames(3)
        .Do([] {
            EXPECT_EQ(testing_support::ToUtf8(textLine),
                      testing_support::ToUtf8("霧隠衆は援軍派遣を承知しました。"));
        })
        .PressKey(kReturnScan)
        .WaitText("援軍と参謀設定")
        .Click("終了");
    // The menu path ends with the same payment as the computer's, friendship 120 to 90, and keeps
    // the selected castle.
    RunUnderScript(script, [&] { RunReinforcementSetup(client_, blue_, red_, clientHead_, sideAttacker); });
    EXPECT_EQ(houses[kFirstPowerArmyHouse].sponsorPower, power_);
    EXPECT_EQ(powerRelations[client_][power_].friendship, 90);
    EXPECT_EQ(uiState.selectedCastle, red_);
    // The blank images are dropped so later tests do not draw onto them.
    uiSheet = 0;
    strategyMapImage = 0;
}

// Twenty more bands of the same village make a second page; the last, too
// weak to march, refuses, and the list comes back on the page the player had
// turned to, the band greyed.
TEST_F(PowerReinforcementTest, AfterARefusalTheListComesBackOnThePageThePlayerLeft) {
    HeadlessSetRasterizing(0);
    world_.SetPlayer(clientHead_);
    uiState.actingPerson = clientHead_;
    int weak = 0;
    // Powers 6 to 25 copy power 5 and its relations under the names 野伏1 to 野伏20, which overflows
    // the first page of the list. The last of them, power 25, is the one made weak.
    for (int i = 1; i <= 20; ++i) {
        weak = power_ + i;
        localPowers[weak] = localPowers[power_];
        CopyText(powerNames[weak], ("野伏" + std::to_string(i)).c_str());
        powerRelations[client_][weak] = powerRelations[client_][power_];
        powerRelations[home_][weak] = powerRelations[home_][power_];
    }
    // 2999 is one below the troops that WhoMayBeAsked shows a power needs, so this band refuses.
    localPowers[weak].troops = 2999;
    const std::string weakName = powerNames[weak];
    ScreenScript script;
    // The page key is pressed once the list has settled, to turn to the second page where the weak
    // band is listed.
    script.WaitText("前項").Frames(testing_support::kSettleFrames).PressKey(kScanRight).WaitText(weakName);
    Tap(script, weakName)
        .Frames(3)
        .Do([&] {
            EXPECT_EQ(testing_support::ToUtf8(textLine), testing_support::ToUtf8(weakName + "は援軍派遣を拒否しました。"));
        })
        .PressKey(kReturnScan)
        .WaitText("前項")
        .Frames(1)
        .Do([&] {
            const DrawnText* shown = HeadlessFindText(weakName.c_str());
            ASSERT_NE(shown, nullptr) << testing_support::DescribeShownTexts();
            EXPECT_EQ(HeadlessFindText("霧隠衆"), nullptr);
        });
    testing_support::BackOut(script);
    // With the screen in use, the refusal makes the request return 0 and no temporary house is
    // claimed.
    RunUnderScript(script, [&] { EXPECT_EQ(Ask(clientHead_, 1), 0); });
    EXPECT_EQ(houses[kFirstPowerArmyHouse].sponsorPower, 0);
}

}  // namespace
