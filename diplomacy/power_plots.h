// The local powers' plots and raids: a hired sabotage or raid order carried
// out one strike per tactics phase, and the pirates' own raids.
#pragma once

// What a sabotage strike does to the castle.
enum PlotKind : int {
    plotArson = 0,        // "放火"
    plotDestruction = 1,  // "破壊"
    plotIncitement = 2,   // "扇動"
};
// What a raid takes.
enum PowerSupplyKind : int {
    powerSupplyRice = 0,
    powerSupplyHorses = 1,
    powerSupplyGuns = 2,
};
// Strikes a hired plot or raid order lasts.
const int kPowerOrderStrikes = 3;

// power_plots.cpp
// One strike of the power's pending sabotage order; the order ends after the
// third or when its client or target no longer makes sense.
void CarryOutPowerPlot(int power);
// A raid: ownInitiative 0 one strike of the pending raid order, 1 a pirate
// power's own raid on a castle by its own or a linked one.
void CarryOutPowerRaid(int power, int ownInitiative);
// The castle a client's loot is brought to: where he stands, else his home,
// else any castle, of his house and never the raided one; 0 none.
int FindClientLootCastle(int client, int raided);
