// The scripted historical events.
#pragma once

void CheckHistoricalEvents();
