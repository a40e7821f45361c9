// Start-up, the choice of backend, time, random numbers, input and the game
// folder: the parts of the kit that every backend shares.
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "kit/backend.h"
#include "kit/kit.h"
#include "kit/kit_internal.h"

namespace {

// Either kKitBackendSdl or kKitBackendHeadless. SetKitBackend maps any other value to the SDL one
// and can change it only while the kit is stopped.
int backendChoice = kKitBackendSdl;
bool running = false;
// Windowed flag and cursor visibility, each 0 or 1. Both are copied into the window settings when
// StartKit opens the SDL window, so values set before start decide how it opens.
int windowed = 0;
int cursorVisible = 1;
int screenModeDepth = 0;
char windowTitle[256] = "";
// Empty means not yet known. GetGameFolder fills it from the executable's path on first use,
// unless SetGameFolder set it first.
char gameFolder[PATH_MAX] = "";
// Seed state for KitRand. It starts at 1, so an unseeded game still gives a fixed sequence.
uint32_t randomState = 1;
bool fileSyncEnabled = true;
uint32_t presentedFrames = 0;
// Set by TORVANE_QUIT_AFTER_FIRST_FRAME, for the start-time benchmark only
// (bench/start_time.sh): the program ends the moment its first frame is on
// the screen, so the time from exec to exit is the time to the first frame.
bool quitAfterFirstFrame = false;

// Presses not yet taken by the game, oldest first.
const int kPressQueueSize = 32;
// Ring buffer: the oldest press sits at pressQueueHead, and pressQueueCount entries follow it,
// wrapping modulo kPressQueueSize.
int pressQueue[kPressQueueSize];
int pressQueueHead = 0;
int pressQueueCount = 0;
// Pumps since the game last looked at its presses. Screens look once every
// frame; between two screens a pump or two pass unlooked. Presses left for
// longer came while the game read no input at all (a computer player's turn,
// an animation) and are not for a window that opens afterwards.
int pumpsUnlooked = 0;
// With 3, presses survive two unlooked pumps and are dropped by the third.
const int kPumpsBeforePressesAreStale = 3;

const int kTextQueueSize = 64;
// Same ring layout as the press queue. When all 64 entries are taken, new events are dropped
// rather than overwriting old ones.
kit::TextEvent textQueue[kTextQueueSize];
int textQueueHead = 0;
int textQueueCount = 0;

// Sets gameFolder to the folder holding the running executable, read through the /proc/self/exe
// link. Falls back to "." when the link cannot be read.
void FindExecutableFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) {
        std::snprintf(gameFolder, sizeof gameFolder, ".");
        return;
    }
    // readlink does not terminate the string, so the spare byte kept by sizeof path - 1 takes the
    // terminator.
    path[n] = '\0';
    char* slash = std::strrchr(path, '/');
    if (slash != nullptr) *slash = '\0';
    std::snprintf(gameFolder, sizeof gameFolder, "%s", path);
}

}  // namespace

namespace kit {

bool IsHeadless() { return backendChoice == kKitBackendHeadless; }

bool RasterisingEnabled() { return !IsHeadless() || headless::Rasterising(); }

void RecordDrawnText(int x, int y, const char* text, int width, int height, int colour,
                     int font) {
    if (IsHeadless()) headless::RecordText(x, y, text, width, height, colour, font);
}

void PushTextEvent(int kind, const char* text) {
    if (textQueueCount == kTextQueueSize) return;
    TextEvent& e = textQueue[(textQueueHead + textQueueCount) % kTextQueueSize];
    e.kind = kind;
    std::snprintf(e.text, sizeof e.text, "%s", text != nullptr ? text : "");
    ++textQueueCount;
}

bool PopTextEvent(TextEvent* out) {
    if (textQueueCount == 0) return false;
    *out = textQueue[textQueueHead];
    textQueueHead = (textQueueHead + 1) % kTextQueueSize;
    --textQueueCount;
    return true;
}

void ClearTextEvents() { textQueueHead = textQueueCount = 0; }

void NoteInputPress(int press) {
    // Zero and negative presses are ignored. When 32 presses wait, the newest is dropped, so the
    // oldest still reach the game.
    if (press <= 0 || pressQueueCount == kPressQueueSize) return;
    pressQueue[(pressQueueHead + pressQueueCount) % kPressQueueSize] = press;
    ++pressQueueCount;
}

}  // namespace kit

