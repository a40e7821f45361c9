// Persons for tasks, the staff officer and the attendants.
#pragma once

#include <cstdint>

struct ListRow;

// Magistrate tasks are MagistrateDuty - 1: 0 agriculture .. 11 iron ships.
const int kTaskCount = 12;

// task_persons.cpp
// The person who carries out the lord's magistrate task at his castle, 0 when
// nobody stands there to do it. The player's lord picks in a list.
int RequestPersonForTask(int lord, int task);
// The lord's chosen candidate for the task (himself or one he leads there), 0 none.
int ChoosePersonForTask(int lord, int task);
// The person of the available row (state 0) with the highest score, the
// earlier row on a tie; 0 when no row is available. rows end at an id of 0.
int PickBestCandidate(int lord, const ListRow* rows, const int32_t* scores);
// The player names his staff officer (gameHeader.staffOfficer).
void ChooseStaffOfficer();
// The player names up to two attendants (gameHeader.attendant1, attendant2).
void ChooseAttendants();
// 1 when the staff officer's forecast on the ability kind (0 leadership,
// 1 intellect, 2 politics) comes out right.
int IsStaffPredictionCorrect(int kind);
