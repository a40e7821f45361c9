#include "frontend/environment_settings_screen.h"

#include <cstdint>

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"

namespace {

const int kWindowX = 220, kWindowY = 180, kWindowW = 200, kWindowH = 120;
const int kLabelX = 230, kValueX = 360, kFirstRowY = 190, kRowStep = 20;
const int kInk = 50;

// One switch: the settings word it steps and the words its values show; a
// step past the last value starts again at the first.
struct SettingRow {
    const char* label;
    int32_t SettingsBlock::*field;
    int valueCount;
    const char* words[3];
};

const SettingRow kRows[] = {
    {"音楽", &SettingsBlock::musicOff, 2, {"演奏", "無音"}},
    {"効果音", &SettingsBlock::soundEffectsOff, 2, {"鳴らす", "無音"}},
    {"幕間処理", &SettingsBlock::skipInterludes, 2, {"する", "しない"}},
    {"COM戦闘表示", &SettingsBlock::comBattleView, 3, {"詳細", "簡易", "非表示"}},
    {"マウス移動", &SettingsBlock::noMouseWarp, 2, {"可", "不可"}},
};
const int kRowCount = sizeof kRows / sizeof kRows[0];

// The label as a button and the value's word beside it; 1 while the pointer
// is on the label. A value no step could give (from an odd save) shows no word.
int DrawSettingRow(const SettingRow& row, int y) {
    const int hovered = DrawTextButton(kLabelX, y, row.label, kInk, kInk, kInk, font14);
    const int value = settings.*row.field;
    if (value >= 0 && value < row.valueCount) {
        DrawTextAt(kValueX, y, row.words[value], kInk, kInk, kInk, font14);
    }
    return hovered;
}

// Channel 0 takes up the phase's track again where the music left it, or
// falls silent.
void StepSetting(const SettingRow& row) {
    int32_t& value = settings.*row.field;
    value += 1;
    // A value below the first (only an odd save holds one) starts again too.
    if (value >= row.valueCount || value < 0) value = 0;
    if (row.field == &SettingsBlock::musicOff) ApplyMusicSetting();
}

}  // namespace

void ShowEnvironmentSettings() {
    while (true) {
        if (uiState.quitFlag != 0 || WaitForFrame(5) != 0) return;
        UpdatePlayClock();
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        DrawSceneBackground();
        DrawWindowFrame(kWindowX, kWindowY, kWindowW, kWindowH, 255);
        const SettingRow* hovered = nullptr;
        for (int r = 0; r < kRowCount; ++r) {
            if (DrawSettingRow(kRows[r], kFirstRowY + kRowStep * r) == 1) hovered = &kRows[r];
        }
        DrawMouseCursor();
        PresentScreen();
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (hovered != nullptr && IsMouseButtonPressed(0, kPressEdge)) StepSetting(*hovered);
        // The map behind the window can be looked around meanwhile.
        ScrollStrategyMap();
    }
}
