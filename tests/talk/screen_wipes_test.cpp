#include "shell/settings.h"
#include "talk/screen_wipes.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "battle/battle_map.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"
#include "tests/driver/kit_session.h"
#include "world/engagement_records.h"
#include "world/master_data.h"

namespace {

using testing_support::HeadlessGame;

const int kWidth = 640;
const int kSampleRows[] = {0, 239, 240, 479};
const int kRowCount = sizeof kSampleRows / sizeof kSampleRows[0];
const int kBlindFrames = 11;
const int kHoldFrames = 10;

// The sampled rows of the back screen, row after row.
std::vector<uint32_t> SampleScreen() {
    std::vector<uint32_t> rows;
    rows.reserve(kRowCount * kWidth);
    for (int y : kSampleRows)
        for (int x = 0; x < kWidth; ++x) rows.push_back(HeadlessScreenPixel(x, y));
    return rows;
}

// Keeps the sampled rows of every presented frame; closes the window after
// the frame numbered closeAfter.
struct FrameRecorder {
    std::vector<std::vector<uint32_t>> frames;
    int closeAfter = -1;

    void Start() { HeadlessSetFrameHook(&FrameRecorder::Hook, this); }
    static void Hook(void* self) {
        auto* r = static_cast<FrameRecorder*>(self);
        r->frames.push_back(SampleScreen());
        if (static_cast<int>(r->frames.size()) - 1 == r->closeAfter) HeadlessRequestClose();
    }
};

// A screen that no two neighbouring pixels share and that holds no black.
int PatternColour(int x, int y, int seed) {
    return MakeScreenColor((x * 5 + seed) & 255, y < 240 ? 60 + seed : 180, 200);
}

void PaintPattern(int seed) {
    SetDrawTarget(kDrawTargetBackScreen);
    SetBlendMode(kBlendNone, 255);
    for (int x = 0; x < kWidth; ++x) {
        DrawRectangle(x, 0, x + 1, 240, PatternColour(x, 0, seed), 1);
        DrawRectangle(x, 240, x + 1, 480, PatternColour(x, 240, seed), 1);
    }
}

// Each strip x = 10j .. 10j + 9 black where blackAt says, else the picture.
template <class BlackAt>
void ExpectBlinds(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& picture, BlackAt blackAt,
                  int frame) {
    for (int r = 0; r < kRowCount; ++r) {
        for (int x = 0; x < kWidth; ++x) {
            const size_t at = static_cast<size_t>(r * kWidth + x);
            const uint32_t expected = blackAt(x % 10) ? 0u : picture[at];
            if (shown[at] != expected) {
                ADD_FAILURE() << "frame " << frame << " at (" << x << ", " << kSampleRows[r] << "): " << std::hex
                              << shown[at] << " instead of " << expected;
                return;
            }
        }
    }
}

class ScreenWipesTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.windowed = 1;  // no game cursor over the pixels
        engagementContext = EngagementContext{};
        // A map picture that fills the screen at the picture-only zoom, so the
        // strategy map differs from whatever the last screen was.
        strategyMapImage = CreateBlankImage(320, 240);
        SetDrawTarget(strategyMapImage);
        for (int x = 0; x < 320; ++x) DrawRectangle(x, 0, x + 1, 240, MakeScreenColor(255 - x / 2, x / 2, 90), 1);
        DrawRectangle(0, 100, 320, 140, MakeScreenColor(250, 250, 20), 1);
        SetDrawTarget(kDrawTargetBackScreen);
        uiState.strategyZoom = mapZoomPictureOnly;
    }
    void TearDown() override {
        HeadlessSetFrameHook(nullptr, nullptr);
        engagementContext = EngagementContext{};
        strategyMapImage = 0;
    }

    HeadlessGame game_;
};

void CallMode(int mode) {
    engagementContext.mode = mode;
    WipeInEngagementScene();
}

struct SilentCase {
    const char* what;
    int skipInterludes;
    int quitFlag;
    void (*wipe)();
};

TEST_F(ScreenWipesTest, SwitchedOffOrNotNeededWipesDrawNothingAndLetNoFramePass) {
    const SilentCase cases[] = {
        {"close, switched off", 1, 0, WipeOutScreen},
        {"close, quitting", 0, 1, WipeOutScreen},
        {"strategy map, switched off", 1, 0, WipeInStrategyMap},
        {"battle map, switched off", 1, 0, WipeInBattleMap},
        {"engagement, switched off", 1, 0, [] { CallMode(engagementScene); }},
        {"engagement of mode 1", 0, 0, [] { CallMode(1); }},
        {"automatic engagement", 0, 0, [] { CallMode(engagementAuto); }},
    };
    for (const SilentCase& c : cases) {
        SCOPED_TRACE(c.what);
        settings.skipInterludes = c.skipInterludes;
        uiState.quitFlag = c.quitFlag;
        PaintPattern(7);
        const std::vector<uint32_t> before = SampleScreen();
        const int frames = HeadlessFrameCount();
        const int pictures = HeadlessLivePictureCount();
        c.wipe();
        EXPECT_EQ(HeadlessFrameCount(), frames);
        EXPECT_EQ(SampleScreen(), before);
        EXPECT_EQ(HeadlessLivePictureCount(), pictures);
    }
}

