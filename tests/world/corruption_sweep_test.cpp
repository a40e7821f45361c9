// The corruption sweep: the sample world's real files, damaged by a seeded
// generator (bytes flipped, words set to 0, -1, the extremes and the values
// just past each range, files cut short), are loaded through the game's own
// loaders in a temporary game folder, and the routines that consume them run
// on the result: a scenario's preparation and a month end, a saved game's
// rebuild and a turn of the largest scenario, the random scenario on the
// base persons, the shops and abilities on the master data, the drawing of
// pictures and the playing of sounds. Nothing may crash or trip the address
// and undefined-behaviour sanitizers (./test runs this file again in that
// build), and no record may be left naming an id outside its table.
//
// The run is bounded and the same on every machine. A longer run multiplies
// every count and may take another seed:
//   TORVANE_SWEEP_SCALE=20 TORVANE_SWEEP_SEED=7 build-asan/tests/torvane_tests --gtest_filter='CorruptionSweep*'
// TORVANE_SWEEP_VERBOSE=1 prints every case before it is loaded; under the
// sanitizers the case at fault is printed with their report in any event.
// The longest form, a million loads per loader, is tools/fuzz_long.sh over
// EveryLoaderAloneManyTimes (see there for the loaders whose load is mostly
// their reading step alone).
//
// The faults the sweep found stay below as fixed cases.
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ai/army_composition.h"
#include "battle/army_launch.h"
#include "battle/formation_presets.h"
#include "battle/sortie.h"
#include "battle/war_outcome.h"
#include "frontend/new_game_screen.h"
#include "frontend/saved_games_screen.h"
#include "frontend/wiring.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "strategy/month_end.h"
#include "tests/battle/sample_war.h"
#include "tests/driver/computer_play.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "tests/world/file_mutations.h"
#include "tests/world/loaded_ids.h"
#include "tests/world/loader_files.h"
#include "world/battle_map.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/castle_requests.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/master_defs.h"
#include "world/new_game_rules.h"
#include "world/person.h"
#include "world/random_scenario.h"
#include "world/saved_games.h"
#include "world/scenario_loader.h"
#include "world/vocabulary.h"
#include "world/world_queries.h"

namespace corruption_sweep_test {
char currentCase[512];

// The sanitizers print the case at fault with their summary, just before
// they stop the program; UBSan prints its summary and stack when told so.
extern "C" void __sanitizer_report_error_summary(const char* summary) {
    std::fprintf(stderr, "%s\n", summary);
    if (currentCase[0] != '\0') std::fprintf(stderr, "corruption sweep case at fault: %s\n", currentCase);
}
extern "C" const char* __ubsan_default_options() { return "print_summary=1:print_stacktrace=1"; }

using testing_support::ApplyMutation;
using testing_support::DrawMutation;
using testing_support::CheckBattleMapIds;
using testing_support::CheckEveryId;
using testing_support::CheckFormRows;
using testing_support::CheckMasterIds;
using testing_support::HeadlessGame;
using testing_support::IdCheck;
using testing_support::MarchingForm;
using testing_support::Mutation;
using testing_support::ReadWholeFile;
using testing_support::SetWordAt;
using testing_support::SweepRandom;
using testing_support::TableFile;
using testing_support::TestWorld;
using testing_support::WriteWholeFile;

namespace fs = std::filesystem;

const std::string kWorld = TORVANE_SAMPLE_WORLD_DIR;
const int kScenarios[] = {1, 2, 3, 4, 5, 6, 7, 8, 20, 21, 22, 23, 24};

// --- The run's size, its seed and the case under way ------------------------

int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

int Rounds(int base) { return base * EnvInt("TORVANE_SWEEP_SCALE", 1); }
uint64_t Seed(uint64_t section) { return static_cast<uint64_t>(EnvInt("TORVANE_SWEEP_SEED", 19)) * 1000 + section; }
bool Verbose() { return EnvInt("TORVANE_SWEEP_VERBOSE", 0) > 0; }

void BeginCase(const std::string& loader, const std::string& file, const Mutation& m) {
    std::snprintf(currentCase, sizeof currentCase, "%s, %s: %s", loader.c_str(), file.c_str(), m.description.c_str());
    if (Verbose()) std::fprintf(stderr, "%s\n", currentCase);
}

double NowSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// What a section did, printed for the record of the run.
struct SectionTally {
    std::string name;
    int loads = 0;
    int refused = 0;
    double started = NowSeconds();
    ~SectionTally() {
        std::printf("[sweep] %s: %d loads, %d refused, %.1f s\n", name.c_str(), loads, refused, NowSeconds() - started);
    }
};

// --- The sample world in a temporary game folder ----------------------------

// A missing sample world is a failure: the sweep has nothing to damage.
void CopyFromWorld(const HeadlessGame& game, const std::string& relative) {
    const fs::path from = fs::path(kWorld) / relative;
    ASSERT_TRUE(fs::exists(from)) << "the sample world lacks " << from;
    const fs::path to = fs::path(game.Folder()) / relative;
    fs::create_directories(to.parent_path());
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

std::string GamePath(const HeadlessGame& game, const std::string& relative) {
    return (fs::path(game.Folder()) / relative).string();
}

// The game folder's file is damaged for the body and put back after it.
struct DamagedFile {
    std::string path;
    std::vector<char> original;
};

void RunDamaged(const DamagedFile& file, const Mutation& m, const std::function<void()>& body,
                bool fixPngCrcs = false) {
    std::vector<char> damaged = ApplyMutation(file.original, m);
    if (fixPngCrcs) testing_support::FixPngChunkCrcs(damaged);
    testing_support::WriteDamage(file.path, file.original, damaged);
    body();
    testing_support::UndoDamage(file.path, file.original, damaged);
}

// The persons a scenario brings into play: those its file puts in play and
// those of age and alive in its starting year.
int ScenarioPersons(int n) {
    const std::string folder = kWorld + "/sdata/sdata" + std::to_string(n) + "/";
    const std::vector<char> bytes = ReadWholeFile(folder + "sdata00.dat");
    const std::vector<char> header = ReadWholeFile(folder + "sdata12.dat");
    GameHeader start{};
    std::memcpy(&start, header.data(), std::min(header.size(), sizeof start));
    int count = 0;
    for (size_t at = 0; at + sizeof(Person) <= bytes.size(); at += sizeof(Person)) {
        Person p;
        std::memcpy(&p, bytes.data() + at, sizeof p);
        const bool ofAge = p.birthYear > 0 && start.year - p.birthYear >= 12 && p.deathYear >= start.year;
        count += p.state == personActive || (p.state == personAbsent && ofAge) ? 1 : 0;
    }
    return count;
}

int LargestScenario() {
    int largest = kScenarios[0];
    int most = -1;
    for (int n : kScenarios) {
        const int count = ScenarioPersons(n);
        if (count > most) {
            most = count;
            largest = n;
        }
    }
    return largest;
}

// Every id of every table this sweep loads names a slot of its table.
void ExpectEveryIdInItsTable() {
    const IdCheck check = CheckEveryId();
    EXPECT_EQ(check.bad, 0) << currentCase << ": " << check.first;
}

// --- The game's start as the sweep needs it ----------------------------------

class CorruptionSweep : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessSetRasterizing(0);
        settings.musicOff = 1;
        settings.soundEffectsOff = 1;
        settings.skipInterludes = 1;
        LoadVocabularyTables();
    }
    void TearDown() override {
        ClearStateHandlers();
        InstallGameWiring();
        SetFileSyncEnabled(1);
    }

