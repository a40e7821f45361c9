// The SDL backend: a real 640 x 480 window (or the full screen with the
// picture scaled and letter-boxed), keyboard and mouse in the game's terms,
// and the typed text of InputString.
#include <SDL.h>
#include <iconv.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/backend.h"
#include "kit/kit_internal.h"

namespace {

SDL_Window* window = nullptr;
bool shown = false;
// A view of the kit's back screen, for the copy into the window.
SDL_Surface* backScreen = nullptr;
const uint32_t* backScreenPixels = nullptr;
// Where the 640 x 480 picture lies in the window: all of it in a window of
// its size, scaled up and letter-boxed on a full screen.
SDL_Rect picture{0, 0, kit::kScreenWidth, kit::kScreenHeight};
bool closed = false;
int pointerX = 0;
int pointerY = 0;
int buttons = 0;
bool textInputActive = false;
iconv_t toShiftJis = reinterpret_cast<iconv_t>(-1);

// DirectInput scan code -> SDL scan code, for the keys a player can press.
SDL_Scancode scanCodes[256];

void BindScanCodes() {
    for (SDL_Scancode& s : scanCodes) s = SDL_SCANCODE_UNKNOWN;
    const struct { int dik; SDL_Scancode sdl; } table[] = {
        {0x01, SDL_SCANCODE_ESCAPE}, {0x02, SDL_SCANCODE_1}, {0x03, SDL_SCANCODE_2},
        {0x04, SDL_SCANCODE_3}, {0x05, SDL_SCANCODE_4}, {0x06, SDL_SCANCODE_5},
        {0x07, SDL_SCANCODE_6}, {0x08, SDL_SCANCODE_7}, {0x09, SDL_SCANCODE_8},
        {0x0A, SDL_SCANCODE_9}, {0x0B, SDL_SCANCODE_0}, {0x0C, SDL_SCANCODE_MINUS},
        {0x0D, SDL_SCANCODE_EQUALS}, {0x0E, SDL_SCANCODE_BACKSPACE}, {0x0F, SDL_SCANCODE_TAB},
        {0x10, SDL_SCANCODE_Q}, {0x11, SDL_SCANCODE_W}, {0x12, SDL_SCANCODE_E},
        {0x13, SDL_SCANCODE_R}, {0x14, SDL_SCANCODE_T}, {0x15, SDL_SCANCODE_Y},
        {0x16, SDL_SCANCODE_U}, {0x17, SDL_SCANCODE_I}, {0x18, SDL_SCANCODE_O},
        {0x19, SDL_SCANCODE_P}, {0x1A, SDL_SCANCODE_LEFTBRACKET}, {0x1B, SDL_SCANCODE_RIGHTBRACKET},
        {0x1C, SDL_SCANCODE_RETURN}, {0x1D, SDL_SCANCODE_LCTRL}, {0x1E, SDL_SCANCODE_A},
        {0x1F, SDL_SCANCODE_S}, {0x20, SDL_SCANCODE_D}, {0x21, SDL_SCANCODE_F},
        {0x22, SDL_SCANCODE_G}, {0x23, SDL_SCANCODE_H}, {0x24, SDL_SCANCODE_J},
        {0x25, SDL_SCANCODE_K}, {0x26, SDL_SCANCODE_L}, {0x27, SDL_SCANCODE_SEMICOLON},
        {0x28, SDL_SCANCODE_APOSTROPHE}, {0x29, SDL_SCANCODE_GRAVE}, {0x2A, SDL_SCANCODE_LSHIFT},
        {0x2B, SDL_SCANCODE_BACKSLASH}, {0x2C, SDL_SCANCODE_Z}, {0x2D, SDL_SCANCODE_X},
        {0x2E, SDL_SCANCODE_C}, {0x2F, SDL_SCANCODE_V}, {0x30, SDL_SCANCODE_B},
        {0x31, SDL_SCANCODE_N}, {0x32, SDL_SCANCODE_M}, {0x33, SDL_SCANCODE_COMMA},
        {0x34, SDL_SCANCODE_PERIOD}, {0x35, SDL_SCANCODE_SLASH}, {0x36, SDL_SCANCODE_RSHIFT},
        {0x37, SDL_SCANCODE_KP_MULTIPLY}, {0x38, SDL_SCANCODE_LALT}, {0x39, SDL_SCANCODE_SPACE},
        {0x3A, SDL_SCANCODE_CAPSLOCK}, {0x3B, SDL_SCANCODE_F1}, {0x3C, SDL_SCANCODE_F2},
        {0x3D, SDL_SCANCODE_F3}, {0x3E, SDL_SCANCODE_F4}, {0x3F, SDL_SCANCODE_F5},
        {0x40, SDL_SCANCODE_F6}, {0x41, SDL_SCANCODE_F7}, {0x42, SDL_SCANCODE_F8},
        {0x43, SDL_SCANCODE_F9}, {0x44, SDL_SCANCODE_F10}, {0x45, SDL_SCANCODE_NUMLOCKCLEAR},
        {0x46, SDL_SCANCODE_SCROLLLOCK}, {0x47, SDL_SCANCODE_KP_7}, {0x48, SDL_SCANCODE_KP_8},
        {0x49, SDL_SCANCODE_KP_9}, {0x4A, SDL_SCANCODE_KP_MINUS}, {0x4B, SDL_SCANCODE_KP_4},
        {0x4C, SDL_SCANCODE_KP_5}, {0x4D, SDL_SCANCODE_KP_6}, {0x4E, SDL_SCANCODE_KP_PLUS},
        {0x4F, SDL_SCANCODE_KP_1}, {0x50, SDL_SCANCODE_KP_2}, {0x51, SDL_SCANCODE_KP_3},
        {0x52, SDL_SCANCODE_KP_0}, {0x53, SDL_SCANCODE_KP_PERIOD}, {0x57, SDL_SCANCODE_F11},
        {0x58, SDL_SCANCODE_F12}, {0x9C, SDL_SCANCODE_KP_ENTER}, {0x9D, SDL_SCANCODE_RCTRL},
        {0xB5, SDL_SCANCODE_KP_DIVIDE}, {0xB8, SDL_SCANCODE_RALT}, {0xC7, SDL_SCANCODE_HOME},
        {0xC8, SDL_SCANCODE_UP}, {0xC9, SDL_SCANCODE_PAGEUP}, {0xCB, SDL_SCANCODE_LEFT},
        {0xCD, SDL_SCANCODE_RIGHT}, {0xCF, SDL_SCANCODE_END}, {0xD0, SDL_SCANCODE_DOWN},
        {0xD1, SDL_SCANCODE_PAGEDOWN}, {0xD2, SDL_SCANCODE_INSERT}, {0xD3, SDL_SCANCODE_DELETE},
    };
    for (const auto& e : table) scanCodes[e.dik] = e.sdl;
}

// The press a key stroke makes, by its DirectInput scan code; 0 for a key
// the game has no code for.
int KeyPress(SDL_Scancode sdl) {
    if (sdl == SDL_SCANCODE_UNKNOWN) return 0;
    for (int dik = 1; dik < 256; ++dik)
        if (scanCodes[dik] == sdl) return dik;
    return 0;
}

int ButtonPress(Uint8 sdlButton) {
    if (sdlButton == SDL_BUTTON_LEFT) return kPressMouseLeft;
    if (sdlButton == SDL_BUTTON_RIGHT) return kPressMouseRight;
    return 0;
}

int ButtonBit(Uint8 sdlButton) {
    if (sdlButton == SDL_BUTTON_LEFT) return kMouseLeft;
    if (sdlButton == SDL_BUTTON_RIGHT) return kMouseRight;
    return 0;
}

void TrackPointer(int x, int y) {
    pointerX = std::clamp(x, 0, kit::kScreenWidth - 1);
    pointerY = std::clamp(y, 0, kit::kScreenHeight - 1);
}

// The largest 4:3 rectangle the window holds, centred.
SDL_Rect FitPicture(int width, int height) {
    SDL_Rect r{0, 0, width, height};
    if (width * kit::kScreenHeight <= height * kit::kScreenWidth)
        r.h = width * kit::kScreenHeight / kit::kScreenWidth;
    else
        r.w = height * kit::kScreenWidth / kit::kScreenHeight;
    r.x = (width - r.w) / 2;
    r.y = (height - r.h) / 2;
    return r;
}

// A point of the window in the game's pixels; the bars clamp to the edge.
void TrackWindowPointer(int x, int y) {
    if (picture.w <= 0 || picture.h <= 0) return;
    TrackPointer(static_cast<int>(static_cast<int64_t>(x - picture.x) * kit::kScreenWidth / picture.w),
                 static_cast<int>(static_cast<int64_t>(y - picture.y) * kit::kScreenHeight / picture.h));
}

bool SessionBusSocketExists() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] == '\0') return false;
    char path[4096];
    std::snprintf(path, sizeof path, "%s/bus", runtime);
    struct stat st;
    return stat(path, &st) == 0 && S_ISSOCK(st.st_mode);
}

