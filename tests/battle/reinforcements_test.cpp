// Reinforcements and staff officers: which castles may help, how a computer
// castle answers, the march of a reinforcement, the thanks and grudges, the
// computer side's round of requests, and the staff officers each officer takes.
#include "battle/reinforcements.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "ai/reinforcement_requests.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "strategy/strategy_map.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/scene_beats.h"
#include "tests/driver/scene_log.h"
#include "tests/driver/test_world.h"
#include "widgets/list_screen.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/person.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::PersonTraits;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;

// The message being shown is built in the shared buffer.
void ExpectMessage(const std::string& text) {
    // Both the shown line and the expected text are converted with ToUtf8 before comparing, so a
    // mismatch prints in one readable form.
    EXPECT_EQ(testing_support::ToUtf8(textLine), testing_support::ToUtf8(text.c_str()));
}

// An officer standing in a unit of the side, marched from the castle.
void Place(int unit, int slot, int officer, int side, int origin, int soldiers = 0) {
    OfficerSlot& s = battleUnits[unit].slot[slot];
    // Resetting the whole slot first keeps staff, arrival days and control flags from an earlier
    // use of the same slot from carrying into the next case.
    s = OfficerSlot{};
    s.officer = officer;
    s.side = side;
    s.originCastle = origin;
    s.soldiers = soldiers;
    // Only a slot on the field counts; the staff test turns one to slotRouted afterwards to make
    // its unit count as fled.
    s.status = slotOnField;
}

// Sets the treaty in both directions; vassal and liege swap for the reverse direction and any
// other treaty is stored alike. For example, Treaty(a, b, treatyVassal) stores vassal at [a][b]
// and liege at [b][a].
void Treaty(int a, int b, int treaty) {
    houseRelations[a][b].treaty = treaty;
    houseRelations[b][a].treaty =
        treaty == treatyVassal ? treatyLiege : (treaty == treatyLiege ? treatyVassal : treaty);
}

// 鷲尾 attacks 葛城城 (400, 0) from 鷲尾城 (0, 0); its main army has marched.
// 援城 (400, 400), a castle of 鷲尾 on a road to 鷲尾城, may help.
class ReinforcementsTest : public ::testing::Test {
protected:
    // Builds three houses and three castles. The battle at (400, 0) lies 400 from 援城, which is
    // linked by road only to 鷲尾城.
    void SetUp() override {
        own_ = world_.AddHouse("鷲尾");
        enemy_ = world_.AddHouse("葛城");
        ally_ = world_.AddHouse("同盟家");
        origin_ = world_.AddCastle(own_, scaleHuge, 0, 0, "鷲尾城");
        battle_ = world_.AddCastle(enemy_, scaleHuge, 400, 0, "葛城城");
        helper_ = world_.AddCastle(own_, scaleHuge, 400, 400, "援城");
        world_.Link(helper_, origin_);
        daimyo_ = world_.AddPerson(own_, origin_, statusDaimyo, {.givenName = "宗光"});
        world_.AddPerson(enemy_, battle_, statusDaimyo);
        // The helper's lord serves the daimyo, so a request from the daimyo goes to a castle lord
        // of his own house.
        lord_ = world_.AddPerson(own_, helper_, statusCastleLord, {.superior = daimyo_});
        Arm(helper_);
        // Only the battle castle's total is set; it is never armed, so it cannot send help even if
        // it were asked.
        castles[battle_].totalTroops = 5000;

        warState.battleCastle = battle_;
        warState.attackerHouse = own_;
        warState.defenderHouse = enemy_;
        warState.battleDay = 10;
        // Unit 1 is the attacker's main army, led by the daimyo with 500 soldiers from 鷲尾城; later
        // tests check that requests leave it untouched.
        warState.attackerCommanderUnit = 1;
        Place(1, 0, daimyo_, sideAttacker, origin_, 500);
        uiState.selectedCastle = origin_;
        uiState.actingPerson = daimyo_;
        uiState.mainState = GameState::enemyAttack;
    }

