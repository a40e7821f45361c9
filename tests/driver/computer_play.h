// Computer play through the main loop with a player who never acts: his
// turns end as soon as they begin, and every other person's turn is the
// computer's.
#pragma once

namespace testing_support {

// The strategy-turn handler of such play. A computer turn that leaves its
// state standing is ended too, so play goes on whatever is not built yet.
void RunPersonTurnHeadless();

}  // namespace testing_support
