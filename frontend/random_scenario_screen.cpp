/*
 * A settings screen shown before a random scenario is built. Each frame it draws four rows from a
 * table. Each row has a label and the name of its current value, and the value is read and written
 * through a member pointer into the shared randomScenarioSettings. A left click on a label steps
 * that row's value, and a left click on the confirm item hands the settings to
 * BuildRandomScenario. A right click, a quit or a failed frame wait backs out with 0.
 */
#include "frontend/random_scenario_screen.h"

#include <cstdint>

#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"

// Persists across calls, so the player's last choices are shown again on the next visit.
RandomScenarioSettings randomScenarioSettings = {};

namespace {

// One screen row. The stored setting is used as an index into values, so it must stay in the range
// 0 to valueCount-1 for its name to be drawn.
struct SettingRow {
    const char* label;
    int32_t RandomScenarioSettings::*field;
    int valueCount;
    const char* values[4];
};

// Row order sets the screen order: row r is drawn at y = 212 + 20*r.
const SettingRow kSettingRows[] = {
    {"登場人物数", &RandomScenarioSettings::personsAppearing, 4, {"全員", "小", "中", "大"}},
    {"城配置", &RandomScenarioSettings::castlePlacement, 2, {"通常", "ランダム", nullptr, nullptr}},
    {"城数", &RandomScenarioSettings::castleCount, 4, {"250", "200", "150", "100"}},
    {"諸勢力", &RandomScenarioSettings::noLocalPowers, 2, {"有り", "無し", nullptr, nullptr}},
};
// Flag values passed to DrawMenuItem: labels pass 0 or kMenuItemDisabled, and value names pass
// kMenuItemInert or kMenuItemDisabled.
const int kMenuItemDisabled = 1;
const int kMenuItemInert = -1;

}  // namespace

int ShowRandomScenarioSettings() {
    RandomScenarioSettings& settings = randomScenarioSettings;
    while (true) {
        if (WaitForFrame(5) != 0) return 0;
        UpdatePlayClock();
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        uiState.menuFont = font14;
        uiState.menuColour = MakeScreenColor(50, 50, 50);
        SetBlendMode(kBlendNone, 255);
        DrawRectangle(0, 0, 640, 480, MakeScreenColor(0, 0, 0), 1);
        DrawWindowFrame(230, 202, 180, 125, 255);
        const SettingRow* stepped = nullptr;
        for (int row = 0; row < 4; ++row) {
            const SettingRow& setting = kSettingRows[row];
            // The castle-count row is greyed unless castlePlacement is 1.
            const bool locked = setting.field == &RandomScenarioSettings::castleCount &&
                                settings.castlePlacement != 1;
            const int y = 212 + 20 * row;
            if (DrawMenuItem(240, y, setting.label, locked ? kMenuItemDisabled : 0)) stepped = &setting;
            const int value = settings.*setting.field;
            // A stored value outside the row's range draws no name rather than indexing past
            // values.
            if (value >= 0 && value < setting.valueCount) {
                DrawMenuItem(330, y, setting.values[value], locked ? kMenuItemDisabled : kMenuItemInert);
            }
        }
        const int confirm = DrawMenuItem(240, 302, "決定", 0);
        DrawMouseCursor();
        PresentScreen();

        // Quit and right click are checked before the left press, so they win when both arrive in
        // one frame.
        if (uiState.quitFlag != 0) return 0;
        if (IsMouseButtonPressed(1, kPressEdge)) return 0;
        if (!IsMouseButtonPressed(0, kPressEdge)) continue;
        if (confirm) {
            // A build that does not return 1, or a quit raised during the build, counts as backing
            // out.
            if (BuildRandomScenario(settings) != 1 || uiState.quitFlag != 0) return 0;
            return 1;
        }
        if (stepped != nullptr) {
            int32_t& value = settings.*stepped->field;
            value += 1;
            // Stepping wraps around: castleCount 3 becomes 4, which is not below 4, so it goes
            // back to 0. A negative value is also reset to 0.
            if (value >= stepped->valueCount || value < 0) value = 0;
        }
    }
}
