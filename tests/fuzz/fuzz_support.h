// What every fuzz target shares: a headless game in a temporary folder that
// holds copies of the sample world's files, and the input laid over one of
// the loader's files before the game's own loader reads it.
//
// An input, read from its start:
//   byte 0      which of the target's files (modulo their count)
//   bytes 1..4  where the rest is laid, little-endian, modulo the file's length
//   byte 5      bit 0: the file ends where the rest ends (cut short)
//   bytes 6..   laid over the file's own bytes from there on
// so a small input reaches any record of a table of megabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/world/loaded_ids.h"
#include "tests/world/loader_files.h"

namespace fuzzing {

struct FuzzFile {
    std::string name;  // relative to the game folder, with '/'
    size_t record;     // the table's record size, 0 for a file that is no table
    std::vector<char> original;
};

// Starts the kit headless in a fresh game folder holding copies of these
// folders of the sample world (relative, with '/'), with the vocabularies
// read and the sounds and music off.
void StartGame(const std::vector<std::string>& folders);
const std::string& GameFolder();
// StartGame, then the master data and scenario n read as a new game reads
// them; false when one of them fails.
bool StartOnScenario(const std::vector<std::string>& folders, int n);
// Stops the target, saying what its start lacked, unless holds.
void Require(bool holds, const char* what);
// The first daimyo in play, 0 when none.
int FirstDaimyo();
// The game's name of a file ("gdata\\wind0.gdat").
std::string GameName(const std::string& relative);
// Reads the file as it lies in the game folder now.
FuzzFile TakeFile(const std::string& relative, size_t record);
std::vector<FuzzFile> TakeFiles(const std::vector<testing_support::TableFile>& tables);
// Every file under these folders of the game folder no larger than
// largest bytes, in name order.
std::vector<FuzzFile> TakeFolderFiles(const std::vector<std::string>& folders, size_t largest);

// Seeds for the target's corpus when TORVANE_FUZZ_SEEDS names a folder: for
// each file its first records, one from its middle and its last, each as an
// input that lays them back unchanged.
void WriteSeeds(const std::vector<FuzzFile>& files);

// The input laid over its file; Undo writes back what it changed.
struct Damage {
    const FuzzFile* file = nullptr;
    size_t offset = 0;
    size_t length = 0;
    bool cut = false;
};
Damage LayOver(const std::vector<FuzzFile>& files, const uint8_t* data, size_t size);
void Undo(const Damage& damage);

// A record left naming an id outside its table is a finding like a crash.
void RequireNoBadId(const testing_support::IdCheck& check, const Damage& damage);

}  // namespace fuzzing
