// The player's unit commands on the battle map.
#pragma once

// unit_commands_screen.cpp
void RunPlayerUnitCommand();
