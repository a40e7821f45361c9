// The formation list of the sortie and battle formation screens, and the
// list that chooses one of several battle units on a cell or in a base.
#include "widgets/item_lists.h"

#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "world/battle_unit.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/vocabulary.h"

namespace {

// Grey of every text and number on these lists.
const int kInk = 55;
const int kPositionStep = 100;   // formation list: one block of columns per position
const int kUnitSlotStep = 125;   // battle-unit list: one column per officer slot
const int kUnitColumnSets = 3;
const char* const kNamelessOfficer = "何某";
const char* const kUnitSetHeaders[kUnitColumnSets] = {"小隊", "体力/兵/負傷", "士気/疲労"};

// Only null is skipped; an empty text is still drawn.
void Text(int x, int y, const char* text) {
    if (text != nullptr) DrawTextAt(x, y, text, kInk, kInk, kInk, font14);
}

void Number(int x, int y, int value) { DrawNumber(x, y, value, kInk, kInk, kInk, font14); }

// Letter for a bonus grade, looked up with ListTableText.
const char* GradeLetter(int grade) { return ListTableText(gradeLetters, grade); }

// Each position has a block of columns 100 pixels wide: position 1's number at x 130 and its heads
// at 150 to 195, position 2's at 230 and 250 to 295.
void DrawFormationHeaders() {
    Text(10, kListHeaderY, "名");
    for (int p = 0; p < kFormationPositions; ++p) {
        const int x = kPositionStep * p;
        Number(130 + x, kListHeaderY, p + 1);
        Text(150 + x, kListHeaderY, "列");
        Text(165 + x, kListHeaderY, "攻");
        Text(180 + x, kListHeaderY, "防");
        Text(195 + x, kListHeaderY, "速");
    }
}

void DrawFormationPositions(const FormationDef& def, int y) {
    for (int p = 0; p < kFormationPositions; ++p) {
        const FormationSlot& slot = def.slots[p];
        const int x = kPositionStep * p;
        if (slot.backRow == 0) Text(150 + x, y, "前");
        // A backRow other than 0 or 1 leaves the column blank.
        if (slot.backRow == 1) Text(150 + x, y, "後");
        Text(165 + x, y, GradeLetter(slot.attackBonus));
        Text(180 + x, y, GradeLetter(slot.defenceBonus));
        Text(195 + x, y, GradeLetter(slot.speedBonus));
    }
}

// Slot 0 is the unit itself; a further slot is named while it has an officer,
// or a nameless one who still stands (status above 0) or fled (-2).
bool IsUnitSlotShown(const OfficerSlot& slot, int s) {
    // For example slot 2 with officer 0 and status 0 is left out, while status -2 shows it as the
    // nameless officer.
    return s == 0 || slot.officer != 0 || slot.status > 0 || slot.status == slotRouted;
}

// The officer's full name, "何某" for the nameless officer, nothing for an id
// no person slot holds.
const char* OfficerName(const OfficerSlot& slot) {
    if (slot.officer == 0) return kNamelessOfficer;
    // ListTableText may give null, which the caller treats as nothing to draw.
    return ListTableText(fullNames, slot.officer);
}

// One unit's row; 1 while slot 0's name (the pick button) is hovered.
int DrawUnitRow(const ListRow& row, int y, int columnSet) {
    const BattleUnit& unit = battleUnits[row.id];
    int hovered = 0;
    for (int s = 0; s < kUnitOfficers; ++s) {
        const OfficerSlot& slot = unit.slot[s];
        const int x = 20 + kUnitSlotStep * s;
        // Only the names leave a slot out; the numbers stand under every slot.
        if (columnSet == 0) {
            if (!IsUnitSlotShown(slot, s)) continue;
            const char* name = OfficerName(slot);
            if (name == nullptr) continue;
            if (s == 0) {
                // Only slot 0's name is a pick button; other names are plain text.
                hovered = DrawListPickName(x, y, name, row.state);
            } else {
                Text(x, y, name);
            }
        } else if (columnSet == 1) {
            Number(x, y, slot.stamina);
            Text(x + 35, y, "/");
            Number(x + 40, y, slot.soldiers);
            Text(x + 75, y, "/");
            Number(x + 80, y, slot.wounded);
        } else {
            Number(x, y, slot.morale);
            Text(x + 35, y, "/");
            Number(x + 40, y, slot.fatigue);
        }
    }
    return hovered;
}

}  // namespace

