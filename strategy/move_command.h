// The player's journey to another castle in the personal phase.
#pragma once

// move_command.cpp
// Acts on the acting person; uiState.selectedCastle is his present castle.
void RunMoveCommand();
