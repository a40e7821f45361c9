// The headless backend: no window and no device. Its clock is virtual, its
// input comes from the test or benchmark driving it, and every presented
// frame keeps the texts drawn in it so that a test can see the screen.
#include "kit/headless.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kit/backend.h"
#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "kit/shift_jis.h"

namespace {

const int kMaxTextsPerFrame = 2048;

DrawnText textsA[kMaxTextsPerFrame];
DrawnText textsB[kMaxTextsPerFrame];
DrawnText* pendingTexts = textsA;
DrawnText* shownTexts = textsB;
int pendingCount = 0;
int shownCount = 0;

int frameCount = 0;
uint32_t tick = 0;
bool rasterising = true;
bool closed = false;
int pointerX = 0;
int pointerY = 0;
int buttons = 0;
unsigned char keys[256];
// Input the driver sets from inside the frame hook reaches the game at the
// next PumpMessages, as a real window's events do; set outside the hook it
// takes effect at once.
bool inFrameHook = false;
bool inputPending = false;
int pendingPointerX = 0;
int pendingPointerY = 0;
int pendingButtons = 0;
unsigned char pendingKeys[256];
// Presses made inside the hook, in order, for the next PumpMessages: a key
// pressed and let go again there still reaches the game as a press.
const int kMaxPendingPresses = 32;
int pendingPresses[kMaxPendingPresses];
int pendingPressCount = 0;

void NotePress(int press) {
    if (!inFrameHook) {
        kit::NoteInputPress(press);
        return;
    }
    if (pendingPressCount < kMaxPendingPresses) pendingPresses[pendingPressCount++] = press;
    inputPending = true;
}

void SyncPendingInput() {
    pendingPointerX = pointerX;
    pendingPointerY = pointerY;
    pendingButtons = buttons;
    std::memcpy(pendingKeys, keys, sizeof keys);
}

void ApplyPendingInput() {
    if (!inputPending) return;
    pointerX = pendingPointerX;
    pointerY = pendingPointerY;
    buttons = pendingButtons;
    std::memcpy(keys, pendingKeys, sizeof keys);
    for (int i = 0; i < pendingPressCount; ++i) kit::NoteInputPress(pendingPresses[i]);
    pendingPressCount = 0;
    inputPending = false;
}

// Where a driver's input change goes: the pending copy inside the hook, the
// live state (and its pending copy) outside.
template <class F> void ChangeInput(F change) {
    if (!inFrameHook) {
        ApplyPendingInput();
        change(pointerX, pointerY, buttons, keys);
        SyncPendingInput();
        return;
    }
    change(pendingPointerX, pendingPointerY, pendingButtons, pendingKeys);
    inputPending = true;
}
bool haveLocalTime = false;
LocalTime fixedLocalTime;
HeadlessFrameHook frameHook = nullptr;
void* frameHookUser = nullptr;

}  // namespace

namespace kit::headless {

void Start() {
    pendingCount = shownCount = 0;
    frameCount = 0;
    closed = false;
    pointerX = pointerY = 0;
    buttons = 0;
    std::memset(keys, 0, sizeof keys);
    inputPending = false;
    pendingPressCount = 0;
    SyncPendingInput();
}

void ShutDown() {
    pendingCount = shownCount = 0;
}

int PumpMessages() {
    ApplyPendingInput();
    return closed ? -1 : 0;
}

void Present() {
    std::swap(pendingTexts, shownTexts);
    shownCount = pendingCount;
    pendingCount = 0;
    ++frameCount;
    if (frameHook != nullptr && !inFrameHook) {
        inFrameHook = true;
        frameHook(frameHookUser);
        inFrameHook = false;
    }
}

uint32_t Tick() { return tick; }

void SleepMs(uint32_t ms) {
    tick += ms;
    SoundAdvance(ms);
}

void GetPointer(int* x, int* y) {
    *x = pointerX;
    *y = pointerY;
}

// The game moving the pointer (a question window warping it onto its
// buttons) acts at once, like the system's own pointer warp.
void SetPointer(int x, int y) {
    pointerX = std::clamp(x, 0, kScreenWidth - 1);
    pointerY = std::clamp(y, 0, kScreenHeight - 1);
    pendingPointerX = pointerX;
    pendingPointerY = pointerY;
}

int Buttons() { return buttons; }

int KeyDown(int scanCode) { return keys[scanCode & 0xFF] != 0 ? 1 : 0; }

void RecordText(int x, int y, const char* text, int width, int height, int colour, int font) {
    if (pendingCount == kMaxTextsPerFrame) return;
    DrawnText& t = pendingTexts[pendingCount++];
    t.x = x;
    t.y = y;
    t.width = width;
    t.height = height;
    t.colour = colour;
    t.font = font;
    std::snprintf(t.text, sizeof t.text, "%s", text != nullptr ? text : "");
}

bool Rasterising() { return rasterising; }

bool LocalTimeOverride(LocalTime* out) {
    if (!haveLocalTime) return false;
    *out = fixedLocalTime;
    return true;
}

}  // namespace kit::headless

