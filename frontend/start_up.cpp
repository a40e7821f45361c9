#include "frontend/start_up.h"

#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "world/master_data.h"
#include "world/saved_games.h"
#include "world/vocabulary.h"

int RunApplication() {
    if (StartShell() == -1) return -1;
    LoadVocabularyTables();
    // Its message has been shown: a game on blank master tables would be lost.
    if (LoadMasterData() != 0) {
        ShutDownShell();
        return -1;
    }
    ClampMasterDefinitions();
    // A save cut short by a crash or a power cut is settled before any slot is shown.
    RecoverSaveSlots();
    uiState.mainState = GameState::titleScreen;
    RunMainLoop();
    ShutDownShell();
    return 0;
}
