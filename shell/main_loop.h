// The program's entry, its outermost loop over the main state word, and the
// fonts and pictures that every screen shares for the whole run.
#pragma once

#include <cstdint>

// Fonts, created once at start-up.
extern int font14;   // every window, message, button, list and sheet text
extern int font10;   // small texts of the lists, the strategy screen and the unit panels
extern int font20;   // number keypad digits, castle and status panels, tactic banner
extern int font25;   // created, used by no screen
extern int font30;   // battle-map cell symbols, damage numbers
extern int font128;  // the banner map tactic's four characters

// Shared pictures, loaded by the main loop and never freed.
extern int uiSheet;                  // gdata\etc00.gdat: cursor, castle icons
extern int windowBackgroundPicture;  // gdata\wind0.gdat
extern int windowBorderPicture;      // gdata\wind1.gdat
extern int styleWindowPicture0;      // gdata\wind2.gdat
extern int styleWindowPicture1;      // gdata\wind3.gdat

// main_loop.cpp
// The entry point: start-up, the main loop, shut-down. -1 when the kit
// cannot start or a master data file is missing or short, else 0 once the
// game has ended.
int RunApplication();
// Loads the shared resources, then runs passes over the main state until the
// quit flag is set: 0. -1 at once when the master data could not be read
// whole (its message shown).
int RunMainLoop();

// A state's handler runs its step to the end, stores the next state and
// returns. Tests install their own.
typedef void (*StateHandler)();
const int kStateCount = 62;
void SetStateHandler(int state, StateHandler handler);
void ResetStateHandlers();
// The six fonts, in the order start-up creates them.
void CreateSharedFonts();
// One pass of the main loop: the states in ascending order, each test
// reading the state word afresh. Returns -1 when the loop must end.
int RunMainLoopPass();
