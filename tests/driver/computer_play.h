// Computer play through the main loop with a player who never acts: his
// turns end as soon as they begin, and every other person's turn is the
// computer's.
#pragma once

namespace testing_support {

// The strategy-turn handler of such play. A computer turn that leaves its
// state standing is ended too, so play goes on whatever is not built yet.
void RunPersonTurnHeadless();

// While one lives, the player is away from the keyboard: every yes-or-no
// question put to him (a merchant at his door at the month end) is answered
// "いいえ" with a right click, and another house's proposal "拒否", so
// unattended play never waits on him.
class AbsentPlayer {
public:
    AbsentPlayer();
    ~AbsentPlayer();
    AbsentPlayer(const AbsentPlayer&) = delete;
    AbsentPlayer& operator=(const AbsentPlayer&) = delete;
};

}  // namespace testing_support
