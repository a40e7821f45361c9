// The sample world's sound effects and music, loaded and heard through the
// kit the way the game loads them: every file the game asks for loads, is
// audible, and lasts what its use allows (effects short enough to overlap,
// music loops of 8 to 20 s that start at once, with no encoder silence).
// Skipped when the build has not written the sample world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "tests/driver/kit_session.h"

using testing_support::HeadlessGame;

namespace {

const int kMixRate = 44100;

std::string EffectFile(int se) {
    char name[32];
    std::snprintf(name, sizeof name, "se\\se%03d.wav", se);
    return name;
}

std::string TrackFile(int track) {
    char name[32];
    std::snprintf(name, sizeof name, "music\\music%02d.mp3", track);
    return name;
}

bool WorldHas(const std::string& gameName) {
    std::string path = std::string(TORVANE_SAMPLE_WORLD_DIR) + "/" + gameName;
    std::replace(path.begin(), path.end(), '\\', '/');
    return std::filesystem::exists(path);
}

std::vector<int> EffectNumbers() {
    std::vector<int> numbers;
    for (int se = 0; se <= 50; ++se) numbers.push_back(se);
    for (int se = 100; se <= 107; ++se) numbers.push_back(se);
    return numbers;
}

// What one play of a handle sounds like: how long until it falls silent (in
// mixed frames, capped), its loudest sample and the loudest of its first
// 5 ms.
struct Heard {
    int frames = 0;
    int peak = 0;
    int openingPeak = 0;
};

Heard Listen(SoundHandle handle, int capFrames) {
    Heard heard;
    std::vector<int16_t> out(2 * 441);
    EXPECT_EQ(PlaySoundHandle(handle, kPlayBack, 1), 0);
    while (IsSoundHandlePlaying(handle) == 1 && heard.frames < capFrames) {
        kit::SoundMix(out.data(), 441);
        for (size_t i = 0; i < out.size(); ++i) {
            int level = std::abs(static_cast<int>(out[i]));
            heard.peak = std::max(heard.peak, level);
            if (heard.frames + static_cast<int>(i / 2) < kMixRate / 200)
                heard.openingPeak = std::max(heard.openingPeak, level);
        }
        heard.frames += 441;
    }
    return heard;
}

class SampleWorldSounds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WorldHas(EffectFile(107)) && WorldHas(TrackFile(12)))
            << "no sample world with sounds in " << TORVANE_SAMPLE_WORLD_DIR;
        game_ = std::make_unique<HeadlessGame>();
        SetGameFolder(TORVANE_SAMPLE_WORLD_DIR);
    }
    std::unique_ptr<HeadlessGame> game_;
};

TEST_F(SampleWorldSounds, EveryEffectLoadsAndIsShortAndAudible) {
    for (int se : EffectNumbers()) {
        SCOPED_TRACE(EffectFile(se));
        SoundHandle handle = LoadSoundToHandle(EffectFile(se).c_str(), 3);
        ASSERT_GT(handle, 0);
        Heard heard = Listen(handle, 3 * kMixRate);
        // Fights retrigger effects several times a second: 1.5 s at most.
        EXPECT_GE(heard.frames, kMixRate / 20);
        EXPECT_LE(heard.frames, kMixRate * 3 / 2 + 441);
        // A quarter of full scale at least (104, never played, is a soft tap).
        EXPECT_GE(heard.peak, se == 104 ? 4000 : 8000);
        DeleteSoundHandle(handle);
    }
}

TEST_F(SampleWorldSounds, EveryTrackLoadsAsALoopOfEightToTwentySeconds) {
    for (int track = 0; track <= 12; ++track) {
        SCOPED_TRACE(TrackFile(track));
        SoundHandle handle = LoadSoundToHandle(TrackFile(track).c_str(), 3);
        ASSERT_GT(handle, 0);
        Heard heard = Listen(handle, 25 * kMixRate);
        EXPECT_GE(heard.frames, 8 * kMixRate);
        EXPECT_LE(heard.frames, 20 * kMixRate + 441);
        EXPECT_GE(heard.peak, 8000);
        // The notes ringing at a loop's end sound over its start, so it is
        // never silent there; silence means the decoder kept the encoder's
        // delay, a gap heard at every turn of the loop.
        EXPECT_GE(heard.openingPeak, 2000);
        DeleteSoundHandle(handle);
    }
}

TEST_F(SampleWorldSounds, PersonalCombatTrackPlaysFasterAtItsFrequency) {
    SoundHandle handle = LoadSoundToHandle(TrackFile(8).c_str(), 3);
    ASSERT_GT(handle, 0);
    int natural = Listen(handle, 25 * kMixRate).frames;
    SetSoundHandleFrequency(handle, 55000);
    int fast = Listen(handle, 25 * kMixRate).frames;
    // 44100 Hz written, 55000 Hz played: 1.25 times as fast.
    EXPECT_NEAR(static_cast<double>(fast), natural * 44100.0 / 55000.0, 2 * 441);
    DeleteSoundHandle(handle);
}

}  // namespace
