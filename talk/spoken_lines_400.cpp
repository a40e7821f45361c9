#include "talk/spoken_lines.h"

// Not yet built: the scripted historical events' lines of situations 400..799.
void AppendHistoricalEventWords(SpokenLine&, int) {}
