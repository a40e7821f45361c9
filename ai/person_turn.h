// A computer-run person's turn.
#pragma once

void RunComputerPersonTurn();
