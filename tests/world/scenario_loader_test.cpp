// A new game's scenario load: small scenarios written by the test into a
// temporary game folder (the month made odd, who comes into play, who knows
// whom, the fictional persons, a daimyo's expenses, a missing or short file
// ending the load), the base person data, and every scenario of the built
// sample world loaded and prepared.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/generic_person.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/scenario_loader.h"
#include "world/table_file.h"
#include "world/vocabulary.h"
#include "world/world_tables.h"

using testing_support::DescribeShownTexts;
using testing_support::HeadlessGame;
using testing_support::PersonTraits;
using testing_support::ScreenScript;
using testing_support::TestWorld;
using testing_support::ToUtf8;

namespace scenario_loader_test {

const int kScenario = 7;

// The sixteen tables of a scenario folder in file order, at their file sizes.
struct ScenarioTable {
    void* table;
    size_t size;
};
const ScenarioTable kTables[kScenarioFileCount] = {
    {persons, 816816},       {familyNames, 64064},      {givenNames, 64064},
    {personSkills, 176176},  {personItems, 96096},      {affinity, 16032016},
    {castleLinks, 495616},   {houseNames, 12864},       {houses, 51456},
    {houseRelations, 5817744}, {castleNames, 11264},    {castles, 115456},
    {&gameHeader, 208},      {powerNames, 12864},       {localPowers, 51456},
    {powerRelations, 5817744},
};

std::string FileName(int scenario, int file) {
    char name[48];
    std::snprintf(name, sizeof name, "sdata\\sdata%d\\sdata%02d.dat", scenario, file);
    return name;
}

// Writes the world tables as scenario files into the game folder; the file
// left out is not written, the short one loses its last record's worth.
void WriteScenario(const HeadlessGame& game, int scenario, int leftOut = -1, int shortFile = -1) {
    std::filesystem::create_directories(game.Folder() + "/sdata/sdata" + std::to_string(scenario));
    for (int file = 0; file < kScenarioFileCount; ++file) {
        if (file == leftOut) continue;
        size_t size = file == shortFile ? kTables[file].size - 128 : kTables[file].size;
        ASSERT_EQ(WriteTableImage(FileName(scenario, file).c_str(), kTables[file].table, size), 0);
    }
}

// Every text drawn while the body runs, frame by frame.
template <typename Body> std::vector<std::string> TextsShownDuring(Body body) {
    std::vector<std::string> texts;
    HeadlessSetFrameHook(
        [](void* user) {
            auto* log = static_cast<std::vector<std::string>*>(user);
            for (int i = 0; i < HeadlessTextCount(); ++i) log->push_back(HeadlessText(i)->text);
        },
        &texts);
    body();
    HeadlessSetFrameHook(nullptr, nullptr);
    return texts;
}

bool WasShown(const std::vector<std::string>& texts, const char* text) {
    for (const std::string& t : texts) {
        if (t == text) return true;
    }
    return false;
}

bool WasShownContaining(const std::vector<std::string>& texts, const char* part) {
    for (const std::string& t : texts) {
        if (t.find(part) != std::string::npos) return true;
    }
    return false;
}

int CountActive() {
    int count = 0;
    for (int p = 1; p < personLimit; ++p) count += persons[p].state == personActive ? 1 : 0;
    return count;
}

int CountGenerated() {
    int count = 0;
    for (int p = kFirstGenericPerson; p <= kLastGenericPerson; ++p) count += persons[p].birthYear > 0 ? 1 : 0;
    return count;
}

// A small scenario of 1560: a daimyo at his castle, a castle lord under him
// at a second castle, and whatever each test adds. No fictional persons
// unless the test asks for them.
struct SmallScenario {
    TestWorld world;
    int house = 0;
    int mainCastle = 0;
    int secondCastle = 0;
    int daimyo = 0;
    int lord = 0;

