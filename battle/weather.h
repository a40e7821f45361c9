// Weather on the battle map.
#pragma once

#include "world/weather.h"

// --- weather.cpp -------------------------------------------------------------
// Rolls the day's weather with the season's bonuses: force 1 (the set-up)
// always takes the roll, 0 (a new day) only when it succeeds. Rain in
// winter falls as snow. A changed weather restarts the particles of a
// shown battle.
void UpdateWeather(int force);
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
