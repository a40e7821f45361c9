// Persons for tasks, the staff officer and the attendants.
#pragma once

void ChooseStaffOfficer();
void ChooseAttendants();
