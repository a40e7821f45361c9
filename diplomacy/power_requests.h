// Requests to local powers.
#pragma once

void RunPowerRequestScreen();
