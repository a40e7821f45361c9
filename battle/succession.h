// House destruction, death and succession.
#pragma once

#include "world/list_row.h"

// The heir argument of KillPerson and ArrangeSuccession: 0 lets the player
// (for his own person) or the computer choose; a person id names the heir;
// kNoHeir lets the post lapse without even a distant relative.
const int kChooseHeir = 0;
const int kNoHeir = 9999;

// The player's choice of his own heir, picked from the list and confirmed
// on his sheet; 0 when there is nobody or the game is being quit. The
// chooser is installed at start-up; with none installed nobody is chosen.
typedef int (*HeirChooser)(int person);
void SetHeirChooser(HeirChooser chooser);

// succession.cpp
// Whether a person named as an heir takes the post: a living person; for
// anyone else the usual rules choose.
bool IsLivingHeir(int person);
// The person dies and his post passes on. Nothing for person 0 or the dead.
void KillPerson(int person, int heir);
// Death (retiring 0) or retirement (1): the announcements, the choice of the
// heir and the transfer, or the lapse of the post.
void ArrangeSuccession(int person, int retiring, int heir);
// The computer's heir: the rightful heir, then the heir through a parent,
// then the oldest son, son-in-law, grandson, ... and any kin; 0 when none.
int ChooseHeirAutomatically(int person);
// Fills rows (kPersonListRows, cleared first) with the kin who may succeed,
// in id order, with the person's relations towards each; returns the count.
int BuildHeirCandidates(int person, ListRow* rows);
// The heir takes the old holder's place, his post and (at a death) his goods.
void TransferPosition(int holder, int heir, int retiring);
// The post lapses: the castle loses its lord, the corps is dissolved, the
// house ends.
void HandleNoHeir(int person);
// destroyer: the house that brought it down (0 none); silent 1: no announcement.
void DestroyHouse(int house, int destroyer, int silent);

// succession_screen.cpp
// The player picks his successor from the list and confirms him on his
// sheet; 0 when there is nobody or the game is being quit.
int ChooseHeirByPlayer(int person);
