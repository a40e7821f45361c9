// The environment settings screen: the five switches, the music of channel 0,
// the ways it closes, and a change carried by a saved game.
#include "frontend/environment_settings_screen.h"
#include "shell/settings.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/saved_games.h"

namespace environment_settings_screen_test {

using testing_support::ToneWav;

namespace fs = std::filesystem;
using testing_support::ColourAt;
using testing_support::ExpectTexts;
using testing_support::HeadlessGame;
using testing_support::LastFrame;
using testing_support::ScreenScript;
using testing_support::TestWorld;
using testing_support::TextAt;
using testing_support::U;

// Drives the environment settings window headlessly: a ScreenScript queues clicks, waits and
// checks, and Run starts it and calls ShowEnvironmentSettings, which loops over frames until a
// right click or a closed window ends it. SetUp puts the shell on the strategy map during a turn,
// in window mode at 32 bits, with every switch at 0. kRows ties each label to its SettingsBlock
// field, its row y and its words in stepping order, so one loop can step every switch and check
// the word at x 360. kInk is the colour of value text that is not lit.
const int kInk = 0x323232;  // (50, 50, 50)
const int kAway = 600;      // a point on no label of the window

// One switch: the label that is clicked, a pointer-to-member so loops read and write the field as
// settings.*field, the y of its row, and the words shown for values 0, 1 and 2 in that order.
struct Row {
    const char* label;
    int32_t SettingsBlock::*field;
    int y;
    std::vector<const char*> words;
};

// Rows run top to bottom 20 pixels apart; comBattleView is the only switch with three words.
const Row kRows[] = {
    {"音楽", &SettingsBlock::musicOff, 190, {"演奏", "無音"}},
    {"効果音", &SettingsBlock::soundEffectsOff, 210, {"鳴らす", "無音"}},
    {"幕間処理", &SettingsBlock::skipInterludes, 230, {"する", "しない"}},
    {"COM戦闘表示", &SettingsBlock::comBattleView, 250, {"詳細", "簡易", "非表示"}},
    {"マウス移動", &SettingsBlock::noMouseWarp, 270, {"可", "不可"}},
};

class EnvironmentSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessSetRasterizing(0);
        // The close test needs the strategy map behind the window, since it checks that the map
        // scrolls while the window is up.
        uiState.sceneKind = kSceneStrategyMap;
        uiState.mainState = GameState::strategyTurn;
        // A run in window mode at 32 bits, every switch at its first value.
        settings.windowed = 1;
        settings.colorDepth = 1;
        // Each of the five switches is reset through its member pointer, so every test starts at
        // the first word.
        for (const Row& row : kRows) settings.*row.field = 0;
    }
    // Clears the script's frame hook and every held button, then polls once so no press left by a
    // script carries into the next test.
    void TearDown() override {
        HeadlessSetFrameHook(nullptr, nullptr);
        HeadlessSetButtons(0);
        PollInput();
    }

    // Runs the screen under the script; the screen must return.
    void Run(ScreenScript& script) {
        // Start arms the script before the screen's own loop begins; after the screen returns,
        // Finished tells whether every step ran, and the hook is dropped so later calls draw
        // without it.
        script.Start();
        ShowEnvironmentSettings();
        EXPECT_TRUE(script.Finished()) << script.Failure();
        HeadlessSetFrameHook(nullptr, nullptr);
    }

    HeadlessGame game_;
    TestWorld world_;
};

