// The battle-unit panel, its staff and tooltip companions, the unit window
// and the clamp of a unit's officer values.
#include "widgets/unit_panels.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/vocabulary.h"

namespace unit_panels_test {

using testing_support::ColourAt;
using testing_support::DescribeShownTexts;
using testing_support::ExpectTexts;
using testing_support::HeadlessGame;
using testing_support::LastFrame;
using testing_support::ScreenScript;
using testing_support::Shown;
using testing_support::TestWorld;
using testing_support::TextAt;
using testing_support::U;

// Colours are packed as 0xRRGGBB, the form ColourAt returns; (50, 50, 50) is the colour given to
// ExpectTexts below and the colour of lines that are not routed.
const int kInk = 0x323232;
const int kRouted = 0xC83232;  // (200, 50, 50)
const int kRed = 0xFA3232;     // (250, 50, 50)
const int kBlue = 0x3232FA;    // (50, 50, 250)
const int kUnit = 3;
const int kFormation = 7;

std::string N(int v) { return std::to_string(v); }

// Unit 3 of the 鷲尾 house in formation "魚鱗": a leader, a routed officer,
// the nameless officer and two more, each with his own numbers.
class UnitPanelsTest : public ::testing::Test {
protected:
    // Each of the kUnitOfficers slots gets values of a base plus its index k, so every figure on
    // screen tells which slot drew it: slot 2 has 502 soldiers, morale 92 and a cap of 142.
    void SetUp() override {
        house_ = world_.AddHouse("鷲尾");
        const int castle = world_.AddCastle(house_);
        // Index 2 gets no person, so officers_[2] stays 0 and that slot's officer is person 0, the
        // nameless officer the panel shows as "何某".
        const char* given[kUnitOfficers] = {"元春", "長政", nullptr, "道久", "忠勝"};
        CopyText(fullNames[0], "－－－－");
        CopyText(formationNames[kFormation], "魚鱗");
        for (int k = 0; k < kUnitOfficers; ++k) {
            // Slots 3 and 4 are back-row places; the panel's last column shows "後" for them and
            // "前" for slots 0 to 2.
            formationDefs[kFormation].slots[k].backRow = k >= 3 ? 1 : 0;
            if (given[k] != nullptr) {
                // The person's stamina of 80 differs from the slot's 70 + k: the panel shows the
                // slot value, while ClampBattleUnitValues caps slot stamina at the person's (99
                // becomes 80 in the clamp cases).
                officers_[k] = world_.AddPerson(house_, castle, k == 0 ? statusDaimyo : statusRetainer,
                                                {.grade = gradeNone, .stamina = 80, .familyName = "鷲尾",
                                                 .givenName = given[k]});
            }
            OfficerSlot& s = battleUnits[kUnit].slot[k];
            s = OfficerSlot{};
            s.officer = officers_[k];
            s.status = slotOnField;
            s.house = house_;
            s.formation = kFormation;
            s.troopType = troopCavalry;
            s.stamina = 70 + k;
            s.strategyPoints = 40 + k;
            s.soldiers = 500 + k;
            s.wounded = 20 + k;
            s.morale = 90 + k;
            s.moraleCap = 140 + k;
            s.fatigue = 10 + k;
        }
        // The routed slot 1 is drawn in kRouted and left out of the tooltip's soldier sum.
        battleUnits[kUnit].slot[1].status = slotRouted;
        OfficerSlot& leader = battleUnits[kUnit].slot[0];
        // Nonzero counters put state signs on the leader's row from x + 415 to x + 455, 10 pixels
        // apart; red for confusion and the negative defence count, blue for the positive attack
        // count.
        leader.confusionDays = 2;
        leader.attackModDays = 3;
        leader.defenceModDays = -1;
        leader.provokedDays = 1;
        // The staff panel lists staff1, officer 3, then staff2, whose 0 shows as person 0's name.
        leader.staff1 = officers_[3];
        leader.staff2 = 0;
    }
    void TearDown() override {
        for (BattleUnit& u : battleUnits) u = BattleUnit{};
    }
    const OfficerSlot& Slot(int k) const { return battleUnits[kUnit].slot[k]; }
    std::string Name(int k) const { return U(fullNames[officers_[k]]); }

