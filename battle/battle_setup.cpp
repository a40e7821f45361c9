#include "battle/battle_setup.h"

// Not yet built: deploys both armies on the battle map and starts the first day.
void SetUpBattle() {}
