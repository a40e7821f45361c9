#include "strategy/info_screens.h"

// Not yet built: the person information list (all visible persons, or subordinates only).
void ShowPersonInformation(int) {}

// Not yet built: the castle information list.
void ShowCastleInformation() {}

// Not yet built: the daimyo information list.
void ShowDaimyoInformation() {}

// Not yet built: the local-power information list.
void ShowLocalPowerInformation(int, int) {}
