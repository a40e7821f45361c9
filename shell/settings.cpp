#include "shell/settings.h"

#include <cstdio>
#include <initializer_list>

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

namespace {

void ClampSetting(int32_t& value, int32_t low, int32_t high) {
    if (value < low) value = low;
    if (value > high) value = high;
}

// Music files are numbered by two digits; the kit plays a sound at up to this rate.
const int32_t kLastMusicTrack = 99;
const int32_t kHighestMusicFrequency = 1000000;

}  // namespace

void ClampSettings() {
    SettingsBlock& s = settings;
    for (int32_t* onOff : {&s.musicOff, &s.soundEffectsOff, &s.noSceneZoom, &s.skipInterludes,
                           &s.noInterceptQuestion, &s.skipMapAnimations, &s.noMouseWarp}) {
        ClampSetting(*onOff, 0, 1);
    }
    ClampSetting(s.comBattleView, 0, 2);
    ClampSetting(s.musicTrack, 0, kLastMusicTrack);
    ClampSetting(s.musicFrequency, 0, kHighestMusicFrequency);
}

void ForceStartUpSettings() {
    settings.musicOff = 0;
    settings.soundEffectsOff = 0;
    settings.skipInterludes = 0;
    settings.comBattleView = 1;
    settings.noInterceptQuestion = 0;
    settings.skipMapAnimations = 0;
}