// Three switches start away from 0 to check the opening words; then each row is set to 0 and
// clicked once more than it has words. With two words the readings are 0, 1, 0 and the third click
// leaves 1; with three they are 0, 1, 2, 0 and the fourth leaves 1. So every field ends at 1.
TEST_F(EnvironmentSettingsTest, EachSwitchStepsWrapsAndShowsItsWordBesideItsLabel) {
    settings.musicOff = 1;
    settings.skipInterludes = 1;
    settings.comBattleView = 2;
    std::vector<std::vector<std::string>> seen(std::size(kRows));
    ScreenScript script;
    // The pointer is moved off every label so none is lit while the layout is checked; the last
    // label appearing means the window is fully drawn.
    script.MoveTo(kAway, kAway).WaitText("マウス移動").Frames(1).Do([] {
        ExpectTexts({{"音楽", 230, 190}, {"無音", 360, 190}, {"効果音", 230, 210},
                     {"鳴らす", 360, 210}, {"幕間処理", 230, 230}, {"しない", 360, 230},
                     {"COM戦闘表示", 230, 250}, {"非表示", 360, 250}, {"マウス移動", 230, 270},
                     {"可", 360, 270}},
                    50, 50, 50, "the window as it opens");
    });
    for (size_t r = 0; r < std::size(kRows); ++r) {
        const Row& row = kRows[r];
        // The reset happens inside the script, so each row starts at its first word whatever value
        // the test opened with.
        script.Do([&row] { settings.*row.field = 0; }).Frames(2);
        // A reading comes before each click, so seen[r] holds every word once and then the first
        // word again.
        for (size_t step = 0; step <= row.words.size(); ++step) {
            script.Do([&seen, &row, r] { seen[r].push_back(TextAt(LastFrame(), 360, row.y)); });
            script.Click(row.label).Frames(2);
        }
        // The label under the pointer is lit; the value beside it keeps the ink.
        script.Do([&row] { EXPECT_EQ(ColourAt(LastFrame(), 360, row.y), kInk) << row.label; });
    }
    // Button 1 is the right click, which closes the screen.
    script.ClickAt(kAway, kAway, 1);
    Run(script);

    for (size_t r = 0; r < std::size(kRows); ++r) {
        const Row& row = kRows[r];
        std::vector<std::string> expected;
        // Builds the expected sequence, every word then the first again, to match the wrap seen on
        // screen.
        for (const char* word : row.words) expected.push_back(U(word));
        expected.push_back(U(row.words[0]));
        EXPECT_EQ(seen[r], expected) << U(row.label);
        EXPECT_EQ(settings.*row.field, 1) << U(row.label) << ": one step past the wrap";
    }
    // Stepping the switches must leave the screen-mode fields as SetUp set them.
    EXPECT_EQ(settings.windowed, 1);
    EXPECT_EQ(settings.colorDepth, 1);
}

// Values with no word (7 and -2) draw nothing at x 360, and one click sets each of them to 0
// rather than to the next number.
TEST_F(EnvironmentSettingsTest, AValueNoStepGivesShowsNoWordAndStartsAgainAtTheFirst) {
    settings.comBattleView = 7;
    settings.noMouseWarp = -2;
    ScreenScript script;
    script.MoveTo(kAway, kAway).WaitText("マウス移動").Frames(1).Do([] {
        EXPECT_EQ(TextAt(LastFrame(), 360, 250), "(nothing)");
        EXPECT_EQ(TextAt(LastFrame(), 360, 270), "(nothing)");
    });
    script.Click("COM戦闘表示").Frames(2).Click("マウス移動").Frames(2).ClickAt(kAway, kAway, 1);
    Run(script);
    EXPECT_EQ(settings.comBattleView, 0);
    EXPECT_EQ(settings.noMouseWarp, 0);
}

// Track 2 is started at 22050 Hz, then the music label is clicked twice: off must silence channel
// 0, and on must reload track 2 under a new handle, while settings keep the track and frequency.
TEST_F(EnvironmentSettingsTest, MusicOffStopsChannelZeroAndOnRestartsTheLastTrackAtItsFrequency) {
    // Only the last track is on disk: any other track would not sound.
    const std::vector<char> tone = ToneWav();
    game_.WriteFile("music/music02.mp3", tone.data(), tone.size());
    PlayMusic(2, 0);
    StartMusic(0);
    SetMusicFrequency(22050, 0);
    ASSERT_EQ(IsSoundHandlePlaying(musicHandles[0]), 1);
    // Kept to show that switching on loads a fresh handle instead of resuming this one.
    const int firstHandle = musicHandles[0];

    // Both start at -1, so a step that never ran fails against the expected 0 or 1.
    int silentOff = -1, soundingOn = -1;
    ScreenScript script;
    script.WaitText("音楽").Click("音楽").Frames(2).Do([&] {
        silentOff = IsSoundHandlePlaying(musicHandles[0]);
        EXPECT_EQ(settings.musicOff, 1);
    });
    script.Click("音楽").Frames(2).Do([&] {
        soundingOn = IsSoundHandlePlaying(musicHandles[0]);
        EXPECT_EQ(settings.musicOff, 0);
    });
    script.ClickAt(kAway, kAway, 1);
    Run(script);

    EXPECT_EQ(silentOff, 0) << "switched off, channel 0 falls silent";
    EXPECT_EQ(soundingOn, 1) << "switched on, the last track sounds again";
    EXPECT_NE(musicHandles[0], firstHandle) << "the track is loaded afresh";
    EXPECT_EQ(settings.musicTrack, 2);
    EXPECT_EQ(settings.musicFrequency, 22050);
}

