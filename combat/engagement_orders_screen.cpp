#include "combat/engagement.h"

#include "shell/ui_state.h"

void ChooseEngagementOrders(int side) {
    const int unit = side == sideA ? engagementContext.attackerUnit : engagementContext.defenderUnit;
    const BattleUnit& u = battleUnits[IsValidBattleUnitId(unit) ? unit : 0];
    if (u.slot[0].playerControlled == 0 || u.slot[0].provokedDays > 0) {
        AssignSideOrders(side);
        return;
    }
    // The player's order screen is not built yet: his officers keep the
    // orders the set-up gave them.
}
