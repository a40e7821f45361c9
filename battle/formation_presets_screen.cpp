/*
 * Shows the saved preset slots and stores or loads the form in the one picked. Headers are read
 * once. Each pick asks for confirmation: yes acts and returns; no restores the pointer and offers
 * the slots again. A pick of 0 or less leaves the form unchanged.
 */
#include "battle/formation_presets.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/frame.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "widgets/slot_window.h"
#include "world/saved_games.h"

void RunFormationPresetSlots(FormationBlock& form, int mode) {
    SaveSlotHeader headers[kSlotHeadersRead];
    ReadSaveSlotHeaders(headers, storeFormationPresets);
    if (settings.noMouseWarp == 0) SetMousePosition(kSlotPointerX, kSlotPointerY);
    const int buttons = mode == presetStore ? slotButtonsSave : slotButtonsLoad;
    while (true) {
        const int slot = PickSaveSlot(headers, buttons);
        // Slots come back from 1; 0 or less means no choice.
        if (slot <= 0) return;
        const int x = uiState.pointerX, y = uiState.pointerY;
        const char* question = mode == presetStore ? "この場所に記録しますか？" : "この内容を読込ますか？";
        if (AskYesNo(question) == 1) {
            // Turns the 1-based pick into preset slot 0..5; failures are reported inside, so the
            // result goes unchecked.
            SaveOrLoadFormationPreset(form, mode, slot - 1);
            return;
        }
        WarpPointer(x, y);
    }
}