    // A castle able to send 3000 castle soldiers.
    static void Arm(int castle) {
        // 3000 gold and 3000 total soldiers are exactly the least a computer castle needs to
        // agree; one less of either makes it refuse.
        castles[castle].gold = 5000;
        castles[castle].troops = 3000;
        castles[castle].totalTroops = 3000;
    }
    // The units that marched from the castle, in id order.
    static std::set<int> UnitsFrom(int castle) {
        std::set<int> units;
        // A unit belongs to a castle when its first slot marched from there; std::set returns the
        // ids in ascending order.
        for (int u = 1; u <= kLastBattleUnit; ++u) {
            if (IsBattleUnitInUse(u) && battleUnits[u].slot[0].originCastle == castle) units.insert(u);
        }
        return units;
    }
    int Ask(int k, int side = sideAttacker) {
        // The daimyo asks castle k, for his house, to help at 葛城城 from 鷲尾城; the tests read 1 as
        // accepted and 0 as refused.
        return HandleReinforcementRequest(own_, battle_, origin_, daimyo_, side, k);
    }

    TestWorld world_;
    int own_ = 0, enemy_ = 0, ally_ = 0;
    int origin_ = 0, battle_ = 0, helper_ = 0;
    int daimyo_ = 0, lord_ = 0;
};

TEST_F(ReinforcementsTest, WhoMayHelpByRoadReachTreatyAndSoldiers) {
    // 近城 is 180 from the battle and 遠城 181, with no road to either, so the pair marks the edge of
    // reach without a road.
    const int near = world_.AddCastle(own_, scaleHuge, 400, 180, "近城");
    const int far = world_.AddCastle(own_, scaleHuge, 400, 181, "遠城");
    const int allied = world_.AddCastle(ally_, scaleHuge, 400, 100, "同盟城");
    for (int k : {near, far, allied}) Arm(k);
    struct Case {
        const char* what;
        int castle;
        int side;
        int expected;
    };
    auto check = [&](const Case& c) {
        EXPECT_EQ(CanCastleReinforce(c.castle, own_, battle_, origin_, c.side), c.expected) << c.what;
    };
    check({"a road to the own castle", helper_, sideAttacker, 1});
    check({"180 from the battle", near, sideAttacker, 1});
    check({"181 from the battle, no road", far, sideAttacker, 0});
    check({"another house without a treaty", allied, sideAttacker, 0});
    Treaty(own_, ally_, treatyAlliance);
    check({"an ally", allied, sideAttacker, 1});
    // The ally now also has a treaty with the enemy, which rules it out even though it is allied
    // to the attacker.
    Treaty(enemy_, ally_, treatyVassal);
    check({"an ally bound to the enemy too", allied, sideAttacker, 0});
    // For the defenders the enemy is the attacking house.
    EXPECT_EQ(CanCastleReinforce(allied, enemy_, battle_, battle_, sideDefender), 0);
    // Once the ally has no treaty with the attacker, it may help the defenders.
    Treaty(own_, ally_, treatyNone);
    EXPECT_EQ(CanCastleReinforce(allied, enemy_, battle_, battle_, sideDefender), 1);
    Treaty(own_, ally_, treatyAlliance);
    castles[far].totalTroops = 0;
    // Under this rule distance stops mattering, but a castle with no soldiers is still left out.
    gameHeader.reinforcementRange = 1;
    check({"every castle under 全城, but not without soldiers", far, sideAttacker, 0});
    Arm(far);
    check({"every castle under 全城", far, sideAttacker, 1});
    check({"the enemy's own castle never", battle_, sideAttacker, 0});
}

TEST_F(ReinforcementsTest, AReinforcementMarchesByTheRoadAndArrivesBeforeTheEnd) {
    struct Case {
        int day;
        int x, y;  // where the helper stands; the battle is at (400, 0)
        int days;
    };
    // Each case gives the battle day, the helper's position and the expected march in days. The
    // same 400 from the battle takes 13 days from day 10 but only 5 from day 50, and a castle 30
    // away still needs 3.
    const Case cases[] = {
        {10, 400, 400, 13}, {50, 400, 400, 5}, {0, 400, 30, 3}, {0, 400, 1800, 49}, {58, 400, 400, 3}};
    for (const Case& c : cases) {
        warState.battleDay = c.day;
        castles[helper_].mapX = c.x;
        castles[helper_].mapY = c.y;
        EXPECT_EQ(ComputeReinforcementMarch(helper_, battle_), c.days) << "day " << c.day << ", y " << c.y;
    }
}

