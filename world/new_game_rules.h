// The rules' changes to a world that is about to be played.
#pragma once

// new_game_rules.cpp
// The changes the rules make to a world that is about to be played, after a
// new game and after a game loaded from the title. A new game (loaded 0)
// starts with every event still to come; loaded 1 spares persons made
// during play that the world still refers to.
void ApplyNewGameRules(int loaded);
