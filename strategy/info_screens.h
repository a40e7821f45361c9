// The information screens of the system menu: lists of what the player can
// see, each opening the sheet or window of the entry picked and coming back
// to the same list, page and column set.
#pragma once

// info_screens.cpp
// "人物情報" (0) or "配下情報" (1): the visible persons, or only the acting
// person's subordinates.
void ShowPersonInformation(int subordinatesOnly);
// "城情報": the acting person's castle, his house's, every other house's, then
// the unowned ones.
void ShowCastleInformation();
// "大名情報": the acting person's house first, then every other house.
void ShowDaimyoInformation();
// "諸勢力情報" with the house whose relations are shown (0: none); viewOnly 1
// lists the powers without letting one be picked.
void ShowLocalPowerInformation(int house, int viewOnly);
// The relations of one local power with every house, for reading only.
// Returns the house list's result.
int ShowLocalPowerRelations(int power);
