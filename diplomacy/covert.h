// Covert operations against castles.
#pragma once

// covert_screen.cpp
void RunCovertOperationScreen(int kind);