TEST_F(ReinforcementsTest, AnAcceptedRequestSendsUnitsOnTheirMarchButTheMainArmyStays) {
    struct Case {
        int arrivalRule;
        int day;
        int days;
    };
    for (const Case& c : {Case{0, 10, 13}, Case{0, 50, 5}, Case{1, 10, 0}}) {
        // Clears every unit from 2 on, so each case starts with only the main army in unit 1.
        std::memset(battleUnits + 2, 0, sizeof(BattleUnit) * (kBattleUnitSlots - 2));
        Arm(helper_);
        // Under arrival rule 1 the sent units arrive at once (0 days); under rule 0 they take the
        // march worked out from the day.
        gameHeader.reinforcementArrival = c.arrivalRule;
        warState.battleDay = c.day;
        ASSERT_EQ(Ask(helper_), 1);
        const std::set<int> units = UnitsFrom(helper_);
        ASSERT_FALSE(units.empty());
        for (int u : units) {
            EXPECT_EQ(battleUnits[u].slot[0].daysToArrive, c.days)
                << "rule " << c.arrivalRule << " day " << c.day;
            EXPECT_EQ(battleUnits[u].slot[0].side, sideAttacker);
        }
        // The main army is not delayed by the request, and the selected castle is back where it
        // was.
        EXPECT_EQ(battleUnits[1].slot[0].daysToArrive, 0);
        EXPECT_EQ(uiState.selectedCastle, origin_);
    }
    // More from the side's own castle march with the main army.
    std::memset(battleUnits + 2, 0, sizeof(BattleUnit) * (kBattleUnitSlots - 2));
    // Units sent from the side's own castle start with 0 days to arrive, whatever the distance.
    Arm(origin_);
    castles[origin_].lord = daimyo_;
    ASSERT_EQ(Ask(origin_), 1);
    for (int u : UnitsFrom(origin_)) EXPECT_EQ(battleUnits[u].slot[0].daysToArrive, 0);
}

TEST_F(ReinforcementsTest, HelpIsThankedWithinTheHouseAndBetweenHouses) {
    // Within a house an accepted request raises affinity by 5 both ways, 60 to 65.
    affinity[daimyo_][lord_] = affinity[lord_][daimyo_] = 60;
    ASSERT_EQ(Ask(helper_), 1);
    EXPECT_EQ(affinity[daimyo_][lord_], 65);
    EXPECT_EQ(affinity[lord_][daimyo_], 65);

    const int allied = world_.AddCastle(ally_, scaleHuge, 400, 100, "同盟城");
    Arm(allied);
    world_.AddPerson(ally_, allied, statusCastleLord);
    Treaty(own_, ally_, treatyAlliance);
    // Between houses friendship rises by 5 both ways (120 to 125). The asking house's debt grows
    // by 5 (10 to 15), and the helper's debt of 3 ends at 0.
    houseRelations[own_][ally_].friendship = houseRelations[ally_][own_].friendship = 120;
    houseRelations[own_][ally_].debt = 10;
    houseRelations[ally_][own_].debt = 3;
    ASSERT_EQ(Ask(allied), 1);
    EXPECT_EQ(houseRelations[own_][ally_].friendship, 125);
    EXPECT_EQ(houseRelations[ally_][own_].friendship, 125);
    EXPECT_EQ(houseRelations[own_][ally_].debt, 15);
    EXPECT_EQ(houseRelations[ally_][own_].debt, 0);
}

TEST_F(ReinforcementsTest, AComputerRefusalCostsNothingUnlessThePlayerAsked) {
    // One gold short of 3000, so the castle refuses. With no player involved, affinity stays at
    // its starting 50 and no unit is sent.
    castles[helper_].gold = 2999;
    EXPECT_EQ(Ask(helper_), 0);
    EXPECT_EQ(affinity[daimyo_][lord_], 50);
    EXPECT_TRUE(UnitsFrom(helper_).empty());

    HeadlessGame game;
    HeadlessSetRasterizing(0);
    uiState.selectedCastle = origin_;
    uiState.actingPerson = daimyo_;
    // Now the asker is the player, so the refusal is shown as a message and must be dismissed with
    // Return.
    world_.SetPlayer(daimyo_);
    ScreenScript script;
    script.Frames(3)
        .Do([&] { ExpectMessage(std::string(fullNames[lord_]) + "様は援軍要請を拒否しました。/@"); })
        .PressKey(kReturnScan);
    RunUnderScript(script, [&] { EXPECT_EQ(Ask(helper_), 0); });
    // A refusal to the player costs 5 affinity both ways, 50 to 45.
    EXPECT_EQ(affinity[daimyo_][lord_], 45);
    EXPECT_EQ(affinity[lord_][daimyo_], 45);

    // Between houses the asking house's friendship falls.
    const int allied = world_.AddCastle(ally_, scaleHuge, 400, 100, "同盟城");
    const int allyLord = world_.AddPerson(ally_, allied, statusCastleLord);
    Treaty(own_, ally_, treatyAlliance);
    houseRelations[own_][ally_].friendship = houseRelations[ally_][own_].friendship = 80;
    // 100 soldiers is too few, so the allied castle refuses; the message names its lord with 殿
    // rather than 様.
    castles[allied].totalTroops = 100;
    ScreenScript second;
    second.Frames(3)
        .Do([&] { ExpectMessage(std::string(fullNames[allyLord]) + "殿は援軍要請を拒否しました。/@"); })
        .PressKey(kReturnScan);
    RunUnderScript(second, [&] { EXPECT_EQ(Ask(allied), 0); });
    // Between houses the refusal lowers friendship by 5 both ways, 80 to 75, and creates no debt.
    EXPECT_EQ(houseRelations[own_][ally_].friendship, 75);
    EXPECT_EQ(houseRelations[ally_][own_].friendship, 75);
    EXPECT_EQ(houseRelations[own_][ally_].debt, 0);
}

