#include "personal/leaving_service.h"

// Not yet built: a retainer's monthly chance to desert his lord.
void CheckDesertion(int) {}