void SetKitBackend(int backend) {
    if (!running) backendChoice = backend == kKitBackendHeadless ? kKitBackendHeadless : kKitBackendSdl;
}

int GetKitBackend() { return backendChoice; }

void SetGameFolder(const char* folder) {
    // Null resets the folder to "." and any other name is kept as given, truncated to PATH_MAX - 1
    // bytes.
    std::snprintf(gameFolder, sizeof gameFolder, "%s", folder != nullptr ? folder : ".");
}

const char* GetGameFolder() {
    if (gameFolder[0] == '\0') FindExecutableFolder();
    return gameFolder;
}

// Absolute names are used as they are, and others are joined to the game folder. Every backslash
// in the result, the folder part included, becomes a slash: a\b.dat gives <folder>/a/b.dat.
// Returns -1 with out emptied when an argument is missing or the path does not fit.
int ResolveGamePath(const char* name, char* out, int outSize) {
    if (name == nullptr || out == nullptr || outSize <= 0) return -1;
    int n;
    if (name[0] == '/') {
        n = std::snprintf(out, outSize, "%s", name);
    } else {
        n = std::snprintf(out, outSize, "%s/%s", GetGameFolder(), name);
    }
    if (n < 0 || n >= outSize) {
        out[0] = '\0';
        return -1;
    }
    for (char* p = out; *p != '\0'; ++p) {
        if (*p == '\\') *p = '/';
    }
    return 0;
}

FILE* OpenGameFile(const char* name, const char* mode) {
    char path[PATH_MAX];
    if (ResolveGamePath(name, path, sizeof path) != 0) return nullptr;
    return std::fopen(path, mode);
}

int CreateGameFolder(const char* name) {
    char path[PATH_MAX];
    if (ResolveGamePath(name, path, sizeof path) != 0) return -1;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // Success means the path is a directory afterwards, so an existing folder also returns 0. A
    // file in the way returns -1.
    return !error && std::filesystem::is_directory(path, error) ? 0 : -1;
}

int GameFolderExists(const char* name) {
    char path[PATH_MAX];
    if (ResolveGamePath(name, path, sizeof path) != 0) return 0;
    std::error_code error;
    return std::filesystem::is_directory(path, error) ? 1 : 0;
}

int RenameGamePath(const char* from, const char* to) {
    char fromPath[PATH_MAX];
    char toPath[PATH_MAX];
    if (ResolveGamePath(from, fromPath, sizeof fromPath) != 0) return -1;
    if (ResolveGamePath(to, toPath, sizeof toPath) != 0) return -1;
    return std::rename(fromPath, toPath) == 0 ? 0 : -1;
}

int RemoveGameFolderTree(const char* name) {
    char path[PATH_MAX];
    if (ResolveGamePath(name, path, sizeof path) != 0) return -1;
    std::error_code error;
    // A path that does not exist removes nothing and returns 0.
    std::filesystem::remove_all(path, error);
    return error ? -1 : 0;
}

int SyncGamePath(const char* name) {
    // With syncing off, the call reports success without touching the file.
    if (!fileSyncEnabled) return 0;
    char path[PATH_MAX];
    if (ResolveGamePath(name, path, sizeof path) != 0) return -1;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    int synced = fsync(fd);
    close(fd);
    return synced == 0 ? 0 : -1;
}

void SetFileSyncEnabled(int enabled) { fileSyncEnabled = enabled != 0; }

int SetMainWindowTitle(const char* title) {
    std::snprintf(windowTitle, sizeof windowTitle, "%s", title != nullptr ? title : "");
    if (running && !kit::IsHeadless()) kit::sdl::SetTitle(windowTitle);
    return 0;
}

