#include "tests/driver/computer_play.h"

#include "ai/person_turn.h"
#include "shell/ui_state.h"
#include "world/game_header.h"
#include "world/person.h"

namespace testing_support {
namespace {

void EndTurnAtOnce() {
    const int acting = uiState.actingPerson;
    if (IsValidPersonId(acting)) {
        persons[acting].actedThisTurn = 1;
        persons[acting].location = persons[acting].homeCastle;
    }
    uiState.mainState = GameState::nextTurn;
}

}  // namespace

void RunPersonTurnHeadless() {
    if (uiState.actingPerson == gameHeader.playerPerson) {
        EndTurnAtOnce();
        return;
    }
    RunComputerPersonTurn();
    if (uiState.mainState == GameState::strategyTurn) EndTurnAtOnce();
}

}  // namespace testing_support
