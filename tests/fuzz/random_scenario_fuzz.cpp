// The base persons, scenario 8's castle tables and the land picture, under
// the building of a random world as the random-scenario settings start it.
#include "kit/kit.h"
#include "tests/fuzz/fuzz_support.h"
#include "world/master_data.h"
#include "world/random_scenario.h"

namespace {
std::vector<fuzzing::FuzzFile> files;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::StartGame({"data", "mdata", "sdata/sdata8", "gdata/tizu01.gdat"});
    fuzzing::Require(LoadMasterData() == 0, "the master data read");
    ClampMasterDefinitions();
    files = fuzzing::TakeFiles(testing_support::RandomScenarioFiles());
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
