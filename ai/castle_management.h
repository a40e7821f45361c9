// The computer's management of a castle.
#pragma once

void PatrolCastleAi();
void RunCastleMagistratesAi();
void RecruitSoldiersAi();
void RecruitOwnSoldiersAi();
void TrainSoldiersAi();
void AssignSoldiersAi();
