#include "frontend/saved_games_screen.h"

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"
#include "talk/screen_wipes.h"
#include "world/game_header.h"
#include "world/person.h"

namespace {

// A loaded game opens on the player's castle.
void CentreViewOnPlayer() {
    const int player = gameHeader.playerPerson;
    if (IsValidPersonId(player)) CentreViewOnCastle(persons[player].location);
}

void WarpPointerToSlots() {
    if (settings.noMouseWarp == 1) return;
    SetMousePosition(kSlotPointerX, kSlotPointerY);
}

// A slot chosen on the save screen.
void SaveIntoSlot(int slot, SaveSlotHeader* headers) {
    if (AskYesNo("この場所に記録しますか？") != 1) return;
    // The question's window leaves the map before the save holds the screen still.
    if (uiState.mainState == GameState::strategyTurn) WaitFrames(0);
    SaveGame(slot);
    ReadSaveSlotHeaders(headers, storeSavedGames);
}

// A slot chosen on the load screen; true once a game was loaded.
bool LoadFromSlot(int slot, SaveSlotHeader* headers) {
    if (headers[slot].valid <= 0) {
        ShowMessage("記録がありません");
        return false;
    }
    if (AskYesNo("この記録を読み込みますか？") != 1) return false;
    if (LoadGame(slot, WipeOutScreen) == saveDone) {
        CentreViewOnPlayer();
        return true;
    }
    // A refused slot may have been settled meanwhile: show it as it stands.
    ReadSaveSlotHeaders(headers, storeSavedGames);
    return false;
}

// The save and load screens: the slot window over the strategy map, which
// the player can scroll meanwhile. 1 once a game was loaded, else 0.
int RunSlotScreen(int mode) {
    SaveSlotHeader headers[kSlotHeadersRead];
    ReadSaveSlotHeaders(headers, storeSavedGames);
    WarpPointerToSlots();
    while (true) {
        const int slot = PickSaveSlot(headers, mode);
        if (slot <= 0) return 0;
        if (mode == slotButtonsSave) {
            SaveIntoSlot(slot - 1, headers);
        } else if (LoadFromSlot(slot - 1, headers)) {
            return 1;
        }
    }
}

}  // namespace

void ShowSaveScreen() { RunSlotScreen(slotButtonsSave); }

int ShowLoadScreen() { return RunSlotScreen(slotButtonsLoad); }
