// The kit: the platform layer under the game. Window, back screen, pictures,
// fonts, sound, input, time, random numbers and file names. Nothing else of
// the game touches SDL, FreeType, libpng, libjpeg or the operating system.
//
// Conventions shared by every operation:
// - Handles are ints (ImageHandle, SoundHandle, FontHandle, PixelImageHandle).
//   A valid picture, sound, font or pixel-image handle is 1 or more; 0 means
//   "never loaded"; -1 means a failed load. Drawing, playing, measuring or
//   deleting 0 or -1 does nothing (and returns -1).
// - Texts are Shift-JIS, zero-terminated.
// - Colours are packed screen colours from MakeScreenColor (0x00RRGGBB).
// - Rectangles given as (x1, y1, x2, y2) cover x1 <= x < x2, y1 <= y < y2.
// - File names are the game's own ("data\kan.dat"): relative to the game
//   folder, '\' or '/' as separator. An absolute name is used as it stands.
#pragma once

#include <cstdint>
#include <cstdio>

// Picture, pixel-picture and font handles are the plain ints the game's
// tables of handles hold; the names say which kind a word carries. A sound's
// handle is a type of its own (below).
typedef int ImageHandle;
typedef int PixelImageHandle;
typedef int FontHandle;

// ---------------------------------------------------------------------------
// Start-up, window and back screen
// ---------------------------------------------------------------------------

enum KitBackend {
    kKitBackendSdl = 0,       // a real window, keyboard, mouse and audio device
    kKitBackendHeadless = 1,  // no window, virtual clock, scripted input (kit/headless.h)
};

// Chooses the backend StartKit brings up. Default: kKitBackendSdl.
void SetKitBackend(int backend);
int GetKitBackend();

// The folder the game's file names are resolved against. Default: the folder
// of the running executable. Must be set before StartKit to take effect for
// the start-up reads.
void SetGameFolder(const char* folder);
const char* GetGameFolder();

// Turns a game file name into a path of this machine in out; returns 0, or
// -1 when it does not fit.
int ResolveGamePath(const char* name, char* out, int outSize);
// fopen of a game file name.
FILE* OpenGameFile(const char* name, const char* mode);
// Folders of the game folder, for the saved-game slots. Each returns 0, or
// -1 on failure.
// Makes the folder and any missing folder above it; 0 when it already exists.
int CreateGameFolder(const char* name);
// 1 when the name is an existing folder, else 0.
int GameFolderExists(const char* name);
// Renames a file or folder; an existing target is replaced only when it is a
// file, or an empty folder when the source is a folder.
int RenameGamePath(const char* from, const char* to);
// Removes the folder with everything in it, or the file; 0 when nothing is there.
int RemoveGameFolderTree(const char* name);
// Pushes a written file, or the entries of a folder, through to the disk so
// that a rename made afterwards cannot outlive the data it names.
int SyncGamePath(const char* name);
// 0 makes SyncGamePath a no-op (benchmarks, tests). Default 1.
void SetFileSyncEnabled(int enabled);

int SetMainWindowTitle(const char* title);  // before or after StartKit
const char* MainWindowTitle();             // the title last set
int ChangeWindowMode(int windowed);         // before StartKit: 1 window, 0 full screen
int SetLogFileEnabled(int enabled);         // the kit keeps no log either way
int SetScreenMode(int width, int height, int colourDepth, int refreshRate);
int ScreenModeColourDepth();  // the depth last asked for; the back screen is 32 bits either way
// 0 on success, -1 when the backend cannot start (a one-line reason is
// written to stderr: no display, no Japanese font, ...).
int StartKit();
int ShutDownKit();
int IsKitRunning();
int SetMouseCursorVisible(int visible);  // the system cursor over the window
int SetRunWhenInactive(int run);
// Pictures loaded from now on treat this colour as transparent when drawn
// with the transparent flag. Default pure black.
int SetTransparentColor(int r, int g, int b);

// Handles window events. -1 once the window has been closed (and from then
// on every time), else 0.
int PumpMessages();

const int kDrawTargetBackScreen = -2;
// -2 selects the 640 x 480 back screen; a picture handle made with
// CreateBlankImage selects that picture. Resets the clip rectangle.
int SetDrawTarget(int target);
// Shows the back screen.
int PresentScreen();
// Back screens shown since the program started; wraps after 2^32.
uint32_t GetPresentedFrameCount();

