// The program's wiring: the hooks by which the lower folders reach the
// screens above them, filled once at start-up.
#pragma once

// wiring.cpp
void InstallGameWiring();
