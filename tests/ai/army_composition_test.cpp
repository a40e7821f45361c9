// The computer's army composition: how many units it forms and who leads
// them, castle soldiers filling the rows, troop types, the units too weak to
// march, the provisions and strength an attack needs, what the castle pays,
// and no stock of any castle of the sample world driven below nothing.
#include "ai/army_composition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/army_launch.h"
#include "battle/sortie.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/scenario_loader.h"
#include "world/vocabulary.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::PersonTraits;
using testing_support::TestWorld;

// 鷲尾's daimyo holds 鷲尾城, with an empty garrison, no horses and no guns
// until a test gives them; 葛城 holds the castle an attack aims at.
class ArmyCompositionTest : public ::testing::Test {
protected:
    // Each test starts from this world; Officer reads own_ and home_, so both houses and both
    // castles must exist before the chief is made.
    void SetUp() override {
        own_ = world_.AddHouse("鷲尾");
        rival_ = world_.AddHouse("葛城");
        home_ = world_.AddCastle(own_, scaleHuge, 200, 200, "鷲尾城");
        target_ = world_.AddCastle(rival_, scaleHuge, 500, 200, "葛城城");
        castles[home_].gold = 5000;
        // The chief is made as an ordinary officer with no superior and no soldiers, then raised
        // to daimyo and house head, and set as the castle's lord, the selected castle and the
        // acting person.
        chief_ = Officer(0, 0);
        persons[chief_].status = statusDaimyo;
        persons[chief_].grade = gradeHouseHead;
        houses[own_].head = chief_;
        castles[home_].lord = chief_;
        uiState.selectedCastle = home_;
        uiState.actingPerson = chief_;
        uiState.mainState = GameState::strategyTurn;
    }

    // A man of the castle with his own soldiers, serving the superior.
    int Officer(int superior, int troops, int leadership = 50) {
        // Every officer is an elder of the home castle with 100 action points; leadership defaults
        // to 50 unless a test ranks its candidates.
        const int id =
            world_.AddPerson(own_, home_, statusRetainer,
                             {.superior = superior, .grade = gradeElder, .leadership = leadership});
        persons[id].troops = troops;
        persons[id].actionPoints = 100;
        return id;
    }
    // Counts units whose first row is in use and carries a real officer id; rows of castle
    // soldiers have officer 0, as the first test shows, so a unit led only by the garrison is not
    // counted.
    int LedUnits() const {
        int n = 0;
        for (int u = 0; u < kArmyGroups; ++u)
            n += form_.rows[u][0].inUse == 1 && form_.rows[u][0].officer > 0;
        return n;
    }
    // Counts the rows of one unit marked in use, from 0 to kArmyRows.
    int RowsInUse(int unit) const {
        int n = 0;
        for (int r = 0; r < kArmyRows; ++r) n += form_.rows[unit][r].inUse == 1;
        return n;
    }

    TestWorld world_;
    // The form and the totals are shared by every call within a test and are not cleared between
    // calls; only the single-unit path below resets the form by hand.
    FormationBlock form_{};
    SortieTotals totals_{};
    int own_ = 0, rival_ = 0, home_ = 0, target_ = 0, chief_ = 0;
};

// 3000 castle soldiers fill all five rows of unit 0 at 600 each (5 × 600 = 3000), leave none
// behind and open no second unit.
TEST_F(ArmyCompositionTest, CastleSoldiersAloneFieldFiveRowsOf600) {
    castles[home_].troops = 3000;
    ASSERT_EQ(ComposeArmyAutomatically(sortieDefence, 0, form_, totals_), 1);
    EXPECT_EQ(RowsInUse(0), 5);
    for (int r = 0; r < kArmyRows; ++r) {
        EXPECT_EQ(form_.rows[0][r].officer, 0);
        EXPECT_EQ(form_.rows[0][r].soldiers, 600);
    }
    EXPECT_EQ(form_.rows[1][0].inUse, 0);
    EXPECT_EQ(totals_.castleSoldiersLeft, 0);
    EXPECT_EQ(totals_.totalSoldiers, 3000);
}

