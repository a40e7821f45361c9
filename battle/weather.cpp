/*
 * Rain and snow on the battle map. UpdateWeather picks the weather with the game's generator. When
 * the weather changes during a shown battle, it clears weatherParticles and starts every slot.
 * DrawWeatherParticles then draws and moves each live slot once a frame, and restarts a slot when
 * its age reaches its lifetime. Every particle draw comes from ParticleRand alone.
 */
#include "battle/weather.h"

#include <cstring>

#include "kit/kit.h"
#include "shell/draw.h"
#include "talk/scene_layer.h"
#include "world/battle_unit.h"
#include "world/game_header.h"

namespace {

const int kRainPicture = 7;
const int kSnowPicture = 8;
const int kParticleAlpha = 200;
const int kParticleLifetime = 60;
const int kSwayFrames = 20;  // a flake keeps its drift this long

// The falling rain and snow draw from their own generator: how many frames
// the player watches must never change what the game's draws decide, so a
// fight watched in the rain ends as the same fight fought unseen.
uint32_t particleSeed = 12345;

int ParticleRand() {
    // A linear congruential step; bits 16 to 30 of the seed give a value from 0 to 32767.
    particleSeed = particleSeed * 1103515245u + 12345u;
    return static_cast<int>((particleSeed >> 16) & 0x7fff);
}

enum WeatherParticleKind : int32_t {
    particleNone = 0,
    particleRain = 1,
    particleSnow = 2,
};

// The origin is drawn once, so a particle keeps falling from the same place
// for the rest of the weather; the sky doesn't flicker between restarts.
void PlaceAtOrigin(WeatherParticle& p) {
    if (p.placed == 0) {
        // x runs from 0 to 639 and y from -100 to 379.
        p.originX = ParticleRand() % 640;
        p.originY = ParticleRand() % 480 - 100;
        p.placed = 1;
    }
    p.x = p.originX;
    p.y = p.originY;
}

void DrawRain(WeatherParticle& p) {
    // A negative age is a start delay: the particle ages each frame but neither draws nor moves
    // until the age reaches 0.
    if (p.age >= 0) {
        // The length of 80 to 130 is scaled to 42 percent, e.g. 100 gives 42.
        DrawSpriteStretched(spriteAdditive, p.x, p.y, kParticleAlpha, effectPictures[kRainPicture], 0,
                            p.size, p.length * 42 / 100, 1);
        p.y += p.fallY;
    }
    p.age += 1;
}

void DrawSnow(WeatherParticle& p) {
    if (p.age >= 0) {
        DrawSpriteRotated(spriteAdditive, p.x, p.y, kParticleAlpha, effectPictures[kSnowPicture], 0, 0,
                          p.size / 100.0);
        p.x += p.driftX;
        p.y += p.fallY;
    }
    p.age += 1;
    p.swayTimer += 1;
    // The timer starts between -5 and 5, so the first drift change comes after 15 to 25 frames and
    // later ones every 20, each to -1, 0 or 1.
    if (p.swayTimer >= kSwayFrames) {
        p.driftX = ParticleRand() % 3 - 1;
        p.swayTimer = 0;
    }
}

}  // namespace

void InitRainParticle(int i) {
    if (!IsValidWeatherParticleId(i)) return;
    WeatherParticle& p = weatherParticles[i];
    const bool firstStart = p.placed == 0;
    PlaceAtOrigin(p);
    // The lifetime is saved on the first start only, and restarts reuse it; the memset on a
    // weather change clears placed, so the next start counts as the first again.
    if (firstStart) p.savedLifetime = kParticleLifetime;
    p.lifetime = p.savedLifetime;
    p.kind = particleRain;
    p.age = -(ParticleRand() % 4);
    p.size = ParticleRand() % 4 + 4;
    p.length = ParticleRand() % 51 + 80;
    p.fallY = ParticleRand() % 16 + 6;
}

void InitSnowParticle(int i) {
    if (!IsValidWeatherParticleId(i)) return;
    WeatherParticle& p = weatherParticles[i];
    PlaceAtOrigin(p);
    p.lifetime = kParticleLifetime;
    p.kind = particleSnow;
    p.age = -(ParticleRand() % 4);
    p.swayTimer = 5 - ParticleRand() % 11;
    p.size = ParticleRand() % 51 + 50;
    p.fallY = ParticleRand() % 6 + 3;
}

void DrawWeatherParticles() {
    for (int i = 0; i < kWeatherParticles; ++i) {
        WeatherParticle& p = weatherParticles[i];
        if (p.kind == particleRain) {
            DrawRain(p);
            // A restart keeps the slot's origin, so the streak falls again from the same place.
            if (p.age >= p.lifetime) InitRainParticle(i);
        } else if (p.kind == particleSnow) {
            DrawSnow(p);
            if (p.age >= p.lifetime) InitSnowParticle(i);
        }
    }
}

void UpdateWeather(int force) {
    const int month = gameHeader.month;
    // 0 to 300 divided by 100 gives 0 to 3, with 3 only from a draw of 300, one in 301; a raw 2
    // becomes weatherCloudy.
    int candidate = (KitRand() % 301) / 100;
    if (candidate == 2) candidate = weatherCloudy;
    int roll = KitRand() % 1000;
    if (candidate == weatherClear && ((month >= 4 && month <= 5) || (month >= 7 && month <= 8))) roll += 300;
    if (candidate == weatherRain && (month <= 2 || month == 12 || month == 6)) roll += 300;
    if (candidate == weatherCloudy && month == 6) roll += 300;
    // A roll of 600 or more takes the weather: 40 in 100 without the season's 300 bonus, 70 with
    // it; a nonzero force skips the check.
    if (roll < 600 && force == 0) return;
    // Snow replaces rain after the roll, so winter snow has already had the rain bonus.
    if (candidate == weatherRain && (month <= 2 || month == 12)) candidate = weatherSnow;
    const bool changed = warState.weather != candidate;
    warState.weather = candidate;
    // The particles restart only when the weather changed and background is 0; otherwise only
    // warState.weather changes.
    if (!changed || warState.background != 0) return;
    // For any weather other than rain or snow every slot stays at kind 0, so nothing is drawn.
    std::memset(weatherParticles, 0, sizeof weatherParticles);
    if (candidate != weatherRain && candidate != weatherSnow) return;
    for (int i = 0; i < kWeatherParticles; ++i) {
        if (candidate == weatherRain) {
            InitRainParticle(i);
        } else {
            InitSnowParticle(i);
        }
        // Replaces the 0 to 3 frame delay with 0 to 40 frames, so the particles enter over many
        // frames.
        weatherParticles[i].age = -(ParticleRand() % 41);
    }
}
