// Levies on a castle's people.
#pragma once

// Action points a levy costs the acting person.
const int kLevyActionPoints = 50;

// levy.cpp
// Takes gold, rice, horses and guns from the people of uiState.selectedCastle
// for uiState.actingPerson, at the cost of their support, his notoriety and
// his house's fame.
void LevyFromPeople();

// levy_screen.cpp
// Asks the player, levies and tells him.
void RunLevyCommand();
