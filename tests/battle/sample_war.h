// A war the player starts in the sample world: a daimyo who rules his own
// castle sends its army, composed automatically, against a neighbour from
// the war menu.
#pragma once

namespace testing_support {

struct SampleAttacker {
    int daimyo = 0, castle = 0, target = 0;
};

// A daimyo of the loaded scenario ruling the castle he stands in directly,
// with a neighbour of a house bound to his by no treaty; zeros when none.
SampleAttacker FindSampleAttacker();

// Makes the daimyo the player in the tactics phase and runs the war menu
// under a script: "合戦", "全自動編成", the target picked on the strategy
// map, "出陣". Returns whether the script ran to its end.
bool LaunchFromWarMenu(const SampleAttacker& a);

}  // namespace testing_support