    SmallScenario() {
        // Everyone indifferent to everyone, as in a real scenario's empty slots.
        for (auto& row : affinity) {
            for (int32_t& a : row) a = 50;
        }
        house = world.AddHouse("笹目");
        mainCastle = world.AddCastle(house, scaleLarge, 100, 100, "本城");
        secondCastle = world.AddCastle(house, scaleMedium, 140, 100, "支城");
        world.Link(mainCastle, secondCastle);
        daimyo = world.AddPerson(house, mainCastle, statusDaimyo, {.familyName = "笹目", .givenName = "氏頼"});
        lord = world.AddPerson(house, secondCastle, statusCastleLord,
                               {.superior = daimyo, .familyName = "日根", .givenName = "政房"});
        gameHeader.noFictionalPersons = 1;
    }
    // A person of the house at the main castle, decided by the test.
    int AddRetainer(const PersonTraits& traits = {}) {
        PersonTraits t = traits;
        if (t.superior == 0) t.superior = daimyo;
        return world.AddPerson(house, mainCastle, statusRetainer, t);
    }
};

void LoadQuietly(int scenario) {
    KitSrand(7);
    LoadScenario(scenario);
}

TEST(ScenarioLoad, EvenMonthsStartOneMonthLaterAndDecemberStartsJanuaryOfTheSameYear) {
    struct Case {
        int month;
        int expected;
    };
    const Case cases[] = {{1, 1}, {2, 3}, {3, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {11, 11}, {12, 1}};
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    SmallScenario scenario;
    WriteScenario(game, kScenario);
    const GameHeader header = gameHeader;
    for (const Case& c : cases) {
        GameHeader file = header;
        file.month = c.month;
        ASSERT_EQ(WriteTableImage(FileName(kScenario, 12).c_str(), &file, sizeof file), 0);
        LoadQuietly(kScenario);
        EXPECT_EQ(gameHeader.month, c.expected) << "month " << c.month;
        EXPECT_EQ(gameHeader.year, 1560) << "month " << c.month;
    }
}

TEST(ScenarioLoad, APersonLeftUndecidedComesIntoPlayByHisAgeAndDeathYear) {
    struct Case {
        const char* what;
        int state;       // in the file
        int birthYear;   // 0 an empty slot
        int deathYear;
        int castle;      // 0 the main castle, else a castle id (99 none on the map)
        int expectedState;
        int expectedInjury;
    };
    const Case cases[] = {
        {"11 years old, death year passed: dead, not a child", personAbsent, 1549, 1559, 0, personDead, injuryDead},
        {"11 years old, alive", personAbsent, 1549, 1620, 0, personChild, injuryNone},
        {"12 years old, dies this year", personAbsent, 1548, 1560, 0, personActive, injuryNone},
        {"grown, death year passed", personAbsent, 1500, 1559, 0, personDead, injuryDead},
        {"no birth year stays undecided", personAbsent, 0, 0, 0, personAbsent, injuryNone},
        {"dead in the file", personDead, 1500, 1550, 0, personDead, injuryDead},
        {"in play in the file, though young", personActive, 1555, 1620, 0, personActive, injuryNone},
        {"in play at a castle not on the map", personActive, 1530, 1600, 99, personAbsent, injuryNone},
        {"in play at a castle id outside the table", personActive, 1530, 1600, 9999, personAbsent, injuryNone},
    };
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    SmallScenario scenario;
    std::vector<int> ids;
    for (const Case& c : cases) {
        int id = scenario.AddRetainer();
        Person& p = persons[id];
        p.state = c.state;
        p.birthYear = c.birthYear;
        p.deathYear = c.deathYear;
        if (c.castle != 0) p.location = p.homeCastle = c.castle;
        ids.push_back(id);
    }
    gameHeader.personsInPlay = 77;  // a stale count in the file is not added to
    WriteScenario(game, kScenario);
    LoadQuietly(kScenario);
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(persons[ids[i]].state, cases[i].expectedState) << cases[i].what;
        EXPECT_EQ(persons[ids[i]].injury, cases[i].expectedInjury) << cases[i].what;
    }
    EXPECT_EQ(persons[ids[8]].location, 0);
    EXPECT_EQ(persons[ids[8]].homeCastle, 0);
    // The daimyo, the lord, the grown 12-year-old and the young one in play;
    // those taken out of play for standing nowhere are not counted.
    EXPECT_EQ(gameHeader.personsInPlay, 4);
    EXPECT_EQ(gameHeader.personsInPlay, CountActive());
}

TEST(ScenarioLoad, AFeelingOtherThanIndifferenceMeansTheTwoHaveMet) {
    struct Case {
        const char* what;
        int towards;  // affinity of the first towards the second
        int back;     // of the second towards the first
        int met;
    };
    const Case cases[] = {
        {"60 both ways", 60, 60, 1},
        {"exactly 50 both ways", 50, 50, 0},
        {"60 one way, 50 back", 60, 50, 1},
        {"50 one way, 10 back", 50, 10, 1},
    };
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    SmallScenario scenario;
    std::vector<std::pair<int, int>> pairs;
    for (const Case& c : cases) {
        int a = scenario.AddRetainer();
        int b = scenario.AddRetainer();
        affinity[a][b] = c.towards;
        affinity[b][a] = c.back;
        pairs.emplace_back(a, b);
    }
    WriteScenario(game, kScenario);
    LoadQuietly(kScenario);
    for (size_t i = 0; i < pairs.size(); ++i) {
        auto [a, b] = pairs[i];
        EXPECT_EQ(acquaintance[a][b], cases[i].met) << cases[i].what;
        EXPECT_EQ(acquaintance[b][a], cases[i].met) << cases[i].what;
    }
}

TEST(ScenarioLoad, FictionalPersonsComeUnlessTheRuleSaysNone) {
    struct Case {
        int rule;  // "架空人物": 0 配置, 1 無し
        int created;
    };
    const Case cases[] = {{1, 0}, {0, kFictionalPersonCount}};
    for (const Case& c : cases) {
        HeadlessGame game;
        HeadlessSetRasterizing(0);
        SmallScenario scenario;
        gameHeader.noFictionalPersons = c.rule;
        WriteScenario(game, kScenario);
        std::vector<std::string> texts = TextsShownDuring([] { LoadQuietly(kScenario); });
        EXPECT_EQ(CountGenerated(), c.created) << "rule " << c.rule;
        EXPECT_EQ(WasShown(texts, "架空人物設定中です。"), c.created > 0) << "rule " << c.rule;
        EXPECT_TRUE(WasShown(texts, "設定完了しました。")) << "rule " << c.rule;
        // The fictional persons went through the same preparation as the others.
        EXPECT_EQ(gameHeader.personsInPlay, 2 + c.created) << "rule " << c.rule;
        for (int p = kFirstGenericPerson; p <= kLastGenericPerson; ++p) {
            if (persons[p].birthYear <= 0) continue;
            EXPECT_EQ(persons[p].state, personActive) << p;
            EXPECT_EQ(persons[p].house, 0) << p;
            EXPECT_EQ(persons[p].status, statusMasterless) << p;
            EXPECT_TRUE(persons[p].location == scenario.mainCastle || persons[p].location == scenario.secondCastle) << p;
            EXPECT_GE(persons[p].actionPoints, 50) << p;
        }
    }
}

// A creation that finds no free generic slot draws nothing, so stopping at
// the first one leaves the persons and the next draw as fifty tries would.
TEST(ScenarioLoad, FictionalPersonsStopAtTheFirstFullRangeAsFiftyTriesWould) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    // The generic range taken by living persons but for its first free slots.
    auto build = [](TestWorld& world, int free) {
        world.AddCastle(world.AddHouse());
        for (int p = kFirstGenericPerson + free; p <= kLastGenericPerson + 1; ++p) {
            persons[p].birthYear = 1540;
            persons[p].state = personActive;
        }
    };
    static Person expected[kPersonSlots];
    for (const int free : {0, 3}) {
        int expectedNext = 0;
        {
            TestWorld world;
            build(world, free);
            KitSrand(11);
            for (int i = 0; i < kFictionalPersonCount; ++i) {
                CreateGenericPerson(0, 0, 0, kGenericSlotKind, kRandomSex);
            }
            expectedNext = KitRand();
            std::memcpy(expected, persons, sizeof persons);
        }
        TestWorld world;
        build(world, free);
        KitSrand(11);
        CreateFictionalPersons();
        EXPECT_EQ(KitRand(), expectedNext) << free << " free";
        EXPECT_EQ(std::memcmp(expected, persons, sizeof persons), 0) << free << " free";
        for (int p = kFirstGenericPerson; p < kFirstGenericPerson + free; ++p) {
            EXPECT_GT(persons[p].birthYear, 0) << "slot " << p << " filled";
        }
    }
}

