#include "world/title_screen.h"

#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/screen_wipes.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"
#include "world/saved_games.h"

namespace {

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
    SetBlendMode(kBlendSub, intensity);
    DrawImageRegion(112, 80, 0, 0, 416, 120, titlePicture, 1, 0);
    DrawImageRegion(130, 210, 0, 0, 380, 40, subtitlePicture, 1, 0);
    SetBlendMode(kBlendNone, 255);
}

bool BeginTitleFrame() {
    if (WaitForFrame(5) != 0) return false;
    UpdatePlayClock();
    PollInput();
    return true;
}

void EndTitleFrame() {
    DrawMouseCursor();
    PresentScreen();
}

// Persons in the generic slots whom the world still names somewhere: a
// relative, master or superior of someone, a castle's lord or corps
// commander, a house head, the player's staff officer or attendants.
bool IsPersonReferenced(int person) {
    for (int i = 0; i < personLimit; ++i) {
        const Person& p = persons[i];
        if (i == person || p.state == personAbsent) continue;
        if (p.superior == person || p.dispatchingMaster == person || p.father == person ||
            p.mother == person || p.spouse == person || p.adoptiveParent == person) {
            return true;
        }
    }
    for (int c = 1; c <= kLastCastle; ++c) {
        if (IsCastleOnMap(c) && (castles[c].lord == person || castles[c].corpsCommander == person)) {
            return true;
        }
    }
    for (int h = 1; h <= kLastHouse; ++h) {
        if (houses[h].head == person) return true;
    }
    return gameHeader.staffOfficer == person || gameHeader.attendant1 == person ||
           gameHeader.attendant2 == person;
}

// The ruler who decides a castle's policy: its corps commander, else the
// head of its house.
int CastleRuler(int castle) {
    const Castle& c = castles[castle];
    if (c.corpsCommander > 0) return c.corpsCommander;
    return IsValidHouseId(c.house) ? houses[c.house].head : 0;
}

}  // namespace

void RunTitleFadeIn() {
    for (int i = 0; i < kFadeFrames; ++i) {
        if (!BeginTitleFrame()) return;
        DrawTitleBackdrop(kFadeStep * i);
        EndTitleFrame();
        if (IsMouseButtonPressed(0, kPressEdge) || IsMouseButtonPressed(1, kPressEdge)) return;
    }
}

void RunTitleMenu() {
    while (uiState.mainState == titleScreen) {
        if (!BeginTitleFrame()) return;
        uiState.menuFont = font14;
        uiState.menuColour = MakeScreenColor(50, 50, 50);
        DrawTitleBackdrop(kMenuIntensity);
        const bool onNew = DrawMenuItem(kMenuX, 330, "新しく始める", 0) == 1;
        const bool onLoad = DrawMenuItem(kMenuX, 360, "続きから始める", 0) == 1;
        const bool onQuit = DrawMenuItem(kMenuX, 390, "終了", 0) == 1;
        EndTitleFrame();
        if (!IsMouseButtonPressed(0, kPressEdge)) continue;
        if (onNew) {
            ChooseScenario();
        } else if (onLoad) {
            ShowLoadScreen();
        } else if (onQuit) {
            uiState.quitFlag = 1;
            return;
        }
        if (uiState.quitFlag != 0) return;
    }
}

void ApplyNewGameRules(int loaded) {
    for (int c = 1; c <= kLastCastle; ++c) {
        Castle& castle = castles[c];
        if (!IsCastleOnMap(c) || castle.house <= 0) continue;
        if (castle.policy == policyManual && CastleRuler(c) != gameHeader.playerPerson) {
            castle.policy = policyFree;
        }
    }
    if (IsHouseDiplomacyForbidden()) {
        for (int a = 0; a <= kLastScenarioHouse; ++a) {
            for (int b = 0; b <= kLastScenarioHouse; ++b) {
                houseRelations[a][b].treaty = 0;
                houseRelations[a][b].married = 0;
                houseRelations[a][b].friendship = 50;
            }
        }
    }
    if (IsPowerDiplomacyForbidden()) {
        for (int h = 0; h <= kLastScenarioHouse; ++h) {
            for (int p = 1; p <= kLastPower; ++p) {
                powerRelations[h][p].treaty = 0;
                powerRelations[h][p].married = 0;
                powerRelations[h][p].friendship = 50;
                ClampPowerRelation(h, p);
            }
        }
    }
    if (gameHeader.noFictionalPersons == 1) {
        // A new game sends the fictional persons away. In a loaded game those
        // went at its start; persons in these slots now were born or made in
        // play, and any of them still in play or named by a record stays.
        int sentAway = 0;
        for (int p = kFirstGenericPerson; p <= kPlaceholderPerson; ++p) {
            if (p == gameHeader.playerPerson) continue;
            if (loaded == 1 && (persons[p].state == personActive || persons[p].state == personChild ||
                                IsPersonReferenced(p))) {
                continue;
            }
            if (persons[p].state == personActive) ++sentAway;
            ClearPersonRecord(p);
        }
        // The castles' masterless counts and the persons in play were taken
        // with the fictional persons among them.
        if (sentAway > 0) {
            gameHeader.personsInPlay -= sentAway;
            if (gameHeader.personsInPlay < 0) gameHeader.personsInPlay = 0;
            RecountCastlePersonnel();
        }
    }
}

void RunTitleScreen() {
    titlePicture = LoadImageFile("gdata\\tai00.gdat");
    subtitlePicture = LoadImageFile("gdata\\tai01.gdat");
    uiState.sceneKind = kSceneBlack;
    RunTitleFadeIn();
    if (uiState.quitFlag == 0) RunTitleMenu();
    DeleteImage(titlePicture);
    DeleteImage(subtitlePicture);
    titlePicture = 0;
    subtitlePicture = 0;
    if (uiState.quitFlag != 0) return;
    if (uiState.mainState != strategyTurn && uiState.mainState != nextTurn) return;

    LoadStrategyMapPicture();
    WipeInStrategyMap();
    ApplyNewGameRules(uiState.mainState == strategyTurn ? 1 : 0);
}

void ReturnToTitle() {
    WipeOutScreen();
    if (IsSoundHandlePlaying(musicHandles[0]) == 1) StopSoundHandle(musicHandles[0]);
    DeleteSoundHandle(musicHandles[0]);
    musicHandles[0] = 0;
    musicLoaded[0] = 0;
    DeleteImage(strategyMapImage);
    strategyMapImage = 0;
    uiState.mainState = titleScreen;
}
