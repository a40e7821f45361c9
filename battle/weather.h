// Weather on the battle map.
#pragma once

#include "world/weather.h"

// --- weather.cpp -------------------------------------------------------------
// Start particle i as a rain streak or a snowflake at its own origin, drawn
// the first time and kept until the weather changes; a few frames of delay
// keep the streaks from falling in step. An index outside the table starts
// nothing.
void InitRainParticle(int i);
void InitSnowParticle(int i);
// Draws the live particles over whatever the screen shows (effect pictures 7
// and 8, additively) and moves them one frame; a particle whose lifetime is
// over starts again at its origin. Free slots draw nothing.
void DrawWeatherParticles();
