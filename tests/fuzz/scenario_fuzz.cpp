// A scenario's sixteen files, loaded and prepared as a new game loads them.
#include <cstdio>

#include "kit/kit.h"
#include "tests/fuzz/fuzz_support.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/scenario_loader.h"

namespace {
std::vector<fuzzing::FuzzFile> files;
const int kScenario = 1;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::StartGame({"data", "mdata", "sdata/sdata1"});
    if (LoadMasterData() != 0) return 1;
    ClampMasterDefinitions();
    const size_t records[kScenarioFileCount] = {
        sizeof(Person),      sizeof(NameText), sizeof(NameText), sizeof(PersonSkills),
        sizeof(PersonItems), kPersonSlots * sizeof(int32_t),     kCastleSlots * sizeof(int32_t),
        sizeof(NameText),    sizeof(House),    kHouseSlots * sizeof(HouseRelation), sizeof(NameText),
        sizeof(Castle),      0,                sizeof(NameText), sizeof(LocalPower),
        kPowerSlots * sizeof(PowerRelation),
    };
    for (int i = 0; i < kScenarioFileCount; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "sdata/sdata%d/sdata%02d.dat", kScenario, i);
        files.push_back(fuzzing::TakeFile(name, records[i]));
    }
    fuzzing::WriteSeeds(files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzing::Damage damage = fuzzing::LayOver(files, data, size);
    KitSrand(1);
    const bool took = LoadScenario(kScenario) == 0;
    fuzzing::Undo(damage);
    if (took) fuzzing::RequireNoBadId(testing_support::CheckEveryId(), damage);
    return 0;
}
