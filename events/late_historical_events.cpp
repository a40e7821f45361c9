#include "events/historical_event_checks.h"

// Not yet built: the vassal revolt at a temple that breaks the strongest house.
void CheckVassalRevoltEvent() {}

// Not yet built: the captured castle given its new name.
void CheckCastleRenamingEvent() {}

// Not yet built: the retainer who takes a new family name.
void CheckSurnameChangeEvent() {}

// Not yet built: the old head handing the house to his young son.
void CheckHeadshipHandoverEvent() {}
