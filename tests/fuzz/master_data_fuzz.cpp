// The master tables, read and brought into range as the start-up does, then
// the shops and requests of every castle and every person's abilities on a
// scenario's world.
#include "tests/fuzz/fuzz_support.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/castle_requests.h"
#include "world/master_data.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/scenario_loader.h"
#include "world/world_queries.h"

namespace {
std::vector<fuzzing::FuzzFile> files;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::Require(fuzzing::StartOnScenario({"data", "mdata", "sdata/sdata1"}, 1), "scenario 1 loaded");
    files = fuzzing::TakeFiles(testing_support::MasterFiles());
    fuzzing::WriteSeeds(files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzing::Damage damage = fuzzing::LayOver(files, data, size);
    const bool took = LoadMasterData() == 0;
    fuzzing::Undo(damage);
    if (!took) return 0;
    ClampMasterDefinitions();
    testing_support::IdCheck check;
    testing_support::CheckMasterIds(check);
    fuzzing::RequireNoBadId(check, damage);
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c)) continue;
        StockCastleShop(c);
        GenerateCastleRequests(c);
    }
    RecomputeAllPersonAbilities();
    return 0;
}
