// A scenario's sixteen files, loaded and prepared as a new game loads them.
#include "kit/kit.h"
#include "tests/fuzz/fuzz_support.h"
#include "world/master_data.h"
#include "world/scenario_loader.h"

namespace {
std::vector<fuzzing::FuzzFile> files;
// One scenario number serves for the seed files and for every load, so each mutated byte lands in
// a file LoadScenario reads.
const int kScenario = 1;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::StartGame({"data", "mdata", "sdata/sdata1"});
    fuzzing::Require(LoadMasterData() == 0, "the master data read");
    ClampMasterDefinitions();
    files = fuzzing::TakeFiles(testing_support::ScenarioFiles(kScenario));
    fuzzing::WriteSeeds(files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzing::Damage damage = fuzzing::LayOver(files, data, size);
    KitSrand(1);
    // Reseeding before each load makes one input build one world. Only a load returning 0 goes on
    // to the id check, which runs after Undo has put the files back.
    const bool took = LoadScenario(kScenario) == 0;
    fuzzing::Undo(damage);
    if (took) fuzzing::RequireNoBadId(testing_support::CheckEveryId(), damage);
    return 0;
}
