// The save and load screens: the slot window, a save into the chosen slot,
// and a load that opens the game on the player's castle.
#include "frontend/saved_games_screen.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"

namespace {

namespace fs = std::filesystem;
using testing_support::DrawnAt;
using testing_support::HeadlessGame;
using testing_support::ScreenScript;
using testing_support::TestWorld;

// Covers the save and load screens over a small TestWorld: a save into slot 2 with its date drawn
// without leading zeros, grey buttons for empty slots in load mode, a load that restores saved
// castle gold and centres the view on the player, and the map wipe running before the saved music
// loads. SetUp turns file syncing off and skips interludes; TearDown turns syncing back on and
// clears the frame hook and the headless local time. TextAtOrNone gives the text drawn at a point,
// or "(none)", so an empty spot shows as a readable mismatch.
std::string TextAtOrNone(int x, int y) {
    const DrawnText* t = DrawnAt(x, y);
    return t != nullptr ? t->text : "(none)";
}

// Screen colour from components, for comparing with the colours of drawn texts.
int Rgb(int r, int g, int b) { return MakeScreenColor(r, g, b); }

class SavedGamesScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The disk flushes cost time and prove nothing on a test's folder.
        SetFileSyncEnabled(0);
        HeadlessSetRasterizing(0);
        settings.skipInterludes = 1;
        playClock = PlayClock{2026, 1, 3, 9, 5, 1};
    }
    void TearDown() override {
        SetFileSyncEnabled(1);
        HeadlessSetFrameHook(nullptr, nullptr);
        LocalTime none{};
        HeadlessSetLocalTime(&none);
    }

    // Checks a path relative to this test's game folder.
    bool Exists(const std::string& name) const { return fs::exists(game_.Folder() + "/" + name); }

    // The player, a daimyo, at a castle in the east; a retainer at a castle
    // in the west.
    void BuildSmallWorld() {
        // The east castle at 1000, 600 is the player's; the load test centres the view on these
        // coordinates.
        const int house = world_.AddHouse("鷲尾");
        east_ = world_.AddCastle(house, scaleMedium, 1000, 600, "東城");
        const int west = world_.AddCastle(house, scaleMedium, 400, 300, "西城");
        player_ = world_.AddPerson(house, east_, statusDaimyo);
        world_.AddPerson(house, west, statusCastleLord, {.superior = player_});
        world_.SetPlayer(player_);
    }

    HeadlessGame game_;
    TestWorld world_;
    int east_ = 0, player_ = 0;
};

// With the headless local time set, the test clicks slot 2's button, confirms and dismisses the
// notice, then reads the row. Year, separators, month, day, hour and minute are drawn as separate
// texts at fixed x positions, without padding: 1 and 3, not 01 and 03.
TEST_F(SavedGamesScreenTest, SaveScreenWritesTheChosenSlotAndShowsItsDateWithoutLeadingZeros) {
    BuildSmallWorld();
    uiState.mainState = GameState::strategyTurn;
    LocalTime now{2026, 1, 6, 3, 9, 5, 0, 0};
    HeadlessSetLocalTime(&now);
    playClock = PlayClock{0, 0, 0, 0, 0, 1};

    // Slot rows start at y 152 and are 30 apart.
    const int row = 152 + 30 * 1;  // slot 2
    std::string before2, after[8];
    int afterColour = 0;
    ScreenScript script;
    // "----" marks an empty slot; the button is clicked 7 pixels below the row's text y.
    script.WaitText("----")
        .Do([&] { before2 = TextAtOrNone(280, row); })
        .ClickAt(228, row + 7)
        .WaitText("この場所に記録しますか？")
        .Frames(2)
        .Click("はい")
        .WaitText("セーブしました")
        .Frames(2)
        .ClickAt(320, 240)
        .WaitText("2026")
        .Do([&] {
            // The x positions of the eight date pieces along the row.
            const int xs[8] = {280, 310, 320, 335, 345, 370, 385, 395};
            for (int i = 0; i < 8; ++i) after[i] = TextAtOrNone(xs[i], row);
            afterColour = DrawnAt(280, row)->colour;
        })
        .Frames(2)
        .ClickAt(600, 400, 1);
    script.Start();
    ShowSaveScreen();
    EXPECT_TRUE(script.Finished()) << script.Failure();

    EXPECT_EQ(before2, "----");
    EXPECT_EQ(after[0], "2026");
    EXPECT_EQ(after[1], "/");
    EXPECT_EQ(after[2], "1");
    EXPECT_EQ(after[3], "/");
    EXPECT_EQ(after[4], "3");
    EXPECT_EQ(after[5], "9");
    EXPECT_EQ(after[6], ":");
    EXPECT_EQ(after[7], "5");
    EXPECT_EQ(afterColour, Rgb(50, 50, 50));
    // The second slot writes into savedata/save1, and no save1.new folder may be left behind.
    EXPECT_TRUE(Exists("savedata/save1/save23.dat"));
    EXPECT_FALSE(Exists("savedata/save1.new"));
}

