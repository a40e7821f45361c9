// Values read from files brought into range before the game uses them: the
// world tables a scenario or a saved game fills, the settings, the master
// definitions, the requests on the castles' boards and the battle maps.
// Values in range, as the sample world holds them, stay as they are.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "shell/settings.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/battle_map.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/castle_requests.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/scenario_loader.h"
#include "world/storehouse.h"
#include "world/table_file.h"
#include "world/vocabulary.h"
#include "world/word_ranges.h"
#include "world/world_tables.h"

namespace loaded_values_test {

using testing_support::HeadlessGame;
using testing_support::TestWorld;

// The sample world's folder comes from a macro the build defines. The tests that read it first
// assert that a file of it exists, so a missing folder gives one clear failure.
const std::string kWorld = TORVANE_SAMPLE_WORLD_DIR;

// A word of a table as a file left it, and what it must be after the clamp.
struct WordCase {
    const char* what;
    // Points straight into a global table, so writing through it changes the world the clamp then
    // reads.
    int32_t* word;
    int32_t written;
    int32_t expected;
};

// The int32 extremes stand for the farthest values a damaged file can hold.
const int32_t kMin = INT32_MIN;
const int32_t kMax = INT32_MAX;

// Each case builds a fresh TestWorld, writes one word, runs ClampLoadedWorld and reads the word
// back. Ids outside their table become 0, and a code outside its set becomes its first value, so a
// state of 7 becomes personAbsent. Amounts move to their nearest bound: a fame of INT32_MAX
// becomes 10000 and a leadership of -5 becomes 0. Some words depend on context: a
// standingOrderTarget of 150 stays while kSkillIdEnd becomes 0, storehouse[0] is forced to 0, and
// a reinforcementCount of 0 rises to 1.
TEST(LoadedWorldClamp, IdsBecomeNoneCodesTheirFirstValueAndAmountsTheirNearestBound) {
    const WordCase cases[] = {
        {"Person.house", &persons[7].house, kHouseSlots, 0},
        {"Person.superior", &persons[7].superior, -1, 0},
        {"Person.spouse", &persons[7].spouse, kMax, 0},
        {"Person.location", &persons[7].location, kCastleSlots, 0},
        {"Person.formation", &persons[7].formation, kFormationSlots, 0},
        {"Person.state", &persons[7].state, 7, personAbsent},
        {"Person.status", &persons[7].status, -1, statusMasterless},
        {"Person.grade", &persons[7].grade, 9, gradeNone},
        {"Person.duty", &persons[7].duty, 13, dutyNone},
        {"Person.fame", &persons[7].fame, kMax, 10000},
        {"Person.birthYear", &persons[7].birthYear, kMin, 0},
        {"Person.actionPoints", &persons[7].actionPoints, 0x53535353, 400},
        {"Person.leadership", &persons[7].leadership, -5, 0},
        {"Person.abilityExp", &persons[7].abilityExp[3], kMax, 9999999},
        {"Person.standingOrderTarget of an item", &persons[7].standingOrderTarget, 150, 150},
        {"Person.standingOrderTarget past the skills", &persons[7].standingOrderTarget, kSkillIdEnd, 0},
        {"PersonSkills.skill", &personSkills[7].skill[2], kSkillSlots, 0},
        {"PersonItems.held", &personItems[7].held[4], -1, 0},
        {"Castle.lord", &castles[3].lord, kPersonSlots, 0},
        {"Castle.scale", &castles[3].scale, 9, scaleHuge},
        {"Castle.mapX", &castles[3].mapX, kMin, 0},
        {"Castle.population", &castles[3].population, kMax, 99999999},
        {"Castle.specialty", &castles[3].specialty, 6, specialtyNone},
        {"Castle.magistrateBudget", &castles[3].magistrateBudget[11], 10001, 10000},
        {"House.courtRank", &houses[8].courtRank, 0x09090909, 49},
        {"House.head", &houses[8].head, 5000, 0},
        {"House.sponsorPower", &houses[8].sponsorPower, kPowerSlots, 0},
        {"LocalPower.kind", &localPowers[4].kind, 8, powerNone},
        {"LocalPower.location", &localPowers[4].location, kCastleSlots, 0},
        {"LocalPower.scale", &localPowers[4].scale, 11, 10},
        {"HouseRelation.treaty", &houseRelations[2][5].treaty, 4, treatyNone},
        {"HouseRelation.friendship", &houseRelations[2][5].friendship, 300, 200},
        {"PowerRelation.contribution", &powerRelations[2][5].contribution, -7, 0},
        {"affinity", &affinity[9][10], 230, 200},
        {"acquaintance", &acquaintance[9][10], 5, 1},
        {"skillProgress", &skillProgress[9][10], -1, 0},
        {"castleLinks", &castleLinks[3][4], -3, 0},
        {"castleKnowledge", &castleKnowledge[2][3], 150, kFullyKnown},
        {"castleShopItems", &castleShopItems[3][0], kItemSlots, 0},
        {"castleShopItems spare word", &castleShopItems[3][11], 17, 0},
        {"storehouse of item 0", &storehouse[0], 5, 0},
        {"storehouse", &storehouse[10], -2, 0},
        {"GameHeader.turnsElapsed", &gameHeader.turnsElapsed, 0x53535353, 99999},
        {"GameHeader.month", &gameHeader.month, 13, 12},
        {"GameHeader.year", &gameHeader.year, kMax, 9999},
        {"GameHeader.phase", &gameHeader.phase, 3, phaseStrategy},
        {"GameHeader.playerPerson", &gameHeader.playerPerson, kPersonSlots, 0},
        {"GameHeader.deliveryCastle", &gameHeader.deliveryCastle, -1, 0},
        {"GameHeader.hiredHelper", &gameHeader.hiredHelper, 9, 0},
        {"GameHeader.namelessAbility", &gameHeader.namelessAbility, 4, 0},
        {"GameHeader.reinforcementCount", &gameHeader.reinforcementCount, 11, 10},
        {"GameHeader.reinforcementCount of none", &gameHeader.reinforcementCount, 0, 1},
    };
    for (const WordCase& c : cases) {
        // A TestWorld per case keeps one case's write and clamp from carrying into the next.
        TestWorld world;
        *c.word = c.written;
        ClampLoadedWorld();
        EXPECT_EQ(*c.word, c.expected) << c.what << " read as " << c.written;
    }
}

// Invented records of an odd and of an even number of words, in tables that
// end in a part block of records.
struct OddRecord {
    int32_t id;
    int32_t amount[3];
    // spare, and unnamed below, fall under no range in kOddRanges, so the table clamp must pass
    // them through exactly as the record clamp does.
    int32_t spare;
    int32_t code;
    int32_t reversed;
    int32_t unnamed[2];
};
struct EvenRecord {
    int32_t amount;
    int32_t id[4];
    int32_t spare;
};

// WORD_RANGES applies the same bounds to a run of consecutive words, here the three amounts.
const WordRange kOddRanges[] = {
    WORD_RANGE(OddRecord, id, 0, 401, noneOutside),
    WORD_RANGES(OddRecord, amount, 3, -100, 99999, nearestBound),
    WORD_RANGE(OddRecord, code, 2, 5, noneOutside),
    WORD_RANGE(OddRecord, reversed, 10, 3, nearestBound),  // no value inside: every one goes to a bound
};
const WordRange kEvenRanges[] = {
    WORD_RANGE(EvenRecord, amount, 0, 200, nearestBound),
    WORD_RANGES(EvenRecord, id, 4, 0, 401, noneOutside),
};
// Two ranges over one word: the second takes what the first left (every
// word ends at 20, where the other order would leave 10).
const WordRange kOverlappingRanges[] = {
    WORD_RANGE(EvenRecord, amount, 0, 10, nearestBound),
    WORD_RANGE(EvenRecord, amount, 20, 30, nearestBound),
};

// Fills a table of Count records with words drawn from edges: values on, just inside and just
// outside the bounds of the ranges above. It then compares ClampTableWords on the whole table with
// ClampRecordWords run on a copy, record by record. The draw is a fixed-seed linear congruential
// sequence, so every run builds the same table. The index is taken from bits 16 and up, because
// the low bits of such a sequence repeat with a short period.
template <class Record, size_t Count, size_t N>
void ExpectTableClampAsRecordByRecord(const char* what, const WordRange (&ranges)[N]) {
    const int32_t edges[] = {kMin, -101, -100, -1, 0, 1, 2, 3, 5, 6, 10, 55, 60, 200, 201, 401, 402, 99999, 100000, kMax};
    Record table[Count];
    uint32_t draw = 12345;
    for (Record& record : table) {
        // The words are built in a plain int32 array and copied in, so the record types need only
        // consist of int32 fields.
        int32_t words[sizeof(Record) / sizeof(int32_t)];
        for (int32_t& word : words) {
            draw = draw * 1103515245u + 12345u;
            word = edges[(draw >> 16) % (sizeof edges / sizeof edges[0])];
        }
        std::memcpy(&record, words, sizeof record);
    }
    Record expected[Count];
    // The reference copy is taken before either clamp runs, so both clamps start from the same
    // words.
    std::memcpy(expected, table, sizeof table);
    for (Record& record : expected) ClampRecordWords(record, ranges);
    ClampTableWords(table, ranges);
    EXPECT_EQ(std::memcmp(table, expected, sizeof table), 0) << what;
}

// A table is clamped range by range down blocks of records; every word must
// end as the clamp of its record alone leaves it.
TEST(LoadedWorldClamp, ATableEndsAsItsRecordsClampedOneByOne) {
    ExpectTableClampAsRecordByRecord<OddRecord, 1000>("nine-word records", kOddRanges);
    ExpectTableClampAsRecordByRecord<EvenRecord, 1500>("six-word records", kEvenRanges);
    ExpectTableClampAsRecordByRecord<EvenRecord, 1500>("a word under two ranges", kOverlappingRanges);
}

// Some bounds are read from other words. Castle troops are capped by kCastleTroopCaps for the
// castle's scale, and currentStamina by the person's stamina, so 9000 becomes 120. A hiredHelper
// of 12 stays, where the first test sends 9 to 0.
TEST(LoadedWorldClamp, DerivedBoundsFollowTheClampedWords) {
    TestWorld world;
    const int house = world.AddHouse();
    const int castle = world.AddCastle(house, scaleMedium);
    const int person = world.AddPerson(house, castle, statusRetainer);
    castles[castle].troops = 50000;
    persons[person].stamina = 120;
    persons[person].currentStamina = 9000;
    gameHeader.hiredHelper = 12;
    ClampLoadedWorld();
    EXPECT_EQ(castles[castle].troops, kCastleTroopCaps[scaleMedium]);
    EXPECT_EQ(persons[person].currentStamina, 120);
    EXPECT_EQ(gameHeader.hiredHelper, 12) << "a strongman is a hand of the tavern";
}

bool SampleTablesEqual(const std::vector<char>& before, const void* table) {
    return std::memcmp(before.data(), table, before.size()) == 0;
}

// Copies the table's bytes so they can later be compared against the live table with
// SampleTablesEqual, which uses the snapshot's length.
std::vector<char> Snapshot(const void* table, size_t size) {
    const char* bytes = static_cast<const char*>(table);
    return std::vector<char>(bytes, bytes + size);
}

// The clamps take nothing from a world the game itself wrote: every table of
// every sample scenario reads back byte for byte after them.
TEST(LoadedWorldClamp, TheSampleScenariosAreLeftAsTheyAre) {
    ASSERT_TRUE(std::filesystem::exists(kWorld + "/sdata/sdata1/sdata00.dat")) << "no sample world in " << kWorld;
    HeadlessGame game;
    SetGameFolder(kWorld.c_str());
    LoadVocabularyTables();
    // file is the number in the sdataNN.dat name; data and size are the global table it is read
    // into.
    struct Table {
        int file;
        void* data;
        size_t size;
    };
    const Table tables[] = {
        {0, persons, sizeof persons},        {3, personSkills, sizeof personSkills},
        {4, personItems, sizeof personItems}, {5, affinity, sizeof affinity},
        {6, castleLinks, sizeof castleLinks}, {8, houses, sizeof houses},
        {9, houseRelations, sizeof houseRelations}, {11, castles, sizeof castles},
        {12, &gameHeader, sizeof gameHeader}, {14, localPowers, sizeof localPowers},
        {15, powerRelations, sizeof powerRelations},
    };
    // Scenarios 1 to 8 and 20 to 24 are read. ClearScenarioTables runs before each one, so no
    // table keeps bytes from the scenario read before it.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 20, 21, 22, 23, 24}) {
        ClearScenarioTables();
        for (const Table& t : tables) {
            char name[48];
            // %02d pads the file number to two digits, so table 3 of scenario 5 is read from
            // sdata5's sdata03.dat.
            std::snprintf(name, sizeof name, "sdata\\sdata%d\\sdata%02d.dat", n, t.file);
            ASSERT_EQ(ReadTableImage(name, t.data, t.size), kTableRead) << name;
        }
        // The snapshots are taken only after every table is read, and the clamp then runs once
        // over the whole world. Some clamps, such as the castle troop cap, read other words than
        // the one they clamp.
        std::vector<std::vector<char>> before;
        for (const Table& t : tables) before.push_back(Snapshot(t.data, t.size));
        ClampLoadedWorld();
        for (size_t i = 0; i < std::size(tables); ++i) {
            EXPECT_TRUE(SampleTablesEqual(before[i], tables[i].data))
                << "scenario " << n << " file sdata" << tables[i].file << " changed by the clamps";
        }
    }
}

