// Routing an officer and the enemies around a cell.
#pragma once

// rout.cpp
void RoutOfficer(int unit, int slot);
// How many of the cell's four neighbours hold a unit of another side, 0..4.
int CountHostileNeighbours(int cell, int side);
