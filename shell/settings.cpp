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
}

void ForceStartUpSettings() {
    settings.musicOff = 0;
    settings.soundEffectsOff = 0;
    settings.skipInterludes = 0;
    settings.comBattleView = 1;
    settings.noInterceptQuestion = 0;
    settings.skipMapAnimations = 0;
}
