#include "shell/frame.h"

#include <cstring>
#include <initializer_list>

#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"

uint32_t lastTick;
KeyTable keyTable;
MouseButtonEntry mouseButtonTable[kMouseButtonTableSize];
PlayClock playClock;
SceneDrawers sceneDrawers;

void SetSceneDrawers(const SceneDrawers& drawers) {
    sceneDrawers = drawers;
    for (void (**drawer)() : {&sceneDrawers.strategyMap, &sceneDrawers.battleMap, &sceneDrawers.battleWeather,
                              &sceneDrawers.engagementScene, &sceneDrawers.personalCombat}) {
        if (*drawer == nullptr) *drawer = DrawNoScene;
    }
}

namespace {

const int32_t kBoundScanCodes[][2] = {
    {keyLeftShift, 0x2A}, {keyRightShift, 0x36}, {keySpace, 0x39}, {keyReturn, 0x1C},
    {keyHome, 0xC7}, {keyEnd, 0xCF}, {keyLeft, 0xCB}, {keyRight, 0xCD},
    {keyUp, 0xC8}, {keyDown, 0xD0}, {keyDigit0, 0x0B}, {keyZ, 0x2C},
    {keyX, 0x2D}, {keyC, 0x2E}, {keyV, 0x2F}, {keyBackspace, 0x0E},
    {keyMinus, 0x0C}, {keyA, 0x1E}, {keyS, 0x1F}, {keyD, 0x20},
    {keyF, 0x21},
};

// The kit reports the left button as bit 1 and the right as bit 2.
int ButtonMask(int button) { return button == 0 ? kMouseLeft : kMouseRight; }

bool IsButtonHeld(int button) { return (GetMouseButtons() & ButtonMask(button)) != 0; }

bool IsBoundKeyHeld(int key) {
    int scan = keyTable.keys[key].scanCode;
    return scan != 0 && IsKeyDown(scan) == 1;
}

// The accept rule the mouse and the keys share: an edge test refuses while
// the hold-off runs, and an accepted edge press arms the hold-off for the
// next poll.
int AcceptPress(bool held, int32_t holdOff, int32_t* pendingHoldOff, int mode) {
    if (mode == kPressEdge && holdOff > 0) return 0;
    if (!held) return 0;
    if (mode == kPressEdge) *pendingHoldOff = 1;
    return 1;
}

}  // namespace

void InitInput() {
    std::memset(&keyTable, 0, sizeof keyTable);
    std::memset(mouseButtonTable, 0, sizeof mouseButtonTable);
    for (const auto& b : kBoundScanCodes) keyTable.keys[b[0]].scanCode = b[1];
    for (int digit = 1; digit <= 9; ++digit) keyTable.keys[keyDigit1 + digit - 1].scanCode = 0x01 + digit;
}

void PollInput() {
    GetMousePosition(&uiState.pointerX, &uiState.pointerY);
    // A button's hold-off runs down before a newly armed one takes over, so a
    // button is refused for one more frame than a key.
    for (int button = 0; button < 2; ++button) {
        MouseButtonEntry& e = mouseButtonTable[button];
        if (!IsButtonHeld(button) && e.holdOff > 0) --e.holdOff;
        if (e.pendingHoldOff > 0) {
            e.holdOff = e.pendingHoldOff;
            e.pendingHoldOff = 0;
        }
    }
    for (int key = 0; key < kKeyTableSize; ++key) {
        KeyEntry& e = keyTable.keys[key];
        if (e.pendingHoldOff > 0) {
            e.holdOff = e.pendingHoldOff;
            e.pendingHoldOff = 0;
        }
        if (e.holdOff > 0 && !IsBoundKeyHeld(key)) --e.holdOff;
    }
}

int IsMouseButtonPressed(int button, int mode) {
    if (button < 0 || button > 1) return 0;
    MouseButtonEntry& e = mouseButtonTable[button];
    return AcceptPress(IsButtonHeld(button), e.holdOff, &e.pendingHoldOff, mode);
}

int IsKeyPressed(int key, int mode) {
    if (key < 0 || key >= kKeyTableSize) return 0;
    KeyEntry& e = keyTable.keys[key];
    return AcceptPress(IsBoundKeyHeld(key), e.holdOff, &e.pendingHoldOff, mode);
}

void UpdatePlayClock() {
    LocalTime now;
    GetLocalTime(&now);
    playClock.year = now.year;
    playClock.month = now.month;
    playClock.day = now.day;
    playClock.hour = now.hour;
    playClock.minute = now.minute;
}

void DrawMouseCursor() {
    if (settings.windowed == 1) return;  // the system cursor shows in a window
    SetBlendMode(kBlendNone, 255);
    DrawImageRegion(uiState.pointerX - 8, uiState.pointerY - 8, 0, 320, 32, 32, uiSheet, 1, 0);
}

int WaitForFrame(int sleepMs) {
    while (true) {
        if (uiState.quitFlag == 1) return -1;
        if (GetTickCount() - lastTick >= kFrameMs) break;
        Sleep(static_cast<uint32_t>(sleepMs));
    }
    lastTick = GetTickCount();
    if (PumpMessages() == -1) {
        uiState.quitFlag = 1;
        return -1;
    }
    return 0;
}

void WaitFrames(int n) {
    int drawn = 0;
    do {
        if (WaitForFrame(5) != 0) return;
        UpdatePlayClock();
        SetDrawTarget(kDrawTargetBackScreen);
        sceneDrawers.strategyMap();
        DrawMouseCursor();
        PresentScreen();
        ++drawn;
    } while (drawn < n);
}

void WarpPointer(int x, int y) {
    if (settings.noMouseWarp == 0) SetMousePosition(x, y);
}