TEST_F(ReinforcementsTest, AComputerCastleAnswersByGoldSoldiersAndGoodwill) {
    const int allied = world_.AddCastle(ally_, scaleHuge, 400, 100, "同盟城");
    Arm(allied);
    const int allyLord = world_.AddPerson(ally_, allied, statusCastleLord);
    const int asker = world_.AddPerson(own_, origin_, statusCastleLord, {.superior = daimyo_});
    struct Case {
        const char* what;
        int castle, person;
        int friendship;
        int treaty;
        int married;
        // Each case pairs who asks, which castle and the relations between the houses with the
        // chance in percent that the castle agrees.
        int chance;  // 101 sure, -1 never
    };
    const Case cases[] = {
        {"another house, friendship 80", allied, daimyo_, 80, treatyAlliance, 0, 80},
        {"another house, married", allied, daimyo_, 60, treatyAlliance, 1, 85},
        {"a vassal asks its liege", allied, daimyo_, 40, treatyLiege, 0, 90},
        {"a vassal married to its liege", allied, daimyo_, 40, treatyLiege, 1, 101},
        {"the daimyo asks his own castle lord who serves him", helper_, daimyo_, 0, 0, 0, 101},
        {"a castle lord asks a fellow castle lord", helper_, asker, 0, 0, 0, 50},
        {"the decider asks himself", helper_, lord_, 0, 0, 0, 101},
    };
    for (const Case& c : cases) {
        houseRelations[own_][ally_].friendship = c.friendship;
        houseRelations[own_][ally_].married = c.married;
        houseRelations[own_][ally_].treaty = c.treaty;
        // The expected answer draws one KitRand() % 101 after seeding and accepts below the
        // chance. The same seed is set again so the decision sees the same roll. With chance 80,
        // rolls 0 to 79 accept; with 101 no roll matters.
        for (int seed = 1; seed <= 60; ++seed) {
            KitSrand(seed);
            const int expected = c.chance >= 101 ? 1 : (KitRand() % 101 < c.chance ? 1 : 0);
            KitSrand(seed);
            ASSERT_EQ(DecideReinforcementAnswer(c.person, c.castle), expected) << c.what << ", seed " << seed;
        }
    }
    (void)allyLord;
    // Without 3000 gold and 3000 soldiers nobody comes, whoever asks.
    castles[helper_].gold = 2999;
    // Even a lord asking his own castle is refused below 3000 gold or 3000 total soldiers.
    EXPECT_EQ(DecideReinforcementAnswer(lord_, helper_), 0);
    castles[helper_].gold = 3000;
    castles[helper_].totalTroops = 2999;
    EXPECT_EQ(DecideReinforcementAnswer(lord_, helper_), 0);
}

