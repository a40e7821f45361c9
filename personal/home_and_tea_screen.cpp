#include "personal/home_and_tea.h"

// Not yet built: makes the selected castle the masterless person's home.
void RunSetHomeCommand() {}

// Not yet built: the tea party at the selected castle.
void RunTeaParty() {}
