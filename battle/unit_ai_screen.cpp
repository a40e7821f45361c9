/*
 * Turns the computer's unit towards its target and starts either an engagement or a castle skill
 * use. In a foreground battle where a player-controlled unit is one of the two parties, the view
 * first centres on the acting unit. For an engagement, the player may then choose a directed
 * fight. For a castle skill, a notice loop shows which skill is used. Both entry points read their
 * units from uiState and leave the chosen context behind for the next state.
 */
#include "battle/unit_ai.h"

#include "battle/battle_map.h"
#include "battle/engagement_start.h"
#include "battle/unit_actions.h"
#include "battle/unit_commands.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "widgets/unit_panels.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/master_defs.h"
#include "world/world_queries.h"

namespace {

const int kInk = 50;
const int kSkillX = 205, kSkillY = 60, kSkillW = 190, kSkillH = 35;
const int kSkillNameGap = 60;
// 120 keeps the 510-wide panel whole on the screen.
const int kActingPanelX = 120, kActingPanelY = 5;
const int kTargetPanelX = 5, kTargetPanelY = 330, kCellPanelAboveY = 275;
// About two and a half seconds for the player to see which skill strikes him.
const int kSkillNoticeFrames = 60;

// True only in a foreground battle (warState.background 0) where at least one of the two units is
// player controlled; b is 0 when the castle attack found no unit in the base.
bool PlayerInvolved(int a, int b) {
    return warState.background == 0 && (IsUnitPlayerControlled(a) == 1 || IsUnitPlayerControlled(b) == 1);
}

// The skill the computer's unit strikes the castle with, until a click.
void ShowCastleSkillNotice(int u, int cell) {
    // A target not on the field is drawn as none, and the cell panel then moves down to 330,
    // taking the target panel's place instead of sitting at 275 above it.
    const int target = IsFieldUnit(uiState.targetUnit) ? uiState.targetUnit : 0;
    const int skill = uiState.currentSkill;
    for (int frame = 0; frame < kSkillNoticeFrames; ++frame) {
        // Ends early on quit or when the frame wait reports non-zero; a left or right click below
        // ends it too.
        if (uiState.quitFlag != 0 || WaitForFrame(5) != 0) return;
        UpdatePlayClock();
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        DrawSceneBackground();
        DrawWindowFrame(kSkillX, kSkillY, kSkillW, kSkillH, 255);
        DrawTextAt(kSkillX + 10, kSkillY + 10, "使用技能", kInk, kInk, kInk, font14);
        if (skill > 0 && IsValidSkillId(skill)) {
            DrawTextAt(kSkillX + 10 + kSkillNameGap, kSkillY + 10, skillNames[skill], kInk, kInk, kInk,
                       font14);
        }
        DrawBattleUnitPanel(u, kActingPanelX, kActingPanelY);
        if (target > 0) DrawBattleUnitPanel(target, kTargetPanelX, kTargetPanelY);
        DrawCellPanel(cell, kTargetPanelX, target > 0 ? kCellPanelAboveY : kTargetPanelY);
        DrawMouseCursor();
        PresentScreen();
        if (IsMouseButtonPressed(0, kPressEdge) || IsMouseButtonPressed(1, kPressEdge)) return;
    }
}

}  // namespace

void StartComputerEngagement() {
    const int u = uiState.currentUnit;
    const int t = uiState.targetUnit;
    // Both units must be on the field; otherwise no context is set up at all.
    if (!IsFieldUnit(u) || !IsFieldUnit(t)) return;
    TurnUnitTowards(u, UnitCell(t));
    if (PlayerInvolved(u, t)) {
        CentreViewOnUnit(u);
        // A right click leaves the fight to the computer, as "戦闘開始(自動)" does.
        if (AskEngagementKind() == engagementDirected) {
            SetUpEngagementContext();
            return;
        }
    }
    SetUpAutoEngagementContext();
}

void TryComputerSkillUse() {
    const int u = uiState.currentUnit;
    if (!IsFieldUnit(u)) return;
    const int cell = ClampCellIndex(uiState.targetCell);
    TurnUnitTowards(u, cell);
    uiState.targetUnit = 0;
    // targetUnit stays 0 unless a unit is found in the base at the cell, so the notice and
    // PlayerInvolved may see no target.
    if (FindUnitInBaseAtCell() > 0) uiState.targetUnit = ChooseUnitInBaseAtCell();
    uiState.currentSkill = ChooseComputerCastleSkill();
    if (PlayerInvolved(u, uiState.targetUnit)) {
        CentreViewOnUnit(u);
        ShowCastleSkillNotice(u, cell);
    }
    StartSkillUse();
}
