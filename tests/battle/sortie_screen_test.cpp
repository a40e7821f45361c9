// The sortie screen: a daimyo of the sample world sends his castle's army
// against a neighbour from the war menu; a small army formed by hand; and
// backing out of an attack, a defence and a reinforcement.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "battle/army_launch.h"
#include "battle/sortie.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "strategy/command_menus.h"
#include "strategy/strategy_map.h"
#include "tests/battle/sample_war.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/scenario_loader.h"
#include "world/vocabulary.h"

namespace {

using testing_support::FindSampleAttacker;
using testing_support::HeadlessGame;
using testing_support::LaunchFromWarMenu;
using testing_support::SampleAttacker;
using testing_support::ScreenScript;
using testing_support::TestWorld;
using testing_support::ToUtf8;

// The sortie screen's result under the script.
int RunSortie(ScreenScript& script, int type, int side) {
    // The result stays -1 if the screen never returned under the script.
    int result = -1;
    testing_support::RunUnderScript(script, [&] { result = RunSortieScreen(type, side); });
    return result;
}

// This counts units from 1 to kLastBattleUnit, since IsBattleUnitInUse adds 1 per unit.
int UnitsInUse() {
    int n = 0;
    for (int u = 1; u <= kLastBattleUnit; ++u) n += IsBattleUnitInUse(u);
    return n;
}

int stateSixCalls = 0;
// The quit flag is raised so that the single main-loop pass ends in this handler.
void CountEnemyAttack() {
    ++stateSixCalls;
    uiState.quitFlag = 1;
}

TEST(SortieScreenSampleWorld, ADaimyoComposesTargetsAndLaunchesFromTheWarMenu) {
    HeadlessGame game;
    ASSERT_EQ(testing_support::LoadSampleScenario(1), 0) << "the sample world is not built";
    const SampleAttacker a = FindSampleAttacker();
    ASSERT_GT(a.daimyo, 0) << "no daimyo of scenario 1 faces an enemy from his own castle";
    // The castle is copied before the launch so that its losses can be compared afterwards.
    const Castle before = castles[a.castle];
    ASSERT_TRUE(LaunchFromWarMenu(a));

    EXPECT_EQ(uiState.mainState, GameState::enemyAttack);
    EXPECT_EQ(warState.battleCastle, a.target);
    ASSERT_GT(UnitsInUse(), 0);
    // What the castle gave is what the units took.
    int garrison = 0, horses = 0, guns = 0, cost = 0, soldiers = 0;
    // Every unit must come from the attacker's castle; rows are summed over all officer slots,
    // skipping empty ones.
    for (int u = 1; u <= kLastBattleUnit; ++u) {
        if (!IsBattleUnitInUse(u)) continue;
        EXPECT_EQ(battleUnits[u].slot[0].originCastle, a.castle);
        for (int k = 0; k < kUnitOfficers; ++k) {
            const OfficerSlot& s = battleUnits[u].slot[k];
            if (s.status == slotEmpty) continue;
            soldiers += s.soldiers;
            // The cost counts every row, whether it is led by an officer or is plain garrison.
            cost += ComputeRowCost(s.soldiers, s.troopType);
            // Only rows without an officer drew soldiers, horses and guns from the castle;
            // officers brought their own men.
            if (s.officer != 0) continue;
            garrison += s.soldiers;
            if (s.troopType == troopCavalry || s.troopType == troopMountedGuns) horses += s.soldiers;
            if (s.troopType == troopGuns || s.troopType == troopMountedGuns) guns += s.soldiers;
        }
    }
    EXPECT_GT(soldiers, 0);
    const Castle& after = castles[a.castle];
    EXPECT_EQ(after.troops, before.troops - garrison);
    EXPECT_EQ(after.horses, before.horses - horses);
    EXPECT_EQ(after.guns, before.guns - guns);
    EXPECT_EQ(after.gold, before.gold - cost);
    // All of the castle's provisions go to the attacking army.
    EXPECT_EQ(after.provisions, 0);
    EXPECT_EQ(warState.attackerProvisions, before.provisions);

    // The main loop hands the campaign to whoever handles state 6.
    stateSixCalls = 0;
    // Replacing the enemyAttack handler lets one RunMainLoopPass prove that the main loop
    // dispatches to it exactly once.
    SetStateHandler(GameState::enemyAttack, CountEnemyAttack);
    RunMainLoopPass();
    EXPECT_EQ(stateSixCalls, 1);
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "");
}

