// Random world events.
#pragma once

void RunTurnRandomEvents();
