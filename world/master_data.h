// Master data files: items, skills, effects, formations, animation frames, map
// tiles and the strategy map; the abilities of the nameless officer.
#pragma once

// The strategy map picture (gdata\tizu00.gdat): 0 never loaded, -1 a failed
// load. One picture pixel covers 4 x 4 map units.
extern int strategyMapImage;

// master_data.cpp
// Reads data06..data13, mgxy, mnem and anip00 in that order, once at start-up
// after the vocabulary tables. A missing or short file shows its message and
// ends the load there: its table and every later one keep what they held,
// and the answer is -1, on which the program ends (a game on blank master
// tables would be lost). 0 when every file was read whole.
int LoadMasterData();
// Brings the definitions read into range, as the start-up does after a
// whole load: ids naming no slot and codes outside their enumeration become
// 0, bonuses and costs their nearest bound. Values in range
// are the data's own and stay.
void ClampMasterDefinitions();
// Person 0, the nameless officer "何某", at the values of the header's
// "何某能力" rule: effective and base abilities, full stamina, no merit.
void SetNamelessCommanderAbilities();
// Loads gdata\tizu00.gdat into strategyMapImage, freeing the picture it held.
void LoadStrategyMapPicture();