const char* MainWindowTitle() { return windowTitle; }

int ChangeWindowMode(int isWindowed) {
    if (running) return -1;
    // Only allowed before StartKit. Any value other than 1 stores 0.
    windowed = isWindowed == 1 ? 1 : 0;
    return 0;
}

int SetLogFileEnabled(int) { return 0; }

// Pictures are always drawn at 32 bits; a 16-bit request only changes what
// the player asked for, not how the back screen is kept.
int SetScreenMode(int width, int height, int colourDepth, int) {
    // The depth is stored even when the size is refused. Only the kit's fixed screen size returns
    // 0.
    screenModeDepth = colourDepth;
    return width == kit::kScreenWidth && height == kit::kScreenHeight ? 0 : -1;
}

int ScreenModeColourDepth() { return screenModeDepth; }

// Starts fonts, then the backend, then graphics and sound. A failure shuts down the parts already
// started and leaves running false. Calling it again while running returns 0 at once.
int StartKit() {
    if (running) return 0;
    if (!kit::FontsStart()) return -1;
    if (kit::IsHeadless()) {
        kit::headless::Start();
    } else {
        kit::WindowSettings ws{windowTitle, windowed, cursorVisible};
        if (!kit::sdl::Start(ws)) {
            kit::FontsShutDown();
            return -1;
        }
    }
    if (!kit::GraphicsStart()) {
        if (kit::IsHeadless()) kit::headless::ShutDown(); else kit::sdl::ShutDown();
        kit::FontsShutDown();
        return -1;
    }
    kit::SoundStart(!kit::IsHeadless());
    // Events and presses left from before start are dropped, so the first frame begins with empty
    // queues.
    kit::ClearTextEvents();
    ClearInputPresses();
    const char* quit = std::getenv("TORVANE_QUIT_AFTER_FIRST_FRAME");
    // Only the SDL backend honours the variable, and only when its value starts with '1'.
    quitAfterFirstFrame = !kit::IsHeadless() && quit != nullptr && quit[0] == '1';
    running = true;
    return 0;
}

int ShutDownKit() {
    // Shuts down in the order sound, fonts, graphics, backend. Returns -1 when the kit was not
    // running.
    if (!running) return -1;
    kit::SoundShutDown();
    kit::FontsShutDown();
    kit::GraphicsShutDown();
    if (kit::IsHeadless()) kit::headless::ShutDown(); else kit::sdl::ShutDown();
    running = false;
    return 0;
}

int IsKitRunning() { return running ? 1 : 0; }

int SetMouseCursorVisible(int visible) {
    cursorVisible = visible != 0 ? 1 : 0;
    if (running && !kit::IsHeadless()) kit::sdl::SetCursorVisible(cursorVisible);
    return 0;
}

// The game never stops for an inactive window; there is nothing to switch.
int SetRunWhenInactive(int) { return 0; }

int PumpMessages() {
    if (!running) return -1;
    // The count rises before the backend pump, so the presses cleared are those queued before this
    // call.
    if (++pumpsUnlooked >= kPumpsBeforePressesAreStale) ClearInputPresses();
    return kit::IsHeadless() ? kit::headless::PumpMessages() : kit::sdl::PumpMessages();
}

int PresentScreen() {
    if (!running) return -1;
    if (kit::IsHeadless()) {
        kit::headless::Present();
    } else {
        kit::sdl::Present(kit::BackScreenPixels());
        // _exit skips atexit handlers and ShutDownKit, so the process ends right after the first
        // frame is shown.
        if (quitAfterFirstFrame) _exit(0);
    }
    ++presentedFrames;
    return 0;
}

uint32_t GetPresentedFrameCount() { return presentedFrames; }

uint32_t GetTickCount() {
    // Before start or after shutdown, the monotonic clock is read directly: tv_sec 5 and tv_nsec
    // 250000000 give 5250 ms. The uint32_t result wraps about every 49.7 days.
    if (running) return kit::IsHeadless() ? kit::headless::Tick() : kit::sdl::Tick();
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + ts.tv_nsec / 1000000);
}

