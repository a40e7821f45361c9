// The turn engine: who acts next, the three phases of a turn, and the month
// end after the last of them.
#pragma once

// Music track of each TurnPhase, started when the phase begins.
const int kStrategyPhaseTrack = 7;
const int kTacticsPhaseTrack = 6;
const int kPersonalPhaseTrack = 2;

// turn_engine.cpp
// Handler of the next-turn state: hands the turn to the next person (state
// strategyTurn), or moves to the next phase and, after the personal phase,
// runs the month end; stores unificationEnding when one house rules the
// realm. Leaves nextTurn in place, through CallStateAgain, when it wants to
// be called again at once; a battle started by the tactics-phase opening
// leaves enemyAttack.
void AdvanceTurn();
// Handler of the strategy-turn state: the player's own screens for his
// person, the computer's routine for every other.
void RunActingPersonTurn();
// The next person to act in this phase: the highest status first, then the
// highest fame, ties to the lower id; 0 when nobody is left. A status level
// found empty is marked in gameHeader.rankLevelDone and not searched again
// in this phase.
int PickNextActingPerson();
