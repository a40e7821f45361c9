// Requests to local powers.
#pragma once

// power_requests_screen.cpp
void RunPowerRequestScreen();