// Draws the slot buttons straight from headers in load mode. The empty slot 0 at y 152 is grey. A
// header with flag 1 is drawn in ink with its year. A flag below 1 keeps the ink but shows dashes.
// The row at y 302 shows the number 6 for index 5.
TEST_F(SavedGamesScreenTest, InTheLoadModeAnEmptySlotsButtonIsGrey) {
    SaveSlotHeader headers[kSlotHeadersRead] = {};
    headers[3] = SaveSlotHeader{1, 2025, 12, 31, 23, 59, {}};
    headers[4] = SaveSlotHeader{-1, 2025, 12, 31, 23, 59, {}};
    PollInput();
    DrawSaveSlotButtons(headers, 0, slotButtonsLoad);
    PresentScreen();
    EXPECT_EQ(DrawnAt(220, 152)->colour, Rgb(100, 100, 100));
    EXPECT_EQ(DrawnAt(220, 242)->colour, Rgb(50, 50, 50));
    EXPECT_EQ(DrawnAt(220, 272)->colour, Rgb(50, 50, 50));
    EXPECT_EQ(TextAtOrNone(280, 242), "2025");
    EXPECT_EQ(TextAtOrNone(280, 272), "----") << "a flag below 1 shows dashes";
    EXPECT_EQ(TextAtOrNone(250, 302), "6");
}

// The game is saved with gold 4321, the gold is changed to 1, and the second slot is loaded. The
// first click, at y 159, hits the empty first slot and must do nothing.
TEST_F(SavedGamesScreenTest, LoadScreenLoadsTheChosenSlotAndCentresTheViewOnThePlayer) {
    BuildSmallWorld();
    castles[east_].gold = 4321;
    uiState.strategyZoom = mapZoomHalf;
    ASSERT_EQ(WriteSaveSlot(1), saveDone);

    castles[east_].gold = 1;
    uiState.mainState = GameState::nextTurn;
    uiState.strategyScrollX = uiState.strategyScrollY = 0;

    ScreenScript script;
    script.WaitText("記録")
        .ClickAt(228, 159)  // slot 1 is empty: its button does nothing
        .Frames(2)
        .ClickAt(228, 189)
        .WaitText("この記録を読み込みますか？")
        .Frames(2)
        .Click("はい");
    script.Start();
    EXPECT_EQ(ShowLoadScreen(), 1);
    EXPECT_TRUE(script.Finished()) << script.Failure();

    EXPECT_EQ(castles[east_].gold, 4321);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
    // The view centres on the player's castle at the half scale.
    EXPECT_EQ(uiState.strategyScrollX, 1000 / 2 - 320);
    EXPECT_EQ(uiState.strategyScrollY, 600 / 2 - 240);
}

}  // namespace

namespace {

// Saved with music on and track 7, then loaded with no music loaded. Two frames after はい the wipe
// is running and the music must still be unloaded; after the screen returns it is loaded, and the
// track is the saved 7.
TEST_F(SavedGamesScreenTest, TheOldViewIsWipedOutBeforeTheSavedGamesMusicIsLoaded) {
    BuildSmallWorld();
    settings.musicOff = 0;
    settings.musicTrack = 7;
    // The saved game's own switch lets the wipe show its frames.
    settings.skipInterludes = 0;
    ASSERT_EQ(WriteSaveSlot(1), saveDone);

    // No music on the running game.
    musicLoaded[0] = 0;
    uiState.mainState = GameState::nextTurn;
    int loadedDuringWipe = -1;
    ScreenScript script;
    script.WaitText("記録")
        .ClickAt(228, 189)
        .WaitText("この記録を読み込みますか？")
        .Frames(2)
        .Click("はい")
        .Frames(2)
        .Do([&loadedDuringWipe] { loadedDuringWipe = musicLoaded[0]; });
    script.Start();
    EXPECT_EQ(ShowLoadScreen(), 1);
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(loadedDuringWipe, 0);
    EXPECT_EQ(musicLoaded[0], 1);
    EXPECT_EQ(settings.musicTrack, 7);
}

}  // namespace
