// The set-up of a new game: the scenario list, the choice of the
// protagonist and the rule screen.
#pragma once

// Scenario numbers of the scenario list.
const int kFirstHistoricalScenario = 1;
const int kLastHistoricalScenario = 8;
const int kFirstEditScenario = 20;
const int kLastEditScenario = 24;
const int kRandomScenario = 99;
// The scenario whose castles every person of the base data may take.
const int kAllPersonsScenario = 8;

// new_game_screen.cpp
// The scenario list; returns when a game has started or the player backs out.
void ChooseScenario();
// Loads or builds scenario n, then the protagonist and the rules; "決定"
// stores the next-turn state.
void SetUpNewGame(int scenario);
// A person picked on the list and confirmed on his sheet, 0 when the player
// backs out.
int ChooseProtagonist();
