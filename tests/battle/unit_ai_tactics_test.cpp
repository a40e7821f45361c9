// Which map tactic a computer unit starts in its turn: support before
// everything, the cannon volley, tactics on itself, and the harassing
// tactics against the best-led enemy in reach.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/movement_range.h"
#include "battle/unit_ai.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "tests/battle/battle_test_field.h"
#include "widgets/list_screen.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/weather.h"

namespace unit_ai_tactics_test {

using testing_support::BattleFieldTest;
using testing_support::CellAt;

const int kActing = 5;
const int kCannonVolley = 187;
const int kCannonEffect = 150;

class ComputerTacticTest : public BattleFieldTest {
protected:
    void SetUp() override {
        BattleFieldTest::SetUp();
        // Both tables are globals shared by every test, so they are copied aside before being
        // wiped and copied back in TearDown.
        std::memcpy(savedSkills_, skillDefs, sizeof skillDefs);
        std::memcpy(savedEffects_, effectDefs, sizeof effectDefs);
        // Zeroed tables mean only the skills a test defines exist; Rows relies on a zero category
        // to tell that an effect has not been defined yet.
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(effectDefs, 0, sizeof effectDefs);
        std::memset(&engagementContext, 0, sizeof engagementContext);
        unitActionNotes = UnitActionNotes{};
        // The beginner level drops about half the attempts at random (see the beginner test), so
        // every other test runs at the intermediate level, where a single try is expected to start
        // its tactic.
        savedDifficulty_ = gameHeader.difficulty;
        gameHeader.difficulty = difficultyIntermediate;
        // A fixed seed makes the random draws (the beginner skip, the one-in-five harassing)
        // repeat from run to run, so the count ranges those tests check hold for it.
        KitSrand(26);
        Place(kActing, sideAttacker, CellAt(5, 5));
        // Both the current and the acting unit are set, so the code under test finds unit 5
        // whichever one it reads.
        uiState.currentUnit = kActing;
        uiState.actingUnit = kActing;
        // The cannon volley reaches four cells and aims at the other side.
        DefineSkill(kCannonVolley, kCannonEffect, 4);
        // The volley test below shows this cost does not stop the cannon: 30 points fire it even
        // at a cost of 60.
        skillDefs[kCannonVolley].cost = 20;
    }
    void TearDown() override {
        std::memcpy(skillDefs, savedSkills_, sizeof skillDefs);
        std::memcpy(effectDefs, savedEffects_, sizeof effectDefs);
        gameHeader.difficulty = savedDifficulty_;
        BattleFieldTest::TearDown();
    }

    // A map tactic whose first effect is the given one.
    static void DefineSkill(int skill, int effect, int range = 0) {
        skillDefs[skill].effect1 = effect;
        EffectDef& e = effectDefs[effect];
        e.category = categorySecondTactic;
        e.usableWhere = 7;
        e.range = range;
    }
    // Skill 200 + effect % 100, one per listed effect, as usable rows in that order.
    static std::vector<ListRow> Rows(std::vector<int> effects, int greyed = -1) {
        // One row more than there are effects: the last row keeps its default values, id 0 and
        // state 0, so each list ends in a zero row. Effect 124, for example, becomes skill 224 and
        // effect 88 becomes skill 288.
        std::vector<ListRow> rows(effects.size() + 1);
        for (size_t i = 0; i < effects.size(); ++i) {
            const int skill = 200 + effects[i] % 100;
            // Only effects that are not yet defined are defined here, with a range of 3. An effect
            // a test has already defined keeps its own range.
            if (effectDefs[effects[i]].category == 0) DefineSkill(skill, effects[i], 3);
            rows[i].id = skill;
            // A greyed row gets state 1. The support cases show that such a row is never picked,
            // even when it would win on priority.
            rows[i].state = effects[i] == greyed ? 1 : 0;
        }
        return rows;
    }
    // The effect of the tactic started, 0 when none was.
    static int StartedEffect() {
        // Every loop resets mainState to unitAction before each try. Without that reset, an
        // earlier case's started tactic would be read again here.
        if (uiState.mainState != GameState::mapTactic) return 0;
        // When no skill has been set, engagementContext.skill is 0 after SetUp's memset, so the
        // result is skill 0's effect, which is 0 in the zeroed table.
        return skillDefs[engagementContext.skill].effect1;
    }
    void ArmCannon(int strategyPoints) {
        // Only the lead slot carries the cannon. The volley tests show that 30 points is the least
        // amount that fires it.
        battleUnits[kActing].slot[0].cannon = 1;
        battleUnits[kActing].slot[0].strategyPoints = strategyPoints;
    }

