// Patrols against bandits.
#pragma once

// What a castle lord's patrol costs the castle, and what it pays the patroller;
// what a patrol costs anyone below castle lord.
const int kPatrolCastleCost = 1000;
const int kPatrolWage = 150;
const int kPatrolPersonalCost = 100;
const int kPatrolPoints = 50;

// The player's word when a townsman tells of bandits on his patrol: 1 when
// he goes to fight them. The question is installed at start-up; with none
// installed he lets them be.
typedef int (*BanditQuestion)();
void SetBanditQuestion(BanditQuestion question);

// patrol.cpp
// The public order and popular support one patrol gains: the patroller's
// martial arts and politics with his effects, scaled down by a tenth and a
// seventh for a castle lord's patrol (lordScale 1), else by a twentieth and a
// fifteenth. Patroller 0 (the nameless officer) has no effects.
void ComputePatrolGains(int patroller, int lordScale, int* order, int* support);
// What beating the bandits (won 1) or leaving them be makes of the gains.
void ApplyBanditOutcome(int won, int* order, int* support);
// One patrol of uiState.selectedCastle's town by the patroller (0: nobody,
// the nameless officer works) for uiState.actingPerson. The player's own
// patrol may meet bandits. It does not test the payer's gold; the caller does.
void PatrolCastle(int patroller);
// The bandits the player's person meets on patrol: 1 when he beat them, 0
// when he let them be, lost (the main state is then the death ending) or the
// game is quitting.
int FightBandits();

// patrol_screen.cpp
// "賊を退治しますか？": 1 when the player says yes.
int AskToFightBandits();
void RunPatrolScreen();
