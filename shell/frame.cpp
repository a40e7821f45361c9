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

// What the last poll took: controls that went down since the poll before it.
// Each counts as down for this frame even when it was let go again before the
// poll, and its earlier press has ended (it was let go in between).
bool keyPressedSincePoll[kKeyTableSize];
bool buttonPressedSincePoll[2];

int BoundKeyOf(int scanCode) {
    for (int key = 0; key < kKeyTableSize; ++key)
        if (keyTable.keys[key].scanCode == scanCode) return key;
    return -1;
}

// Taps (presses let go again before the poll that takes them) beyond the one
// a poll takes, oldest first, for the polls after it.
const int kMaxHeldBackTaps = 32;
int heldBackTaps[kMaxHeldBackTaps];
int heldBackTapCount = 0;
// Frames shown at the last poll. When more than two frames were shown with
// no poll between (an animation, a wait that reads no input), the taps still
// held back are not for the screen after it.
uint32_t framesAtLastPoll = 0;
const uint32_t kFramesBeforeTapsAreStale = 2;

// Takes a press: true when it was taken, false when it is held back.
bool TakePress(int press, bool* tapTaken) {
    bool* pressed = nullptr;
    bool held = false;
    if (press == kPressMouseLeft || press == kPressMouseRight) {
        const int button = press == kPressMouseLeft ? 0 : 1;
        pressed = &buttonPressedSincePoll[button];
        held = IsButtonHeld(button);
    } else if (const int key = BoundKeyOf(press); key >= 0) {
        pressed = &keyPressedSincePoll[key];
        held = IsBoundKeyHeld(key);
    }
    if (pressed == nullptr) return true;  // a key no screen tests
    if (!held && *tapTaken) return false;
    if (!held) *tapTaken = true;
    *pressed = true;
    return true;
}

// Takes the presses in the order they were made. A press of a control still
// held is taken at once (the control is down for this frame anyway, and its
// press must not count again later); of the taps, one a poll, so that keys
// tapped faster than the frames reach the screens one after the other.
void TakePresses() {
    std::memset(keyPressedSincePoll, 0, sizeof keyPressedSincePoll);
    std::memset(buttonPressedSincePoll, 0, sizeof buttonPressedSincePoll);
    const uint32_t frames = GetPresentedFrameCount();
    if (frames - framesAtLastPoll > kFramesBeforeTapsAreStale) heldBackTapCount = 0;
    framesAtLastPoll = frames;
    bool tapTaken = false;
    int kept = 0;
    for (int i = 0; i < heldBackTapCount; ++i)
        if (!TakePress(heldBackTaps[i], &tapTaken)) heldBackTaps[kept++] = heldBackTaps[i];
    heldBackTapCount = kept;
    for (int press = PeekInputPress(); press != 0; press = PeekInputPress()) {
        TakeInputPress();
        if (!TakePress(press, &tapTaken) && heldBackTapCount < kMaxHeldBackTaps)
            heldBackTaps[heldBackTapCount++] = press;
    }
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
    std::memset(keyPressedSincePoll, 0, sizeof keyPressedSincePoll);
    std::memset(buttonPressedSincePoll, 0, sizeof buttonPressedSincePoll);
    heldBackTapCount = 0;
    framesAtLastPoll = GetPresentedFrameCount();
    ClearInputPresses();
    for (const auto& b : kBoundScanCodes) keyTable.keys[b[0]].scanCode = b[1];
    for (int digit = 1; digit <= 9; ++digit) keyTable.keys[keyDigit1 + digit - 1].scanCode = 0x01 + digit;
}

void PollInput() {
    GetMousePosition(&uiState.pointerX, &uiState.pointerY);
    TakePresses();
    // A button's hold-off runs down before a newly armed one takes over, so a
    // button is refused for one more frame than a key.
    for (int button = 0; button < 2; ++button) {
        MouseButtonEntry& e = mouseButtonTable[button];
        if (!IsButtonHeld(button) && e.holdOff > 0) --e.holdOff;
        if (e.pendingHoldOff > 0) {
            e.holdOff = e.pendingHoldOff;
            e.pendingHoldOff = 0;
        }
        if (buttonPressedSincePoll[button]) e.holdOff = 0;
    }
    for (int key = 0; key < kKeyTableSize; ++key) {
        KeyEntry& e = keyTable.keys[key];
        if (e.pendingHoldOff > 0) {
            e.holdOff = e.pendingHoldOff;
            e.pendingHoldOff = 0;
        }
        if (e.holdOff > 0 && !IsBoundKeyHeld(key)) --e.holdOff;
        if (keyPressedSincePoll[key]) e.holdOff = 0;
    }
}

int IsMouseButtonPressed(int button, int mode) {
    if (button < 0 || button > 1) return 0;
    MouseButtonEntry& e = mouseButtonTable[button];
    return AcceptPress(IsButtonHeld(button) || buttonPressedSincePoll[button], e.holdOff, &e.pendingHoldOff, mode);
}

int IsKeyPressed(int key, int mode) {
    if (key < 0 || key >= kKeyTableSize) return 0;
    KeyEntry& e = keyTable.keys[key];
    return AcceptPress(IsBoundKeyHeld(key) || keyPressedSincePoll[key], e.holdOff, &e.pendingHoldOff, mode);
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
