#include <cstdint>

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"

int ComputePercentage(int base, int value) {
    if (base == value) return 100;
    // 64-bit products: a base or value near the int range must not wrap.
    int64_t want = 100 * static_cast<int64_t>(value);
    for (int d = 1; d <= 999; ++d) {
        if (want <= static_cast<int64_t>(base) * d) return d;
    }
    return 999;
}

// The loaders call this once per step; the window is redrawn only every few
// steps, and with no frame wait, so that a long load is not slowed by it.
void ShowLoadingProgress(const char* text) {
    ++uiState.loadDone;
    --uiState.loadCountdown;
    if (uiState.loadCountdown < 0) uiState.loadCountdown = uiState.loadInterval;
    if (uiState.loadCountdown > 0) return;

    int percent = ComputePercentage(uiState.loadTotal, uiState.loadDone);
    if (PumpMessages() == -1) {
        uiState.quitFlag = 1;
        return;
    }
    SetDrawTarget(kDrawTargetBackScreen);
    DrawSceneBackground();
    DrawWindowFrame(210, 207, 220, 65, 255);
    if (uiState.loadDone > 0) {
        DrawBlendBox(220, 237, 2 * percent, 20, MakeScreenColor(50, 50, 200), 0, kBlendNone, 255);
    }
    DrawTextAt(220, 217, text, 55, 55, 55, font14);
    DrawMouseCursor();
    PresentScreen();
    Sleep(1);
}
