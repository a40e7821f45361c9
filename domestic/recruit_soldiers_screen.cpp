#include "domestic/recruit_soldiers.h"

// Not yet built: the player's soldier recruiting at the selected castle (kind 0 castle, 1 his own troops).
void RunRecruitSoldiersScreen(int) {}
