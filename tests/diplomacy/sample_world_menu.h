// Opens a command of the castle menu as a daimyo of the first sample
// scenario, standing in a castle of his own that he rules directly, and
// backs out of its screen and the menu once its first text is drawn.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "shell/ui_state.h"
#include "strategy/command_menus.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"

namespace testing_support {

inline int PickDaimyoRulingHisCastle() {
    for (int id = 1; id < personLimit; ++id) {
        const Person& p = persons[id];
        if (p.state != personActive || p.status != statusDaimyo || !IsCastleOnMap(p.location)) continue;
        const Castle& c = castles[p.location];
        if (c.house == p.house && c.corpsCommander == 0 && (c.lord == 0 || c.lord == id)) return id;
    }
    return 0;
}

// Scenario 1 loaded for a running HeadlessGame, its first daimyo ruling his
// castle directly made the player, acting in his castle in the phase with
// every action point he may have. The player, 0 (with a failure) when the
// sample world is not built or has no such daimyo.
inline int PlayAsSampleDaimyo(int phase) {
    if (LoadSampleScenario(1) != 0) {
        ADD_FAILURE() << "the sample world is not built in " << TORVANE_SAMPLE_WORLD_DIR;
        return 0;
    }
    const int player = PickDaimyoRulingHisCastle();
    if (player <= 0) {
        ADD_FAILURE() << "no daimyo of scenario 1 stands in a castle he rules directly";
        return 0;
    }
    gameHeader.playerPerson = player;
    gameHeader.phase = phase;
    uiState.actingPerson = player;
    uiState.selectedCastle = persons[player].location;
    uiState.mainState = GameState::strategyTurn;
    persons[player].actionPoints = 400;
    return player;
}

// Diplomacy and plots allowed.
inline void OpenCastleCommandOnSampleWorld(const char* entry, const char* firstText) {
    HeadlessGame game;
    ASSERT_GT(PlayAsSampleDaimyo(phaseStrategy), 0);
    gameHeader.daimyoDiplomacyForbidden = 0;
    gameHeader.plotsForbidden = 0;
    ScreenScript script;
    script.Click(entry).WaitText(firstText).WaitText("中止").Frames(3).ClickAt(320, 400, 1).Frames(5).ClickAt(320, 400, 1);
    RunUnderScript(script, [] { RunCastleMenu(); });
    EXPECT_EQ(uiState.quitFlag, 0);
}

}  // namespace testing_support
