/*
 * Shows the tavern job board of uiState.selectedCastle and passes a clicked job to AcceptJob.
 * RunJobBoard plays the keeper's offer, warps the pointer onto the board, then on each frame
 * DrawBoard lists the castle's posted requests with their kind, target, reward and action cost,
 * greys out rows the acting person cannot take, and returns the hovered slot. TakeCommandClick
 * then runs the click through a callback that keeps the board open only while AcceptJob does not
 * return 1. The board closes once a job is taken or whenever TakeCommandClick returns false.
 */
#include "personal/requests.h"

#include "domestic/command_window.h"
#include "personal/tavern.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "world/castle.h"
#include "world/castle_requests.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace {

const int kBoardX = 190, kBoardY = 182, kBoardW = 260, kBoardH = 115;
const int kBoardPointerX = 210, kBoardPointerY = 220;
const int kKindX = 10, kTargetX = 60, kAmountX = 95, kRewardX = 170, kCostX = 220;
const int kHeaderInk = 55;

const char* const kKindLabels[] = {"", "退治", "探物", "護衛", "物資", "宅配"};

const char* FoeLabel(int kind) {
    switch (kind) {
    case 2: return "山賊";
    case 3: return "山賊頭";
    case 4: return "野武士";
    case 5: return "乱破";
    case 6: return "破戒僧";
    case 7: return "首領";
    case 9: return "悪鬼";
    default: return "";
    }
}

// A row is greyed out when the acting person has fewer action points than the job costs. A
// delivery row is also greyed out while gameHeader.deliveryCastle is set, so a second delivery
// cannot be taken while one is held.
bool IsRowDisabled(const CastleRequest& r) {
    const int a = uiState.actingPerson;
    if (persons[a].actionPoints < r.actionCost) return true;
    // Words naming a castle hold a delivery until the turn's end takes it.
    return r.kind == requestDelivery && gameHeader.deliveryCastle > 0;
}

// Draws the target column by kind: the foe label, the searched item, the escort's destination
// castle, the goods label, or the delivery's addressee. An id that fails its check leaves the cell
// blank.
void DrawTarget(int x, int y, const CastleRequest& r) {
    switch (r.kind) {
    case requestExtermination: DrawCommandText(x, y, FoeLabel(r.target)); break;
    case requestSearch:
        if (IsValidItemId(r.target)) DrawCommandText(x, y, itemNames[r.target]);
        break;
    case requestEscort:
        if (IsValidCastleId(r.target)) DrawCommandText(x, y, castleNames[r.target]);
        break;
    case requestGoods:
        if (r.target >= 0 && r.target < 3) DrawCommandText(x, y, kRequestGoodsLabels[r.target]);
        // x already includes kTargetX, so this lands at board x + kAmountX: 250 + (95 - 60) = 285
        // = 190 + 95.
        DrawCommandNumber(x + kAmountX - kTargetX, y, r.target2);
        break;
    case requestDelivery:
        if (IsValidPersonId(r.target)) DrawCommandText(x, y, fullNames[r.target]);
        break;
    default: break;
    }
}

// The board's rows; the hovered enabled row's slot, else -1.
int DrawBoard(int castle) {
    const int x = kBoardX, y = kBoardY;
    DrawWindowFrame(x, y, kBoardW, kBoardH, 255);
    DrawTextAt(x + kKindX, y + 10, "仕事", kHeaderInk, kHeaderInk, kHeaderInk, font14);
    DrawTextAt(x + kTargetX, y + 10, "目標", kHeaderInk, kHeaderInk, kHeaderInk, font14);
    DrawTextAt(x + kRewardX, y + 10, "報酬", kHeaderInk, kHeaderInk, kHeaderInk, font14);
    DrawTextAt(x + kCostX, y + 10, "行動", kHeaderInk, kHeaderInk, kHeaderInk, font14);
    int hovered = -1;
    int row = 0;
    for (int slot = 0; slot < kPostedRequests; ++slot) {
        const CastleRequest& r = castleRequests[castle][slot];
        // Kinds outside requestEmpty (exclusive) through requestDelivery are skipped without using
        // up a row, so the shown rows have no gaps. The hover code is the slot rather than the
        // row, so AcceptJob receives the real board slot.
        if (r.kind <= requestEmpty || r.kind > requestDelivery) continue;
        // Rows start 30 below the board top and sit 20 apart, so the third shown row is at 182 +
        // 30 + 40 = 252.
        const int ry = y + 30 + 20 * row++;
        hovered = HoverCommandItem(hovered, x + kKindX, ry, kKindLabels[r.kind], IsRowDisabled(r) ? 1 : 0, slot);
        DrawTarget(x + kTargetX, ry, r);
        DrawCommandNumber(x + kRewardX, ry, r.rewardGold);
        DrawCommandNumber(x + kCostX, ry, r.actionCost);
    }
    return hovered;
}

}  // namespace

void RunJobBoard() {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle) || !IsValidPersonId(uiState.actingPerson)) return;
    PlayTavernScene(0, lineKeeperOffersWork);
    WarpPointer(kBoardPointerX, kBoardPointerY);
    while (BeginCommandFrame()) {
        const int hovered = DrawBoard(castle);
        EndCommandFrame();
        // A job turned down leaves the board open.
        if (!TakeCommandClick(hovered, -1, [](int slot) { return AcceptJob(slot) != 1; })) return;
    }
}
