// Computer play through the main loop with a player who never acts: his
// turns end as soon as they begin, and every other person's turn is the
// computer's.
#pragma once

#include <cstddef>

#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"

namespace testing_support {

// Main-loop passes after which unattended play is taken to be stuck.
const int kMostPasses = 2000000;

// Makes the person the player of the world loaded last and starts the game
// as a new game does, every turn but his the computer's: the next pass runs
// the turn order.
void StartComputerGame(int player);

// Ends the acting person's turn as the player's "行動終了" does, without the
// question: he has acted and goes home.
void EndTurnAtOnce();

// Runs the main loop until done() holds; false when it stopped (the game
// quitting or an ending) or stuck first.
template <typename Done>
bool PlayUntil(Done done) {
    for (int pass = 0; pass < kMostPasses; ++pass) {
        if (done()) return true;
        if (uiState.quitFlag == 1 || uiState.mainState >= GameState::playerDeathEnding) return false;
        if (RunMainLoopPass() != 0) return false;
    }
    return false;
}

// Hands add(bytes, size) each table a run of turns writes, in one order, so
// two runs can be compared or digested.
template <typename Add>
void VisitPlayedTables(Add add) {
    add(&gameHeader, sizeof gameHeader);
    add(persons, sizeof persons);
    add(castles, sizeof castles);
    add(houses, sizeof houses);
    add(houseRelations, sizeof houseRelations);
    add(castleKnowledge, sizeof castleKnowledge);
}

// The strategy-turn handler of such play. A computer turn that leaves its
// state standing is ended too, so play goes on whatever is not built yet.
void RunPersonTurnHeadless();

// Play stops where the game would leave the map: at either ending (the
// player's person dead without heir, one house ruling the realm) or on the
// way back to the title (a state the main loop gave up on). The handlers of
// those states are replaced by one that sets the quit flag and remembers
// the state.
void StopPlayAtEndings();
// The state that stopped play since StopPlayAtEndings; 0 while none has.
int StateThatStoppedPlay();

// When the game asks the player for his heir ("後継者を決めてください", his
// person dead with kin to succeed him), names the heir the computer would
// name: picks him on the list, closes his sheet and confirms him. True when
// it pressed a button this frame, which the caller lets go on the next.
bool AnswerHeirChoice();

// While one lives, the player is away from the keyboard: his heir is named
// as above, every yes-or-no question put to him (a merchant at his door at
// the month end) is answered "いいえ" with a right click, and another
// house's proposal "拒否", so unattended play never waits on him.
// watch, when given, is called every frame before the question is looked
// for, so a test may follow what the frames show; when it answers true it
// has dealt with the frame itself and the question waits. A watch may call
// AnswerHeirChoice itself, to answer at its own place among its answers.
class AbsentPlayer {
public:
    explicit AbsentPlayer(bool (*watch)() = nullptr);
    ~AbsentPlayer();
    AbsentPlayer(const AbsentPlayer&) = delete;
    AbsentPlayer& operator=(const AbsentPlayer&) = delete;
};

}  // namespace testing_support
