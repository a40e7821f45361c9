// House destruction, death and succession.
#pragma once

void KillPerson(int person, int heir);
// destroyer: the house that brought it down (0 none); silent 1: no announcement.
void DestroyHouse(int house, int destroyer, int silent);
