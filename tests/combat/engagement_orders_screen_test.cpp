// The player's order screen of an engagement, played through the headless
// driver: the order menu, the tactic list backed out of, the target window,
// confused officers, "自動" and "決定", and the scene's camera keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "combat/engagement.h"
#include "combat/engagement_scene.h"
#include "combat/scene_camera.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "tests/combat/officer_seat.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/scene_object.h"

namespace {

using testing_support::DescribeShownTexts;
using testing_support::DrawnTextAt;
using testing_support::HeadlessGame;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::SeatOfficer;
using testing_support::TestWorld;

// Side A's screen: the order column at x 405, the target column at x 495,
// one row per slot from y 210.
const int kOrderX = 405;
const int kTargetX = 495;
int RowY(int slot) { return 210 + 15 * slot; }

const int kUnitSkill = 201;  // a command every unit has; here a special tactic

class EngagementOrderScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memcpy(savedSkills_, skillDefs, sizeof skillDefs);
        std::memcpy(savedEffects_, effectDefs, sizeof effectDefs);
        std::memcpy(savedSkillNames_, skillNames, sizeof skillNames);
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(effectDefs, 0, sizeof effectDefs);
        std::memset(skillNames, 0, sizeof skillNames);
        std::memset(battleUnits, 0, sizeof battleUnits);
        ClearEngagementRecords();
        ClearSceneObjects();
        warState = WarState{};
        MakeOpenFieldMap(0);
        gameHeader.difficulty = difficultyAdvanced;
        const int own = world_.AddHouse("鷺沼"), rival = world_.AddHouse("榊原");
        ownCastle_ = world_.AddCastle(own);
        rivalCastle_ = world_.AddCastle(rival);
        for (int s = 0; s < 3; ++s) {
            Seat(1, s, sideA, own, ownCastle_);
            Seat(2, s, sideB, rival, rivalCastle_);
        }
        battleUnits[1].slot[0].playerControlled = 1;
        engagementContext.mode = engagementScene;
        engagementContext.attackerUnit = 1;
        engagementContext.defenderUnit = 2;
    }
    void TearDown() override {
        std::memcpy(skillDefs, savedSkills_, sizeof skillDefs);
        std::memcpy(effectDefs, savedEffects_, sizeof effectDefs);
        std::memcpy(skillNames, savedSkillNames_, sizeof skillNames);
        ClearEngagementRecords();
        // A zoomed scene keeps its picture for the next frame; the next test
        // starts another kit, where that handle names nothing.
        FreeEngagementPictures();
    }

    // An officer of the house with 800 soldiers and 100 strategy points; the
    // units stand on cells 100 and 101.
    OfficerSlot& Seat(int unit, int slot, int side, int house, int castle) {
        const int officer = world_.AddPerson(house, castle, statusRetainer);
        OfficerSlot& s = SeatOfficer(unit, slot, officer, side, house, 99 + unit, 800);
        s.strategyPoints = 100;
        return s;
    }

    // Side A's orders on the screen, under the script.
    void ShowOrders(ScreenScript& script) {
        SetUpEngagementCombatants();
        RunUnderScript(script, [] { ChooseEngagementOrders(sideA); });
    }

    HeadlessGame game_;
    TestWorld world_;
    int ownCastle_ = 0, rivalCastle_ = 0;
    SkillDef savedSkills_[kSkillSlots];
    EffectDef savedEffects_[kEffectSlots];
    NameText savedSkillNames_[kSkillSlots];
};

// A press with a button on the last text drawn in the font: a popup's item,
// drawn over the labels and panels that show the same name; let go two
// frames later.
void PressOnText(ScreenScript& script, const std::string& text, int font, int button) {
    script.Do([text, font, button] {
        for (int i = HeadlessTextCount() - 1; i >= 0; --i) {
            const DrawnText* t = HeadlessText(i);
            if (t->font != font || text != t->text) continue;
            HeadlessMovePointer(t->x + t->width / 2, t->y + t->height / 2);
            HeadlessSetButtons(button == 0 ? kMouseLeft : kMouseRight);
            return;
        }
        ADD_FAILURE() << "no text to press" << DescribeShownTexts();
    });
    script.Frames(2).Do([] { HeadlessSetButtons(0); });
}

