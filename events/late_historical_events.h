// The later historical events: the vassal's revolt at the temple, the
// captured castle renamed, the rising retainer's new family name and the
// headship handed to a young son. Their checks are declared with the other
// events' in historical_event_checks.h.
#pragma once

// late_historical_events.cpp
// The rising retainer (person 2) takes his new family name, one character
// from each giver's full name (the second of the second giver's, then the
// first of the first giver's, whole characters), and the event's new given
// name.
void ComposeChangedSurname(int first, int second);

// late_historical_events_screen.cpp
// The revolt's story, played before the world changes. attacker: the
// officer who storms the temple, 0 for a nameless one.
void PlayVassalRevoltScene(int attacker);
void PlayCastleRenamingScene();
// Ends by composing the new family name from the two givers'.
void PlaySurnameChangeScene(int first, int second);
void PlayHeadshipHandoverScene();