// Leadership 80, 79 and 78 ranks the captains; the eight men go to them in turn by i % 3, so the
// first two captains get three men each and the third gets two.
TEST_F(ArmyCompositionTest, CandidatesAndGarrisonDecideHowManyUnitsAreLed) {
    // The chief, three captains serving him and eight men under the captains.
    persons[chief_].troops = 400;
    int captains[3];
    for (int i = 0; i < 3; ++i) captains[i] = Officer(chief_, 400, 80 - i);
    for (int i = 0; i < 8; ++i) Officer(captains[i % 3], 300);
    struct Case {
        int garrison;
        int led;
    };
    // With no garrison only two units find leaders; 6000 castle soldiers raise it to four. The
    // chief leads unit 0 either way.
    for (const Case& c : {Case{0, 2}, Case{6000, 4}}) {
        castles[home_].troops = c.garrison;
        ASSERT_EQ(ComposeArmyAutomatically(sortieDefence, 0, form_, totals_), 1);
        EXPECT_EQ(LedUnits(), c.led) << "garrison " << c.garrison;
        EXPECT_EQ(form_.rows[0][0].officer, chief_);
    }
}

// The captain has the best leadership and his nine men give him a unit of his own, so only the
// chief's soldiers decide whether the chief takes unit 0.
TEST_F(ArmyCompositionTest, TheChiefLeadsTheFirstUnitWhenHeHasTheSoldiersItNeeds) {
    const int captain = Officer(chief_, 400, 100);
    for (int i = 0; i < 9; ++i) Officer(captain, 250);
    struct Case {
        bool wholeArmy;
        int chiefTroops;
        int leader;
    };
    // For the whole army the chief needs 300 soldiers: at 299 the captain takes unit 0. Composing
    // one unit alone lowers the bar to 200, so 199 hands it to the captain.
    const Case cases[] = {
        {true, 300, chief_}, {true, 299, captain}, {false, 200, chief_}, {false, 199, captain}};
    for (const Case& c : cases) {
        persons[chief_].troops = c.chiefTroops;
        if (c.wholeArmy) {
            ASSERT_EQ(ComposeArmyAutomatically(sortieDefence, 0, form_, totals_), 1);
        } else {
            // The single-unit call fills only unit 0, so the form is cleared first to keep rows
            // from the last case out of the check.
            form_ = FormationBlock{};
            ComposeArmyUnitAutomatically(sortieDefence, form_, totals_, 0);
        }
        EXPECT_EQ(form_.rows[0][0].officer, c.leader)
            << (c.wholeArmy ? "whole army" : "one unit") << ", chief with " << c.chiefTroops;
    }
}

// The chief leads unit 0 alone, and the captain with his one man would make a unit of two rows.
// With no garrison to fill it, that unit is dropped, but unit 0 marches even with a single row.
TEST_F(ArmyCompositionTest, AUnitOfTwoWithoutGarrisonStaysHomeButTheFirstNever) {
    persons[chief_].troops = 400;
    const int captain = Officer(chief_, 300);
    Officer(captain, 300);
    for (int i = 0; i < 7; ++i) Officer(chief_, 100);  // counted, too few to serve
    ASSERT_EQ(ComposeArmyAutomatically(sortieDefence, 0, form_, totals_), 1);
    EXPECT_EQ(form_.rows[0][0].officer, chief_);
    EXPECT_EQ(RowsInUse(0), 1);
    EXPECT_EQ(RowsInUse(1), 0);
    EXPECT_EQ(totals_.totalSoldiers, 400);
}

