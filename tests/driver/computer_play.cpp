/*
 * Plays the game unattended for tests by hooking it at two points. The strategy-turn handler ends
 * the player's turns at once and lets the computer run every other person's turn. A per-frame hook
 * answers whatever the game asks the absent player. The file-scope variables hold the hook's state
 * between frames, so AbsentPlayer's constructor resets them before installing the hook.
 * StopPlayAtEndings swaps the ending and title handlers for one that records the first state
 * reached and sets the quit flag.
 */
#include "tests/driver/computer_play.h"

#include <initializer_list>

#include "ai/person_turn.h"
#include "battle/succession.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "world/game_header.h"
#include "world/new_game_rules.h"
#include "world/person.h"

namespace testing_support {
namespace {

// Optional watch from AbsentPlayer; called before anything else each frame, and a true answer
// skips the rest of that frame's handling.
bool (*frameWatch)() = nullptr;

// Presses the left button over the middle of the drawn label; the caller lets it go on a later
// frame.
void ClickOn(const DrawnText* text) {
    HeadlessMovePointer(text->x + text->width / 2, text->y + text->height / 2);
    HeadlessSetButtons(kMouseLeft);
}

// The heir being named, once the list has shown, and whether his sheet is
// open.
int heirToName = 0;
bool heirPicked = false;

// A click held one frame and let go the next, while the heir list, a
// question or a proposal shows.
void DeclineQuestions(void* held) {
    // While a press is held this frame, the next frame only releases it, so each answer is one
    // click spread over two frames.
    bool& down = *static_cast<bool*>(held);
    if (frameWatch != nullptr && frameWatch()) return;
    if (down) {
        HeadlessSetButtons(0);
        down = false;
    } else if (AnswerHeirChoice()) {
        // Before the questions: his sheet's "この人物を後継者にしますか？" is
        // answered "はい".
        down = true;
    } else if (HeadlessFindText("いいえ") != nullptr) {
        // A right click answers the question "いいえ" without aiming at the button.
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

// First state StopAtEnding ran in; 0 until then.
int stoppedIn = 0;

void StopAtEnding() {
    // Only the first ending is kept, so later passes through other replaced states do not
    // overwrite it.
    if (stoppedIn == 0) stoppedIn = uiState.mainState;
    uiState.quitFlag = 1;
}

}  // namespace

void StopPlayAtEndings() {
    stoppedIn = 0;
    for (int state : {GameState::playerDeathEnding, GameState::unificationEnding, GameState::titleFadeOut,
                      GameState::titleScreen}) {
        SetStateHandler(state, StopAtEnding);
    }
}

int StateThatStoppedPlay() { return stoppedIn; }

bool AnswerHeirChoice() {
    if (HeadlessFindText("後継者を決めてください") != nullptr) {
        // The list title resets the pick, so each time the list shows the heir is found again from
        // the computer's own choice.
        heirToName = ChooseHeirAutomatically(gameHeader.playerPerson);
        heirPicked = false;
    }
    // Zero or less means no heir is being named, so "はい" and "いいえ" on screen are left to the other
    // answers.
    if (heirToName <= 0) return false;
    if (HeadlessFindText("この人物を後継者にしますか？") != nullptr) {
        if (const DrawnText* yes = HeadlessFindText("はい")) {
            ClickOn(yes);
            // Clearing the heir here ends the sequence, so a later "はい" is not mistaken for this
            // confirmation.
            heirToName = 0;
            return true;
        }
    }
    if (!heirPicked) {
        if (const DrawnText* name = HeadlessFindText(fullNames[heirToName])) {
            ClickOn(name);
            heirPicked = true;
            return true;
        }
        // The name is not drawn yet; nothing is pressed and the caller tries the other answers
        // this frame.
        return false;
    }
    // His sheet closes with a right click; the question follows.
    HeadlessSetButtons(kMouseRight);
    heirPicked = false;
    return true;
}

void EndTurnAtOnce() {
    const int acting = uiState.actingPerson;
    if (IsValidPersonId(acting)) {
        // Marking him as having acted and sending him home keeps the next-turn pass from finding
        // his turn still open; an invalid id, such as none acting, skips this and only moves the
        // state.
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
    // Replaces the strategy turn's handler, so from the next pass on no turn waits on input.
    SetStateHandler(GameState::strategyTurn, RunPersonTurnHeadless);
}

AbsentPlayer::AbsentPlayer(bool (*watch)()) {
    frameWatch = watch;
    // Resetting these clears any half-made answer that an earlier AbsentPlayer left behind.
    rightHeld = false;
    heirToName = 0;
    heirPicked = false;
    HeadlessSetFrameHook(DeclineQuestions, &rightHeld);
}

AbsentPlayer::~AbsentPlayer() {
    HeadlessSetFrameHook(nullptr, nullptr);
    // Lets go of any button pressed on the last hooked frame, so it does not stay held for later
    // code.
    HeadlessSetButtons(0);
    frameWatch = nullptr;
}

void RunPersonTurnHeadless() {
    if (uiState.actingPerson == gameHeader.playerPerson) {
        EndTurnAtOnce();
        return;
    }
    RunComputerPersonTurn();
    // A computer turn that returns still in the strategy state is ended here, or the loop would
    // run the same turn again.
    if (uiState.mainState == GameState::strategyTurn) EndTurnAtOnce();
}

}  // namespace testing_support
