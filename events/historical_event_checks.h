// The scripted historical events: the month end's driver and each event's
// check, which changes nothing unless its whole world still stands.
#pragma once

void CheckHistoricalEvents();

// historical_event_checks.cpp
void CheckInvaderAmbushEvent();
void CheckFormerVassalAllianceEvent();
void CheckTempleMeetingEvent();
void CheckFatherSonWarEvent();
void CheckBrotherInLawBetrayalEvent();

// late_historical_events.cpp
void CheckVassalRevoltEvent();
void CheckCastleRenamingEvent();
void CheckSurnameChangeEvent();
void CheckHeadshipHandoverEvent();
