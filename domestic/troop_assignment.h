// Handing a castle's soldiers to its retainers.
#pragma once

// troop_assignment_screen.cpp
void RunTroopAssignmentScreen();