// Loads the sample master data, snapshots the six definition tables byte for byte, runs
// ClampMasterDefinitions, and expects none of the six to change.
TEST(MasterDefinitionsClamp, TheSampleDefinitionsAreLeftAsTheyAre) {
    ASSERT_TRUE(std::filesystem::exists(kWorld + "/data/data13.dat")) << "no sample world in " << kWorld;
    HeadlessGame game;
    SetGameFolder(kWorld.c_str());
    LoadVocabularyTables();
    ASSERT_EQ(LoadMasterData(), 0);
    const std::vector<char> items = Snapshot(itemDefs, sizeof itemDefs);
    const std::vector<char> skills = Snapshot(skillDefs, sizeof skillDefs);
    const std::vector<char> effects = Snapshot(effectDefs, sizeof effectDefs);
    const std::vector<char> formations = Snapshot(formationDefs, sizeof formationDefs);
    const std::vector<char> frames = Snapshot(animFrames, sizeof animFrames);
    const std::vector<char> tiles = Snapshot(mapTileRects, sizeof mapTileRects);
    ClampMasterDefinitions();
    EXPECT_TRUE(SampleTablesEqual(items, itemDefs));
    EXPECT_TRUE(SampleTablesEqual(skills, skillDefs));
    EXPECT_TRUE(SampleTablesEqual(effects, effectDefs));
    EXPECT_TRUE(SampleTablesEqual(formations, formationDefs));
    EXPECT_TRUE(SampleTablesEqual(frames, animFrames));
    EXPECT_TRUE(SampleTablesEqual(tiles, mapTileRects));
}