// Returns the formation clicked, or 0 on a right click or a closed window.
int ShowFormationList(ListRow* rows, ListPage* page) {
    WarpPointerToListNames();
    while (BeginListFrame()) {
        WrapListPage(*page);
        DrawListWindow();
        DrawFormationHeaders();

        int picked = 0;
        const int first = page->page * kListRowsPerPage;
        for (int i = 0; i < kListRowsPerPage; ++i) {
            const int index = first + i;
            // The page ends at the end of the table.
            if (index < 0 || index >= kFormationListRows) break;
            const ListRow& row = rows[index];
            // An empty row ends the page, so the filled rows must come first in the table.
            if (row.id <= 0) break;
            // An invalid id leaves a blank line, since y follows i, not the count drawn.
            if (!IsValidFormationId(row.id)) continue;
            const int y = kListFirstRowY + kListRowStep * i;
            DrawListRowBands(row, y);
            DrawListSkillCount(row, y);
            if (DrawListPickName(15, y, formationNames[row.id], row.state)) picked = row.id;
            DrawFormationPositions(formationDefs[row.id], y);
        }

        // The paging buttons are read at draw time and acted on after the frame ends.
        const int paging = DrawListPagingButtons(*page);
        DrawListPageNumber(*page, 270, true);
        EndListFrame();

        // Right click is checked first and closes the list.
        if (IsMouseButtonPressed(1, kPressEdge)) return 0;
        const bool leftClick = IsMouseButtonPressed(0, kPressEdge) != 0;
        if (leftClick && picked > 0) return picked;
        TurnListPage(page, paging, leftClick);
    }
    return 0;
}

int ShowBattleUnitList(ListRow* rows, ListPage* page, int32_t* view) {
    // A view out of range starts at the first column set.
    if (*view < 0 || *view >= kUnitColumnSets) *view = 0;
    WarpPointerToListNames();
    while (BeginListFrame()) {
        WrapListPage(*page);
        DrawListWindow();
        Text(20, kListHeaderY, kUnitSetHeaders[*view]);

        int picked = 0;
        const int first = page->page * kListRowsPerPage;
        for (int i = 0; i < kListRowsPerPage; ++i) {
            const int index = first + i;
            if (index < 0 || index >= kBattleUnitListRows) break;
            const ListRow& row = rows[index];
            // Unlike the formation list, an empty row is skipped and the page goes on.
            if (row.id <= 0 || !IsValidBattleUnitId(row.id)) continue;
            const int y = kListFirstRowY + kListRowStep * i;
            DrawListRowBands(row, y);
            DrawListSkillCount(row, y);
            if (DrawUnitRow(row, y, *view)) picked = row.id;
        }

        const int paging = DrawListPagingButtons(*page);
        const int onColumnSet = DrawSmallListColumnSetButton();
        DrawListPageNumber(*page, 270, true);
        EndListFrame();

        if (IsMouseButtonPressed(1, kPressEdge)) {
            // A right click on the column-set button steps back one set instead of closing.
            if (!onColumnSet) return 0;
            --*view;
        }
        const bool leftClick = IsMouseButtonPressed(0, kPressEdge) != 0;
        if (leftClick && picked > 0) return picked;
        // A left click on the button or Z steps forward one set; a pick is checked before this.
        if ((leftClick && onColumnSet) || IsKeyPressed(keyZ, kPressEdge)) {
            ++*view;
        }
        // The view, stepped by one either way, is passed to WrapListColumnSet with the set count
        // before the next frame's header reads it.
        WrapListColumnSet(*view, kUnitColumnSets);
        TurnListPage(page, paging, leftClick);
    }
    return 0;
}
