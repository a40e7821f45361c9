// The rules' changes to a world that is about to be played.
#pragma once

#include <cstdint>

#include "world/game_header.h"

// new_game_rules.cpp
// The changes the rules make to a world that is about to be played, after a
// new game and after a game loaded from the title. A new game (loaded 0)
// starts with every event still to come; loaded 1 spares persons made
// during play that the world still refers to.
void ApplyNewGameRules(int loaded);
// The rule settings a new world offers on the rule screen: three
// reinforcements and the first re-sortie rule; in a world of every person or
// a random one (ageless 1) nobody dies of age and the young may have children.
void PresetNewGameRules(int ageless);
// The rule setting of the game header takes the value, or its lowest when
// the value lies outside lowest..highest (the next step after the last, or a
// value read from a file).
void SetGameRule(int32_t GameHeader::*field, int value, int lowest, int highest);
// The new game is the protagonist's: he is the player's person and the
// acting one, and his house learns its own castles and the one he stands in.
void StartGameAs(int protagonist);
