#include "ai/recruitment_appointments.h"

// Not yet built: invites the best masterless person in reach of the selected castle.
void RecruitMasterlessPersons() {}

// Not yet built: the daimyo's or corps commander's reorganisation of corps and castle lords.
void ReorganiseCorpsAndCastles() {}

// Not yet built: lends some of the acting person's men at his castle to his subordinates as auxiliaries.
void DispatchAuxiliaries() {}
