// The master data load (which file ends the load with which message, short
// and long files, names cut to their 32 bytes), the nameless officer at each
// level of his rule, the reset of the world tables before a scenario, and the
// master data of the built sample world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/unit_ai.h"
#include "battle/weather.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/castle_requests.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/scene_object.h"
#include "world/storehouse.h"
#include "world/vocabulary.h"
#include "world/world_tables.h"

using testing_support::DescribeShownTexts;
using testing_support::FillWorldTables;
using testing_support::HeadlessGame;
using testing_support::ScreenScript;
using testing_support::ToUtf8;

namespace {

// The master data files in the order the load reads them.
struct MasterFile {
    const char* path;  // in the game folder
    void* table;
    size_t size;
    const char* message;  // shown when the file is missing or short
    bool names;
};
const MasterFile kFiles[] = {
    {"data/data06.dat", skillNames, 9664, "06ファイルがありません", true},
    {"data/data07.dat", skillDefs, 26576, "07ファイルがありません", false},
    {"data/data08.dat", itemNames, 6464, "08ファイルがありません", true},
    {"data/data09.dat", itemDefs, 33936, "09ファイルがありません", false},
    {"data/data10.dat", effectNames, 6464, "10ファイルがありません", true},
    {"data/data11.dat", effectDefs, 25856, "11ファイルがありません", false},
    {"data/data12.dat", formationNames, 1664, "12ファイルがありません", true},
    {"data/data13.dat", formationDefs, 17472, "13ファイルがありません", false},
    {"mdata/mgxy.dat", mapTileRects, 3872, "mgxyファイルがありません", false},
    {"mdata/mnem.dat", terrainNames, 1664, "mnemファイルがありません", true},
    {"data/anip00.dat", animFrames, 100672, "ファイルがありません", false},
};
const int kFileCount = 11;

// Every byte of file i is this printable letter, so a name of markers is text.
unsigned char Marker(int file) { return static_cast<unsigned char>('A' + file); }

// Writes file i at the given size, filled with its marker.
void WriteMarkerFile(const HeadlessGame& game, int file, size_t size) {
    std::vector<unsigned char> bytes(size, Marker(file));
    game.WriteFile(kFiles[file].path, bytes.data(), bytes.size());
}

// The full set at the right sizes, leaving out one file (or none for -1).
void WriteMasterFiles(const HeadlessGame& game, int leftOut = -1) {
    for (int file = 0; file < kFileCount; ++file) {
        if (file != leftOut) WriteMarkerFile(game, file, kFiles[file].size);
    }
}

void ZeroMasterTables() {
    for (const MasterFile& f : kFiles) std::memset(f.table, 0, f.size);
}

// The table holds its file's markers; a name table's names end in a zero.
bool HoldsMarkers(int file) {
    const unsigned char* bytes = static_cast<const unsigned char*>(kFiles[file].table);
    for (size_t i = 0; i < kFiles[file].size; ++i) {
        bool nameEnd = kFiles[file].names && i % kNameSize == kNameSize - 1;
        if (bytes[i] != (nameEnd ? 0 : Marker(file))) return false;
    }
    return true;
}

bool IsZero(int file) {
    const unsigned char* bytes = static_cast<const unsigned char*>(kFiles[file].table);
    for (size_t i = 0; i < kFiles[file].size; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

// The script that sees a message and answers it with RETURN.
void AnswerMessage(ScreenScript& script, const char* message) {
    script.WaitText(message).HoldKey(kReturnScan);
}

// Runs body under the script that answers the message (nothing when null);
// returns the frames drawn.
template <typename Body>
int FramesWhileAnswering(const char* message, Body body) {
    ScreenScript script;
    if (message != nullptr) AnswerMessage(script, message);
    int before = HeadlessFrameCount();
    script.Start();
    body();
    script.Stop();
    HeadlessSetKey(kReturnScan, 0);
    EXPECT_TRUE(script.Finished()) << script.Failure() << " " << DescribeShownTexts();
    return HeadlessFrameCount() - before;
}

// The frames one message takes under that script: a load that draws more
// showed more than one message.
int FramesOfOneMessage(const char* message) {
    return FramesWhileAnswering(message, [message] { ShowMessage(message); });
}

}  // namespace

TEST(MasterDataLoad, EveryFileFillsItsTableAndNoMessageIsShown) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    WriteMasterFiles(game);
    ZeroMasterTables();
    int frames = FramesWhileAnswering(nullptr, [] { LoadMasterData(); });
    EXPECT_EQ(frames, 0) << DescribeShownTexts();
    for (int file = 0; file < kFileCount; ++file) EXPECT_TRUE(HoldsMarkers(file)) << kFiles[file].path;
}

TEST(MasterDataLoad, AMissingFileShowsItsMessageOnceAndEndsTheLoadThere) {
    for (int missing = 0; missing < kFileCount; ++missing) {
        HeadlessGame game;
        HeadlessSetRasterizing(0);
        WriteMasterFiles(game, missing);
        ZeroMasterTables();
        const char* message = kFiles[missing].message;
        int one = FramesOfOneMessage(message);
        int frames = FramesWhileAnswering(message, [] { LoadMasterData(); });
        EXPECT_EQ(frames, one) << kFiles[missing].path << ": more than one message";
        for (int file = 0; file < kFileCount; ++file) {
            if (file < missing) {
                EXPECT_TRUE(HoldsMarkers(file)) << kFiles[file].path << " with " << kFiles[missing].path << " missing";
            } else {
                EXPECT_TRUE(IsZero(file)) << kFiles[file].path << " with " << kFiles[missing].path << " missing";
            }
        }
    }
}

TEST(MasterDataLoad, WithoutData09OnlySkillNamesSkillDefsAndItemNamesAreLoaded) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    WriteMasterFiles(game, 3);
    ZeroMasterTables();
    // A formation the files leave out reads as dashes after the start-up tables.
    LoadVocabularyTables();
    NameText formationBefore;
    std::memcpy(formationBefore, formationNames[1], kNameSize);
    int one = FramesOfOneMessage("09ファイルがありません");
    int frames = FramesWhileAnswering("09ファイルがありません", [] { LoadMasterData(); });
    EXPECT_EQ(frames, one);
    EXPECT_EQ(skillNames[1][0], 'A');
    EXPECT_EQ(skillDefs[1].effect1, 0x42424242);
    EXPECT_EQ(itemNames[1][0], 'C');
    EXPECT_EQ(itemDefs[1].grade, 0);
    EXPECT_EQ(effectDefs[1].power, 0);
    EXPECT_EQ(std::memcmp(formationNames[1], formationBefore, kNameSize), 0) << ToUtf8(formationNames[1]);
    EXPECT_EQ(animFrames[0][0].bodyCell, 0);
}

