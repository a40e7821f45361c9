#include "events/historical_event_checks.h"

// Not yet built: tests and runs the scripted historical events at the month end.
void CheckHistoricalEvents() {}
