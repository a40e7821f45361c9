// Corps and their commanders.
#pragma once

// corps_screen.cpp
void RunCorpsMenu();
