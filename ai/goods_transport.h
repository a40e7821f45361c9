// The computer's transports of goods and its supply requests.
#pragma once

void TransportSurplusAi();
void RequestSuppliesAi();