void RightClickAway(ScreenScript& script) { script.ClickAt(630, 470, 1); }

// A new order, whatever it is, leaves the officer's target to be chosen again.
TEST_F(EngagementOrderScreenTest, AnOrderChangeClearsTheTarget) {
    struct Case {
        int slot;
        int troopType;
        const char* choice;
        int order;
    };
    const Case cases[] = {{0, troopFoot, "防御", orderDefend},
                          {1, troopArchers, "白兵", orderMelee},
                          {2, troopFoot, "白兵", orderMelee}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        ClearEngagementRecords();
        engagementContext.attackerUnit = 1;
        engagementContext.defenderUnit = 2;
        battleUnits[1].slot[c.slot].troopType = c.troopType;
        SetUpEngagementCombatants();
        const int k = 1 + c.slot;
        ASSERT_GT(combatants[k].target, 0);
        ScreenScript script;
        script.WaitText("決定")
            .Do([&] { EXPECT_EQ(DrawnTextAt("未設定", kTargetX, RowY(c.slot)), nullptr); })
            .Frames(2)
            .ClickAt(kOrderX + 5, RowY(c.slot) + 5)
            .WaitText("戦術")
            .Frames(2)
            .Click(c.choice)
            .WaitText("決定")
            .Do([&] { EXPECT_NE(DrawnTextAt("未設定", kTargetX, RowY(c.slot)), nullptr) << DescribeShownTexts(); })
            .Frames(2)
            .Click("決定");
        RunUnderScript(script, [] { ChooseEngagementOrders(sideA); });
        EXPECT_EQ(combatants[k].order, c.order);
        EXPECT_EQ(combatants[k].target, 0);
        battleUnits[1].slot[c.slot].troopType = troopFoot;
    }
}

// Backing out of the tactic list leaves the order menu open; a right click
// in the menu then keeps the order the officer had.
TEST_F(EngagementOrderScreenTest, BackingOutOfTacticsKeepsTheMenuAndTheOrder) {
    battleUnits[1].slot[1].troopType = troopArchers;
    ScreenScript script;
    script.WaitText("決定")
        .Frames(2)
        .ClickAt(kOrderX + 5, RowY(1) + 5)
        .WaitText("戦術")
        .Frames(2)
        .Click("戦術")
        .WaitText("消費")
        .Frames(2);
    RightClickAway(script);
    script.WaitText("戦術").Frames(2).Do([] { EXPECT_NE(HeadlessFindText("射撃"), nullptr); });
    RightClickAway(script);
    script.WaitText("決定").Frames(2).Click("決定");
    ShowOrders(script);
    EXPECT_EQ(combatants[2].order, orderShooting);
    EXPECT_EQ(combatants[2].tactic, 0);
}

// A confused leader gives his side no special tactic; a confused officer
// shows "行動不能" and his order cannot be opened.
TEST_F(EngagementOrderScreenTest, ConfusedOfficersCannotBeGivenOrders) {
    struct Case {
        int confusedSlot;
        bool sideTacticShown;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.confusedSlot);
        battleUnits[1].slot[0].confusionDays = 0;
        battleUnits[1].slot[1].confusionDays = 0;
        battleUnits[1].slot[c.confusedSlot].confusionDays = 2;
        ScreenScript script;
        script.WaitText("決定")
            .Do([&] {
                EXPECT_EQ(HeadlessFindText("特殊戦術") != nullptr, c.sideTacticShown);
                EXPECT_NE(DrawnTextAt("行動不能", kOrderX, RowY(c.confusedSlot)), nullptr) << DescribeShownTexts();
            })
            .Frames(2)
            .ClickAt(kOrderX + 5, RowY(c.confusedSlot) + 5)
            .Frames(4)
            .Do([] {
                EXPECT_EQ(HeadlessFindText("戦術"), nullptr);
                EXPECT_NE(HeadlessFindText("決定"), nullptr);
            })
            .Frames(2)
            .Click("決定");
        ShowOrders(script);
    }
}

