/*
 * Draws a battle unit's panel, its staff panel and its map tooltip, and runs the unit window. Each
 * frame ShowBattleUnitWindow redraws the panel. The panel returns 200 + k for the officer name
 * under the pointer; the window uses that code to show slot k's staff beside it and, on a left
 * click, that officer's sheet. The panel and the tooltip accept (-1, -1) to place themselves from
 * the pointer or the unit's cell, clamped to the screen.
 */
#include "widgets/unit_panels.h"

#include <cstdint>

#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/int_math.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "widgets/list_screen.h"
#include "widgets/person_sheet.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/vocabulary.h"
#include "world/world_queries.h"

namespace {

const int kInk = 50;
// Only the red component changes: a routed line is drawn in (200, 50, 50) instead of (50, 50, 50).
const int kRoutedRed = 200;  // first colour component of a routed officer's line

// Hover codes of the officer names: 200 + slot.
const int kOfficerHover = 200;

// Where the unit panel may stand so that all of it stays on the screen.
const int kPanelMaxX = 120;
// These clamps keep the panel's 510-wide frame, and the tooltip's 125 by 55 frame, on the screen.
const int kPanelMaxY = 330;
const int kTooltipMaxX = 510;
const int kTooltipMaxY = 410;


// Null or empty text is skipped, so a lookup that yields nothing leaves a blank.
void Text(int x, int y, const char* text, int r = kInk, int g = kInk, int b = kInk, int font = font14) {
    if (text != nullptr && text[0] != '\0') DrawTextAt(x, y, text, r, g, b, font);
}

bool IsUnitShown(int unit) { return unit > 0 && IsValidBattleUnitId(unit); }

// A slot appears in the panel while it fights, waits or marches, and after
// its officer has been routed.
bool IsSlotListed(const OfficerSlot& s) { return s.status > 0 || s.status == slotRouted; }

bool HasNamedOfficer(const OfficerSlot& s) { return s.officer > 0 && IsValidPersonId(s.officer); }

// Positive days draw the sign in blue and negative days in red; zero draws nothing.
void DrawStateSign(int x, int y, const char* sign, int days) {
    if (days > 0) Text(x, y, sign, 50, 50, 250, font10);
    if (days < 0) Text(x, y, sign, 250, 50, 50, font10);
}

// The officer line of slot k; returns 1 while his name is under the pointer.
int DrawOfficerLine(const BattleUnit& u, int k, int x, int y) {
    const OfficerSlot& s = u.slot[k];
    const int r = s.status == slotRouted ? kRoutedRed : kInk;
    int hovered = 0;
    // A nameless slot's name cannot be hovered. An officer id outside the table draws no name, but
    // the rest of the line is still drawn.
    if (s.officer <= 0) {
        Text(x + 10, y, "何某", r);
    } else if (HasNamedOfficer(s)) {
        hovered = DrawTextButton(x + 10, y, fullNames[s.officer], r, kInk, kInk, font14);
    }
    DrawNumber(x + 130, y, s.stamina, r, kInk, kInk, font14);
    DrawNumber(x + 165, y, s.strategyPoints, r, kInk, kInk, font14);
    Text(x + 200, y, ListTableText(unitTypeNames, s.troopType), r);
    DrawNumber(x + 240, y, s.soldiers, r, kInk, kInk, font14);
    DrawNumber(x + 275, y, s.wounded, r, kInk, kInk, font14);
    DrawNumber(x + 310, y, s.morale, r, kInk, kInk, font14);
    Text(x + 335, y, "/", r);
    DrawNumber(x + 345, y, s.moraleCap, r, kInk, kInk, font14);
    DrawNumber(x + 380, y, s.fatigue, r, kInk, kInk, font14);
    if (s.confusionDays > 0) Text(x + 415, y, "乱", 250, 50, 50, font10);
    DrawStateSign(x + 425, y, "攻", s.attackModDays);
    DrawStateSign(x + 435, y, "防", s.defenceModDays);
    DrawStateSign(x + 445, y, "移", s.moveModDays);
    if (s.provokedDays > 0) Text(x + 455, y, "誘", 250, 50, 50, font10);
    // Front or back comes from the leader's formation entry for slot k; any other backRow value
    // draws no mark.
    const int formation = u.slot[0].formation;
    if (IsValidFormationId(formation)) {
        const int backRow = formationDefs[formation].slots[k].backRow;
        if (backRow == 0) Text(x + 475, y, "前", r);
        if (backRow == 1) Text(x + 475, y, "後", r);
    }
    return hovered;
}

}  // namespace

