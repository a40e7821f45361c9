// The diplomacy screen.
#pragma once

void RunDiplomacyScreen(int kind);