// Both ways of closing run against a settings file written to the folder; after each, the settings
// block must be byte-identical, and at the end the file on disk must be unchanged.
TEST_F(EnvironmentSettingsTest, ClosesOnARightClickOrAQuitWithoutTouchingTheSettingsFile) {
    // Twelve words are given and the other ten are zero; the contents matter only as the bytes
    // compared after both runs.
    const int32_t fileWords[22] = {0, 0, 1, 1, 0, 1, 2, 0, 3, 11025, 0, 1};
    game_.WriteFile("data/kan.dat", fileWords, sizeof fileWords);
    const SettingsBlock before = settings;
    // Full zoom at scroll 0, so any scrolling while the window is open shows as a positive
    // strategyScrollX.
    uiState.strategyZoom = mapZoomFull;
    uiState.strategyScrollX = 0;
    uiState.strategyScrollY = 0;
    struct Case {
        const char* what;
        bool quit;
    };
    for (const Case c : {Case{"right click", false}, Case{"window closed", true}}) {
        uiState.quitFlag = 0;
        ScreenScript script;
        // The right key is held for 3 frames with the pointer off the labels; the map behind the
        // window must scroll.
        script.WaitText("音楽").MoveTo(kAway, 300).HoldKey(kScanRight).Frames(3).ReleaseKey(kScanRight);
        if (c.quit) {
            script.CloseWindow();
        } else {
            script.ClickAt(kAway, 300, 1);
        }
        Run(script);
        EXPECT_EQ(uiState.quitFlag, c.quit ? 1 : 0) << c.what;
        EXPECT_GT(uiState.strategyScrollX, 0) << c.what << ": the map scrolls behind the window";
        // The whole struct is compared by memcmp, padding included.
        EXPECT_EQ(std::memcmp(&settings, &before, sizeof settings), 0) << c.what;
    }
    // Reads the file back whole; its size and bytes must equal what was written.
    std::ifstream in(game_.Folder() + "/data/kan.dat", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), sizeof fileWords);
    EXPECT_EQ(std::memcmp(bytes.data(), fileWords, sizeof fileWords), 0);
}

// Each label is clicked once and COM戦闘表示 once more, so comBattleView reaches 2; the game is saved
// to slot 3, settings are reset as a fresh full-screen run would have them, and the game is
// loaded. Every switch must come from the save, while windowed and colorDepth keep the fresh 0.
TEST_F(EnvironmentSettingsTest, AChangeTravelsInASavedGameButNotTheScreenMode) {
    SetFileSyncEnabled(0);
    // Creates the save folders the slot writer expects to exist.
    for (int k = 0; k < kSaveSlots; ++k) {
        fs::create_directories(game_.Folder() + "/savedata/save" + std::to_string(k));
    }
    ScreenScript script;
    script.WaitText("音楽");
    for (const Row& row : kRows) script.Click(row.label).Frames(2);
    script.Click("COM戦闘表示").Frames(2).ClickAt(kAway, kAway, 1);
    Run(script);
    const SettingsBlock changed = settings;
    EXPECT_EQ(changed.comBattleView, 2);
    ASSERT_EQ(WriteSaveSlot(3), saveDone);

    // The program ends; the next run, full screen at 16 bits, starts from the
    // start-up values and loads the game.
    settings = SettingsBlock{};
    // This start-up value differs from the saved 2, so the check below shows that the load
    // replaced it.
    settings.comBattleView = 1;
    ASSERT_EQ(ReadSavedTables(3), saveDone);
    SetFileSyncEnabled(1);

    for (const Row& row : kRows) {
        EXPECT_EQ(settings.*row.field, changed.*row.field) << U(row.label);
    }
    EXPECT_EQ(settings.windowed, 0) << "the running screen mode stays";
    EXPECT_EQ(settings.colorDepth, 0);
}

}  // namespace environment_settings_screen_test