// A short file is no better than a missing one: its message, and its table
// keeps what it held instead of a mix of new and stale records.
TEST(MasterDataLoad, AShortFileShowsItsMessageAndLeavesItsTableAsItWas) {
    struct Case {
        int file;
        size_t size;
    };
    const Case cases[] = {
        {0, 9664 - 1},          // data06 one byte short
        {7, 17472 - 336},       // data13 one formation short
        {8, 0},                 // mgxy empty
        {10, 100672 - 88 * 52}, // anip00 one motion short
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        HeadlessSetRasterizing(0);
        WriteMasterFiles(game);
        WriteMarkerFile(game, c.file, c.size);
        ZeroMasterTables();
        const char* message = kFiles[c.file].message;
        int one = FramesOfOneMessage(message);
        int frames = FramesWhileAnswering(message, [] { LoadMasterData(); });
        EXPECT_EQ(frames, one) << kFiles[c.file].path;
        for (int file = 0; file < kFileCount; ++file) {
            if (file < c.file) {
                EXPECT_TRUE(HoldsMarkers(file)) << kFiles[file].path << " with " << kFiles[c.file].path << " short";
            } else {
                EXPECT_TRUE(IsZero(file)) << kFiles[file].path << " with " << kFiles[c.file].path << " short";
            }
        }
    }
}

