// The strategy map view.
#pragma once

void DrawStrategyMap();
