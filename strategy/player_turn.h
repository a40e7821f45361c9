// The player's strategy-turn screen.
#pragma once

void RunPlayerTurn();
