// War orders and proposals: which castles may be chosen as the target, the
// influence a proposal costs, the exchange with the superior, and the
// reports when the castle cannot send an army.
#include "battle/war_orders.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "widgets/castle_list.h"
#include "widgets/list_screen.h"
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
using testing_support::ToUtf8;

// 鷲尾城 (100, 100) with its lord and the player, a retainer of his, faces
// 葛城城 (150, 100) on a road; 同盟城 of an allied house lies on another road,
// and 孤城 of 葛城 has none. Half scale, scroll 0: every castle is on screen.
class WarOrdersTest : public ::testing::Test {
protected:
    // The blank map and sheet images give the drawing code surfaces to draw on. SetUp then builds
    // three houses and five castles, with roads from 鷲尾城 to 葛城城, 同盟城 and 二の城. The daimyo lives in
    // 二の城; the lord and the player (100 action points) live in 鷲尾城.
    void SetUp() override {
        strategyMapImage = CreateBlankImage(800, 320);
        uiSheet = CreateBlankImage(64, 352);
        SetDrawTarget(kDrawTargetBackScreen);
        HeadlessSetRasterizing(0);

        own_ = world_.AddHouse("鷲尾");
        enemy_ = world_.AddHouse("葛城");
        ally_ = world_.AddHouse("同盟家");
        home_ = world_.AddCastle(own_, scaleHuge, 100, 100, "鷲尾城");
        target_ = world_.AddCastle(enemy_, scaleHuge, 150, 100, "葛城城");
        allied_ = world_.AddCastle(ally_, scaleHuge, 100, 150, "同盟城");
        lonely_ = world_.AddCastle(enemy_, scaleHuge, 400, 300, "孤城");
        second_ = world_.AddCastle(own_, scaleHuge, 50, 100, "二の城");
        world_.Link(home_, target_);
        world_.Link(home_, allied_);
        world_.Link(home_, second_);
        // The alliance is set in both directions.
        houseRelations[own_][ally_].treaty = houseRelations[ally_][own_].treaty = treatyAlliance;
        Castle& c = castles[home_];
        // 鷲尾城's stock. The march tests expect all 3000 troops to leave on a successful march and
        // none on a failed one.
        c.gold = 5000;
        c.troops = 3000;
        c.provisions = 10000;
        daimyo_ = world_.AddPerson(own_, second_, statusDaimyo);
        lord_ = world_.AddPerson(own_, home_, statusCastleLord,
                                 {.superior = daimyo_, .familyName = "鷲尾", .givenName = "光政"});
        player_ = world_.AddPerson(own_, home_, statusRetainer,
                                   {.superior = lord_, .familyName = "鷲尾", .givenName = "宗光"});
        persons[player_].actionPoints = 100;
        world_.SetPlayer(player_);
        uiState.actingPerson = player_;
        uiState.selectedCastle = home_;
        uiState.mainState = GameState::strategyTurn;
        gameHeader.phase = phaseTactics;
        // At half zoom a castle's map coordinates are halved on screen; IconX and IconY rely on
        // this.
        uiState.strategyZoom = mapZoomHalf;
        uiState.strategyScrollX = 0;
        uiState.strategyScrollY = 0;
    }
    // No world check after these runs: the enemy houses hold their castles
    // without a head, a world the checker cannot hold on.
    void TearDown() override {
        // Removes any frame hook left by a scripted run, so the next test starts without one.
        HeadlessSetFrameHook(nullptr, nullptr);
        uiSheet = 0;
        strategyMapImage = 0;
    }
    // The icon's click point at half zoom with scroll 0. For 葛城城 at (150, 100) this is (80, 55).
    static int IconX(int castle) { return castles[castle].mapX / 2 + 5; }
    static int IconY(int castle) { return castles[castle].mapY / 2 + 5; }
    // Waits for the map screen's list button text, then rests the pointer on the castle's icon for
    // two frames before clicking it. The next step of the caller's script continues from the
    // click.
    ScreenScript& PickOnMap(ScreenScript& script, int castle) {
        return script.WaitText("一覧表示（Ｘ）")
            .MoveTo(IconX(castle), IconY(castle))
            .Frames(2)
            .ClickAt(IconX(castle), IconY(castle));
    }

    HeadlessGame game_;
    TestWorld world_;
    // House ids.
    int own_ = 0, enemy_ = 0, ally_ = 0;
    // Castle ids in the order they are added.
    int home_ = 0, target_ = 0, allied_ = 0, lonely_ = 0, second_ = 0;
    // Person ids.
    int daimyo_ = 0, lord_ = 0, player_ = 0;
};

