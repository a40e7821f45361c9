#include "shell/sound.h"

#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/ui_state.h"

SoundHandle seHandles[kSoundEffectSlots];
SoundHandle musicHandles[kMusicChannels];
int musicLoaded[kMusicChannels];

namespace {

// Up to three instances of one effect may sound over each other.
const int kEffectBuffers = 3;
const int kMusicBuffers = 3;
const int kMusicNameSize = 128;

// se\se000.wav .. se\se107.wav: the number always takes three digits.
void LoadSoundEffect(int effect) {
    if (effect < 10)
        ConcatTextNumber(fileName, "se\\se00", effect);
    else if (effect < 100)
        ConcatTextNumber(fileName, "se\\se0", effect);
    else
        ConcatTextNumber(fileName, "se\\se", effect);
    ConcatText(fileName, fileName, ".wav");
    seHandles[effect] = LoadSoundToHandle(fileName, kEffectBuffers);
}

}  // namespace

void LoadSoundEffects() {
    for (int effect = 100; effect <= 107; ++effect) LoadSoundEffect(effect);
    for (int effect = 0; effect <= 50; ++effect) LoadSoundEffect(effect);
}

void PlaySoundEffect(int effect, int muted) {
    if (uiState.quitFlag == 1 || muted == 1) return;
    // Fights and effects take their sound numbers from data files.
    if (effect < 0 || effect >= kSoundEffectSlots) return;
    const SoundHandle handle = seHandles[effect];
    // A burst of the same effect is damped rather than piling up at full
    // volume; the first one after a silence is loud again.
    SetSoundHandleVolume(handle, IsSoundHandlePlaying(handle) == 1 ? 50 : 255);
    PlaySoundHandle(handle, kPlayBack, 1);
}

void PlaySoundEffectAsSet(int effect) { PlaySoundEffect(effect, settings.soundEffectsOff); }

void PlayMusic(int track, int channel) {
    if (uiState.quitFlag == 1) return;
    // Recorded even when music is off, so switching it on in the settings
    // (or loading a saved game) starts the phase's own track.
    if (channel == 0) settings.musicTrack = track;
    if (settings.musicOff == 1) return;
    if (musicLoaded[channel] == 1) {
        if (IsSoundHandlePlaying(musicHandles[channel]) == 1) StopSoundHandle(musicHandles[channel]);
        DeleteSoundHandle(musicHandles[channel]);
        musicLoaded[channel] = 0;
    }
    musicLoaded[channel] = 1;
    char name[kMusicNameSize];
    if (track < 10)
        ConcatTextNumberMedium(name, "music\\music0", track);
    else
        ConcatTextNumberMedium(name, "music\\music", track);
    ConcatTextMedium(name, name, ".mp3");
    musicHandles[channel] = LoadSoundToHandle(name, kMusicBuffers);
}

void StartMusic(int channel) {
    if (settings.musicOff == 1) return;
    if (IsSoundHandlePlaying(musicHandles[channel]) == 1) return;
    PlaySoundHandle(musicHandles[channel], kPlayLoop, 1);
}

void SetMusicFrequency(int frequencyHz, int channel) {
    if (channel == 0) settings.musicFrequency = frequencyHz;
    SetSoundHandleFrequency(musicHandles[channel], frequencyHz);
}

void ApplyMusicSetting() {
    if (settings.musicOff != 1) {
        PlayMusic(settings.musicTrack, 0);
        StartMusic(0);
        SetMusicFrequency(settings.musicFrequency, 0);
    } else if (IsSoundHandlePlaying(musicHandles[0]) == 1) {
        StopSoundHandle(musicHandles[0]);
    }
}