// ---------------------------------------------------------------------------
// Time and random numbers
// ---------------------------------------------------------------------------

uint32_t GetTickCount();  // milliseconds, wraps after 2^32
void Sleep(uint32_t ms);

struct LocalTime {
    int year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};
void GetLocalTime(LocalTime* out);

// The game's one random generator: 15-bit results 0..32767 from the classic
// linear congruential rule, so seeds replay the same game.
void KitSrand(uint32_t seed);
// The start seed: TORVANE_SEED when it holds a decimal number, else fallback.
uint32_t KitStartSeed(uint32_t fallback);
int KitRand();
// Test hook: the next count draws give values[0..count - 1] in turn, then
// the generator goes on where it stood. (nullptr, 0) ends a script.
void KitScriptRand(const int* values, int count);

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------

int GetMousePosition(int* x, int* y);  // screen pixels of the 640 x 480 screen
int SetMousePosition(int x, int y);
const int kMouseLeft = 1;
const int kMouseRight = 2;
int GetMouseButtons();  // kMouseLeft | kMouseRight bits of the held buttons
// 1 while the key with this DirectInput scan code is held, else 0.
int IsKeyDown(int scanCode);
// Presses in the order the player made them: each time a key or a mouse
// button went down (a held key's repeats are not presses). They wait for the
// game to take them, so a key or a click let go again before the game looked
// still counts. A press is a DirectInput scan code, or one of the two below.
const int kPressMouseLeft = 0x101;
const int kPressMouseRight = 0x102;
// The oldest press not yet taken, 0 when there is none.
int PeekInputPress();
void TakeInputPress();
// Forgets every press not yet taken.
void ClearInputPresses();

// Colours of InputString's text, cursor and input-method states.
int SetTextInputColors(int text, int cursor, int imeNormal, int imeSelected,
                       int imeConverting, int other);
// Blocking text entry at (x, y) over the picture the back screen holds: at
// most maxBytes bytes of Shift-JIS (a double-byte character is never cut)
// into buffer, which needs maxBytes + 1 bytes. RETURN confirms, ESCAPE
// cancels when cancelAllowed is 1. Returns 1 confirmed, 2 cancelled, -1 when
// the window was closed.
int InputString(int x, int y, int maxBytes, char* buffer, int cancelAllowed);

// ---------------------------------------------------------------------------
// Pictures and drawing
// ---------------------------------------------------------------------------

int MakeScreenColor(int r, int g, int b);

// Loads a picture, recognised by content (PNG, JPEG, BMP, TGA). A companion
// file with "_a" before the extension, when present, supplies the alpha
// mask (its red channel). -1 when missing, truncated or corrupt.
ImageHandle LoadImageFile(const char* name, int reserved = 0);
// Cuts a picture into count cells of width x height, across cells to a row,
// into handles[0..count-1] (views of one picture). 0, or -1 on failure (all
// handles then -1).
int LoadImageDivided(const char* name, int count, int across, int down,
                     int width, int height, ImageHandle* handles, int reserved = 0);
ImageHandle CreateBlankImage(int width, int height, int reserved = 0);  // black, opaque
// A view of the rectangle of the parent's pixels; no pixels are copied.
ImageHandle CreateSubImage(int x, int y, int width, int height, ImageHandle parent);
int DeleteImage(ImageHandle handle, int reserved = 0);
int GetImageSize(ImageHandle handle, int* width, int* height);
// Copies the rectangle (x1, y1)-(x2, y2) of the current draw target into the
// picture at its top left.
int GetDrawScreenGraph(int x1, int y1, int x2, int y2, ImageHandle handle, int reserved = 1);

// Blend modes: 0 none, 1 alpha, 2 additive, 3 subtractive, 4 multiply; the
// parameter 0..255. Applies to every later drawing call.
const int kBlendNone = 0;
const int kBlendAlpha = 1;
const int kBlendAdd = 2;
const int kBlendSub = 3;
const int kBlendMul = 4;
int SetBlendMode(int mode, int param);
// Multiplies the colour of every later drawing call (pictures, boxes, lines,
// texts) by (r, g, b) / 255. (255, 255, 255) is no tint.
int SetDrawTint(int r, int g, int b);
// Drawing outside the rectangle is dropped. Reset by SetDrawTarget.
int SetDrawClipRect(int x1, int y1, int x2, int y2);

