// The files each loader of the game reads, with the size of their records,
// for the tests that damage them (the corruption sweep, the fuzz targets):
// damage lands in the records that hold something when the record is known.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

struct TableFile {
    std::string name;  // relative to the game folder, with '/'
    size_t record;     // 0 for a file that is no table
};

// The eleven master tables LoadMasterData reads.
std::vector<TableFile> MasterFiles();
// The sixteen files of scenario n, sdata00..15.
std::vector<TableFile> ScenarioFiles(int n);
// The six base person files, data00..05.
std::vector<TableFile> BasePersonFiles();
// What the random scenario reads: the base persons, scenario 8's castle
// links, names and castles, and the land picture.
std::vector<TableFile> RandomScenarioFiles();
// The files of saved slot k (savedata\saveK).
std::vector<TableFile> SaveSlotFiles(int slot);

}  // namespace testing_support
