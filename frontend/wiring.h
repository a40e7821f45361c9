// What the shell reaches only through tables: the game's state handlers and
// the maps and scenes drawn under every window. Filled once at start-up.
#pragma once

void InstallGameWiring();
