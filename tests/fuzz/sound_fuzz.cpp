// The sound effects (WAV) and music (MP3), loaded and played for a while.
#include <cstdint>

#include "kit/kit.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
std::vector<fuzzing::FuzzFile> files;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::StartGame({"se", "music"});
    files = fuzzing::TakeFolderFiles({"se", "music"}, SIZE_MAX);
    fuzzing::WriteSeeds(files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzing::Damage damage = fuzzing::LayOver(files, data, size);
    // When LayOver names no file there is nothing to load, so the input is skipped.
    if (damage.file == nullptr) return 0;
    const SoundHandle handle = LoadSoundToHandle(fuzzing::GameName(damage.file->name).c_str());
    fuzzing::Undo(damage);
    // A handle of zero or below is a failed load, and only a loaded sound is played.
    if (handle <= 0) return 0;
    // The low bit of the first byte picks back or loop play. The second byte sets the frequency
    // from 1000 up to 1000 + 255 * 800 = 205000.
    PlaySoundHandle(handle, (data[0] & 1) != 0 ? kPlayBack : kPlayLoop, 1);
    SetSoundHandleFrequency(handle, 1000 + data[1] * 800);
    // The sound runs for a while before it is queried, stopped and deleted.
    Sleep(60);
    IsSoundHandlePlaying(handle);
    StopSoundHandle(handle);
    DeleteSoundHandle(handle);
    return 0;
}
