// Diplomacy between houses.
#pragma once

// diplomacy_screen.cpp
void RunDiplomacyScreen(int kind);