TEST_F(ReinforcementsTest, NoReinforcementsUnderTheRuleOrForATemporaryHouse) {
    world_.SetPlayer(daimyo_);
    // With a player asking and a castle within reach, there is a castle to ask; the
    // noReinforcements rule turns that off.
    EXPECT_EQ(HasReinforcementCastles(own_, battle_, origin_, daimyo_, sideAttacker), 1);
    gameHeader.noReinforcements = 1;
    EXPECT_EQ(HasReinforcementCastles(own_, battle_, origin_, daimyo_, sideAttacker), 0);
    // A computer lord asks nobody either.
    world_.SetPlayer(0);
    EXPECT_EQ(HasReinforcementCastles(own_, battle_, origin_, daimyo_, sideAttacker), 0);
    EXPECT_TRUE(UnitsFrom(helper_).empty());
    gameHeader.noReinforcements = 0;
    // The uprising house never has castles to ask, and the check sends nobody.
    EXPECT_EQ(HasReinforcementCastles(kUprisingHouse, battle_, origin_, daimyo_, sideAttacker), 0);
    EXPECT_TRUE(UnitsFrom(helper_).empty());
    // Otherwise a computer lord has asked by the time he is told 0.
    gameHeader.reinforcementCount = 3;
    EXPECT_EQ(HasReinforcementCastles(own_, battle_, origin_, daimyo_, sideAttacker), 0);
    EXPECT_FALSE(UnitsFrom(helper_).empty());
}

// Five castles of the house, all willing (the daimyo commands their corps),
// at growing distances from the battle.
class ReinforcementRequestsTest : public ReinforcementsTest {
protected:
    // Four more castles of the house stand 20, 50, 80 and 110 from the battle, nearer than 援城 at
    // 400. Every castle's corps goes to the daimyo, so each request from him is sure to be
    // accepted.
    void SetUp() override {
        ReinforcementsTest::SetUp();
        for (int i = 0; i < 4; ++i) {
            helpers_[i] = world_.AddCastle(own_, scaleHuge, 400, 20 + 30 * i);
            Arm(helpers_[i]);
            world_.AssignCorps(helpers_[i], daimyo_);
        }
        world_.AssignCorps(helper_, daimyo_);
        // A count of 10 is more than the castles there are, so only the castles themselves limit
        // the round.
        gameHeader.reinforcementCount = 10;
    }
    // The castles that sent an army, in the order they were asked.
    std::vector<int> Senders() const {
        std::vector<int> order;
        // Starts at unit 2 to skip the main army and adds a castle whenever the origin changes.
        // This relies on each castle's units taking neighbouring ids.
        for (int u = 2; u <= kLastBattleUnit; ++u) {
            if (!IsBattleUnitInUse(u)) continue;
            const int from = battleUnits[u].slot[0].originCastle;
            if (order.empty() || order.back() != from) order.push_back(from);
        }
        return order;
    }
    void Request() { RequestReinforcementsAutomatically(own_, battle_, origin_, daimyo_, sideAttacker); }

    int helpers_[4] = {};
};

TEST_F(ReinforcementRequestsTest, TheCountStopsTheRequestsAndAPoorCastleIsNeverAsked) {
    // With a count of 3, only the three nearest castles send armies.
    gameHeader.reinforcementCount = 3;
    Request();
    EXPECT_EQ(Senders(), (std::vector<int>{helpers_[0], helpers_[1], helpers_[2]}));

    std::memset(battleUnits + 2, 0, sizeof(BattleUnit) * (kBattleUnitSlots - 2));
    for (int k : helpers_) Arm(k);
    // With 2499 gold the nearest castle is never asked, and the other four send in order of
    // distance.
    castles[helpers_[0]].gold = 2499;
    gameHeader.reinforcementCount = 10;
    Request();
    // Every castle listed is asked once; 鷲尾城 has no soldiers to count.
    EXPECT_EQ(Senders(), (std::vector<int>{helpers_[1], helpers_[2], helpers_[3], helper_}));
}

TEST_F(ReinforcementRequestsTest, ANearerCastleGoesFirstUnlessTheFartherHoldsHalfAsManyAgain) {
    gameHeader.reinforcementCount = 1;
    // Only the first two helpers have the gold: the farther is listed first.
    const int farther = helpers_[0], nearer = helpers_[1];
    castles[farther].mapY = 100;
    castles[nearer].mapY = 10;
    struct Case {
        int nearerTroops;
        int first;
    };
    for (const Case& c : {Case{4040, nearer}, Case{4020, farther}}) {
        std::memset(battleUnits + 2, 0, sizeof(BattleUnit) * (kBattleUnitSlots - 2));
        for (int k : {farther, nearer}) Arm(k);
        // With no gold, the other three castles drop out, leaving only the pair to compare.
        for (int k : {helper_, helpers_[2], helpers_[3]}) castles[k].gold = 0;
        // The farther castle holds 6000. With 4040 the nearer goes first; with 4020 the farther
        // does.
        castles[farther].totalTroops = 6000;
        castles[nearer].totalTroops = c.nearerTroops;
        Request();
        ASSERT_FALSE(Senders().empty());
        EXPECT_EQ(Senders().front(), c.first) << "the nearer with " << c.nearerTroops;
    }
}

