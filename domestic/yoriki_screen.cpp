#include "domestic/yoriki.h"

// Not yet built: the attached-retainer menu.
void RunYorikiMenu() {}
