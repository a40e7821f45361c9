// The save and load screens of the system menu and the title: the slot
// window over the strategy map.
#pragma once

#include <cstdint>

#include "widgets/slot_window.h"
#include "world/saved_games.h"

// saved_games_screen.cpp
// The save screen of the system menu; returns on a right click or a quit.
void ShowSaveScreen();
// The load screen; 1 when a game was loaded, 0 when the player backed out.
int ShowLoadScreen();