// Backing out of a second target pick takes the target back: the launch
// waits for a new one.
TEST(SortieScreenSampleWorld, BackingOutOfTheTargetPickLeavesNoTarget) {
    HeadlessGame game;
    ASSERT_EQ(testing_support::LoadSampleScenario(1), 0) << "the sample world is not built";
    const SampleAttacker a = FindSampleAttacker();
    ASSERT_GT(a.daimyo, 0) << "no daimyo of scenario 1 faces an enemy from his own castle";
    const testing_support::ScreenPoint icon = testing_support::ActAsAttackerOnTheMap(a);
    ScreenScript script;
    script.WaitText("全自動編成").Frames(2);
    testing_support::ScriptComposeAndPickTarget(script, a, icon);
    // The second pick is ended with a click carrying a third argument of 1 on the icon, after
    // which "出陣" cannot launch; a final click at (600, 470) with 1 leaves the screen with result
    // 0.
    script.Click("目標")
        .WaitText("一覧表示（Ｘ）")
        .Frames(2)
        .ClickAt(icon.x, icon.y, 1)
        .WaitText("全自動編成")
        .Frames(3)
        .Click("出陣")  // greyed again
        .Frames(3)
        .ClickAt(600, 470, 1);
    EXPECT_EQ(RunSortie(script, sortieAttack, sideAttacker), 0);
    EXPECT_EQ(UnitsInUse(), 0);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
}

// 鷲尾城 with its lord and a captain of 300 men, 1000 soldiers in the castle.
class SortieScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Blank images stand in for the map and the UI sheet, and rasterizing is turned off before
        // the world is built.
        strategyMapImage = CreateBlankImage(800, 320);
        uiSheet = CreateBlankImage(64, 352);
        HeadlessSetRasterizing(0);
        own_ = world_.AddHouse("鷲尾");
        home_ = world_.AddCastle(own_, scaleLarge, 100, 100, "鷲尾城");
        castles[home_].troops = 1000;
        castles[home_].gold = 3000;
        lord_ = world_.AddPerson(own_, home_, statusDaimyo, {.familyName = "鷲尾", .givenName = "光政"});
        captain_ = world_.AddPerson(own_, home_, statusRetainer,
                                    {.superior = lord_, .familyName = "堀", .givenName = "主水"});
        persons[lord_].troops = 500;
        persons[captain_].troops = 300;
        world_.SetPlayer(lord_);
        uiState.actingPerson = lord_;
        uiState.selectedCastle = home_;
        uiState.mainState = GameState::strategyTurn;
        uiState.strategyZoom = mapZoomHalf;
        // The sortie's castle and defending house are set to home, so defence sorties defend 鷲尾城.
        warState.battleCastle = home_;
        warState.defenderHouse = own_;
    }
    // Set, with its reason, by a test whose world the checker cannot hold on.
    bool partialWorld_ = false;
    // The invariants are checked unless a test has set partialWorld_.
    void TearDown() override {
        if (!partialWorld_) {
            EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
        }
        // The frame hook is cleared so that no script's hook outlives the test.
        HeadlessSetFrameHook(nullptr, nullptr);
        uiSheet = 0;
        strategyMapImage = 0;
    }

    HeadlessGame game_;
    TestWorld world_;
    int own_ = 0, home_ = 0, lord_ = 0, captain_ = 0;
};

TEST_F(SortieScreenTest, AnArmyFormedByHandMarches) {
    ScreenScript script;
    // The steps are: set the lord as the first leader, assign a row of castle foot ("何某"), cancel
    // it with "取消し" and check it is gone, assign it again, then launch.
    script.WaitText("未設定")
        .Frames(2)
        .Click("未設定")  // the first unit's leader
        .WaitText(fullNames[lord_])
        .Frames(2)
        .Click(fullNames[lord_])
        .WaitText("一般配属")
        .Frames(2)
        .Click("一般配属")
        .WaitText("配属させたい小隊を選んでください")
        .Frames(2)
        .Click("未設定")  // the next row of the first unit
        .WaitText("何某")
        .Frames(2)
        .ClickAt(600, 470, 1)
        .WaitText("一般配属")
        .Frames(2)
        .Click("取消し")
        .WaitText("取り消す小隊を選んでください")
        .Frames(2)
        .Click("何某")
        .Frames(3)
        .Do([] { EXPECT_EQ(HeadlessFindText("何某"), nullptr); })
        .ClickAt(600, 470, 1)
        .WaitText("一般配属")
        .Frames(2)
        .Click("一般配属")
        .WaitText("配属させたい小隊を選んでください")
        .Frames(2)
        .Click("未設定")
        .WaitText("何某")
        .Frames(2)
        .ClickAt(600, 470, 1)
        .WaitText("出陣")
        .Frames(2)
        .Click("出陣");
    int result = -1;
    result = RunSortie(script, sortieDefence, sideDefender);
    EXPECT_EQ(result, 1);
    // The lord leads with his own 500 men, and the garrison row has no officer and 600 soldiers.
    EXPECT_EQ(battleUnits[1].slot[0].officer, lord_);
    EXPECT_EQ(battleUnits[1].slot[0].soldiers, 500);
    EXPECT_EQ(battleUnits[1].slot[1].officer, 0);
    EXPECT_EQ(battleUnits[1].slot[1].soldiers, 600);
    // The castle keeps 1000 − 600 = 400 troops, and this defence takes no gold, so gold stays at
    // 3000.
    EXPECT_EQ(castles[home_].troops, 400);
    EXPECT_EQ(castles[home_].gold, 3000);
    EXPECT_EQ(warState.defenderCommanderUnit, 1);
}

