// Training soldiers and sending them back to the fields.
#pragma once

// training_screen.cpp
void RunTrainingScreen();
void RunReturnToFarmingScreen();
