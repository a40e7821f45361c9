// Long unattended play: a sample or random scenario played turn after turn
// with every person computer-run, the world checked after each turn, and the
// things that happened on the way counted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soak {

// The random scenario, in place of a sample scenario's number.
const int kRandomWorld = 0;

// Who the player is.
enum PlayerKind : int32_t {
    playerMasterless = 0,  // a masterless person who ends his turns at once
    playerDaimyo = 1,      // a daimyo who leaves every castle he rules to the computer
};

// What the runs must reach at least once between them.
enum Happening : int32_t {
    happenedBattle = 0,
    happenedEngagement,
    happenedMission,
    happenedCovertOperation,
    happenedPowerRequest,
    happenedUprising,
    happenedHouseDestroyed,
    happenedSuccession,
    happenedHistoricalEvent,
    happenedPersonalCombat,
    kHappenings,
};
extern const char* const kHappeningNames[kHappenings];

// Counts over every run of the process so far.
struct Tally {
    int64_t count[kHappenings];
};
Tally CurrentTally();

struct RunReport {
    int turnsPlayed = 0;
    // The player's person died without an heir: the game ended there, which
    // is no fault; the run may be played again with another player.
    bool playerDied = false;
    // One house came to hold every castle with every other house its
    // vassal: the game's own end, reached before the last turn.
    bool unified = false;
    // Empty when every turn was played and every check held; else what went
    // wrong, with the scenario, the run and the turn.
    std::string failure;
    // The saved game written at the end through the game's own save routine,
    // file by file (name, bytes); empty when keepSave was false.
    std::vector<std::pair<std::string, std::vector<char>>> save;
};

// Plays the scenario for the given turns in a headless game of its own,
// rasterising off, seeded with seed, the player the candidate-th of his kind
// (0 the best: the youngest masterless person, the daimyo with the most
// castles). The daimyo run also fights one bout at the dojo in the player's
// first personal phase.
RunReport PlayScenario(int scenario, PlayerKind kind, int turns, unsigned seed, bool keepSave, int candidate = 0);

// The process's peak resident memory in kB (VmHWM), 0 when unknown.
int64_t PeakResidentKb();

}  // namespace soak
