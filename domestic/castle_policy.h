// The delegation policy of castles.
#pragma once

// castle_policy_screen.cpp
void RunCastlePolicyScreen();
