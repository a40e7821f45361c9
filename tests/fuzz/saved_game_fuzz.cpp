// A saved game's files, loaded with its checks, clamps and rebuild as the
// load screen loads them, and the slot headers the save and load screens read.
#include "frontend/saved_games_screen.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "tests/fuzz/fuzz_support.h"
#include "world/game_header.h"
#include "world/saved_games.h"

namespace {
std::vector<fuzzing::FuzzFile> files;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::Require(fuzzing::StartOnScenario({"data", "mdata", "music", "sdata/sdata1"}, 1), "scenario 1 loaded");
    gameHeader.playerPerson = fuzzing::FirstDaimyo();
    uiState.actingPerson = gameHeader.playerPerson;
    SetFileSyncEnabled(0);
    fuzzing::Require(WriteSaveSlot(0) == saveDone, "the game saved");
    files = fuzzing::TakeFiles(testing_support::SaveSlotFiles(0));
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
