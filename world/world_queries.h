// Queries over the world tables.
#pragma once

int IsUnitPlayerControlled(int unit);
// value as a percentage of base, taken upward to the next whole percent:
// the smallest d in 1..999 with 100 * value <= base * d; 999 when none fits;
// 100 whenever base equals value.
int ComputePercentage(int base, int value);