// Same army as the test above; the castle has rice enough, so the attack passes its provisions
// check.
TEST_F(ArmyCompositionTest, TheCastlePaysOnlyForTheUnitsThatMarch) {
    persons[chief_].troops = 400;
    const int captain = Officer(chief_, 300);
    const int man = Officer(captain, 300);
    for (int i = 0; i < 7; ++i) Officer(chief_, 100);
    castles[home_].provisions = 10000;
    ASSERT_EQ(ComposeAndLaunchArmy(sortieAttack, sideAttacker, target_), 1);
    // Only the chief's 400 soldiers march. The castle pays 100 gold, his troops drop to 0, and the
    // captain and his man keep their 300 each because their unit stayed home.
    EXPECT_EQ(castles[home_].gold, 5000 - 100);
    EXPECT_EQ(persons[captain].troops, 300);
    EXPECT_EQ(persons[man].troops, 300);
    EXPECT_EQ(persons[chief_].troops, 0);
    // A launched attack names the target as the battle castle and the own house as attacker, and
    // moves the game to the enemy-attack state.
    EXPECT_EQ(warState.battleCastle, target_);
    EXPECT_EQ(warState.attackerHouse, own_);
    EXPECT_EQ(uiState.mainState, GameState::enemyAttack);
}

TEST_F(ArmyCompositionTest, AnAttackCarriesSixtyRiceForEveryFiftySoldiers) {
    // 9000 castle soldiers make 15 rows of 600, and 9000 / 50 × 60 = 10800 rice is the exact need.
    castles[home_].troops = 9000;  // three units of five rows
    struct Case {
        const char* what;
        int provisions;
        int difficulty;
        bool playersHouse;
        int goes;
    };
    // One grain short refuses the attack at intermediate. At beginner a computer house still goes,
    // but a house the player belongs to does not.
    const Case cases[] = {
        {"exactly enough", 10800, difficultyIntermediate, false, 1},
        {"one short", 10799, difficultyIntermediate, false, 0},
        {"one short, a computer house at beginner", 10799, difficultyBeginner, false, 1},
        {"one short, the player's house at beginner", 10799, difficultyBeginner, true, 0},
    };
    // The player person is moved between the houses to decide whose house the beginner allowance
    // applies to; SetPlayer is called again each time.
    const int player = world_.AddPerson(rival_, target_, statusRetainer);
    for (const Case& c : cases) {
        castles[home_].provisions = c.provisions;
        gameHeader.difficulty = c.difficulty;
        persons[player].house = c.playersHouse ? own_ : rival_;
        world_.SetPlayer(player);
        EXPECT_EQ(ComposeArmyAutomatically(sortieAttack, target_, form_, totals_), c.goes) << c.what;
        // The totals are filled even when the attack is refused: all 9000 soldiers and the target
        // stay recorded.
        EXPECT_EQ(totals_.totalSoldiers, 9000) << c.what;
        EXPECT_EQ(totals_.targetCastle, target_) << c.what;
    }
}

// The totals name the target of an attack or a castle taking and no castle
// for the armies that defend or come to help, whatever they held before: the
// attackers' callers keep the target, the others' pass none. The army's kind
// decides it, as the side a caller passes does: a defence handed a castle
// still names none, for the defenders never keep a target.
TEST_F(ArmyCompositionTest, TheTotalsNameTheTargetOnlyOfAnArmyThatGoesToTakeIt) {
    castles[home_].troops = 3000;
    castles[home_].provisions = 10000;
    struct Case {
        int type;
        int target;  // as its caller passes it
        int named;
    };
    const Case cases[] = {
        {sortieAttack, target_, target_},
        {sortieCastleTaking, target_, target_},
        {sortieDefence, 0, 0},
        {sortieDefenceAgainstIrregulars, 0, 0},
        {sortieReinforcement, 0, 0},
        {sortieIrregularAttack, target_, target_},
        {sortieDefence, target_, 0},
        {sortieDefenceAgainstIrregulars, target_, 0},
    };
    for (const Case& c : cases) {
        // 77 stands for a leftover from an earlier army; each case must overwrite it with the
        // target or with 0.
        totals_.targetCastle = 77;
        ComposeArmyAutomatically(c.type, c.target, form_, totals_);
        EXPECT_EQ(totals_.targetCastle, c.named) << "sortie type " << c.type;
    }
}

