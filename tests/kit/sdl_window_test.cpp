// The SDL backend on SDL's own dummy video and audio drivers: no screen is
// needed, and events are put into SDL's queue as a window system would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "kit/kit.h"
#include "kit/kit_internal.h"

namespace {

// The drivers a run names are put back afterwards.
class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override {
        for (Driver& d : drivers_) {
            const char* value = std::getenv(d.name);
            d.had = value != nullptr;
            if (d.had) d.value = value;
            setenv(d.name, "dummy", 1);
        }
        Start(1);
    }
    void Start(int windowed) {
        if (IsKitRunning()) ShutDownKit();
        SetKitBackend(kKitBackendSdl);
        ChangeWindowMode(windowed);
        ASSERT_EQ(StartKit(), 0);
    }
    void TearDown() override {
        ShutDownKit();
        SetKitBackend(kKitBackendHeadless);
        for (const Driver& d : drivers_) {
            if (d.had)
                setenv(d.name, d.value.c_str(), 1);
            else
                unsetenv(d.name);
        }
    }

private:
    struct Driver {
        const char* name;
        bool had = false;
        std::string value;
    };
    Driver drivers_[2] = {{"SDL_VIDEODRIVER", false, ""}, {"SDL_AUDIODRIVER", false, ""}};
};

void PushKey(Uint32 type, SDL_Scancode scanCode) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scanCode;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void PushButton(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = 100;
    e.button.y = 100;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

// A player's quick tap lands between two frames: both the press and the
// release arrive in one pump. The key or button reads up, but the press waits
// for the game, once; a held key's repeats are no presses.
TEST_F(SdlWindow, AKeyOrClickLetGoWithinOneFrameIsOnePressForTheGame) {
    struct Case {
        const char* what;
        void (*tap)();
        int (*held)();
        int press;
    };
    const Case cases[] = {
        {"RETURN",
         [] { PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN); PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN); },
         [] { return IsKeyDown(0x1C); }, 0x1C},
        {"Z",
         [] { PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z); PushKey(SDL_KEYUP, SDL_SCANCODE_Z); },
         [] { return IsKeyDown(0x2C); }, 0x2C},
        {"left click",
         [] { PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT); PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT); },
         [] { return GetMouseButtons() & kMouseLeft; }, kPressMouseLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_EQ(PeekInputPress(), 0);
        c.tap();
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_EQ(c.held(), 0);
        EXPECT_EQ(PeekInputPress(), c.press);
        TakeInputPress();
        EXPECT_EQ(PeekInputPress(), 0) << "taken once";
    }
    // A key held down repeats; only its first stroke is a press.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.state = SDL_PRESSED;
    repeat.key.repeat = 1;
    repeat.key.keysym.scancode = SDL_SCANCODE_RETURN;
    ASSERT_EQ(SDL_PushEvent(&repeat), 1);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(PeekInputPress(), 0x1C);
    TakeInputPress();
    EXPECT_EQ(PeekInputPress(), 0);
    EXPECT_EQ(IsKeyDown(0x39), 0) << "other keys are not touched";
}

SDL_Window* GameWindow() {
    for (Uint32 id = 1; id < 100; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

void PushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

uint32_t WindowPixel(SDL_Surface* s, int x, int y) {
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
    return (r << 16) | (g << 8) | b;
}

// The window shows the 640 x 480 picture as large as it fits, centred, with
// black bars beside it; the pointer is read in the picture's pixels, wherever
// the window puts them, and a warp lands where the game asked.
TEST_F(SdlWindow, ThePictureFitsTheWindowBetweenBlackBarsAndThePointerFollowsIt) {
    struct Case {
        const char* what;
        int windowed;
        int width, height;        // the window's size (0: as it comes)
        SDL_Rect picture;         // where the picture must lie
    };
    const Case cases[] = {
        {"window", 1, 0, 0, {0, 0, 640, 480}},
        {"window made wider by the desktop", 1, 800, 500, {67, 0, 666, 500}},
        {"full screen", 0, 0, 0, {0, 0, 1024, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.windowed);
        SetDrawTarget(kDrawTargetBackScreen);
        DrawRectangle(0, 0, 640, 480, MakeScreenColor(200, 0, 0), 1);
        DrawRectangle(0, 0, 1, 1, MakeScreenColor(0, 0, 200), 1);
        DrawRectangle(639, 479, 640, 480, MakeScreenColor(0, 200, 0), 1);
        ASSERT_EQ(PresentScreen(), 0);
        SDL_Window* window = GameWindow();
        ASSERT_NE(window, nullptr);
        if (c.width > 0) {
            SDL_SetWindowSize(window, c.width, c.height);
            ASSERT_EQ(PumpMessages(), 0);
            ASSERT_EQ(PresentScreen(), 0);
        }
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        ASSERT_NE(surface, nullptr);
        const SDL_Rect& p = c.picture;
        ASSERT_EQ(surface->w, p.x * 2 + p.w);
        ASSERT_EQ(surface->h, p.y * 2 + p.h);
        EXPECT_EQ(WindowPixel(surface, p.x, p.y), 0x0000C8u);
        EXPECT_EQ(WindowPixel(surface, p.x + p.w / 2, p.y + p.h / 2), 0xC80000u);
        EXPECT_EQ(WindowPixel(surface, p.x + p.w - 1, p.y + p.h - 1), 0x00C800u);
        if (p.x > 0) {
            EXPECT_EQ(WindowPixel(surface, p.x - 1, p.h / 2), 0u);
            EXPECT_EQ(WindowPixel(surface, p.x + p.w, p.h / 2), 0u);
        }

        int x = 0, y = 0;
        PushMotion(p.x + p.w / 2, p.y + p.h / 4);
        ASSERT_EQ(PumpMessages(), 0);
        GetMousePosition(&x, &y);
        EXPECT_EQ(x, 320);
        EXPECT_EQ(y, 120);
        PushMotion(0, p.y + p.h - 1);
        ASSERT_EQ(PumpMessages(), 0);
        GetMousePosition(&x, &y);
        EXPECT_EQ(x, 0) << "a bar reads as the picture's edge";
        EXPECT_EQ(y, 479);
        for (auto [wantX, wantY] : {std::pair{101, 57}, std::pair{639, 479}, std::pair{0, 0}}) {
            SetMousePosition(wantX, wantY);
            ASSERT_EQ(PumpMessages(), 0);
            GetMousePosition(&x, &y);
            EXPECT_EQ(x, wantX);
            EXPECT_EQ(y, wantY);
        }
    }
}

// Xlib ends the program with exit() when the window is destroyed from outside
// (a window manager's kill, no close request): the audio thread must have
// stopped mixing before exit() frees the sounds it reads. What is registered
// with atexit before the kit starts runs after the kit's own exit work and
// before the kit's tables are freed, so it sees what the mixer is doing then.
TEST(SdlWindowDeathTest, ExitStopsTheMixerBeforeTheSoundsAreFreed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::atexit([] { std::fprintf(stderr, kit::SoundMixerRunning() ? "still mixing\n" : "mixer stopped\n"); });
            SetKitBackend(kKitBackendSdl);
            ChangeWindowMode(1);
            if (StartKit() != 0 || !kit::SoundMixerRunning()) std::_Exit(2);
            const SoundHandle sound = LoadSoundToHandle((std::string(TORVANE_TEST_DATA_DIR) + "/tone.mp3").c_str());
            if (sound <= 0 || PlaySoundHandle(sound, kPlayLoop) != 0) std::_Exit(2);
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "mixer stopped");
}

}  // namespace
