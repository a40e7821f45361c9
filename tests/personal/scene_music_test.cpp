// A conversation scene's own music over the map music, heard through the
// headless kit's mixer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "personal/castle_knowledge.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_sounds.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/house.h"

namespace {

using Bytes = testing_support::SoundBytes;

// 100 ms whose sample at frame f is f: the level heard tells how far the
// track has played.
Bytes RampWav() {
    return testing_support::MakeWav(4410, [](int f) { return f; });
}

int MixLevel(int frames = 1) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    kit::SoundMix(out.data(), frames);
    return out[out.size() - 2];
}

class SceneMusicTest : public ::testing::Test {
protected:
    SceneMusicTest() {
        std::memset(musicHandles, 0, sizeof musicHandles);
        std::memset(musicLoaded, 0, sizeof musicLoaded);
        Bytes ramp = RampWav();
        game.WriteFile("music/music03.mp3", ramp.data(), ramp.size());
        game.WriteFile("music/music10.mp3", ramp.data(), ramp.size());
    }
    void StartMapMusic() {
        PlayMusic(3, 0);
        StartMusic(0);
        MixLevel(1000);
    }

    testing_support::HeadlessGame game;
};

TEST_F(SceneMusicTest, TheSceneTrackReplacesTheMapMusicWhichRestartsFromItsBeginningAfterwards) {
    StartMapMusic();
    SoundHandle map = musicHandles[0];

    SwitchSceneMusic(0, 10);
    EXPECT_EQ(IsSoundHandlePlaying(map), 0);
    SoundHandle scene = musicHandles[1];
    EXPECT_EQ(IsSoundHandlePlaying(scene), 1);
    EXPECT_EQ(settings.musicTrack, 3) << "the map's track stays recorded";

    SwitchSceneMusic(1, 0);
    EXPECT_EQ(IsSoundHandlePlaying(scene), -1) << "the scene track is freed";
    EXPECT_EQ(musicLoaded[1], 0);
    EXPECT_EQ(IsSoundHandlePlaying(map), 1);
    EXPECT_LT(MixLevel(), 10) << "from the start, not where it stopped";
}

TEST_F(SceneMusicTest, EndingASceneThatPlayedNoMusicStillRestartsTheMapMusic) {
    StartMapMusic();
    StopSoundHandle(musicHandles[0]);

    SwitchSceneMusic(1, 0);
    EXPECT_EQ(IsSoundHandlePlaying(musicHandles[0]), 1);
    EXPECT_LT(MixLevel(), 10);
}

TEST_F(SceneMusicTest, WithMusicOffOrAnUnknownModeNothingChanges) {
    StartMapMusic();
    SoundHandle map = musicHandles[0];
    struct Case {
        int musicOff, mode;
    } cases[] = {{1, 0}, {1, 1}, {0, 2}, {0, -1}};
    for (const Case& c : cases) {
        settings.musicOff = c.musicOff;
        SwitchSceneMusic(c.mode, 10);
        EXPECT_EQ(IsSoundHandlePlaying(map), 1) << c.musicOff << " " << c.mode;
        EXPECT_EQ(musicLoaded[1], 0) << c.musicOff << " " << c.mode;
    }
    settings.musicOff = 0;
}

// The rule that reveals the map: every house in play knows every castle for
// good; the row of no house and the column of no castle stay as they were.
TEST(RevealAllCastlesTest, EveryHouseKnowsEveryCastleButTheEmptyRowAndColumnStay) {
    testing_support::TestWorld world;
    castleKnowledge[0][5] = 2;
    castleKnowledge[7][0] = 4;
    castleKnowledge[kLastHouse][kLastCastle] = 1;
    RevealAllCastles();
    EXPECT_EQ(castleKnowledge[1][1], kFullyKnown);
    EXPECT_EQ(castleKnowledge[kLastHouse][kLastCastle], kFullyKnown);
    EXPECT_EQ(castleKnowledge[200][5], kFullyKnown);
    EXPECT_EQ(castleKnowledge[0][5], 2);
    EXPECT_EQ(castleKnowledge[7][0], 4);
    EXPECT_EQ(castleKnowledge[0][1], 0);
}

}  // namespace
