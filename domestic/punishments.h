// Punishments of retainers.
#pragma once

void RunPunishmentScreen();