    HeadlessGame game_;
    TestWorld world_;
    int house_ = 0;
    int officers_[kUnitOfficers] = {};
};

TEST_F(UnitPanelsTest, PanelShowsEveryListedOfficerWithHisValuesAtTheirPlaces) {
    const int x = 20, y = 100;  // above the middle: the small windows go below
    uiState.pointerX = uiState.pointerY = 0;
    EXPECT_EQ(DrawBattleUnitPanel(kUnit, x, y), 0);
    PresentScreen();
    const Shown shown = LastFrame();
    ExpectTexts({{"鷲尾", x + 10, y + 120}, {"魚鱗", x + 145, y + 120}, {"第", x + 10, y + 10},
                 {"3", x + 25, y + 10}, {"部隊", x + 40, y + 10}, {"体力", x + 130, y + 10},
                 {"士気", x + 310, y + 10}, {"位置", x + 470, y + 10}},
                50, 50, 50, "small windows and header");
    // Officer rows start 25 below the panel top and step 15 pixels, so slot k's row is at y + 25 +
    // 15 * k: slot 4 at y + 85.
    const int row0 = y + 25;
    // Column offsets of slot 0's figures: name, stamina 70, strategy points 40, troop type,
    // soldiers 500, wounded 20, morale 90 over its cap 140, fatigue 10, and the row sign.
    const struct {
        int dx;
        std::string text;
    } leaderLine[] = {
        {10, Name(0)}, {130, "70"}, {165, "40"}, {200, U("騎馬")}, {240, "500"}, {275, "20"},
        {310, "90"},   {335, "/"},  {345, "140"}, {380, "10"},     {475, U("前")},
    };
    for (const auto& f : leaderLine) EXPECT_EQ(TextAt(shown, x + f.dx, row0), f.text) << "+" << f.dx;
    // The state signs: confused, attack raised, defence lowered, provoked.
    EXPECT_EQ(TextAt(shown, x + 415, row0), U("乱"));
    EXPECT_EQ(ColourAt(shown, x + 415, row0), kRed);
    EXPECT_EQ(ColourAt(shown, x + 425, row0), kBlue);
    EXPECT_EQ(TextAt(shown, x + 435, row0), U("防"));
    EXPECT_EQ(ColourAt(shown, x + 435, row0), kRed);
    EXPECT_EQ(TextAt(shown, x + 445, row0), "(nothing)") << "movement unchanged";
    EXPECT_EQ(TextAt(shown, x + 455, row0), U("誘"));

    for (int k = 1; k < kUnitOfficers; ++k) {
        const int rowY = y + 25 + 15 * k;
        EXPECT_EQ(TextAt(shown, x + 10, rowY), k == 2 ? U("何某") : Name(k)) << k;
        EXPECT_EQ(TextAt(shown, x + 240, rowY), N(500 + k)) << k;
        EXPECT_EQ(TextAt(shown, x + 475, rowY), U(k >= 3 ? "後" : "前")) << k;
        EXPECT_EQ(ColourAt(shown, x + 240, rowY), k == 1 ? kRouted : kInk) << "the routed line is red";
    }
    EXPECT_EQ(ColourAt(shown, x + 10, y + 40), kRouted) << "the routed leader's name is still a button";

    // The hover code of each named officer; the nameless officer has none.
    for (int k = 0; k < kUnitOfficers; ++k) {
        // x + 14 falls inside the name column and 4 pixels below a row's top lands inside row k,
        // so the draw returns 200 + k for each named slot and 0 for slot 2.
        uiState.pointerX = x + 14;
        uiState.pointerY = y + 25 + 15 * k + 4;
        EXPECT_EQ(DrawBattleUnitPanel(kUnit, x, y), k == 2 ? 0 : 200 + k) << k;
    }
}

TEST_F(UnitPanelsTest, EmptyAndGoneSlotsAreNotListedAndBadIdsShowNothing) {
    // Slot 3 empty and slot 4 gone must drop out of the listing and the sum; the leader's officer,
    // troop type, house and formation are then all set out of range.
    battleUnits[kUnit].slot[3].status = slotEmpty;
    battleUnits[kUnit].slot[4].status = slotGone;
    OfficerSlot& leader = battleUnits[kUnit].slot[0];
    leader.officer = kPersonSlots + 5;
    leader.troopType = 99;
    leader.house = -4;
    leader.formation = kFormationSlots;
    uiState.pointerX = uiState.pointerY = 0;
    DrawBattleUnitPanel(kUnit, 0, 0);
    // Unit kBattleUnitSlots is one past the table; drawn at the same place, any text of its own
    // would break the checks below.
    DrawBattleUnitPanel(kBattleUnitSlots, 0, 0);
    DrawBattleUnitTooltip(kUnit, 300, 300);
    PresentScreen();
    const Shown shown = LastFrame();
    EXPECT_EQ(TextAt(shown, 0, 70), "(nothing)") << "slot 3 empty";
    EXPECT_EQ(TextAt(shown, 0 + 240, 85), "(nothing)") << "slot 4 gone";
    EXPECT_EQ(TextAt(shown, 10, 25), "(nothing)") << "officer outside the table";
    EXPECT_EQ(TextAt(shown, 130, 25), "70") << "the rest of his line stands";
    EXPECT_EQ(TextAt(shown, 200, 25), "(nothing)");
    EXPECT_EQ(TextAt(shown, 475, 25), "(nothing)");
    EXPECT_EQ(TextAt(shown, 10, 120), "(nothing)");
    EXPECT_EQ(TextAt(shown, 145, 120), "(nothing)");
    // The tooltip drawn at (300, 300) has its name line at (305, 320), blank for the out-of-range
    // officer, and its soldier figure at (325, 335).
    EXPECT_EQ(TextAt(shown, 305, 320), "(nothing)");
    EXPECT_EQ(TextAt(shown, 325, 335), N(500 + 502)) << "slots 0 and 2 still fight";
}

TEST_F(UnitPanelsTest, PanelAwayFromThePointer) {
    // With the pointer at (100, 100) the panel goes to x 120 with the small windows at 275 over
    // its header at 325; at (400, 300) it goes to x 5 with its header at 70 and the small windows
    // below at 170.
    const struct {
        int px, py;
        int x, smallRow, header;
    } cases[] = {
        {100, 100, 120, 275, 325},  // small windows on top when low on the screen
        {400, 300, 5, 170, 70},
    };
    for (const auto& c : cases) {
        uiState.pointerX = c.px;
        uiState.pointerY = c.py;
        DrawBattleUnitPanel(kUnit, -1, -1);
        PresentScreen();
        const Shown shown = LastFrame();
        EXPECT_EQ(TextAt(shown, c.x + 10, c.smallRow + 10), U("鷲尾")) << c.px << DescribeShownTexts();
        EXPECT_EQ(TextAt(shown, c.x + 10, c.header), U("第")) << c.px;
    }
}

TEST_F(UnitPanelsTest, StaffPanelAndTooltip) {
    DrawUnitStaffPanel(kUnit, 0, 400, 50);
    PresentScreen();
    Shown shown = LastFrame();
    EXPECT_EQ(TextAt(shown, 405, 55), U("参謀"));
    EXPECT_EQ(TextAt(shown, 410, 70), Name(3));
    EXPECT_EQ(TextAt(shown, 410, 85), U("－－－－")) << "person 0 stands for no staff officer";

    // Soldiers of the slots in the field: 500 + 502 + 503 + 504, not the routed 501.
    const int sum = 500 + 502 + 503 + 504;
    // The tooltip sits beside the leader's cell as seen after scrolling: cell (64, 96) unscrolled
    // puts it at (96, 128); cell (544, 320) scrolled by 40 is at (544, 280) on screen and the
    // tooltip moves to (424, 220); a cell scrolled off pins it to (0, 0).
    const struct {
        int cellX, cellY, scrollX, scrollY;
        int x, y;
    } cases[] = {
        {64, 96, 0, 0, 96, 128},      // beside the cell
        {544, 320, 0, 40, 424, 220},  // near the right edge and the bottom: left of and above it
        {0, 0, 96, 256, 0, 0},        // scrolled off: kept on the screen
    };
    const int cell = 100;
    // The tooltip finds the leader's cell through slot 0's cell index, so each case moves only
    // that map cell.
    battleUnits[kUnit].slot[0].cell = cell;
    for (const auto& c : cases) {
        battleMap[cell].x = c.cellX;
        battleMap[cell].y = c.cellY;
        uiState.mapScrollX = c.scrollX;
        uiState.mapScrollY = c.scrollY;
        DrawBattleUnitTooltip(kUnit, -1, -1);
        PresentScreen();
        shown = LastFrame();
        EXPECT_EQ(TextAt(shown, c.x + 5, c.y + 5), U("鷲尾")) << c.cellX << DescribeShownTexts();
        EXPECT_EQ(TextAt(shown, c.x + 5, c.y + 20), Name(0));
        EXPECT_EQ(TextAt(shown, c.x + 5, c.y + 35), U("兵"));
        EXPECT_EQ(TextAt(shown, c.x + 25, c.y + 35), N(sum));
    }
    battleMap[cell] = BattleMapCell{};
    uiState.mapScrollX = uiState.mapScrollY = 0;
}

// ShowBattleUnitWindow runs its own loop, so the steps are queued on a ScreenScript first and fed
// to it frame by frame; Finished() is true only if every step ran.
TEST_F(UnitPanelsTest, WindowOpensAnOfficersSheetAndClosesOnRightClick) {
    uiState.pointerX = 300;
    uiState.pointerY = 300;
    const int top = 268;  // the small windows sit above the main window
    ScreenScript script;
    // Clicking the leader's name opens his sheet; the first right click closes the sheet, and the
    // second, once the formation name is back, closes the unit window so ShowBattleUnitWindow
    // returns.
    script.WaitText(fullNames[officers_[0]])
        .Do([&] {
            EXPECT_EQ(TextAt(LastFrame(), 15, top + 10), U("鷲尾"));
            EXPECT_EQ(TextAt(LastFrame(), 15, top + 50), U("第"));
        })
        .MoveTo(20, top + 40 + 25 + 4)
        .Frames(2)
        .Do([&] {
            // The pointer rests inside slot 0's row (main window at top + 40, first row 25 lower,
            // plus 4), which brings up the staff panel at x 520, level with the small windows.
            EXPECT_EQ(TextAt(LastFrame(), 525, top + 5), U("参謀")) << DescribeShownTexts();
            EXPECT_EQ(TextAt(LastFrame(), 530, top + 20), Name(3));
        })
        .Click(fullNames[officers_[0]])
        .WaitText("人物関係")
        .ClickAt(320, 240, 1)
        .WaitText("魚鱗")  // the sheet does not show it: the window is back
        .Frames(2)
        .ClickAt(320, 240, 1);
    script.Start(50);
    ShowBattleUnitWindow(kUnit);
    EXPECT_TRUE(script.Finished()) << script.Failure() << DescribeShownTexts();
}

TEST_F(UnitPanelsTest, ClampKeepsEachSlotInRange) {
    const int lowCap = classLimits[gradeNone];
    // Case 1: negatives go to 0, cap 200 to 150, points 400 to 300. Case 2: morale 140 drops to
    // its cap 100, fatigue 151 to 150, stamina 99 to the person's 80. Case 3: cap -9 becomes 0 and
    // morale 5 follows; wounded is held to lowCap even above soldiers. Case 4: officer 0 takes
    // 1200 soldiers to 1000.
    const struct {
        bool nameless;
        int soldiers, wounded, moraleCap, morale, fatigue, points, stamina;
        int eSoldiers, eWounded, eMoraleCap, eMorale, eFatigue, ePoints, eStamina;
    } cases[] = {
        {false, -5, -1, 200, 140, -3, 400, -2, 0, 0, 150, 140, 0, 300, 0},
        {false, lowCap + 7, lowCap + 1, 100, 140, 151, -1, 99, lowCap, lowCap, 100, 100, 150, 0, 80},
        {false, lowCap - 1, lowCap + 9, -9, 5, 150, 300, 80, lowCap - 1, lowCap, 0, 0, 150, 300, 80},
        {true, 1200, 999, 150, -4, 0, 0, 500, 1000, 999, 150, 0, 0, 0, 30},
    };
    persons[0].stamina = 30;
    for (const auto& c : cases) {
        for (int k = 0; k < kUnitOfficers; ++k) {
            OfficerSlot& s = battleUnits[kUnit].slot[k];
            s.officer = c.nameless ? 0 : officers_[1];  // a retainer of the lowest grade
            s.status = k == 4 ? slotEmpty : slotOnField;  // every slot, listed or not
            s.soldiers = c.soldiers;
            s.wounded = c.wounded;
            s.moraleCap = c.moraleCap;
            s.morale = c.morale;
            s.fatigue = c.fatigue;
            s.strategyPoints = c.points;
            s.stamina = c.stamina;
        }
        ClampBattleUnitValues(kUnit);
        for (int k = 0; k < kUnitOfficers; ++k) {
            const OfficerSlot& s = Slot(k);
            const std::string where = "case soldiers " + N(c.soldiers) + " slot " + N(k);
            EXPECT_EQ(s.soldiers, c.eSoldiers) << where;
            EXPECT_EQ(s.wounded, c.eWounded) << where;
            EXPECT_EQ(s.moraleCap, c.eMoraleCap) << where;
            EXPECT_EQ(s.morale, c.eMorale) << where;
            EXPECT_EQ(s.fatigue, c.eFatigue) << where;
            EXPECT_EQ(s.strategyPoints, c.ePoints) << where;
            EXPECT_EQ(s.stamina, c.eStamina) << where;
        }
    }
    // An officer id outside the table is held to person 0's stamina and no grade.
    OfficerSlot& s = battleUnits[kUnit].slot[0];
    // With an id past the persons table soldiers are not capped, 5000 stays, while stamina is
    // still held to person 0's 30.
    s.officer = kPersonSlots;
    s.soldiers = 5000;
    s.stamina = 90;
    ClampBattleUnitValues(kUnit);
    EXPECT_EQ(s.soldiers, 5000);
    EXPECT_EQ(s.stamina, 30);
    ClampBattleUnitValues(kBattleUnitSlots);  // no unit: nothing happens
}

}  // namespace unit_panels_test
