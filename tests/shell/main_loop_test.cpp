// The main loop's passes, the program's start-up and its end through the
// quit flag.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/start_up.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/driver/kit_session.h"

using testing_support::HeadlessGame;

namespace {

std::string passLog;

// Appends the number and a space, so Log(8), Log(9) and Log(13) in turn leave "8 9 13 ".
void Log(int state) { passLog += std::to_string(state) + " "; }

}  // namespace

// The passes here run stand-in handlers over an empty world: there is no
// world for the world check to hold on.
TEST(ShellMainLoop, HigherStatesRunInTheSamePassLowerOnesInTheNext) {
    HeadlessGame game;
    passLog.clear();
    SetStateHandler(GameState::battleSchedule, [] { Log(8); uiState.mainState = GameState::unitAction; });
    SetStateHandler(GameState::unitAction, [] { Log(9); uiState.mainState = GameState::warOutcome; });
    SetStateHandler(GameState::warOutcome, [] { Log(13); uiState.mainState = GameState::strategyTurn; });
    SetStateHandler(GameState::strategyTurn, [] { Log(1); uiState.quitFlag = 1; });
    uiState.mainState = GameState::battleSchedule;
    // The first pass runs handlers 8, 9 and 13 one after another. It returns 0 once warOutcome
    // hands over to strategyTurn, which waits for the next pass. The "| " marks where that pass
    // ended. The second pass runs 1, which sets the quit flag, so it returns -1.
    EXPECT_EQ(RunMainLoopPass(), 0);
    passLog += "| ";
    EXPECT_EQ(RunMainLoopPass(), -1);
    EXPECT_EQ(passLog, "8 9 13 | 1 ");
}

TEST(ShellMainLoop, LoopSetsTheSceneAndTheCurrentUnitBeforeAHandler) {
    HeadlessGame game;
    // It is static because a captureless lambda is needed as a StateHandler. record copies the
    // whole uiState as the handler sees it, so the test can check what the loop set just before
    // calling the handler.
    static UiState seen;
    auto record = [] { seen = uiState; uiState.mainState = 0; };
    const struct { int state; int scene; } cases[] = {
        {GameState::strategyTurn, kSceneStrategyMap}, {GameState::nextTurn, kSceneStrategyMap},
        {GameState::unitAction, kSceneBattleMap}, {GameState::mapTactic, kSceneBattleMap},
        {GameState::engagement, kSceneEngagement}};  // the engagement sets its own scene
    for (const auto& c : cases) {
        SetStateHandler(c.state, record);
        // Each case starts from values that the loop would visibly change: the engagement scene,
        // acting unit 17 and current unit 3. Only unitAction is expected to copy the acting unit
        // into currentUnit, and the engagement case expects its preset scene to stay.
        uiState.sceneKind = kSceneEngagement;
        uiState.actingUnit = 17;
        uiState.currentUnit = 3;
        uiState.mainState = c.state;
        RunMainLoopPass();
        EXPECT_EQ(seen.sceneKind, c.scene) << "state " << c.state;
        EXPECT_EQ(seen.currentUnit, c.state == GameState::unitAction ? 17 : 3) << "state " << c.state;
    }
}

TEST(ShellMainLoop, AQuitFlagStopsThePassAndAClosedWindowSetsIt) {
    HeadlessGame game;
    passLog.clear();
    SetStateHandler(GameState::battleSetup, [] {
        Log(7);
        uiState.quitFlag = 1;
        uiState.mainState = GameState::battleSchedule;
    });
    SetStateHandler(GameState::battleSchedule, [] { Log(8); });
    uiState.mainState = GameState::battleSetup;
    // battleSetup sets the quit flag and moves on to battleSchedule in the same step. The log
    // holding only "7 " shows that the flag stops the pass before the next handler runs.
    EXPECT_EQ(RunMainLoopPass(), -1);
    EXPECT_EQ(passLog, "7 ");

    // With the flag cleared, a close request alone must make the pass return -1 and raise the quit
    // flag itself.
    uiState.quitFlag = 0;
    uiState.mainState = 0;
    HeadlessRequestClose();
    EXPECT_EQ(RunMainLoopPass(), -1);
    EXPECT_EQ(uiState.quitFlag, 1);
}

