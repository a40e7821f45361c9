// The computer's decision to go to war.
#pragma once

void DecideWarAi();
void RunRoninTacticsTurn();
