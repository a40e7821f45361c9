/*
 * Runs the player's command of a unit on the battle map, one frame at a time. RunPlayerUnitCommand
 * draws the acting unit's pulse and range marks. A left click on a cell becomes a menu of the
 * actions ListCellActions offers there, and the chosen action is run; a right click asks whether
 * to end the turn. The own-unit entry opens ShowUnitCommandMenu, whose enabled commands come from
 * ComputeCommandAvailability. Both loops stop when the main state leaves unitAction, the game
 * quits or the unit stops being player controlled. uiState.currentUnit is set back to the unit
 * after every action called.
 */
#include "battle/unit_commands.h"

#include "battle/battle_map.h"
#include "battle/movement_range.h"
#include "battle/unit_formation.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/int_math.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "widgets/person_sheet.h"
#include "widgets/unit_panels.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"

namespace {

const int kScreenW = 640;
const int kScreenH = 480;
const int kGrey = 50;
const int kGreyedOut = 100;
const int kOfficerNameHover = 200;  // DrawBattleUnitPanel's answer over slot k's name: 200 + k

const char* const kCommandLabels[kUnitCommands] = {"戦術", "略奪", "退却", "収容", "陣形", "委任"};

const char* const kCellLabels[kCellActions] = {"この場所に移動", "攻撃",     "城攻め",  "自部隊情報",
                                               "部隊情報",       "拠点情報", "位置入替"};

// The pulse grows for twelve phases and shrinks for twelve.
const double kPulseScales[8] = {1.0, 1.2, 1.4, 1.6, 1.8, 1.6, 1.4, 1.2};
const int kPulsePhases = 24;

int ValidUnit(int u) { return u > 0 && u <= kLastBattleUnit ? u : 0; }

void BeginFrame() {
    UpdatePlayClock();
    PollInput();
    SetDrawTarget(kDrawTargetBackScreen);
    DrawSceneBackground();
}

void EndFrame() {
    DrawMouseCursor();
    PresentScreen();
}

// The lead's playerControlled must stay 1; any change of mainState away from unitAction also ends
// the caller's loop.
bool StillCommanding(int u) {
    return uiState.quitFlag == 0 && uiState.mainState == GameState::unitAction &&
           battleUnits[u].slot[0].playerControlled == 1;
}

}  // namespace

int ListCellActions(int u, int c, const int32_t marks[kRangeMarks], int32_t offered[kCellActions]) {
    u = ValidUnit(u);
    c = ClampCellIndex(c);
    for (int k = 0; k < kCellActions; ++k) offered[k] = 0;
    if (u == 0) return 0;
    const int occupant = OccupantOf(c);
    const int terrain = battleMap[c].terrain;
    // offered is indexed by entry number minus one. A move needs a move mark on an empty cell, an
    // attack needs a target mark on an occupied cell, and a castle attack needs a target mark on
    // castle terrain.
    offered[cellMove - 1] = marks[c] == markMove && occupant == 0;
    offered[cellAttack - 1] = marks[c] == markTarget && occupant > 0;
    offered[cellCastleAttack - 1] = marks[c] == markTarget && terrain == terrainCastle;
    offered[cellOwnUnit - 1] = c == ClampCellIndex(battleUnits[u].slot[0].cell);
    // Another unit's information is offered only where the cell is not target-marked.
    offered[cellOtherUnit - 1] = occupant > 0 && occupant != u && marks[c] != markTarget;
    offered[cellBase - 1] = terrain == terrainCastle || terrain == terrainBase;
    offered[cellSwap - 1] = marks[c] == markSwap;
    // Example: a target-marked castle cell held by an enemy offers attack, castle attack and base
    // information, so count is 3 and the pop-up follows.
    int count = 0;
    for (int k = 0; k < kCellActions; ++k) count += offered[k];
    return count;
}

