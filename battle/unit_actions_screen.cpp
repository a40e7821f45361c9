/*
 * Draws the battle-map windows in which the player confirms a fight: the kind of engagement, a map
 * tactic and its target, a castle attack with an optional skill, the defender's choice of a unit
 * inside the castle, and the asks for plunder, delegation and swaps. Each window loop draws one
 * frame per pass through BeginBattleFrame and EndBattleFrame and ends once the game quits or the
 * main state leaves unitAction. The choices are kept in uiState (currentSkill, targetUnit,
 * targetCell), and the start routines of unit_actions.cpp turn them into engagementContext and the
 * next main state. A right click backs out of each window without spending anything.
 */
#include "battle/unit_actions.h"

#include <algorithm>

#include "battle/battle_map.h"
#include "battle/engagement_start.h"
#include "battle/unit_commands.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "widgets/item_lists.h"
#include "widgets/list_screen.h"
#include "widgets/person_sheet.h"
#include "widgets/unit_panels.h"
#include "world/battle_unit.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace {

// One grey level, passed as the red, green and blue of every text.
const int kInk = 50;
// The small confirmation window every start of a fight shares.
const int kAskX = 260, kAskY = 210, kAskW = 120, kAskH = 60;
const int kFirstButtonY = 220, kSecondButtonY = 245, kButtonX = 270;
// 120 keeps the 510-wide panel whole on the screen.
const int kActingPanelX = 120, kActingPanelY = 5;
const int kTargetPanelX = 5, kTargetPanelY = 330;
const int kSkillWindowY = 275, kSkillWindowW = 190, kSkillWindowH = 35;
// Panel codes from 200 upwards name the officer slot under the pointer: 200 is slot 0, 201 is slot
// 1.
const int kOfficerHover = 200;
// About one second of banner: 25 frames of 40 ms.
const int kBannerFrames = 25;
// The pause between leaving a target choice and showing the tactic list again.
const uint32_t kTacticListPause = 30;

// Shared buffers, filled anew by each list window before it is shown.
ListRow tacticRows[kTacticListRows];
ListRow unitRows[kBattleUnitListRows];

// Runs while the acting unit's turn is still on the map.
bool BeginBattleFrame() {
    if (uiState.quitFlag != 0 || uiState.mainState != GameState::unitAction) return false;
    // Any nonzero return from WaitForFrame ends the window, as a quit does.
    if (WaitForFrame(5) != 0) return false;
    UpdatePlayClock();
    PollInput();
    SetDrawTarget(kDrawTargetBackScreen);
    DrawSceneBackground();
    return true;
}

void EndBattleFrame() {
    DrawMouseCursor();
    PresentScreen();
}

// The officer's sheet when a panel reported his name under the pointer.
void OpenHoveredOfficer(int unit, int hover) {
    const int slot = hover - kOfficerHover;
    // Codes beyond the unit's slots, or a unit no longer on the field, open nothing.
    if (!IsFieldUnit(unit) || slot < 0 || slot >= kUnitOfficers) return;
    ShowPersonSheet(battleUnits[unit].slot[slot].officer);
}

// The acting unit's panel at the top and the target's below: the hovered
// officer's unit and code, or 0.
struct PanelHover {
    int unit;
    int code;
};

PanelHover DrawBothPanels(int acting, int target) {
    PanelHover h = {0, 0};
    const int a = DrawBattleUnitPanel(acting, kActingPanelX, kActingPanelY);
    if (a >= kOfficerHover) h = {acting, a};
    if (IsFieldUnit(target)) {
        const int b = DrawBattleUnitPanel(target, kTargetPanelX, kTargetPanelY);
        // The target's panel is checked last, so its officer wins when both panels report one.
        if (b >= kOfficerHover) h = {target, b};
    }
    return h;
}

// The small window of every start of a fight: two text buttons, whether
// each is under the pointer.
struct AskButtons {
    int first;
    int second;
};