// Each word written alone, the start-up clamp run, and what it left there.
template <size_t N>
void ExpectMasterClampGives(const WordCase (&cases)[N]) {
    // The loaded value is held and written back after each case. That way each case sees the other
    // words as they were loaded, and later tests find the tables unchanged.
    for (const WordCase& c : cases) {
        const int32_t held = *c.word;
        *c.word = c.written;
        ClampMasterDefinitions();
        EXPECT_EQ(*c.word, c.expected) << c.what << " read as " << c.written;
        *c.word = held;
    }
}

// Ids outside their table become 0, codes take their first value, and grades, bonuses,
// difficulties and powers move to their nearest bound. An item bonus of INT32_MIN becomes -200,
// and a skill difficulty of INT32_MAX becomes 99999.
TEST(MasterDefinitionsClamp, IdsBecomeNoneAndCodesAndBonusesComeIntoRange) {
    const WordCase cases[] = {
        {"ItemDef.effect", &itemDefs[5].effect, kEffectSlots, 0},
        {"ItemDef.tactic", &itemDefs[5].tactic, -1, 0},
        {"ItemDef.secretArt", &itemDefs[5].secretArt, kSkillSlots, 0},
        {"ItemDef.formation", &itemDefs[5].formation, kFormationSlots, 0},
        {"ItemDef.kind", &itemDefs[5].kind, 8, 0},
        {"ItemDef.grade", &itemDefs[5].grade, kMax, 10},
        {"ItemDef.bonus", &itemDefs[5].bonus, kMin, -200},
        {"SkillDef.effect3", &skillDefs[9].effect3, kEffectSlots, 0},
        {"SkillDef.difficulty", &skillDefs[9].difficulty, kMax, 99999},
        {"SkillDef.difficulty", &skillDefs[9].difficulty, kMin, -99999},
        {"EffectDef.troopClass", &effectDefs[4].troopClass, 8, troopClassAny},
        {"EffectDef.power", &effectDefs[4].power, kMax, 99999},
        {"FormationSlot.attackBonus", &formationDefs[2].slots[3].attackBonus, 16, aptitudeSPlus},
        {"AnimFrame.weaponCell", &animFrames[1][2].weaponCell, -4, 0},
        {"TileRect.srcX", &mapTileRects[7].srcX, kMin, 0},
    };
    ExpectMasterClampGives(cases);
}

