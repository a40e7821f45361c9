// The player's unit commands on the battle map.
#pragma once

void RunPlayerUnitCommand();
