// A saved game's files, loaded with its checks, clamps and rebuild as the
// load screen loads them, and the slot headers the save and load screens read.
#include "frontend/saved_games_screen.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "tests/fuzz/fuzz_support.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/castle_requests.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/saved_games.h"
#include "world/scenario_loader.h"

namespace {
std::vector<fuzzing::FuzzFile> files;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::StartGame({"data", "mdata", "music", "sdata/sdata1"});
    if (LoadMasterData() != 0) return 1;
    ClampMasterDefinitions();
    KitSrand(1);
    if (LoadScenario(1) != 0) return 1;
    for (int p = 1; p < personLimit && gameHeader.playerPerson == 0; ++p) {
        if (persons[p].state == personActive && persons[p].status == statusDaimyo) gameHeader.playerPerson = p;
    }
    uiState.actingPerson = gameHeader.playerPerson;
    SetFileSyncEnabled(0);
    if (WriteSaveSlot(0) != saveDone) return 1;
    const struct {
        const char* name;
        size_t record;
    } slot[] = {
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
    for (const auto& f : slot) files.push_back(fuzzing::TakeFile(std::string("savedata/save0/") + f.name, f.record));
    fuzzing::WriteSeeds(files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzing::Damage damage = fuzzing::LayOver(files, data, size);
    SaveSlotHeader headers[kSlotHeadersRead];
    ReadSaveSlotHeaders(headers, storeSavedGames);
    DrawSaveSlotButtons(headers, 0, slotButtonsLoad);
    KitSrand(1);
    const bool took = LoadGame(0) == saveDone;
    fuzzing::Undo(damage);
    if (took) fuzzing::RequireNoBadId(testing_support::CheckEveryId(), damage);
    return 0;
}
