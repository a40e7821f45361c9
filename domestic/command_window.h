// The pieces every castle command's window is made of: the frame over the
// strategy map, its captions, numbers and items. The pointer warps the
// settings allow are the shell's WarpPointer (shell/frame.h).
#pragma once

// command_window.cpp
// Waits for the frame, reads the input and draws the strategy map with the
// menu font and colour set; false when the screen must return because the
// window was closed or the game is quitting.
bool BeginCommandFrame();
// Draws the pointer and presents the frame.
void EndCommandFrame();
// Dark grey 14-pixel captions and numbers of a command window.
void DrawCommandText(int x, int y, const char* text);
void DrawCommandNumber(int x, int y, int value);
// One "label value" line in the windows' grey: the number at x + valueDx.
void DrawCommandValue(int x, int y, int valueDx, const char* label, int value);
// A menu item (state 0 active, -1 inert, else grey) that reports code while
// it is hovered; the other codes pass through.
int HoverCommandItem(int hovered, int x, int y, const char* label, int state, int code);
