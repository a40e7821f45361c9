#include "battle/succession.h"

// Not yet built: the person dies and his posts, house and family pass on.
void KillPerson(int, int) {}
