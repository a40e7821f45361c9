/*
 * Tests the save-slot store end to end. Slots are written, their tables and headers read back,
 * whole games loaded, broken or unplayable slots refused, cut-short swaps settled at start-up, and
 * failed writes reported. The helpers fill or mark every table listed in worldTables that is saved
 * whole, so a test can tell exactly which tables a read replaced. Each test runs a headless game
 * in its own folder with disk flushes and rasterizing off and a fixed play clock. Failure and
 * success messages are answered by a ScreenScript, which waits for the text, lets two frames pass,
 * then clicks the middle of the screen; the script must be started before the call that shows the
 * message.
 */
#include "shell/settings.h"
#include "world/saved_games.h"

#include <sys/resource.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "strategy/turn_engine.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/castle_requests.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/person.h"
#include "world/progress_flags.h"
#include "world/record_upkeep.h"
#include "world/storehouse.h"
#include "world/world_queries.h"
#include "world/world_tables.h"

namespace {

using testing_support::ToneWav;

namespace fs = std::filesystem;
using testing_support::HeadlessGame;
using testing_support::PersonTraits;
using testing_support::ScreenScript;
using testing_support::TestWorld;

// Every table a slot holds besides its header and the settings.
bool IsSavedWhole(const WorldTable& t) { return (t.uses & tableSaved) != 0 && (t.uses & tableReadAside) == 0; }

// Fills every saved table with words that depend on the seed and the place,
// and every name with a short name, so two fillings differ everywhere; or,
// with check set, returns the first table that does not hold that filling.
std::string FillOrCheckSavedTables(uint32_t seed, bool check) {
    // Tables are visited in worldTables order, so in check mode the name returned is the earliest
    // table in that order that differs.
    for (const WorldTable& t : worldTables) {
        if (!IsSavedWhole(t)) continue;
        // Name tables get readable text instead of words, so the check can compare whole
        // fixed-size entries. The zeroed tail of each entry is compared too.
        if ((t.uses & tableNames) != 0) {
            NameText* names = static_cast<NameText*>(t.table);
            for (size_t i = 0; i < t.size / kNameSize; ++i) {
                // Zero-filled first, so the bytes after the text are zeros both when filling and
                // when checking. For seed 1 and index 3 the entry is "名1_3" followed by zeros up
                // to kNameSize.
                NameText expected = {};
                std::snprintf(expected, kNameSize, "名%u_%zu", seed, i);
                if (!check) std::memcpy(names[i], expected, kNameSize);
                else if (std::memcmp(names[i], expected, kNameSize) != 0) return t.name;
            }
            // A name table is finished here; the word filling below would overwrite its text.
            continue;
        }
        // Only t.size / 4 words are touched. Bytes past the last whole word keep whatever they
        // held, in both modes.
        uint32_t* words = static_cast<uint32_t*>(t.table);
        // Each seed starts the sequence at a different value, so seeds 1 and 2 give different
        // words from the first one on. The arithmetic wraps modulo 2^32.
        uint32_t x = seed * 2654435761u + 1;
        for (size_t i = 0; i < t.size / 4; ++i) {
            // One linear congruential step per word, so every position gets its own value, and a
            // table shifted by a word would fail the check.
            x = x * 1664525u + 1013904223u;
            if (!check) words[i] = x;
            else if (words[i] != x) return t.name;
        }
    }
    // The empty name means every saved table matched the seed.
    return "";
}

// Filling ignores the returned name.
void FillSavedTables(uint32_t seed) { FillOrCheckSavedTables(seed, false); }
// Tests compare this result against "" to assert that a read restored every saved table.
std::string FirstTableNotFilledWith(uint32_t seed) { return FillOrCheckSavedTables(seed, true); }

// Marks the first and last word of every saved table: a table read from a
// file loses its marks.
void MarkSavedTables(uint32_t mark) {
    // Same selection of tables as the fill, so the marks and the check cover the same set.
    for (const WorldTable& t : worldTables) {
        if (!IsSavedWhole(t)) continue;
        char* bytes = static_cast<char*>(t.table);
        // Writing at both ends catches a read that replaces only the start or only the end of a
        // table.
        std::memcpy(bytes, &mark, sizeof mark);
        std::memcpy(bytes + t.size - sizeof mark, &mark, sizeof mark);
    }
}

// The first table that lost a mark, or "".
std::string FirstUnmarkedTable(uint32_t mark) {
    for (const WorldTable& t : worldTables) {
        if (!IsSavedWhole(t)) continue;
        const char* bytes = static_cast<const char*>(t.table);
        // A table counts as read as soon as either end lost its mark.
        if (std::memcmp(bytes, &mark, sizeof mark) != 0 ||
            std::memcmp(bytes + t.size - sizeof mark, &mark, sizeof mark) != 0) {
            return t.name;
        }
    }
    return "";
}

class SavedGamesTest : public ::testing::Test {
protected:
    // Runs before each test body, so the fixed clock and settings hold for the first save of every
    // test.
    void SetUp() override {
        // The disk flushes cost time and prove nothing on a test's folder.
        SetFileSyncEnabled(0);
        HeadlessSetRasterizing(0);
        settings.skipInterludes = 1;
        // The minute field is what a slot header records as its minute. The tests that follow set
        // playClock.minute to tell slots apart, and the create-slot test expects this 5 in the
        // header.
        playClock = PlayClock{2026, 1, 3, 9, 5, 1};
    }
    // Undoes the fixture's global changes, so a later test starts with flushes on, no frame hook
    // and a zeroed local time.
    void TearDown() override {
        SetFileSyncEnabled(1);
        HeadlessSetFrameHook(nullptr, nullptr);
        LocalTime none{};
        HeadlessSetLocalTime(&none);
    }