    // The sample world's master data as the start-up reads them.
    void LoadRealMasterData() {
        for (const char* folder : {"data", "mdata"}) CopyFromWorld(game_, folder);
        ASSERT_EQ(LoadMasterData(), 0);
        ClampMasterDefinitions();
    }
    void CopyScenario(int n) { CopyFromWorld(game_, "sdata/sdata" + std::to_string(n)); }
    // The file as the sample world holds it, read once.
    const DamagedFile& Damageable(const std::string& relative) {
        for (const DamagedFile& file : originals_) {
            if (file.path == GamePath(game_, relative)) return file;
        }
        originals_.push_back(DamagedFile{GamePath(game_, relative), ReadWholeFile(GamePath(game_, relative))});
        return originals_.back();
    }

    HeadlessGame game_;
    std::deque<DamagedFile> originals_;
    std::string currentFile_;   // the file a loader's run damages now
    FormationBlock loadedForm_{};
};

// One turn of the loaded game through the main loop, from the player's
// strategy turn to the month end (which always moves the month on; the turn
// counter may stand at its end); an ending or a stuck state stops it. The
// player is away: a question put to him at the month end is declined.
void PlayOneTurn() {
    testing_support::AbsentPlayer away;
    SetStateHandler(GameState::strategyTurn, testing_support::RunPersonTurnHeadless);
    const int32_t month = gameHeader.month;
    for (int pass = 0; pass < 200000; ++pass) {
        if (gameHeader.month != month || uiState.mainState >= GameState::playerDeathEnding) break;
        if (RunMainLoopPass() != 0) break;
    }
    ClearStateHandlers();
    InstallGameWiring();
}

// --- The sweeps ------------------------------------------------------------

TEST_F(CorruptionSweep, SettingsFile) {
    SectionTally tally{"settings"};
    CopyFromWorld(game_, "data/kan.dat");
    CopyFromWorld(game_, "music");
    const DamagedFile& file = Damageable("data/kan.dat");
    SweepRandom random(Seed(1));
    for (int round = 0; round < Rounds(300); ++round) {
        const Mutation m = DrawMutation(random, file.original, 0);
        BeginCase("settings", "data/kan.dat", m);
        RunDamaged(file, m, [round] {
            settings = SettingsBlock{};
            ReadSettingsFile();
            ForceStartUpSettings();
            // The music a saved game restarts from the settings it carries.
            if (round % 10 == 0) {
                settings.musicOff = 0;
                ApplyMusicSetting();
            }
        });
        ++tally.loads;
        EXPECT_GE(settings.comBattleView, 0) << currentCase;
        EXPECT_LE(settings.comBattleView, 2) << currentCase;
        EXPECT_GE(settings.noMouseWarp, 0) << currentCase;
        EXPECT_LE(settings.noMouseWarp, 1) << currentCase;
    }
}

void StopAtStrategy() { uiState.quitFlag = 1; }

int warOutcomes = 0;
void CountOutcome() {
    ++warOutcomes;
    ResolveWarOutcome();
}

// A war of two computer houses of scenario 1, fought unseen from the launch
// to its outcome on the master tables as they stand.
void FightComputerWar(int round) {
    KitSrand(static_cast<uint32_t>(round));
    ASSERT_EQ(LoadScenario(1), 0);
    const testing_support::SampleAttacker a = testing_support::FindSampleAttacker();
    ASSERT_GT(a.daimyo, 0);
    gameHeader.playerPerson = 0;
    uiState.actingPerson = a.daimyo;
    uiState.actingHouse = persons[a.daimyo].house;
    uiState.selectedCastle = a.castle;
    ASSERT_EQ(ComposeAndLaunchArmy(sortieAttack, sideAttacker, a.target), 1);
    SetStateHandler(GameState::strategyTurn, StopAtStrategy);
    SetStateHandler(GameState::nextTurn, StopAtStrategy);
    SetStateHandler(GameState::warOutcome, CountOutcome);
    uiState.quitFlag = 0;
    for (int pass = 0; pass < 200000 && uiState.quitFlag == 0; ++pass) RunMainLoopPass();
    uiState.quitFlag = 0;
    ClearStateHandlers();
    InstallGameWiring();
}

