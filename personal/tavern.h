// The tavern, rumours and bodyguards.
#pragma once

// tavern_screen.cpp
void RunTavern();
