// Family and status commands.
#pragma once

// family_status_screen.cpp
void RunFamilyStatusMenu();
void RunIndependenceCommand();
