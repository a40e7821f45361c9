// Training soldiers and sending them back to the fields.
#pragma once

// What a castle lord's training costs the castle, and what it pays the trainer.
const int kTrainingCost = 1500;
const int kTrainerWage = 150;
// Rice a soldier sent home to farm takes with him.
const int kFarmingRicePerSoldier = 10;

// training.cpp
// The trainer's strength: the mean of his leadership and valor, 50 more with
// the drill effect (54).
int GetTrainingStrength(int trainer);
// The training one group at training gains from a trainer of that strength:
// strength x (50 - training / 2 + a draw of 0..10, at least 2) / 100, then 1
// to 50 (3 to 50 with the drill effect). Draws one random number.
int ComputeTrainingGain(int strength, int training, int hasDrillEffect);
// The trainer (0: nobody, the nameless officer works) trains at
// uiState.selectedCastle for uiState.actingPerson: a lord's garrison and the
// own troops of his house's men there, for 1500 of the castle's gold; a
// masterless man's or retainer's own troops for nothing. It does not test the
// castle's gold; the caller does.
void TrainSoldiers(int trainer);
// count garrison soldiers go home to farm, taking 10 rice each; cut to the
// garrison, to the rice and to the room of the population. Charges the acting
// person 30 action points.
void ReturnSoldiersToFarming(int castle, int count);

// training_screen.cpp
void RunTrainingScreen();
void RunReturnToFarmingScreen();