TEST_F(SortieScreenTest, BackingOutOfAnAttackIsFreeADefenceGivesTheCastleUp) {
    int result = -1;
    ScreenScript attack;
    // Backing out of an attack asks nothing: one click after composing returns 0 and returns every
    // soldier.
    attack.WaitText("全自動編成").Frames(2).Click("全自動編成").Frames(3).ClickAt(600, 470, 1);
    result = RunSortie(attack, sortieAttack, sideAttacker);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(UnitsInUse(), 0);
    EXPECT_EQ(castles[home_].troops, 1000);
    EXPECT_EQ(persons[lord_].troops, 500);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);

    struct Case {
        int type;
        const char* question;
    };
    // Each of the other three types asks first: "いいえ" brings the screen back, and "はい" on a second
    // try leaves with 0.
    for (const Case& c : {Case{sortieDefence, "この城を放棄しますか？"},
                          Case{sortieDefenceAgainstIrregulars, "この城を放棄しますか？"},
                          Case{sortieReinforcement, "援軍の派遣を中止しますか？"}}) {
        ScreenScript script;
        script.WaitText("全自動編成")
            .Frames(2)
            .ClickAt(600, 470, 1)
            .WaitText(c.question)
            .Frames(2)
            .Click("いいえ")
            .WaitText("全自動編成")
            .Frames(3)
            .ClickAt(600, 470, 1)
            .WaitText(c.question)
            .Frames(2)
            .Click("はい");
        result = RunSortie(script, c.type, sideDefender);
        EXPECT_EQ(result, 0) << ToUtf8(c.question);
        EXPECT_EQ(UnitsInUse(), 0);
    }
}

// The screen opens with the pointer on its first entry, the first unit's
// leader row ("未設定" on a fresh form), wherever it stood, unless the player
// has switched the pointer's moves off.
TEST_F(SortieScreenTest, TheScreenOpensWithThePointerOnTheFirstUnitsLeaderRow) {
    for (int noWarp : {0, 1}) {
        // When noMouseWarp is 0 the pointer jumps from (610, 20) to (15, 53), the leader row that
        // another test reads at the same point; when it is 1 the pointer stays put.
        settings.noMouseWarp = noWarp;
        SetMousePosition(610, 20);
        int x = -1, y = -1;
        std::string under;
        ScreenScript script;
        script.WaitText("取消し").Frames(1).Do([&] {
            GetMousePosition(&x, &y);
            under = testing_support::TextAt(testing_support::LastFrame(), x, y);
        });
        script.ClickAt(600, 470, 1);
        EXPECT_EQ(RunSortie(script, sortieAttack, sideAttacker), 0);
        EXPECT_EQ(x, noWarp == 0 ? 15 : 610) << "noMouseWarp " << noWarp;
        EXPECT_EQ(y, noWarp == 0 ? 53 : 20) << "noMouseWarp " << noWarp;
        if (noWarp == 0) {
            EXPECT_EQ(under, testing_support::U("未設定"));
        }
    }
    // The setting is reset so that later tests do not inherit 1.
    settings.noMouseWarp = 0;
}

