#include "combat/map_effects.h"

// Not yet built: runs a layer of the battle map's animations.
void RunMapEffectLayer(int) {}
int HasMapEffectHandler(int) { return 0; }