TEST(ShellMainLoop, AStateThatNeitherMovesOnNorDrawsIsReportedAndLeftForTheTitle) {
    HeadlessGame game;
    // Clearing first leaves only the empty handler installed. It neither changes mainState nor
    // presents a frame.
    ClearStateHandlers();
    SetStateHandler(GameState::unificationEnding, [] {});
    uiState.mainState = GameState::unificationEnding;
    testing::internal::CaptureStderr();
    // The pass still returns 0. The checks below expect exactly one line on stderr with " 51 " in
    // it, and the state moved to titleFadeOut.
    EXPECT_EQ(RunMainLoopPass(), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(uiState.mainState, GameState::titleFadeOut);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(" 51 "), std::string::npos) << err;
}

TEST(ShellMainLoop, AFrameANewStateOrACallAgainIsNoStuckState) {
    HeadlessGame game;
    // Three ways a handler counts as making progress: presenting a frame, leaving for another
    // state that comes straight back in the same pass, or calling CallStateAgain. Each must leave
    // stderr empty and end back in strategyTurn.
    const struct { const char* what; StateHandler turn, next; } cases[] = {
        {"a frame only", [] { PresentScreen(); }, nullptr},
        {"there and back in one pass", [] { uiState.mainState = GameState::nextTurn; },
         [] { uiState.mainState = GameState::strategyTurn; }},
        {"called again", [] { CallStateAgain(); }, nullptr},
    };
    for (const auto& c : cases) {
        // This drops the previous case's handlers, so a nextTurn handler from one case cannot leak
        // into a later case that passes nullptr.
        ClearStateHandlers();
        SetStateHandler(GameState::strategyTurn, c.turn);
        SetStateHandler(GameState::nextTurn, c.next);
        uiState.mainState = GameState::strategyTurn;
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunMainLoopPass(), 0) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
        EXPECT_EQ(uiState.mainState, GameState::strategyTurn) << c.what;
    }
}

namespace {

// The master data files the start-up reads, at their sizes.
struct MasterFileSize {
    const char* name;
    size_t size;
};
// ApplicationRun writes each of these files as this many zero bytes, unless a MasterCut names it.
const MasterFileSize kMasterFiles[] = {
    {"data/data06.dat", 9664},  {"data/data07.dat", 26576}, {"data/data08.dat", 6464},
    {"data/data09.dat", 33936}, {"data/data10.dat", 6464},  {"data/data11.dat", 25856},
    {"data/data12.dat", 1664},  {"data/data13.dat", 17472}, {"mdata/mgxy.dat", 3872},
    {"mdata/mnem.dat", 1664},   {"data/anip00.dat", 100672},
};

// A cut master data file: the file's name and the bytes it keeps.
struct MasterCut {
    // A null name means no file is cut, and every master file is written at its full size.
    const char* name = nullptr;
    size_t size = 0;
};

// A run of the program from its start-up to its end on the headless backend, in a game folder
// holding the given settings file (none when bytes is negative) and blank
// master data files, one of them cut short when asked.
struct ApplicationRun {
    std::string folder = testing_support::MakeTempFolder();
    SettingsBlock settingsAtTitle{};
    int result = 0;
    int frames = 0;

    // The order matters. Globals are reset, the folders and files are written, the headless
    // backend and game folder are set, and the title handler is installed, all before
    // RunApplication. current is set just before the run because the static title handler can
    // reach this object only through it.
    ApplicationRun(const void* kanDat, int bytes, StateHandler title, MasterCut cut = {}) {
        testing_support::ResetGameGlobals();
        mkdir((folder + "/data").c_str(), 0755);
        mkdir((folder + "/mdata").c_str(), 0755);
        for (const MasterFileSize& file : kMasterFiles) {
            // The names are compared by content, so the cut's name must match the table entry
            // exactly.
            const bool isCut = cut.name != nullptr && std::string(cut.name) == file.name;
            // A cut size of 0 gives an empty vector. The file is still created, but it is left
            // empty because the write is skipped.
            const std::vector<char> zeros(isCut ? cut.size : file.size, 0);
            FILE* f = std::fopen((folder + "/" + file.name).c_str(), "wb");
            if (!zeros.empty()) std::fwrite(zeros.data(), 1, zeros.size(), f);
            std::fclose(f);
        }
        // A negative byte count writes no kan.dat at all. A count of 0 would write an empty one.
        if (bytes >= 0) {
            std::string dataDir = folder + "/data";
            FILE* f = std::fopen((dataDir + "/kan.dat").c_str(), "wb");
            std::fwrite(kanDat, 1, bytes, f);
            std::fclose(f);
        }
        SetKitBackend(kKitBackendHeadless);
        SetGameFolder(folder.c_str());
        // A null title keeps whatever titleScreen handler the reset left, which is the placeholder
        // that the window-closing test runs.
        if (title != nullptr) SetStateHandler(GameState::titleScreen, title);
        current = this;
        result = RunApplication();
        current = nullptr;
    }
    ~ApplicationRun() { testing_support::RemoveTree(folder); }

