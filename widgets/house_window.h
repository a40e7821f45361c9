// The house window: a house's panel, its members, castles and relations.
#pragma once

// The list of the local powers and their relations with the house that the
// window's "諸勢力関係" button opens, for reading only (viewOnly 1). It is one
// of the information screens, a layer above, installed at start-up; with
// none installed the button does nothing.
typedef void (*HousePowersScreen)(int house, int viewOnly);

// house_window_screen.cpp
void SetHousePowersScreen(HousePowersScreen screen);
// The window until a right click; nested 1 leaves out the four buttons.
void ShowHouseWindow(int house, int nested);
void DrawHousePanel(int house, int x, int y);
void ShowHouseMembers(int house);
void ShowHouseCastles(int house);
void ShowHouseDiplomacy(int house);
