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

// The slot window.
const int kSlotWindowX = 210;
const int kSlotWindowY = 142;
const int kSlotWindowW = 220;
const int kSlotWindowH = 195;
const int kSlotFirstRowY = 152;
const int kSlotRowStep = 30;
const int kSlotPointerX = 230;
const int kSlotPointerY = 160;

// A loaded game opens on the player's castle.
void CentreViewOnPlayer() {
    const int player = gameHeader.playerPerson;
    if (IsValidPersonId(player)) CentreViewOnCastle(persons[player].location);
}

void WarpPointerToSlots() {
    if (settings.noMouseWarp == 1) return;
    SetMousePosition(kSlotPointerX, kSlotPointerY);
}

void DrawSlotText(int x, int y, const char* text) { DrawTextAt(x, y, text, 50, 50, 50, font14); }
void DrawSlotNumber(int x, int y, int value) { DrawNumber(x, y, value, 50, 50, 50, font14); }

void DrawSlotDate(const SaveSlotHeader& header, int y) {
    if (header.valid < 1) {
        DrawSlotText(280, y, "----");
        DrawSlotText(320, y, "--");
        DrawSlotText(345, y, "--");
        DrawSlotText(370, y, "--");
        DrawSlotText(395, y, "--");
    } else {
        DrawSlotNumber(280, y, header.year);
        DrawSlotNumber(320, y, header.month);
        DrawSlotNumber(345, y, header.day);
        DrawSlotNumber(370, y, header.hour);
        DrawSlotNumber(395, y, header.minute);
    }
    DrawSlotText(310, y, "/");
    DrawSlotText(335, y, "/");
    DrawSlotText(385, y, ":");
}

// A slot chosen on the save screen.
void SaveIntoSlot(int slot, SaveSlotHeader* headers) {
    if (AskYesNo("この場所に記録しますか？") != 1) return;
    // The question's window leaves the map before the save holds the screen still.
    if (uiState.mainState == strategyTurn) WaitFrames(0);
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
    if (LoadGame(slot) == saveDone) {
        WipeOutScreen();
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
        if (uiState.quitFlag != 0 || WaitForFrame(5) != 0) return 0;
        UpdatePlayClock();
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        DrawSceneBackground();
        const int slot = DrawSaveSlotButtons(headers, 0, mode);
        DrawMouseCursor();
        PresentScreen();
        if (IsMouseButtonPressed(1, kPressEdge)) return 0;
        if (slot > 0 && IsMouseButtonPressed(0, kPressEdge)) {
            if (mode == slotButtonsSave) {
                SaveIntoSlot(slot - 1, headers);
            } else if (LoadFromSlot(slot - 1, headers)) {
                return 1;
            }
        }
        ScrollStrategyMap();
    }
}

}  // namespace

int DrawSaveSlotButtons(const SaveSlotHeader* headers, int hovered, int mode) {
    uiState.menuFont = font14;
    uiState.menuColour = MakeScreenColor(50, 50, 50);
    DrawWindowFrame(kSlotWindowX, kSlotWindowY, kSlotWindowW, kSlotWindowH, 255);
    for (int k = 0; k < kSaveSlots; ++k) {
        const int y = kSlotFirstRowY + kSlotRowStep * k;
        const SaveSlotHeader& header = headers[k];
        const int state = mode == slotButtonsLoad && header.valid == 0 ? 1 : 0;
        if (DrawMenuItem(220, y, "記録", state) == 1) hovered = k + 1;
        DrawSlotNumber(250, y, k + 1);
        DrawSlotDate(header, y);
    }
    return hovered;
}

void ShowSaveScreen() { RunSlotScreen(slotButtonsSave); }

int ShowLoadScreen() { return RunSlotScreen(slotButtonsLoad); }