// The rice is weighed against the army as composed, before the unit of two
// is sent home: 1000 soldiers need 1200, though only the chief's 400 march.
TEST_F(ArmyCompositionTest, TheRiceOfAnAttackIsWeighedBeforeShortUnitsStayHome) {
    // Composed, the army holds the chief's 400, the captain's 300 and his man's 300 = 1000
    // soldiers; the seven officers with 100 do not serve. 1000 / 50 × 60 = 1200 rice.
    persons[chief_].troops = 400;
    const int captain = Officer(chief_, 300);
    Officer(captain, 300);
    for (int i = 0; i < 7; ++i) Officer(chief_, 100);
    gameHeader.difficulty = difficultyIntermediate;
    // 1199 refuses and 1200 goes, though the 400 who actually march would need only 480.
    for (int provisions : {1199, 1200}) {
        castles[home_].provisions = provisions;
        EXPECT_EQ(ComposeArmyAutomatically(sortieAttack, target_, form_, totals_), provisions >= 1200 ? 1 : 0)
            << provisions << " rice";
    }
    // These checks see the last call, with 1200 rice: the unit of two was sent home after the rice
    // check, so only the chief's 400 remain and the empty garrison leaves nothing.
    EXPECT_EQ(RowsInUse(1), 0);
    EXPECT_EQ(totals_.totalSoldiers, 400);
    EXPECT_EQ(totals_.castleSoldiersLeft, 0);
}

TEST_F(ArmyCompositionTest, AnOutnumberedAttackStaysHomeUnlessTheTargetIsStrongOrThePlayerOrders) {
    // The attacker fields 600 castle soldiers, one unit of a single row.
    castles[home_].troops = 600;
    castles[home_].provisions = 10000;
    const int player = world_.AddPerson(own_, home_, statusRetainer);
    world_.SetPlayer(player);
    struct Case {
        int defenders;
        int acting;
        int goes;
    };
    const Case cases[] = {
        {774, chief_, 1}, {775, chief_, 0}, {14999, chief_, 0}, {15000, chief_, 1}, {5000, player, 1}};
    for (const Case& c : cases) {
        castles[target_].totalTroops = c.defenders;
        uiState.actingPerson = c.acting;
        EXPECT_EQ(ComposeArmyAutomatically(sortieAttack, target_, form_, totals_), c.goes)
            << c.defenders << " defenders";
    }
}

// With soldiers to send, 999 gold is too little and 1000 passes that check.
TEST_F(ArmyCompositionTest, AnAttackFromAPoorCastleOrWithNobodyToSendDoesNotGo) {
    castles[home_].troops = 600;
    castles[home_].gold = 999;
    EXPECT_EQ(ComposeAndLaunchArmy(sortieAttack, sideAttacker, target_), 0);
    castles[home_].gold = 1000;
    // At 1000 gold the attack still fails, now because the castle has no soldiers and no officer
    // has any.
    castles[home_].troops = 0;
    EXPECT_EQ(ComposeAndLaunchArmy(sortieAttack, sideAttacker, target_), 0);
    // Candidates too weak to lead leave an empty form, which does not march.
    Officer(chief_, 100);
    // An officer with only 100 soldiers is a candidate but cannot lead, so the form stays empty
    // and the defence returns 0.
    EXPECT_EQ(ComposeAndLaunchArmy(sortieDefence, sideDefender, 0), 0);
    // A refused launch takes no gold and puts nothing in the first battle unit.
    EXPECT_EQ(castles[home_].gold, 1000);
    EXPECT_EQ(battleUnits[1].slot[0].status, slotEmpty);
}

