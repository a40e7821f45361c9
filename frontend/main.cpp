// The program's entry: the game's handlers and drawers go into the shell's
// tables, the shell starts the kit, the world is loaded, and the main loop
// runs from the title until the game ends.
#include "frontend/wiring.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "world/master_data.h"
#include "world/saved_games.h"
#include "world/vocabulary.h"

int main() {
    InstallGameWiring();
    if (StartShell() == -1) return 1;
    LoadVocabularyTables();
    LoadMasterData();
    // A save cut short by a crash or a power cut is settled before any slot is shown.
    RecoverSaveSlots();
    uiState.mainState = titleScreen;
    RunMainLoop();
    ShutDownShell();
    return 0;
}