TEST_F(ReinforcementRequestsTest, TheOwnCastleIsAskedAgainWithoutWhatAlreadyMarched) {
    for (int k : helpers_) castles[k].gold = 0;
    castles[helper_].gold = 0;
    Arm(origin_);
    castles[origin_].lord = daimyo_;
    castles[origin_].totalTroops = 3500;  // 500 of them marched with the main army
    // The road gives 鷲尾城 a way to the battle.
    world_.Link(origin_, battle_);
    gameHeader.reinforcementCount = 1;
    Request();
    // The request leaves the castle's own total at 3500, and at least one unit besides the main
    // army marches from it.
    EXPECT_EQ(castles[origin_].totalTroops, 3500);
    EXPECT_TRUE(UnitsFrom(origin_).size() > 1);
    // Discounted, the castle falls short of 3000 and says no.
    std::memset(battleUnits + 2, 0, sizeof(BattleUnit) * (kBattleUnitSlots - 2));
    Arm(origin_);
    // 3499 less the 500 already marching is 2999, below 3000, so only the main army's unit 1
    // remains from 鷲尾城.
    castles[origin_].totalTroops = 3499;
    Request();
    EXPECT_EQ(UnitsFrom(origin_).size(), 1u);
}

TEST_F(ReinforcementsTest, AComputerOfficerTakesHisTwoBestMenAsStaff) {
    int men[3];
    // Leadership and valor of the three men. Each of the last two has an 80, and they are taken
    // over the man with 60 and 60.
    const int abilities[3][2] = {{60, 60}, {80, 50}, {50, 80}};
    for (int i = 0; i < 3; ++i) {
        men[i] =
            world_.AddPerson(own_, origin_, statusRetainer,
                             {.superior = daimyo_, .leadership = abilities[i][0], .valor = abilities[i][1]});
    }
    // A stronger man at another castle is not taken; only men of the officer's castle are
    // candidates.
    world_.AddPerson(own_, helper_, statusRetainer, {.superior = daimyo_, .leadership = 150});  // elsewhere
    EXPECT_EQ(ChooseUnitStaff(1, 0, 0), 1);
    EXPECT_EQ(battleUnits[1].slot[0].staff1, men[1]);
    EXPECT_EQ(battleUnits[1].slot[0].staff2, men[2]);
    // A staff officer marches: nobody is left for another officer of the daimyo.
    Place(2, 0, daimyo_, sideAttacker, origin_);
    // The two taken already march with unit 1, so the daimyo's second unit gets only men[0] and no
    // second staff officer.
    EXPECT_EQ(ChooseUnitStaff(2, 0, 1), 1);
    EXPECT_EQ(battleUnits[2].slot[0].staff1, men[0]);
    EXPECT_EQ(battleUnits[2].slot[0].staff2, 0);
    // Unit 0 and slot 4 are rejected with 0.
    EXPECT_EQ(ChooseUnitStaff(0, 0, 1), 0);
    EXPECT_EQ(ChooseUnitStaff(1, 4, 1), 0);
}

TEST_F(ReinforcementsTest, AWeakWomanIsPassedOverUnderTheWomenRule) {
    ListRow rows[kPersonListRows] = {};
    // A woman at 69 and 69 is passed over, while a woman with leadership 70 is ticked, even with
    // valor 10.
    const int woman =
        world_.AddPerson(own_, origin_, statusRetainer, {.sex = sexFemale, .leadership = 69, .valor = 69});
    const int strong =
        world_.AddPerson(own_, origin_, statusRetainer, {.sex = sexFemale, .leadership = 70, .valor = 10});
    rows[0].id = woman;
    rows[1].id = strong;
    ChooseStaffAutomatically(rows);
    EXPECT_EQ(rows[0].ticked, 0);
    EXPECT_EQ(rows[1].ticked, 1);
    // Untick before the second run so the check sees only what the rule change adds.
    rows[1].ticked = 0;
    // With no distinction between the sexes, the 69/69 woman is ticked too.
    gameHeader.noSexDistinction = 1;
    ChooseStaffAutomatically(rows);
    EXPECT_EQ(rows[0].ticked, 1);
    EXPECT_EQ(rows[1].ticked, 1);
}

