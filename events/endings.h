// The two endings, and the test for the realm's unification.
#pragma once

// endings.cpp
// The house that rules the realm: every castle on the map is owned and every
// other house still standing is its vassal. 0 while there is none.
int FindUnifyingHouse();

// Which epilogue the player's person gets once the realm is unified.
enum Epilogue {
    epilogueUnifier = 0,         // he heads the unifying house
    epilogueOutsideDaimyo = 1,   // daimyo of another house
    epilogueHereditaryVassal = 2,  // serves the unifier himself
    epilogueRetainer = 3,        // serves another lord
    epilogueMasterless = 4,
};
int ChooseEpilogue(int person, int unifier);

// The masterless man's later life, by his best ability.
enum MasterlessCareer {
    careerFarmer = 0,
    careerSwordsman = 1,
    careerScholarOfIntellect = 2,
    careerScholarOfPolitics = 3,
    careerTactician = 4,
    careerMasterlessWarrior = 5,
};
int ChooseMasterlessCareer(int person);

// The active retainer serving the person with the most lifetime merit, the
// lower id on a tie; 0, the nameless person, when he has none.
int FindTopRetainer(int person);

// endings_screen.cpp
// Each shows its message and stores the return to the title.
void ShowDeathEnding();
void ShowUnificationEnding();
void ShowUnifierEpilogue();
void ShowOutsideDaimyoEpilogue();
void ShowHereditaryVassalEpilogue();
void ShowRetainerEpilogue();
void ShowMasterlessEpilogue();
