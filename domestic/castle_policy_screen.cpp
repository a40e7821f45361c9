#include "domestic/castle_policy.h"

// Not yet built: the delegation screen.
void RunCastlePolicyScreen() {}