TEST_F(ReinforcementsTest, APlayerOfficerWithNobodyToTakeGetsNoQuestion) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    world_.SetPlayer(daimyo_);
    // No subordinate stands at the castle, so both calls return 0 without drawing a single frame;
    // the player is never asked.
    const int frames = HeadlessFrameCount();
    EXPECT_EQ(ChooseUnitStaff(1, 0, 1), 0);
    EXPECT_EQ(ChooseUnitStaff(1, 0, 0), 0);
    EXPECT_EQ(HeadlessFrameCount(), frames);
    EXPECT_EQ(battleUnits[1].slot[0].staff1, 0);
}

TEST_F(ReinforcementsTest, EveryOfficerOfTheSideButTheLordGetsStaff) {
    const int captain = world_.AddPerson(own_, origin_, statusRetainer, {.superior = daimyo_});
    const int aide = world_.AddPerson(own_, origin_, statusRetainer, {.superior = captain});
    // Two subordinates of the daimyo are at the castle, yet his own slot gets no staff. The
    // captain in slot 1 takes his aide, who is the only one under him, so staff2 stays 0.
    const int page = world_.AddPerson(own_, origin_, statusRetainer, {.superior = daimyo_});
    Place(1, 1, captain, sideAttacker, origin_);
    // The lord stands for the defenders, so he is outside the attacker's reckoning.
    Place(3, 0, lord_, sideDefender, helper_);
    // A unit of the side that has fled is out of the reckoning: its leader takes nobody.
    const int fled = world_.AddPerson(own_, origin_, statusRetainer, {.superior = daimyo_});
    const int fledAide = world_.AddPerson(own_, origin_, statusRetainer, {.superior = fled});
    Place(4, 0, fled, sideAttacker, origin_);
    battleUnits[4].slot[0].status = slotRouted;
    AssignSideStaff(daimyo_, sideAttacker);
    EXPECT_EQ(battleUnits[1].slot[0].staff1, 0);
    EXPECT_EQ(battleUnits[1].slot[1].staff1, aide);
    EXPECT_EQ(battleUnits[1].slot[1].staff2, 0);
    EXPECT_EQ(battleUnits[4].slot[0].staff1, 0);
    (void)page;
    (void)fledAide;
}

TEST_F(ReinforcementsTest, ThePlayersLordAsksFromTheSetUpMenu) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    // Blank map and UI images let the menu and map draw headless; they are reset at the end so
    // later tests do not inherit them.
    strategyMapImage = CreateBlankImage(800, 320);
    uiSheet = CreateBlankImage(64, 352);
    uiState.selectedCastle = origin_;
    uiState.actingPerson = daimyo_;
    uiState.strategyZoom = mapZoomHalf;
    world_.SetPlayer(daimyo_);
    gameHeader.reinforcementCount = 3;
    // At half zoom a castle is drawn at half its map coordinates; adding 5 puts the click inside
    // 援城's mark.
    const int x = castles[helper_].mapX / 2 + 5, y = castles[helper_].mapY / 2 + 5;
    ScreenScript script;
    script.WaitText("援軍と参謀設定")
        .Frames(2)
        .Do([] {
            // Nobody to take as staff, no local power to ask.
            EXPECT_EQ(HeadlessFindText("参謀")->colour, MakeScreenColor(100, 100, 100));
            EXPECT_EQ(HeadlessFindText("諸勢力援軍")->colour, MakeScreenColor(100, 100, 100));
        })
        .Click("大名家援軍")
        .WaitText("一覧表示（Ｘ）")
        .MoveTo(x, y)
        .Frames(2)
        .ClickAt(x, y)
        .Frames(3)
        .Do([&] { ExpectMessage(std::string(fullNames[lord_]) + "様は援軍派遣を承知しました。/@"); })
        .PressKey(kReturnScan)
        .WaitText("援軍と参謀設定")
        .Frames(2)
        .Do([] { EXPECT_EQ(HeadlessFindText("大名家援軍")->colour, MakeScreenColor(100, 100, 100)); })
        .Click("終了");
    RunUnderScript(script, [&] { RunReinforcementSetup(own_, battle_, origin_, daimyo_, sideAttacker); });
    const std::set<int> units = UnitsFrom(helper_);
    ASSERT_FALSE(units.empty());
    // Day 10 and 400 from the battle give 13 days, as in the march test, and acceptance raises
    // affinity from 50 to 55.
    for (int u : units) EXPECT_EQ(battleUnits[u].slot[0].daysToArrive, 13);
    EXPECT_EQ(affinity[daimyo_][lord_], 55);
    uiSheet = 0;
    strategyMapImage = 0;
}

