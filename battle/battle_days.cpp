#include "battle/battle_days.h"

#include "battle/unit_ai.h"
#include "battle/unit_commands.h"
#include "shell/ui_state.h"
#include "world/battle_unit.h"
#include "world/world_queries.h"

// Not yet built: picks the next unit to act or starts a new battle day.
void SelectNextActingUnit() {}

void RunActingUnitTurn() {
    const int unit = uiState.actingUnit;
    const bool provoked = IsValidBattleUnitId(unit) && battleUnits[unit].slot[0].provokedDays != 0;
    if (IsUnitPlayerControlled(unit) == 1 && !provoked) {
        RunPlayerUnitCommand();
    } else {
        RunComputerUnitAction();
    }
}
