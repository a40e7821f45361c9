/*
 * Lists the game's data files with the size of one record in each, so the damage tests can aim at
 * record contents. Scenario, base-person and random-scenario lists take their sizes from one table
 * indexed by scenario file number. Save slots use their own table under a slot folder. A record of
 * 0 marks a file that is no table.
 */
#include "tests/world/loader_files.h"

#include <cstdint>
#include <cstdio>

#include "world/battle_map.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/castle_requests.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "frontend/new_game_screen.h"
#include "world/saved_games.h"
#include "world/scenario_loader.h"

namespace testing_support {

namespace {

// Indexed by scenario file number: entry i is the record size of sdataNN with NN equal to i.
// Entries 5 and 6 are rows of one int32 per person slot and per castle slot, and entry 12 is 0
// because that file is no table.
const size_t kScenarioRecords[kScenarioFileCount] = {
    sizeof(Person),      sizeof(NameText), sizeof(NameText), sizeof(PersonSkills),
    sizeof(PersonItems), kPersonSlots * sizeof(int32_t),     kCastleSlots * sizeof(int32_t),
    sizeof(NameText),    sizeof(House),    kHouseSlots * sizeof(HouseRelation), sizeof(NameText),
    sizeof(Castle),      0,                sizeof(NameText), sizeof(LocalPower),
    kPowerSlots * sizeof(PowerRelation),
};

// Formats into a 64-byte buffer, so longer results are cut; patterns with one conversion ignore b.
// For example ("sdata/sdata%d/sdata%02d.dat", 3, 7) gives "sdata/sdata3/sdata07.dat".
std::string Numbered(const char* pattern, int a, int b) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}

}  // namespace

std::vector<TableFile> MasterFiles() {
    return {
        {"data/data06.dat", sizeof(NameText)}, {"data/data07.dat", sizeof(SkillDef)},
        {"data/data08.dat", sizeof(NameText)}, {"data/data09.dat", sizeof(ItemDef)},
        {"data/data10.dat", sizeof(NameText)}, {"data/data11.dat", sizeof(EffectDef)},
        {"data/data12.dat", sizeof(NameText)}, {"data/data13.dat", sizeof(FormationDef)},
        {"mdata/mgxy.dat", sizeof(TileRect)},  {"mdata/mnem.dat", sizeof(NameText)},
        {"data/anip00.dat", sizeof(AnimFrame)},
    };
}

std::vector<TableFile> ScenarioFiles(int n) {
    std::vector<TableFile> files;
    for (int i = 0; i < kScenarioFileCount; ++i) {
        files.push_back({Numbered("sdata/sdata%d/sdata%02d.dat", n, i), kScenarioRecords[i]});
    }
    return files;
}

std::vector<TableFile> BasePersonFiles() {
    std::vector<TableFile> files;
    // data00..data05 share the layouts of sdata00..sdata05, so they reuse the first six scenario
    // sizes.
    for (int i = 0; i < 6; ++i) files.push_back({Numbered("data/data%02d.dat", i, 0), kScenarioRecords[i]});
    return files;
}

std::vector<TableFile> RandomScenarioFiles() {
    std::vector<TableFile> files = BasePersonFiles();
    // Files 6, 10 and 11 take the scenario sizes for castle-slot rows, NameText and Castle.
    for (int i : {6, 10, 11}) {
        files.push_back({Numbered("sdata/sdata%d/sdata%02d.dat", kAllPersonsScenario, i), kScenarioRecords[i]});
    }
    files.push_back({"gdata/tizu01.gdat", 0});
    return files;
}

std::vector<TableFile> SaveSlotFiles(int slot) {
    // Order and sizes differ from the scenario table: save6 and save6a are both person-slot rows,
    // and zero entries are files read whole rather than as records.
    const TableFile slotFiles[] = {
        {"save0.dat", 0},
        {"save1.dat", sizeof(Person)},
        {"save2.dat", sizeof(NameText)},
        {"save3.dat", sizeof(NameText)},
        {"save4.dat", sizeof(PersonSkills)},
        {"save5.dat", sizeof(PersonItems)},
        {"save6.dat", kPersonSlots * sizeof(int32_t)},
        {"save6a.dat", kPersonSlots * sizeof(int32_t)},
        {"save7.dat", 0},
        {"save8.dat", 0},
        {"save9.dat", sizeof(NameText)},
        {"save10.dat", sizeof(House)},
        {"save11.dat", kHouseSlots * sizeof(HouseRelation)},
        {"save12.dat", sizeof(NameText)},
        {"save13.dat", sizeof(Castle)},
        {"save14.dat", kCastleSlots * sizeof(int32_t)},
        {"save15.dat", kSkillProgressColumns * sizeof(int32_t)},
        {"save16.dat", kCastleSlots * sizeof(int32_t)},
        {"save17.dat", 0},
        {"save18.dat", kShopRowWords * sizeof(int32_t)},
        {"save19.dat", sizeof(CastleRequest)},
        {"save20.dat", 0},
        {"save21.dat", sizeof(NameText)},
        {"save22.dat", sizeof(LocalPower)},
        {"save23.dat", kPowerSlots * sizeof(PowerRelation)},
    };
    std::vector<TableFile> files;
    // Each name gets the slot folder in front, e.g. slot 2 gives "savedata/save2/save6a.dat".
    for (const TableFile& f : slotFiles) files.push_back({Numbered("savedata/save%d/", slot, 0) + f.name, f.record});
    return files;
}

}  // namespace testing_support
