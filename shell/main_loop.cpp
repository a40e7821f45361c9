/*
 * Runs the game as passes over a table of state handlers, and starts the shell under it. Each pass
 * walks the states in a fixed order; for the one that matches uiState.mainState it first sets the
 * scene words, then calls that state's handler, so a handler that moves to a later state gets it
 * run in the same pass. StartShell must run first: it reads settings, opens the screen and kit,
 * and creates the shared fonts, input tables, pictures and sounds the handlers draw with.
 */
#include "shell/main_loop.h"

#include <cstdio>
#include <ctime>

#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"

int font14, font10, font20, font25, font30, font128;
int uiSheet, windowBackgroundPicture, windowBorderPicture, styleWindowPicture0,
    styleWindowPicture1;

namespace {

// Indexed by state number; a null entry still gets PrepareState, but no handler call.
StateHandler stateHandlers[kStateCount];
// Cleared at each pass start; set by CallStateAgain so the stall check lets a handler repeat
// without moving on or presenting a frame.
bool calledAgain = false;

// The states a pass tests, in this order; a handler that stores a later
// state has it run in the same pass.
const int kPassOrder[] = {
    GameState::strategyTurn,      GameState::nextTurn,          GameState::enemyAttack,
    GameState::battleSetup,       GameState::battleSchedule,    GameState::unitAction,
    GameState::engagement,        GameState::mapTactic,         GameState::battleEnd,
    GameState::warOutcome,        GameState::skillUse,          GameState::autoEngagement,
    GameState::playerDeathEnding, GameState::unificationEnding, GameState::titleFadeOut,
    GameState::titleScreen};

// Words the loop itself sets before a state's handler runs.
void PrepareState(int state) {
    switch (state) {
        case GameState::strategyTurn:
        case GameState::nextTurn:
            uiState.sceneKind = kSceneStrategyMap;
            break;
        case GameState::unitAction:
            uiState.sceneKind = kSceneBattleMap;
            // Each entry to unitAction points currentUnit at the acting unit.
            uiState.currentUnit = uiState.actingUnit;
            break;
        case GameState::mapTactic:
            uiState.sceneKind = kSceneBattleMap;
            break;
        default:
            break;
    }
}

}  // namespace

void CreateSharedFonts() {
    font14 = CreateFontToHandle(nullptr, 14, 0);
    font10 = CreateFontToHandle(nullptr, 10, 1);
    font20 = CreateFontToHandle(nullptr, 20, 2);
    font25 = CreateFontToHandle(nullptr, 25, 1);
    font30 = CreateFontToHandle(nullptr, 30, 1);
    font128 = CreateFontToHandle(nullptr, 128, 1);
}

namespace {

void LoadSharedPictures() {
    uiSheet = LoadImageFile("gdata\\etc00.gdat");
    windowBackgroundPicture = LoadImageFile("gdata\\wind0.gdat");
    windowBorderPicture = LoadImageFile("gdata\\wind1.gdat");
    styleWindowPicture0 = LoadImageFile("gdata\\wind2.gdat");
    styleWindowPicture1 = LoadImageFile("gdata\\wind3.gdat");
}

}  // namespace

// States outside 0..kStateCount-1 are ignored; nullptr removes a handler.
void SetStateHandler(int state, StateHandler handler) {
    if (state >= 0 && state < kStateCount) stateHandlers[state] = handler;
}

StateHandler GetStateHandler(int state) { return state >= 0 && state < kStateCount ? stateHandlers[state] : nullptr; }

void ClearStateHandlers() {
    for (StateHandler& h : stateHandlers) h = nullptr;
}

void CallStateAgain() { calledAgain = true; }

// Returns -1 once quitFlag is set, by a handler or by the window closing at the message pump, else
// 0. For example, a strategyTurn handler storing nextTurn has nextTurn's handler run later in this
// same pass.
int RunMainLoopPass() {
    const int stateAtStart = uiState.mainState;
    const uint32_t framesAtStart = GetPresentedFrameCount();
    bool stateMoved = false;
    calledAgain = false;
    for (int state : kPassOrder) {
        if (uiState.quitFlag == 1) return -1;
        if (uiState.mainState != state) continue;
        PrepareState(state);
        if (stateHandlers[state] != nullptr) stateHandlers[state]();
        if (uiState.mainState != state) stateMoved = true;
    }
    if (PumpMessages() == -1) uiState.quitFlag = 1;
    if (uiState.quitFlag == 1) return -1;
    // A handler that neither moves on nor shows anything would have the loop
    // spin for ever without a frame; the title is the one safe place to go.
    if (!stateMoved && !calledAgain && GetPresentedFrameCount() == framesAtStart) {
        std::fprintf(stderr, "torvane: main state %d does not go on; back to the title\n", stateAtStart);
        uiState.mainState = GameState::titleFadeOut;
    }
    return 0;
}

void RunMainLoop() {
    // Sleeps 1 ms on passes 100, 200 and so on, so passes that wait for no frame still yield.
    for (int pass = 1; RunMainLoopPass() == 0; ++pass) {
        if (pass % 100 == 0) Sleep(1);
    }
}

int StartShell() {
    ReadSettingsFile();
    SetMainWindowTitle("Torvanever1.8b");
    if (settings.windowed == 1) ChangeWindowMode(1);
    SetLogFileEnabled(0);
    // A colorDepth of 0 picks 16-bit colour; any other value picks 32-bit.
    SetScreenMode(640, 480, settings.colorDepth == 0 ? 16 : 32, 60);
    // A failed kit start returns before fonts, input, pictures and sounds are set up.
    if (StartKit() == -1) return -1;
    SetMouseCursorVisible(settings.windowed != 0 ? 1 : 0);
    SetRunWhenInactive(1);
    SetTransparentColor(0, 0, 0);
    // Starts the frame clock, so the first WaitForFrame counts its 40 ms from here.
    lastTick = GetTickCount();
    KitSrand(KitStartSeed(static_cast<uint32_t>(std::time(nullptr))));
    playClock = PlayClock{0, 0, 0, 0, 0, 1};
    CreateSharedFonts();
    InitInput();
    LoadSharedPictures();
    ForceStartUpSettings();
    LoadSoundEffects();
    return 0;
}

void ShutDownShell() { ShutDownKit(); }
