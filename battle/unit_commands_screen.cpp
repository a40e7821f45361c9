#include "battle/unit_commands.h"

// Not yet built: runs the player's command menu for the acting unit.
void RunPlayerUnitCommand() {}
