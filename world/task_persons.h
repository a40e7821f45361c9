// Persons for tasks: the computer's choice among the candidates, and the
// staff officer's forecasts.
#pragma once

#include <cstdint>

#include "world/list_row.h"

// Magistrate tasks are MagistrateDuty - 1: 0 agriculture .. 11 iron ships.
const int kTaskCount = 12;

// task_persons.cpp
// The person of the available row (state 0) with the highest score, the
// earlier row on a tie; 0 when no row is available. rows end at an id of 0
// and hold at most personLimit rows.
int PickBestCandidate(int lord, const ListRow* rows, const int32_t* scores);
// 1 when the staff officer's forecast on the ability kind (0 leadership,
// 1 intellect, 2 politics) comes out right.
int IsStaffPredictionCorrect(int kind);
// The player's staff officer is the person from now on (0: none).
void AppointStaffOfficer(int person);
// The player's attendants are these two from now on (0: none).
void AppointAttendants(int first, int second);
// The player's staff officer and attendants are his own men: a person who
// goes to serve another, or a bride who goes to another house, loses any of
// these posts at once.
void DropPlayersPosts(int person);
