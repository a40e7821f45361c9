/*
 * Marks castles fully known, to one house or to every house. It also moves music between the map
 * channel (handle 0) and the scene channel (handle 1).
 */
#include "personal/castle_knowledge.h"

#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "world/castle.h"
#include "world/house.h"

void RevealAllCastles() {
    for (int house = 1; house <= kLastHouse; ++house) RevealEveryCastleTo(house);
}

void RevealEveryCastleTo(int house) {
    // Houses outside 1 to kLastHouse are ignored, and castle index 0 is never written.
    if (house < 1 || house > kLastHouse) return;
    for (int castle = 1; castle <= kLastCastle; ++castle) castleKnowledge[house][castle] = kFullyKnown;
}

void SwitchSceneMusic(int mode, int track) {
    if (settings.musicOff > 0) return;
    const int map = 0, scene = 1;
    if (mode == 0) {
        StopSoundHandle(musicHandles[map]);
        PlayMusic(track, scene);
        PlaySoundHandle(musicHandles[scene], kPlayLoop, 1);
    } else if (mode == 1) {
        if (musicLoaded[scene] == 1) {
            StopSoundHandle(musicHandles[scene]);
            DeleteSoundHandle(musicHandles[scene]);
            musicLoaded[scene] = 0;
        }
        PlaySoundHandle(musicHandles[map], kPlayLoop, 1);
    }
}