// A flag the rules test for 1 (or for anything but 0), a code whose readers
// give every other value a meaning of their own, and a difficulty the
// learning threshold and the healing art can still reckon with are kept as
// the data file gives them: 2 is no famous piece, a difficulty of 150 a
// skill learned late, an irresistible word of -1 a tactic no unit sees
// through, a target side of 5 in personal combat an art aimed at allies.
TEST(MasterDefinitionsClamp, WordsTheRulesReadAsTheyStandAreLeftAsRead) {
    const WordCase cases[] = {
        {"ItemDef.famous", &itemDefs[5].famous, 2, 2},
        {"ItemDef.unique", &itemDefs[5].unique, 2, 2},
        {"ItemDef.imported", &itemDefs[5].imported, 2, 2},
        {"ItemDef.imported", &itemDefs[5].imported, -1, -1},
        {"SkillDef.category", &skillDefs[9].category, 5, 5},
        {"SkillDef.difficulty", &skillDefs[9].difficulty, 150, 150},
        {"SkillDef.difficulty", &skillDefs[9].difficulty, -5, -5},
        {"SkillDef.learnedBySparring", &skillDefs[9].learnedBySparring, 2, 2},
        {"EffectDef.category", &effectDefs[4].category, 7, 7},
        {"EffectDef.targetSide", &effectDefs[4].targetSide, 5, 5},
        {"EffectDef.targetSide", &effectDefs[4].targetSide, -1, -1},
        {"EffectDef.targetMode", &effectDefs[4].targetMode, 4, 4},
        {"EffectDef.fullChanceAllTargets", &effectDefs[4].fullChanceAllTargets, 2, 2},
        {"EffectDef.wholeSide", &effectDefs[4].wholeSide, 2, 2},
        {"EffectDef.personalAttack", &effectDefs[4].personalAttack, 2, 2},
        {"EffectDef.parryable", &effectDefs[4].parryable, 2, 2},
        {"EffectDef.irresistible", &effectDefs[4].irresistible, -1, -1},
        {"AnimFrame.weaponBehind", &animFrames[1][2].weaponBehind, 2, 2},
    };
    ExpectMasterClampGives(cases);
}

