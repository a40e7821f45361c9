#include "battle/weather.h"

WeatherParticle weatherParticles[kWeatherParticles];

// Not yet built: draws and moves the weather particles.
void DrawWeatherParticles() {}
