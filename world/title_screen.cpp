#include "world/title_screen.h"

#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/ui_state.h"

// Until the title menu exists the game shows a black screen with the cursor
// and waits for the window to close.
void RunTitleScreen() {
    uiState.sceneKind = kSceneBlack;
    while (WaitForFrame(5) == 0) {
        UpdatePlayClock();
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        SetBlendMode(kBlendNone, 255);
        DrawRectangle(0, 0, 640, 480, MakeScreenColor(0, 0, 0), 1);
        DrawMouseCursor();
        PresentScreen();
    }
}

// Not yet built: stops the phase music, wipes the screen and stores the title state.
void ReturnToTitle() {}
