#include "tests/driver/computer_play.h"

#include "ai/person_turn.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "world/game_header.h"
#include "world/new_game_rules.h"
#include "world/person.h"

namespace testing_support {
namespace {

bool (*frameWatch)() = nullptr;

// A click held one frame and let go the next, while a question or a
// proposal shows.
void DeclineQuestions(void* held) {
    bool& down = *static_cast<bool*>(held);
    if (frameWatch != nullptr && frameWatch()) return;
    if (down) {
        HeadlessSetButtons(0);
        down = false;
    } else if (HeadlessFindText("いいえ") != nullptr) {
        HeadlessSetButtons(kMouseRight);
        down = true;
    } else if (HeadlessFindText("受諾") != nullptr) {
        // Another house's envoy waits for an answer: "拒否", a left click on it.
        if (const DrawnText* refuse = HeadlessFindText("拒否")) {
            HeadlessMovePointer(refuse->x + refuse->width / 2, refuse->y + refuse->height / 2);
            HeadlessSetButtons(kMouseLeft);
            down = true;
        }
    }
}

bool rightHeld = false;

}  // namespace

void EndTurnAtOnce() {
    const int acting = uiState.actingPerson;
    if (IsValidPersonId(acting)) {
        persons[acting].actedThisTurn = 1;
        persons[acting].location = persons[acting].homeCastle;
    }
    uiState.mainState = GameState::nextTurn;
}

void StartComputerGame(int player) {
    gameHeader.playerPerson = player;
    uiState.actingPerson = player;
    ApplyNewGameRules(0);
    uiState.mainState = GameState::nextTurn;
    SetStateHandler(GameState::strategyTurn, RunPersonTurnHeadless);
}

AbsentPlayer::AbsentPlayer(bool (*watch)()) {
    frameWatch = watch;
    rightHeld = false;
    HeadlessSetFrameHook(DeclineQuestions, &rightHeld);
}

AbsentPlayer::~AbsentPlayer() {
    HeadlessSetFrameHook(nullptr, nullptr);
    HeadlessSetButtons(0);
    frameWatch = nullptr;
}

void RunPersonTurnHeadless() {
    if (uiState.actingPerson == gameHeader.playerPerson) {
        EndTurnAtOnce();
        return;
    }
    RunComputerPersonTurn();
    if (uiState.mainState == GameState::strategyTurn) EndTurnAtOnce();
}

}  // namespace testing_support