namespace {

// One entry is taken at once; several go through the pop-up menu.
int ChooseCellAction(const int32_t offered[kCellActions], int count) {
    // A single entry is returned as its number, without a menu.
    if (count == 1) {
        for (int k = 0; k < kCellActions; ++k) {
            if (offered[k]) return k + 1;
        }
    }
    const char* labels[kCellActions];
    // Entries not offered are passed as "0". The menu's answer goes to RunCellAction, which does
    // nothing for a number outside 1 to 7.
    for (int k = 0; k < kCellActions; ++k) labels[k] = offered[k] ? kCellLabels[k] : "0";
    return ShowPopupMenu(labels[0], labels[1], labels[2], labels[3], labels[4], labels[5], labels[6], "0", "0",
                         "0", "0");
}

// "この場所に移動": the route shown until a left click walks it or a right
// click keeps the unit where it is.
void MovePlayerUnit(int u) {
    int32_t path[kRangeMarks];
    uiState.currentUnit = u;
    // path receives the marks that StepUnitAlongRange walks.
    MarkReachableCells(path);
    // A unit inside its base steps out onto the free base cell without a walk.
    if (ClampCellIndex(battleUnits[u].slot[0].cell) == ClampCellIndex(uiState.targetCell)) {
        StepUnitAlongRange(path);
        return;
    }
    while (uiState.quitFlag == 0 && uiState.mainState == GameState::unitAction && WaitForFrame(5) == 0) {
        BeginFrame();
        DrawBattleMapCellMarks(path);
        PointCellUnderCursor();
        // The unit panel shows only while the cursor is over an empty cell.
        if (OccupantOf(uiState.currentCell) == 0) DrawBattleUnitPanel(u, -1, -1);
        EndFrame();
        // A right click returns without moving.
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (IsMouseButtonPressed(0, kPressEdge)) {
            // currentUnit is set again right before the step.
            uiState.currentUnit = u;
            StepUnitAlongRange(path);
            return;
        }
        ScrollBattleMap();
    }
}

void RunCellAction(int u, int action, int c) {
    const int occupant = OccupantOf(c);
    switch (action) {
        case cellMove:
            uiState.targetCell = c;
            MovePlayerUnit(u);
            break;
        case cellAttack:
            uiState.targetUnit = occupant;
            AskStartEngagement();
            // After an attack, currentCell is cleared.
            uiState.currentCell = 0;
            break;
        case cellCastleAttack:
            uiState.targetCell = c;
            ChooseSkillToUse();
            break;
        case cellOwnUnit:
            uiState.currentUnit = u;
            ShowUnitCommandMenu();
            break;
        case cellOtherUnit:
            ShowBattleUnitWindow(occupant);
            break;
        case cellBase:
            uiState.currentCell = c;
            ListUnitsOnCell();
            break;
        case cellSwap:
            SwapUnitPositions(u, occupant);
            break;
        default:
            break;
    }
}

}  // namespace

void RunPlayerUnitCommand() {
    const int u = ValidUnit(uiState.actingUnit);
    if (u == 0) {
        uiState.mainState = GameState::battleSchedule;
        return;
    }
    OfficerSlot& lead = battleUnits[u].slot[0];
    // A unit that has already acted today goes straight back to the schedule without ending its
    // turn again.
    if (lead.actedToday == 1) {
        uiState.mainState = GameState::battleSchedule;
        return;
    }
    // The turn ends at once for a confused lead, a lead with status below 1, or a day with both
    // move and action spent.
    if (lead.confusionDays >= 1 || lead.status < 1 || (lead.movedToday == 1 && lead.tacticUsedToday == 1)) {
        EndUnitTurn(u);
        return;
    }
    int phase = 0;
    int32_t marks[kRangeMarks];
    uiState.currentUnit = u;
    MarkMovementRange(marks);
    // The marks follow the day's move and action: once either is spent, what
    // it allowed is no longer offered.
    int markedMoved = lead.movedToday;
    int markedActed = lead.tacticUsedToday;
    while (uiState.quitFlag == 0 && WaitForFrame(5) == 0) {
        uiState.currentUnit = u;
        BeginFrame();
        phase = DrawActingUnitPulse(phase);
        DrawBattleMapCellMarks(marks);
        PointCellUnderCursor();
        const int c = uiState.currentCell;
        EndFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) {
            if (AskYesNo("行動を終了しますか？") == 1) {
                EndUnitTurn(u);
                return;
            }
        } else if (IsMouseButtonPressed(0, kPressEdge) && c > 0) {
            int32_t offered[kCellActions];
            const int count = ListCellActions(u, c, marks, offered);
            if (count > 0) RunCellAction(u, ChooseCellAction(offered, count), c);
            uiState.currentUnit = u;
            // The marks are computed again only when the action changed the day's move or action
            // flag.
            if (lead.movedToday != markedMoved || lead.tacticUsedToday != markedActed) {
                MarkMovementRange(marks);
                markedMoved = lead.movedToday;
                markedActed = lead.tacticUsedToday;
            }
        }
        ScrollBattleMap();
        // A spent day leaves the map to the player, who may still look at
        // units and cells, until he ends the turn; only a turn entered anew
        // with the move and the action spent ends by itself.
        if (!StillCommanding(u)) return;
    }
}

