// The SDL backend on SDL's own dummy video and audio drivers: no screen is
// needed, and events are put into SDL's queue as a window system would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/kit.h"

namespace {

class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SetKitBackend(kKitBackendSdl);
        ChangeWindowMode(1);
        ASSERT_EQ(StartKit(), 0);
    }
    void TearDown() override {
        ShutDownKit();
        SetKitBackend(kKitBackendHeadless);
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
    }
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
// release arrive in one pump. The game polls after that pump and must see the
// press once; after the next pump it is gone.
TEST_F(SdlWindow, AKeyOrClickLetGoWithinOneFrameReadsHeldUntilTheNextPump) {
    struct Case {
        const char* what;
        void (*tap)();
        int (*held)();
    };
    const Case cases[] = {
        {"RETURN",
         [] { PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN); PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN); },
         [] { return IsKeyDown(0x1C); }},
        {"Z",
         [] { PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z); PushKey(SDL_KEYUP, SDL_SCANCODE_Z); },
         [] { return IsKeyDown(0x2C); }},
        {"left click",
         [] { PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT); PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT); },
         [] { return GetMouseButtons() & kMouseLeft; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_EQ(c.held(), 0);
        c.tap();
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_NE(c.held(), 0);
        EXPECT_NE(c.held(), 0) << "a second look in the same frame still sees it";
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_EQ(c.held(), 0);
    }
    // Other keys are not touched by a tap.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(IsKeyDown(0x39), 0);
}

}  // namespace