    static ApplicationRun* current;
    // Copies the settings as they stand when the title is reached, then ends the run through the
    // quit flag.
    static void RecordSettingsAndQuit() {
        current->settingsAtTitle = settings;
        uiState.quitFlag = 1;
    }
};
ApplicationRun* ApplicationRun::current = nullptr;

}  // namespace

TEST(ShellStartUp, SettingsFileKeepsScreenAndMusicChoicesButNotTheSwitches) {
    // The file sets most flags to 1. The checks below show which of its values survive start-up
    // and which start-up forces to a fixed value for every run.
    int32_t file[22] = {1, 1, 1, 1, 1, 1, 0, 1, 7, 55000, 1, 1, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    ApplicationRun run(file, sizeof file, ApplicationRun::RecordSettingsAndQuit);
    EXPECT_EQ(run.result, 0);
    const SettingsBlock& s = run.settingsAtTitle;
    EXPECT_EQ(s.windowed, 1);
    EXPECT_EQ(s.colorDepth, 1);
    EXPECT_EQ(s.noSceneZoom, 1);
    EXPECT_EQ(s.musicTrack, 7);
    EXPECT_EQ(s.musicFrequency, 55000);
    EXPECT_EQ(s.noMouseWarp, 1);
    EXPECT_EQ(s.reserved12[9], 9);
    // Forced for every run.
    EXPECT_EQ(s.musicOff, 0);
    EXPECT_EQ(s.soundEffectsOff, 0);
    EXPECT_EQ(s.skipInterludes, 0);
    EXPECT_EQ(s.comBattleView, 1);
    EXPECT_EQ(s.noInterceptQuestion, 0);
    EXPECT_EQ(s.skipMapAnimations, 0);
}

TEST(ShellStartUp, MissingOrShortSettingsFileLeavesTheRestZero) {
    {
        ApplicationRun run(nullptr, -1, ApplicationRun::RecordSettingsAndQuit);
        EXPECT_EQ(run.result, 0);
        // With no file, every field read from it stays 0. comBattleView still comes out 1 because
        // start-up forces it.
        EXPECT_EQ(run.settingsAtTitle.windowed, 0);  // full screen
        EXPECT_EQ(run.settingsAtTitle.colorDepth, 0);  // 16 bits
        EXPECT_EQ(run.settingsAtTitle.comBattleView, 1);
        EXPECT_EQ(run.settingsAtTitle.noMouseWarp, 0);
    }
    {
        // Two whole ints and half of a third.
        unsigned char bytes[10] = {1, 0, 0, 0, 1, 0, 0, 0, 5, 0};
        // Only the two whole ints are taken. The trailing half int holding 5 is not read, so every
        // field from the third on stays 0.
        ApplicationRun run(bytes, sizeof bytes, ApplicationRun::RecordSettingsAndQuit);
        EXPECT_EQ(run.settingsAtTitle.windowed, 1);
        EXPECT_EQ(run.settingsAtTitle.colorDepth, 1);
        EXPECT_EQ(run.settingsAtTitle.musicOff, 0);
        EXPECT_EQ(run.settingsAtTitle.musicTrack, 0);
    }
}

// The screen mode asked of the kit: 640 x 480 at 16 bits for colour depth 0
// (also with no settings file), else at 32 bits. The kit keeps its back
// screen at 32 bits either way, which shows every colour a 16-bit screen can.
TEST(ShellStartUp, TheScreenModeAsksSixteenBitsForColourDepthZeroElseThirtyTwo) {
    struct Case {
        const char* what;
        int bytes;  // of the settings file; -1 none
        int32_t colorDepth;
        int expectedDepth;
    };
    const Case cases[] = {
        {"no settings file", -1, 0, 16},
        {"colour depth 0", 8, 0, 16},
        {"colour depth 1", 8, 1, 32},
    };
    for (const Case& c : cases) {
        // Two ints: the first is 1, the second is the case's colour depth. An 8-byte case writes
        // both; the -1 case writes no file, so the array is ignored.
        const int32_t file[2] = {1, c.colorDepth};
        ApplicationRun run(file, c.bytes, ApplicationRun::RecordSettingsAndQuit);
        EXPECT_EQ(run.result, 0) << c.what;
        EXPECT_EQ(ScreenModeColourDepth(), c.expectedDepth) << c.what;
    }
}

// Playing on blank skills, items and formations would lose the game: a
// master data file cut short (or missing) shows its message and the program
// ends with the entry's failure, exit code 1, before the title.
TEST(ShellStartUp, AMasterDataFileCutShortEndsTheProgramAfterItsMessage) {
    struct Case {
        MasterCut cut;
        const char* message;
    };
    // Cuts range from losing most of the file, to an empty file, to one byte short of 100672. The
    // last shows that a single missing byte is enough to stop the start-up.
    const Case cases[] = {
        {{"data/data06.dat", 4000}, "06ファイルがありません"},
        {{"data/data11.dat", 0}, "11ファイルがありません"},
        {{"data/anip00.dat", 100671}, "ファイルがありません"},
    };
    for (const Case& c : cases) {
        // These are static so the captureless frame hook and title lambdas can reach them. They
        // are reset at the top of each case.
        static bool shown;
        static const char* message;
        static bool titleReached;
        shown = false;
        message = c.message;
        titleReached = false;
        // Checked on every drawn frame. Once the message text has been seen, shown stays true.
        HeadlessSetFrameHook([](void*) { shown = shown || HeadlessFindText(message) != nullptr; }, nullptr);
        ApplicationRun run(nullptr, -1, [] { titleReached = true; uiState.quitFlag = 1; }, c.cut);
        HeadlessSetFrameHook(nullptr, nullptr);
        EXPECT_EQ(run.result, -1) << c.cut.name;
        EXPECT_TRUE(shown) << c.cut.name;
        EXPECT_FALSE(titleReached) << c.cut.name;
        // The failed start-up must also shut the kit down.
        EXPECT_EQ(IsKitRunning(), 0) << c.cut.name;
    }
}

TEST(ShellStartUp, TitlePlaceholderEndsWithinAFrameOfTheWindowClosing) {
    // Static so the captureless hook can write it. It stays -1 if frame 3 is never drawn.
    static int framesAtClose = -1;
    HeadlessSetFrameHook(
        [](void*) {
            // Closing on the third frame means the default title, with no handler installed, must
            // end with result 0 and the quit flag set.
            if (HeadlessFrameCount() == 3) {
                framesAtClose = HeadlessFrameCount();
                HeadlessRequestClose();
            }
        },
        nullptr);
    ApplicationRun run(nullptr, -1, nullptr);
    HeadlessSetFrameHook(nullptr, nullptr);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(framesAtClose, 3);
    EXPECT_EQ(uiState.quitFlag, 1);
    EXPECT_EQ(IsKitRunning(), 0);
}

TEST(ShellStartUp, KitThatCannotStartMakesTheStartUpReturnMinusOne) {
    testing_support::ResetGameGlobals();
    // Pointing the font file at a path that does not exist makes the kit fail to start. StartShell
    // must then return -1 after writing exactly one line to stderr.
    setenv("TORVANE_FONT_FILE", "/nonexistent/font.ttf", 1);
    SetKitBackend(kKitBackendHeadless);
    testing::internal::CaptureStderr();
    int result = StartShell();
    std::string err = testing::internal::GetCapturedStderr();
    // Unset before the checks so that later tests load the default font even if an expectation
    // fails.
    unsetenv("TORVANE_FONT_FILE");
    EXPECT_EQ(result, -1);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}
