// The frame discipline every screen follows, the input tables with their
// hold-off counters, the play clock stamped into saved games, the game's own
// mouse cursor, the timed wait over the strategy map and the table of the
// maps and scenes drawn under every window.
#pragma once

#include <cstdint>

// Indexes of the key table: the keys every screen tests.
enum InputKey : int32_t {
    keyLeftShift = 0,
    keyRightShift = 1,
    keySpace = 2,
    keyReturn = 3,
    keyHome = 4,
    keyEnd = 5,
    keyLeft = 7,
    keyRight = 8,
    keyUp = 9,
    keyDown = 10,
    keyDigit1 = 11,  // digits 1 to 9 are keyDigit1 + (digit - 1)
    keyDigit0 = 20,
    keyZ = 21,
    keyX = 22,
    keyC = 23,
    keyV = 24,
    keyBackspace = 25,
    keyMinus = 26,
    keyA = 27,
    keyS = 28,
    keyD = 29,
    keyF = 30,
};

const int kKeyTableSize = 50;
const int kMouseButtonTableSize = 10;
const int kPressLevel = 0;  // true on every frame while held
const int kPressEdge = 1;   // true once per press
const uint32_t kFrameMs = 40;

struct KeyEntry {
    int32_t scanCode;        // DirectInput scan code, 0 = unbound
    int32_t holdOff;         // polls before the key can be accepted again
    int32_t pendingHoldOff;  // armed by the last accepted press, moved at the next poll
    int32_t unused;
};
struct KeyTable {
    KeyEntry keys[kKeyTableSize];
};

struct MouseButtonEntry {
    int32_t unused;
    int32_t holdOff;
    int32_t pendingHoldOff;
};

struct PlayClock {
    int32_t year, month, day, hour, minute;  // local date and time of the last stamped frame
    int32_t valid;                           // 1 from start-up on
};

// The maps and scenes that frames and windows redraw underneath. They belong
// to the subsystems above the shell, so the program's entry hands them over
// at start-up; until then, and for an entry left empty, nothing is drawn.
inline void DrawNoScene() {}
struct SceneDrawers {
    void (*strategyMap)() = DrawNoScene;
    void (*battleMap)() = DrawNoScene;
    void (*battleWeather)() = DrawNoScene;  // the weather's particles, over the battle map
    void (*engagementScene)() = DrawNoScene;
    void (*personalCombat)() = DrawNoScene;
};

extern uint32_t lastTick;  // tick count at the start of the last frame
extern KeyTable keyTable;
extern MouseButtonEntry mouseButtonTable[kMouseButtonTableSize];
extern PlayClock playClock;

extern SceneDrawers sceneDrawers;

// frame.cpp
void SetSceneDrawers(const SceneDrawers& drawers);
void InitInput();
void PollInput();
int IsMouseButtonPressed(int button, int mode);  // button 0 left, 1 right
int IsKeyPressed(int key, int mode);             // key an InputKey
void UpdatePlayClock();
void DrawMouseCursor();
void WaitFrames(int n);
// Moves the pointer to (x, y) unless the settings forbid the screens to move it.
void WarpPointer(int x, int y);
// Steps 1 to 3 of every frame: sleeps sleepMs at a time until 40 ms have
// passed since the last frame, then pumps window messages. Returns 0 when the
// frame is due, -1 when the window was closed (quitFlag is then set) or the
// game is quitting.
int WaitForFrame(int sleepMs);
