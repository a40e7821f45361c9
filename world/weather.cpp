/*
 * Defines the particle pool; as a global it starts zeroed, with every kind 0 (none).
 */
#include "world/weather.h"

WeatherParticle weatherParticles[kWeatherParticles];
