// world_builder TABLES_DIR GAME_DIR: writes the sample world into GAME_DIR.
#include <cstdio>
#include <cstring>

#include "shell/settings.h"
#include "tools/world_builder/builder.h"

namespace builder {

// Writes the settings file and the empty save folders. It makes no Violation calls, so main does
// not follow it with StopOnViolations.
void BuildSettingsAndFolders(const Paths& paths) {
    // A window at 32 bits; everything else as a new run forces it.
    SettingsBlock block{};
    block.windowed = 1;
    block.colorDepth = 1;
    block.comBattleView = 1;
    block.musicFrequency = 44100;
    WriteGameTable(paths, "data/kan.dat", block);
    // Six slots, 0 to 5, each with a save folder and a gsave folder.
    for (int slot = 0; slot < 6; ++slot) {
        MakeGameFolder(paths, "savedata/save" + std::to_string(slot));
        MakeGameFolder(paths, "savedata/gsave" + std::to_string(slot));
    }
}

}  // namespace builder

// Exit status 2 for a wrong argument count, 1 from a step that stops on violations or on a hard
// failure, and 0 when every step finishes.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TABLES_DIR GAME_DIR\n", argv[0]);
        return 2;
    }
    builder::Paths paths{argv[1], argv[2]};
    builder::BuildSettingsAndFolders(paths);
    builder::BuildMasterData(paths);
    // A stop follows each step, so a later step never runs on tables that an earlier one found
    // faulty.
    builder::StopOnViolations("the master data");
    builder::BuildPersonsAndScenarios(paths);
    builder::StopOnViolations("the persons and scenarios");
    builder::BuildBattleMaps(paths);
    builder::StopOnViolations("the battle maps");
    builder::BuildPictures(paths);
    builder::StopOnViolations("the pictures");
    builder::BuildSounds(paths);
    builder::StopOnViolations("the sounds");
    return 0;
}
