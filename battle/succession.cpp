#include "battle/succession.h"

// Not yet built: the person dies and his posts, house and family pass on.
void KillPerson(int, int) {}

// Not yet built: the house ends; its castles, persons and relations pass on or go.
void DestroyHouse(int, int, int) {}
