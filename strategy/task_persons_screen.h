// The lists in which a lord picks persons for tasks, and the player his
// staff officer and attendants.
#pragma once

#include "world/task_persons.h"

// task_persons_screen.cpp
// The person who carries out the lord's magistrate task at his castle, 0 when
// nobody stands there to do it. The player's lord picks in a list.
int RequestPersonForTask(int lord, int task);
// The lord's chosen candidate for the task (himself or one he leads there), 0 none.
int ChoosePersonForTask(int lord, int task);
// The player names his staff officer (gameHeader.staffOfficer).
void ChooseStaffOfficer();
// The player names up to two attendants (gameHeader.attendant1, attendant2).
void ChooseAttendants();
