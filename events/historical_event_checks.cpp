#include "events/historical_event_checks.h"

// Not yet built: tests and runs the scripted historical events at the month end.
void CheckHistoricalEvents() {}

// Not yet built: the invading daimyo ambushed on his march.
void CheckInvaderAmbushEvent() {}

// Not yet built: the victor's alliance with the loser's former vassal.
void CheckFormerVassalAllianceEvent() {}

// Not yet built: the old daimyo meeting his young son-in-law at a temple.
void CheckTempleMeetingEvent() {}

// Not yet built: the father and son at war.
void CheckFatherSonWarEvent() {}

// Not yet built: the brother-in-law's betrayal.
void CheckBrotherInLawBetrayalEvent() {}