AskButtons DrawAskWindow(const char* first, const char* second) {
    DrawWindowFrame(kAskX, kAskY, kAskW, kAskH, 255);
    AskButtons on;
    on.first = DrawTextButton(kButtonX, kFirstButtonY, first, kInk, kInk, kInk, font14);
    on.second = DrawTextButton(kButtonX, kSecondButtonY, second, kInk, kInk, kInk, font14);
    return on;
}

void FillUnitsInBaseAtTarget() {
    int count = 0;
    // Stops at kBattleUnitListRows - 1 units, so the list always ends with at least one cleared
    // row.
    for (int unit = 1; unit <= kLastBattleUnit && count < kBattleUnitListRows - 1; ++unit) {
        const OfficerSlot& lead = battleUnits[unit].slot[0];
        if (lead.status != slotInBase || lead.cell != uiState.targetCell) continue;
        unitRows[count] = ListRow{};
        unitRows[count].id = unit;
        ++count;
    }
    // The remaining rows are cleared so that ids from an earlier fill do not show.
    for (int i = count; i < kBattleUnitListRows; ++i) unitRows[i] = ListRow{};
}

}  // namespace

void AskStartEngagement() {
    const int u = uiState.currentUnit;
    const int target = uiState.targetUnit;
    if (!IsFieldUnit(u) || !IsFieldUnit(target)) return;
    TurnUnitTowards(u, UnitCell(target));
    // The player's own attack brings the pointer to the window; a computer's
    // attack on his unit leaves the pointer where he has it.
    WarpPointer(kAskX, kAskY);
    // The chosen kind sets up the context from uiState; 0 leaves it untouched.
    const int kind = AskEngagementKind();
    if (kind == engagementDirected) SetUpEngagementContext();
    if (kind == engagementAutomatic) SetUpAutoEngagementContext();
}

int AskEngagementKind() {
    const int u = uiState.currentUnit;
    const int target = uiState.targetUnit;
    if (!IsFieldUnit(u) || !IsFieldUnit(target)) return 0;
    while (BeginBattleFrame()) {
        const AskButtons on = DrawAskWindow("戦闘開始(指示)", "戦闘開始(自動)");
        const PanelHover hover = DrawBothPanels(u, target);
        EndBattleFrame();
        // The right click is tested first; then the left click tries the directed button, the
        // automatic button and the officer sheet, in that order.
        if (IsMouseButtonPressed(1, kPressEdge)) return 0;
        if (!IsMouseButtonPressed(0, kPressEdge)) continue;
        if (on.first == 1) return engagementDirected;
        if (on.second == 1) return engagementAutomatic;
        if (hover.code != 0) OpenHoveredOfficer(hover.unit, hover.code);
    }
    return 0;
}

void ChooseMapTactic() {
    const int u = uiState.currentUnit;
    if (!IsFieldUnit(u)) return;
    const OfficerSlot& lead = battleUnits[u].slot[0];
    // The list offers in-base or field tactics by the leader's status.
    const int kind = lead.status == slotInBase ? tacticsMapInBase : tacticsMapOnField;
    ListPage page = {0, ListUsableTactics(tacticRows, u, 0, 99, kind)};
    TacticListView view = {};
    view.strategyPoints = lead.strategyPoints;
    while (uiState.quitFlag == 0) {
        uiState.currentSkill = ShowTacticList(tacticRows, &page, &view);
        // A closed list gives 0 or less and ends the choice.
        if (uiState.currentSkill <= 0) return;
        ChooseTacticTarget();
        // A confirmed tactic has moved the main state on, so the list closes; after a cancel it
        // comes back for another pick.
        if (uiState.mainState != GameState::unitAction || uiState.quitFlag != 0) return;
        Sleep(kTacticListPause);
    }
}