// Every switch read takes the value its readers' test gives it, so that the
// settings screen shows it as it acts: the zoom is skipped only at 1, the
// pointer moved only at 0, and so on. A value no other acts like, the music's
// track and frequency and the screen mode stay as read.
TEST(SettingsClamp, EachSwitchReadTakesTheValueItsReadersGiveIt) {
    // field is a pointer to a member of SettingsBlock, so one loop can write and read any switch.
    struct Case {
        const char* what;
        int32_t SettingsBlock::*field;
        int32_t read;
        int32_t kept;
    };
    // Each switch has its own test rather than one nonzero rule. musicOff maps 2 to 1 but -1 to 0,
    // and comBattleView keeps 3 and 4 but moves -1 to 1.
    const Case cases[] = {
        {"noSceneZoom 1", &SettingsBlock::noSceneZoom, 1, 1},
        {"noSceneZoom 2", &SettingsBlock::noSceneZoom, 2, 0},
        {"noSceneZoom -1", &SettingsBlock::noSceneZoom, -1, 0},
        {"noMouseWarp 0", &SettingsBlock::noMouseWarp, 0, 0},
        {"noMouseWarp -1", &SettingsBlock::noMouseWarp, -1, 1},
        {"noMouseWarp 202", &SettingsBlock::noMouseWarp, 202, 1},
        {"soundEffectsOff 2", &SettingsBlock::soundEffectsOff, 2, 0},
        {"soundEffectsOff 1", &SettingsBlock::soundEffectsOff, 1, 1},
        {"skipInterludes 9", &SettingsBlock::skipInterludes, 9, 0},
        {"skipInterludes 1", &SettingsBlock::skipInterludes, 1, 1},
        {"noInterceptQuestion -8", &SettingsBlock::noInterceptQuestion, -8, 1},
        {"noInterceptQuestion 0", &SettingsBlock::noInterceptQuestion, 0, 0},
        {"skipMapAnimations -1", &SettingsBlock::skipMapAnimations, -1, 1},
        {"skipMapAnimations 4", &SettingsBlock::skipMapAnimations, 4, 1},
        {"musicOff 2", &SettingsBlock::musicOff, 2, 1},
        {"musicOff -1", &SettingsBlock::musicOff, -1, 0},
        {"comBattleView -1", &SettingsBlock::comBattleView, -1, 1},
        {"comBattleView 3", &SettingsBlock::comBattleView, 3, 3},
        {"comBattleView 4", &SettingsBlock::comBattleView, 4, 4},
        {"musicTrack 1000", &SettingsBlock::musicTrack, 1000, 1000},
        {"musicTrack -5", &SettingsBlock::musicTrack, -5, -5},
        {"musicFrequency -5", &SettingsBlock::musicFrequency, -5, -5},
        {"musicFrequency 2000000", &SettingsBlock::musicFrequency, 2000000, 2000000},
        {"windowed 7", &SettingsBlock::windowed, 7, 7},
        {"colorDepth -3", &SettingsBlock::colorDepth, -3, -3},
    };
    HeadlessGame game;
    for (const Case& c : cases) {
        // Every other field of the written file is zero, so the switch under test is the only word
        // that differs from a fresh file.
        SettingsBlock file{};
        file.*c.field = c.read;
        game.WriteFile("data/kan.dat", &file, sizeof file);
        // settings is reset before each read, so a value left by the previous case cannot pass for
        // the clamped one.
        settings = SettingsBlock{};
        ReadSettingsFile();
        EXPECT_EQ(settings.*c.field, c.kept) << c.what;
    }
    // Restored after the loop so later tests start from the default settings.
    settings = SettingsBlock{};
}

