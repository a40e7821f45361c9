#include "world/task_persons.h"

// Not yet built: the player's choice of his staff officer.
void ChooseStaffOfficer() {}

// Not yet built: the player's choice of his two attendants.
void ChooseAttendants() {}
