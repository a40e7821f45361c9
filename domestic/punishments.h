// Punishments of retainers.
#pragma once

// punishments_screen.cpp
void RunPunishmentScreen();