// The special tactic the computer picks for the side.
void DefineUnitTactic() {
    const int effect = 40;
    skillDefs[kUnitSkill].effect1 = effect;
    skillDefs[kUnitSkill].category = categorySecondTactic;
    skillDefs[kUnitSkill].cost = 20;
    effectDefs[effect].usableWhere = 1;
    effectDefs[effect].power = 50;  // before the unit's other commands
    std::strcpy(skillNames[kUnitSkill], "霞返し");
}

// "自動" fills in the computer's orders and the screen stays; "決定" takes them.
TEST_F(EngagementOrderScreenTest, AutoFillsTheOrdersAndDecideAcceptsThem) {
    DefineUnitTactic();
    ScreenScript script;
    script.WaitText("使用しない").Click("自動").WaitText("霞返し").Frames(2).Click("決定");
    ShowOrders(script);
    EXPECT_EQ(engagementContext.sideTacticA, kUnitSkill);
}

// A side the computer commands, or whose leader has been provoked, gets the
// computer's orders without a screen.
TEST_F(EngagementOrderScreenTest, ComputerAndProvokedSidesGetOrdersWithoutTheScreen) {
    DefineUnitTactic();
    struct Case {
        int playerControlled;
        int provokedDays;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 2}}) {
        SCOPED_TRACE(c.provokedDays);
        engagementContext.sideTacticA = 0;
        battleUnits[1].slot[0].playerControlled = c.playerControlled;
        battleUnits[1].slot[0].provokedDays = c.provokedDays;
        const int framesBefore = HeadlessFrameCount();
        ScreenScript script;
        ShowOrders(script);
        EXPECT_EQ(HeadlessFrameCount(), framesBefore);
        EXPECT_EQ(engagementContext.sideTacticA, kUnitSkill);
    }
}

// The target window stays while the player reads it: a left click on an
// enemy aims at him, a right click leaves the target unset.
TEST_F(EngagementOrderScreenTest, TheTargetWindowNamesTheEnemies) {
    struct Case {
        int button;
        int target;
    };
    for (const Case& c : {Case{0, 8}, Case{1, 0}}) {
        SCOPED_TRACE(c.button);
        ClearEngagementRecords();
        engagementContext.attackerUnit = 1;
        engagementContext.defenderUnit = 2;
        const std::string enemy = fullNames[battleUnits[2].slot[2].officer];
        ScreenScript script;
        script.WaitText("決定").Frames(2).ClickAt(kTargetX + 3, RowY(0) + 5).Frames(20).Do([] {
            EXPECT_EQ(HeadlessFindText("決定"), nullptr);
        });
        PressOnText(script, enemy, font14, c.button);
        script.WaitText("決定").Frames(2).Click("決定");
        ShowOrders(script);
        EXPECT_EQ(combatants[1].target, c.target);
    }
}

// A window closed in the order menu ends the menu and the screen at once,
// the order as it was.
TEST_F(EngagementOrderScreenTest, AClosedWindowEndsTheMenuAndTheScreen) {
    ScreenScript script;
    script.WaitText("決定").Frames(2).ClickAt(kOrderX + 5, RowY(0) + 5).WaitText("戦術").CloseWindow();
    ShowOrders(script);
    EXPECT_EQ(uiState.quitFlag, 1);
    EXPECT_EQ(combatants[1].order, orderMelee);
    uiState.quitFlag = 0;
}