TEST_F(WarOrdersTest, OwnAlliedAndCutOffCastlesAreShownButCannotBeChosen) {
    ListRow rows[kCastleListRows];
    // One row per castle in the world, all five included, whether they can be chosen or not.
    ASSERT_EQ(BuildTargetCastleRows(own_, home_, rows), 5);
    struct Case {
        int castle;
        bool choosable;
    };
    for (const Case& c : {Case{home_, false}, Case{target_, true}, Case{allied_, false}, Case{lonely_, false},
                          Case{second_, false}}) {
        // Rows are expected in castle id order from 1; the ASSERT below checks this for each case.
        const ListRow& row = rows[c.castle - 1];
        ASSERT_EQ(row.id, c.castle);
        // A row can be chosen only when its state is 0 and CastleRowRing returns 1. Only 葛城城
        // qualifies: the home and second castles are the house's own, 同盟城 is allied, and 孤城 has no
        // road.
        EXPECT_EQ(row.state, c.choosable ? 0 : 1) << ToUtf8(castleNames[c.castle]);
        EXPECT_EQ(CastleRowRing(row), c.choosable ? 1 : 0) << ToUtf8(castleNames[c.castle]);
    }
    // A castle beyond the ally's is reached through it.
    world_.Link(allied_, lonely_);
    // Rebuilt after the new road; the rows from the first build are overwritten.
    BuildTargetCastleRows(own_, home_, rows);
    EXPECT_EQ(rows[lonely_ - 1].state, 0);
}

// 149 is one below the 150 the proposal asks. The refusal appears before any map, and after Return
// neither influence nor the game state has changed.
TEST_F(WarOrdersTest, AProposalWithoutTheInfluenceIsTurnedAwayAtOnce) {
    persons[player_].influence = 149;
    ScreenScript script;
    script.WaitText("発言力が足りません。この提案には発言力が150必要です。(現発言力149)")
        .PressKey(kReturnScan);
    RunUnderScript(script, RunWarProposal);
    EXPECT_EQ(persons[player_].influence, 149);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
}

// Exactly 150 is enough. After the target is picked, the player speaks first and then his lord.
// Each line of text begins with the speaker's full name followed by "@n「", and rfind at 0 tests
// that prefix. The march spends all 150 influence, all 3000 troops and 20 action points.
TEST_F(WarOrdersTest, AProposalThatMarchesCostsItsInfluence) {
    persons[player_].influence = 150;
    ScreenScript script;
    script.WaitText("この提案に発言力が150必要です。提案しますか？(現発言力150)").Frames(2).Click("はい");
    PickOnMap(script, target_)
        .Frames(3)
        .Do([&] {
            // This is the player's line, checked before Return advances to the next one.
            EXPECT_EQ(std::string(textLine).rfind(std::string(fullNames[player_]) + "@n「", 0), 0u)
                << ToUtf8(textLine);
        })
        .PressKey(kReturnScan)
        .Frames(3)
        .Do([&] {
            EXPECT_EQ(std::string(textLine).rfind(std::string(fullNames[lord_]) + "@n「", 0), 0u)
                << ToUtf8(textLine);
        })
        .PressKey(kReturnScan);
    RunUnderScript(script, RunWarProposal);
    EXPECT_EQ(persons[player_].influence, 0);
    EXPECT_EQ(uiState.mainState, GameState::enemyAttack);
    EXPECT_EQ(warState.battleCastle, target_);
    EXPECT_EQ(castles[home_].troops, 0);
    // He stays home and pays for the order from the castle he stands in.
    EXPECT_EQ(persons[player_].actionPoints, 80);
}

// With no troops, both speeches still run, and the castle's failure report follows. Nothing is
// spent and the turn goes on.
TEST_F(WarOrdersTest, ACastleThatCannotMarchReportsItAndTakesNothing) {
    castles[home_].troops = 0;
    persons[player_].influence = 300;
    ScreenScript script;
    script.WaitText("この提案に発言力が150必要です。提案しますか？(現発言力300)").Frames(2).Click("はい");
    PickOnMap(script, target_)
        .Frames(3)
        .PressKey(kReturnScan)
        .Frames(3)
        .PressKey(kReturnScan)
        .WaitText("鷲尾城の軍備が整っていない為、出兵は中止になりました。")
        .PressKey(kReturnScan);
    RunUnderScript(script, RunWarProposal);
    EXPECT_EQ(persons[player_].influence, 300);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);

    // The lord's order from elsewhere gets the castle's own report.
    uiState.actingPerson = daimyo_;
    ScreenScript order;
    PickOnMap(order, target_)
        .WaitText("鷲尾城は現在出兵出来る状態ではないとの事です。")
        .PressKey(kReturnScan);
    RunUnderScript(order, RunWarOrder);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
    EXPECT_EQ(battleUnits[1].slot[0].status, slotEmpty);
}

// The daimyo's 100 action points are set before both runs.
TEST_F(WarOrdersTest, AnOrderMarchesOnTheTargetAndARightClickOrdersNothing) {
    uiState.actingPerson = daimyo_;
    persons[daimyo_].actionPoints = 100;
    ScreenScript back;
    // A right click (button 1) at (600, 470) on the map leaves RunWarOrder with nothing taken: the
    // troops stay 3000, and the later expectation of 70 shows no action points were spent here.
    back.WaitText("一覧表示（Ｘ）").Frames(2).ClickAt(600, 470, 1);
    RunUnderScript(back, RunWarOrder);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
    EXPECT_EQ(castles[home_].troops, 3000);

    ScreenScript script;
    // An order needs only the pick on the map: no question is asked and no speeches are shown
    // before the march.
    PickOnMap(script, target_);
    RunUnderScript(script, RunWarOrder);
    EXPECT_EQ(uiState.mainState, GameState::enemyAttack);
    EXPECT_EQ(warState.battleCastle, target_);
    EXPECT_EQ(warState.attackerHouse, own_);
    // He orders from another castle.
    EXPECT_EQ(persons[daimyo_].actionPoints, 70);
}

}  // namespace
