#include "battle/battle_map_view.h"

// Not yet built: draws the battle map's tiles, base tints and unit icons to the back screen.
void DrawBattleMap() {}

// Not yet built: holds the battle map on screen for n frames, unless the battle is unseen.
void WaitBattleFrames(int) {}