// The start-up ends the program on a failed load, so the load says whether
// every file was whole: data06 cut to 4,000 bytes is a failure after its
// message, not blank skills, items and formations.
TEST(MasterDataLoad, TheLoadAnswersMinusOneAfterAMissingOrShortFile) {
    struct Case {
        int file;       // -1: every file whole
        size_t size;    // the cut file's bytes, or 0 with missing set
        bool missing;
    };
    const Case cases[] = {{-1, 0, false}, {0, 4000, false}, {5, 0, true}, {10, 100671, false}};
    for (const Case& c : cases) {
        HeadlessGame game;
        HeadlessSetRasterizing(0);
        WriteMasterFiles(game, c.missing ? c.file : -1);
        if (c.file >= 0 && !c.missing) WriteMarkerFile(game, c.file, c.size);
        const char* message = c.file >= 0 ? kFiles[c.file].message : nullptr;
        int result = 1;
        FramesWhileAnswering(message, [&result] { result = LoadMasterData(); });
        EXPECT_EQ(result, c.file >= 0 ? -1 : 0) << (c.file >= 0 ? kFiles[c.file].path : "every file whole");
    }
}

TEST(MasterDataLoad, ALongerFileIsReadToExactlyItsTableSize) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    WriteMasterFiles(game);
    // data13: 52 formations of 336 bytes, then bytes that belong to no table.
    std::vector<unsigned char> data13(17472, Marker(7));
    data13.resize(17472 + 4000, 0xEE);
    game.WriteFile("data/data13.dat", data13.data(), data13.size());
    ZeroMasterTables();
    int frames = FramesWhileAnswering(nullptr, [] { LoadMasterData(); });
    EXPECT_EQ(frames, 0) << DescribeShownTexts();
    ASSERT_EQ(sizeof formationDefs, 17472u);
    for (int file = 0; file < kFileCount; ++file) EXPECT_TRUE(HoldsMarkers(file)) << kFiles[file].path;
    EXPECT_EQ(formationDefs[51].slots[6].reserved8[3], 0x48484848);
}

// A name that fills its 32 bytes is cut at a character boundary; every
// name's last byte is zero, whatever the file held after the name's end.
TEST(MasterDataLoad, NamesEndInsideTheirThirtyTwoBytes) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    WriteMasterFiles(game);
    std::vector<char> data06(9664, 0);
    std::string full;
    for (int i = 0; i < 16; ++i) full += "剣";  // 32 bytes, no zero
    std::memcpy(&data06[5 * kNameSize], full.data(), kNameSize);
    std::string odd = "X";
    for (int i = 0; i < 16; ++i) odd += "剣";  // a double-byte character across the end
    std::memcpy(&data06[6 * kNameSize], odd.data(), kNameSize);
    std::memcpy(&data06[7 * kNameSize], "槍", 3);
    data06[7 * kNameSize + 31] = 'Z';  // a stray byte after the name's zero
    game.WriteFile("data/data06.dat", data06.data(), data06.size());
    ZeroMasterTables();
    LoadMasterData();
    EXPECT_EQ(std::string(skillNames[5]), full.substr(0, 30));
    EXPECT_EQ(skillNames[5][30], 0);
    EXPECT_EQ(std::string(skillNames[6]), odd.substr(0, 31));
    EXPECT_EQ(std::string(skillNames[7]), "槍");
    for (const NameText& name : skillNames) EXPECT_EQ(name[kNameSize - 1], 0);
}

