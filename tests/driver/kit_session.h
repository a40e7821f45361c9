// A headless game for one test: the kit started on the headless backend in a
// fresh temporary game folder, the shared words and input tables as start-up
// leaves them, the six fonts created. Shut down and removed at the end.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

class HeadlessGame {
public:
    HeadlessGame();
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    const std::string& Folder() const { return folder_; }
    // Writes a file into the game folder; name uses '/' and may hold folders.
    void WriteFile(const std::string& name, const void* data, size_t size) const;
    // Makes the game folder see the built sample world's folders (relative
    // names with '/') through links, every file but leftOut, and makes it the
    // kit's game folder.
    void LinkSampleWorld(const std::vector<std::string>& folders, const std::string& leftOut = "") const;

private:
    std::string folder_;
};

// A scenario of the built sample world, as a new game loads it, for a test
// that runs a HeadlessGame: rasterising off, the sample world made the game
// folder, the vocabularies and the master data read, the generator seeded
// with 1. LoadScenario's result; -2 when the sample world is not built.
int LoadSampleScenario(int scenario);

// A fresh temporary folder, removed with everything in it by RemoveTree.
std::string MakeTempFolder();
void RemoveTree(const std::string& folder);
// Puts the process-wide game state back as a new run starts it: the shared
// words, the settings and header, the input tables, and the game's own
// state handlers and scene drawers, no sound, music or picture loaded.
void ResetGameGlobals();
// A short stereo 16-bit tone in WAV form, which the sound loader takes for
// a music track or an effect.
std::vector<char> ToneWav();

}  // namespace testing_support