// Twenty-one poor castles of the house besides 援城 fill two pages of the
// castle list. The player goes over to the list, shows the forces, sorts by
// soldiers and asks the weakest, on the second page; it refuses, and the pick
// comes back as he left it: the list, the forces, his order and his page,
// without the castle he asked.
TEST_F(ReinforcementsTest, AfterARefusalThePickComesBackAsThePlayerLeftIt) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    strategyMapImage = CreateBlankImage(800, 320);
    uiSheet = CreateBlankImage(64, 352);
    uiState.strategyZoom = mapZoomHalf;
    world_.SetPlayer(daimyo_);
    gameHeader.reinforcementCount = 3;
    // Under this rule every castle is listed regardless of distance. Each branch castle holds only
    // 10 to 210 soldiers, which is too few to send.
    gameHeader.reinforcementRange = 1;
    for (int i = 1; i <= 21; ++i) {
        const int k = world_.AddCastle(own_, scaleHuge, 20 * i, 300, ("支城" + std::to_string(i)).c_str());
        castles[k].troops = castles[k].totalTroops = 10 * i;  // too poor to send anyone
    }
    ScreenScript script;
    // X switches from the map to the list; Z then shows the forces, bringing up the 兵 column.
    script.WaitText("一覧表示（Ｘ）").Frames(testing_support::kSettleFrames).PressKey(kScanX).WaitText("地図表示(X)");
    script.Frames(testing_support::kSettleFrames).PressKey(kScanZ).WaitText("兵");
    // Most soldiers first: 援城, then 支城21 down to 支城3 fill the first page.
    Tap(script, "兵").Frames(testing_support::kSettleFrames).PressKey(kScanRight).WaitText("支城1");
    Tap(script, "支城1")
        .Frames(3)
        .Do([] { EXPECT_NE(std::string(textLine).find("援軍要請を拒否しました。"), std::string::npos); })
        .PressKey(kReturnScan)
        .WaitText("地図表示(X)")
        .Frames(1)
        .Do([] {
            EXPECT_NE(HeadlessFindText("兵"), nullptr) << testing_support::DescribeShownTexts();
            EXPECT_NE(HeadlessFindText("支城2"), nullptr) << testing_support::DescribeShownTexts();
            EXPECT_EQ(HeadlessFindText("支城1"), nullptr);
            EXPECT_EQ(HeadlessFindText("支城3"), nullptr);
        });
    testing_support::BackOut(script);
    RunUnderScript(script, [&] { ChooseReinforcementCastle(own_, battle_, origin_, daimyo_, sideAttacker); });
    // 援城 was never asked, so nothing marched from it.
    EXPECT_TRUE(UnitsFrom(helper_).empty());
    uiSheet = 0;
    strategyMapImage = 0;
}

}  // namespace

namespace reinforcements_test {

using testing_support::Enter;
using testing_support::ExpectBeats;
using testing_support::kFacingLeft;
using testing_support::kFacingRight;
using testing_support::RecordScene;
using testing_support::Say;

// The daimyo, a computer officer, takes the player's person as his staff
// officer: he asks from the left, the player answers from the right.
TEST_F(ReinforcementsTest, TheOfficerAsksThePlayerToJoinHisStaffFaceToFace) {
    testing_support::HeadlessGame game;
    // A player-controlled retainer at 90 and 90 is the best candidate, so the computer daimyo's
    // choice falls on him.
    const int player = world_.AddPerson(own_, origin_, statusRetainer,
                                        {.superior = daimyo_, .leadership = 90, .valor = 90});
    world_.SetPlayer(player);
    // The recorded scene must show both entering at the given positions and facings, the daimyo
    // asking and the player accepting.
    ExpectBeats(RecordScene([] { ChooseUnitStaff(1, 0, 1); }),
                {Enter(player, 356, 224, kFacingLeft, 17), Enter(daimyo_, 226, 224, kFacingRight, 17),
                 Say(daimyo_, lineAskToJoinAsStaff, 0, 151, 324), Say(player, lineAcceptTask, 0, 401, 104)},
                "the player made a staff officer");
    // Once the player accepts, the slot is marked as player controlled.
    EXPECT_EQ(battleUnits[1].slot[0].playerControlled, 1);
}

}  // namespace reinforcements_test
