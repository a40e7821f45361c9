// The sortie screen.
#pragma once

int RunSortieScreen(int type, int side);
