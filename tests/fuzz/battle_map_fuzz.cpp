// The battle maps, read as a battle reads its field.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tests/fuzz/fuzz_support.h"
#include "world/battle_map.h"
#include "world/master_data.h"

namespace {
// One snapshot per map file, in the same order as numbers, so an index into files also picks the
// map number at that index.
std::vector<fuzzing::FuzzFile> files;
std::vector<int> numbers;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::StartGame({"data", "mdata"});
    fuzzing::Require(LoadMasterData() == 0, "the master data read");
    ClampMasterDefinitions();
    for (const auto& entry : std::filesystem::directory_iterator(fuzzing::GameFolder() + "/mdata")) {
        const std::string stem = entry.path().stem().string();
        // Only names starting "map" are kept, and the digits after those three letters become the
        // number; atoi gives 0 when no digits follow.
        if (stem.rfind("map", 0) == 0) numbers.push_back(std::atoi(stem.c_str() + 3));
    }
    std::sort(numbers.begin(), numbers.end());
    // One BattleMapCell is the record size, so the seeds lay back the map's first cells, a middle
    // cell and its last cell.
    for (int n : numbers) files.push_back(fuzzing::TakeFile("mdata/map" + std::to_string(n) + ".dat", sizeof(BattleMapCell)));
    fuzzing::WriteSeeds(files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzing::Damage damage = fuzzing::LayOver(files, data, size);
    if (damage.file == nullptr) return 0;
    // The damaged file's position in files, found by pointer difference, picks its map number for
    // the loader.
    const bool took = LoadBattleMapFile(numbers[static_cast<size_t>(damage.file - files.data())]) == 0;
    // The files are restored right after the load, whether or not it succeeded, so the next input
    // starts from unchanged files.
    fuzzing::Undo(damage);
    if (!took) return 0;
    testing_support::IdCheck check;
    testing_support::CheckBattleMapIds(check);
    fuzzing::RequireNoBadId(check, damage);
    return 0;
}
