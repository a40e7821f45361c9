// The base persons, scenario 8's castle tables and the land picture, under
// the building of a random world as the random-scenario settings start it.
#include "kit/kit.h"
#include "tests/fuzz/fuzz_support.h"
#include "world/castle.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/random_scenario.h"
#include "world/scenario_loader.h"

namespace {
std::vector<fuzzing::FuzzFile> files;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::StartGame({"data", "mdata", "sdata/sdata8", "gdata/tizu01.gdat"});
    if (LoadMasterData() != 0) return 1;
    ClampMasterDefinitions();
    files = {fuzzing::TakeFile("data/data00.dat", sizeof(Person)),
             fuzzing::TakeFile("data/data01.dat", sizeof(NameText)),
             fuzzing::TakeFile("data/data02.dat", sizeof(NameText)),
             fuzzing::TakeFile("data/data03.dat", sizeof(PersonSkills)),
             fuzzing::TakeFile("data/data04.dat", sizeof(PersonItems)),
             fuzzing::TakeFile("data/data05.dat", kPersonSlots * sizeof(int32_t)),
             fuzzing::TakeFile("sdata/sdata8/sdata06.dat", kCastleSlots * sizeof(int32_t)),
             fuzzing::TakeFile("sdata/sdata8/sdata10.dat", sizeof(NameText)),
             fuzzing::TakeFile("sdata/sdata8/sdata11.dat", sizeof(Castle)),
             fuzzing::TakeFile("gdata/tizu01.gdat", 0)};
    fuzzing::WriteSeeds(files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzing::Damage damage = fuzzing::LayOver(files, data, size);
    RandomScenarioSettings chosen{};
    chosen.personsAppearing = size % 4;
    chosen.castlePlacement = size % 5 == 4 ? 1 : 0;
    KitSrand(static_cast<uint32_t>(size));
    const bool took = BuildRandomScenario(chosen) == 1;
    fuzzing::Undo(damage);
    if (took) fuzzing::RequireNoBadId(testing_support::CheckEveryId(), damage);
    return 0;
}
