// The house window: a house's panel, its members, castles and relations.
#pragma once

// house_window.cpp
// The window until a right click; nested 1 leaves out the four buttons.
void ShowHouseWindow(int house, int nested);
void DrawHousePanel(int house, int x, int y);
void ShowHouseMembers(int house);
void ShowHouseCastles(int house);
void ShowHouseDiplomacy(int house);
