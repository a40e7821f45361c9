#include "events/late_historical_events.h"

// Not yet built: the revolt's story told in pages, lines and the temple's fall.
void PlayVassalRevoltScene(int) {}

// Not yet built: the six foot soldiers on the road to the capital.
void PlaceRevoltSceneTroops() {}

// Not yet built: the conqueror and the monk choosing the castle's new name.
void PlayCastleRenamingScene() {}

// The name is composed here even before the scene is told, so the event's
// outcome never waits on its telling.
void PlaySurnameChangeScene(int first, int second) { ComposeChangedSurname(first, second); }

// Not yet built: the old daimyo handing his house to his son.
void PlayHeadshipHandoverScene() {}