TEST(NamelessOfficer, TakesTheValuesOfEachLevelOfHisRule) {
    struct Case {
        int rule;
        int fighting;  // leadership, valor, martial arts
        int thinking;  // intellect, politics
        int aptitude;
        int stamina;
    };
    const Case cases[] = {
        {0, 60, 50, aptitudeC, 230},
        {1, 70, 60, aptitudeB, 250},
        {2, 80, 70, aptitudeA, 270},
        {3, 90, 80, aptitudeS, 290},
        // A rule value from a damaged save is held to the nearest level.
        {7, 90, 80, aptitudeS, 290},
        {-2, 60, 50, aptitudeC, 230},
    };
    for (const Case& c : cases) {
        Person& p = persons[kNamelessPerson];
        std::memset(&p, 0x33, sizeof p);
        std::memset(fullNames[0], 'q', kNameSize);
        gameHeader.namelessAbility = c.rule;
        SetNamelessCommanderAbilities();
        EXPECT_EQ(p.leadership, c.fighting) << "rule " << c.rule;
        EXPECT_EQ(p.valor, c.fighting) << "rule " << c.rule;
        EXPECT_EQ(p.martialArts, c.fighting) << "rule " << c.rule;
        EXPECT_EQ(p.intellect, c.thinking) << "rule " << c.rule;
        EXPECT_EQ(p.politics, c.thinking) << "rule " << c.rule;
        EXPECT_EQ(p.stamina, c.stamina) << "rule " << c.rule;
        EXPECT_EQ(p.baseLeadership, c.fighting) << "rule " << c.rule;
        EXPECT_EQ(p.baseValor, c.fighting) << "rule " << c.rule;
        EXPECT_EQ(p.baseMartialArts, c.fighting) << "rule " << c.rule;
        EXPECT_EQ(p.baseIntellect, c.thinking) << "rule " << c.rule;
        EXPECT_EQ(p.basePolitics, c.thinking) << "rule " << c.rule;
        EXPECT_EQ(p.baseStamina, c.stamina) << "rule " << c.rule;
        for (int i = 0; i < kAptitudeCount; ++i) {
            EXPECT_EQ(p.aptitude[i], c.aptitude) << "rule " << c.rule << " aptitude " << i;
            EXPECT_EQ(p.baseAptitude[i], c.aptitude) << "rule " << c.rule << " aptitude " << i;
        }
        EXPECT_EQ(p.currentStamina, c.stamina) << "rule " << c.rule;
        EXPECT_EQ(p.merit, 0) << "rule " << c.rule;
        EXPECT_EQ(std::string(fullNames[0]), "－－－－－－－－") << "rule " << c.rule;
        // Nothing else of the record is his rule's business.
        EXPECT_EQ(p.fame, 0x33333333) << "rule " << c.rule;
        EXPECT_EQ(p.injury, 0x33333333) << "rule " << c.rule;
    }
    gameHeader = GameHeader{};
}

namespace {

const int32_t kStale = 0x5A5A5A5A;

template <class Record> int32_t Word(const Record& record, int index) {
    int32_t value;
    std::memcpy(&value, reinterpret_cast<const char*>(&record) + index * 4, 4);
    return value;
}

// Every world table full of stale words while it lives, all zero after: the
// words a clear keeps must not reach the tests that come after.
struct StaleWorld {
    StaleWorld() { FillWorldTables(0x5A); }
    ~StaleWorld() { FillWorldTables(0); }
    StaleWorld(const StaleWorld&) = delete;
    StaleWorld& operator=(const StaleWorld&) = delete;
};

// The name is the dashes and zeros after them.
bool IsDashName(const NameText& name, const char* dashes) {
    NameText expected = {};
    std::strcpy(expected, dashes);
    return std::memcmp(name, expected, kNameSize) == 0;
}

}  // namespace