    SkillDef savedSkills_[kSkillSlots];
    EffectDef savedEffects_[kEffectSlots];
    int savedDifficulty_ = 0;
};

// --- support ------------------------------------------------------------------

TEST_F(ComputerTacticTest, SupportGoesByPriorityThenByListOrder) {
    // The friend at (7,5) is two cells away, inside the range of 3 that Rows gives effects 88 and
    // 87.
    const int friendUnit = Place(7, sideAttacker, CellAt(7, 5));
    // 500 wounded is enough to draw support. The next test shows that 499 on a single slot is not.
    battleUnits[friendUnit].slot[0].wounded = 500;
    struct Case {
        std::vector<int> effects;
        int moraleGap, confused, wallDamage, greyed;
        int expected;
    } cases[] = {
        {{18, 19}, 30, 0, 0, -1, 19},
        {{18, 124}, 40, 0, 0, -1, 124},
        {{18, 19}, 29, 0, 0, -1, 0},
        {{19, 18}, 30, 0, 0, 19, 18},  // a greyed row is never chosen
        {{60, 19}, 30, 1, 0, -1, 60},  // equal priorities: the first row
        {{19, 88}, 30, 0, 0, -1, 88},
        {{19, 88, 87}, 30, 0, 200, -1, 87},
        {{19, 87}, 30, 0, 199, -1, 19},
    };
    for (const Case& c : cases) {
        uiState.mainState = GameState::unitAction;
        // The flag is cleared so that each case may start a tactic again; a spent unit tries
        // nothing.
        battleUnits[kActing].slot[0].tacticUsedToday = 0;
        unitActionNotes.avgMoraleGap = c.moraleGap;
        battleUnits[kActing].slot[0].confusionDays = c.confused;
        // The maximum is 1000 and the damage is the difference: 1000 - 200 = 800 is the first
        // value at which 87 is chosen.
        battleMap[CellAt(5, 5)].castleDefenceMax = 1000;
        battleMap[CellAt(5, 5)].castleDefence = 1000 - c.wallDamage;
        const std::vector<ListRow> rows = Rows(c.effects, c.greyed);
        // The return value is 1 exactly when a tactic was started, and 0 when no row qualified.
        EXPECT_EQ(TrySupportTactic(rows.data()), c.expected > 0 ? 1 : 0) << c.expected;
        EXPECT_EQ(StartedEffect(), c.expected);
    }
    // The last case starts effect 19, and its target is the acting unit itself.
    EXPECT_EQ(uiState.targetUnit, kActing);
}

TEST_F(ComputerTacticTest, WoundsAreTreatedWhereTheyAreMostWithinReach) {
    DefineSkill(288, 88, 3);
    // currentEffect tells FindFriendToSupport whose reach to use: effect 88's range of 3.
    uiState.currentEffect = 88;
    const int nearFew = Place(7, sideAttacker, CellAt(6, 5));
    const int nearMany = Place(8, sideAttacker, CellAt(5, 7));
    const int farMost = Place(9, sideAttacker, CellAt(5, 9));
    const int enemy = Place(10, sideDefender, CellAt(4, 5));
    battleUnits[nearFew].slot[0].wounded = 499;
    battleUnits[nearMany].slot[0].wounded = 300;
    // Copying slot 0 gives this unit 300 + 300 = 600 wounded in total. That beats the 499 of the
    // nearer unit, while the unit with 2000 is four cells away and the enemy is on the other side.
    battleUnits[nearMany].slot[1] = battleUnits[nearMany].slot[0];
    battleUnits[farMost].slot[0].wounded = 2000;
    battleUnits[enemy].slot[0].wounded = 2000;
    EXPECT_EQ(FindFriendToSupport(), nearMany);
    battleUnits[nearMany].slot[1].status = slotEmpty;
    // With slot 1 emptied, 300 and 499 both fall short of 500, so no friend is chosen.
    EXPECT_EQ(FindFriendToSupport(), 0);
    // The acting unit counts among its own side.
    battleUnits[kActing].slot[0].wounded = 500;
    EXPECT_EQ(FindFriendToSupport(), kActing);
}

TEST_F(ComputerTacticTest, BehindDamagedWallsTheMendingComesFirst) {
    // The unit waits inside the castle with tactics of effect 19 and 87.
    warState.fieldBattle = 0;
    const int castleCell = CellAt(11, 11);
    OfficerSlot& lead = battleUnits[kActing].slot[0];
    // The lead leaves its SetUp cell, so the map no longer names it as that cell's occupant.
    battleMap[lead.cell].occupant = 0;
    lead.side = sideDefender;
    lead.status = slotInBase;
    lead.cell = castleCell;
    DefineSkill(219, 19);
    DefineSkill(287, 87);
    // Effect 87 gets a usableWhere value that differs from DefineSkill's 7, and the unit still
    // starts it from inside the castle.
    effectDefs[87].usableWhere = 8;
    personSkills[lead.officer].tactic[0] = 219;
    personSkills[lead.officer].tactic[1] = 287;
    // A morale gap of 50 is above the 30 that the support cases need for effect 19, so 19 is
    // available whenever mending is not.
    unitActionNotes.avgMoraleGap = 50;
    battleMap[castleCell].castleDefenceMax = 900;
    // The maximum here is 900 rather than 1000, yet 200 damage still selects mending and 199 does
    // not. The threshold therefore goes by the damage, not by a share of the maximum.
    for (int damage : {200, 199}) {
        uiState.mainState = GameState::unitAction;
        lead.tacticUsedToday = 0;
        battleMap[castleCell].castleDefence = 900 - damage;
        TryComputerTactic();
        EXPECT_EQ(StartedEffect(), damage >= 200 ? 87 : 19) << damage;
    }
}

// --- the cannon volley -------------------------------------------------------

TEST_F(ComputerTacticTest, TheCannonFiresAtTheFirstUnitInReachByNumber) {
    ArmCannon(30);
    // Unit 9 is two cells away and unit 6 is four. Unit 6 is still the target, so the choice goes
    // by unit number, not by distance.
    Place(9, sideDefender, CellAt(7, 5));
    Place(6, sideDefender, CellAt(5, 9));
    Place(3, sideDefender, CellAt(5, 10));  // five cells: out of reach
    Place(2, sideAttacker, CellAt(5, 6));   // own side
    TryComputerTactic();
    EXPECT_EQ(uiState.mainState, GameState::mapTactic);
    EXPECT_EQ(engagementContext.skill, kCannonVolley);
    EXPECT_EQ(engagementContext.defenderUnit, 6);
    // The acting unit turns to face the target before the volley.
    EXPECT_EQ(battleUnits[kActing].slot[0].facing, GetFacingTowards(CellAt(5, 5), CellAt(5, 9)));
    // The volley uses up the day's tactic; the later tests reset this flag for each new try.
    EXPECT_EQ(battleUnits[kActing].slot[0].tacticUsedToday, 1);
}

TEST_F(ComputerTacticTest, TheCannonFiresOnThirtyPointsWhateverItsRowOfTheListShows) {
    Place(9, sideDefender, CellAt(7, 5));
    // The dry-weather rule is kept for the last case, where rain greys the row but the volley
    // still fires.
    effectDefs[kCannonEffect].weatherRule = 1;  // a dry-weather volley
    struct Case {
        const char* what;
        int points, cost, weather;
        bool fires;
    } cases[] = {
        {"29 points: silent", 29, 20, weatherClear, false},
        {"30 points", 30, 20, weatherClear, true},
        {"30 points, short of the row's cost", 30, 60, weatherClear, true},
        {"50 points, short of the row's cost", 50, 60, weatherClear, true},
        {"rain greys the dry-weather row", 30, 20, weatherRain, true},
    };
    for (const Case& c : cases) {
        uiState.mainState = GameState::unitAction;
        ArmCannon(c.points);
        battleUnits[kActing].slot[0].tacticUsedToday = 0;
        // Costs above the points would grey the cannon's row in the list, yet the cases show that
        // the volley ignores them.
        skillDefs[kCannonVolley].cost = c.cost;
        warState.weather = c.weather;
        TryComputerTactic();
        EXPECT_EQ(uiState.mainState, c.fires ? GameState::mapTactic : GameState::unitAction) << c.what;
        EXPECT_EQ(battleUnits[kActing].slot[0].tacticUsedToday, c.fires ? 1 : 0) << c.what;
        if (c.fires) {
            EXPECT_EQ(engagementContext.skill, kCannonVolley) << c.what;
        }
    }
}

TEST_F(ComputerTacticTest, ASiegeAttackerWithNoUnitInReachShellsTheCastle) {
    warState.fieldBattle = 0;
    // The castle is three cells away, within the volley's reach of 4, and there are no enemy units
    // at all.
    warState.defenderBaseCell = CellAt(5, 8);
    ArmCannon(100);
    TryComputerTactic();
    EXPECT_EQ(uiState.mainState, GameState::mapTactic);
    // Shelling the castle means there is no defending unit; the target is a cell.
    EXPECT_EQ(engagementContext.defenderUnit, 0);
    EXPECT_EQ(engagementContext.targetCell, CellAt(5, 8));
    EXPECT_EQ(battleUnits[kActing].slot[0].facing, GetFacingTowards(CellAt(5, 5), CellAt(5, 8)));
    // A defender's cannon has no castle to shell.
    uiState.mainState = GameState::unitAction;
    battleUnits[kActing].slot[0].tacticUsedToday = 0;
    // The same unit, switched to the defending side with its flag cleared, starts nothing.
    battleUnits[kActing].slot[0].side = sideDefender;
    TryComputerTactic();
    EXPECT_EQ(uiState.mainState, GameState::unitAction);
}

// --- when the computer thinks of tactics at all ------------------------------

TEST_F(ComputerTacticTest, ProvokedOrSpentUnitsUseNoTactic) {
    ArmCannon(100);
    Place(9, sideDefender, CellAt(7, 5));
    // One day of provocation is enough to block any tactic, even with 100 points and an enemy in
    // reach.
    battleUnits[kActing].slot[0].provokedDays = 1;
    TryComputerTactic();
    EXPECT_EQ(uiState.mainState, GameState::unitAction);
    battleUnits[kActing].slot[0].provokedDays = 0;
    // A tactic that has already been used today blocks a second one just as well.
    battleUnits[kActing].slot[0].tacticUsedToday = 1;
    TryComputerTactic();
    EXPECT_EQ(uiState.mainState, GameState::unitAction);
}

TEST_F(ComputerTacticTest, OnTheBeginnersLevelAboutHalfTheAttemptsAreSkipped) {
    gameHeader.difficulty = difficultyBeginner;
    ArmCannon(100);
    Place(9, sideDefender, CellAt(7, 5));
    int started = 0;
    const int attempts = 1000;
    for (int i = 0; i < attempts; ++i) {
        uiState.mainState = GameState::unitAction;
        battleUnits[kActing].slot[0].tacticUsedToday = 0;
        TryComputerTactic();
        if (uiState.mainState == GameState::mapTactic) ++started;
    }
    // Out of 1000 tries with seed 26, between 431 and 569 start. That range checks for about half
    // without depending on an exact count.
    EXPECT_GT(started, 430);
    EXPECT_LT(started, 570);
}

// --- tactics on itself -------------------------------------------------------

TEST_F(ComputerTacticTest, SelfTacticsFollowTheDistanceToTheFront) {
    struct Case {
        int withdrawing, front, modDays, moved, onBase;
        std::vector<int> effects;
        int expected;
    } cases[] = {
        {0, 3, 0, 0, 0, {59, 39, 41, 79}, 79},
        {0, 3, 0, 0, 0, {59, 41, 39}, 41},
        {0, 3, 1, 0, 0, {59, 39, 41, 79}, 0},
        {0, 5, 0, 0, 0, {39, 41, 59}, 59},
        {0, 5, 0, 0, 1, {59}, 0},
        {0, 0, 0, 0, 0, {59, 39, 79}, 0},
        {1, 2, 0, 0, 0, {39, 79, 59}, 59},
        {1, 2, 0, 1, 0, {59}, 0},
    };
    for (const Case& c : cases) {
        uiState.mainState = GameState::unitAction;
        OfficerSlot& lead = battleUnits[kActing].slot[0];
        lead.tacticUsedToday = 0;
        // The same day count goes to all three modifier counters. At 1 day, the front-distance-3
        // case starts nothing.
        lead.attackModDays = lead.defenceModDays = lead.moveModDays = c.modDays;
        lead.movedToday = c.moved;
        // The terrain is either the base or a plain value of 1. Case five shows that standing on
        // the base rules out the self tactic.
        SetCell(CellAt(5, 5), c.onBase ? terrainBase : 1);
        unitActionNotes.withdrawing = c.withdrawing;
        unitActionNotes.frontDistance = c.front;
        const std::vector<ListRow> rows = Rows(c.effects);
        // The returned value and the started effect must agree: 1 exactly when an effect was
        // started.
        EXPECT_EQ(TrySelfTactic(rows.data()), c.expected > 0 ? 1 : 0);
        EXPECT_EQ(StartedEffect(), c.expected) << c.withdrawing << " " << c.front << " " << c.modDays;
    }
}

// --- harassing the enemy -----------------------------------------------------

TEST_F(ComputerTacticTest, TheVictimIsTheBestLedEnemyWithThreeClearHeads) {
    DefineSkill(280, 80, 4);
    uiState.currentEffect = 80;
    // The acting unit has 1000 soldiers. An enemy with 500 stays in the running and one with 499
    // is too small, so the limit lies between those two.
    battleUnits[kActing].slot[0].totalSoldiers = 1000;
    auto enemy = [&](int unit, int cell, int soldiers, int calm, int ability) {
        Place(unit, sideDefender, cell);
        battleUnits[unit].slot[0].totalSoldiers = soldiers;
        // Three added officers give four slots, and each slot's confusion is set by calm: slots
        // from calm upward get 2 days.
        for (int s = 1; s < 4; ++s) AddOfficer(unit, s, troopFoot);
        for (int s = 0; s < 4; ++s) {
            const int person = battleUnits[unit].slot[s].officer;
            persons[person].leadership = ability;
            persons[person].intellect = ability;
            // Unit 8 has only two calm officers and is passed over. Three clear heads are the
            // least that a victim must have.
            battleUnits[unit].slot[s].confusionDays = s < calm ? 0 : 2;
        }
    };
    enemy(6, CellAt(5, 7), 500, 3, 50);
    enemy(7, CellAt(6, 5), 499, 4, 90);   // too small
    enemy(8, CellAt(5, 3), 800, 2, 90);   // too confused
    enemy(9, CellAt(5, 10), 900, 4, 90);  // out of reach
    enemy(10, CellAt(3, 5), 600, 4, 40);
    // Only calm officers count: unit 10 scores 4 x (40 + 40) = 320, against 3 x (50 + 50) = 300
    // for unit 6.
    EXPECT_EQ(FindTacticVictim(), 10);  // 4 x 80 beats 3 x 100
    battleUnits[10].slot[3].confusionDays = 1;
    // With one officer of unit 10 confused, it falls to 3 x 80 = 240, below unit 6's 300.
    EXPECT_EQ(FindTacticVictim(), 6);
    battleUnits[6].slot[0].status = slotInBase;
    // Once unit 6's lead is inside its base, unit 6 is no target at all, and unit 10 wins with its
    // three calm officers.
    EXPECT_EQ(FindTacticVictim(), 10);
}

// The nameless officer leads his men like any other: his leadership and
// intellect count toward the enemy's worth as a target.
TEST_F(ComputerTacticTest, TheNamelessOfficerCountsInTheVictimsScore) {
    DefineSkill(280, 80, 4);
    uiState.currentEffect = 80;
    battleUnits[kActing].slot[0].totalSoldiers = 1000;
    // Person 0 is shared by every test, so its record is saved here and written back after the
    // call.
    const Person nameless = persons[0];
    persons[0].leadership = 60;
    persons[0].intellect = 60;
    auto enemy = [&](int unit, int cell, int ability, bool namelessFourth) {
        Place(unit, sideDefender, cell);
        battleUnits[unit].slot[0].totalSoldiers = 800;
        for (int s = 1; s < 4; ++s) AddOfficer(unit, s, troopFoot);
        // The fourth slot of unit 6 is led by person 0, whose 60 and 60 add 120 to its score.
        if (namelessFourth) battleUnits[unit].slot[3].officer = 0;
        for (int s = 0; s < 4; ++s) {
            const int person = battleUnits[unit].slot[s].officer;
            // Person 0 is skipped so it keeps its 60 and 60, instead of taking the unit's ability.
            if (person == 0) continue;
            persons[person].leadership = ability;
            persons[person].intellect = ability;
        }
    };
    enemy(6, CellAt(5, 7), 50, true);   // 3 x 100 + 120 = 420
    enemy(7, CellAt(6, 5), 52, false);  // 4 x 104 = 416
    const int victim = FindTacticVictim();
    // The record is restored right after the call, before the check, so later tests see it
    // unchanged.
    persons[0] = nameless;
    EXPECT_EQ(victim, 6);
}

TEST_F(ComputerTacticTest, HarassingIsTriedAboutOneTurnInFiveByPriority) {
    Place(9, sideDefender, CellAt(5, 7));
    // Two added officers make three clear heads, enough for unit 9 to be a victim. It stands two
    // cells away, inside Rows' range of 3.
    for (int s = 1; s < 3; ++s) AddOfficer(9, s, troopFoot);
    const std::vector<ListRow> rows = Rows({85, 83, 80, 84});
    int started = 0;
    const int attempts = 1000;
    for (int i = 0; i < attempts; ++i) {
        uiState.mainState = GameState::unitAction;
        battleUnits[kActing].slot[0].tacticUsedToday = 0;
        if (TryHarassTactic(rows.data()) != 0) {
            ++started;
            // Only effect 80 is ever started, although it is third in the list. Effects 85, 83 and
            // 84 are never chosen against this enemy.
            EXPECT_EQ(StartedEffect(), 80);
            EXPECT_EQ(uiState.targetUnit, 9);
        }
    }
    // Out of 1000 tries, between 151 and 259 start, which is about one in five.
    EXPECT_GT(started, 150);
    EXPECT_LT(started, 260);
}

}  // namespace unit_ai_tactics_test
