// The save and load screens of the system menu and the title: the slot
// window over the strategy map.
#pragma once

#include <cstdint>

#include "world/saved_games.h"

// DrawSaveSlotButtons' modes.
enum SlotButtonMode : int32_t {
    slotButtonsSave = 0,  // every slot can be chosen
    slotButtonsLoad = 1,  // an empty slot's button is disabled
};

// saved_games_screen.cpp
// The slot window: six rows of "記録", the slot number and the date and time
// of the save, or dashes for an empty slot. Returns the slot 1..6 whose
// active "記録" is under the pointer, else hovered.
int DrawSaveSlotButtons(const SaveSlotHeader* headers, int hovered, int mode);
// The save screen of the system menu; returns on a right click or a quit.
void ShowSaveScreen();
// The load screen; 1 when a game was loaded, 0 when the player backed out.
int ShowLoadScreen();
