// The environment settings screen of the system menu: the music, the sound
// effects, the screen wipes, the display of battles between computer houses
// and the pointer moves. A change lasts for the run and travels in the next
// saved game; the settings file is never written.
#pragma once

// environment_settings_screen.cpp
// Returns on a right click, or with the quit flag set when the game quits.
void ShowEnvironmentSettings();