    // Every path is relative to the headless game's own folder, so tests cannot touch one
    // another's slots.
    std::string Path(const std::string& name) const { return game_.Folder() + "/" + name; }
    bool Exists(const std::string& name) const { return fs::exists(Path(name)); }

    // A copy of a slot folder that shares the files' contents.
    void LinkFolder(const std::string& from, const std::string& to) const {
        fs::create_directories(Path(to));
        for (const auto& entry : fs::directory_iterator(Path(from))) {
            fs::create_hard_link(entry.path(), Path(to) / entry.path().filename());
        }
    }
    // Replaces a file of a folder by a new file of the given bytes.
    void Replace(const std::string& name, const std::vector<char>& bytes) const {
        // Removing first breaks the hard link, so the new bytes go into a new file and the linked
        // source slot keeps its contents.
        fs::remove(Path(name));
        game_.WriteFile(name, bytes.data(), bytes.size());
    }
    std::vector<char> Contents(const std::string& name) const {
        // Sized from the file on disk, so the whole file is read whatever its length.
        std::vector<char> bytes(fs::file_size(Path(name)));
        std::ifstream in(Path(name), std::ios::binary);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }
    // Any header whose flag is not exactly 1 gives -1, the value the swap cases use for an empty
    // slot.
    int SavedMinute(int slot) {
        // kSlotHeadersRead entries are filled for one store; the header-reading test below shows
        // eight.
        SaveSlotHeader headers[kSlotHeadersRead];
        ReadSaveSlotHeaders(headers, storeSavedGames);
        return headers[slot].valid == 1 ? headers[slot].minute : -1;
    }

    // A daimyo (the player) and his son at a castle in the east, a retainer
    // at a castle in the west.
    void BuildSmallWorld() {
        const int house = world_.AddHouse("鷲尾");
        east_ = world_.AddCastle(house, scaleMedium, 1000, 600, "東城");
        west_ = world_.AddCastle(house, scaleMedium, 400, 300, "西城");
        player_ = world_.AddPerson(house, east_, statusDaimyo,
                                   {.familyName = "鷲尾", .givenName = "宗康"});
        son_ = world_.AddPerson(house, east_, statusRetainer,
                                {.superior = player_, .birthYear = 1545, .familyName = "鷲尾",
                                 .givenName = "康成"});
        persons[son_].father = player_;
        // The retainer stands at the west castle, so both castles have persons and the incomes
        // computed after a load are non-zero for both.
        world_.AddPerson(house, west_, statusCastleLord, {.superior = player_});
        world_.SetPlayer(player_);
    }

