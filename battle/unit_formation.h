// A unit's formation in battle: the order of its officers, which decides
// the position each takes in an engagement, and the formation it fights in.
#pragma once

#include <cstdint>

#include "world/list_row.h"

// The window's rows: row 0 the leader, rows 1..4 the officers in their order.
const int kFormationRows = 5;

// unit_formation.cpp
// uiState.currentUnit's slots rearranged, new slot k the old slot order[k]
// with all its fields (the officer keeps his soldiers, counters and front or
// back), and its formation set. An order that is not 0 followed by 1..4 in
// some order changes no slot; a formation outside the table keeps the
// present one. Without an officer able to change formations freely the
// change is the unit's move and action for the day.
void ApplyFormationChange(const int32_t* order, int formation);
// The formations the current unit's officers know, each once, into list
// (kFormationListRows rows, cleared first): formation 1, then what each
// officer of slots 0..4 knows. Returns the count.
int CollectUnitFormationOffers(ListRow* list);

// unit_formation_screen.cpp
// The window for uiState.currentUnit near (x, y): rows 1..4 swapped in
// pairs, "陣形" picks the formation, "決定" applies both; a right click
// leaves the unit as it was.
void ShowFormationScreen(int x, int y);
// The formation picked from those the unit's officers know, 0 when backed out.
int ChooseUnitFormation();
