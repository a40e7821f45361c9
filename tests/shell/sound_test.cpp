// Sound effects and the music channels, heard through the kit's mixer: with
// no device the headless kit mixes on demand, so a constant-level file tells
// how many instances sound and at what volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_sounds.h"

using testing_support::HeadlessGame;

namespace sound_test {

using Bytes = testing_support::SoundBytes;
using testing_support::MakeWav;

const int kLevel = 1000;
// 100 ms at one level.
Bytes FlatWav() {
    return MakeWav(4410, [](int) { return kLevel; });
}
// 100 ms whose sample at frame f is f: the level heard tells how far the
// track has moved.
Bytes RampWav() {
    return MakeWav(4410, [](int f) { return f; });
}

Bytes ToneMp3() {
    std::ifstream in(std::string(TORVANE_TEST_DATA_DIR) + "/tone.mp3", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The left sample of the next mixed frame(s); mixing moves play positions on.
int MixLevel(int frames = 1) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    kit::SoundMix(out.data(), frames);
    return out[out.size() - 2];
}

class ShellSoundFixture : public ::testing::Test {
protected:
    ShellSoundFixture() {
        std::memset(seHandles, 0, sizeof seHandles);
        std::memset(musicHandles, 0, sizeof musicHandles);
        std::memset(musicLoaded, 0, sizeof musicLoaded);
    }
    void Write(const std::string& name, const Bytes& bytes) { game.WriteFile(name, bytes.data(), bytes.size()); }

    HeadlessGame game;
};

// A sound's handle and the numbers played with it cannot trade places: a
// call that gives them the wrong way round does not compile.
template <typename First, typename Second>
concept VolumeCall = requires(First first, Second second) { SetSoundHandleVolume(first, second); };
template <typename First, typename Second>
concept FrequencyCall = requires(First first, Second second) { SetSoundHandleFrequency(first, second); };
template <typename First, typename Second>
concept PlayCall = requires(First first, Second second) { PlaySoundHandle(first, second, 1); };
static_assert(VolumeCall<SoundHandle, int> && !VolumeCall<int, SoundHandle> && !VolumeCall<int, int>);
static_assert(FrequencyCall<SoundHandle, int> && !FrequencyCall<int, SoundHandle>);
static_assert(PlayCall<SoundHandle, int> && !PlayCall<int, SoundHandle>);

using ShellSoundEffects = ShellSoundFixture;
using ShellSoundMusic = ShellSoundFixture;

TEST_F(ShellSoundEffects, LoadTheUpperSetFirstAndLeaveMissingFilesFailed) {
    const int present[] = {0, 3, 9, 10, 50, 100, 107};
    for (int effect : present) {
        char name[32];
        std::snprintf(name, sizeof name, "se/se%03d.wav", effect);
        Write(name, FlatWav());
    }
    // Wrongly numbered files and effects outside the two loaded ranges.
    Write("se/se4.wav", FlatWav());
    Write("se/se05.wav", FlatWav());
    Write("se/se051.wav", FlatWav());
    Write("se/se108.wav", FlatWav());

    LoadSoundEffects();

    for (int effect = 0; effect < kSoundEffectSlots; ++effect) {
        bool loadedRange = effect <= 50 || (effect >= 100 && effect <= 107);
        bool exists = std::find(std::begin(present), std::end(present), effect) != std::end(present);
        int expected = !loadedRange ? 0 : exists ? 1 : -1;
        EXPECT_EQ(seHandles[effect] > 0 ? 1 : seHandles[effect], expected) << "effect " << effect;
    }
    // A fresh kit gives each load the lowest free slot (the handle's low
    // bits), so the slots show the order of loading.
    const int order[] = {100, 107, 0, 3, 9, 10, 50};
    for (int i = 1; i < 7; ++i)
        EXPECT_LT(seHandles[order[i - 1]] & 0xFFFF, seHandles[order[i]] & 0xFFFF) << order[i];
}

TEST_F(ShellSoundEffects, RepeatedEffectIsDampedUntilItFallsSilent) {
    Write("se/se007.wav", FlatWav());
    LoadSoundEffects();

    PlaySoundEffect(7, 0);
    EXPECT_EQ(MixLevel(), kLevel);
    Sleep(30);
    // Triggered while sounding: a second instance, and both go on at 50.
    PlaySoundEffect(7, 0);
    EXPECT_EQ(MixLevel(), 2 * kLevel * 50 / 255);
    Sleep(90);
    EXPECT_EQ(MixLevel(), kLevel * 50 / 255) << "the first instance ended, the second keeps 50";
    Sleep(100);
    EXPECT_EQ(IsSoundHandlePlaying(seHandles[7]), 0);
    PlaySoundEffect(7, 0);
    EXPECT_EQ(MixLevel(), kLevel);
}

TEST_F(ShellSoundEffects, MutedQuittingOrUnknownEffectsPlayNothing) {
    Write("se/se007.wav", FlatWav());
    Write("music/music01.mp3", FlatWav());
    LoadSoundEffects();
    // A loaded but stopped track right after the effect table: an effect
    // number past the table must not reach it.
    PlayMusic(1, 0);
    ASSERT_GT(musicHandles[0], 0);

    struct Case {
        const char* name;
        int effect, muted, quitFlag;
    };
    const Case cases[] = {
        {"muted", 7, 1, 0},
        {"quitting", 7, 0, 1},
        {"never loaded", 60, 0, 0},
        {"missing file", 8, 0, 0},
        {"past the table", kSoundEffectSlots, 0, 0},
        {"far past the table", INT_MAX, 0, 0},
        {"negative", -1, 0, 0},
        {"far negative", INT_MIN, 0, 0},
    };
    for (const Case& c : cases) {
        uiState.quitFlag = c.quitFlag;
        PlaySoundEffect(c.effect, c.muted);
        uiState.quitFlag = 0;
        EXPECT_EQ(MixLevel(), 0) << c.name;
        EXPECT_EQ(IsSoundHandlePlaying(seHandles[7]), 0) << c.name;
        EXPECT_EQ(IsSoundHandlePlaying(musicHandles[0]), 0) << c.name;
    }
}

TEST_F(ShellSoundMusic, TrackNumbersNameTheirFilesAndANewTrackFreesTheOld) {
    Write("music/music05.mp3", ToneMp3());
    Write("music/music12.mp3", ToneMp3());
    Write("music/music7.mp3", ToneMp3());

    PlayMusic(5, 0);
    SoundHandle first = musicHandles[0];
    EXPECT_GT(first, 0);
    EXPECT_EQ(musicLoaded[0], 1);
    EXPECT_EQ(settings.musicTrack, 5);
    EXPECT_EQ(IsSoundHandlePlaying(first), 0) << "loading does not start it";

    StartMusic(0);
    EXPECT_EQ(IsSoundHandlePlaying(first), 1);
    PlayMusic(12, 0);
    EXPECT_EQ(IsSoundHandlePlaying(first), -1) << "the previous track is freed";
    EXPECT_GT(musicHandles[0], 0);
    EXPECT_EQ(IsSoundHandlePlaying(musicHandles[0]), 0);
    EXPECT_EQ(settings.musicTrack, 12);

    // Below 10 the number takes two digits; a missing file leaves -1 but the
    // channel counts as loaded.
    PlayMusic(7, 0);
    EXPECT_EQ(musicHandles[0], -1);
    EXPECT_EQ(musicLoaded[0], 1);

    // The scene channel is not recorded in the settings.
    PlayMusic(5, 1);
    EXPECT_GT(musicHandles[1], 0);
    EXPECT_EQ(settings.musicTrack, 7);
}

TEST_F(ShellSoundMusic, MusicOffOrQuittingLoadsNothing) {
    Write("music/music05.mp3", ToneMp3());

    settings.musicOff = 1;
    PlayMusic(5, 0);
    EXPECT_EQ(settings.musicTrack, 5) << "recorded for when music is switched on";
    PlayMusic(5, 1);
    EXPECT_EQ(settings.musicTrack, 5);
    EXPECT_EQ(musicLoaded[0], 0);
    EXPECT_EQ(musicLoaded[1], 0);
    EXPECT_EQ(musicHandles[0], 0);
    EXPECT_EQ(musicHandles[1], 0);

    settings.musicOff = 0;
    uiState.quitFlag = 1;
    settings.musicTrack = 3;
    PlayMusic(5, 0);
    EXPECT_EQ(settings.musicTrack, 3);
    EXPECT_EQ(musicLoaded[0], 0);
    EXPECT_EQ(musicHandles[0], 0);
}

TEST_F(ShellSoundMusic, StartLoopsOnceAndLeavesASoundingTrackAlone) {
    Write("music/music01.mp3", FlatWav());
    PlayMusic(1, 0);

    settings.musicOff = 1;
    StartMusic(0);
    EXPECT_EQ(IsSoundHandlePlaying(musicHandles[0]), 0);

    settings.musicOff = 0;
    StartMusic(0);
    Sleep(250);
    EXPECT_EQ(IsSoundHandlePlaying(musicHandles[0]), 1) << "loops past its 100 ms";
    StartMusic(0);
    EXPECT_EQ(MixLevel(), kLevel) << "one instance, not a second layered over it";
}

TEST_F(ShellSoundMusic, FrequencyTunesTheChannelAndChannelZeroIsRecorded) {
    Write("music/music01.mp3", RampWav());
    PlayMusic(1, 0);
    PlayMusic(1, 1);

    // Set while music is off; heard once it is switched on and started.
    settings.musicOff = 1;
    SetMusicFrequency(88200, 0);
    EXPECT_EQ(settings.musicFrequency, 88200);
    SetMusicFrequency(22050, 1);
    EXPECT_EQ(settings.musicFrequency, 88200);

    settings.musicOff = 0;
    StartMusic(0);
    EXPECT_EQ(MixLevel(1001), 2000) << "twice the file's rate: two frames of the file per frame";
    StopSoundHandle(musicHandles[0]);
    StartMusic(1);
    EXPECT_EQ(MixLevel(1001), 500);
}

}  // namespace sound_test
