/*
 * Draws the six-slot save and load window and runs it until the player chooses. PickSaveSlot
 * redraws the whole screen each frame: the scene background, then the window from
 * DrawSaveSlotButtons, then the cursor. After presenting the frame it checks the clicks, and only
 * when nothing was chosen does it let the strategy map scroll through strategyMapView.
 */
#include "widgets/slot_window.h"

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "widgets/strategy_map_view.h"

namespace {

const int kSlotWindowX = 210;
const int kSlotWindowY = 142;
const int kSlotWindowW = 220;
const int kSlotWindowH = 195;
// Rows fall at y 152, 182, … 302 for slots 1 to 6, inside the window's 142..337 span.
const int kSlotFirstRowY = 152;
const int kSlotRowStep = 30;

void DrawSlotText(int x, int y, const char* text) { DrawTextAt(x, y, text, 50, 50, 50, font14); }
void DrawSlotNumber(int x, int y, int value) { DrawNumber(x, y, value, 50, 50, 50, font14); }

void DrawSlotDate(const SaveSlotHeader& header, int y) {
    // Any valid value below 1 shows dashes in every date field.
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
    // The separators are drawn for both filled and empty slots.
    DrawSlotText(310, y, "/");
    DrawSlotText(335, y, "/");
    DrawSlotText(385, y, ":");
}

}  // namespace

int DrawSaveSlotButtons(const SaveSlotHeader* headers, int hovered, int mode) {
    // The menu font and colour are set before any "記録" button is drawn.
    uiState.menuFont = font14;
    uiState.menuColour = MakeScreenColor(50, 50, 50);
    DrawWindowFrame(kSlotWindowX, kSlotWindowY, kSlotWindowW, kSlotWindowH, 255);
    for (int k = 0; k < kSaveSlots; ++k) {
        const int y = kSlotFirstRowY + kSlotRowStep * k;
        const SaveSlotHeader& header = headers[k];
        // In load mode an unwritten slot (valid 0) gets state 1, for example slot 3; in save mode
        // every row gets state 0.
        const int state = mode == slotButtonsLoad && header.valid == 0 ? 1 : 0;
        // The result is k + 1, so the caller receives slot numbers 1..6 rather than indexes.
        if (DrawMenuItem(220, y, "記録", state) == 1) hovered = k + 1;
        DrawSlotNumber(250, y, k + 1);
        DrawSlotDate(header, y);
    }
    return hovered;
}

int PickSaveSlot(const SaveSlotHeader* headers, int mode) {
    while (true) {
        // Quitting, or a failed frame wait, counts as backing out and returns 0.
        if (uiState.quitFlag != 0 || WaitForFrame(5) != 0) return 0;
        UpdatePlayClock();
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        DrawSceneBackground();
        // Passing 0 keeps slot at 0 unless an active button is under the pointer this frame.
        const int slot = DrawSaveSlotButtons(headers, 0, mode);
        DrawMouseCursor();
        PresentScreen();
        // The right click is checked first, so a frame with both buttons pressed backs out.
        if (IsMouseButtonPressed(1, kPressEdge)) return 0;
        if (slot > 0 && IsMouseButtonPressed(0, kPressEdge)) return slot;
        strategyMapView.scroll();
    }
}
