// Long unattended play: a sample or random scenario played turn after turn
// with every person computer-run, the world checked after each turn, and the
// things that happened on the way counted.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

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

// A run's saved game, moved out of the run's own game folder into a
// temporary folder that goes with it: two saves are compared on the disk, a
// piece at a time, so a run's end never holds whole saves in memory.
class KeptSave {
public:
    KeptSave() = default;
    // Takes the folder over; it is removed with everything in it.
    explicit KeptSave(std::string folder) : folder_(std::move(folder)) {}
    ~KeptSave();
    KeptSave(KeptSave&& other) noexcept : folder_(std::move(other.folder_)) { other.folder_.clear(); }
    KeptSave& operator=(KeptSave&& other) noexcept;
    KeptSave(const KeptSave&) = delete;
    KeptSave& operator=(const KeptSave&) = delete;

    bool empty() const { return folder_.empty(); }
    // The folder the save's files are in.
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
};

// Empty when the two saves hold the same files, alike to the byte; else each
// difference, one a line: a file only one of them has, two sizes, or the
// first byte at which a file's two copies part.
std::string CompareSaves(const KeptSave& first, const KeptSave& second);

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
    // The saved game written at the end through the game's own save routine;
    // empty when keepSave was false.
    KeptSave save;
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
