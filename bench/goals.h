// The game's speed goals and the figures measured against them. A benchmark
// records each value it measures for a goal (every single turn, every
// year); once every benchmark has run, the program prints each figure's
// median beside its goal, so a run ends with one plain verdict per goal.
#pragma once

// A value measured for the named figure; every value of one figure shares
// one goal and one unit (the first recorded).
void RecordGoalFigure(const char* figure, double value, double goal, const char* unit);

// One line per figure recorded so far: its median, the values it is the
// median of, the goal, and "met" or "MISSED". Nothing when none was recorded.
void PrintGoalFigures();
