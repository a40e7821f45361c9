// The battle map view.
#pragma once

void DrawBattleMap();
void WaitBattleFrames(int n);
