// Training soldiers and sending them back to the fields.
#pragma once

void RunTrainingScreen();
void RunReturnToFarmingScreen();
