// Patrols against bandits.
#pragma once

// patrol_screen.cpp
void RunPatrolScreen();
