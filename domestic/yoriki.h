// Retainers attached to another lord.
#pragma once

// yoriki_screen.cpp
void RunYorikiMenu();
