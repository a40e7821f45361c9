// Patrols against bandits.
#pragma once

void RunPatrolScreen();