void HeadlessSetRasterizing(int on) { rasterising = on != 0; }

int HeadlessFrameCount() { return frameCount; }

int HeadlessTextCount() { return shownCount; }

const DrawnText* HeadlessText(int index) {
    if (index < 0 || index >= shownCount) return nullptr;
    return &shownTexts[index];
}

const DrawnText* HeadlessFindText(const char* text) {
    for (int i = 0; i < shownCount; ++i) {
        if (std::strcmp(shownTexts[i].text, text) == 0) return &shownTexts[i];
    }
    return nullptr;
}

const DrawnText* HeadlessFindTextContaining(const char* text) {
    for (int i = 0; i < shownCount; ++i) {
        if (std::strstr(shownTexts[i].text, text) != nullptr) return &shownTexts[i];
    }
    return nullptr;
}

int HeadlessPendingTextCount() { return pendingCount; }

uint32_t HeadlessScreenPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= kit::kScreenWidth || y >= kit::kScreenHeight) return 0;
    const uint32_t* pixels = kit::BackScreenPixels();
    if (pixels == nullptr) return 0;
    return pixels[y * kit::kScreenWidth + x] & 0x00FFFFFFu;
}

int HeadlessSaveScreenPng(const char* path) {
    const uint32_t* pixels = kit::BackScreenPixels();
    if (pixels == nullptr) return -1;
    return kit::WritePng(path, pixels, kit::kScreenWidth, kit::kScreenHeight, kit::kScreenWidth) ? 0 : -1;
}

KitMemoryUse HeadlessMemoryUse() { return KitMemoryUse{kit::PictureBytes(), kit::SoundBytes(), kit::FontBytes()}; }

void HeadlessSetTick(uint32_t ms) { tick = ms; }

void HeadlessSetLocalTime(const LocalTime* time) {
    haveLocalTime = time != nullptr && time->year != 0;
    if (haveLocalTime) fixedLocalTime = *time;
}

void HeadlessMovePointer(int x, int y) {
    ChangeInput([x, y](int& px, int& py, int&, unsigned char*) {
        px = std::clamp(x, 0, kit::kScreenWidth - 1);
        py = std::clamp(y, 0, kit::kScreenHeight - 1);
    });
}

void HeadlessSetButtons(int mask) {
    ChangeInput([mask](int&, int&, int& b, unsigned char*) {
        const int now = mask & (kMouseLeft | kMouseRight);
        if ((now & ~b & kMouseLeft) != 0) NotePress(kPressMouseLeft);
        if ((now & ~b & kMouseRight) != 0) NotePress(kPressMouseRight);
        b = now;
    });
}

void HeadlessSetKey(int scanCode, int down) {
    if (scanCode <= 0 || scanCode >= 256) return;
    ChangeInput([scanCode, down](int&, int&, int&, unsigned char* k) {
        if (down != 0 && k[scanCode] == 0) NotePress(scanCode);
        k[scanCode] = down != 0 ? 1 : 0;
    });
}

void HeadlessQueueTextInput(const char* text, int confirm) {
    // Split into pieces that fit one event, never inside a double-byte character.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
    char piece[64];
    int n = 0;
    while (*p != '\0') {
        int len = IsShiftJisLeadByte(*p) && p[1] != '\0' ? 2 : 1;
        if (n + len >= static_cast<int>(sizeof piece)) {
            piece[n] = '\0';
            kit::PushTextEvent(kit::kTextTyped, piece);
            n = 0;
        }
        std::memcpy(piece + n, p, len);
        n += len;
        p += len;
    }
    if (n > 0) {
        piece[n] = '\0';
        kit::PushTextEvent(kit::kTextTyped, piece);
    }
    kit::PushTextEvent(confirm != 0 ? kit::kTextConfirm : kit::kTextCancel, nullptr);
}

void HeadlessRequestClose() { closed = true; }

void HeadlessSetFrameHook(HeadlessFrameHook hook, void* user) {
    frameHook = hook;
    frameHookUser = user;
}
