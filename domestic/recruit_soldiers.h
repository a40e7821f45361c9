// Recruiting soldiers at a castle or for a person.
#pragma once

// merge_training_levels_pending.cpp
// The training of count soldiers at training once addedCount soldiers at
// addedTraining join them: the newcomers weigh by their share of the present
// soldiers in whole percent (taken upward, 1 to 1000), and the result never
// falls below the lower of the two trainings.
int MergeTrainingLevels(int count, int addedCount, int training, int addedTraining);

// recruiter_list_pending.cpp
// The person list from which the recruiting (purpose 0), training (1) and
// patrol (2) screens pick the person in charge at the selected castle; the
// picked person, 0 for none.
int BuildRecruiterList(int purpose);

// recruit_soldiers_screen.cpp
void RunRecruitSoldiersScreen(int kind);
