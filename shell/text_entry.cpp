#include <cstring>

#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/int_math.h"
#include "shell/menu.h"
#include "shell/ui_state.h"

namespace {

const int kTextEntryBufferSize = 32;

char typedText[kTextEntryBufferSize];

}  // namespace

void InputText(char* dst, int maxBytes) {
    if (maxBytes < 0) return;
    // The typed text lives in the entry's own buffer until it is confirmed,
    // so the longest text is what that buffer holds.
    if (maxBytes > kTextEntryBufferSize - 1) maxBytes = kTextEntryBufferSize - 1;
    int x = Clamp(uiState.pointerX - 70, 0, 400);
    int y = Clamp(uiState.pointerY - 45, 0, 420);
    std::memset(typedText, 0, sizeof typedText);

    // The entry shows over whatever the last frame left on the back screen.
    SetDrawTarget(kDrawTargetBackScreen);
    DrawWindowFrame(x, y, maxBytes * 15 + 20, 60, 255);
    DrawMouseCursor();
    PresentScreen();
    Sleep(30);

    int white = MakeScreenColor(255, 255, 255);
    SetTextInputColors(white, white, MakeScreenColor(105, 255, 105), MakeScreenColor(255, 155, 155),
                       MakeScreenColor(155, 155, 255), white);
    int result = InputString(x + 30, y + 20, maxBytes, typedText, 1);
    if (result == 1) {
        std::memcpy(dst, typedText, std::strlen(typedText) + 1);
    } else if (result == -1) {
        uiState.quitFlag = 1;
    }
}