TEST(ClearScenarioTables, EmptiesEveryWorldTableAndKeepsTheReservedLastWords) {
    StaleWorld stale;
    ClearScenarioTables();

    // Header and storehouse.
    EXPECT_EQ(gameHeader.namelessAbility, 0);
    EXPECT_EQ(Word(gameHeader, 49), 0);
    EXPECT_EQ(Word(gameHeader, 50), kStale);
    EXPECT_EQ(Word(gameHeader, 51), kStale);
    EXPECT_EQ(storehouse[199], 0);
    EXPECT_EQ(storehouse[200], kStale);

    // Persons 0..1999; the spare slots after them are not the scenario's.
    for (int p : {0, 1, 1999}) {
        EXPECT_TRUE(IsDashName(familyNames[p], "－－－－－")) << p;
        EXPECT_TRUE(IsDashName(givenNames[p], "－－－－－")) << p;
        EXPECT_EQ(persons[p].state, 0) << p;
        EXPECT_EQ(Word(persons[p], 99), 0) << p;
        EXPECT_EQ(persons[p].reserved100[0], kStale) << p;
        EXPECT_EQ(personSkills[p].reserved16[3], 0) << p;
        EXPECT_EQ(personSkills[p].reserved20[0], kStale) << p;
        EXPECT_EQ(personItems[p].dropItem, 0) << p;
        EXPECT_EQ(personItems[p].reserved10[0], kStale) << p;
        EXPECT_EQ(affinity[p][0], 0) << p;
        EXPECT_EQ(affinity[p][1999], 0) << p;
        EXPECT_EQ(affinity[p][2000], kStale) << p;
        EXPECT_EQ(acquaintance[p][1999], 0) << p;
        EXPECT_EQ(kinship[p][1999], 0) << p;
        EXPECT_EQ(skillProgress[p][299], 0) << p;
        EXPECT_EQ(skillProgress[p][300], kStale) << p;
    }
    EXPECT_EQ(persons[2000].state, kStale);
    EXPECT_EQ(familyNames[2000][0], 0x5A);
    EXPECT_EQ(Word(fullNames[1], 0), kStale);

    // Houses and local powers 0..399.
    for (int h : {0, 399}) {
        EXPECT_TRUE(IsDashName(houseNames[h], "－－－－－－－－")) << h;
        EXPECT_TRUE(IsDashName(powerNames[h], "－－－－－－－－")) << h;
        EXPECT_EQ(Word(houses[h], 29), 0) << h;
        EXPECT_EQ(Word(houses[h], 30), kStale) << h;
        EXPECT_EQ(Word(localPowers[h], 29), 0) << h;
        EXPECT_EQ(Word(localPowers[h], 30), kStale) << h;
        EXPECT_EQ(houseRelations[h][399].treaty, 0) << h;
        EXPECT_EQ(houseRelations[h][399].reserved6[1], 0) << h;
        EXPECT_EQ(houseRelations[h][399].reserved6[2], kStale) << h;
        EXPECT_EQ(houseRelations[h][400].treaty, kStale) << h;
        EXPECT_EQ(powerRelations[h][399].reserved4[3], 0) << h;
        EXPECT_EQ(powerRelations[h][399].reserved4[4], kStale) << h;
        EXPECT_EQ(powerRelations[399][h].friendship, 0) << h;
        EXPECT_EQ(castleKnowledge[h][349], 0) << h;
        EXPECT_EQ(castleKnowledge[h][350], kStale) << h;
    }
    EXPECT_EQ(houses[400].head, kStale);

    // Castles 0..349.
    for (int c : {0, 349}) {
        EXPECT_TRUE(IsDashName(castleNames[c], "－－－－－－－－")) << c;
        EXPECT_EQ(castles[c].exists, 0) << c;
        EXPECT_EQ(castles[c].reserved76[3], 0) << c;
        EXPECT_EQ(castles[c].reserved80[0], kStale) << c;
        EXPECT_EQ(castleLinks[c][349], 0) << c;
        EXPECT_EQ(castleLinks[c][350], kStale) << c;
        EXPECT_EQ(castleIncome[c].provisionsConsumption, 0) << c;
        EXPECT_EQ(castleShopItems[c][9], 0) << c;
        EXPECT_EQ(castleShopItems[c][10], kStale) << c;
        EXPECT_EQ(castleRequests[c][3].level, 0) << c;
        EXPECT_EQ(castleRequests[c][3].reserved10, kStale) << c;
        EXPECT_EQ(castleRequests[c][4].kind, kStale) << c;
    }
    EXPECT_EQ(castles[350].exists, kStale);

    // Battle state.
    EXPECT_EQ(Word(warState, 39), 0);
    EXPECT_EQ(Word(warState, 40), kStale);
    EXPECT_EQ(unitActionNotes.reserved11[18], 0);
    EXPECT_EQ(Word(combatants[19], 39), 0);
    EXPECT_EQ(Word(combatants[19], 40), kStale);
    EXPECT_EQ(combatants[20].unit, kStale);
    EXPECT_EQ(sceneObjects[0].kind, 0);
    EXPECT_EQ(sceneObjects[999].reserved38[1], 0);
    EXPECT_EQ(sceneObjects[999].reserved38[2], kStale);
    EXPECT_EQ(engagementContext.reserved26[13], 0);
    EXPECT_EQ(battleUnits[149].slot[7].reserved39[0], 0);
    EXPECT_EQ(battleUnits[149].slot[7].reserved39[1], kStale);
    EXPECT_EQ(battleUnits[0].slot[0].officer, 0);
    EXPECT_EQ(battleMap[527].reserved17[2], 0);
    EXPECT_EQ(battleMap[527].reserved17[3], kStale);
    EXPECT_EQ(battleMap[528].terrain, kStale);
    EXPECT_EQ(weatherParticles[49].reserved14[5], 0);
    EXPECT_EQ(weatherParticles[49].reserved14[6], kStale);

    // A table a new game does not clear keeps every byte.
    for (const WorldTable& t : worldTables) {
        if ((t.uses & (tableNewGame | tableVocabulary | tableKitHandles)) != 0) continue;
        const unsigned char* bytes = static_cast<const unsigned char*>(t.table);
        EXPECT_TRUE(std::all_of(bytes, bytes + t.size, [](unsigned char b) { return b == 0x5A; })) << t.name;
    }
    gameHeader = GameHeader{};
}

