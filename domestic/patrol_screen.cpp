/*
 * Runs the patrol window. Each frame it draws the patroller, the castle's order and support, the
 * acting person's points and the cost, and it enables the decide item only when points and gold
 * suffice. The patroller item picks someone from the recruiter list. Decide runs PatrolCastle and
 * keeps the window open, so several patrols can follow. The window closes on cancel, a right
 * click, the shell stopping the screen, or the acting person falling below 10 action points; a
 * patroller short of points falls back to the nameless officer.
 */
#include "domestic/patrol.h"

#include "domestic/command_window.h"
#include "domestic/recruit_soldiers.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "shell/dialog.h"

namespace {

const int kInk = 50;
const int kLeastActingPoints = 10;
const int kPatrolX = 220, kPatrolY = 177, kPatrolW = 200, kPatrolH = 125;
const int kPatrolPointerX = 230, kPatrolPointerY = 185;
const int kLeft = 10, kValue = 50, kRight = 100, kRightValue = 140;
const int kRow = 20;

enum PatrolChoice { patrolNone = 0, patrolInCharge, patrolDecide, patrolCancel };

const char* PatrollerName(int patroller) { return patroller == kNamelessPerson ? "何某" : fullNames[patroller]; }

int DrawPatrolWindow(int castle, int patroller, bool lord, bool canDecide) {
    const Person& a = persons[uiState.actingPerson];
    const Castle& c = castles[castle];
    const int x = kPatrolX, y = kPatrolY;
    DrawWindowFrame(x, y, kPatrolW, kPatrolH, 255);
    int hovered = patrolNone;
    hovered = HoverCommandItem(hovered, x + kLeft, y + 10, "担当", 0, patrolInCharge);
    DrawTextAt(x + kValue, y + 10, PatrollerName(patroller), kInk, kInk, kInk, font14);
    DrawCommandValue(x + kLeft, y + 10 + kRow, kValue - kLeft, "治安", c.publicOrder);
    DrawCommandValue(x + kRight, y + 10 + kRow, kRightValue - kRight, "民衆", c.popularSupport);
    DrawCommandValue(x + kLeft, y + 10 + 2 * kRow, kValue - kLeft, "行動", a.actionPoints);
    DrawTextAt(x + kLeft, y + 10 + 3 * kRow, "費用", kInk, kInk, kInk, font14);
    // The cost is fixed text that shows the values of kPatrolCastleCost and kPatrolPersonalCost,
    // so it must change along with them.
    DrawTextAt(x + kValue, y + 10 + 3 * kRow, lord ? "1000" : "100", kInk, kInk, kInk, font14);
    if (lord) {
        DrawCommandValue(x + kRight, y + 10 + 3 * kRow, kRightValue - kRight, "城金", c.gold);
    } else {
        DrawCommandValue(x + kRight, y + 10 + 3 * kRow, kRightValue - kRight, "金", a.gold);
    }
    hovered = HoverCommandItem(hovered, x + kLeft, y + 10 + 4 * kRow, "決定", canDecide ? 0 : 1, patrolDecide);
    hovered = HoverCommandItem(hovered, x + kValue, y + 10 + 4 * kRow, "中止", 0, patrolCancel);
    return hovered;
}

bool CanPatrol(int castle, int patroller, bool lord) {
    const Person& a = persons[uiState.actingPerson];
    // The points test uses whatever GetActingPersonShare returns for this patroller, not
    // kPatrolPoints itself.
    if (a.actionPoints < GetActingPersonShare(patroller, castle, kPatrolPoints)) return false;
    // A lord's patrol needs 1000 castle gold and anyone else's 100 of his own, which are the same
    // amounts PatrolCastle deducts.
    return lord ? castles[castle].gold >= kPatrolCastleCost : a.gold >= kPatrolPersonalCost;
}

}  // namespace

void RunPatrolScreen() {
    const int castle = uiState.selectedCastle;
    const int acting = uiState.actingPerson;
    if (!IsCastleOnMap(castle) || acting < 0 || acting >= personLimit) return;
    int patroller = kNamelessPerson;
    WarpPointer(kPatrolPointerX, kPatrolPointerY);
    while (BeginCommandFrame()) {
        const bool lord = persons[acting].status >= statusCastleLord;
        const int hovered = DrawPatrolWindow(castle, patroller, lord, CanPatrol(castle, patroller, lord));
        EndCommandFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (IsMouseButtonPressed(0, kPressEdge) && hovered != patrolNone) {
            const int x = uiState.pointerX, y = uiState.pointerY;
            if (hovered == patrolCancel) return;
            // BuildRecruiterList's result becomes the patroller shown and used by the next decide.
            if (hovered == patrolInCharge) patroller = BuildRecruiterList(recruiterForPatrol);
            if (hovered == patrolDecide) PatrolCastle(patroller);
            WarpPointer(x, y);
        }
        if (!CommandScreenGoesOn()) return;
        // Checked every frame, so a patroller worn below 50 points is replaced before another
        // patrol can be decided.
        if (persons[patroller].actionPoints < kPatrolPoints) patroller = kNamelessPerson;
        // Below 10 points the acting person can do nothing more here, so the screen closes even
        // without a click.
        if (persons[acting].actionPoints < kLeastActingPoints) return;
    }
}

int AskToFightBandits() { return AskYesNo("賊を退治しますか？"); }
