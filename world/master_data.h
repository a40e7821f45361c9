// Master data files: items, skills, effects, formations, animation frames, map tiles and the strategy map.
#pragma once

void LoadMasterData();
