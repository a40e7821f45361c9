#include "battle/sortie.h"

// Not yet built: the sortie screen; 1 when an army was launched, 0 when the player backed out.
int RunSortieScreen(int, int) { return 0; }
