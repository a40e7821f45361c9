// The shell's start-up, the outermost loop over the main state word, and the
// fonts and pictures that every screen shares for the whole run.
#pragma once

#include <cstdint>

#include "kit/kit.h"

// Fonts, created once at start-up.
extern FontHandle font14;   // every window, message, button, list and sheet text
extern FontHandle font10;   // small texts of the lists, the strategy screen and the unit panels
extern FontHandle font20;   // number keypad digits, castle and status panels, tactic banner
extern FontHandle font25;   // created, used by no screen
extern FontHandle font30;   // battle-map cell symbols, damage numbers
extern FontHandle font128;  // the banner map tactic's four characters

// Shared pictures, loaded by the main loop and never freed.
extern ImageHandle uiSheet;                  // gdata\etc00.gdat: cursor, castle icons
extern ImageHandle windowBackgroundPicture;  // gdata\wind0.gdat
extern ImageHandle windowBorderPicture;      // gdata\wind1.gdat
extern ImageHandle styleWindowPicture0;      // gdata\wind2.gdat
extern ImageHandle styleWindowPicture1;      // gdata\wind3.gdat

// main_loop.cpp
// Everything the game needs from the kit before the first screen: the
// settings file, the window, fonts, input tables, shared pictures, the
// start-up switches and the sound effects. -1 when the kit cannot start.
int StartShell();
// Runs passes over the main state until the quit flag is set.
void RunMainLoop();
void ShutDownShell();

// A state's handler runs its step to the end, stores the next state and
// returns. The program's entry installs the game's handlers; tests install
// their own.
typedef void (*StateHandler)();
const int kStateCount = 62;
void SetStateHandler(int state, StateHandler handler);
// The handler installed for the state; nullptr for none or a state outside
// the table.
StateHandler GetStateHandler(int state);
void ClearStateHandlers();
// A handler that has done a step of its work and wants to be called again at
// once, its state left in place, says so; a pass that neither changes the
// state nor shows a frame nor quits is otherwise taken for a stuck state.
void CallStateAgain();
// The six fonts, in the order start-up creates them.
void CreateSharedFonts();
// One pass of the main loop: the states in ascending order, each test
// reading the state word afresh. A stuck state is reported on stderr and
// the game goes back to the title. Returns -1 when the loop must end.
int RunMainLoopPass();
