/*
 * Asks the player to confirm a levy, waits a few frames, takes the goods, then reports the
 * people's complaints.
 */
#include "domestic/levy.h"

#include "shell/dialog.h"
#include "shell/frame.h"
#include "shell/ui_state.h"

void RunLevyCommand() {
    WaitFrames(5);
    if (AskYesNo("民から物資を徴収しますか？") != 1 || uiState.quitFlag != 0) return;
    WaitFrames(5);
    LevyFromPeople();
    ShowMarkupMessage("物資を徴収しました。@n民から非難の声が出ています。/@");
}
