// A formation preset, loaded as the sortie screen loads one and counted as
// the sortie counts it, and the presets' slot headers.
#include <filesystem>

#include "battle/army_launch.h"
#include "battle/formation_presets.h"
#include "battle/sortie.h"
#include "frontend/saved_games_screen.h"
#include "shell/ui_state.h"
#include "tests/fuzz/fuzz_support.h"
#include "world/person.h"
#include "world/saved_games.h"

namespace {
// Index 0 is the preset file taken with one FormationRow as its record, and index 1 is the other
// slot file taken whole; byte 0 of an input picks between them, modulo two.
std::vector<fuzzing::FuzzFile> files;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::Require(fuzzing::StartOnScenario({"data", "mdata", "sdata/sdata1"}, 1), "scenario 1 loaded");
    const int lord = fuzzing::FirstDaimyo();
    uiState.actingPerson = lord;
    uiState.selectedCastle = persons[lord].location;
    std::filesystem::create_directories(fuzzing::GameFolder() + "/savedata/gsave0");
    FormationBlock form = testing_support::MarchingForm(lord);
    // The stored preset must hold row 0's second slot in use; otherwise the start stops.
    fuzzing::Require(form.rows[0][1].inUse == 1, "the lord has an officer to march with");
    // Storing into slot 0 must come before the TakeFile calls, because TakeFile stops the target
    // when a file is missing.
    fuzzing::Require(SaveOrLoadFormationPreset(form, presetStore, 0) == 1, "the form stored");
    files = {fuzzing::TakeFile("savedata/gsave0/save1.dat", sizeof(FormationRow)),
             fuzzing::TakeFile("savedata/gsave0/save0.dat", 0)};
    fuzzing::WriteSeeds(files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzing::Damage damage = fuzzing::LayOver(files, data, size);
    SaveSlotHeader headers[kSlotHeadersRead];
    // The slot headers are read and their buttons drawn before the preset load, so damage to
    // either file reaches them even when the load then fails.
    ReadSaveSlotHeaders(headers, storeFormationPresets);
    DrawSaveSlotButtons(headers, 0, slotButtonsSave);
    FormationBlock form{};
    // Only a result of 1 counts as loaded; any other result returns after the files are restored.
    const bool took = SaveOrLoadFormationPreset(form, presetLoad, 0) == 1;
    fuzzing::Undo(damage);
    if (!took) return 0;
    testing_support::IdCheck check;
    testing_support::CheckFormRows(check, form);
    fuzzing::RequireNoBadId(check, damage);
    SortieTotals totals{};
    // The totals are computed only after the id check, since RequireNoBadId aborts on any id
    // outside its table.
    ComputeSortieTotals(form, totals, sortieAttack);
    return 0;
}