    HeadlessGame game_;
    TestWorld world_;
    int east_ = 0, west_ = 0, player_ = 0, son_ = 0;
};

// The whole tables are filled with seed 1 and saved, then overwritten with seed 2 before the read.
// Finding every table back at seed 1 shows the read replaced all of them.
TEST_F(SavedGamesTest, ASavedSlotReadsBackEveryTableByteForByte) {
    FillSavedTables(1);
    // windowed and colorDepth are saved as 1 here and set to 0 before the read, so still finding 0
    // afterwards shows the read keeps the running game's screen mode.
    settings = SettingsBlock{1, 1, 0, 1, 1, 1, 2, 1, 7, 22050, 1, 1, {}};
    ASSERT_EQ(WriteSaveSlot(2), saveDone);
    const SettingsBlock savedSettings = settings;

    FillSavedTables(2);
    settings = SettingsBlock{};
    settings.windowed = 0;
    settings.colorDepth = 0;
    ASSERT_EQ(ReadSavedTables(2), saveDone);

    EXPECT_EQ(FirstTableNotFilledWith(1), "");
    EXPECT_EQ(settings.windowed, 0) << "the screen mode of the running game stays";
    EXPECT_EQ(settings.colorDepth, 0);
    EXPECT_EQ(std::memcmp(&settings.musicOff, &savedSettings.musicOff, 10 * sizeof(int32_t)), 0)
        << "ints 2 to 11 come from the save";
    // Every file holds exactly its table; the slot folder stands alone.
    EXPECT_EQ(fs::file_size(Path("savedata/save2/save6a.dat")), 16032016u);
    EXPECT_EQ(fs::file_size(Path("savedata/save2/save17.dat")), 48u);
    EXPECT_EQ(fs::file_size(Path("savedata/save2/save23.dat")), 5817744u);
    // After a good write no staging folder is left beside the slot.
    EXPECT_FALSE(Exists("savedata/save2.new"));
    EXPECT_FALSE(Exists("savedata/save2.old"));
}

TEST_F(SavedGamesTest, EachSlotHeaderIsReadOnItsOwn) {
    // No folder for slot 1 and a short header in slot 2 hide only themselves.
    SaveSlotHeader header{1, 2025, 12, 31, 23, 59, {}};
    // Slot 3 gets a whole valid header, and slot 1 only its first 40 bytes.
    game_.WriteFile("savedata/save3/save0.dat", &header, sizeof header);
    game_.WriteFile("savedata/save1/save0.dat", &header, 40);
    header.valid = -1;
    // A flag of -1 is passed through as read, not turned into 0 or 1.
    game_.WriteFile("savedata/save4/save0.dat", &header, sizeof header);
    header = {1, 2024, 2, 2, 2, 2, {}};
    // gsave0 belongs to the formation-preset store, so reading saved games must not see it, and
    // reading presets shows it at index 0.
    game_.WriteFile("savedata/gsave0/save0.dat", &header, sizeof header);

    SaveSlotHeader headers[kSlotHeadersRead];
    // Filled with 0x55 so that any header the reader leaves unwritten would show up as garbage,
    // not as a lucky zero.
    std::memset(headers, 0x55, sizeof headers);
    ReadSaveSlotHeaders(headers, storeSavedGames);
    // Only slot 3 is valid and slot 4 keeps its -1. Missing folders and the short header all come
    // back as 0.
    const int expectedValid[kSlotHeadersRead] = {0, 0, 0, 1, -1, 0, 0, 0};
    for (int k = 0; k < kSlotHeadersRead; ++k) EXPECT_EQ(headers[k].valid, expectedValid[k]) << k;
    EXPECT_EQ(headers[3].year, 2025);
    EXPECT_EQ(headers[1].year, 0) << "a short header is an empty slot";

    // The same array is reused, so headers[3] reading 0 shows the preset read overwrote the
    // earlier slot-3 entry.
    ReadSaveSlotHeaders(headers, storeFormationPresets);
    EXPECT_EQ(headers[0].year, 2024);
    EXPECT_EQ(headers[3].valid, 0);
}

TEST_F(SavedGamesTest, ALoadRestoresTheGameAndRebuildsWhatIsNotSaved) {
    BuildSmallWorld();
    castles[east_].gold = 4321;
    // After the load exists is expected to read 1, so the load turns this -1 into 1.
    castles[west_].exists = -1;  // anything but 0 is a castle on the map
    settings.windowed = 0;
    settings.colorDepth = 0;
    ASSERT_EQ(WriteSaveSlot(1), saveDone);

    // The running game has moved on, and runs in another screen mode.
    castles[east_].gold = 1;
    // The derived tables are wiped so that finding them filled after the load proves the load
    // rebuilt them; no slot holds them.
    std::memset(fullNames, 0, sizeof fullNames);
    std::memset(kinship, 0, sizeof kinship);
    std::memset(castleIncome, 0, sizeof castleIncome);
    for (int c = 0; c < kCastleSlots; ++c) castles[c].officerCount = 0;
    settings.windowed = 1;
    settings.colorDepth = 1;
    // The load is expected to reset the interface to the saved player's strategy turn whatever
    // state it was in.
    uiState.mainState = GameState::nextTurn;
    uiState.actingPerson = 0;

    EXPECT_EQ(LoadGame(1), saveDone);
    EXPECT_EQ(castles[east_].gold, 4321);
    EXPECT_EQ(settings.windowed, 1);
    EXPECT_EQ(settings.colorDepth, 1);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
    EXPECT_EQ(uiState.actingPerson, player_);
    // The full name is the family name joined to the given name, as rebuilt by the load.
    EXPECT_STREQ(fullNames[son_], "鷲尾康成");
    EXPECT_EQ(kinship[son_][player_], kinFather);
    EXPECT_EQ(kinship[player_][son_], kinSon);
    // Two officers: the player and his son both stand at the east castle.
    EXPECT_EQ(castles[east_].officerCount, 2);
    EXPECT_GT(castleIncome[east_].gold, 0);
    EXPECT_EQ(castles[west_].exists, 1);
    EXPECT_GT(castleIncome[west_].gold, 0);
    EXPECT_GT(houses[1].castleCount, 0);
}

// A game the game saved keeps its counts as it was saved with them; the
// income rows, which no slot holds, are the loaded world's own, never the
// rows of the game that ran before.
TEST_F(SavedGamesTest, ALoadedGameKeepsTheCountsItWasSavedWithAndHasItsOwnIncomes) {
    BuildSmallWorld();
    // The counts are settled before the save, so the snapshot taken next is what the slot holds.
    RecountCastlePersonnel();
    RecomputeHouseTotals();
    CountPersonsPerHouse();
    static Castle savedCastles[kCastleSlots];
    static House savedHouses[kHouseSlots];
    std::memcpy(savedCastles, castles, sizeof castles);
    std::memcpy(savedHouses, houses, sizeof houses);
    // The incomes are computed after the snapshot. They are not saved, so the load must compute
    // these same rows again from the loaded world.
    ComputeAllCastleIncomes();
    static CastleIncome ownIncomes[kCastleSlots];
    std::memcpy(ownIncomes, castleIncome, sizeof castleIncome);
    ASSERT_EQ(WriteSaveSlot(3), saveDone);

    // The game that runs before the load: other counts, other incomes.
    for (int c = 1; c <= kLastCastle; ++c) castles[c].officerCount = 9;
    houses[1].castleCount = 9;
    // Every income row is set to a value the load could not derive, so any row it keeps from the
    // running game shows up.
    for (CastleIncome& row : castleIncome) row.gold = 77777;

    ASSERT_EQ(LoadGame(3), saveDone);
    // Comparing whole arrays byte for byte means the load must not recount the officers or castles
    // it was saved with.
    EXPECT_EQ(std::memcmp(savedCastles, castles, sizeof castles), 0);
    EXPECT_EQ(std::memcmp(savedHouses, houses, sizeof houses), 0);
    EXPECT_EQ(std::memcmp(ownIncomes, castleIncome, sizeof castleIncome), 0);
}

TEST_F(SavedGamesTest, MusicOfTheSavedGameRestartsOrStops) {
    BuildSmallWorld();
    const std::vector<char> tone = ToneWav();
    // The same tone is written under two track names, so whichever track a load picks has a file
    // to play.
    game_.WriteFile("music/music01.mp3", tone.data(), tone.size());
    game_.WriteFile("music/music02.mp3", tone.data(), tone.size());

    settings.musicOff = 1;
    ASSERT_EQ(WriteSaveSlot(0), saveDone);
    settings.musicOff = 0;
    settings.musicTrack = 2;
    settings.musicFrequency = 22050;
    ASSERT_EQ(WriteSaveSlot(1), saveDone);

    // Playing when a game saved with music off is loaded: it stops.
    settings.musicOff = 0;
    // Music is started on handle 0 before the first load, so stopping it can be seen.
    PlayMusic(1, 0);
    StartMusic(0);
    ASSERT_EQ(IsSoundHandlePlaying(musicHandles[0]), 1);
    ASSERT_EQ(LoadGame(0), saveDone);
    EXPECT_EQ(settings.musicOff, 1);
    // Loading slot 0, saved with music off, brings back musicOff 1 and stops the handle that was
    // playing.
    EXPECT_EQ(IsSoundHandlePlaying(musicHandles[0]), 0);

    // Silent when a game saved with music on is loaded: its track plays.
    ASSERT_EQ(LoadGame(1), saveDone);
    EXPECT_EQ(settings.musicTrack, 2);
    EXPECT_EQ(settings.musicFrequency, 22050);
    EXPECT_EQ(IsSoundHandlePlaying(musicHandles[0]), 1);
}

TEST_F(SavedGamesTest, ASlotThatIsNotWholeIsRefusedAndTheGameIsUntouched) {
    BuildSmallWorld();
    ASSERT_EQ(WriteSaveSlot(0), saveDone);
    // The header is kept as a struct, so single fields can be changed and written back at chosen
    // lengths.
    const std::vector<char> relations = Contents("savedata/save0/save23.dat");
    SaveSlotHeader header{};
    std::memcpy(&header, Contents("savedata/save0/save0.dat").data(), sizeof header);

    struct Case {
        const char* what;
        std::string file;  // "" the file is removed, else replaced by bytes
        std::vector<char> bytes;
        bool remove;
        bool accepted;
    };
    std::vector<char> shortRelations(relations.begin(), relations.end() - 1);
    std::vector<char> longRelations = relations;
    // Padded with 100 extra bytes past the table's length.
    longRelations.resize(relations.size() + 100, 'x');
    SaveSlotHeader cleared = header;
    cleared.valid = 0;
    SaveSlotHeader two = header;
    two.valid = 2;
    auto bytesOf = [](const SaveSlotHeader& h, size_t n) {
        return std::vector<char>(reinterpret_cast<const char*>(&h), reinterpret_cast<const char*>(&h) + n);
    };
    // Only the last case is accepted. A longer relation file is read up to its table's size, while
    // a file one byte short is refused.
    const std::vector<Case> cases = {
        {"a table file is missing", "save13.dat", {}, true, false},
        {"the header is missing", "save0.dat", {}, true, false},
        {"a relation file one byte short", "save23.dat", shortRelations, false, false},
        {"the header is short", "save0.dat", bytesOf(header, 84), false, false},
        {"the header's flag is 0", "save0.dat", bytesOf(cleared, 88), false, false},
        {"the header's flag is 2", "save0.dat", bytesOf(two, 88), false, false},
        {"a longer relation file is read as far as its table", "save23.dat", longRelations, false, true},
    };

    const uint32_t kMark = 0x5A5A1234;
    // Marked once before the loop: a refused load must leave every mark in place, and each refused
    // case is checked against the same marks.
    MarkSavedTables(kMark);
    settings.windowed = 1;
    settings.musicTrack = 9;
    const SettingsBlock running = settings;
    for (const Case& c : cases) {
        // Each case starts from a fresh link of slot 0, so only the one file it changes differs
        // from a good slot.
        fs::remove_all(Path("savedata/save3"));
        LinkFolder("savedata/save0", "savedata/save3");
        if (c.remove) fs::remove(Path("savedata/save3/" + c.file));
        else Replace("savedata/save3/" + c.file, c.bytes);

        if (c.accepted) {
            EXPECT_EQ(ReadSavedTables(3), saveDone) << c.what;
            // The accepted read overwrites the tables. persons is the first saved table in
            // worldTables order, so it is the name reported. Later cases still find their own
            // marks only because a refused load must not touch them.
            EXPECT_EQ(FirstUnmarkedTable(kMark), "persons") << "a read shows in the marks";
            continue;
        }
        // A refused load shows its failure message and waits for a click; without the script
        // LoadGame would not return.
        ScreenScript script;
        script.WaitText("記録を読み込めませんでした。").Frames(2).ClickAt(320, 240);
        script.Start();
        EXPECT_EQ(LoadGame(3), saveFailed) << c.what;
        EXPECT_TRUE(script.Finished()) << c.what << ": " << script.Failure();
        EXPECT_EQ(FirstUnmarkedTable(kMark), "") << c.what;
        // The settings must stay byte for byte as they were, so a refused load changes no setting
        // either.
        EXPECT_EQ(std::memcmp(&settings, &running, sizeof settings), 0) << c.what;
    }
    ScreenScript script;
    script.WaitText("記録を読み込めませんでした。").Frames(2).ClickAt(320, 240);
    script.Start();
    // A slot with no folder at all is refused through the same message.
    EXPECT_EQ(LoadGame(5), saveFailed) << "a slot with no folder";
    EXPECT_TRUE(script.Finished()) << script.Failure();
}

namespace {

// The bytes are taken by value, so each case gets its own copy and the file read once stays
// unchanged.
std::vector<char> WithWord(std::vector<char> bytes, size_t offset, int32_t value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
}

// Whether the turn engine, going through the tactics phase from its start,
// comes to the person before it runs out of persons to pick.
bool IsPickedInTheTacticsPhase(int person) {
    gameHeader.phase = phaseTactics;
    // The rank flags and acted marks are cleared first, so the phase is walked from its start.
    for (int32_t& flag : gameHeader.rankLevelDone) flag = 0;
    for (int id = 0; id < personLimit; ++id) persons[id].actedThisTurn = 0;
    for (int picks = 0; picks < personLimit; ++picks) {
        const int picked = PickNextActingPerson();
        if (picked == person) return true;
        if (picked <= 0) return false;
        persons[picked].actedThisTurn = 1;
    }
    return false;
}

}  // namespace

TEST_F(SavedGamesTest, ASaveWhosePlayerCouldNotPlayIsRefusedAndTheGameIsUntouched) {
    BuildSmallWorld();
    // The dead person has a real slot, so the case that names him as the player is refused because
    // of his death, not because the slot is empty.
    const int dead = world_.AddPerson(0, east_, statusMasterless);
    persons[dead].state = personDead;
    persons[dead].injury = injuryDead;
    const int emptySlot = 1200;
    const int offMap = west_ + 5;
    const int noHouse = 7;
    // Asserted first so the off-map and no-house cases really name a castle off the map and a
    // house with no head.
    ASSERT_FALSE(IsCastleOnMap(offMap));
    ASSERT_EQ(houses[noHouse].head, 0);
    // The save holds step 2, so the case that writes step 5 changes only the step.
    gameHeader.phaseStep = 2;
    ASSERT_EQ(WriteSaveSlot(0), saveDone);
    // save7.dat holds the game header and save1.dat the persons table; each case rewrites one word
    // in one of them.
    const std::vector<char> header = Contents("savedata/save0/save7.dat");
    const std::vector<char> people = Contents("savedata/save0/save1.dat");
    auto headerWith = [&](size_t field, int32_t value) { return WithWord(header, field, value); };
    auto playerWith = [&](size_t field, int32_t value) {
        // The player's record starts at player_ * sizeof(Person) in the persons file, and field is
        // the offset within it.
        return WithWord(people, static_cast<size_t>(player_) * sizeof(Person) + field, value);
    };

    struct Case {
        const char* what;
        const char* file;
        std::vector<char> bytes;
    };
    const size_t playerWord = offsetof(GameHeader, playerPerson);
    const std::vector<Case> cases = {
        {"the player is the nameless officer", "save7.dat", headerWith(playerWord, 0)},
        {"the player is the placeholder", "save7.dat", headerWith(playerWord, kPlaceholderPerson)},
        {"the player is a spare slot", "save7.dat", headerWith(playerWord, 2000)},
        {"the player is the last spare slot", "save7.dat", headerWith(playerWord, 2001)},
        {"the player is an empty slot", "save7.dat", headerWith(playerWord, emptySlot)},
        {"the player is a dead person", "save7.dat", headerWith(playerWord, dead)},
        {"the player's person is dead", "save1.dat", playerWith(offsetof(Person, state), personDead)},
        {"the player's person is absent", "save1.dat", playerWith(offsetof(Person, state), personAbsent)},
        {"the player's person is a child", "save1.dat", playerWith(offsetof(Person, state), personChild)},
        {"the player's person has died of his wounds", "save1.dat", playerWith(offsetof(Person, injury), injuryDead)},
        {"the player's person was never born", "save1.dat", playerWith(offsetof(Person, birthYear), 0)},
        {"the player serves a house not in being", "save1.dat", playerWith(offsetof(Person, house), noHouse)},
        {"the player stands in no castle", "save1.dat", playerWith(offsetof(Person, location), 0)},
        {"the player stands in a castle off the map", "save1.dat", playerWith(offsetof(Person, location), offMap)},
        {"the player lives in no castle", "save1.dat", playerWith(offsetof(Person, homeCastle), 0)},
        {"the player lives in a castle past the table", "save1.dat",
         playerWith(offsetof(Person, homeCastle), kCastleSlots)},
        // Only the settling of the posts shows this one: he follows that
        // superior out of his house and into no castle.
        {"the player is a retainer whose superior is nobody in no castle", "save1.dat",
         WithWord(playerWith(offsetof(Person, status), statusRetainer),
                  static_cast<size_t>(player_) * sizeof(Person) + offsetof(Person, superior), emptySlot)},
        {"the phase is past the personal phase", "save7.dat", headerWith(offsetof(GameHeader, phase), 3)},
        {"the phase is negative", "save7.dat", headerWith(offsetof(GameHeader, phase), -1)},
        {"the step of the phase is past its last", "save7.dat", headerWith(offsetof(GameHeader, phaseStep), 5)},
    };

    const uint32_t kMark = 0x5A5A1234;
    MarkSavedTables(kMark);
    // The derived tables are marked as well. A refused load must leave them, and not rebuild them
    // from the bad slot.
    CopyText(fullNames[son_], "印");
    kinship[son_][player_] = 77;
    settings.musicTrack = 9;
    const SettingsBlock running = settings;
    // The interface state is checked after each case, so a refused load must not move the game to
    // the saved player's turn.
    uiState.mainState = GameState::strategyTurn;
    uiState.actingPerson = son_;
    for (const Case& c : cases) {
        fs::remove_all(Path("savedata/save3"));
        LinkFolder("savedata/save0", "savedata/save3");
        // Only one file is replaced per case. Every other file stays linked to the good slot 0.
        Replace(std::string("savedata/save3/") + c.file, c.bytes);

        ScreenScript script;
        script.WaitText("記録を読み込めませんでした。").Frames(2).ClickAt(320, 240);
        script.Start();
        EXPECT_EQ(LoadGame(3), saveFailed) << c.what;
        EXPECT_TRUE(script.Finished()) << c.what << ": " << script.Failure();
        EXPECT_EQ(FirstUnmarkedTable(kMark), "") << c.what;
        EXPECT_EQ(std::memcmp(&settings, &running, sizeof settings), 0) << c.what;
        EXPECT_STREQ(fullNames[son_], "印") << c.what;
        EXPECT_EQ(kinship[son_][player_], 77) << c.what;
        EXPECT_EQ(uiState.mainState, GameState::strategyTurn) << c.what;
        EXPECT_EQ(uiState.actingPerson, son_) << c.what;
    }
    // The save as the game wrote it loads.
    EXPECT_EQ(LoadGame(0), saveDone);
    EXPECT_EQ(uiState.actingPerson, player_);
}

// Whoever the player is, the saved game loads into his own turn, and the
// turn engine comes to him again.
TEST_F(SavedGamesTest, EveryKindOfPlayerLoadsIntoHisTurnAndIsGivenTurnsAfterIt) {
    const int house = world_.AddHouse("鷲尾");
    east_ = world_.AddCastle(house, scaleMedium, 1000, 600, "東城");
    west_ = world_.AddCastle(house, scaleMedium, 400, 300, "西城");
    // Four castles, so each kind of player can stand at a castle of his own. The corps commander
    // holds both west and south.
    const int north = world_.AddCastle(house, scaleMedium, 700, 100, "北城");
    const int south = world_.AddCastle(house, scaleMedium, 300, 700, "南城");
    const int daimyo = world_.AddPerson(house, east_, statusDaimyo);
    const int commander = world_.AddPerson(house, west_, statusCorpsCommander, {.superior = daimyo});
    world_.AssignCorps(west_, commander);
    world_.AssignCorps(south, commander);
    const int lord = world_.AddPerson(house, north, statusCastleLord, {.superior = daimyo});
    const int retainer = world_.AddPerson(house, east_, statusRetainer, {.superior = daimyo});
    const int masterless = world_.AddPerson(0, south, statusMasterless);
    // Set before the saves, so each slot is written with step 2 of its phase.
    gameHeader.phaseStep = 2;

    const struct {
        const char* kind;
        int person;
        int status;
    } players[] = {
        {"masterless", masterless, statusMasterless}, {"retainer", retainer, statusRetainer},
        {"castle lord", lord, statusCastleLord},      {"corps commander", commander, statusCorpsCommander},
        {"daimyo", daimyo, statusDaimyo},
    };
    for (const auto& p : players) {
        world_.SetPlayer(p.person);
        uiState.actingPerson = p.person;
        ASSERT_EQ(WriteSaveSlot(0), saveDone) << p.kind;
        // The state is scrambled after each save, so only the load can bring back the strategy
        // turn and the acting person.
        uiState.mainState = GameState::nextTurn;
        uiState.actingPerson = 0;

        ASSERT_EQ(LoadGame(0), saveDone) << p.kind;
        EXPECT_EQ(uiState.mainState, GameState::strategyTurn) << p.kind;
        EXPECT_EQ(uiState.actingPerson, p.person) << p.kind;
        EXPECT_EQ(persons[p.person].status, p.status) << p.kind;
        EXPECT_EQ(IsPlayablePerson(p.person), 1) << p.kind;
        // Besides loading into his turn, each kind of player must still be reached when the engine
        // walks the tactics phase.
        EXPECT_TRUE(IsPickedInTheTacticsPhase(p.person)) << p.kind;
    }
}

// Every house's treaty word saying it is the vassal of every other: the
// load makes them agree as the rules keep them, and no total passes the
// castles there are.
TEST_F(SavedGamesTest, ASaveWhereEveryHouseIsTheVassalOfEveryOtherLoadsWithSaneTotals) {
    BuildSmallWorld();
    const int kMoreHouses = 40;
    // Each new house gets one castle, so the world holds kMoreHouses + 2 castles, the largest
    // total any house could reach.
    for (int i = 0; i < kMoreHouses; ++i) world_.AddCastle(world_.AddHouse());
    for (int a = 1; a <= kLastHouse; ++a) {
        // Every ordered pair is marked liege, including a house with itself, so the saved treaties
        // cannot all be true at once.
        for (int b = 1; b <= kLastHouse; ++b) houseRelations[a][b].treaty = treatyLiege;
    }
    ASSERT_EQ(WriteSaveSlot(0), saveDone);
    ASSERT_EQ(LoadGame(0), saveDone);
    for (int h = 1; h <= kLastHouse; ++h) {
        EXPECT_GE(houses[h].castleCount, 0) << h;
        EXPECT_LE(houses[h].castleCount, kMoreHouses + 2) << h;
    }
}

TEST_F(SavedGamesTest, ASwapCutShortIsSettledAtStartUp) {
    BuildSmallWorld();
    playClock.minute = 1;
    // Slots 0 and 1 are told apart only by their minute: game A is 1 and game B is 2.
    ASSERT_EQ(WriteSaveSlot(0), saveDone);  // game A
    playClock.minute = 2;
    ASSERT_EQ(WriteSaveSlot(1), saveDone);  // game B

    struct Case {
        const char* what;
        const char* slotFrom;   // what savedata\save2 holds: "A", "B" or nullptr
        const char* freshFrom;  // savedata\save2.new
        const char* oldFrom;    // savedata\save2.old
        bool freshHalfWritten;
        int expectedMinute;     // -1: the slot stays empty
    };
    // From the expected minutes: a whole new folder wins unless an existing slot folder is already
    // there, a half-written new folder is dropped, and an old folder is put back only when no
    // whole game is found.
    const Case cases[] = {
        {"only the new folder, whole", nullptr, "B", nullptr, false, 2},
        {"only the previous game", nullptr, nullptr, "A", false, 1},
        {"between the two renames", nullptr, "B", "A", false, 2},
        {"a half-written new folder and the previous game", nullptr, "B", "A", true, 1},
        {"written but not swapped in", "A", "B", nullptr, false, 1},
        {"swapped in, the previous game not yet removed", "B", nullptr, "A", false, 2},
        {"only a half-written new folder", nullptr, "B", nullptr, true, -1},
    };
    auto source = [](const char* game) {
        // "A" stands for slot 0 and any other name for slot 1.
        return std::string(std::strcmp(game, "A") == 0 ? "savedata/save0" : "savedata/save1");
    };
    for (const Case& c : cases) {
        for (const char* f : {"savedata/save2", "savedata/save2.new", "savedata/save2.old"}) {
            fs::remove_all(Path(f));
        }
        if (c.slotFrom != nullptr) LinkFolder(source(c.slotFrom), "savedata/save2");
        if (c.freshFrom != nullptr) LinkFolder(source(c.freshFrom), "savedata/save2.new");
        if (c.oldFrom != nullptr) LinkFolder(source(c.oldFrom), "savedata/save2.old");
        // Removing one table file leaves the new folder half written.
        if (c.freshHalfWritten) fs::remove(Path("savedata/save2.new/save15.dat"));

        RecoverSaveSlots();

        EXPECT_FALSE(Exists("savedata/save2.new")) << c.what;
        EXPECT_FALSE(Exists("savedata/save2.old")) << c.what;
        EXPECT_EQ(SavedMinute(2), c.expectedMinute) << c.what;
        // When a game was kept, its tables must also read back whole, not only its header.
        if (c.expectedMinute > 0) {
            EXPECT_EQ(ReadSavedTables(2), saveDone) << c.what;
        }
    }
    // Recovery touches only the slot that has staging folders.
    EXPECT_EQ(SavedMinute(0), 1) << "other slots are left alone";
    EXPECT_EQ(SavedMinute(1), 2);
}

TEST_F(SavedGamesTest, ASaveThatCannotBeWrittenSaysSoAndKeepsThePreviousGame) {
    BuildSmallWorld();
    castles[east_].gold = 4321;
    playClock.minute = 1;
    ASSERT_EQ(WriteSaveSlot(4), saveDone);

    castles[east_].gold = 1;
    playClock.minute = 2;
    // A disk that fills up partway: no file may grow past 1 MB, so the
    // affinity table cannot be written.
    rlimit limit{};
    // The original limits are kept so they can be put back right after the save.
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit original = limit;
    limit.rlim_cur = 1 << 20;
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the test
    // process.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ScreenScript script;
    script.WaitText("セーブできませんでした。").Frames(2).ClickAt(320, 240);
    script.Start();
    // The limit is set only around SaveGame and removed straight after it, so the script, the
    // later reads and the harness can write freely.
    setrlimit(RLIMIT_FSIZE, &limit);
    const int result = SaveGame(4);
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(result, saveFailed);
    EXPECT_TRUE(script.Finished()) << script.Failure();

    // The failed write leaves no staging folder, and slot 4 still holds the game with minute 1.
    EXPECT_FALSE(Exists("savedata/save4.new"));
    EXPECT_FALSE(Exists("savedata/save4.old"));
    EXPECT_EQ(SavedMinute(4), 1);
    // Reading slot 4 brings back 4321, so its tables are the previous game's and not the partly
    // written one.
    ASSERT_EQ(ReadSavedTables(4), saveDone);
    EXPECT_EQ(castles[east_].gold, 4321);
}

TEST_F(SavedGamesTest, ASaveCreatesTheSlotFolderAndSaysItSaved) {
    BuildSmallWorld();
    ScreenScript script;
    script.WaitText("セーブしました").Frames(2).ClickAt(320, 240);
    script.Start();
    EXPECT_EQ(SaveGame(5), saveDone);
    EXPECT_TRUE(script.Finished()) << script.Failure();
    // The minute comes from the play clock set in SetUp.
    EXPECT_EQ(SavedMinute(5), 5);
    EXPECT_EQ(WriteSaveSlot(6), saveFailed) << "only slots 0 to 5";
    // Numbers outside slots 0 to 5 are refused, a negative one on reading as well.
    EXPECT_EQ(ReadSavedTables(-1), saveFailed);
}

}  // namespace
