// The computer's decision to go to war: whether uiState.selectedCastle
// attacks a neighbour this turn and whom, the draw that settles it, and a
// masterless person's seizure of his empty home castle. A launch goes through
// the army composition the player's sortie also uses.
#pragma once

// war_decision.cpp
// Ends the acting person's tactics turn in a game's first turn below advanced
// difficulty; otherwise, from a castle strong, rich and settled enough, picks
// a target, checks the odds and draws (a launch leaves main state 6).
void DecideWarAi();
// 1 when the castle meets every condition for sending an army this turn.
int IsCastleReadyForWar(int castle, int person);
// The castle the house's castle would attack: the first reachable unowned
// castle, else the nearest, weakest, least liked owned one; 0 none.
int FindWarTarget(int house, int castle);
// What the war draw (0..16999) must not exceed: ambition 1..10, friendship
// towards the target's owner 0..200, the COM戦闘率 rule and the difficulty.
int WarDrawThreshold(int ambition, int friendship, int attackRate, int difficulty);
// The acting person draws against the threshold and, when the draw allows,
// attacks the target from uiState.selectedCastle: 1 when the army marched.
int DrawWarDecision(int target);
// A masterless computer person of ambition may seize his home castle when it
// stands empty, with no soldiers and no lord.
void RunRoninTacticsTurn();
