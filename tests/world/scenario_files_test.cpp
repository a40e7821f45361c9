// The scenario folders of the built sample world, read the way a new game
// reads them: every file whole, the roads one network, and the posts the
// scenario gives (heads, castle lords, corps) still standing after the
// game's own preparation has gone over them, so the scripted events find
// the constellations they wait for.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/kit_internal.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_tables.h"

namespace scenario_files_test {

// The built sample world's folder, fixed when the test is compiled; every path below is built from
// it.
const std::string kWorld = TORVANE_SAMPLE_WORLD_DIR;
// Each test walks these scenario numbers; a number missing here is never opened.
const int kScenarios[] = {1, 2, 3, 4, 5, 6, 7, 8, 20, 21, 22, 23, 24};

// Builds the path for one table, e.g. scenario 8, file 11 gives kWorld +
// "/sdata/sdata8/sdata11.dat"; the scenario number is unpadded, while the file number is always
// two digits.
std::string ScenarioFile(int scenario, int file) {
    char name[32];
    std::snprintf(name, sizeof name, "/sdata%02d.dat", file);
    return kWorld + "/sdata/sdata" + std::to_string(scenario) + name;
}

// Scenario 8's castle table serves as the sign that the world was built; each test asserts this
// first, so it stops with one message rather than a failure per file.
bool WorldBuilt() { return std::filesystem::exists(ScenarioFile(8, 11)); }

// Reads exactly sizeof table bytes into the global table, so a missing or short file fails the
// test; bytes past that size are neither read nor checked here.
template <class T> void ReadWhole(int scenario, int file, T& table) {
    std::ifstream in(ScenarioFile(scenario, file), std::ios::binary);
    ASSERT_TRUE(in.read(reinterpret_cast<char*>(&table), sizeof table)) << ScenarioFile(scenario, file);
}

// The tables the posts depend on, with the persons' states decided as the
// scenario preparation decides them.
void LoadPosts(int scenario) {
    // Called before the reads, so each scenario in a test's loop starts from the same tables
    // instead of what the previous one left behind.
    ClearScenarioTables();
    // Only the six tables the posts need are read, each by its index in the folder: 0 persons, 6
    // roads, 8 houses, 9 relations, 11 castles, 12 header.
    ReadWhole(scenario, 0, persons);
    ReadWhole(scenario, 6, castleLinks);
    ReadWhole(scenario, 8, houses);
    ReadWhole(scenario, 9, houseRelations);
    ReadWhole(scenario, 11, castles);
    ReadWhole(scenario, 12, gameHeader);
    // Slot 0 is left as read; only persons 1..personLimit-1 are prepared.
    for (int p = 1; p < personLimit; ++p) {
        Person& person = persons[p];
        // Every person, decided or not, gets his current castle as home before the state check
        // below.
        person.homeCastle = person.location;
        // Only persons with a birth year whom the file left absent get a state here; anyone the
        // file already placed keeps the file's state.
        if (person.birthYear <= 0 || person.state != personAbsent) continue;
        const int age = gameHeader.year - person.birthYear;
        if (age < 12) person.state = personChild;
        // Runs after the child rule, so death wins: born 1549 with death year 1559 in 1560 is age
        // 11, first a child, then dead.
        if (person.deathYear < gameHeader.year) person.state = personDead;
        // Born 1548 and dying in 1560, with the year 1560, is age 12 with the death year not yet
        // passed, so active.
        if (age >= 12 && person.deathYear >= gameHeader.year) person.state = personActive;
        if (person.state == personDead) person.injury = injuryDead;
    }
}

// Linear scan for the first house whose head is this person; 0 means no house, which callers
// assert against before using the result as an index.
int HouseHeadedBy(int person) {
    for (int h = 1; h <= kLastHouse; ++h)
        if (houses[h].head == person) return h;
    return 0;
}

TEST(ScenarioFiles, EveryFolderHoldsSixteenWholeTables) {
    ASSERT_TRUE(WorldBuilt()) << "no sample world built in " << kWorld;
    // Expected byte size of each file, indexed by file number; file 12, the header, is the
    // 208-byte one.
    const uintmax_t sizes[16] = {816816, 64064, 64064, 176176, 96096, 16032016, 495616, 12864,
                                 51456,  5817744, 11264, 115456, 208, 12864, 51456, 5817744};
    for (int scenario : kScenarios)
        for (int file = 0; file < 16; ++file)
            EXPECT_EQ(std::filesystem::file_size(ScenarioFile(scenario, file)), sizes[file]) << ScenarioFile(scenario, file);
}

TEST(ScenarioFiles, RoadsRunBothWaysAndJoinEveryCastle) {
    ASSERT_TRUE(WorldBuilt()) << "no sample world built in " << kWorld;
    for (int scenario : kScenarios) {
        LoadPosts(scenario);
        // open is the stack of the road search; seen marks each castle slot already pushed.
        std::vector<int> open, seen(kCastleSlots, 0);
        int count = 0;
        int unmirrored = 0, badMaps = 0, deadEnds = 0;
        for (int c = 1; c <= kLastCastle; ++c) {
            if (!IsCastleOnMap(c)) continue;
            ++count;
            // The first castle on the map seeds the search, so every other castle must be reached
            // from it.
            if (open.empty()) open.push_back(c), seen[c] = 1;
            EXPECT_TRUE(castles[c].siegeMap >= 50 && castles[c].siegeMap <= 59) << "castle " << c;
            // Checks every slot, including 0 and off-map ones, so a road into any of them counts
            // as a dead end.
            for (int d = 0; d < kCastleSlots; ++d) {
                // A road's value must match in both directions; this side is counted from each
                // on-map castle.
                unmirrored += castleLinks[c][d] != castleLinks[d][c];
                // A road's value is 0 for no road or 1..40 for the map it is fought on; anything
                // else is counted here.
                badMaps += castleLinks[c][d] < 0 || castleLinks[c][d] > 40;
                deadEnds += castleLinks[c][d] > 0 && !IsCastleOnMap(d);
            }
        }
        EXPECT_EQ(unmirrored, 0) << "scenario " << scenario;
        EXPECT_EQ(badMaps, 0) << "scenario " << scenario << ": roads on maps outside 1..40";
        EXPECT_EQ(deadEnds, 0) << "scenario " << scenario << ": roads to castles that do not exist";
        int reached = 0;
        // Depth-first: the castle last pushed is expanded next, and each castle is counted once
        // because it is marked before it is pushed.
        while (!open.empty()) {
            int c = open.back();
            open.pop_back();
            ++reached;
            for (int d = 1; d <= kLastCastle; ++d)
                if (castleLinks[c][d] > 0 && !seen[d]) seen[d] = 1, open.push_back(d);
        }
        EXPECT_GE(count, 60) << "scenario " << scenario;
        // With no dead ends, reaching exactly count castles means one network; a smaller number
        // means some castle is cut off.
        EXPECT_EQ(reached, count) << "scenario " << scenario << ": a castle no road reaches";
        EXPECT_EQ(castles[0].exists, 0);
    }
}

TEST(ScenarioFiles, PostsSurviveThePreparation) {
    ASSERT_TRUE(WorldBuilt()) << "no sample world built in " << kWorld;
    for (int scenario : kScenarios) {
        LoadPosts(scenario);
        int lords[kCastleSlots], corps[kCastleSlots];
        // Lords and corps commanders are saved before the preparation so the preparation must
        // leave them unchanged.
        for (int c = 0; c < kCastleSlots; ++c) lords[c] = castles[c].lord, corps[c] = castles[c].corpsCommander;
        // A full copy of the person table; only active persons are compared against it afterwards.
        std::vector<Person> before(persons, persons + kPersonSlots);
        ValidateCastleLords();
        RecomputePosts();
        for (int p = 1; p < personLimit; ++p) {
            // Children, the dead and absent persons may be changed by the preparation; only active
            // persons must keep their posts.
            if (persons[p].state != personActive) continue;
            EXPECT_EQ(persons[p].house, before[p].house) << "scenario " << scenario << " person " << p;
            EXPECT_EQ(persons[p].status, before[p].status) << "scenario " << scenario << " person " << p;
            EXPECT_EQ(persons[p].homeCastle, before[p].homeCastle) << "scenario " << scenario << " person " << p;
            EXPECT_EQ(persons[p].superior, before[p].superior) << "scenario " << scenario << " person " << p;
        }
        for (int c = 1; c <= kLastCastle; ++c) {
            EXPECT_EQ(castles[c].lord, lords[c]) << "scenario " << scenario << " castle " << c;
            EXPECT_EQ(castles[c].corpsCommander, corps[c]) << "scenario " << scenario << " castle " << c;
        }
        for (int h = 1; h <= kLastHouse; ++h) {
            const int head = houses[h].head;
            if (head <= 0) continue;
            EXPECT_EQ(persons[head].state, personActive) << "scenario " << scenario << " house " << h;
            EXPECT_EQ(persons[head].status, statusDaimyo) << "scenario " << scenario << " house " << h;
            EXPECT_EQ(persons[head].house, h) << "scenario " << scenario << " house " << h;
        }
        for (int p = 1; p < personLimit; ++p) {
            const Person& person = persons[p];
            if (person.state != personActive) continue;
            // ASSERT, because the two house checks below index castles by this person's castles,
            // which only makes sense if he stands in a real one.
            ASSERT_EQ(castles[person.location].exists, 1) << "scenario " << scenario << " person " << p;
            if (person.house > 0) {
                EXPECT_GT(houses[person.house].head, 0) << "scenario " << scenario << " person " << p;
                EXPECT_EQ(castles[person.homeCastle].house, person.house) << "scenario " << scenario << " person " << p;
            }
        }
    }
}

// Every head a scenario names serves nobody, as the files give him and
// after the preparation.
TEST(ScenarioFiles, EveryHeadStartsServingNobody) {
    ASSERT_TRUE(WorldBuilt()) << "no sample world built in " << kWorld;
    for (int scenario : kScenarios) {
        LoadPosts(scenario);
        // Two passes over one load: pass 0 checks the heads as read, and pass 1 prepares the
        // tables once and checks the same heads again.
        for (int prepared : {0, 1}) {
            if (prepared == 1) {
                ValidateCastleLords();
                RecomputePosts();
            }
            for (int h = 1; h <= kLastHouse; ++h) {
                const int head = houses[h].head;
                if (head <= 0) continue;
                const char* when = prepared == 1 ? " prepared" : " as read";
                EXPECT_EQ(persons[head].superior, 0) << "scenario " << scenario << " house " << h << when;
                EXPECT_EQ(persons[head].dispatchingMaster, 0) << "scenario " << scenario << " house " << h << when;
            }
        }
    }
}

TEST(ScenarioFiles, TheInvaderOf1560MeetsTheYoungDaimyo) {
    ASSERT_TRUE(WorldBuilt()) << "no sample world built in " << kWorld;
    LoadPosts(2);
    ValidateCastleLords();
    RecomputePosts();
    // Houses are found by the person who heads them, so a change in house numbering does not
    // affect the test.
    const int young = HouseHeadedBy(1), invader = HouseHeadedBy(198);
    ASSERT_GT(young, 0);
    ASSERT_GT(invader, 0);
    for (int c : {70, 71}) EXPECT_EQ(castles[c].house, young) << "castle " << c;
    for (int c : {49, 66, 67, 68, 69, 74}) EXPECT_EQ(castles[c].house, invader) << "castle " << c;
    EXPECT_EQ(houseRelations[young][invader].treaty, treatyNone);
    EXPECT_EQ(persons[3].house, invader);
}

TEST(ScenarioFiles, TheRevoltOf1582FindsTheRebelsCorps) {
    ASSERT_TRUE(WorldBuilt()) << "no sample world built in " << kWorld;
    LoadPosts(4);
    ValidateCastleLords();
    RecomputePosts();
    const int lord = HouseHeadedBy(1);
    ASSERT_GT(lord, 0);
    for (int c : {93, 186, 102, 107, 129, 21}) EXPECT_EQ(castles[c].house, lord) << "castle " << c;
    EXPECT_NE(castles[140].house, lord);
    for (int c : {107, 129, 21}) EXPECT_EQ(castles[c].corpsCommander, 6) << "castle " << c;
    for (int p : {2, 6, 7}) {
        EXPECT_EQ(persons[p].status, statusCorpsCommander) << "person " << p;
        EXPECT_EQ(persons[p].superior, 1) << "person " << p;
    }
    // This pair must have no treaty between them, while the next pair must have one.
    EXPECT_EQ(houseRelations[lord][HouseHeadedBy(710)].treaty, treatyNone);
    EXPECT_NE(houseRelations[lord][HouseHeadedBy(3)].treaty, treatyNone);
}

// The random scenario keeps scenario 8's castles and reads the land from the
// full-size map picture; a castle must not stand where that picture is sea.
TEST(ScenarioFiles, Scenario8CastlesStandOnTheMapPicturesLand) {
    ASSERT_TRUE(WorldBuilt()) << "no sample world built in " << kWorld;
    kit::DecodedPicture map;
    ASSERT_TRUE(kit::DecodePictureFile((kWorld + "/gdata/tizu01.gdat").c_str(), &map)) << "no map picture";
    // The size is asserted before indexing, since the index below assumes 3200 pixels per row.
    ASSERT_EQ(map.width, 3200);
    ASSERT_EQ(map.height, 1280);
    LoadPosts(8);
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c)) continue;
        // Samples three pixels on the diagonal from (mapX, mapY) to (mapX+19, mapY+19).
        for (int d : {0, 10, 19}) {
            // Row-major index: a castle at (100, 200) with d = 10 reads pixel 210 * 3200 + 110 =
            // 672110.
            const uint32_t pixel = map.pixels[static_cast<size_t>(castles[c].mapY + d) * map.width + castles[c].mapX + d];
            // Red sits in bits 16..23 and green in bits 8..15; blue is not used by the check.
            const int red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF;
            // A pixel counts as sea only when both channels are low: red 40 with green 60 fails
            // the test, while red 40 with green 80 passes.
            EXPECT_FALSE(red < 60 && green < 70) << "castle " << c << " stands at sea on the map picture";
        }
    }
}

}  // namespace scenario_files_test