// Every master table, then the routines that read the definitions: the
// shops and requests of every castle, every person's abilities from his
// items, a month end with its learning and growth, and a war of two
// computer houses fought unseen (formations, skills and their effects, the
// battle map's tiles and terrain, the motions).
TEST_F(CorruptionSweep, MasterData) {
    SectionTally tally{"master data"};
    LoadRealMasterData();
    const int scenario = 1;
    CopyScenario(scenario);
    KitSrand(1);
    ASSERT_EQ(LoadScenario(scenario), 0);
    const std::vector<TableFile> tables = testing_support::MasterFiles();
    SweepRandom random(Seed(2));
    int wars = 0;
    warOutcomes = 0;
    for (int round = 0; round < Rounds(440); ++round) {
        const TableFile& table = tables[round % tables.size()];
        const DamagedFile& file = Damageable(table.name);
        const Mutation m = DrawMutation(random, file.original, table.record);
        BeginCase("master data", table.name, m);
        RunDamaged(file, m, [&] {
            ++tally.loads;
            if (LoadMasterData() != 0) {
                ++tally.refused;
                return;
            }
            ClampMasterDefinitions();
            for (int c = 1; c <= kLastCastle; ++c) {
                if (!IsCastleOnMap(c)) continue;
                StockCastleShop(c);
                GenerateCastleRequests(c);
            }
            RecomputeAllPersonAbilities();
            if (round % 11 == 0) ProcessMonthEnd();
            if (round % 16 == 5) {
                ++wars;
                FightComputerWar(round);
            }
        });
        ExpectEveryIdInItsTable();
        ASSERT_EQ(LoadMasterData(), 0);
    }
    // The wars were fought to their end, not stopped at their start.
    EXPECT_GE(warOutcomes, wars);
}

// The base persons and the scenario 8 tables the random scenario reads,
// then the whole building of a random world on them.
TEST_F(CorruptionSweep, BasePersonsAndTheRandomScenario) {
    SectionTally tally{"base persons and random scenario"};
    LoadRealMasterData();
    CopyScenario(kAllPersonsScenario);
    CopyFromWorld(game_, "gdata/tizu01.gdat");
    const std::vector<TableFile> tables = testing_support::RandomScenarioFiles();
    SweepRandom random(Seed(3));
    for (int round = 0; round < Rounds(18); ++round) {
        const TableFile& table = tables[round % tables.size()];
        const DamagedFile& file = Damageable(table.name);
        const Mutation m = DrawMutation(random, file.original, table.record);
        BeginCase("random scenario", table.name, m);
        RunDamaged(file, m, [&] {
            ++tally.loads;
            RandomScenarioSettings chosen{};
            chosen.personsAppearing = static_cast<int32_t>(round % 4);
            chosen.castlePlacement = round % 5 == 4 ? 1 : 0;
            KitSrand(static_cast<uint32_t>(round));
            // A world not built whole is not played: the set-up returns to the list.
            if (BuildRandomScenario(chosen) != 1) {
                ++tally.refused;
                return;
            }
            ExpectEveryIdInItsTable();
        });
    }
}

// Each file of the largest scenario, then its preparation and a month end.
TEST_F(CorruptionSweep, ScenarioFiles) {
    const int scenario = LargestScenario();
    SectionTally tally{"scenario files of scenario " + std::to_string(scenario)};
    LoadRealMasterData();
    CopyScenario(scenario);
    const std::vector<TableFile> files = testing_support::ScenarioFiles(scenario);
    SweepRandom random(Seed(4));
    for (int round = 0; round < Rounds(96); ++round) {
        const TableFile& table = files[round % files.size()];
        const DamagedFile& file = Damageable(table.name);
        const Mutation m = DrawMutation(random, file.original, table.record);
        BeginCase("scenario", table.name, m);
        RunDamaged(file, m, [&] {
            ++tally.loads;
            KitSrand(static_cast<uint32_t>(round));
            if (LoadScenario(scenario) != 0) {
                ++tally.refused;
                return;
            }
            ExpectEveryIdInItsTable();
            ProcessMonthEnd();
            ExpectEveryIdInItsTable();
        });
    }
}

// The first person in play of the given status, 0 when none.
int FirstPersonOfStatus(int status) {
    for (int p = 1; p < personLimit; ++p) {
        const Person& person = persons[p];
        if (person.state == personActive && person.injury != injuryDead && person.status == status) return p;
    }
    return 0;
}

// A saved game of the largest scenario, one of its files damaged, loaded
// through the load (its checks, the clamps and the rebuild) and played on
// for a turn.
TEST_F(CorruptionSweep, SavedGameFiles) {
    const int scenario = LargestScenario();
    SectionTally tally{"saved game files of scenario " + std::to_string(scenario)};
    LoadRealMasterData();
    CopyFromWorld(game_, "music");
    CopyScenario(scenario);
    SetFileSyncEnabled(0);
    KitSrand(1);
    ASSERT_EQ(LoadScenario(scenario), 0);
    gameHeader.playerPerson = FirstPersonOfStatus(statusDaimyo);
    ASSERT_GT(gameHeader.playerPerson, 0);
    uiState.actingPerson = gameHeader.playerPerson;
    ApplyNewGameRules(0);
    ASSERT_EQ(WriteSaveSlot(0), saveDone);

    const std::vector<TableFile> files = testing_support::SaveSlotFiles(0);
    SweepRandom random(Seed(5));
    for (int round = 0; round < Rounds(100); ++round) {
        const TableFile& table = files[round % files.size()];
        const DamagedFile& file = Damageable(table.name);
        const Mutation m = DrawMutation(random, file.original, table.record);
        BeginCase("saved game", table.name, m);
        RunDamaged(file, m, [&] {
            ++tally.loads;
            KitSrand(static_cast<uint32_t>(round));
            if (LoadGame(0) != saveDone) {
                ++tally.refused;
                return;
            }
            // A save is refused or loads into a game the player can play on.
            EXPECT_EQ(IsPlayablePerson(gameHeader.playerPerson), 1) << currentCase;
            ExpectEveryIdInItsTable();
            if (round % 2 == 0) {
                PlayOneTurn();
                ExpectEveryIdInItsTable();
            }
        });
    }
}

