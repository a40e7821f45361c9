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

// historical_event_checks_screen.cpp
// The scenes of events 1 to 5, played before the event changes the world;
// they change no world table. A part passed as 0 is played by the nameless
// person.
void PlayInvaderAmbushScene(int councilRetainer);
void PlayInvaderAmbushAftermath(int retainer);
void PlayFormerVassalAllianceScene();
void PlayTempleMeetingScene(int messenger, int retainer);
void PlayFatherSonWarScene(int messenger, int retainer);
void PlayBrotherInLawBetrayalScene(int councillor1, int councillor2);
