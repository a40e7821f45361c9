/*
 * Runs the troop assignment screen for the castle in uiState.selectedCastle. A target window shows
 * the chosen person's soldiers, training, horses and guns with per-good buttons, and a castle
 * window below shows the castle's stores with the "全…最大" buttons. Each frame both windows draw and
 * pass the hovered code along; a left click goes to Choose, which picks a target or calls the
 * moves of troop_assignment.cpp. The target is kept in the loop and mirrored into
 * uiState.currentOfficer, which is reset to 0 on opening and closing.
 */
#include "domestic/troop_assignment.h"

#include "domestic/command_window.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "world/castle.h"
#include "world/person.h"

namespace {

const int kInk = 50;
const int kX = 190, kY = 150, kW = 260;
// On the "対象" item (x 190 + 10, y 150 + 10), so the screen opens with the pointer on the target
// choice.
const int kPointerX = 200, kPointerY = 160;
const int kRow = 20;
// The columns of both windows.
const int kCol1 = 10, kCol2 = 90, kCol3 = 170;
// The width given to a number after its label.
const int kNumber = 40;
// The acting person's own row shows no relation towards himself.
const int32_t kOwnRow = 999;

// Codes: target 1, amounts 2 to 4, maximums 5 to 7, all-maximums 8 to 10; Choose tells the groups
// apart by testing from the highest group down.
enum AssignChoice {
    assignNothing = 0,
    assignTarget,
    assignAmount0,    // + AssignedGood: "兵", "馬", "鉄砲"
    assignMaximum0 = assignAmount0 + 3,     // "兵最大", "馬最大", "鉄砲最大"
    assignAllMaximum0 = assignMaximum0 + 3,  // "全兵最大", "全馬最大", "全鉄砲最大"
};

const char* const kGoodLabels[3] = {"兵", "馬", "鉄砲"};
const char* const kMaximumLabels[3] = {"兵最大", "馬最大", "鉄砲最大"};
const char* const kAllMaximumLabels[3] = {"全兵最大", "全馬最大", "全鉄砲最大"};

int DrawTargetWindow(int target) {
    const int x = kX, y = kY;
    DrawWindowFrame(x, y, kW, 90, 255);
    int hovered = assignNothing;
    hovered = HoverCommandItem(hovered, x + kCol1, y + 10, "対象", 0, assignTarget);
    DrawTextAt(x + 50, y + 10, target > 0 ? fullNames[target] : "－－－－－－－－－－", kInk, kInk, kInk, font14);
    // With no target this reads persons[0], but its numbers are drawn only when target > 0.
    const Person& p = persons[target];
    const int held[3] = {p.troops, p.horses, p.guns};
    // Soldiers sit in row 1 beside the training, horses and guns share row 2.
    const int goodX[3] = {kCol1, kCol1, kCol2 + 40};
    const int goodY[3] = {y + 10 + kRow, y + 10 + 2 * kRow, y + 10 + 2 * kRow};
    for (int g = 0; g < 3; ++g) {
        hovered = HoverCommandItem(hovered, x + goodX[g], goodY[g], kGoodLabels[g], 0, assignAmount0 + g);
        if (target > 0) DrawNumber(x + goodX[g] + kNumber, goodY[g], held[g], kInk, kInk, kInk, font14);
    }
    if (target > 0) DrawCommandValue(x + kCol2 + 40, y + 10 + kRow, kNumber, "錬度", p.training);
    // The per-person maximum buttons are greyed until a target is chosen.
    const int state = target > 0 ? 0 : 1;
    const int cols[3] = {kCol1, kCol2, kCol3};
    for (int g = 0; g < 3; ++g) {
        hovered = HoverCommandItem(hovered, x + cols[g], y + 10 + 3 * kRow, kMaximumLabels[g], state, assignMaximum0 + g);
    }
    return hovered;
}

int DrawCastleWindow(int castle, int hovered) {
    // Placed under the 90-high target window.
    const int x = kX, y = kY + 90;
    const Castle& c = castles[castle];
    DrawWindowFrame(x, y, kW, 70, 255);
    DrawCommandValue(x + kCol1, y + 10, kNumber, "城兵", c.troops);
    DrawCommandValue(x + kCol2 + 40, y + 10, kNumber, "錬度", c.training);
    DrawCommandValue(x + kCol1, y + 10 + kRow, kNumber, "馬", c.horses);
    DrawCommandValue(x + kCol2 + 40, y + 10 + kRow, kNumber, "鉄砲", c.guns);
    const int cols[3] = {kCol1, kCol2, kCol3};
    for (int g = 0; g < 3; ++g) {
        hovered = HoverCommandItem(hovered, x + cols[g], y + 10 + 2 * kRow, kAllMaximumLabels[g], 0, assignAllMaximum0 + g);
    }
    return hovered;
}

void Choose(int choice, int castle, int* target) {
    if (choice == assignTarget) {
        *target = ChooseAssignmentTarget();
        uiState.currentOfficer = *target;
    } else if (choice >= assignAllMaximum0) {
        AssignAllTroopsToMaximum(castle, choice - assignAllMaximum0);
    } else if (*target <= 0) {
        // Without a target the goods' buttons hand nothing out.
    } else if (choice >= assignMaximum0) {
        AssignTroopsToRetainer(castle, *target, choice - assignMaximum0);
    } else {
        // Only amounts of 0 or more go through; AssignTroopAmount moves nothing for 0.
        const int amount = InputNumber(0, 0);
        if (amount >= 0) AssignTroopAmount(castle, *target, choice - assignAmount0, amount);
    }
}

}  // namespace

int ChooseAssignmentTarget() {
    const int castle = uiState.selectedCastle;
    const int acting = uiState.actingPerson;
    if (!IsCastleOnMap(castle) || !IsValidPersonId(acting)) return 0;
    ListRow rows[kPersonListRows] = {};
    const Person& a = persons[acting];
    int count = 0;
    // The acting person leads the list when he stands in the castle; his relation columns hold
    // kOwnRow.
    if (acting > 0 && acting < personLimit && a.location == castle) {
        ListRow& row = rows[count++];
        row.id = acting;
        row.values[0] = row.values[1] = row.values[2] = kOwnRow;
    }
    for (int id = 1; id < personLimit; ++id) {
        const Person& p = persons[id];
        if (id == acting || p.state != personActive || p.injury == injuryDead) continue;
        // A house of 0 or below lists nobody but the acting person.
        if (p.location != castle || a.house <= 0 || p.house != a.house) continue;
        ListRow& row = rows[count++];
        row.id = id;
        SetPersonRowRelations(row, acting);
    }
    ListPage page{0, LastListPage(count)};
    PersonListView view{personColumnsForces, 0};
    const int picked = PickPersonFromList(rows, &page, &view);
    // Anything outside the person table, including a cancelled pick, comes back as 0.
    return picked > 0 && picked < personLimit ? picked : 0;
}

void RunTroopAssignmentScreen() {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle)) return;
    int target = 0;
    uiState.currentOfficer = 0;
    WarpPointer(kPointerX, kPointerY);
    while (BeginCommandFrame()) {
        int hovered = DrawTargetWindow(target);
        hovered = DrawCastleWindow(castle, hovered);
        EndCommandFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) break;
        // Frames without a left click on an item only redraw.
        if (!IsMouseButtonPressed(0, kPressEdge) || hovered == assignNothing) continue;
        const int x = uiState.pointerX, y = uiState.pointerY;
        Choose(hovered, castle, &target);
        WarpPointer(x, y);
    }
    // Cleared so the pick does not outlast the screen.
    uiState.currentOfficer = 0;
}
