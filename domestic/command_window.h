// The pieces every castle command's window is made of: the frame over the
// strategy map, its captions and numbers, and the pointer warps the
// settings allow.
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
// Moves the pointer there unless the settings forbid moving it.
void WarpPointer(int x, int y);
