// Handing a castle's soldiers to its retainers.
#pragma once

void RunTroopAssignmentScreen();