TEST(ScenarioLoad, ADaimyoPaysNoFiefsHimselfWhileALordPaysThoseWhoServeHim) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    SmallScenario scenario;
    int elder = scenario.AddRetainer();
    persons[elder].fief = 3000;
    persons[scenario.lord].fief = 2000;
    int aide = scenario.AddRetainer({.superior = scenario.lord});
    persons[aide].location = persons[aide].homeCastle = scenario.secondCastle;
    persons[aide].fief = 400;
    persons[scenario.daimyo].expenses = 9999;
    WriteScenario(game, kScenario);
    LoadQuietly(kScenario);
    EXPECT_EQ(persons[scenario.daimyo].expenses, 0);
    EXPECT_EQ(persons[scenario.lord].expenses, 400);
}

TEST(ScenarioLoad, PreparesTheCastlesHousesAndTheNamelessOfficer) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    SmallScenario scenario;
    houses[scenario.house].established = 0;
    castleKnowledge[scenario.house][scenario.mainCastle] = 5;
    houses[0].fame = 123;
    castles[0].gold = 456;
    gameHeader.namelessAbility = 3;
    WriteScenario(game, kScenario);
    LoadQuietly(kScenario);
    EXPECT_EQ(std::string(fullNames[scenario.daimyo]), "笹目氏頼");
    EXPECT_EQ(std::string(fullNames[0]), "－－－－－－－－");
    EXPECT_EQ(persons[0].leadership, 90);
    EXPECT_EQ(houses[scenario.house].established, 1);
    EXPECT_EQ(castleKnowledge[scenario.house][scenario.mainCastle], 0);
    EXPECT_EQ(houses[0].fame, 0);
    EXPECT_EQ(castles[0].gold, 0);
    EXPECT_GT(castles[scenario.mainCastle].riceStock, 0);
    // The incomes were computed, which pays the castle in full from then on.
    EXPECT_EQ(castles[scenario.mainCastle].incomeRate, 100);
    EXPECT_GT(castleIncome[scenario.mainCastle].gold, 0);
    EXPECT_EQ(castles[scenario.mainCastle].officerCount, 1);
    EXPECT_EQ(houses[scenario.house].castleCount, 2);
    EXPECT_EQ(houses[scenario.house].officerCount, 2);
}