// In the scene a leader struck down ends the round: the officers who have
// not acted yet never do, and the scene closes once the falls are over.
TEST_F(EngagementOrderScreenTest, ALeaderFallingEndsTheRoundInTheScene) {
    battleUnits[1].slot[0].playerControlled = 0;
    battleUnits[2].slot[0].soldiers = 5;
    SetUpEngagementCombatants();
    for (int k = 1; k <= kLastCombatant; ++k) combatants[k].initiative = 50 - k;
    combatants[1].target = kFirstCombatantB;
    int before[kUnitOfficers];
    for (int s = 0; s < kUnitOfficers; ++s) before[s] = battleUnits[1].slot[s].soldiers;
    ScreenScript script;
    RunUnderScript(script, [] { RunEngagementRounds(); });
    EXPECT_EQ(combatants[kFirstCombatantB].out, 1);
    EXPECT_EQ(AreEngagementEffectsDone(), 1);
    // Side B's officers never struck (no attack power reckoned): side A lost
    // only what striking the leader cost the one or two who struck him.
    int struck = 0;
    for (int s = 0; s < kUnitOfficers; ++s) struck += battleUnits[1].slot[s].soldiers != before[s] ? 1 : 0;
    EXPECT_LE(struck, 2);
    for (int k = kFirstCombatantB + 1; k <= kFirstCombatantB + 2; ++k) EXPECT_EQ(combatants[k].attackPower, 0) << k;
}

// Home zooms in 10 at a press up to 150, End back to 100; the arrows stop
// at the scroll's edges; Z hides the panels.
TEST_F(EngagementOrderScreenTest, SceneKeysZoomScrollAndHidePanels) {
    SetUpEngagementCombatants();
    uiState.sceneScrollX = 160;
    uiState.sceneScrollY = 160;
    engagementContext.sceneZoom = 100;
    ScreenScript script;
    auto press = [&script](int scan, int times) {
        for (int i = 0; i < times; ++i) script.PressKey(scan).Frames(2);
    };
    press(kScanHome, 4);
    script.Do([] { EXPECT_EQ(engagementContext.sceneZoom, 140); });
    press(kScanHome, 1);
    script.Do([] { EXPECT_EQ(engagementContext.sceneZoom, 150); });
    press(kScanHome, 1);
    script.Do([] { EXPECT_EQ(engagementContext.sceneZoom, 150); });
    press(kScanEnd, 1);
    script.Do([] { EXPECT_EQ(engagementContext.sceneZoom, 140); });
    press(kScanLeft, 6);
    press(kScanDown, 3);
    script.Do([] {
        EXPECT_EQ(uiState.sceneScrollX, 0);
        EXPECT_EQ(uiState.sceneScrollY, 240);
    });
    press(kScanZ, 1);
    script.Do([] { EXPECT_EQ(engagementContext.panelsHidden, 1); });
    press(kScanZ, 1);
    script.Do([] { EXPECT_EQ(engagementContext.panelsHidden, 0); });
    RunUnderScript(script, [] { WaitEngagementFrames(80); });
}

// The camera on one officer, on a side as a whole, and where the order
// screen leaves it; always within the scene.
TEST_F(EngagementOrderScreenTest, TheCameraStaysWithinTheScene) {
    struct Case {
        int k, x, y, side;
        int focusX, focusY, orderX;
    };
    const Case cases[] = {
        {1, 540, 320, sideA, 180, 80, 320},  // order camera 540 + 160 - 360 = 340, clamped
        {6, 380, 390, sideB, 140, 150, 20},  // mirrored: no extra 120
        {2, 100, 200, sideA, 0, 0, 0},       // far up and left: clamped to 0
        {7, 900, 600, sideB, 320, 240, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        combatants[c.k].x = c.x;
        combatants[c.k].y = c.y;
        combatants[c.k].side = c.side;
        combatants[c.k].mirrored = c.side;
        FocusCameraOnCombatant(c.k);
        EXPECT_EQ(uiState.sceneScrollX, c.focusX);
        EXPECT_EQ(uiState.sceneScrollY, c.focusY);
        FocusOrderCamera(c.k);
        EXPECT_EQ(uiState.sceneScrollX, c.orderX);
        EXPECT_EQ(uiState.sceneScrollY, c.focusY);
    }
    for (int k : {101, 106}) {
        FocusCameraOnCombatant(k);
        EXPECT_EQ(uiState.sceneScrollX, k > 105 ? 60 : 260);
        EXPECT_EQ(uiState.sceneScrollY, 220);
    }
    // Personal combat keeps its own camera.
    engagementContext.personalCombat = 1;
    FocusCameraOnCombatant(101);
    EXPECT_EQ(uiState.sceneScrollX, 60);
}

}  // namespace
