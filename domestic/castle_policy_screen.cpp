/*
 * Shows the policy of the castle in uiState.selectedCastle in a small window over the strategy
 * map, redrawn each frame so a change shows at once. Each left click on 方針変更 steps the policy
 * once; a right click closes the window.
 */
#include "domestic/castle_policy.h"

#include "domestic/command_window.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/world_queries.h"

namespace {

const int kX = 250, kY = 187, kW = 140, kH = 105;
const int kPointerX = 260, kPointerY = 270;
const int kRow = 20;
const int kChange = 1;

}  // namespace

void RunCastlePolicyScreen() {
    const int castle = uiState.selectedCastle;
    // Nothing opens for a castle that is not on the map.
    if (!IsCastleOnMap(castle)) return;
    WarpPointer(kPointerX, kPointerY);
    while (BeginCommandFrame()) {
        const Castle& c = castles[castle];
        DrawWindowFrame(kX, kY, kW, kH, 255);
        DrawCommandText(kX + 10, kY + 10, CastleName(castle));
        DrawCommandText(kX + 10, kY + 10 + kRow, "方針");
        DrawCommandText(kX + 10, kY + 10 + 2 * kRow, CastlePolicyLabel(c.policy));
        const int hovered = HoverCommandItem(0, kX + 10, kY + 10 + 3 * kRow + 10, "方針変更", 0, kChange);
        EndCommandFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (IsMouseButtonPressed(0, kPressEdge) && hovered == kChange) ChangeCastlePolicy(castle);
    }
}