int DrawBattleUnitPanel(int unit, int x, int y) {
    if (!IsUnitShown(unit)) return 0;
    const BattleUnit& u = battleUnits[unit];
    // With the pointer at (400, 100) the panel goes to (5, 275). With it at (100, 300), x is 205,
    // clamped to 120, and y is 60.
    if (x == -1 && y == -1) {
        x = uiState.pointerX < 320 ? 205 : 5;
        y = uiState.pointerY < 240 ? 275 : 60;
        x = Clamp(x, 0, kPanelMaxX);
        y = Clamp(y, 0, kPanelMaxY);
    }
    // The house and formation windows go where they leave the main window
    // nearest the pointer's side of the screen.
    int smallRow = y + 110;
    int top = y;
    // On the lower half the small windows sit above, with the main window 40 lower; otherwise they
    // sit 110 below the 105-tall main window.
    if (y >= 240) {
        smallRow = y;
        top = y + 40;
    }
    DrawWindowFrame(x, smallRow, 135, 35, 255);
    Text(x + 10, smallRow + 10, HouseName(u.slot[0].house));
    DrawWindowFrame(x + 135, smallRow, 100, 35, 255);
    Text(x + 145, smallRow + 10, ListTableText(formationNames, u.slot[0].formation));

    DrawWindowFrame(x, top, 510, 105, 255);
    const int header = top + 10;
    Text(x + 10, header, "第");
    DrawNumber(x + 25, header, unit, kInk, kInk, kInk, font14);
    Text(x + 40, header, "部隊");
    Text(x + 130, header, "体力");
    Text(x + 165, header, "軍略");
    Text(x + 200, header, "兵科");
    Text(x + 240, header, "兵");
    Text(x + 275, header, "負傷");
    Text(x + 310, header, "士気");
    Text(x + 380, header, "疲労");
    Text(x + 415, header, "状態");
    Text(x + 470, header, "位置");
    int code = 0;
    for (int k = 0; k < kUnitOfficers; ++k) {
        if (!IsSlotListed(u.slot[k])) continue;
        // Rows keep their slot's position, so unlisted slots leave gaps; a later hovered slot
        // replaces an earlier code.
        if (DrawOfficerLine(u, k, x, top + 25 + 15 * k)) code = kOfficerHover + k;
    }
    return code;
}

void DrawUnitStaffPanel(int unit, int slot, int x, int y) {
    if (!IsUnitShown(unit) || slot < 0 || slot >= kUnitOfficers) return;
    const OfficerSlot& s = battleUnits[unit].slot[slot];
    DrawWindowFrame(x, y, 115, 55, 255);
    Text(x + 5, y + 5, "参謀");
    // Person 0's name is the row of dashes of an empty staff place.
    Text(x + 10, y + 20, PersonName(s.staff1), kInk, kInk, kInk, font10);
    Text(x + 10, y + 35, PersonName(s.staff2), kInk, kInk, kInk, font10);
}

void DrawBattleUnitTooltip(int unit, int x, int y) {
    if (!IsUnitShown(unit)) return;
    const BattleUnit& u = battleUnits[unit];
    if (x == -1 && y == -1) {
        // A leader cell outside the map table places the tooltip as if the cell were at (0, 0).
        const int cell = u.slot[0].cell;
        const int cellX = IsValidBattleMapCellId(cell) ? battleMap[cell].x : 0;
        const int cellY = IsValidBattleMapCellId(cell) ? battleMap[cell].y : 0;
        const int cx = cellX - uiState.mapScrollX;
        const int cy = cellY - uiState.mapScrollY;
        // A cell on screen at (100, 300) gives (132, 240); one at (600, 50) gives (480, 82).
        x = cx < 320 ? cx + 32 : cx - 120;
        y = cy < 240 ? cy + 32 : cy - 60;
        x = Clamp(x, 0, kTooltipMaxX);
        y = Clamp(y, 0, kTooltipMaxY);
    }
    int soldiers = 0;
    for (int k = 0; k < kUnitOfficers; ++k) {
        // Only slots with a positive status add soldiers, so routed officers' troops are left out.
        if (u.slot[k].status > 0) soldiers += u.slot[k].soldiers;
    }
    DrawWindowFrame(x, y, 125, 55, 255);
    const OfficerSlot& leader = u.slot[0];
    Text(x + 5, y + 5, HouseName(leader.house));
    // Any officer id below 1 shows as 何某.
    Text(x + 5, y + 20, leader.officer < 1 ? "何某" : PersonName(leader.officer));
    Text(x + 5, y + 35, "兵");
    DrawNumber(x + 25, y + 35, soldiers, kInk, kInk, kInk, font14);
}

void ShowBattleUnitWindow(int unit) {
    if (!IsUnitShown(unit)) return;
    // The window opens at the pointer's height, kept where the whole panel
    // stays on the screen.
    const int top = Clamp(uiState.pointerY - 32, 0, kPanelMaxY);
    // The loop also ends when BeginListFrame fails.
    while (BeginListFrame()) {
        DrawSceneBackground();
        // Explicit coordinates are passed, so the panel's own (-1, -1) placement is not used here.
        const int code = DrawBattleUnitPanel(unit, 5, top);
        // The staff panel starts at x 520, just right of the panel that spans 5..515.
        if (code >= kOfficerHover) DrawUnitStaffPanel(unit, code - kOfficerHover, 520, top);
        EndListFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        // The upper bound keeps the slot index inside the unit's officer slots.
        if (IsMouseButtonPressed(0, kPressEdge) && code >= kOfficerHover && code < kOfficerHover + kUnitOfficers) {
            const int officer = battleUnits[unit].slot[code - kOfficerHover].officer;
            // After the sheet closes, the loop goes on and the unit window returns.
            if (officer > 0 && IsValidPersonId(officer)) ShowPersonSheet(officer);
        }
    }
}

