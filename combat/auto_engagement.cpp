#include "combat/auto_engagement.h"

// Not yet built: resolves an engagement without its scene.
void RunAutoEngagement() {}
