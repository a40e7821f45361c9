// The information screens of the system menu.
#pragma once

void ShowPersonInformation(int subordinatesOnly);
void ShowCastleInformation();
void ShowDaimyoInformation();
void ShowLocalPowerInformation(int house, int viewOnly);
