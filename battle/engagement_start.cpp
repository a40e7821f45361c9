/*
 * Prepares a fight between the current unit and its target. Unit ids that are not valid become 0.
 * Each side's cell defence is copied, and a target cell on water makes the fight naval with
 * backdrop 1. The game then switches state, and the attacker's lead officer is marked as having
 * moved and used its tactic. The automatic variant does all of this, then overrides the mode and
 * the state.
 */
#include "battle/engagement_start.h"

#include "shell/ui_state.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/engagement_records.h"

namespace {

int ValidUnitOrZero(int unit) { return IsValidBattleUnitId(unit) ? unit : 0; }

}  // namespace

void SetUpEngagementContext() {
    // Invalid ids turn into 0, so UnitCell(0) and battleUnits[0] are used in their place.
    const int u = ValidUnitOrZero(uiState.currentUnit);
    const int target = ValidUnitOrZero(uiState.targetUnit);
    engagementContext.attackerUnit = u;
    engagementContext.defenderUnit = target;
    engagementContext.attackerCellDefence = battleMap[UnitCell(u)].defencePercent;
    const BattleMapCell& targetCell = battleMap[UnitCell(target)];
    engagementContext.defenderCellDefence = targetCell.defencePercent;
    // The terrain never picks the backdrop: only water changes it, and makes the fight naval.
    engagementContext.background = 0;
    if (targetCell.water == 1) {
        engagementContext.background = 1;
        engagementContext.naval = 2;
    }
    uiState.mainState = GameState::engagement;
    // Only the lead slot's flags are set, not those of the other officers.
    battleUnits[u].slot[0].movedToday = 1;
    battleUnits[u].slot[0].tacticUsedToday = 1;
}

void SetUpAutoEngagementContext() {
    // The state set inside is replaced just below; the order matters.
    SetUpEngagementContext();
    engagementContext.mode = engagementAuto;
    uiState.mainState = GameState::autoEngagement;
}