void ChooseTacticTarget() {
    const int u = uiState.currentUnit;
    const int effect = GetTacticEffect(uiState.currentSkill);
    if (!IsFieldUnit(u) || effect < 0) return;
    // Self-aimed tactics skip the map and go straight to confirmation with the unit as its own
    // target.
    if (IsSelfTargetedEffect(effect) == 1) {
        uiState.targetUnit = u;
        uiState.targetCell = UnitCell(u);
        ConfirmMapTactic();
        return;
    }
    int32_t marks[kBattleMapRecords];
    MarkTacticTargetCells(marks);
    while (BeginBattleFrame()) {
        DrawBattleMapCellMarks(marks);
        PointCellUnderCursor();
        EndBattleFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        const int c = uiState.currentCell;
        // Only cells marked 2 take a click; the castle cell may have occupant 0, which
        // ConfirmMapTactic then treats as a cell target.
        if (IsMouseButtonPressed(0, kPressEdge) && marks[c] == 2) {
            uiState.targetUnit = battleMap[c].occupant;
            uiState.targetCell = c;
            ConfirmMapTactic();
            // After a confirmation the loop goes on: BeginBattleFrame ends it when StartMapTactic
            // has changed the main state, and after a cancel the player picks a cell again.
            continue;
        }
        ScrollBattleMap();
    }
}

void ConfirmMapTactic() {
    const int u = uiState.currentUnit;
    if (!IsFieldUnit(u)) return;
    // A target that is not a field unit counts as 0, and the cell's panel is drawn in its place.
    const int target = IsFieldUnit(uiState.targetUnit) ? uiState.targetUnit : 0;
    TurnUnitTowards(u, target > 0 ? UnitCell(target) : uiState.targetCell);
    WarpPointer(kAskX, kAskY);
    while (BeginBattleFrame()) {
        const AskButtons on = DrawAskWindow("決定", "中止");
        const PanelHover hover = DrawBothPanels(u, target);
        if (target == 0) DrawCellPanel(uiState.targetCell, kTargetPanelX, kTargetPanelY);
        EndBattleFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (!IsMouseButtonPressed(0, kPressEdge)) continue;
        if (on.first == 1) {
            StartMapTactic();
            return;
        }
        if (on.second == 1) return;
        if (hover.code != 0) OpenHoveredOfficer(hover.unit, hover.code);
    }
}

void ChooseSkillToUse() {
    const int u = uiState.currentUnit;
    if (!IsFieldUnit(u)) return;
    const int castleCell = ClampCellIndex(uiState.targetCell);
    TurnUnitTowards(u, castleCell);
    uiState.targetUnit = 0;
    // When units wait inside the castle cell one becomes the target: the defending player picks,
    // or the highest-numbered is taken.
    if (FindUnitInBaseAtCell() > 0) uiState.targetUnit = ChooseUnitInBaseAtCell();
    WarpPointer(kAskX, kAskY);
    // Each opening starts again from skill 0, the plain attack.
    uiState.currentSkill = 0;
    while (BeginBattleFrame()) {
        const int target = IsFieldUnit(uiState.targetUnit) ? uiState.targetUnit : 0;
        const AskButtons on = DrawAskWindow("決定", "中止");
        DrawWindowFrame(kAskX, kSkillWindowY, kSkillWindowW, kSkillWindowH, 255);
        const int onSkill =
            DrawTextButton(kButtonX, kSkillWindowY + 10, "使用技能", kInk, kInk, kInk, font14);
        // Skill 0, the plain attack, is named too until another is chosen.
        if (IsValidSkillId(uiState.currentSkill)) {
            DrawTextAt(kButtonX + 60, kSkillWindowY + 10, skillNames[uiState.currentSkill], kInk, kInk, kInk,
                       font14);
        }
        const PanelHover hover = DrawBothPanels(u, target);
        // With a target unit its panel takes the lower place, so the cell panel moves up to the
        // skill window's height.
        DrawCellPanel(castleCell, kTargetPanelX, target > 0 ? kSkillWindowY : kTargetPanelY);
        EndBattleFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (!IsMouseButtonPressed(0, kPressEdge)) continue;
        if (on.first == 1) {
            StartSkillUse();
            return;
        }
        if (on.second == 1) return;
        // The skill button is tested before the officer sheet; the chosen skill stays in
        // currentSkill until the player confirms.
        if (onSkill == 1) {
            ChooseCastleAttackSkill();
        } else if (hover.code != 0) {
            OpenHoveredOfficer(hover.unit, hover.code);
        }
    }
}

