/*
 * Sets up and tears down the process-wide game state for tests. ResetGameGlobals returns the
 * shared globals, input, state handlers, sound handles and kit-handle tables to their start-up
 * values. HeadlessGame calls it and then starts the kit on the headless backend in its own
 * temporary folder, which its destructor removes. WriteFile and LinkSampleWorld fill that folder
 * with test files and links into the built sample world. LoadSampleScenario reads a scenario
 * straight from the sample world.
 */
#include "tests/driver/kit_session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "battle/battle_map.h"
#include "battle/battle_setup.h"
#include "frontend/wiring.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "world/game_header.h"
#include "world/master_data.h"
#include "world/scenario_loader.h"
#include "world/vocabulary.h"
#include "world/world_tables.h"

namespace testing_support {

int LoadSampleScenario(int scenario) {
    const std::string world = TORVANE_SAMPLE_WORLD_DIR;
    // One known file of the sample world stands for the whole; when it is missing the test can
    // skip with -2 instead of failing on a load.
    if (!std::filesystem::exists(world + "/sdata/sdata1/sdata11.dat")) return -2;
    HeadlessSetRasterizing(0);
    SetGameFolder(world.c_str());
    LoadVocabularyTables();
    LoadMasterData();
    // Seeding with 1 before loading makes the scenario and what follows from it repeat between
    // runs.
    KitSrand(1);
    return LoadScenario(scenario);
}

std::string MakeTempFolder() {
    char pattern[] = "/tmp/torvane-test-XXXXXX";
    // mkdtemp fills in the XXXXXX in place; the result is copied into the returned string before
    // the local array ends.
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    // If the folder cannot be made, the test fails and gets "/tmp", which RemoveTree's prefix
    // check never deletes.
    return made != nullptr ? made : "/tmp";
}

void RemoveTree(const std::string& folder) {
    std::error_code ignored;
    // Only folders that MakeTempFolder's prefix marks are deleted, and errors are ignored.
    if (folder.rfind("/tmp/torvane-test-", 0) == 0) std::filesystem::remove_all(folder, ignored);
}

void ResetGameGlobals() {
    uiState = UiState{};
    settings = SettingsBlock{};
    gameHeader = GameHeader{};
    playClock = PlayClock{0, 0, 0, 0, 0, 1};
    InitInput();
    // Handlers that tests installed, such as StopPlayAtEndings', are cleared, and the game's own
    // are wired back in.
    ClearStateHandlers();
    InstallGameWiring();
    for (SoundHandle& h : seHandles) h = SoundHandle{};
    for (int c = 0; c < kMusicChannels; ++c) {
        musicHandles[c] = SoundHandle{};
        musicLoaded[c] = 0;
    }
    // A battle or a fight an earlier test left unfinished still holds the
    // effect sheets it displaced: they are given back, so the next battle
    // keeps the sheets it finds.
    FreeEffectSheets();
    // Pictures of a kit session an earlier test ended: their handles name
    // nothing in this one, or a picture of this one the game never loaded.
    mapTileSheet = 0;
    for (const WorldTable& t : worldTables) {
        // Zeroes every world table that holds kit handles, since handles from an ended session
        // would name wrong pictures in this one.
        if ((t.uses & tableKitHandles) != 0) std::memset(t.table, 0, t.size);
    }
}

HeadlessGame::HeadlessGame() : folder_(MakeTempFolder()) {
    ResetGameGlobals();
    // The backend and game folder are set before StartKit, which starts with them.
    SetKitBackend(kKitBackendHeadless);
    SetGameFolder(folder_.c_str());
    EXPECT_EQ(StartKit(), 0);
    HeadlessSetRasterizing(1);
    HeadlessSetTick(0);
    SetTransparentColor(0, 0, 0);
    CreateSharedFonts();
    // Taken after the tick is set to 0, so frame timing starts from the headless clock.
    lastTick = GetTickCount();
}

HeadlessGame::~HeadlessGame() {
    // The hook comes off first, so a script or absent player left installed is not called while
    // the kit shuts down.
    HeadlessSetFrameHook(nullptr, nullptr);
    ShutDownKit();
    RemoveTree(folder_);
}

void HeadlessGame::WriteFile(const std::string& name, const void* data, size_t size) const {
    std::filesystem::path path = std::filesystem::path(folder_) / name;
    std::filesystem::create_directories(path.parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    // ASSERT in this void method returns from it on failure, so nothing is written through a null
    // file.
    ASSERT_NE(f, nullptr);
    // A size of 0 leaves an empty file.
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void HeadlessGame::LinkSampleWorld(const std::vector<std::string>& folders, const std::string& leftOut) const {
    namespace fs = std::filesystem;
    const std::string world = TORVANE_SAMPLE_WORLD_DIR;
    for (const std::string& dir : folders) {
        fs::create_directories(folder_ + "/" + dir);
        for (const auto& entry : fs::directory_iterator(world + "/" + dir)) {
            const std::string name = dir + "/" + entry.path().filename().string();
            // Files already present, such as those from WriteFile, win over the sample world's, so
            // a test can replace a file by writing it first.
            if (name == leftOut || fs::exists(folder_ + "/" + name)) continue;
            fs::create_symlink(entry.path(), folder_ + "/" + name);
        }
    }
    SetGameFolder(folder_.c_str());
}

std::vector<char> ToneWav() {
    // 4410 frames at 44100 Hz make a tenth of a second.
    const int frames = 4410;
    std::vector<char> wav;
    // Writes v in little-endian order, bytes long, as WAV headers need.
    auto put = [&wav](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    // RIFF size is 36 header bytes plus the data: 36 + 4410 × 4 = 17676.
    put(36 + frames * 4, 4);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(44100, 4);
    // Byte rate 176400 and block align 4 come from 2 channels × 2 bytes per sample.
    put(44100 * 4, 4);
    put(4, 2);
    put(16, 2);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    put(frames * 4, 4);
    // 8820 samples, two per frame, each 1000.
    for (int f = 0; f < frames * 2; ++f) put(1000, 2);
    return wav;
}

}  // namespace testing_support