TEST_F(ScreenWipesTest, CloseBlacksEachStripFromItsLeftEdgeOnePixelAFrame) {
    PaintPattern(3);
    const std::vector<uint32_t> old = SampleScreen();
    const int pictures = HeadlessLivePictureCount();
    FrameRecorder recorder;
    recorder.Start();

    WipeOutScreen();

    ASSERT_EQ(static_cast<int>(recorder.frames.size()), kBlindFrames);
    // Frame 0 is the unchanged screen, frame 10 all black.
    for (int i = 0; i < kBlindFrames; ++i)
        ExpectBlinds(recorder.frames[i], old, [i](int inStrip) { return inStrip < i; }, i);
    EXPECT_EQ(HeadlessLivePictureCount(), pictures);
    EXPECT_EQ(uiState.quitFlag, 0);
}

TEST_F(ScreenWipesTest, StrategyMapOpensFromBlackThenHoldsTenFrames) {
    DrawStrategyMap();
    const std::vector<uint32_t> map = SampleScreen();
    PaintPattern(11);
    ASSERT_NE(SampleScreen(), map);
    const int pictures = HeadlessLivePictureCount();
    FrameRecorder recorder;
    recorder.Start();

    WipeInStrategyMap();

    ASSERT_EQ(static_cast<int>(recorder.frames.size()), 1 + kBlindFrames + kHoldFrames);
    ExpectBlinds(recorder.frames[0], map, [](int) { return true; }, 0);
    // Opening frame i bares the right i pixels of every strip; the last
    // shows the whole map.
    for (int i = 0; i < kBlindFrames; ++i)
        ExpectBlinds(recorder.frames[1 + i], map, [i](int inStrip) { return inStrip < 10 - i; }, 1 + i);
    for (int f = 1 + kBlindFrames; f < 1 + kBlindFrames + kHoldFrames; ++f) EXPECT_EQ(recorder.frames[f], map);
    EXPECT_EQ(HeadlessLivePictureCount(), pictures);
}

// The battle map and the engagement scene draw and hold themselves; whatever
// they leave in the back screen is what opens.
TEST_F(ScreenWipesTest, BattleMapAndEngagementSceneOpenTheSameWay) {
    // The picture each opening ends on is what its own scene draws over the
    // screen: the battle map blacks out what lies outside the map.
    struct Opener {
        void (*open)();
        void (*scene)();
    };
    const Opener openers[] = {{WipeInBattleMap, DrawBattleMap}, {[] { CallMode(engagementScene); }, [] {}}};
    for (auto [open, scene] : openers) {
        PaintPattern(20);
        scene();
        const std::vector<uint32_t> screen = SampleScreen();
        PaintPattern(20);
        const int pictures = HeadlessLivePictureCount();
        FrameRecorder recorder;
        recorder.Start();
        open();
        HeadlessSetFrameHook(nullptr, nullptr);
        ASSERT_GE(static_cast<int>(recorder.frames.size()), 1 + kBlindFrames);
        ExpectBlinds(recorder.frames[0], screen, [](int) { return true; }, 0);
        ExpectBlinds(recorder.frames[1], screen, [](int) { return true; }, 1);
        ExpectBlinds(recorder.frames[kBlindFrames], screen, [](int) { return false; }, kBlindFrames);
        EXPECT_EQ(HeadlessLivePictureCount(), pictures);
    }
}

struct QuitCase {
    const char* what;
    void (*wipe)();
    int quitBefore;  // the window was closed before the wipe began
    int closeAfter;  // frame after which the window closes, -1 never
    int frames;      // frames presented in all
};

TEST(ScreenWipesQuitTest, ClosedWindowEndsTheWipeAtOnceAndFreesTheSnapshot) {
    const QuitCase cases[] = {
        {"closing, window closed at frame 3", WipeOutScreen, 0, 3, 4},
        {"opening, window closed on the black frame", WipeInStrategyMap, 0, 0, 1},
        {"opening, window closed at frame 5", WipeInStrategyMap, 0, 5, 6},
        {"holding, window closed at frame 15", WipeInStrategyMap, 0, 15, 16},
        // The opener still shows black but opens nothing.
        {"opening after the window was closed", WipeInStrategyMap, 1, -1, 1},
    };
    for (const QuitCase& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessGame game;  // a fresh window for every case
        strategyMapImage = 0;  // no picture: the map is drawn black
        uiState.strategyZoom = mapZoomPictureOnly;
        settings.windowed = 1;
        if (c.quitBefore == 1) {
            HeadlessRequestClose();
            uiState.quitFlag = 1;
        }
        PaintPattern(5);
        const int pictures = HeadlessLivePictureCount();
        FrameRecorder recorder;
        recorder.closeAfter = c.closeAfter;
        recorder.Start();
        c.wipe();
        HeadlessSetFrameHook(nullptr, nullptr);
        EXPECT_EQ(static_cast<int>(recorder.frames.size()), c.frames);
        EXPECT_EQ(uiState.quitFlag, 1);
        EXPECT_EQ(HeadlessLivePictureCount(), pictures);
    }
}

}  // namespace
