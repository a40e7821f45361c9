// Sound effects and music.
#pragma once

void LoadSoundEffects();
