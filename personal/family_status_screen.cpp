#include "personal/family_status.h"

// Not yet built: the "人事" menu.
void RunFamilyStatusMenu() {}

// Not yet built: asks whether the acting person leaves his house to become a daimyo.
void RunIndependenceCommand() {}