// A file may mark a castle on the map with any value but 0: the load leaves
// 1 there, so the persons standing in it, its income and the map all count it.
TEST(ScenarioLoad, ACastleMarkedWithAnyValueButZeroIsOnTheMap) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    SmallScenario scenario;
    castles[scenario.mainCastle].exists = 2;
    castles[scenario.secondCastle].exists = -1;
    WriteScenario(game, kScenario);
    LoadQuietly(kScenario);
    for (int castle : {scenario.mainCastle, scenario.secondCastle}) {
        EXPECT_EQ(castles[castle].exists, 1) << "castle " << castle;
        EXPECT_TRUE(IsCastleOnMap(castle)) << "castle " << castle;
        EXPECT_GT(castleIncome[castle].gold, 0) << "castle " << castle;
    }
    EXPECT_EQ(persons[scenario.daimyo].state, personActive);
    EXPECT_EQ(persons[scenario.lord].state, personActive);
}

// Runs the load while answering the one message it should show; returns the
// frames the load drew.
int FramesOfLoadAnswering(const char* message, int scenario) {
    ScreenScript script;
    script.WaitText(message).HoldKey(kReturnScan);
    int before = HeadlessFrameCount();
    script.Start();
    LoadQuietly(scenario);
    script.Stop();
    HeadlessSetKey(kReturnScan, 0);
    EXPECT_TRUE(script.Finished()) << script.Failure() << " " << DescribeShownTexts();
    return HeadlessFrameCount() - before;
}

int FramesOfOneMessage(const char* message) {
    ScreenScript script;
    script.WaitText(message).HoldKey(kReturnScan);
    int before = HeadlessFrameCount();
    script.Start();
    ShowMessage(message);
    script.Stop();
    HeadlessSetKey(kReturnScan, 0);
    EXPECT_TRUE(script.Finished()) << script.Failure();
    return HeadlessFrameCount() - before;
}

