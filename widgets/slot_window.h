// The window of six slots shared by the save and load screens and the
// formation presets: one row per slot with its "記録" button, the slot
// number and the date and time it was written, or dashes for an empty slot.
#pragma once

#include <cstdint>

#include "world/saved_games.h"

// DrawSaveSlotButtons' modes.
enum SlotButtonMode : int32_t {
    slotButtonsSave = 0,  // every slot can be chosen
    slotButtonsLoad = 1,  // an empty slot's button is disabled
};

// Where the pointer is put when the window opens.
const int kSlotPointerX = 230;
const int kSlotPointerY = 160;

// slot_window_screen.cpp
// Draws the window; returns the slot 1..6 whose active "記録" is under the
// pointer, else hovered.
int DrawSaveSlotButtons(const SaveSlotHeader* headers, int hovered, int mode);
// The window over the scene, the strategy map scrolling meanwhile, until
// the player clicks an active slot (1..6) or backs out with a right click
// (0, also when the game is quitting).
int PickSaveSlot(const SaveSlotHeader* headers, int mode);
