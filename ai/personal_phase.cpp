#include "ai/personal_phase.h"

// Not yet built: a daimyo's rewards, household, supplies, tea party, visit or training and deposit.
void RunDaimyoPersonalTurn() {}

// Not yet built: ticks the guests a computer host invites to his tea party.
void PickTeaPartyGuests(ListRow*) {}

// Not yet built: a corps commander's personal turn, with his commissions.
void RunCorpsCommanderPersonalTurn() {}

// Not yet built: a castle lord's personal turn, with his commissions.
void RunCastleLordPersonalTurn() {}

// Not yet built: a retainer's personal turn, with his own recruiting and commissions.
void RunRetainerPersonalTurn() {}

// Not yet built: a masterless person's personal turn, with his move of residence.
void RunMasterlessPersonalTurn() {}
