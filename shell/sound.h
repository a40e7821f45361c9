// Sound effects and the two music channels.
#pragma once

#include "kit/kit.h"

const int kSoundEffectSlots = 152;
const int kMusicChannels = 2;

extern SoundHandle seHandles[kSoundEffectSlots];
extern SoundHandle musicHandles[kMusicChannels];
extern int musicLoaded[kMusicChannels];

// sound.cpp
// Loads effects 100 to 107, then 0 to 50.
void LoadSoundEffects();
// Plays one effect from its start; nothing when muted is 1 (callers pass
// settings.soundEffectsOff) or while quitting.
void PlaySoundEffect(int effect, int muted);
// Plays one effect unless the player's settings mute the effects.
void PlaySoundEffectAsSet(int effect);
// Loads a track on a channel in place of its previous one; does not start it.
void PlayMusic(int track, int channel);
// Starts the channel's track looping unless music is off or it plays already.
void StartMusic(int channel);
void SetMusicFrequency(int frequencyHz, int channel);
// Music on: the recorded track of channel 0 loaded, started and set to its
// recorded frequency. Music off: channel 0 stopped if it plays.
void ApplyMusicSetting();
