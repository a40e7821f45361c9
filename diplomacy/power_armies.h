// The local powers' armies: hired or asked to fight beside a house.
#pragma once

// power_armies.cpp
int AskPowerForReinforcements(int h, int A, int B, int p, int side, int mode);
