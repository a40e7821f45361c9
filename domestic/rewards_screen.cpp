#include "domestic/rewards.h"

// Not yet built: the reward screen of the system menu.
void RunRewardScreen() {}
