// The settings block of data\kan.dat: screen mode, sound switches and the
// player's choices of the environment settings screen. A file format: every
// field keeps its index.
#pragma once

#include <cstdint>

const int kSettingsIntCount = 22;
// Ints of the settings block that a saved game carries.
const int kSavedSettingsIntCount = 12;

struct SettingsBlock {
    int32_t windowed;             // 1 window, anything else full screen
    int32_t colorDepth;           // 0 16-bit, anything else 32-bit
    int32_t musicOff;             // "音楽" 0 演奏, 1 無音
    int32_t soundEffectsOff;      // "効果音" 0 鳴らす, 1 無音
    int32_t noSceneZoom;          // 1: the engagement scene skips its zoomed redraw
    int32_t skipInterludes;       // "幕間処理" 0 する, 1 しない
    int32_t comBattleView;        // "COM戦闘表示" 0 詳細, 1 簡易, 2 非表示
    int32_t noInterceptQuestion;  // 0: a defender is asked whether to intercept
    int32_t musicTrack;           // track last loaded on music channel 0
    int32_t musicFrequency;       // Hz last set on music channel 0
    int32_t skipMapAnimations;    // 0: map tactics and skills animate on the battle map
    int32_t noMouseWarp;          // "マウス移動" 0 可, 1 不可
    int32_t reserved12[10];
};
static_assert(sizeof(SettingsBlock) == 88, "SettingsBlock is the whole of data\\kan.dat");

extern SettingsBlock settings;

// settings.cpp
// Reads data\kan.dat into settings: as many ints as the file holds, up to 22;
// a missing file leaves settings as they are. The switches read are then
// brought into range (ClampSettings).
void ReadSettingsFile();
// Every switch to the value its readers' test gives it (noSceneZoom 2 is
// off, noMouseWarp -1 is on); windowed, colorDepth, the music's track and
// frequency and a comBattleView of 0 or more stay as read.
void ClampSettings();
// The six switches every run starts with, whatever the file held.
void ForceStartUpSettings();
