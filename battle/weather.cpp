#include "battle/weather.h"

// Not yet built: draws and moves the weather particles.
void DrawWeatherParticles() {}
