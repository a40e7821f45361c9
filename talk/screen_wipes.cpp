#include "talk/screen_wipes.h"

#include "battle/battle_map.h"
#include "combat/engagement_scene.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"
#include "world/engagement_records.h"

namespace {

const int kStripWidth = 10;
const int kStripCount = kScreenWidth / kStripWidth;
const int kBlindFrames = kStripWidth + 1;
const int kHoldFrames = 10;

// The screen being wiped, copied once so every frame of a half costs the same
// whatever screen it shows. Lives only while a half runs.
int wipeSnapshot = 0;

bool WipesOff() { return settings.skipInterludes == 1; }

void TakeSnapshot() {
    SetDrawTarget(kDrawTargetBackScreen);
    wipeSnapshot = CreateBlankImage(kScreenWidth, kScreenHeight);
    GetDrawScreenGraph(0, 0, kScreenWidth, kScreenHeight, wipeSnapshot);
}

void DropSnapshot() {
    DeleteImage(wipeSnapshot);
    wipeSnapshot = 0;
}

// The 11 frames of one half over the snapshot. Closing, each strip is black
// from its left edge for i pixels; opening, for 10 - i, so the picture comes
// in from each strip's right edge. A closed window ends the half at once.
void RunBlinds(bool closing) {
    if (WipesOff()) return;
    const int black = MakeScreenColor(0, 0, 0);
    for (int i = 0; i < kBlindFrames; ++i) {
        if (WaitForFrame(5) != 0) return;
        SetDrawTarget(kDrawTargetBackScreen);
        SetBlendMode(kBlendNone, 255);
        DrawImageRegion(0, 0, 0, 0, kScreenWidth, kScreenHeight, wipeSnapshot, 0, 0);
        const int width = closing ? i : kStripWidth - i;
        if (width > 0) {
            for (int j = 0; j < kStripCount; ++j)
                DrawRectangle(kStripWidth * j, 0, kStripWidth * j + width, kScreenHeight, black, 1);
        }
        DrawMouseCursor();
        PresentScreen();
    }
}

void CloseScreenBlinds() { RunBlinds(true); }
void OpenScreenBlinds() { RunBlinds(false); }

// A window closed just before leaves nothing to open, but the snapshot is
// still freed.
void OpenScreenFromSnapshot() {
    if (uiState.quitFlag != 1) OpenScreenBlinds();
    DropSnapshot();
}

void WipeIn(void (*drawScreen)(), void (*holdScreen)(int)) {
    if (WipesOff()) return;
    SetDrawTarget(kDrawTargetBackScreen);
    drawScreen();
    TakeSnapshot();
    SetBlendMode(kBlendNone, 255);
    DrawRectangle(0, 0, kScreenWidth, kScreenHeight, MakeScreenColor(0, 0, 0), 1);
    DrawMouseCursor();
    PresentScreen();
    OpenScreenFromSnapshot();
    holdScreen(kHoldFrames);
}

}  // namespace

void WipeOutScreen() {
    if (uiState.quitFlag == 1 || WipesOff()) return;
    TakeSnapshot();
    CloseScreenBlinds();
    DropSnapshot();
}

void WipeInStrategyMap() { WipeIn(DrawStrategyMap, WaitFrames); }

void WipeInBattleMap() { WipeIn(DrawBattleMap, WaitBattleFrames); }

void WipeInEngagementScene() {
    // Modes 1 and 2 resolve the engagement without its scene: nothing to open.
    if (engagementContext.mode == 1 || engagementContext.mode == engagementAuto) return;
    WipeIn(DrawEngagementScene, WaitEngagementFrames);
}
