#include "ai/goods_transport.h"

// Not yet built: sends the selected castle's surplus goods where they are needed.
void TransportSurplusAi() {}

// Not yet built: every castle of the acting person's house asks for the gold, rice or soldiers it lacks.
void RequestSuppliesAi() {}
