#include "domestic/transport.h"

// Not yet built: the transport screen.
void RunTransportScreen() {}