// SDL delivers UTF-8; the game reads Shift-JIS. A character Shift-JIS cannot
// hold is dropped.
void QueueTypedText(const char* utf8) {
    if (toShiftJis == reinterpret_cast<iconv_t>(-1)) return;
    const char* p = utf8;
    char out[64];
    size_t outUsed = 0;
    while (*p != '\0') {
        unsigned char c = static_cast<unsigned char>(*p);
        size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        size_t available = std::strlen(p);
        if (len > available) break;
        char* in = const_cast<char*>(p);
        size_t inLeft = len;
        char converted[8];
        char* dst = converted;
        size_t dstLeft = sizeof converted;
        iconv(toShiftJis, nullptr, nullptr, nullptr, nullptr);
        if (iconv(toShiftJis, &in, &inLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) {
            size_t n = sizeof converted - dstLeft;
            if (outUsed + n < sizeof out) {
                std::memcpy(out + outUsed, converted, n);
                outUsed += n;
            }
        }
        p += len;
    }
    out[outUsed] = '\0';
    if (outUsed > 0) kit::PushTextEvent(kit::kTextTyped, out);
}

}  // namespace

namespace kit::sdl {

bool Start(const WindowSettings& settings) {
    // The window needs none of the desktop's services. SDL looks for a D-Bus
    // session bus as it starts and, when none runs, spawns dbus-launch to
    // make one; an address that cannot be reached ends that search at once.
    // A running session bus (named, or at its usual place) is left alone.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr && !SessionBusSocketExists())
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    // The picture is drawn whole by the kit: the window shows it from plain
    // memory, with no GPU context behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "torvane: cannot open the game window: %s\n", SDL_GetError());
        return false;
    }
    // Hidden until the first frame is drawn: the player sees the window
    // appear with the game's picture in it, never an empty one.
    Uint32 flags = SDL_WINDOW_HIDDEN | (settings.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    window = SDL_CreateWindow(settings.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kScreenWidth, kScreenHeight, flags);
    if (window == nullptr) {
        std::fprintf(stderr, "torvane: cannot open the game window: %s\n", SDL_GetError());
        ShutDown();
        return false;
    }
    shown = false;
    picture = SDL_Rect{0, 0, kScreenWidth, kScreenHeight};
    SDL_ShowCursor(settings.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
    SDL_StopTextInput();
    BindScanCodes();
    closed = false;
    buttons = 0;
    return true;
}

void ShutDown() {
    EndTextInput();
    if (backScreen != nullptr) SDL_FreeSurface(backScreen);
    if (window != nullptr) SDL_DestroyWindow(window);
    backScreen = nullptr;
    backScreenPixels = nullptr;
    window = nullptr;
    shown = false;
    SDL_Quit();
}

int PumpMessages() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closed = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
                break;
            case SDL_MOUSEMOTION:
                TrackWindowPointer(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
                TrackWindowPointer(e.button.x, e.button.y);
                buttons |= ButtonBit(e.button.button);
                NoteInputPress(ButtonPress(e.button.button));
                break;
            case SDL_MOUSEBUTTONUP:
                TrackWindowPointer(e.button.x, e.button.y);
                buttons &= ~ButtonBit(e.button.button);
                break;
            case SDL_TEXTINPUT:
                if (textInputActive) QueueTypedText(e.text.text);
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat == 0) NoteInputPress(KeyPress(e.key.keysym.scancode));
                if (!textInputActive) break;
                if (e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) {
                    PushTextEvent(kTextBackspace, nullptr);
                } else if (e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                           e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) {
                    PushTextEvent(kTextConfirm, nullptr);
                } else if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
                    PushTextEvent(kTextCancel, nullptr);
                }
                break;
            default:
                break;
        }
    }
    return closed ? -1 : 0;
}

