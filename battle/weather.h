// Weather on the battle map.
#pragma once

void DrawWeatherParticles();
