// A war the player starts in the sample world: a daimyo who rules his own
// castle sends its army, composed automatically, against a neighbour from
// the war menu.
#pragma once

#include <functional>

namespace testing_support {

class ScreenScript;

struct SampleAttacker {
    int daimyo = 0, castle = 0, target = 0;
};

// A daimyo of the loaded scenario ruling the castle he stands in directly,
// with a neighbour of a house bound to his by no treaty; zeros when none.
SampleAttacker FindSampleAttacker();

// Makes the daimyo the player and the acting person at his castle, on the
// strategy map at full zoom centred on the target; gives the screen point of
// the target's icon.
struct ScreenPoint {
    int x = 0, y = 0;
};
ScreenPoint ActAsAttackerOnTheMap(const SampleAttacker& a);

// Appends to a script on the sortie screen: "全自動編成", then "目標" and the
// target picked at its icon, waiting for its name.
void ScriptComposeAndPickTarget(ScreenScript& script, const SampleAttacker& a, ScreenPoint icon);

// Makes the daimyo the player in the tactics phase and runs the war menu
// under a script: "合戦", "全自動編成", the target picked on the strategy
// map, "出陣". Returns whether the script ran to its end.
bool LaunchFromWarMenu(const SampleAttacker& a);

// The battle that follows: the attacker needs no reinforcements and no staff
// officers, and commands his units himself.
void ScriptTakingCommand(ScreenScript& script);

// Runs the main loop of the launched war, command taken as above, for at
// most the passes while going() holds and the quit flag is down. A watch
// fails the test when a screen waits for input nobody gives, instead of
// hanging it; a state handler that ran its own script calls RewatchBattle
// afterwards, since its script took the frame hook.
void RunBattleUnderWatch(int passes, const std::function<bool()>& going);
void RewatchBattle();

// On the battle map: the unit's cell, the screen point of a cell's middle
// at the present scroll, and the distance of two cells in map pixels.
int UnitCellOf(int unit);
int CellScreenX(int cell);
int CellScreenY(int cell);
int CellPixelDistance(int a, int b);
// Clicks the cell and takes the entry (a CellAction), from the cell's menu
// when it offers more than one; expects the entry to be offered.
void ClickCellEntry(ScreenScript& script, int unit, int cell, int entry, const char* label);

}  // namespace testing_support
