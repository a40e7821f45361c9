// The player's strategy-turn screen and its status panel.
#pragma once

// player_turn.cpp
// Handler of the strategy-turn state for the player's person; returns when
// the main state changes or the game quits.
void RunPlayerTurn();
// The date, the phase and the player's panels; pinnedLeft 1 keeps them at
// the left (the command menus), 0 puts them away from the pointer.
void DrawStatusPanel(int pinnedLeft);
