// Transport of goods between castles.
#pragma once

void RunTransportScreen();