// The master data the world builder writes: every file at its table's size,
// read without a message, and the entries the game's rules name in place.
TEST(MasterDataLoad, TheBuiltSampleWorldLoadsWhole) {
    const std::string world = TORVANE_SAMPLE_WORLD_DIR;
    ASSERT_TRUE(std::filesystem::exists(world + "/data/data06.dat")) << "no sample world at " << world;
    for (const MasterFile& f : kFiles) {
        std::error_code error;
        EXPECT_EQ(std::filesystem::file_size(world + "/" + f.path, error), f.size) << f.path;
    }
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    SetGameFolder(world.c_str());
    LoadVocabularyTables();
    int frames = FramesWhileAnswering(nullptr, [] { LoadMasterData(); });
    EXPECT_EQ(frames, 0) << DescribeShownTexts();

    // Item 0 and skill 0 stand for "none": named, every field 0.
    ItemDef noItem{};
    SkillDef noSkill{};
    EXPECT_EQ(std::memcmp(&itemDefs[0], &noItem, sizeof noItem), 0);
    EXPECT_EQ(std::memcmp(&skillDefs[0], &noSkill, sizeof noSkill), 0);
    EXPECT_NE(itemNames[0][0], 0);
    EXPECT_NE(skillNames[0][0], 0);
    // Carried by the special persons the game makes.
    EXPECT_GT(itemDefs[1].grade, 0);
    EXPECT_GT(itemDefs[3].kind, 0);
    EXPECT_GT(itemDefs[3].grade, 0);
    // The tactic offered to a nameless officer's slot and the first secret art.
    EXPECT_EQ(skillDefs[1].category, categoryTactic);
    EXPECT_EQ(skillDefs[18].category, categorySecretArt);
    EXPECT_EQ(skillDefs[18].effect1, 40);
}
