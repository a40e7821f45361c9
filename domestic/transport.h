// Transport of goods between castles.
#pragma once

// transport_screen.cpp
void RunTransportScreen();