// The slot headers of the saved games and of the formation presets, read and
// drawn as the save and load screens do.
TEST_F(CorruptionSweep, SlotHeaders) {
    SectionTally tally{"slot headers"};
    HeadlessSetRasterizing(1);
    SetFileSyncEnabled(0);
    ASSERT_EQ(WriteSaveSlot(1), saveDone);
    fs::create_directories(GamePath(game_, "savedata/gsave2"));
    fs::copy_file(GamePath(game_, "savedata/save1/save0.dat"), GamePath(game_, "savedata/gsave2/save0.dat"));
    const std::string names[] = {"savedata/save1/save0.dat", "savedata/gsave2/save0.dat"};
    SweepRandom random(Seed(6));
    for (int round = 0; round < Rounds(200); ++round) {
        const std::string& name = names[round % 2];
        const DamagedFile& file = Damageable(name);
        const Mutation m = DrawMutation(random, file.original, 0);
        BeginCase("slot headers", name, m);
        RunDamaged(file, m, [&] {
            ++tally.loads;
            SaveSlotHeader headers[kSlotHeadersRead];
            ReadSaveSlotHeaders(headers, round % 2 == 0 ? storeSavedGames : storeFormationPresets);
            DrawSaveSlotButtons(headers, 0, slotButtonsLoad);
            DrawSaveSlotButtons(headers, 0, slotButtonsSave);
        });
    }
}

// Every battle map of the sample world, damaged and read as a battle reads it.
TEST_F(CorruptionSweep, BattleMaps) {
    SectionTally tally{"battle maps"};
    LoadRealMasterData();
    std::vector<int> maps;
    for (const auto& entry : fs::directory_iterator(GamePath(game_, "mdata"))) {
        const std::string stem = entry.path().stem().string();
        if (stem.rfind("map", 0) == 0 && entry.path().extension() == ".dat") maps.push_back(std::atoi(stem.c_str() + 3));
    }
    ASSERT_FALSE(maps.empty());
    SweepRandom random(Seed(7));
    for (int round = 0; round < Rounds(400); ++round) {
        const int number = maps[random.Below(maps.size())];
        const std::string name = "mdata/map" + std::to_string(number) + ".dat";
        const DamagedFile& file = Damageable(name);
        const Mutation m = DrawMutation(random, file.original, sizeof(BattleMapCell));
        BeginCase("battle map", name, m);
        RunDamaged(file, m, [&] {
            ++tally.loads;
            if (LoadBattleMapFile(number) != 0) ++tally.refused;
        });
        IdCheck check;
        CheckBattleMapIds(check);
        EXPECT_EQ(check.bad, 0) << currentCase << ": " << check.first;
    }
}