void Present(const uint32_t* pixels) {
    if (window == nullptr || pixels == nullptr) return;
    if (!shown) {
        SDL_ShowWindow(window);
        shown = true;
        int wx = 0, wy = 0;
        SDL_GetMouseState(&wx, &wy);
        TrackWindowPointer(wx, wy);
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return;
    if (backScreen == nullptr || backScreenPixels != pixels) {
        if (backScreen != nullptr) SDL_FreeSurface(backScreen);
        // The back screen's top byte is no colour: as XRGB it matches the
        // usual window format, and the copy is a plain one.
        backScreen = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), kScreenWidth,
                                                        kScreenHeight, 32, kScreenWidth * 4,
                                                        SDL_PIXELFORMAT_RGB888);
        backScreenPixels = backScreen != nullptr ? pixels : nullptr;
        if (backScreen == nullptr) return;
    }
    picture = FitPicture(surface->w, surface->h);
    // The bars of a letter-boxed picture.
    const SDL_Rect bars[] = {
        {0, 0, surface->w, picture.y},
        {0, picture.y + picture.h, surface->w, surface->h - picture.y - picture.h},
        {0, picture.y, picture.x, picture.h},
        {picture.x + picture.w, picture.y, surface->w - picture.x - picture.w, picture.h},
    };
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_Rect target = picture;
    if (picture.w == kScreenWidth && picture.h == kScreenHeight)
        SDL_BlitSurface(backScreen, nullptr, surface, &target);
    else
        SDL_BlitScaled(backScreen, nullptr, surface, &target);
    SDL_UpdateWindowSurface(window);
}

