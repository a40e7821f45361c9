// The player's person standing in the tournament's castle in its month of
// the personal phase, the dojo master's tale already told: every condition
// of the invitation met.
#pragma once

#include <cstring>

#include "events/arrival_events.h"
#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"
#include "world/progress_flags.h"

namespace testing_support {

inline void ReadyForTheTournament(int player) {
    uiState.actingPerson = player;
    std::strcpy(castleNames[kTournamentCastle], "槙島城");
    persons[player].location = kTournamentCastle;
    uiState.selectedCastle = kTournamentCastle;
    gameHeader.month = kTournamentMonth;
    gameHeader.phase = phasePersonal;
    progressFlags[kDojoTaleToldFlag] = 1;
}

}  // namespace testing_support
