/*
 * Checks the rain and snow particles and the day's weather roll on the headless backend. The
 * fixture clears the shared particle table, puts small white pictures in effect picture slots 7
 * and 8 and blacks the screen, so ScreenHasLight can tell whether DrawWeatherParticles left
 * anything lit. The particle tests seed the generator, fill the table with InitRainParticle or
 * InitSnowParticle, then call DrawWeatherParticles once per frame and compare each particle with a
 * copy taken before that frame. The WeatherRoll tests pick a seed whose first two draws match a
 * wanted candidate and roll, then call UpdateWeather and read warState.weather.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "battle/weather.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "talk/scene_layer.h"
#include "tests/driver/kit_session.h"
#include "world/battle_unit.h"
#include "world/game_header.h"
#include "world/weather.h"

using testing_support::HeadlessGame;

namespace {

// A rain particle may wait from age -3 up to its lifetime of 60, about 63 frames a cycle, so 200
// frames give at least three restarts.
const int kFrames = 200;  // long enough for every particle to start again twice

class WeatherParticles : public testing::Test {
protected:
    void SetUp() override {
        // Zeroing leaves every slot with kind 0, which the free-slot test expects
        // DrawWeatherParticles to leave untouched.
        std::memset(weatherParticles, 0, sizeof weatherParticles);
        effectPictures[7] = MakeWhitePicture(2, 8);
        effectPictures[8] = MakeWhitePicture(4, 4);
        BlackScreen();
    }
    void TearDown() override {
        std::memset(weatherParticles, 0, sizeof weatherParticles);
        effectPictures[7] = 0;
        effectPictures[8] = 0;
    }

    // EXPECT_GT records a failure without returning, so a failed CreateBlankImage still goes on to
    // draw and is returned as is.
    static int MakeWhitePicture(int w, int h) {
        const int picture = CreateBlankImage(w, h);
        EXPECT_GT(picture, 0);
        SetDrawTarget(picture);
        SetBlendMode(kBlendNone, 255);
        DrawRectangle(0, 0, w, h, MakeScreenColor(255, 255, 255), 1);
        // The draw target goes back to the back screen so that later drawing lands where
        // HeadlessScreenPixel reads.
        SetDrawTarget(kDrawTargetBackScreen);
        return picture;
    }
    static void BlackScreen() {
        SetDrawTarget(kDrawTargetBackScreen);
        SetBlendMode(kBlendNone, 255);
        DrawRectangle(0, 0, 640, 480, MakeScreenColor(0, 0, 0), 1);
    }
    // Scans all 640 by 480 pixels; a pixel left as BlackScreen drew it reads 0, as the free-slot
    // test expects.
    static bool ScreenHasLight() {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (HeadlessScreenPixel(x, y) != 0) return true;
        return false;
    }

    HeadlessGame game_;
};

TEST_F(WeatherParticles, RainFallsStraightFromItsOriginAndStartsAgainThere) {
    KitSrand(11);
    for (int i = 0; i < kWeatherParticles; ++i) InitRainParticle(i);
    WeatherParticle start[kWeatherParticles];
    // The first state is kept so each later frame can check that the origin never moves.
    std::memcpy(start, weatherParticles, sizeof start);
    for (const WeatherParticle& p : start) {
        EXPECT_EQ(p.kind, 1);
        EXPECT_GE(p.originX, 0);
        EXPECT_LT(p.originX, 640);
        EXPECT_GE(p.originY, -100);
        EXPECT_LT(p.originY, 380);
        EXPECT_EQ(p.x, p.originX);
        EXPECT_EQ(p.y, p.originY);
        EXPECT_EQ(p.lifetime, 60);
    }

    int restarts = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        WeatherParticle before[kWeatherParticles];
        std::memcpy(before, weatherParticles, sizeof before);
        DrawWeatherParticles();
        for (int i = 0; i < kWeatherParticles; ++i) {
            const WeatherParticle& p = weatherParticles[i];
            const WeatherParticle& b = before[i];
            SCOPED_TRACE(testing::Message() << "particle " << i << " frame " << frame);
            EXPECT_EQ(p.originX, start[i].originX);
            EXPECT_EQ(p.originY, start[i].originY);
            EXPECT_EQ(p.x, p.originX);
            EXPECT_GE(p.size, 4);
            EXPECT_LE(p.size, 7);
            EXPECT_GE(p.length, 80);
            EXPECT_LE(p.length, 130);
            EXPECT_GE(p.fallY, 6);
            EXPECT_LE(p.fallY, 21);
            // A negative age is a wait before falling: the else branch below expects y to stay put
            // while the previous age was below 0.
            EXPECT_GE(p.age, -3);
            EXPECT_LT(p.age, p.lifetime);
            EXPECT_GE(p.y, p.originY);
            // The lowest a drop can reach is 59 falling frames at the largest step of 21, 59 * 21
            // = 1239 pixels below its origin.
            EXPECT_LE(p.y, p.originY + 59 * 21);
            // A particle whose previous age was one short of its lifetime has restarted this
            // frame: it is back at its origin with an age of 0 or a wait.
            if (b.age + 1 >= b.lifetime) {
                ++restarts;
                EXPECT_EQ(p.y, p.originY);
                EXPECT_LE(p.age, 0);
            } else {
                EXPECT_EQ(p.age, b.age + 1);
                EXPECT_EQ(p.y, b.y + (b.age >= 0 ? b.fallY : 0));
            }
        }
    }
    // Twice per particle over the whole table, the comment on kFrames promises.
    EXPECT_GE(restarts, kWeatherParticles * 2);
    EXPECT_TRUE(ScreenHasLight());
}

TEST_F(WeatherParticles, SnowDriftsAtMostAPixelAFrameAndFallsSlower) {
    KitSrand(5);
    for (int i = 0; i < kWeatherParticles; ++i) InitSnowParticle(i);
    bool drifted = false;
    for (int frame = 0; frame < kFrames; ++frame) {
        WeatherParticle before[kWeatherParticles];
        std::memcpy(before, weatherParticles, sizeof before);
        DrawWeatherParticles();
        for (int i = 0; i < kWeatherParticles; ++i) {
            const WeatherParticle& p = weatherParticles[i];
            const WeatherParticle& b = before[i];
            SCOPED_TRACE(testing::Message() << "particle " << i << " frame " << frame);
            EXPECT_EQ(p.kind, 2);
            EXPECT_GE(p.size, 50);
            EXPECT_LE(p.size, 100);
            EXPECT_GE(p.fallY, 3);
            EXPECT_LE(p.fallY, 8);
            EXPECT_GE(p.driftX, -1);
            EXPECT_LE(p.driftX, 1);
            EXPECT_GE(p.swayTimer, -5);
            EXPECT_LT(p.swayTimer, 20);
            EXPECT_GE(p.y, p.originY);
            // As for rain: 59 frames at the largest fall of 8 gives 472 pixels.
            EXPECT_LE(p.y, p.originY + 59 * 8);
            // With a drift of at most one pixel a frame, 59 frames move a flake at most 59 pixels
            // either way.
            EXPECT_LE(p.x - p.originX, 59);
            EXPECT_GE(p.x - p.originX, -59);
            // Steps are compared only when the flake was neither waiting nor about to restart.
            if (b.age + 1 < b.lifetime && b.age >= 0) {
                EXPECT_EQ(p.x, b.x + b.driftX);
                EXPECT_EQ(p.y, b.y + b.fallY);
            }
            if (p.x != p.originX) drifted = true;
        }
    }
    EXPECT_TRUE(drifted);
    EXPECT_TRUE(ScreenHasLight());
}

TEST_F(WeatherParticles, AParticleKeepsItsOriginAcrossRestarts) {
    WeatherParticle& p = weatherParticles[4];
    // The origin and saved lifetime are set before InitRainParticle with placed set; each restart
    // below must bring the drop back to exactly 200, -50.
    p.placed = 1;
    p.originX = 200;
    p.originY = -50;
    p.savedLifetime = 60;
    KitSrand(3);
    InitRainParticle(4);
    int restarts = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        const int lastAge = p.age;
        DrawWeatherParticles();
        if (lastAge + 1 >= 60) {
            ++restarts;
            EXPECT_EQ(p.x, 200);
            EXPECT_EQ(p.y, -50);
        }
    }
    EXPECT_GE(restarts, 3);
}

TEST_F(WeatherParticles, FreeSlotsAndIndexesOutsideTheTableDoNothing) {
    weatherParticles[7].x = 100;
    weatherParticles[7].y = 100;
    weatherParticles[7].fallY = 10;
    // Index -1 and kWeatherParticles lie outside the table and must change nothing.
    InitRainParticle(-1);
    InitRainParticle(kWeatherParticles);
    InitSnowParticle(kWeatherParticles);
    DrawWeatherParticles();
    // Slot 7 still has kind 0, so its fall of 10 is never applied and its age stays 0.
    EXPECT_EQ(weatherParticles[7].y, 100);
    EXPECT_EQ(weatherParticles[7].age, 0);
    EXPECT_FALSE(ScreenHasLight());
}

// Seeds the generator so that the day's two weather draws give this
// candidate draw (0 to 300) and this roll (0 to 999).
void SeedWeatherDraws(int candidateDraw, int roll) {
    // Each seed is tried in turn by rerunning the generator: the first draw only has to fall in
    // the same hundred as candidateDraw, so 150 accepts 100 to 199, while the roll must match
    // exactly. The winning seed is set again so UpdateWeather sees the same two draws.
    for (unsigned seed = 1; seed < 10000000; ++seed) {
        KitSrand(seed);
        const int first = KitRand() % 301;
        if (first / 100 != candidateDraw / 100 || KitRand() % 1000 != roll) continue;
        KitSrand(seed);
        return;
    }
    // FAIL returns from this void function, so the case goes on with whatever seed was last set.
    FAIL() << "no seed gives these draws";
}

TEST(WeatherRoll, TheSeasonDecidesWhetherTheRolledSkyArrives) {
    struct Case {
        const char* what;
        int month, candidateDraw, roll, force, before, after;
    };
    // Candidate draws 50, 150 and 250 pick clear, rain and cloudy. In month 3 rain is refused at
    // rolls 300 and 599 but arrives at 600, while month 6 takes 300; a force of 1 takes even roll
    // 0.
    const Case cases[] = {
        {"rain in month 6 with roll 300", 6, 150, 300, 0, weatherClear, weatherRain},
        {"rain in month 3 with roll 300", 3, 150, 300, 0, weatherClear, weatherClear},
        {"rain in month 3 with roll 599", 3, 150, 599, 0, weatherClear, weatherClear},
        {"rain in month 3 with roll 600", 3, 150, 600, 0, weatherClear, weatherRain},
        {"rain in month 12 falls as snow", 12, 150, 300, 0, weatherClear, weatherSnow},
        {"the set-up takes any roll", 3, 150, 0, 1, weatherClear, weatherRain},
        {"the third candidate is a cloudy sky, helped in month 6", 6, 250, 300, 0, weatherClear, weatherCloudy},
        {"a clear sky helped in month 8", 8, 50, 300, 0, weatherRain, weatherClear},
        {"a clear sky in month 6 gets no help", 6, 50, 300, 0, weatherRain, weatherRain},
    };
    // The month lives in the shared game header, so it is restored after the cases.
    const int monthBefore = gameHeader.month;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        warState = WarState{};
        warState.background = 1;
        warState.weather = c.before;
        gameHeader.month = c.month;
        SeedWeatherDraws(c.candidateDraw, c.roll);
        UpdateWeather(c.force);
        EXPECT_EQ(warState.weather, c.after);
    }
    warState = WarState{};
    gameHeader.month = monthBefore;
}

// On a watched battle the rain starts afresh only when the sky changed: a
// rainy day after a rainy day keeps every drop where it was.
TEST(WeatherRoll, TheRainStartsAfreshOnlyWhenTheSkyChanged) {
    const struct {
        const char* what;
        int before;
        bool afresh;
    } cases[] = {{"rain after rain", weatherRain, false}, {"rain after a clear day", weatherClear, true}};
    const int monthBefore = gameHeader.month;
    for (const auto& c : cases) {
        std::memset(weatherParticles, 0, sizeof weatherParticles);
        // Every drop is marked with x 123 and age 30, so a restart of the rain shows as a drop
        // that lost either mark.
        for (WeatherParticle& p : weatherParticles) {
            p.kind = 1;
            p.x = 123;
            p.age = 30;
        }
        warState = WarState{};
        warState.background = 0;
        warState.weather = c.before;
        gameHeader.month = 3;
        // Roll 700 in month 3 is above the 600 the table shows is needed, so rain arrives in both
        // cases and only the sky before differs.
        SeedWeatherDraws(150, 700);
        UpdateWeather(0);
        EXPECT_EQ(warState.weather, weatherRain) << c.what;
        int kept = 0;
        for (const WeatherParticle& p : weatherParticles) kept += p.x == 123 && p.age == 30 ? 1 : 0;
        EXPECT_EQ(kept, c.afresh ? 0 : kWeatherParticles) << c.what;
    }
    std::memset(weatherParticles, 0, sizeof weatherParticles);
    warState = WarState{};
    gameHeader.month = monthBefore;
}

}  // namespace
