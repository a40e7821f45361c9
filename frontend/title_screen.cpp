/*
 * Runs the title state. Two pictures are loaded and faded into a grey screen, and a three-item
 * menu then runs until the state changes or a quit is raised. If the state has moved to a started
 * or loaded game, the strategy map is loaded and wiped in. ReturnToTitle is the reverse path: it
 * frees the music and map picture and sets the title state, so RunTitleScreen runs next.
 */
#include "frontend/title_screen.h"

#include "frontend/new_game_screen.h"
#include "frontend/saved_games_screen.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/screen_wipes.h"
#include "world/game_header.h"
#include "world/master_data.h"
#include "world/new_game_rules.h"

namespace {

// The fade draws intensities 0, 5, up to 155 over 32 frames. The menu then holds at 160.
const int kFadeFrames = 32;
const int kFadeStep = 5;
const int kMenuIntensity = 160;
const int kTitleGrey = 177;
const int kMenuX = 250;

int titlePicture = 0;     // gdata\tai00.gdat: the title
int subtitlePicture = 0;  // gdata\tai01.gdat: the line under it

// The grey screen with both title pictures darkened into it by intensity.
void DrawTitleBackdrop(int intensity) {
    SetDrawTarget(kDrawTargetBackScreen);
    SetBlendMode(kBlendNone, 255);
    DrawRectangle(0, 0, 640, 480, MakeScreenColor(kTitleGrey, kTitleGrey, kTitleGrey), 1);
    // A subtractive blend darkens the grey by each picture, and intensity sets how dark the
    // pictures show.
    SetBlendMode(kBlendSub, intensity);
    DrawImageRegion(112, 80, 0, 0, 416, 120, titlePicture, 1, 0);
    DrawImageRegion(130, 210, 0, 0, 380, 40, subtitlePicture, 1, 0);
    SetBlendMode(kBlendNone, 255);
}

bool BeginTitleFrame() {
    // A nonzero frame wait stops both the fade and the menu loop at once.
    if (WaitForFrame(5) != 0) return false;
    UpdatePlayClock();
    PollInput();
    return true;
}

void EndTitleFrame() {
    DrawMouseCursor();
    PresentScreen();
}

}  // namespace

void RunTitleFadeIn() {
    for (int i = 0; i < kFadeFrames; ++i) {
        if (!BeginTitleFrame()) return;
        DrawTitleBackdrop(kFadeStep * i);
        EndTitleFrame();
        // Either button skips the rest of the fade.
        if (IsMouseButtonPressed(0, kPressEdge) || IsMouseButtonPressed(1, kPressEdge)) return;
    }
}

void RunTitleMenu() {
    // ChooseScenario and ShowLoadScreen can change mainState, and that ends this loop.
    while (uiState.mainState == GameState::titleScreen) {
        if (!BeginTitleFrame()) return;
        uiState.menuFont = font14;
        uiState.menuColour = MakeScreenColor(50, 50, 50);
        DrawTitleBackdrop(kMenuIntensity);
        const bool onNew = DrawMenuItem(kMenuX, 330, "新しく始める", 0) == 1;
        const bool onLoad = DrawMenuItem(kMenuX, 360, "続きから始める", 0) == 1;
        const bool onQuit = DrawMenuItem(kMenuX, 390, "終了", 0) == 1;
        EndTitleFrame();
        // Hover results are computed every frame, but only a left-press edge acts on them.
        if (!IsMouseButtonPressed(0, kPressEdge)) continue;
        if (onNew) {
            ChooseScenario();
        } else if (onLoad) {
            ShowLoadScreen();
        } else if (onQuit) {
            uiState.quitFlag = 1;
            return;
        }
        // A quit raised inside the scenario or load screens ends the menu as well.
        if (uiState.quitFlag != 0) return;
    }
}

void RunTitleScreen() {
    titlePicture = LoadImageFile("gdata\\tai00.gdat");
    subtitlePicture = LoadImageFile("gdata\\tai01.gdat");
    uiState.sceneKind = kSceneBlack;
    RunTitleFadeIn();
    // A quit raised during the fade skips the menu.
    if (uiState.quitFlag == 0) RunTitleMenu();
    DeleteImage(titlePicture);
    DeleteImage(subtitlePicture);
    // Zeroed so the handles are not left pointing at deleted images.
    titlePicture = 0;
    subtitlePicture = 0;
    if (uiState.quitFlag != 0) return;
    // Only strategyTurn or nextTurn means a game was started or loaded; any other state returns
    // with no map loaded.
    if (uiState.mainState != GameState::strategyTurn && uiState.mainState != GameState::nextTurn) return;

    LoadStrategyMapPicture();
    WipeInStrategyMap();
    // Passes 1 for strategyTurn and 0 for nextTurn, the state a new game's set-up stores.
    ApplyNewGameRules(uiState.mainState == GameState::strategyTurn ? 1 : 0);
}

void ReturnToTitle() {
    WipeOutScreen();
    // The track is stopped only when playing, but it is deleted and reset either way, and
    // musicLoaded marks it for reloading.
    if (IsSoundHandlePlaying(musicHandles[0]) == 1) StopSoundHandle(musicHandles[0]);
    DeleteSoundHandle(musicHandles[0]);
    musicHandles[0] = SoundHandle{};
    musicLoaded[0] = 0;
    DeleteImage(strategyMapImage);
    strategyMapImage = 0;
    uiState.mainState = GameState::titleScreen;
}