// The file that cannot be read whole is named once and nothing after it is
// read or prepared: the opening step and one step per file read are all the
// progress drawn besides the message.
TEST(ScenarioLoad, AMissingOrShortFileEndsTheLoadWithItsMessage) {
    struct Case {
        int missing;    // -1 none
        int shortFile;  // -1 none
        int scenario;   // the one loaded; another number has no folder at all
        int failing;    // the file named in the message
    };
    const Case cases[] = {
        {0, -1, kScenario, 0},
        {5, -1, kScenario, 5},
        {11, -1, kScenario, 11},
        {15, -1, kScenario, 15},
        {-1, 8, kScenario, 8},
        {-1, -1, 9, 0},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        HeadlessSetRasterizing(0);
        SmallScenario scenario;
        gameHeader.month = 4;
        gameHeader.personsInPlay = 0;  // the file holds no count
        WriteScenario(game, kScenario, c.missing, c.shortFile);
        std::memcpy(fullNames[scenario.daimyo], "stale", 6);
        char message[64];
        std::snprintf(message, sizeof message, "s%02dファイルがありません", c.failing);
        int one = FramesOfOneMessage(message);
        int frames = FramesOfLoadAnswering(message, c.scenario);
        const std::string what = "s" + std::to_string(c.failing);
        EXPECT_EQ(frames, one + 1 + c.failing) << what;
        // Read up to the failing file, the rest as emptied.
        EXPECT_EQ(persons[scenario.daimyo].birthYear, c.failing > 0 ? 1530 : 0) << what;
        EXPECT_EQ(castles[scenario.mainCastle].exists, c.failing > 11 ? 1 : 0) << what;
        EXPECT_EQ(houses[scenario.house].head, c.failing > 8 ? scenario.daimyo : 0) << what;
        if (c.failing > 7) {
            EXPECT_EQ(std::string(houseNames[scenario.house]), "笹目") << what;
        }
        // Nothing prepared: the month is the file's, no names rebuilt, nobody counted.
        EXPECT_EQ(gameHeader.month, c.failing > 12 ? 4 : 0) << what;
        EXPECT_EQ(std::string(fullNames[scenario.daimyo]), "stale") << what;
        EXPECT_EQ(gameHeader.personsInPlay, 0) << what;
    }
}

TEST(BasePersonData, FillsThePersonsRebuildsTheNamesAndSetsUpTheNamelessOfficer) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    SmallScenario scenario;
    std::filesystem::create_directories(game.Folder() + "/data");
    for (int file = 0; file < 6; ++file) {
        char name[32];
        std::snprintf(name, sizeof name, "data\\data%02d.dat", file);
        ASSERT_EQ(WriteTableImage(name, kTables[file].table, kTables[file].size), 0);
    }
    ClearScenarioTables();
    gameHeader.namelessAbility = 2;
    std::memset(fullNames, 0, sizeof fullNames);
    std::vector<std::string> texts = TextsShownDuring([] { LoadBasePersonData(); });
    EXPECT_FALSE(WasShownContaining(texts, "ファイルがありません"));
    EXPECT_EQ(persons[scenario.lord].birthYear, 1530);
    EXPECT_EQ(affinity[scenario.lord][scenario.daimyo], 50);
    EXPECT_EQ(std::string(fullNames[scenario.lord]), "日根政房");
    EXPECT_EQ(std::string(fullNames[0]), "－－－－－－－－");
    EXPECT_EQ(persons[0].intellect, 70);
}

