#include "talk/spoken_lines.h"

// Not yet built: the service, reward, mission, visit and captive lines of situations 100..299.
void AppendServiceWords(SpokenLine&, int) {}
