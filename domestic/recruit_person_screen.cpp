#include "domestic/recruit_person.h"

// Not yet built: the recruiting screen at the selected castle.
void RunRecruitPersonScreen() {}
