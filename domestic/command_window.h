// The frame of the castle commands' small windows over the strategy map.
#pragma once

// command_window.cpp
// Waits for the frame, polls input and draws the strategy map under the
// windows in the menu font and colour; false when the screen must return
// (the window closed or the game is quitting).
bool BeginCommandFrame();
// Draws the pointer and presents the frame.
void EndCommandFrame();
// One "label value" line in the windows' grey: the number at x + valueDx.
void DrawCommandValue(int x, int y, int valueDx, const char* label, int value);
// A menu item (state 0 active, -1 inert, else grey) that reports code while
// it is hovered; the other codes pass through.
int HoverCommandItem(int hovered, int x, int y, const char* label, int state, int code);
