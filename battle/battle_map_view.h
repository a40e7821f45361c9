// The battle map view.
#pragma once

void DrawBattleMap();
