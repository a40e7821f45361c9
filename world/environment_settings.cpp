#include "world/environment_settings.h"

// Not yet built: the environment settings screen.
void ShowEnvironmentSettings() {}
