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
    DrawStrategyMap();
    uiState.menuFont = font14;
    uiState.menuColour = MakeScreenColor(kInk, kInk, kInk);
    return true;
}

void EndCommandFrame() { EndListFrame(); }

void DrawCommandText(int x, int y, const char* text) {
    if (text != nullptr && text[0] != '\0') DrawTextAt(x, y, text, kInk, kInk, kInk, font14);
}

void DrawCommandNumber(int x, int y, int value) { DrawNumber(x, y, value, kInk, kInk, kInk, font14); }

void DrawCommandValue(int x, int y, int valueDx, const char* label, int value) {
    DrawCommandText(x, y, label);
    DrawCommandNumber(x + valueDx, y, value);
}

int HoverCommandItem(int hovered, int x, int y, const char* label, int state, int code) {
    return DrawMenuItem(x, y, label, state) == 1 ? code : hovered;
}