void ShowUnitCommandMenu() {
    const int u = ValidUnit(uiState.currentUnit);
    if (u == 0) return;
    // The 80 by 145 menu stays on the 640 by 480 screen: x at most 560 ends at 640, and y at most
    // 315 ends at 460.
    const int x = Clamp(uiState.pointerX, 0, 560);
    const int y = Clamp(uiState.pointerY, 0, 315);
    // The unit panel is 510 wide: on the right it starts at 120, so that it
    // ends inside the screen and the staff box fits at 5 beside it.
    const int panelX = uiState.pointerX < 320 ? 120 : 5;
    // A menu in the upper part puts the unit panel low at 335, otherwise at the top.
    const int panelY = y < 170 ? 335 : 5;
    int32_t flags[kCommandFlags];
    ComputeCommandAvailability(flags);
    const int acting = ValidUnit(uiState.actingUnit);
    // The loop checks the acting unit, not u, so it ends once the player no longer commands the
    // acting unit; a right click ends it too.
    while (StillCommanding(acting) && WaitForFrame(5) == 0) {
        BeginFrame();
        DrawWindowFrame(x, y, 80, 145, 255);
        int hovered = -1;
        for (int i = 0; i < kUnitCommands; ++i) {
            const int labelY = y + 10 + 20 * i;
            // Only enabled commands are buttons that can report hover. Greyed ones are plain text,
            // so a click on them falls to the default case.
            if (flags[i] == 0) {
                if (DrawTextButton(x + 10, labelY, kCommandLabels[i], kGrey, kGrey, kGrey, font14) == 1) hovered = i;
            } else {
                DrawTextAt(x + 10, labelY, kCommandLabels[i], kGreyedOut, kGreyedOut, kGreyedOut, font14);
            }
        }
        const int onName = DrawBattleUnitPanel(u, panelX, panelY);
        // A panel answer of 200 + k means the pointer is on slot k's name. The staff panel then
        // opens beside the unit panel, at 520 when the unit panel sits at 5.
        const int slot = onName >= kOfficerNameHover ? onName - kOfficerNameHover : -1;
        if (slot >= 0 && slot < kUnitOfficers) DrawUnitStaffPanel(u, slot, panelX == 5 ? 520 : 5, panelY);
        EndFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (!IsMouseButtonPressed(0, kPressEdge)) continue;
        uiState.currentUnit = u;
        switch (hovered) {
            case commandTactic:
                ChooseMapTactic();
                break;
            case commandPlunder:
                PlunderArea();
                break;
            case commandRetreat:
                if (AskYesNo("この部隊を退却させますか？") == 1) RetreatUnit();
                break;
            case commandRetrieve:
                if (AskYesNo("この部隊を収容しますか？") == 1) RetrieveUnit();
                break;
            case commandFormation:
                ShowFormationScreen(x, y);
                break;
            case commandDelegate:
                AskDelegateUnit(uiState.actingUnit);
                break;
            default:
                // A click on no command but on an officer's name opens his person sheet.
                if (slot >= 0 && slot < kUnitOfficers) ShowPersonSheet(battleUnits[u].slot[slot].officer);
                break;
        }
        uiState.currentUnit = u;
        // The flags are computed again after each command, so a spent move or action greys its
        // entries at once.
        ComputeCommandAvailability(flags);
    }
}

void DrawBattleMapCellMarks(const int32_t marks[kRangeMarks]) {
    for (int cell = 0; cell < kMapCells; ++cell) {
        if (marks[cell] <= 0) continue;
        const int x = battleMap[cell].x - uiState.mapScrollX;
        const int y = battleMap[cell].y - uiState.mapScrollY;
        // The loop stops at the first marked cell whose y lies below the screen; marked cells
        // after it are not drawn.
        if (y > kScreenH - 1) break;
        // Cells left of, right of or above the view are skipped.
        if (x < 0 || x >= kScreenW || y < 0) continue;
        if (marks[cell] == markMove) {
            SetDrawTint(255, 255, 255);
            DrawSpritePart(spriteAdditive, x, y, 0, 32, kCellPixels, kCellPixels, 75, uiSheet, 0);
        } else if (marks[cell] == markTarget) {
            DrawSpritePartRotated(spriteTransparent, x, y, 0, 288, kCellPixels, kCellPixels, 255, uiSheet, 0, 0, 2.0);
        } else if (marks[cell] == markSwap) {
            DrawTextAt(x + 1, y + 1, "替", 250, 250, 250, font30);
        }
    }
    // Resets the tint set for the move squares so later drawing starts untinted.
    SetDrawTint(255, 255, 255);
}

int DrawActingUnitPulse(int phase) {
    if (phase < 0 || phase >= kPulsePhases) phase = 0;
    const int u = ValidUnit(uiState.actingUnit);
    const OfficerSlot& lead = battleUnits[u].slot[0];
    const BattleMapCell& cell = battleMap[ClampCellIndex(lead.cell)];
    // Attackers pulse red, defenders blue.
    if (lead.side == sideAttacker) {
        SetDrawTint(255, 100, 100);
    } else {
        SetDrawTint(100, 100, 255);
    }
    DrawSpritePartRotated(spriteAdditive, cell.x - uiState.mapScrollX, cell.y - uiState.mapScrollY, 0, 160,
                          kCellPixels, kCellPixels, 150, uiSheet, 0, 0, kPulseScales[phase / 3]);
    SetDrawTint(255, 255, 255);
    // Wraps from 23 back to 0; a phase passed in out of range is taken as 0 at the top.
    return phase + 1 < kPulsePhases ? phase + 1 : 0;
}
