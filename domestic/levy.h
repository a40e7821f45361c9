// Levies on a castle's people.
#pragma once

// levy_screen.cpp
void RunLevyCommand();