TEST(BasePersonData, AMissingOrShortFileShowsTheBareMessageAndRebuildsNothing) {
    struct Case {
        int file;
        size_t size;  // 0 not written
    };
    const Case cases[] = {{0, 0}, {3, 176176 - 88}, {5, 0}};
    for (const Case& c : cases) {
        HeadlessGame game;
        HeadlessSetRasterizing(0);
        SmallScenario scenario;
        personSkills[scenario.lord].skill[0] = 5;
        std::filesystem::create_directories(game.Folder() + "/data");
        for (int file = 0; file < 6; ++file) {
            char name[32];
            std::snprintf(name, sizeof name, "data\\data%02d.dat", file);
            size_t size = file == c.file ? c.size : kTables[file].size;
            if (size > 0) {
                ASSERT_EQ(WriteTableImage(name, kTables[file].table, size), 0);
            }
        }
        ClearScenarioTables();
        std::memcpy(fullNames[scenario.lord], "stale", 6);
        std::memcpy(fullNames[0], "stale", 6);
        int one = FramesOfOneMessage("ファイルがありません");
        ScreenScript script;
        script.WaitText("ファイルがありません").HoldKey(kReturnScan);
        int before = HeadlessFrameCount();
        script.Start();
        LoadBasePersonData();
        script.Stop();
        HeadlessSetKey(kReturnScan, 0);
        EXPECT_TRUE(script.Finished()) << script.Failure();
        EXPECT_EQ(HeadlessFrameCount() - before, one) << "data" << c.file;
        EXPECT_EQ(persons[scenario.lord].birthYear, c.file > 0 ? 1530 : 0) << "data" << c.file;
        // The short file's table keeps what it held: cleared.
        if (c.file == 3) {
            EXPECT_EQ(personSkills[scenario.lord].skill[0], 0);
        }
        EXPECT_EQ(std::string(fullNames[scenario.lord]), "stale") << "data" << c.file;
        EXPECT_EQ(std::string(fullNames[0]), "stale") << "data" << c.file;
    }
}

const std::string kWorld = TORVANE_SAMPLE_WORLD_DIR;
const int kSampleScenarios[] = {1, 2, 3, 4, 5, 6, 7, 8, 20, 21, 22, 23, 24};

bool SampleWorldBuilt() {
    return std::filesystem::exists(kWorld + "/sdata/sdata8/sdata11.dat") &&
           std::filesystem::exists(kWorld + "/data/anip00.dat");
}

TEST(SampleWorldScenarios, EveryScenarioLoadsAndIsReadyForPlay) {
    ASSERT_TRUE(SampleWorldBuilt()) << "the sample world is not built in " << kWorld;
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    SetGameFolder(kWorld.c_str());
    LoadVocabularyTables();
    LoadMasterData();
    for (int n : kSampleScenarios) {
        const std::string what = "scenario " + std::to_string(n);
        std::vector<std::string> texts = TextsShownDuring([n] { LoadQuietly(n); });
        ASSERT_FALSE(WasShownContaining(texts, "ファイルがありません")) << what;
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), "設定完了しました。") << what << ": " << ToUtf8(texts.back());
        EXPECT_EQ(gameHeader.month % 2, 1) << what;

        EXPECT_GT(gameHeader.personsInPlay, 0) << what;
        EXPECT_EQ(gameHeader.personsInPlay, CountActive()) << what;
        for (int p = 1; p < personLimit; ++p) {
            const Person& person = persons[p];
            if (person.state != personActive) continue;
            ASSERT_TRUE(IsValidCastleId(person.location)) << what << " person " << p;
            EXPECT_EQ(castles[person.location].exists, 1) << what << " person " << p;
        }

        int owned = 0;
        for (int c = 1; c <= kLastCastle; ++c) {
            const Castle& castle = castles[c];
            if (castle.exists == 0 || castle.house <= 0) continue;
            ++owned;
            EXPECT_GT(houses[castle.house].head, 0) << what << " castle " << c;
            EXPECT_EQ(castle.incomeRate, 100) << what << " castle " << c;
        }
        // Edit scenario 21 leaves every castle to the masterless.
        if (n != 21) {
            EXPECT_GT(owned, 0) << what;
        }

        int children = 0;
        for (int p = 1; p < personLimit; ++p) {
            const int father = persons[p].father;
            if (persons[p].birthYear <= 0 || father <= 0 || !IsValidPersonId(father)) continue;
            if (persons[father].birthYear <= 0 || persons[father].sex != sexMale) continue;
            children += kinship[p][father] == kinFather ? 1 : 0;
        }
        EXPECT_GT(children, 0) << what << ": no kinship built";
        EXPECT_EQ(std::string(fullNames[0]), "－－－－－－－－") << what;
    }
}

}  // namespace scenario_loader_test