// A question the player answers "いいえ" leaves the screen open, with the
// pointer back where he clicked before it was asked.
TEST_F(SortieScreenTest, AQuestionAnsweredNoPutsThePointerBackWhereThePlayerClicked) {
    struct Case {
        const char* what;
        int type;
        std::function<void(ScreenScript&)> ask;  // the click that asks
        const char* question;
    };
    const auto rightClick = [](ScreenScript& s) { s.ClickAt(600, 470, 1); };
    const Case cases[] = {
        {"giving the castle up", sortieDefence, rightClick, "この城を放棄しますか？"},
        {"giving it up to irregulars", sortieDefenceAgainstIrregulars, rightClick, "この城を放棄しますか？"},
        {"calling the reinforcement off", sortieReinforcement, rightClick, "援軍の派遣を中止しますか？"},
        {"storing the form in a slot", sortieAttack,
         [](ScreenScript& s) { s.Click("保存").WaitText("記録").Frames(2).Click("記録"); }, "この場所に記録しますか？"},
    };
    for (const Case& c : cases) {
        int clickX = -1, clickY = -1, x = -1, y = -1;
        ScreenScript script;
        script.WaitText("全自動編成").Frames(2);
        c.ask(script);
        // The pointer is recorded right after the asking click, before the question is shown, and
        // compared after "いいえ" and three frames.
        script.Do([&] { GetMousePosition(&clickX, &clickY); });
        script.WaitText(c.question).Frames(2).Click("いいえ").Frames(3).Do([&] { GetMousePosition(&x, &y); });
        // In the slot case the slot list is still open after "いいえ", so the script backs out of it;
        // the other cases must confirm "はい" to leave.
        if (c.type == sortieAttack) testing_support::BackOut(script);  // the slots
        script.Frames(3).ClickAt(600, 470, 1);
        if (c.type != sortieAttack) script.WaitText(c.question).Frames(2).Click("はい");
        EXPECT_EQ(RunSortie(script, c.type, sideDefender), 0) << c.what;
        EXPECT_EQ(x, clickX) << c.what;
        EXPECT_EQ(y, clickY) << c.what;
    }
}

TEST_F(SortieScreenTest, TheLaunchWaitsForATargetAndTheBarePictureGivesWayToTheFullMap) {
    // Starting from picture-only zoom, the run must leave the map at full zoom even though nothing
    // launched.
    uiState.strategyZoom = mapZoomPictureOnly;
    ScreenScript script;
    script.WaitText("全自動編成")
        .Frames(2)
        .Click("全自動編成")
        .Frames(3)
        .Click("出陣")  // greyed without a target
        .Frames(3)
        .ClickAt(600, 470, 1);
    int result = -1;
    result = RunSortie(script, sortieAttack, sideAttacker);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(UnitsInUse(), 0);
    EXPECT_EQ(uiState.strategyZoom, mapZoomFull);
}

// A unit is formed from its leader down: until the first unit has one, the
// rows under its leader are drawn in the grey of every disabled item.
TEST_F(SortieScreenTest, TheRowsUnderAMissingLeaderAreDrawnInTheDisabledGrey) {
    // This returns the colour of "未設定" drawn exactly at (x, y), or -1 when it is not drawn there.
    auto rowColour = [](int x, int y) {
        for (int i = 0; i < HeadlessTextCount(); ++i) {
            const DrawnText* t = HeadlessText(i);
            if (t->x == x && t->y == y && std::strcmp(t->text, "未設定") == 0) return t->colour;
        }
        return -1;
    };
    ScreenScript script;
    // Off the leader's row, where the screen opens with the pointer.
    script.WaitText("未設定")
        .MoveTo(600, 20)
        .Frames(2)
        .Do([&] {
            // The rows are 20 pixels apart below the leader at 53: row 1 is at 73, and row 4 is at
            // 73 + 3 × 20 = 133.
            EXPECT_EQ(rowColour(15, 73), MakeScreenColor(100, 100, 100)) << "row 1 of the first unit";
            EXPECT_EQ(rowColour(15, 133), MakeScreenColor(100, 100, 100)) << "row 4 of the first unit";
            EXPECT_EQ(rowColour(15, 53), MakeScreenColor(55, 55, 55)) << "the leader's row is a button";
        })
        .ClickAt(600, 470, 1);
    EXPECT_EQ(RunSortie(script, sortieAttack, sideAttacker), 0);
}

// "費用" turns red once the army costs more gold than the castle holds.
TEST_F(SortieScreenTest, TheCostTurnsRedWhenTheCastleCannotPay) {
    // With only 100 gold, the 150 that the garrison row costs is more than the castle holds.
    castles[home_].gold = 100;
    auto costColour = [] {
        const DrawnText* label = HeadlessFindText("費用");
        return label != nullptr ? label->colour : -1;
    };
    ScreenScript script;
    script.WaitText("費用")
        .Frames(2)
        .Do([&] { EXPECT_EQ(costColour(), MakeScreenColor(55, 55, 55)) << "nothing to pay yet"; })
        .Click("一般配属")
        .WaitText("配属させたい小隊を選んでください")
        .Frames(2)
        .Click("未設定")  // 600 castle foot: 150 gold for an attack
        .WaitText("何某")
        .Frames(2)
        .Do([&] { EXPECT_EQ(costColour(), MakeScreenColor(250, 50, 50)) << "150 gold, 100 in the castle"; })
        .ClickAt(600, 470, 1)
        .WaitText("一般配属")
        .Frames(2)
        .ClickAt(600, 470, 1);
    EXPECT_EQ(RunSortie(script, sortieAttack, sideAttacker), 0);
    // Backing out spends nothing, so the gold is still 100.
    EXPECT_EQ(castles[home_].gold, 100);
}

}  // namespace
