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

// Diplomacy and plots allowed; the daimyo has every action point he may.
inline void OpenCastleCommandOnSampleWorld(const char* entry, const char* firstText) {
    HeadlessGame game;
    ASSERT_EQ(LoadSampleScenario(1), 0) << "the sample world is not built in " << TORVANE_SAMPLE_WORLD_DIR;
    const int player = PickDaimyoRulingHisCastle();
    ASSERT_GT(player, 0) << "no daimyo of scenario 1 stands in a castle he rules directly";
    gameHeader.playerPerson = player;
    gameHeader.phase = phaseStrategy;
    gameHeader.daimyoDiplomacyForbidden = 0;
    gameHeader.plotsForbidden = 0;
    uiState.actingPerson = player;
    uiState.selectedCastle = persons[player].location;
    uiState.mainState = GameState::strategyTurn;
    persons[player].actionPoints = 400;
    ScreenScript script;
    script.Click(entry).WaitText(firstText).WaitText("中止").Frames(3).ClickAt(320, 400, 1).Frames(5).ClickAt(320, 400, 1);
    RunUnderScript(script, [] { RunCastleMenu(); });
    EXPECT_EQ(uiState.quitFlag, 0);
}

}  // namespace testing_support
