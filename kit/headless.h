// The headless backend's own controls: what tests and benchmarks use to drive
// the game without a window. Chosen with SetKitBackend(kKitBackendHeadless)
// before StartKit. Its clock is virtual: Sleep advances it at once, so a
// 40 ms frame costs no real time.
#pragma once

#include <cstdint>

#include "kit/kit.h"

// A text drawn during a frame, as DrawStringWithFont received it.
struct DrawnText {
    int x, y;      // top left of the text's cell
    int width;     // drawn width in pixels
    int height;    // the font's cell height
    int colour;    // packed screen colour as passed (before blending and tint)
    int font;      // font handle
    char text[256];  // Shift-JIS, cut to 255 bytes
};

// Rasterising off: nothing reaches the pixels, texts are still recorded.
void HeadlessSetRasterizing(int on);

// Frames presented since StartKit.
int HeadlessFrameCount();
// Texts of the last presented frame (valid until the next present).
int HeadlessTextCount();
const DrawnText* HeadlessText(int index);
// The first text of the last presented frame equal to text, or nullptr.
const DrawnText* HeadlessFindText(const char* text);
// The same, for a text that contains text.
const DrawnText* HeadlessFindTextContaining(const char* text);
// Texts drawn since the last present (the frame being built).
int HeadlessPendingTextCount();

// Pixel of the back screen, 0x00RRGGBB.
uint32_t HeadlessScreenPixel(int x, int y);
// Pictures alive now (loaded, blank or sub-images not yet deleted): lets a
// test see that a screen frees what it made.
int HeadlessLivePictureCount();
// What the kit holds on the heap now, in bytes: pictures' pixels (a picture
// and its views counted once), sounds' decoded samples, fonts' glyph caches.
struct KitMemoryUse {
    int64_t pictures;
    int64_t sounds;
    int64_t fonts;
};
KitMemoryUse HeadlessMemoryUse();
int HeadlessSaveScreenPng(const char* path);

void HeadlessSetTick(uint32_t ms);
// Fixed local time returned by GetLocalTime, until cleared with year 0.
void HeadlessSetLocalTime(const LocalTime* time);

// Input. Set from inside the frame hook it reaches the game at the next
// PumpMessages, as a window's events would; set outside the hook, at once.
void HeadlessMovePointer(int x, int y);
void HeadlessSetButtons(int mask);
void HeadlessSetKey(int scanCode, int down);
// The next InputString receives text (Shift-JIS), then confirms (confirm 1)
// or cancels (0).
void HeadlessQueueTextInput(const char* text, int confirm);
// The window is closed: PumpMessages returns -1 from now on.
void HeadlessRequestClose();

// Called after every PresentScreen, with the frame's texts already current.
typedef void (*HeadlessFrameHook)(void* user);
void HeadlessSetFrameHook(HeadlessFrameHook hook, void* user);
