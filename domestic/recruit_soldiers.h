// Recruiting soldiers at a castle or for a person.
#pragma once

#include <cstdint>

// Whose soldiers grow and who pays.
enum SoldierRecruitKind : int32_t {
    recruitCastle = 0,     // the garrison, paid from the castle's gold
    recruitOwnTroops = 1,  // the recruiter's own troops, paid from his purse
    recruitPersonal = 2,   // the recruiter's own troops, paid by the acting person
};

// Why a person is chosen from the recruiter list.
enum RecruiterPurpose : int32_t {
    recruiterForRecruiting = 0,
    recruiterForTraining = 1,
    recruiterForPatrol = 2,
};

// What the recruiter and the acting person each need to take on a recruiting.
const int kRecruitActionPoints = 50;
// Gold a castle recruiting costs at the least and at the most.
const int kRecruitLeastGold = 1000;
const int kRecruitMostGold = 10000;
// A town smaller than this yields no soldiers.
const int kRecruitLeastPopulation = 10000;

// recruit_soldiers.cpp
// Raises soldiers from the people of uiState.selectedCastle for gold, for the
// recruiter (0: the nameless officer) and uiState.actingPerson. The caller
// has checked the population, the room and the payer's purse; a negative
// gold or a kind outside SoldierRecruitKind raises nobody. A town that will
// not give men (a rate of 0 or less) takes men back: the soldiers shrink,
// the town grows and the report tells the negative number.
void RecruitSoldiers(int recruiter, int gold, int kind);
// The training of count soldiers at training after addedCount soldiers at
// addedTraining join them.
int MergeTrainingLevels(int count, int addedCount, int training, int addedTraining);

// recruit_soldiers_screen.cpp
// kind 0 from the castle menu (the garrison, or for one below castle lord
// the troops of a person he picks), 1 from the personal menu (his own troops).
void RunRecruitSoldiersScreen(int kind);
// The persons of the castle who may take on the purpose (RecruiterPurpose)
// for the acting person; the pick, 0 when none.
int BuildRecruiterList(int purpose);
