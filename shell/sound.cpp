#include "shell/sound.h"

int seHandles[kSoundEffectSlots];
int musicHandles[kMusicChannels];
int musicLoaded[kMusicChannels];

void LoadSoundEffects() {}
void PlaySoundEffect(int, int) {}
void PlayMusic(int, int) {}
void StartMusic(int) {}
void SetMusicFrequency(int, int) {}
