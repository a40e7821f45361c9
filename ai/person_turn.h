// A computer-run person's turn: the routine of his phase and status, the
// walk over the castles he runs, and the progress panel shown between turns.
#pragma once

typedef void (*ComputerTurnRoutine)();

// person_turn.cpp
// Main state 1 for a computer-run acting person. Ends with main state 2 and
// the person counted as acted; a launched campaign (6) or the player's death
// ending (50) leaves his acted flag clear, so he starts over after the battle.
void RunComputerPersonTurn();
// The routine a person of the status runs in the phase; nullptr when he has none.
ComputerTurnRoutine GetComputerTurnRoutine(int phase, int status);
// 1 when the castle stands on the map, is the house's, sits in the corps (0:
// ruled directly by the house head) and has no lord or the person as its lord.
int IsCastleInPersonsCharge(int castle, int house, int corps, int person);

// Strategy phase, one routine per status (a masterless person has no strategy turn).
void RunDaimyoStrategyTurn();
void RunCommanderStrategyTurn();
void RunCastleLordStrategyTurn();
void RunRetainerStrategyTurn();
// Tactics phase: a retainer has none; the masterless person's is RunRoninTacticsTurn.
void RunDaimyoTacticsTurn();
void RunCommanderTacticsTurn();
void RunCastleLordTacticsTurn();

// The "COM思考中…" panel with the share of the phase's persons done, after
// each computer turn: drawn for the phase's first and then every 11th.
void ShowComputerProgress();
