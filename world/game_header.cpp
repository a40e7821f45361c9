/*
 * Holds the game header; a diplomacy ban counts only when its field is exactly 1.
 */
#include "world/game_header.h"

GameHeader gameHeader;

bool IsHouseDiplomacyForbidden() { return gameHeader.daimyoDiplomacyForbidden == 1; }

bool IsPowerDiplomacyForbidden() { return gameHeader.powerDiplomacyForbidden == 1; }
