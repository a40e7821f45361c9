// The input tables' hold-off rules, the frame clock and the cursor.
#include <gtest/gtest.h>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"

using testing_support::HeadlessGame;

namespace input_test {

// One frame's worth of input: what is held when the frame polls, then the
// edge test the screen makes.
int PollAndTest(bool held, bool mouse) {
    if (mouse) {
        HeadlessSetButtons(held ? kMouseLeft : 0);
    } else {
        HeadlessSetKey(kReturnScan, held ? 1 : 0);
    }
    PollInput();
    return mouse ? IsMouseButtonPressed(0, kPressEdge) : IsKeyPressed(keyReturn, kPressEdge);
}

TEST(ShellInput, EdgePressIsRefusedUntilTheControlIsSeenUp) {
    struct Case {
        const char* name;
        bool mouse;
        std::vector<bool> held;       // held at each frame's poll
        std::vector<int> accepted;    // edge test result of each frame
    };
    const Case cases[] = {
        // Held down: accepted once.
        {"key held", false, {true, true, true}, {1, 0, 0}},
        {"button held", true, {true, true, true}, {1, 0, 0}},
        // Tapped, released for one poll, pressed again.
        {"key tapped", false, {true, false, true}, {1, 0, 1}},
        // The button pressed again after it was seen up is a new press: it
        // counts at once.
        {"button tapped", true, {true, false, true}, {1, 0, 1}},
        {"button tapped, up two polls", true, {true, false, false, true}, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        for (size_t frame = 0; frame < c.held.size(); ++frame) {
            EXPECT_EQ(PollAndTest(c.held[frame], c.mouse), c.accepted[frame])
                << c.name << ", frame " << frame;
        }
    }
}

// What the player does between one frame and the next, made from the frame
// hook as a window's events would be, so it reaches the game at the next pump.
enum Between { kNothing, kTap, kDown, kUp, kTwoDigitTaps };
struct BetweenFrames {
    Between what = kNothing;
    bool mouse = false;  // the left button, else RETURN
};

void MakeBetweenFrames(void* user) {
    const BetweenFrames& b = *static_cast<BetweenFrames*>(user);
    if (b.what == kTwoDigitTaps) {
        for (int scan : {0x02, 0x03}) {  // digits 1 and 2
            HeadlessSetKey(scan, 1);
            HeadlessSetKey(scan, 0);
        }
        HeadlessSetKey(0x04, 1);  // digit 3, held
        return;
    }
    for (Between step : {kDown, kUp}) {
        if (b.what != step && b.what != kTap) continue;
        const int down = step == kDown ? 1 : 0;
        if (b.mouse)
            HeadlessSetButtons(down ? kMouseLeft : 0);
        else
            HeadlessSetKey(kReturnScan, down);
    }
}

// A key or a click pressed and let go between two polls is one press at the
// next poll (to the edge and the level test alike) and none after it, frame
// after frame; a held key or button is accepted once and stays level-true,
// as before. Taps of two keys between the same two polls reach the screen
// one frame after the other, and a key pressed with them and held counts once.
TEST(ShellInput, APressLetGoBetweenTwoPollsCountsOnceAtTheNextPoll) {
    struct Case {
        const char* name;
        std::vector<Between> between;  // made before each frame's pump
        std::vector<int> edge;
        std::vector<int> level;
    };
    const Case cases[] = {
        {"tap", {kTap, kNothing, kNothing}, {1, 0, 0}, {1, 0, 0}},
        {"tap on every frame", {kTap, kTap, kTap}, {1, 1, 1}, {1, 1, 1}},
        {"held", {kDown, kNothing, kNothing, kUp, kNothing}, {1, 0, 0, 0, 0}, {1, 1, 1, 0, 0}},
        {"held, then a tap", {kDown, kNothing, kUp, kTap}, {1, 0, 0, 1}, {1, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        for (bool mouse : {false, true}) {
            HeadlessGame game;
            BetweenFrames between;
            between.mouse = mouse;
            HeadlessSetFrameHook(MakeBetweenFrames, &between);
            for (size_t frame = 0; frame < c.between.size(); ++frame) {
                between.what = c.between[frame];
                PresentScreen();
                ASSERT_EQ(PumpMessages(), 0);
                PollInput();
                const int level = mouse ? IsMouseButtonPressed(0, kPressLevel) : IsKeyPressed(keyReturn, kPressLevel);
                const int edge = mouse ? IsMouseButtonPressed(0, kPressEdge) : IsKeyPressed(keyReturn, kPressEdge);
                const char* control = mouse ? "button" : "key";
                EXPECT_EQ(edge, c.edge[frame]) << c.name << ", " << control << ", frame " << frame;
                EXPECT_EQ(level, c.level[frame]) << c.name << ", " << control << ", frame " << frame;
            }
            HeadlessSetFrameHook(nullptr, nullptr);
        }
    }
    HeadlessGame game;
    BetweenFrames between;
    between.what = kTwoDigitTaps;
    HeadlessSetFrameHook(MakeBetweenFrames, &between);
    PresentScreen();
    HeadlessSetFrameHook(nullptr, nullptr);
    int seen[3][3];
    for (auto& frame : seen) {
        ASSERT_EQ(PumpMessages(), 0);
        PollInput();
        for (int digit = 0; digit < 3; ++digit) frame[digit] = IsKeyPressed(keyDigit1 + digit, kPressEdge);
    }
    // The held digit 3 is down from the first frame on, and counts once.
    const int expected[3][3] = {{1, 0, 1}, {0, 1, 0}, {0, 0, 0}};
    for (int frame = 0; frame < 3; ++frame)
        for (int digit = 0; digit < 3; ++digit)
            EXPECT_EQ(seen[frame][digit], expected[frame][digit]) << "digit " << digit + 1 << ", frame " << frame;
}

TEST(ShellInput, LevelTestIsTrueEveryFrameAndTwoEdgeTestsInOneFrameBothPass) {
    HeadlessGame game;
    HeadlessSetKey(kReturnScan, 1);
    HeadlessSetButtons(kMouseRight);
    PollInput();
    EXPECT_EQ(IsKeyPressed(keyReturn, kPressEdge), 1);
    EXPECT_EQ(IsKeyPressed(keyReturn, kPressEdge), 1);  // arming takes effect at the next poll
    EXPECT_EQ(IsMouseButtonPressed(1, kPressEdge), 1);
    EXPECT_EQ(IsMouseButtonPressed(1, kPressEdge), 1);
    EXPECT_EQ(IsMouseButtonPressed(0, kPressEdge), 0);  // the left button is up
    PollInput();
    EXPECT_EQ(IsKeyPressed(keyReturn, kPressEdge), 0);
    EXPECT_EQ(IsKeyPressed(keyReturn, kPressLevel), 1);
    EXPECT_EQ(IsMouseButtonPressed(1, kPressLevel), 1);
    EXPECT_EQ(IsKeyPressed(keySpace, kPressLevel), 0);
}

TEST(ShellInput, HoldOffCarriesOverToTheNextWindow) {
    // A click accepted in the last frame of one window is refused on the
    // first frame of the next while the button stays down.
    HeadlessGame game;
    EXPECT_EQ(PollAndTest(true, true), 1);
    EXPECT_EQ(PollAndTest(true, true), 0);
}

TEST(ShellInput, KeyTableBindsTheGameScanCodes) {
    HeadlessGame game;
    const int bound[][2] = {{keySpace, 0x39}, {keyReturn, 0x1C}, {keyHome, 0xC7}, {keyEnd, 0xCF},
                            {keyLeft, 0xCB}, {keyDown, 0xD0}, {keyDigit1, 0x02},
                            {keyDigit1 + 8, 0x0A}, {keyDigit0, 0x0B}, {keyZ, 0x2C},
                            {keyBackspace, 0x0E}, {keyMinus, 0x0C}, {keyF, 0x21}};
    for (const auto& b : bound) EXPECT_EQ(keyTable.keys[b[0]].scanCode, b[1]) << "index " << b[0];
    EXPECT_EQ(keyTable.keys[6].scanCode, 0);
    for (int i = 31; i < kKeyTableSize; ++i) EXPECT_EQ(keyTable.keys[i].scanCode, 0);
    // Every digit key of the keyboard reaches its index.
    HeadlessSetKey(0x05, 1);
    PollInput();
    EXPECT_EQ(IsKeyPressed(keyDigit1 + 3, kPressLevel), 1);
}

TEST(ShellFrame, TickCounterWrapDoesNotStopTheFrames) {
    HeadlessGame game;
    HeadlessSetTick(0xFFFFFFF0u);
    lastTick = GetTickCount();
    ASSERT_EQ(WaitForFrame(5), 0);
    EXPECT_EQ(lastTick, 0x18u);  // 40 ms later, past the wrap
    ASSERT_EQ(WaitForFrame(5), 0);
    EXPECT_EQ(lastTick, 0x40u);
}

TEST(ShellFrame, WaitForFrameKeepsFortyMillisecondsAndSeesTheWindowClose) {
    HeadlessGame game;
    uint32_t start = GetTickCount();
    ASSERT_EQ(WaitForFrame(5), 0);
    ASSERT_EQ(WaitForFrame(5), 0);
    EXPECT_GE(GetTickCount() - start, 80u);
    EXPECT_LT(GetTickCount() - start, 90u);
    HeadlessRequestClose();
    EXPECT_EQ(WaitForFrame(5), -1);
    EXPECT_EQ(uiState.quitFlag, 1);
}

TEST(ShellFrame, WaitFramesDrawsAtLeastOneFrame) {
    const int cases[][2] = {{-3, 1}, {0, 1}, {1, 1}, {5, 5}};
    for (const auto& c : cases) {
        HeadlessGame game;
        int before = HeadlessFrameCount();
        WaitFrames(c[0]);
        EXPECT_EQ(HeadlessFrameCount() - before, c[1]) << "WaitFrames(" << c[0] << ")";
    }
}

TEST(ShellFrame, WaitFramesEndsWhenTheWindowCloses) {
    HeadlessGame game;
    HeadlessRequestClose();
    int before = HeadlessFrameCount();
    WaitFrames(100);
    EXPECT_EQ(HeadlessFrameCount(), before);
    EXPECT_EQ(uiState.quitFlag, 1);
}

TEST(ShellFrame, PlayClockStampsTheLocalTime) {
    HeadlessGame game;
    LocalTime t{1999, 12, 5, 31, 23, 59, 58, 0};
    HeadlessSetLocalTime(&t);
    UpdatePlayClock();
    EXPECT_EQ(playClock.year, 1999);
    EXPECT_EQ(playClock.month, 12);
    EXPECT_EQ(playClock.day, 31);
    EXPECT_EQ(playClock.hour, 23);
    EXPECT_EQ(playClock.minute, 59);
    EXPECT_EQ(playClock.valid, 1);
    LocalTime none{};
    HeadlessSetLocalTime(&none);
}

TEST(ShellFrame, CursorSpriteOnlyInFullScreenWithTheHotSpotOffset) {
    for (int windowed : {0, 1}) {
        HeadlessGame game;
        settings.windowed = windowed;
        // A sheet whose cursor cell (0, 320) is a red square.
        uiSheet = CreateBlankImage(64, 400);
        SetDrawTarget(uiSheet);
        DrawRectangle(0, 320, 32, 352, MakeScreenColor(255, 0, 0), 1);
        SetDrawTarget(kDrawTargetBackScreen);
        DrawRectangle(0, 0, 640, 480, MakeScreenColor(0, 0, 0), 1);
        HeadlessMovePointer(100, 100);
        PollInput();
        DrawMouseCursor();
        uint32_t red = windowed ? 0 : 0xFF0000u;
        EXPECT_EQ(HeadlessScreenPixel(92, 92), red) << "windowed " << windowed;
        EXPECT_EQ(HeadlessScreenPixel(123, 123), red) << "windowed " << windowed;
        EXPECT_EQ(HeadlessScreenPixel(91, 91), 0u);
        EXPECT_EQ(HeadlessScreenPixel(124, 124), 0u);
        DeleteImage(uiSheet);
    }
}

}  // namespace input_test