// Pictures of the sample world, as the game names them.
std::vector<std::string> PictureNames(const HeadlessGame& game) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(GamePath(game, "gdata"))) {
        if (!entry.is_regular_file()) continue;
        names.push_back(fs::relative(entry.path(), game.Folder()).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string GameName(std::string relative) {
    for (char& c : relative) c = c == '/' ? '\\' : c;
    return relative;
}

// The sample world has no alpha companions: a few pictures get one of their
// own size, as a PNG, a BMP and a TGA (the two the kit decodes itself).
void AddAlphaCompanions(const HeadlessGame& game) {
    int kind = 0;
    for (const char* picture : {"gdata/wind2.gdat", "gdata/etc00.gdat", "gdata/tai01.gdat"}) {
        std::string companion = picture;
        companion.insert(companion.size() - 5, "_a");
        const std::vector<char> png = ReadWholeFile(GamePath(game, picture));
        int w = 0, h = 0;
        ASSERT_TRUE(testing_support::PngSize(png, &w, &h)) << picture;
        const std::vector<char> mask = kind == 0 ? png : kind == 1 ? testing_support::GreyRampBmp(w, h)
                                                                   : testing_support::GreyRampTga(w, h);
        WriteWholeFile(GamePath(game, companion), mask);
        ++kind;
    }
}

// A picture loaded, then drawn every way the game draws one.
bool LoadAndDrawPicture(const std::string& name, int round) {
    const int handle = LoadImageFile(name.c_str());
    if (handle <= 0) return false;
    HeadlessSetRasterizing(1);
    int w = 0, h = 0;
    GetImageSize(handle, &w, &h);
    SetDrawTarget(kDrawTargetBackScreen);
    DrawImageRegion(10, 10, 0, 0, w, h, handle, 1, round % 2);
    DrawImageRotated(320, 240, 0.5 + (round % 3), 0.3 * round, handle, 1, 0);
    DrawImageStretched(600, 400, 20, 30, handle, 1);
    const int part = CreateSubImage(w / 4, h / 4, w / 2 + 1, h / 2 + 1, handle);
    DrawImageRegion(0, 0, 0, 0, w, h, part, 1, 0);
    DeleteImage(part);
    DeleteImage(handle);
    HeadlessSetRasterizing(0);
    return true;
}

// The land picture read pixel by pixel, edges and beyond, as the random scenario reads it.
bool ReadLandPixels() {
    const int handle = LoadPixelImage("gdata\\tizu01.gdat");
    if (handle <= 0) return false;
    int w = 0, h = 0, r = 0, g = 0, b = 0, a = 0;
    GetPixelImageSize(handle, &w, &h);
    for (int k = 0; k < 64; ++k) GetPixelImageColor(handle, k * 37 % (w + 2) - 1, k * 53 % (h + 2) - 1, &r, &g, &b, &a);
    DeletePixelImage(handle);
    return true;
}

bool LoadAndPlaySound(const std::string& name, int round) {
    const SoundHandle handle = LoadSoundToHandle(name.c_str());
    if (handle <= 0) return false;
    PlaySoundHandle(handle, round % 2 == 0 ? kPlayBack : kPlayLoop, 1);
    SetSoundHandleFrequency(handle, 1000 + static_cast<int>(static_cast<int64_t>(round) * 7919 % 200000));
    Sleep(60);
    IsSoundHandlePlaying(handle);
    StopSoundHandle(handle);
    DeleteSoundHandle(handle);
    return true;
}

// The picture a file is: an alpha companion's is the picture it goes with.
std::string PictureOf(std::string name) {
    const size_t mark = name.find("_a.");
    if (mark != std::string::npos) name.erase(mark, 2);
    return name;
}

// Pictures and their alpha companions, then drawn every way the game draws.
TEST_F(CorruptionSweep, PicturesAndAlphaCompanions) {
    SectionTally tally{"pictures"};
    HeadlessSetRasterizing(1);
    CopyFromWorld(game_, "gdata");
    AddAlphaCompanions(game_);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> names = PictureNames(game_);
    ASSERT_GT(names.size(), 20u);

    std::vector<std::string> companions;
    for (const std::string& name : names) {
        if (name.find("_a.") != std::string::npos) companions.push_back(name);
    }
    ASSERT_EQ(companions.size(), 3u);
    SweepRandom random(Seed(8));
    for (int round = 0; round < Rounds(360); ++round) {
        // A third of the rounds damage a companion: the BMP and TGA decoders are the kit's own.
        const std::string& name = round % 3 == 0 ? companions[random.Below(companions.size())]
                                                 : names[random.Below(names.size())];
        // A large picture costs its decoding: most rounds take a small one.
        if (fs::file_size(GamePath(game_, name)) > 200000 && random.Below(4) != 0) continue;
        const DamagedFile& file = Damageable(name);
        const Mutation m = DrawMutation(random, file.original, 0);
        BeginCase("picture", name, m);
        const std::string picture = PictureOf(name);
        RunDamaged(file, m, [&] {
            ++tally.loads;
            if (!LoadAndDrawPicture(GameName(picture), round)) ++tally.refused;
        }, random.Below(4) != 0);
    }
    // The land picture is read pixel by pixel by the random scenario.
    const DamagedFile& land = Damageable("gdata/tizu01.gdat");
    for (int round = 0; round < Rounds(12); ++round) {
        const Mutation m = DrawMutation(random, land.original, 0);
        BeginCase("pixel picture", "gdata/tizu01.gdat", m);
        RunDamaged(land, m, [&] {
            ++tally.loads;
            if (!ReadLandPixels()) ++tally.refused;
        }, true);
    }
}

// Sound effects (WAV) and music (MP3), played for a while.
TEST_F(CorruptionSweep, SoundsAndMusic) {
    SectionTally tally{"sounds and music"};
    CopyFromWorld(game_, "se");
    CopyFromWorld(game_, "music");
    std::vector<std::string> names;
    for (const char* folder : {"se", "music"}) {
        for (const auto& entry : fs::directory_iterator(GamePath(game_, folder))) {
            names.push_back(fs::relative(entry.path(), game_.Folder()).string());
        }
    }
    std::sort(names.begin(), names.end());
    SweepRandom random(Seed(9));
    for (int round = 0; round < Rounds(300); ++round) {
        const std::string& name = names[random.Below(names.size())];
        const DamagedFile& file = Damageable(name);
        const Mutation m = DrawMutation(random, file.original, 0);
        BeginCase("sound", name, m);
        RunDamaged(file, m, [&] {
            ++tally.loads;
            const SoundHandle handle = LoadSoundToHandle(GameName(name).c_str());
            if (handle <= 0) {
                ++tally.refused;
                return;
            }
            PlaySoundHandle(handle, round % 2 == 0 ? kPlayBack : kPlayLoop, 1);
            SetSoundHandleFrequency(handle, static_cast<int>(random.Below(200000)));
            Sleep(300);
            IsSoundHandlePlaying(handle);
            StopSoundHandle(handle);
            DeleteSoundHandle(handle);
        });
    }
}

// --- Every loader alone, many times --------------------------------------------
//
// The files the game reads, the loader that reads each, and the cases of this
// file that cover it (the sections above, and the loader of the same name in
// EveryLoaderAloneManyTimes):
//   data\kan.dat, the settings: ReadSettingsFile               SettingsFile, "settings"
//   data\data06..13, mdata\mgxy, mdata\mnem, data\anip00, the master tables
//     the shops, requests, abilities, formations, tactics, effects, map tiles
//     and motions read: LoadMasterData, ClampMasterDefinitions   MasterData (a war too), "master data"
//   data\data00..05, the base persons: LoadBasePersonData       BasePersonsAndTheRandomScenario, "base persons"
//   sdata\sdata8's tables and gdata\tizu01 under the random
//     scenario: BuildRandomScenario                              BasePersonsAndTheRandomScenario, "random scenario"
//   sdata\sdataN, the scenarios: LoadScenario                   ScenarioFiles, "scenario"
//   savedata\saveN, the saved games: LoadGame                   SavedGameFiles, "saved game"
//   the slot headers of saves and presets: ReadSaveSlotHeaders  SlotHeaders, "slot headers"
//   mdata\mapN, the battle maps: LoadBattleMapFile               BattleMaps, "battle map"
//   savedata\gsaveN\save1.dat, the formation presets:
//     SaveOrLoadFormationPreset, then the sortie's count         "formation preset"
//   gdata, the pictures and alpha companions: LoadImageFile     PicturesAndAlphaCompanions, "picture"
//   gdata\tizu01, the land read pixel by pixel: LoadPixelImage  PicturesAndAlphaCompanions, "land picture"
//   se, music, the sound effects and music: LoadSoundToHandle   SoundsAndMusic, "sound"
// The fonts are no file of the game folder: the kit takes the system's
// Japanese face through fontconfig.

// One loader run alone: its files, the load (false when it refused the
// files), and what must hold after a load it took (false stops the run).
struct LoaderRun {
    const char* name;
    int loads;  // per run of ./test; TORVANE_SWEEP_LOADS sets every loader's
    std::vector<TableFile> files;
    std::function<bool(int round)> load;
    std::function<bool()> holds = [] { return true; };
    bool wholeFile = false;  // written whole: PNG chunks get their checksums back
    // The load's reading step alone (the files read and brought into range,
    // nothing built on them), for a loader whose load also prepares or
    // rebuilds the world: the long form runs it on most files and the whole
    // load with its checks on a sample (TORVANE_SWEEP_SAMPLE).
    std::function<bool(int round)> readOnly = nullptr;
};

// The random scenario's settings vary with the round: every size of cast,
// and the castles placed on the land picture one time in five.
RandomScenarioSettings RandomSettingsOf(int round) {
    RandomScenarioSettings chosen{};
    chosen.personsAppearing = static_cast<int32_t>(round % 4);
    chosen.castlePlacement = round % 5 == 4 ? 1 : 0;
    return chosen;
}

bool HoldsEveryId() {
    const IdCheck check = CheckEveryId();
    EXPECT_EQ(check.bad, 0) << currentCase << ": " << check.first;
    return check.bad == 0;
}

std::vector<TableFile> FilesOf(const std::vector<std::string>& names, size_t record) {
    std::vector<TableFile> files;
    for (const std::string& name : names) files.push_back({name, record});
    return files;
}

bool LoadPresetAndSortie(FormationBlock& form) {
    form = FormationBlock{};
    if (SaveOrLoadFormationPreset(form, presetLoad, 0) != 1) return false;
    SortieTotals totals{};
    ComputeSortieTotals(form, totals, sortieAttack);
    return true;
}

bool FormHolds(const FormationBlock& form) {
    IdCheck check;
    CheckFormRows(check, form);
    EXPECT_EQ(check.bad, 0) << currentCase << ": " << check.first;
    return check.bad == 0;
}

// Each loader alone takes many damaged files, with only the checks its load
// owes; the long form (tools/fuzz_long.sh) runs this test with a million
// loads per loader under the sanitizers:
//   TORVANE_SWEEP_LOADS=1000000 TORVANE_SWEEP_LOADER='battle map' TORVANE_SWEEP_SECONDS=600
//     build-asan/tests/torvane_tests --gtest_filter='CorruptionSweep.EveryLoaderAloneManyTimes'
// TORVANE_SWEEP_LOADER names one loader (all when unset), TORVANE_SWEEP_SECONDS
// stops each loader after that many seconds with its count printed.
// The random scenario, the scenario and the saved game each build or rebuild
// a whole world on what they read, which bounds them to a few loads a
// second: with TORVANE_SWEEP_SAMPLE=N their load is only the reading step
// (the same routine the load begins with: the files read and brought into
// range), and every Nth load is the whole load with its checks.
TEST_F(CorruptionSweep, EveryLoaderAloneManyTimes) {
    LoadRealMasterData();
    for (const char* folder : {"gdata", "se", "music"}) CopyFromWorld(game_, folder);
    AddAlphaCompanions(game_);
    const int scenario = LargestScenario();
    CopyScenario(scenario);
    CopyScenario(kAllPersonsScenario);
    SetFileSyncEnabled(0);
    KitSrand(1);
    ASSERT_EQ(LoadScenario(scenario), 0);
    const int daimyo = FirstPersonOfStatus(statusDaimyo);
    ASSERT_GT(daimyo, 0);
    gameHeader.playerPerson = daimyo;
    uiState.actingPerson = daimyo;
    ASSERT_EQ(WriteSaveSlot(0), saveDone);
    fs::create_directories(GamePath(game_, "savedata/gsave0"));
    uiState.selectedCastle = persons[daimyo].location;
    FormationBlock stored = MarchingForm(daimyo);
    // The lord and at least one officer under him: the load has marchers to check.
    ASSERT_EQ(stored.rows[0][0].inUse, 1);
    ASSERT_EQ(stored.rows[0][1].inUse, 1);
    ASSERT_EQ(SaveOrLoadFormationPreset(stored, presetStore, 0), 1);
    ASSERT_TRUE(LoadPresetAndSortie(loadedForm_));
    ASSERT_EQ(loadedForm_.rows[0][1].officer, stored.rows[0][1].officer) << "the undamaged form lost its officer";

    std::vector<std::string> maps, pictures, sounds;
    for (const auto& entry : fs::directory_iterator(GamePath(game_, "mdata"))) {
        const std::string stem = entry.path().stem().string();
        if (stem.rfind("map", 0) == 0) maps.push_back("mdata/" + entry.path().filename().string());
    }
    for (const std::string& name : PictureNames(game_)) {
        if (fs::file_size(GamePath(game_, name)) <= 200000) pictures.push_back(name);
    }
    for (const char* folder : {"se", "music"}) {
        for (const auto& entry : fs::directory_iterator(GamePath(game_, folder))) {
            sounds.push_back(fs::relative(entry.path(), game_.Folder()).string());
        }
    }
    std::sort(maps.begin(), maps.end());
    std::sort(sounds.begin(), sounds.end());
    ASSERT_FALSE(maps.empty());
    ASSERT_GT(pictures.size(), 20u);
    ASSERT_FALSE(sounds.empty());

    // The next loader starts from the undamaged world.
    auto restore = [this, daimyo] {
        ASSERT_EQ(LoadMasterData(), 0);
        ClampMasterDefinitions();
        ASSERT_EQ(LoadGame(0), saveDone);
        uiState.actingPerson = daimyo;
        uiState.selectedCastle = persons[daimyo].location;
    };
    const std::vector<LoaderRun> loaders = {
        {"settings", 400, {{"data/kan.dat", 0}},
         [](int) {
             settings = SettingsBlock{};
             ReadSettingsFile();
             ForceStartUpSettings();
             return true;
         },
         [] {
             const bool held = settings.comBattleView >= 0 && settings.comBattleView <= 2 &&
                               settings.noMouseWarp >= 0 && settings.noMouseWarp <= 1;
             EXPECT_TRUE(held) << currentCase;
             return held;
         }},
        {"master data", 100, testing_support::MasterFiles(),
         [](int) {
             if (LoadMasterData() != 0) return false;
             ClampMasterDefinitions();
             return true;
         },
         [] {
             IdCheck check;
             CheckMasterIds(check);
             EXPECT_EQ(check.bad, 0) << currentCase << ": " << check.first;
             return check.bad == 0;
         }},
        {"base persons", 20, testing_support::BasePersonFiles(), [](int) { return LoadBasePersonData() == 0; }},
        {"random scenario", 4, testing_support::RandomScenarioFiles(),
         [](int round) {
             KitSrand(static_cast<uint32_t>(round));
             return BuildRandomScenario(RandomSettingsOf(round)) == 1;
         },
         HoldsEveryId, false,
         [](int round) {
             KitSrand(static_cast<uint32_t>(round));
             return ReadRandomScenarioTables(RandomSettingsOf(round)) == 1;
         }},
        {"scenario", 10, testing_support::ScenarioFiles(scenario),
         [scenario](int round) {
             KitSrand(static_cast<uint32_t>(round));
             return LoadScenario(scenario) == 0;
         },
         HoldsEveryId, false, [scenario](int) { return ReadScenarioFiles(scenario) == 0; }},
        {"saved game", 10, testing_support::SaveSlotFiles(0),
         [](int round) {
             KitSrand(static_cast<uint32_t>(round));
             return LoadGame(0) == saveDone;
         },
         HoldsEveryId, false, [](int) { return ReadSavedGame(0) == saveDone; }},
        {"slot headers", 400, {{"savedata/save0/save0.dat", 0}, {"savedata/gsave0/save0.dat", 0}},
         [](int round) {
             SaveSlotHeader headers[kSlotHeadersRead];
             ReadSaveSlotHeaders(headers, round % 2 == 0 ? storeSavedGames : storeFormationPresets);
             DrawSaveSlotButtons(headers, 0, round % 4 < 2 ? slotButtonsLoad : slotButtonsSave);
             return true;
         }},
        {"battle map", 400, FilesOf(maps, sizeof(BattleMapCell)),
         [this](int) {
             // The loader is named by the map's number: the run's file is the one damaged.
             return LoadBattleMapFile(std::atoi(currentFile_.c_str() + 9)) == 0;
         },
         [] {
             IdCheck check;
             CheckBattleMapIds(check);
             EXPECT_EQ(check.bad, 0) << currentCase << ": " << check.first;
             return check.bad == 0;
         }},
        {"formation preset", 400, {{"savedata/gsave0/save1.dat", sizeof(FormationRow)}},
         [this](int) { return LoadPresetAndSortie(loadedForm_); },
         [this] { return FormHolds(loadedForm_); }},
        {"picture", 100, FilesOf(pictures, 0),
         [this](int round) { return LoadAndDrawPicture(GameName(PictureOf(currentFile_)), round); }, [] { return true; },
         true},
        {"land picture", 20, {{"gdata/tizu01.gdat", 0}}, [](int) { return ReadLandPixels(); }, [] { return true; },
         true},
        {"sound", 100, FilesOf(sounds, 0), [this](int round) { return LoadAndPlaySound(GameName(currentFile_), round); }},
    };

    const char* only = std::getenv("TORVANE_SWEEP_LOADER");
    bool named = only == nullptr;
    const double budget = EnvInt("TORVANE_SWEEP_SECONDS", 0);
    // 1 (unset): every load whole, with its checks.
    const int sample = EnvInt("TORVANE_SWEEP_SAMPLE", 1);
    for (size_t l = 0; l < loaders.size(); ++l) {
        const LoaderRun& loader = loaders[l];
        if (only != nullptr && std::string(only) != loader.name) continue;
        named = true;
        SectionTally tally{std::string("loader ") + loader.name};
        int whole = 0;
        SweepRandom random(Seed(100 + l));
        const int loads = EnvInt("TORVANE_SWEEP_LOADS", loader.loads);
        for (int round = 0; round < loads; ++round) {
            if (budget > 0 && NowSeconds() - tally.started > budget) break;
            const TableFile& swept = loader.files[random.Below(loader.files.size())];
            currentFile_ = swept.name;
            const DamagedFile& file = Damageable(swept.name);
            const Mutation m = DrawMutation(random, file.original, swept.record);
            BeginCase(loader.name, swept.name, m);
            const bool readOnly = loader.readOnly && round % sample != 0;
            const std::function<bool(int)>& load = readOnly ? loader.readOnly : loader.load;
            bool took = false;
            if (loader.wholeFile) {
                RunDamaged(file, m, [&] { took = load(round); }, random.Below(4) != 0);
            } else {
                testing_support::ApplyInPlace(file.path, file.original, m);
                took = load(round);
                testing_support::UndoInPlace(file.path, file.original, m);
            }
            ++tally.loads;
            if (!took) ++tally.refused;
            // A long run shows how far it got even when it is stopped.
            if (tally.loads % 10000 == 0) {
                std::printf("[sweep] so far, %s: %d loads, %d refused, %.0f s\n", loader.name, tally.loads,
                            tally.refused, NowSeconds() - tally.started);
                std::fflush(stdout);
            }
            if (readOnly) continue;
            ++whole;
            if (took && !loader.holds()) break;
        }
        if (loader.readOnly) std::printf("[sweep] whole loads of %s: %d\n", loader.name, whole);
        currentCase[0] = '\0';
        restore();
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(named) << "no loader is named " << only;
}

// --- The faults the sweep found, kept as fixed cases ---------------------------

// Words of one file set as the sweep set them when it found a fault: of a
// scenario file (then prepared and played to a month end) or of a file of
// saved slot 0 (then loaded and played for a turn).
struct FoundCase {
    const char* fault;  // what the load did before its fix
    int scenario;       // the scenario file's, 0 for a file of the slot
    const char* file;
    std::vector<std::pair<size_t, int32_t>> words;
    std::function<void()> expect;  // what the load leaves now
};

// The first castle a house owns, in the tables as they stand.
int FirstOwnedCastle() {
    for (int c = 1; c <= kLastCastle; ++c) {
        if (IsCastleOnMap(c) && castles[c].house > 0) return c;
    }
    return 0;
}

size_t CastleWord(int castle, size_t offset) { return static_cast<size_t>(castle) * sizeof(Castle) + offset; }

// The first local power in being.
int FirstLocalPower() {
    for (int p = 1; p <= kLastPower; ++p) {
        if (localPowers[p].kind > powerNone) return p;
    }
    return 0;
}

TEST_F(CorruptionSweep, TheFaultsFoundStayFixed) {
    LoadRealMasterData();
    // The court-rank fault was found in house 8 of scenario 3; the slot holds that scenario.
    const int scenario = 3;
    CopyScenario(1);
    CopyScenario(scenario);
    SetFileSyncEnabled(0);
    KitSrand(1);
    ASSERT_EQ(LoadScenario(scenario), 0);
    const int owned = FirstOwnedCastle();
    const int power = FirstLocalPower();
    const int daimyo = FirstPersonOfStatus(statusDaimyo);
    ASSERT_GT(owned, 0);
    ASSERT_GT(power, 0);
    ASSERT_GT(daimyo, 0);
    ASSERT_GT(houses[8].head, 0);
    gameHeader.playerPerson = daimyo;
    uiState.actingPerson = gameHeader.playerPerson;
    ASSERT_EQ(WriteSaveSlot(0), saveDone);

    const size_t courtRank = 8 * sizeof(House) + offsetof(House, courtRank);
    const FoundCase cases[] = {
        {"a house's court rank overflowed the castle income factor in the preparation", scenario,
         "sdata08.dat", {{courtRank, 0x09090909}}, [] { EXPECT_EQ(houses[8].courtRank, 49); }},
        {"a house's court rank overflowed the castle income factor in the load's rebuild", 0,
         "save10.dat", {{courtRank, 0x09090909}}, [] { EXPECT_EQ(houses[8].courtRank, 49); }},
        {"a turn counter far past its end was accepted", 0, "save7.dat",
         {{offsetof(GameHeader, turnsElapsed), 0x53535353}},
         [] { EXPECT_LE(gameHeader.turnsElapsed, 99999); }},
        {"a castle's commerce overflowed its gold income in the load's rebuild", 0, "save13.dat",
         {{CastleWord(owned, offsetof(Castle, commerce)), 989858264}},
         [owned] { EXPECT_EQ(castles[owned].commerce, 99999); }},
        {"a castle's ranch overflowed its market's horse stock in the preparation", scenario, "sdata11.dat",
         {{CastleWord(owned, offsetof(Castle, ranch)), 385877368}},
         [owned] { EXPECT_EQ(castles[owned].ranch, 99999); }},
        {"a local power's scale overflowed its growth threshold at the month end", scenario, "sdata14.dat",
         {{power * sizeof(LocalPower) + offsetof(LocalPower, scale), 1073741825}},
         [power] { EXPECT_EQ(localPowers[power].scale, 10); }},
        {"a castle's place on the map overflowed the distances of its requests in the preparation", scenario,
         "sdata11.dat", {{CastleWord(owned, offsetof(Castle, mapX)), INT32_MAX}},
         [owned] { EXPECT_EQ(castles[owned].mapX, 9999); }},
        {"a person's ambition overflowed his monthly action points in the preparation", scenario, "sdata00.dat",
         {{daimyo * sizeof(Person) + offsetof(Person, ambition), 0x40000000}},
         [daimyo] { EXPECT_EQ(persons[daimyo].ambition, 10); }},
        {"a castle's magistrate budget overflowed the scaling of the duties' work at the month end", 1,
         "sdata11.dat",
         {{27880, INT32_MIN}, {29836, 352}, {16488, -1}, {15024, 0x40000000}, {70372, INT32_MIN}, {43448, INT32_MAX}},
         [] {}},
    };
    for (const FoundCase& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::string name = c.scenario > 0 ? "sdata/sdata" + std::to_string(c.scenario) + "/" + c.file
                                                : std::string("savedata/save0/") + c.file;
        const DamagedFile& file = Damageable(name);
        Mutation m;
        m.kind = testing_support::mutationSetWords;
        m.description = c.fault;
        for (const auto& [offset, value] : c.words) {
            const Mutation one = SetWordAt(offset, value);
            m.changes.insert(m.changes.end(), one.changes.begin(), one.changes.end());
        }
        BeginCase("found case", name, m);
        RunDamaged(file, m, [&] {
            KitSrand(7);
            if (c.scenario > 0) {
                ASSERT_EQ(LoadScenario(c.scenario), 0);
                c.expect();
                ProcessMonthEnd();
            } else {
                ASSERT_EQ(LoadGame(0), saveDone);
                c.expect();
                // The turn counter is the turn engine's: the others failed in the rebuild.
                if (std::string(c.file) == "save7.dat") PlayOneTurn();
            }
            c.expect();
            ExpectEveryIdInItsTable();
        });
    }
}

// An item's price far past any a shop asks overflowed the reward of a
// castle's search request for it.
TEST_F(CorruptionSweep, AnItemPriceFoundTooLargeStaysFixed) {
    LoadRealMasterData();
    const DamagedFile& file = Damageable("data/data09.dat");
    Mutation m;
    m.kind = testing_support::mutationSetWords;
    for (int item = 1; item < kItemIdEnd; ++item) {
        const Mutation one = SetWordAt(item * sizeof(ItemDef) + offsetof(ItemDef, price), 0x09090909);
        m.changes.insert(m.changes.end(), one.changes.begin(), one.changes.end());
    }
    m.description = "every item's price 151587081";
    BeginCase("found case", "data/data09.dat", m);
    RunDamaged(file, m, [] {
        TestWorld world;
        ASSERT_EQ(LoadMasterData(), 0);
        ClampMasterDefinitions();
        const int castle = world.AddCastle(world.AddHouse());
        KitSrand(3);
        for (int round = 0; round < 20; ++round) GenerateSearchRequest(castle, 0);
        EXPECT_EQ(castleRequests[castle][0].kind, requestSearch);
        EXPECT_EQ(castleRequests[castle][0].rewardGold, 9999999 * 120 / 100 + 300);
    });
    ASSERT_EQ(LoadMasterData(), 0);
}

}  // namespace corruption_sweep_test
