// Events on arriving at a castle.
#pragma once

void RunCastleArrivalEvents();