TEST_F(ArmyCompositionTest, TroopTypesFollowAptitudesHorsesGunsAndTheStocks) {
    // Aptitude slots 0 to 3 are infantry, cavalry, archery and guns. The officer's 300 soldiers
    // must be covered by his own horses or guns for cavalry or gun rows.
    const int rider = Officer(chief_, 300);
    Person& p = persons[rider];
    struct Case {
        const char* what;
        int infantry, cavalry, archery, guns;
        int horses, gunsOwned;
        int mode;
        int type;
    };
    // Cavalry wins a tie with infantry and still wins two points behind. Archers and guns win only
    // when they at least equal the best. One horse short of 300 falls back to foot. Front rows
    // choose only between foot and cavalry, back rows only between archers and guns.
    const Case cases[] = {
        {"cavalry equal to infantry, horses for all", 8, 8, 0, 0, 300, 0, troopChoiceAny, troopCavalry},
        {"cavalry two short still wins by its bonus", 8, 6, 0, 0, 300, 0, troopChoiceAny, troopCavalry},
        {"too few horses", 8, 8, 0, 0, 299, 0, troopChoiceAny, troopFoot},
        {"archers equal to foot take the row", 8, 0, 8, 0, 0, 0, troopChoiceAny, troopArchers},
        {"foot keeps it from weaker archers", 8, 0, 7, 0, 0, 0, troopChoiceAny, troopFoot},
        {"guns equal to the best", 8, 0, 0, 8, 0, 300, troopChoiceAny, troopGuns},
        {"the front keeps to foot and cavalry", 0, 0, 9, 9, 0, 300, troopChoiceFront, troopFoot},
        {"the back keeps to archers and guns", 15, 15, 2, 1, 300, 300, troopChoiceBack, troopArchers},
    };
    for (const Case& c : cases) {
        p.aptitude[0] = c.infantry;
        p.aptitude[1] = c.cavalry;
        p.aptitude[2] = c.archery;
        p.aptitude[3] = c.guns;
        p.horses = c.horses;
        p.guns = c.gunsOwned;
        // Fresh stocks each case; for an officer's row the castle's horses must come back
        // untouched at 1000.
        TroopStocks stocks{1000, 1000, 300, 0};
        EXPECT_EQ(ChooseTroopType(rider, stocks, c.mode), c.type) << c.what;
        EXPECT_EQ(stocks.horses, 1000) << c.what << ": an officer takes nothing from the castle";
    }

    struct Garrison {
        int horses, guns, mode;
        int type, horsesLeft, gunsLeft;
    };
    // A castle row of 600 needs 600 horses or 600 guns. With no restriction guns come first, then
    // cavalry, then foot. The stock the row uses drops by 600, and a stock one short is left
    // alone.
    const Garrison rows[] = {
        {600, 600, troopChoiceAny, troopGuns, 600, 0},
        {600, 599, troopChoiceAny, troopCavalry, 0, 599},
        {599, 599, troopChoiceAny, troopFoot, 599, 599},
        {600, 600, troopChoiceFront, troopCavalry, 0, 600},
        {599, 600, troopChoiceFront, troopFoot, 599, 600},
        {600, 600, troopChoiceBack, troopGuns, 600, 0},
        {600, 599, troopChoiceBack, troopArchers, 600, 599},
    };
    for (const Garrison& g : rows) {
        TroopStocks stocks{g.horses, g.guns, 600, 0};
        EXPECT_EQ(ChooseTroopType(0, stocks, g.mode), g.type) << g.horses << " horses, " << g.guns << " guns";
        EXPECT_EQ(stocks.horses, g.horsesLeft);
        EXPECT_EQ(stocks.guns, g.gunsLeft);
    }
}

TEST_F(ArmyCompositionTest, ScoresWeighAbilitiesSoldiersStaminaAndTheBestArm) {
    // 450 soldiers, leadership 70, valor 60 and stamina 90. Gun aptitude 9 is the best arm,
    // infantry only 4.
    const int id = Officer(chief_, 450, 70);
    persons[id].valor = 60;
    persons[id].stamina = 90;
    persons[id].aptitude[0] = 4;
    persons[id].aptitude[3] = 9;
    // As leader the score is 70 + 60 + 45 + 30 = 205, the 45 coming with the 450 soldiers and the
    // 30 with stamina 90.
    EXPECT_EQ(ScoreUnitLeader(id, scoreAsLeader), 70 + 60 + 45 + 30);
    // As a member the best aptitude adds 7 × 9 = 63, for 268.
    EXPECT_EQ(ScoreUnitLeader(id, scoreAsMember), 70 + 60 + 45 + 30 + 7 * 9);
    EXPECT_EQ(ClassifyBestArm(id), troopGuns);
    persons[id].aptitude[2] = 9;  // guns take the tie from archers
    EXPECT_EQ(ClassifyBestArm(id), troopGuns);
}

