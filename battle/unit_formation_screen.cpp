/*
 * Draws and runs the formation window for the current unit each frame until a right click, "決定", a
 * quit or a change of game state ends it. The local order array maps each screen row to the slot
 * shown there, and it reaches the unit only through ApplyFormationChange. The formation shown is
 * also kept locally and is changed through ChooseUnitFormation.
 */
#include "battle/unit_formation.h"

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/int_math.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "widgets/item_lists.h"
#include "widgets/list_screen.h"
#include "world/battle_unit.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/vocabulary.h"

namespace {

const int kWindowW = 290, kWindowH = 160;
// kMaxX plus kWindowW is 640 and kMaxY plus kWindowH is 480, the furthest the window's far edges
// reach after clamping.
const int kMaxX = 350, kMaxY = 320;
const int kRowTop = 30, kRowStep = 20;
const int kStaminaX = 140, kTroopX = 180, kSoldiersX = 220, kPlaceX = 255;
const int kFootY = 135;
const int kGrey = 50;

int ShownFormation(int unit) {
    const int f = battleUnits[unit].slot[0].formation;
    // A stored formation outside 1..kFormationIdEnd-1 is shown as formation 1, and that is also
    // the formation applied if none is picked.
    return f >= 1 && f < kFormationIdEnd ? f : 1;
}

// The officer's row; returns 1 when the pointer is on his name button.
int DrawOfficerRow(int unit, int slot, int row, int selected, int formation, int x, int y) {
    const OfficerSlot& s = battleUnits[unit].slot[slot];
    const char* name = s.officer > 0 && IsValidPersonId(s.officer) ? fullNames[s.officer] : "何某";
    const int rowY = y + kRowTop + kRowStep * row;
    // The leader's row is plain text and never a button, so row 0 can never become selected; the
    // selected officer row is indented by a further 10 pixels and drawn green.
    const int nameX = row > 0 && row == selected ? x + 20 : x + 10;
    int hovered = 0;
    if (row == 0) {
        DrawTextAt(nameX, rowY, name, 100, 100, 100, font14);
    } else if (row == selected) {
        hovered = DrawTextButton(nameX, rowY, name, 50, 200, 50, font14);
    } else {
        hovered = DrawTextButton(nameX, rowY, name, kGrey, kGrey, kGrey, font14);
    }
    DrawNumber(x + kStaminaX, rowY, s.stamina, kGrey, kGrey, kGrey, font14);
    if (s.troopType >= 0 && s.troopType < kUnitTypeNameSlots) {
        DrawTextAt(x + kTroopX, rowY, unitTypeNames[s.troopType], kGrey, kGrey, kGrey, font14);
    }
    DrawNumber(x + kSoldiersX, rowY, s.soldiers, kGrey, kGrey, kGrey, font14);
    // Front or back comes from the row's place in the formation, not from the officer, so swapping
    // two officers swaps where each stands.
    const int back = formationDefs[formation].slots[row].backRow;
    DrawTextAt(x + kPlaceX, rowY, back == 0 ? "前" : "後", kGrey, kGrey, kGrey, font14);
    return hovered;
}

}  // namespace

int ChooseUnitFormation() {
    ListRow list[kFormationListRows];
    const int count = CollectUnitFormationOffers(list);
    ListPage page{0, LastListPage(count)};
    return ShowFormationList(list, &page);
}

void ShowFormationScreen(int x, int y) {
    const int unit = uiState.currentUnit;
    if (unit <= 0 || unit > kLastBattleUnit) return;
    x = Clamp(x, 0, kMaxX);
    y = Clamp(y, 0, kMaxY);
    if (settings.noMouseWarp == 0) SetMousePosition(x + 10, y + kRowTop);
    // Starts as the identity order, where row k shows slot k until rows are swapped; selected 0
    // means no row is picked, since row 0 cannot be clicked.
    int32_t order[kFormationRows] = {0, 1, 2, 3, 4};
    int selected = 0;
    int formation = ShownFormation(unit);
    while (uiState.quitFlag == 0 && uiState.mainState == GameState::unitAction && WaitForFrame(5) == 0) {
        UpdatePlayClock();
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        DrawSceneBackground();
        DrawWindowFrame(x, y, kWindowW, kWindowH, 255);
        DrawTextAt(x + kStaminaX, y + 10, "体力", kGrey, kGrey, kGrey, font14);
        DrawTextAt(x + kTroopX, y + 10, "兵科", kGrey, kGrey, kGrey, font14);
        DrawTextAt(x + kSoldiersX, y + 10, "兵", kGrey, kGrey, kGrey, font14);
        DrawTextAt(x + kPlaceX, y + 10, "位置", kGrey, kGrey, kGrey, font14);
        int hoveredRow = 0;
        for (int row = 0; row < kFormationRows; ++row) {
            if (DrawOfficerRow(unit, order[row], row, selected, formation, x, y) == 1) hoveredRow = row;
        }
        const int onFormation = DrawTextButton(x + 10, y + kFootY, "陣形", kGrey, kGrey, kGrey, font14);
        DrawTextAt(x + 50, y + kFootY, formationNames[formation], kGrey, kGrey, kGrey, font14);
        const int onDecide = DrawTextButton(x + kPlaceX, y + kFootY, "決定", kGrey, kGrey, kGrey, font14);
        DrawMouseCursor();
        PresentScreen();
        // The right button is checked first, so a right click leaves without applying anything,
        // even with the pointer on a button.
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (!IsMouseButtonPressed(0, kPressEdge)) continue;
        if (hoveredRow > 0) {
            if (selected == 0) {
                selected = hoveredRow;
            } else {
                // The second click swaps the two rows' slots and clears the pick; clicking the
                // picked row again swaps it with itself, which only clears the pick.
                const int32_t held = order[selected];
                order[selected] = order[hoveredRow];
                order[hoveredRow] = held;
                selected = 0;
            }
        } else if (onFormation == 1) {
            // Backing out of the list keeps the formation shown.
            const int picked = ChooseUnitFormation();
            if (picked >= 1 && picked < kFormationIdEnd) formation = picked;
        } else if (onDecide == 1) {
            // The row order and the formation go through one call; ApplyFormationChange still
            // skips the reordering for an order that is not 0 followed by 1..4.
            ApplyFormationChange(order, formation);
            return;
        }
    }
}
