// The two endings.
#pragma once

void ShowDeathEnding();
void ShowUnificationEnding();