// transparent 1: pixels of the transparent colour are skipped, and a picture
// with an alpha mask is blended by it. mirror 1: turned left to right.
int DrawImageRegion(int x, int y, int srcX, int srcY, int width, int height,
                    ImageHandle handle, int transparent, int mirror);
// The whole picture centred on (cx, cy), scaled, turned clockwise by angle
// radians.
int DrawImageRotated(int cx, int cy, double scale, double angle, ImageHandle handle,
                     int transparent, int mirror);
// The whole picture stretched onto (x1, y1)-(x2, y2); x2 < x1 turns it left
// to right, y2 < y1 upside down.
int DrawImageStretched(int x1, int y1, int x2, int y2, ImageHandle handle, int transparent);
// The rectangle (srcX, srcY, width, height) of the picture, turned or
// stretched exactly as a sub-image of it would be, with no handle made.
int DrawImagePartRotated(int cx, int cy, double scale, double angle, int srcX, int srcY, int width, int height,
                         ImageHandle handle, int transparent, int mirror);
int DrawImagePartStretched(int x1, int y1, int x2, int y2, int srcX, int srcY, int width, int height,
                           ImageHandle handle, int transparent);
int DrawRectangle(int x1, int y1, int x2, int y2, int colour, int filled);
// From (x1, y1) towards (x2, y2), the end point itself not drawn.
int DrawLineSegment(int x1, int y1, int x2, int y2, int colour, int thickness = 1);

// Pictures read pixel by pixel, never drawn.
PixelImageHandle LoadPixelImage(const char* name);
int GetPixelImageSize(PixelImageHandle handle, int* width, int* height);
// 0, or -1 for a bad handle or a point outside the picture.
int GetPixelImageColor(PixelImageHandle handle, int x, int y, int* r, int* g, int* b, int* a);
int DeletePixelImage(PixelImageHandle handle);

// ---------------------------------------------------------------------------
// Fonts and texts
// ---------------------------------------------------------------------------

// face nullptr or "" is the default Japanese face. size is the pixel size of
// a full-width character; thickness 0..9 (7 and above bold). Anti-aliased.
// The same size and thickness give the same handle. -1 on failure.
FontHandle CreateFontToHandle(const char* face, int size, int thickness, int fontType = 0);
// Drawn width in pixels of the first length bytes of text (-1: up to its end).
int MeasureStringWidth(const char* text, int length, FontHandle font, int reserved = 0);
// (x, y) is the top left of the text's cell. Follows the blend mode, tint and
// clip rectangle.
int DrawStringWithFont(int x, int y, const char* text, int colour, FontHandle font);

// ---------------------------------------------------------------------------
// Sound
// ---------------------------------------------------------------------------

// A sound's handle has a type of its own, so that it cannot trade places
// with the volume, frequency or play type given beside it: such a call does
// not compile. It reads as the int it holds (0 never loaded, -1 a failed load).
enum SoundHandle : int32_t {};

// WAV or MP3, decoded at load. bufferCount instances of the sound can play at
// once. -1 when missing, truncated or corrupt.
SoundHandle LoadSoundToHandle(const char* name, int bufferCount = 3);
const int kPlayNormal = 0;  // play and wait until it ends
const int kPlayBack = 1;    // play in the background
const int kPlayLoop = 3;    // play in the background, looping
// restart 1 starts from the beginning; 0 resumes a stopped sound where it
// stopped. A handle whose instances all sound restarts the oldest one.
int PlaySoundHandle(SoundHandle handle, int playType, int restart = 1);
int StopSoundHandle(SoundHandle handle);
int DeleteSoundHandle(SoundHandle handle);
int IsSoundHandlePlaying(SoundHandle handle);  // 1, 0, or -1 for a bad handle
int SetSoundHandleVolume(SoundHandle handle, int volume);        // 0..255, 255 full
int SetSoundHandleFrequency(SoundHandle handle, int frequencyHz);  // -1: the file's own rate
