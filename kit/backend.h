// The two backends behind system.cpp. Not for the game.
#pragma once

#include <cstdint>

#include "kit/kit.h"

namespace kit {

// Keys, text and the window's end as InputString sees them.
enum TextEventKind { kTextTyped, kTextBackspace, kTextConfirm, kTextCancel };
struct TextEvent {
    int kind;
    char text[64];  // Shift-JIS, for kTextTyped
};
void PushTextEvent(int kind, const char* text);
bool PopTextEvent(TextEvent* out);
void ClearTextEvents();
// A key (its DirectInput scan code) or a button (kPressMouseLeft or
// kPressMouseRight) went down: a press waiting for the game.
void NoteInputPress(int press);

struct WindowSettings {
    const char* title;
    int windowed;
    int cursorVisible;
};

namespace sdl {
bool Start(const WindowSettings& settings);  // one line on stderr when it fails
void ShutDown();
int PumpMessages();  // -1 once the window was closed
void Present(const uint32_t* pixels);
uint32_t Tick();
void SleepMs(uint32_t ms);
void GetPointer(int* x, int* y);
void SetPointer(int x, int y);
int Buttons();
int KeyDown(int scanCode);
void SetTitle(const char* title);
void SetCursorVisible(int visible);
void BeginTextInput(int x, int y);
void EndTextInput();
}  // namespace sdl

namespace headless {
void Start();
void ShutDown();
int PumpMessages();
void Present();
uint32_t Tick();
void SleepMs(uint32_t ms);
void GetPointer(int* x, int* y);
void SetPointer(int x, int y);
int Buttons();
int KeyDown(int scanCode);
void RecordText(int x, int y, const char* text, int width, int height, int colour, int font);
bool Rasterising();
bool LocalTimeOverride(LocalTime* out);
}  // namespace headless

}  // namespace kit
