#include "talk/spoken_lines.h"

// Not yet built: the family, local-power, merchant and envoy lines of situations 800..999.
void AppendFamilyAndPowerWords(SpokenLine&, int) {}
