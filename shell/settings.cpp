#include "shell/settings.h"

#include <cstdio>

#include "kit/kit.h"

SettingsBlock settings;

void ReadSettingsFile() {
    FILE* f = OpenGameFile("data\\kan.dat", "rb");
    if (f == nullptr) return;
    // Whole ints only: a trailing partial int is left as it was.
    int32_t ints[kSettingsIntCount];
    size_t n = std::fread(ints, sizeof(int32_t), kSettingsIntCount, f);
    std::fclose(f);
    int32_t* dst = reinterpret_cast<int32_t*>(&settings);
    for (size_t i = 0; i < n; ++i) dst[i] = ints[i];
    ClampSettings();
}

void ClampSettings() {
    SettingsBlock& s = settings;
    // Each switch keeps what it does: it takes the value the game's own test
    // gives it, so the settings screen shows it as it acts and every reader
    // agrees. Music is off above 0, as the scene music asks.
    s.musicOff = s.musicOff > 0 ? 1 : 0;
    s.soundEffectsOff = s.soundEffectsOff == 1 ? 1 : 0;          // muted only at 1
    s.noSceneZoom = s.noSceneZoom == 1 ? 1 : 0;                  // the zoom skipped only at 1
    s.skipInterludes = s.skipInterludes == 1 ? 1 : 0;            // the wipes skipped only at 1
    s.noInterceptQuestion = s.noInterceptQuestion == 0 ? 0 : 1;  // asked only at 0
    s.skipMapAnimations = s.skipMapAnimations == 0 ? 0 : 1;      // animated only at 0
    s.noMouseWarp = s.noMouseWarp == 0 ? 0 : 1;                  // the pointer moved only at 0
    // Below 0 the battles of others are shown as at 簡易. 3 hides the fights
    // of every battle and 4 or more is 非表示 that still loads the map tiles:
    // no other value acts like them, so they stay as read. The music's track
    // and frequency only name a file and a rate the kit bounds itself.
    if (s.comBattleView < 0) s.comBattleView = 1;
}

void ForceStartUpSettings() {
    settings.musicOff = 0;
    settings.soundEffectsOff = 0;
    settings.skipInterludes = 0;
    settings.comBattleView = 1;
    settings.noInterceptQuestion = 0;
    settings.skipMapAnimations = 0;
}
