#include "shell/sound.h"

// Not yet built: loads sound effects 100 to 107, then 0 to 50, into seHandles.
void LoadSoundEffects() {}
