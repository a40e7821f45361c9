#include "talk/spoken_lines.h"

// Not yet built: the request, kin, tea, secret-art, dojo and tavern lines of situations 300..399.
void AppendPersonalWords(SpokenLine&, int) {}
