// Handing a castle's soldiers, horses and guns to the persons standing in it.
#pragma once

#include <cstdint>

// What is handed over: the garrison (its training merging into the
// person's), the castle's horses or its guns.
enum AssignedGood : int32_t {
    assignSoldiers = 0,
    assignHorses = 1,
    assignGuns = 2,
};

// troop_assignment.cpp
// The most of each good the person may take from a castle: the troop cap of
// his grade (also for horses and guns); 0 for a person or grade outside the tables.
int GetAssignmentLimit(int person);
// Moves up to amount of the good from the castle to the person, cut to the
// castle's store and to the person's room under his limit. No recount.
// Returns what moved (0 for an amount of 0 or less).
int AssignTroopAmount(int castle, int person, int good, int amount);
// Fills the person's store of the good from the castle up to his limit;
// recounts the castle and house totals when the player is acting.
void AssignTroopsToRetainer(int castle, int person, int good);
// The same for every living person of the castle's house standing in it,
// strongest (leadership + valor) first, until the castle's store runs out.
void AssignAllTroopsToMaximum(int castle, int good);

// troop_assignment_screen.cpp
// The person list of the screen's "対象": the acting person first when he
// stands in the castle, then his house's men there; the pick or 0.
int ChooseAssignmentTarget();
// The assignment screen on uiState.selectedCastle for uiState.actingPerson.
void RunTroopAssignmentScreen();
