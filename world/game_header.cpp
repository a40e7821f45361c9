#include "world/game_header.h"

GameHeader gameHeader;
