// The player's journey to another castle in the personal phase.
#pragma once

// move_command.cpp
// The action points the road from one castle to the other takes on foot or
// (rider 1) on horseback, before the minimum of a move.
int ComputeRoadCost(int from, int to, int rider);
// The action points the move costs: the road's, or under the "移動範囲"
// 全城 rule a fixed fare; at least 5.
int ComputeMoveCharge(int from, int to, int rider);
// The person goes from one castle to the other and pays its charge.
void MoveToCastle(int person, int from, int to, int rider);

// move_command_screen.cpp
// Acts on the acting person; uiState.selectedCastle is his present castle.
void RunMoveCommand();
