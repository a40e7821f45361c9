#include "domestic/command_window.h"

#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "strategy/list_screen.h"
#include "strategy/strategy_map.h"

namespace {

const int kInk = 50;

}  // namespace

bool BeginCommandFrame() {
    if (!BeginListFrame()) return false;
    uiState.menuFont = font14;
    uiState.menuColour = MakeScreenColor(kInk, kInk, kInk);
    DrawStrategyMap();
    return true;
}

void EndCommandFrame() { EndListFrame(); }

void DrawCommandValue(int x, int y, int valueDx, const char* label, int value) {
    DrawTextAt(x, y, label, kInk, kInk, kInk, font14);
    DrawNumber(x + valueDx, y, value, kInk, kInk, kInk, font14);
}

int HoverCommandItem(int hovered, int x, int y, const char* label, int state, int code) {
    return DrawMenuItem(x, y, label, state) == 1 ? code : hovered;
}
