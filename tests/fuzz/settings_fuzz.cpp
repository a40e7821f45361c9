// The settings file, read at start-up as the game reads it.
#include "shell/settings.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
std::vector<fuzzing::FuzzFile> files;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::StartGame({"data/kan.dat", "music"});
    // The settings file is the only file mutated, and its bytes become the seed written next.
    files = {fuzzing::TakeFile("data/kan.dat", 0)};
    fuzzing::WriteSeeds(files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzing::Damage damage = fuzzing::LayOver(files, data, size);
    // The block is reset to its defaults before each read, so values left by the previous input
    // cannot pass for this one's.
    settings = SettingsBlock{};
    ReadSettingsFile();
    ForceStartUpSettings();
    fuzzing::Undo(damage);
    testing_support::IdCheck check;
    // After the start-up forcing, each field must lie in its range (0 to 2, 0 to 1) whatever the
    // file held. A value outside it is reported together with the damage.
    check.Expect(settings.comBattleView >= 0 && settings.comBattleView <= 2, "comBattleView", 0, settings.comBattleView);
    check.Expect(settings.noMouseWarp >= 0 && settings.noMouseWarp <= 1, "noMouseWarp", 0, settings.noMouseWarp);
    fuzzing::RequireNoBadId(check, damage);
    return 0;
}
