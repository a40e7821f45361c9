// The run of the program between its wiring and its exit.
#pragma once

// start_up.cpp
// The shell starts the kit, the world is loaded, and the main loop runs from
// the title until the game ends: 0. -1 when the kit cannot start or a master
// data file is missing or short (its message shown), before any title.
int RunApplication();
