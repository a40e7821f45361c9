#include "ai/castle_management.h"

// Not yet built: the computer's patrol of the selected castle.
void PatrolCastleAi() {}

// Not yet built: the computer's magistrate work at the selected castle.
void RunCastleMagistratesAi() {}

// Not yet built: the computer's soldier recruiting at the selected castle.
void RecruitSoldiersAi() {}

// Not yet built: up to three recruitings of 300 gold for the acting person's own soldiers.
void RecruitOwnSoldiersAi() {}

// Not yet built: the computer's training at the selected castle.
void TrainSoldiersAi() {}

// Not yet built: hands garrison soldiers, horses and guns to the acting person and his retainers.
void AssignSoldiersAi() {}