void ChooseCastleAttackSkill() {
    const int u = uiState.currentUnit;
    if (!IsFieldUnit(u)) return;
    ListPage page = {0, ListUsableTactics(tacticRows, u, 0, 99, tacticsSkillOnCell)};
    TacticListView view = {};
    view.strategyPoints = battleUnits[u].slot[0].strategyPoints;
    // Closing the list gives 0 or less, which returns to skill 0 and drops any earlier pick.
    uiState.currentSkill = std::max(ShowTacticList(tacticRows, &page, &view), 0);
}

int ChooseUnitInBaseAtCell() {
    const int commander = warState.defenderCommanderUnit;
    // A list is shown only when the defending commander is under the player's control; otherwise
    // the highest-numbered waiting unit is taken without asking.
    if (!IsFieldUnit(commander) || battleUnits[commander].slot[0].playerControlled != 1) {
        return FindUnitInBaseAtCell();
    }
    FillUnitsInBaseAtTarget();
    ListPage page = {0, LastListPage(CountListRows(unitRows, kBattleUnitListRows))};
    int32_t view = 0;
    // Closing the list gives 0, so the attack has no unit target.
    return std::max(ShowBattleUnitList(unitRows, &page, &view), 0);
}

void PlunderArea() {
    const int u = uiState.actingUnit;
    if (!IsFieldUnit(u)) return;
    // Computer units plunder without being asked.
    if (battleUnits[u].slot[0].playerControlled == 1 && AskYesNo("略奪を行いますか？") != 1) return;
    ApplyPlunder(u);
}

void AskDelegateUnit(int unit) {
    if (!IsFieldUnit(unit)) return;
    if (AskYesNo("この部隊を委任しますか？") == 1) DelegateUnit(unit);
}

void ShowDelegatedBanner() {
    const int u = uiState.actingUnit;
    if (!IsFieldUnit(u)) return;
    const int leader = battleUnits[u].slot[0].officer;
    char banner[kTextLineSize];
    // A leader with an invalid id is shown under the placeholder name.
    ConcatTextLong(banner, leader > 0 && IsValidPersonId(leader) ? fullNames[leader] : "何某",
                   "部隊は委任中です(Zキーで解除)");
    // The banner leaves by itself after kBannerFrames; Z takes the unit back first, while a click
    // or Return only closes it early.
    for (int frame = 0; frame < kBannerFrames; ++frame) {
        if (WaitForFrame(5) != 0) return;
        UpdatePlayClock();
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        DrawSceneBackground();
        DrawWindowFrame(150, 220, 340, 35, 255);
        DrawTextAt(160, 230, banner, kInk, kInk, kInk, font14);
        EndBattleFrame();
        if (IsKeyPressed(keyZ, kPressEdge) == 1) {
            TakeBackDelegatedUnit(u);
            return;
        }
        if (IsMouseButtonPressed(0, kPressEdge) || IsMouseButtonPressed(1, kPressEdge) ||
            IsKeyPressed(keyReturn, kPressEdge) == 1) {
            return;
        }
    }
}

void SwapUnitPositions(int unit, int other) {
    if (!IsFieldUnit(unit)) return;
    // Only a player-controlled mover is asked; ExchangeUnitCells may still refuse, with nothing
    // shown.
    const bool asked = battleUnits[unit].slot[0].playerControlled == 1;
    if (asked && AskYesNo("この部隊と位置を入れ替えますか？") != 1) return;
    ExchangeUnitCells(unit, other);
}
