// What the lower folders reach only through tables: the game's state
// handlers, the maps and scenes drawn under every window, and the screens a
// rule or a menu below opens. Filled once at start-up.
#pragma once

// wiring.cpp
void InstallGameWiring();