// A request whose kind is unknown, or whose target names nothing valid for its kind, is cleared to
// requestEmpty with target 0. reserved11 is set to 77 before the clamp and must survive on kept
// and cleared requests alike. For an extermination, the target and the words after it must be foe
// kinds: a chieftain with two bandits stays. A merchant in any of them, a second word of 99, or a
// first word of 0 clears it. Item 0 counts as no item to search for.
TEST(CastleRequestClamp, ARequestNamingNothingOfItsKindLeavesTheBoard) {
    struct Case {
        const char* what;
        CastleRequest request;
        bool kept;
    };
    const Case cases[] = {
        {"unknown kind", {6, 100, 10, 3, 1, 0, 0, 0, 10, 1, 0, 0}, false},
        {"search for no item", {requestSearch, 100, 10, 3, kItemSlots, 0, 0, 0, 10, 1, 0, 0}, false},
        {"escort to no castle", {requestEscort, 100, 10, 3, -1, 0, 0, 0, 10, 1, 0, 0}, false},
        {"delivery to nobody", {requestDelivery, 100, 10, 3, kPersonSlots, 0, 0, 0, 10, 1, 0, 0}, false},
        {"goods of no kind", {requestGoods, 100, 10, 3, 3, 500, 0, 0, 10, 1, 0, 0}, false},
        {"gang of no kind", {requestExtermination, 100, 10, 3, specialBandit, 99, 0, 0, 10, 1, 0, 0}, false},
        {"a merchant is no foe", {requestExtermination, 100, 10, 3, specialMerchant, 0, 0, 0, 10, 1, 0, 0}, false},
        {"a gang led by nobody", {requestExtermination, 100, 10, 3, 0, specialBandit, 0, 0, 10, 1, 0, 0}, false},
        {"a gang's second foe a merchant", {requestExtermination, 100, 10, 3, specialBandit, specialMerchant, 0, 0, 10, 1, 0, 0}, false},
        {"the ogre alone", {requestExtermination, 100, 10, 3, specialOgre, 0, 0, 0, 10, 1, 0, 0}, true},
        {"a chieftain and two bandits", {requestExtermination, 100, 10, 3, specialChieftain, specialBandit, specialBandit, 0, 10, 1, 0, 0}, true},
        {"search for item 0", {requestSearch, 100, 10, 3, 0, 0, 0, 0, 10, 1, 0, 0}, false},
        {"delivery", {requestDelivery, 100, 10, 3, 12, 1, 0, 0, 10, 1, 0, 0}, true},
        {"goods", {requestGoods, 100, 10, 3, 2, 500, 0, 0, 10, 1, 0, 0}, true},
    };
    for (const Case& c : cases) {
        TestWorld world;
        castleRequests[3][1] = c.request;
        castleRequests[3][1].reserved11 = 77;
        ClampCastleRequests();
        EXPECT_EQ(castleRequests[3][1].kind, c.kept ? c.request.kind : requestEmpty) << c.what;
        EXPECT_EQ(castleRequests[3][1].target, c.kept ? c.request.target : 0) << c.what;
        EXPECT_EQ(castleRequests[3][1].reserved11, 77) << c.what;
    }
    // The last request keeps its kind and target, but every amount is out of range. Gold and
    // target2 drop to 99999999, the action cost, origin castle and fame go to 0, and the level of
    // 500 goes to 99.
    castleRequests[3][1] = {requestGoods, kMax, -4, kCastleSlots, 1, kMax, 0, 0, -9, 500, 0, 0};
    ClampCastleRequests();
    const CastleRequest& r = castleRequests[3][1];
    EXPECT_EQ(r.rewardGold, 99999999);
    EXPECT_EQ(r.actionCost, 0);
    EXPECT_EQ(r.originCastle, 0);
    EXPECT_EQ(r.target2, 99999999);
    EXPECT_EQ(r.rewardFame, 0);
    EXPECT_EQ(r.level, 99);
}