// Every castle of every sample scenario attacks, defends and reinforces with
// what the computer composes: no castle and no person ends with less than nothing.
TEST(ArmyCompositionSampleWorld, NoCastleOrPersonGoesBelowNothing) {
    // The sample world is built into this directory; the test stops at once if its scenario data
    // is missing.
    const std::string world = TORVANE_SAMPLE_WORLD_DIR;
    ASSERT_TRUE(std::filesystem::exists(world + "/sdata/sdata8/sdata11.dat"))
        << "the sample world is not built in " << world;
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    SetGameFolder(world.c_str());
    LoadVocabularyTables();
    LoadMasterData();
    int launched = 0;
    // KitSrand(7) before each scenario keeps every run of this loop the same.
    for (int scenario : {1, 2, 3, 4, 5, 6, 7, 8, 20, 21, 22, 23, 24}) {
        KitSrand(7);
        ASSERT_EQ(LoadScenario(scenario), 0) << "scenario " << scenario;
        // playerPerson 0 leaves every house to the computer, so no sortie is ordered by a player.
        gameHeader.playerPerson = 0;
        for (int castle = 1; castle <= kLastCastle; ++castle) {
            if (!IsCastleOnMap(castle) || castles[castle].house <= 0) continue;
            // The target is the first castle on the map held by another house. When there is none
            // it stays 0, and the attack is still tried.
            int target = 0;
            for (int other = 1; other <= kLastCastle && target == 0; ++other) {
                if (IsCastleOnMap(other) && castles[other].house != castles[castle].house) target = other;
            }
            struct Sortie {
                int type, side, target;
            };
            for (const Sortie& s :
                 {Sortie{sortieAttack, sideAttacker, target}, Sortie{sortieDefence, sideDefender, 0},
                  Sortie{sortieReinforcement, sideDefender, 0}}) {
                // Battle units and war state are cleared before each sortie, so no army from an
                // earlier castle or kind is still on the field.
                std::memset(battleUnits, 0, sizeof battleUnits);
                warState = WarState{};
                warState.battleCastle = castle;
                uiState.selectedCastle = castle;
                uiState.mainState = GameState::strategyTurn;
                uiState.actingPerson = GetSortieChief(s.type);
                const std::string where = "scenario " + std::to_string(scenario) + " castle " +
                                          std::to_string(castle) + " sortie " + std::to_string(s.type);
                // What the form takes is there to take: the launch's clamp must not hide a debt.
                static FormationBlock form;
                SortieTotals totals{};
                // The composed totals are checked before launching: no leftover stock below zero,
                // and gold and rice needed within what the castle holds.
                if (ComposeArmyAutomatically(s.type, s.target, form, totals) == 1) {
                    for (int left : {totals.castleSoldiersLeft, totals.horsesLeft, totals.gunsLeft,
                                     totals.warshipsLeft, totals.ironShipsLeft, totals.cannonsLeft}) {
                        ASSERT_GE(left, 0) << where;
                    }
                    ASSERT_LE(totals.cost, castles[castle].gold) << where;
                    ASSERT_LE(totals.provisions, castles[castle].provisions) << where;
                }
                // The count of launched armies is summed over all sorties and checked at the end,
                // after every castle and person is checked for stocks below zero.
                launched += ComposeAndLaunchArmy(s.type, s.side, s.target);
                const Castle& c = castles[castle];
                for (int value :
                     {c.gold, c.provisions, c.troops, c.horses, c.guns, c.cannons, c.warships, c.ironShips}) {
                    ASSERT_GE(value, 0) << where;
                }
                for (int p = 1; p < personLimit; ++p) {
                    ASSERT_GE(persons[p].troops, 0) << where << " person " << p;
                    ASSERT_GE(persons[p].horses, 0) << where << " person " << p;
                    ASSERT_GE(persons[p].guns, 0) << where << " person " << p;
                }
            }
        }
    }
    // More than 100 launches shows the loop really sent armies and did not pass only because
    // nothing marched.
    EXPECT_GT(launched, 100);
}

}  // namespace
