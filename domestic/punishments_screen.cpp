#include "domestic/punishments.h"

// Not yet built: the punishment screen.
void RunPunishmentScreen() {}