void Sleep(uint32_t ms) {
    if (running && kit::IsHeadless()) {
        kit::headless::SleepMs(ms);
    } else if (running) {
        kit::sdl::SleepMs(ms);
    } else {
        timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        nanosleep(&ts, nullptr);
    }
}

void GetLocalTime(LocalTime* out) {
    if (out == nullptr) return;
    if (running && kit::IsHeadless() && kit::headless::LocalTimeOverride(out)) return;
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t;
    localtime_r(&ts.tv_sec, &t);
    // tm counts years from 1900 and months from 0, so tm_mon 0 becomes month 1.
    out->year = t.tm_year + 1900;
    out->month = t.tm_mon + 1;
    out->dayOfWeek = t.tm_wday;
    out->day = t.tm_mday;
    out->hour = t.tm_hour;
    out->minute = t.tm_min;
    out->second = t.tm_sec;
    out->milliseconds = static_cast<int>(ts.tv_nsec / 1000000);
}

void KitSrand(uint32_t seed) { randomState = seed; }

// TORVANE_SEED replays one game from its start (a bug report, the
// end-to-end run); anything but a plain decimal number is ignored.
uint32_t KitStartSeed(uint32_t fallback) {
    // Accepts only text that starts with a digit, is all digits and fits in 32 bits. "42" gives
    // 42, while "42x", "-1" and "4294967296" return fallback.
    const char* text = std::getenv("TORVANE_SEED");
    if (text == nullptr || text[0] < '0' || text[0] > '9') return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (*end != 0 || value > 0xFFFFFFFFull) return fallback;
    return static_cast<uint32_t>(value);
}

namespace {
// Points into the caller's array, which must stay valid until all count values have been drawn.
const int* scriptedDraws = nullptr;
int scriptedLeft = 0;
}  // namespace

void KitScriptRand(const int* values, int count) {
    scriptedDraws = values;
    scriptedLeft = values != nullptr && count > 0 ? count : 0;
}

// Scripted values come back first, in order and unchanged. After that, a linear congruential step
// runs, and bits 16 to 30 of the state give a result from 0 to 32767.
int KitRand() {
    if (scriptedLeft > 0) {
        --scriptedLeft;
        return *scriptedDraws++;
    }
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFF);
}

int GetMousePosition(int* x, int* y) {
    int px = 0, py = 0;
    // When the kit is not running, this reports 0,0 and returns -1. Null pointers are skipped.
    if (running) {
        if (kit::IsHeadless()) kit::headless::GetPointer(&px, &py); else kit::sdl::GetPointer(&px, &py);
    }
    if (x != nullptr) *x = px;
    if (y != nullptr) *y = py;
    return running ? 0 : -1;
}

int SetMousePosition(int x, int y) {
    if (!running) return -1;
    if (kit::IsHeadless()) kit::headless::SetPointer(x, y); else kit::sdl::SetPointer(x, y);
    return 0;
}

int GetMouseButtons() {
    if (!running) return 0;
    return kit::IsHeadless() ? kit::headless::Buttons() : kit::sdl::Buttons();
}

int IsKeyDown(int scanCode) {
    // Scan codes outside 1 to 255, and any call before start, read as up.
    if (!running || scanCode <= 0 || scanCode > 255) return 0;
    return kit::IsHeadless() ? kit::headless::KeyDown(scanCode) : kit::sdl::KeyDown(scanCode);
}

int PeekInputPress() {
    // Peeking counts as looking even when no press waits, which keeps the queue from going stale.
    pumpsUnlooked = 0;
    return pressQueueCount > 0 ? pressQueue[pressQueueHead] : 0;
}

void TakeInputPress() {
    pumpsUnlooked = 0;
    if (pressQueueCount == 0) return;
    pressQueueHead = (pressQueueHead + 1) % kPressQueueSize;
    --pressQueueCount;
}

void ClearInputPresses() {
    pressQueueHead = pressQueueCount = 0;
    pumpsUnlooked = 0;
}