// Builds a full image of kBattleMapRecords cells. The first kMapCells get grid coordinates from
// their index, terrain 1 and tile 3, and the rest stay zero.
std::vector<BattleMapCell> PlainMap() {
    std::vector<BattleMapCell> cells(kBattleMapRecords, BattleMapCell{});
    for (int i = 0; i < kMapCells; ++i) {
        cells[i].x = i % kMapColumns * kCellPixels;
        cells[i].y = i / kMapColumns * kCellPixels;
        cells[i].terrain = 1;
        cells[i].tiles[0] = 3;
    }
    return cells;
}

// Writes the map as mdata/map7.dat and loads it through LoadBattleMapFile. Terrain 1 gives move
// cost 2 and defence 100, and terrain 4 gives water 1. A terrain past the data becomes 0 with move
// cost 0. Terrain 30 keeps the file's words but clamped, so a move cost of INT32_MAX becomes 99
// and a defence of -5 becomes 0. Tile, castle and occupant ids outside their tables become 0, and
// x is set back from the cell's index.
TEST(BattleMapFile, CellsGetTheirTerrainsValuesAndIdsOutsideTheirTablesBecomeNone) {
    HeadlessGame game;
    std::vector<BattleMapCell> cells = PlainMap();
    cells[10].terrain = 4;    // water
    cells[11].terrain = 60;   // names no terrain: impassable ground
    cells[12].terrain = 30;   // a named terrain of the data: the file's own values
    cells[12].moveCost = kMax;
    cells[12].defencePercent = -5;
    cells[12].water = 3;
    cells[13].tiles[2] = kMapTileSlots;
    cells[14].castle = kCastleSlots;
    cells[15].occupant = -2;
    cells[16].x = kMin;
    game.WriteFile("mdata/map7.dat", cells.data(), cells.size() * sizeof(BattleMapCell));
    ASSERT_EQ(LoadBattleMapFile(7), 0);
    EXPECT_EQ(battleMap[10].moveCost, 2);
    EXPECT_EQ(battleMap[10].water, 1);
    EXPECT_EQ(battleMap[11].terrain, 0);
    EXPECT_EQ(battleMap[11].moveCost, 0);
    EXPECT_EQ(battleMap[12].terrain, 30);
    EXPECT_EQ(battleMap[12].moveCost, 99);
    EXPECT_EQ(battleMap[12].defencePercent, 0);
    EXPECT_EQ(battleMap[12].water, 3);  // the file's word: water only when it is 1
    EXPECT_EQ(battleMap[13].tiles[2], 0);
    EXPECT_EQ(battleMap[14].castle, 0);
    EXPECT_EQ(battleMap[15].occupant, 0);
    EXPECT_EQ(battleMap[16].x, 16 * 32);
    EXPECT_EQ(battleMap[20].moveCost, 2);
    EXPECT_EQ(battleMap[20].defencePercent, 100);
}

// map1 is loaded first. Then map2, one byte short, and map3, never written, must each return -1
// and leave map1's cell 5 in battleMap: terrain 1 and move cost 2, not the 4 written into map2.
TEST(BattleMapFile, AMissingOrShortFileLeavesTheMapInPlace) {
    HeadlessGame game;
    std::vector<BattleMapCell> cells = PlainMap();
    game.WriteFile("mdata/map1.dat", cells.data(), cells.size() * sizeof(BattleMapCell));
    ASSERT_EQ(LoadBattleMapFile(1), 0);
    cells[5].terrain = 4;
    game.WriteFile("mdata/map2.dat", cells.data(), cells.size() * sizeof(BattleMapCell) - 1);
    EXPECT_EQ(LoadBattleMapFile(2), -1);
    EXPECT_EQ(LoadBattleMapFile(3), -1);
    EXPECT_EQ(battleMap[5].terrain, 1);
    EXPECT_EQ(battleMap[5].moveCost, 2);
}

}  // namespace loaded_values_test
