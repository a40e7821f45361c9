// The battle's weather: the day's weather and the rain and snow particles
// falling over the shown battle map. The scenario clearing empties the particles.
#pragma once

#include <cstdint>

// The day's weather; rain and snow stop guns, snow costs movement.
enum Weather : int32_t {
    weatherClear = 0,   // "晴れ"
    weatherRain = 1,    // "雨"
    weatherSnow = 2,    // "雪"
    weatherCloudy = 3,  // "曇り"
};

const int kWeatherParticles = 50;

// A rain streak or snowflake falling over the shown battle map. Its fields are
// cleared when the weather changes and when a battle ends, so the particles
// then choose new origins.
struct WeatherParticle {
    int32_t kind;           // 0 none, 1 rain streak, 2 snowflake
    int32_t x;              // screen pixels
    int32_t y;
    int32_t age;            // frames since it started; negative delays its first appearance
    int32_t swayTimer;      // snow: frames since the drift last changed
    int32_t size;           // rain: width 4..7 pixels; snow: scale 50..100 percent
    int32_t length;         // rain: length factor 80..130, drawn 42 / 100 of it in pixels
    int32_t driftX;         // snow: sideways pixels per frame, -1..1
    int32_t fallY;          // pixels per frame: rain 6..21, snow 3..8
    int32_t lifetime;       // frames until it starts again, 60
    int32_t placed;         // 1 once it has its origin
    int32_t originX;        // its own starting x, drawn once: 0..639
    int32_t originY;        // its own starting y, drawn once: -100..379
    int32_t savedLifetime;  // rain: the lifetime it starts again with, 60
    int32_t reserved14[8];
};
static_assert(sizeof(WeatherParticle) == 88, "WeatherParticle is 22 ints");

extern WeatherParticle weatherParticles[kWeatherParticles];

inline bool IsValidWeatherParticleId(int i) { return i >= 0 && i < kWeatherParticles; }
