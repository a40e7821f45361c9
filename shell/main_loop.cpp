#include "shell/main_loop.h"

#include <ctime>

#include "ai/person_turn.h"
#include "battle/battle_days.h"
#include "battle/battle_end.h"
#include "battle/battle_setup.h"
#include "battle/battle_unit.h"
#include "battle/unit_ai.h"
#include "battle/unit_commands.h"
#include "battle/war_outcome.h"
#include "combat/auto_engagement.h"
#include "combat/engagement.h"
#include "combat/map_tactic.h"
#include "combat/skill_use.h"
#include "events/endings.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "strategy/player_turn.h"
#include "strategy/turn_engine.h"
#include "world/game_header.h"
#include "world/master_data.h"
#include "world/saved_games.h"
#include "world/title_screen.h"
#include "world/vocabulary.h"
#include "world/world_queries.h"

int font14, font10, font20, font25, font30, font128;
int uiSheet, windowBackgroundPicture, windowBorderPicture, styleWindowPicture0,
    styleWindowPicture1;

namespace {

StateHandler stateHandlers[kStateCount];
bool handlersInstalled = false;

// The states a pass tests, in this order; a handler that stores a later
// state has it run in the same pass.
const int kPassOrder[] = {strategyTurn, nextTurn,   enemyAttack,       battleSetup,
                          battleSchedule, unitAction, engagement,     mapTactic,
                          battleEnd,    warOutcome, skillUse,          autoEngagement,
                          playerDeathEnding, unificationEnding, titleFadeOut, titleScreen};

void RunPersonTurn() {
    if (uiState.actingPerson == gameHeader.playerPerson) {
        RunPlayerTurn();
    } else {
        RunComputerPersonTurn();
    }
}

// The player commands his own units, except one a provocation has drawn out:
// that one, the computer's units and the delegated ones act on their own.
void RunUnitTurn() {
    const int unit = uiState.actingUnit;
    const bool provoked = IsValidBattleUnitId(unit) && battleUnits[unit].slot[0].provokedDays != 0;
    if (IsUnitPlayerControlled(unit) == 1 && !provoked) {
        RunPlayerUnitCommand();
    } else {
        RunComputerUnitAction();
    }
}

// Words the loop itself sets before a state's handler runs.
void PrepareState(int state) {
    switch (state) {
        case strategyTurn:
        case nextTurn:
            uiState.sceneKind = kSceneStrategyMap;
            break;
        case unitAction:
            uiState.sceneKind = kSceneBattleMap;
            uiState.currentUnit = uiState.actingUnit;
            break;
        case mapTactic:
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

void SetStateHandler(int state, StateHandler handler) {
    if (!handlersInstalled) ResetStateHandlers();
    if (state >= 0 && state < kStateCount) stateHandlers[state] = handler;
}

void ResetStateHandlers() {
    for (StateHandler& h : stateHandlers) h = nullptr;
    handlersInstalled = true;
    stateHandlers[strategyTurn] = RunPersonTurn;
    stateHandlers[nextTurn] = AdvanceTurn;
    stateHandlers[enemyAttack] = BeginCastleAttack;
    stateHandlers[battleSetup] = SetUpBattle;
    stateHandlers[battleSchedule] = SelectNextActingUnit;
    stateHandlers[unitAction] = RunUnitTurn;
    stateHandlers[engagement] = RunEngagement;
    stateHandlers[mapTactic] = RunMapTactic;
    stateHandlers[battleEnd] = EndBattle;
    stateHandlers[warOutcome] = ResolveWarOutcome;
    stateHandlers[skillUse] = RunSkillUse;
    stateHandlers[autoEngagement] = RunAutoEngagement;
    stateHandlers[playerDeathEnding] = ShowDeathEnding;
    stateHandlers[unificationEnding] = ShowUnificationEnding;
    stateHandlers[titleFadeOut] = ReturnToTitle;
    stateHandlers[titleScreen] = RunTitleScreen;
}

int RunMainLoopPass() {
    if (!handlersInstalled) ResetStateHandlers();
    for (int state : kPassOrder) {
        if (uiState.quitFlag == 1) return -1;
        if (uiState.mainState != state) continue;
        PrepareState(state);
        if (stateHandlers[state] != nullptr) stateHandlers[state]();
    }
    if (PumpMessages() == -1) uiState.quitFlag = 1;
    return uiState.quitFlag == 1 ? -1 : 0;
}

int RunMainLoop() {
    LoadSharedPictures();
    ForceStartUpSettings();
    LoadSoundEffects();
    LoadVocabularyTables();
    // Its message has been shown: a game on blank master tables would be lost.
    if (LoadMasterData() != 0) return -1;
    ClampMasterDefinitions();
    // A save cut short by a crash or a power cut is settled before any slot is shown.
    RecoverSaveSlots();
    uiState.mainState = titleScreen;
    for (int pass = 1; RunMainLoopPass() == 0; ++pass) {
        if (pass % 100 == 0) Sleep(1);
    }
    return 0;
}

int RunApplication() {
    ReadSettingsFile();
    SetMainWindowTitle("Torvanever1.8b");
    if (settings.windowed == 1) ChangeWindowMode(1);
    SetLogFileEnabled(0);
    SetScreenMode(640, 480, settings.colorDepth == 0 ? 16 : 32, 60);
    if (StartKit() == -1) return -1;
    SetMouseCursorVisible(settings.windowed != 0 ? 1 : 0);
    SetRunWhenInactive(1);
    SetTransparentColor(0, 0, 0);
    lastTick = GetTickCount();
    KitSrand(static_cast<uint32_t>(std::time(nullptr)));
    playClock = PlayClock{0, 0, 0, 0, 0, 1};
    CreateSharedFonts();
    InitInput();
    const int result = RunMainLoop();
    ShutDownKit();
    return result;
}
