// The title screen and the way back to it.
#pragma once

// title_screen.cpp
// Handler of the title state: the pictures fade in, the menu runs, and a
// game that was started or loaded is made ready for the strategy map.
void RunTitleScreen();
void RunTitleFadeIn();
void RunTitleMenu();
// Handler of the title fade-out state.
void ReturnToTitle();