uint32_t Tick() { return SDL_GetTicks(); }

void SleepMs(uint32_t ms) { SDL_Delay(ms); }

void GetPointer(int* x, int* y) {
    *x = pointerX;
    *y = pointerY;
}

void SetPointer(int x, int y) {
    TrackPointer(x, y);
    if (window == nullptr) return;
    // The first window pixel that reads back as the game's pixel, so that
    // the pointer is where it was put at any scale.
    const int wx = picture.x + static_cast<int>((static_cast<int64_t>(pointerX) * picture.w + kit::kScreenWidth - 1) /
                                                kit::kScreenWidth);
    const int wy = picture.y + static_cast<int>((static_cast<int64_t>(pointerY) * picture.h + kit::kScreenHeight - 1) /
                                                kit::kScreenHeight);
    SDL_WarpMouseInWindow(window, wx, wy);
}

int Buttons() { return buttons; }

int KeyDown(int scanCode) {
    SDL_Scancode s = scanCodes[scanCode & 0xFF];
    if (s == SDL_SCANCODE_UNKNOWN) return 0;
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    return state != nullptr && state[s] ? 1 : 0;
}

void SetTitle(const char* title) {
    if (window != nullptr) SDL_SetWindowTitle(window, title);
}

void SetCursorVisible(int visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void BeginTextInput(int x, int y) {
    // Whatever was typed behind the last entry's RETURN is not this entry's.
    ClearTextEvents();
    if (toShiftJis == reinterpret_cast<iconv_t>(-1)) toShiftJis = iconv_open("CP932", "UTF-8");
    SDL_Rect r{x, y, 200, 20};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
    textInputActive = true;
}

void EndTextInput() {
    if (textInputActive) SDL_StopTextInput();
    textInputActive = false;
    if (toShiftJis != reinterpret_cast<iconv_t>(-1)) iconv_close(toShiftJis);
    toShiftJis = reinterpret_cast<iconv_t>(-1);
}

}  // namespace kit::sdl
