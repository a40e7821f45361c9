// The screen and turn words every subsystem shares, and the main state word's
// values. Nothing here is saved: a loaded game sets mainState and
// actingPerson itself.
#pragma once

#include <cstdint>

namespace GameState {
enum : int32_t {
    strategyTurn = 1,        // a person's strategy-turn step
    nextTurn = 2,            // next acting person, phase change, month end
    enemyAttack = 6,         // an attack on a castle begins
    battleSetup = 7,
    battleSchedule = 8,      // next unit or new day
    unitAction = 9,          // a battle unit's turn
    engagement = 10,
    mapTactic = 11,
    battleEnd = 12,
    warOutcome = 13,         // battle result and write-back
    skillUse = 14,
    autoEngagement = 15,
    playerDeathEnding = 50,
    unificationEnding = 51,
    titleFadeOut = 60,
    titleScreen = 61,
};
}  // namespace GameState

// What DrawSceneBackground redraws under every window.
enum SceneKind : int32_t {
    kSceneBlack = 0,
    kSceneStrategyMap = 1,
    kSceneBattleMap = 2,
    kSceneEngagement = 3,
    kScenePersonalCombat = 4,
};

struct UiState {
    int32_t pointerX, pointerY;     // pointer at the last poll, screen pixels
    int32_t quitFlag;               // 1: every loop returns at once and the game ends
    int32_t mainState;              // GameState
    int32_t sceneKind;              // SceneKind
    int32_t actingPerson;           // person whose turn it is
    int32_t selectedCastle;         // castle last chosen on the strategy map
    int32_t secondCastle;           // destination castle of a two-castle command
    int32_t strategyScrollX, strategyScrollY, strategyZoom;  // strategy-map view
    int32_t menuFont;               // font handle of DrawMenuItem
    int32_t menuColour;             // packed screen colour of DrawMenuItem
    int32_t loadDone, loadTotal, loadCountdown, loadInterval;  // ShowLoadingProgress
    int32_t messageContext[9];      // what the next spoken line refers to
    int32_t actingHouse;            // house of the acting person during a command or computer turn
    int32_t missionTarget;          // the other house of a mission being issued
    int32_t actingUnit;             // battle unit whose action state 9 runs
    int32_t currentUnit, targetUnit;        // battle units being processed
    int32_t currentSlot, targetSlot;        // their officer slots
    int32_t currentOfficer, targetOfficer;  // persons of those slots or scene objects
    int32_t currentCell, targetCell;        // battle-map cells of the two units
    int32_t mapScrollX, mapScrollY;         // battle-map view, 0..96 and 0..256
    int32_t currentSkill, currentEffect;    // skill being resolved and its first effect
    int32_t actingCombatant, targetCombatant;  // combatants of the running scene object
    int32_t sceneScrollX, sceneScrollY;     // engagement-scene scroll
    int32_t currentObject;                  // sceneObjects index being run
    int32_t lastObject;                     // sceneObjects index last allocated
};

extern UiState uiState;

// Whether the game is ending: every loop returns at once. The game only ever
// sets the flag to 0 or 1.
inline bool Quitting() { return uiState.quitFlag == 1; }
