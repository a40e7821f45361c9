#include "talk/spoken_lines.h"

// Not yet built: the battle shouts, orders, envoy and covert-operation lines of situations 0..99.
void AppendBattleAndEnvoyWords(SpokenLine&, int) {}
