// The player's unit commands on the battle map.
#pragma once

// unit_commands.cpp
// One day's recovery of a unit on a castle or base cell: wounded back to
// the ranks, fatigue and confusion gone, morale and stamina up, a routed
// officer back inside. passive 1 from the change of day; 0 when it is the
// unit's whole turn.
void RecoverUnitOnBase(int unit, int passive);

// unit_commands_screen.cpp
void RunPlayerUnitCommand();
