// Sorties: the armies a castle forms and sends out.
#pragma once

// sortie_screen.cpp
int RunSortieScreen(int type, int side);
