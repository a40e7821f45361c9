#include "domestic/corps.h"

// Not yet built: the corps menu.
void RunCorpsMenu() {}
