// The random scenario: castles scattered over the land picture and joined by
// roads, local powers named after their castles, the same seed giving the
// same world.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/random_scenario.h"
#include "world/table_file.h"
#include "world/vocabulary.h"

using testing_support::HeadlessGame;

namespace {

namespace fs = std::filesystem;

const std::string kWorld = TORVANE_SAMPLE_WORLD_DIR;

// The base persons, the pictures and scenario 8, which the random scenario
// starts from.
const std::vector<std::string> kScenario8Folders = {"data", "gdata", "sdata/sdata8"};

bool SampleWorldBuilt() {
    return fs::exists(kWorld + "/sdata/sdata8/sdata11.dat") && fs::exists(kWorld + "/gdata/tizu01.gdat") &&
           fs::exists(kWorld + "/data/data05.dat");
}

class RandomScenario : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SampleWorldBuilt()) << "the sample world is not built in " << kWorld;
        HeadlessSetRasterizing(0);
        SetGameFolder(kWorld.c_str());
        LoadVocabularyTables();
        LoadMasterData();
    }
    HeadlessGame game_;
};

int CountCastles() {
    int n = 0;
    for (int c = 1; c <= kLastCastle; ++c) n += IsCastleOnMap(c) ? 1 : 0;
    return n;
}

// Breadth-first over the roads from castle 1: how many castles it reaches.
int CountReachableCastles() {
    std::vector<int> queue = {1};
    std::vector<bool> seen(kCastleSlots, false);
    seen[1] = true;
    for (size_t i = 0; i < queue.size(); ++i) {
        for (int c = 1; c <= kLastCastle; ++c) {
            if (!IsCastleOnMap(c) || seen[c] || castleLinks[queue[i]][c] <= 0) continue;
            seen[c] = true;
            queue.push_back(c);
        }
    }
    return static_cast<int>(queue.size());
}

bool IsWaterAt(int image, int x, int y) {
    int r = 0, g = 0, b = 0, a = 0;
    EXPECT_EQ(GetPixelImageColor(image, x, y, &r, &g, &b, &a), 0);
    return r < 60 && g < 70;
}

}  // namespace

TEST_F(RandomScenario, ScattersTheCastlesOnLandAndJoinsEveryRoadNetwork) {
    const int image = LoadPixelImage("gdata\\tizu01.gdat");
    ASSERT_GT(image, 0);
    struct Case {
        int countSetting;
        int castles;
    };
    for (const Case c : {Case{3, 100}, Case{0, 250}}) {
        KitSrand(3);
        RandomScenarioSettings settings = {1, 1, c.countSetting, 0};
        ASSERT_EQ(BuildRandomScenario(settings), 1);
        const std::string what = std::to_string(c.castles) + " castles";
        EXPECT_EQ(CountCastles(), c.castles) << what;
        for (int k = 1; k <= c.castles; ++k) ASSERT_EQ(castles[k].exists, 1) << what;
        int ferries = 0;
        for (int k = 1; k <= c.castles; ++k) {
            // Scattered 3 to 13 pixels up and left of the corner of its cell.
            const int cornerX = (castles[k].mapX + 13) / 40 * 40;
            const int cornerY = (castles[k].mapY + 13) / 40 * 40;
            EXPECT_GE(cornerX, 40) << what << " castle " << k;
            EXPECT_GE(cornerY, 40) << what << " castle " << k;
            EXPECT_FALSE(IsWaterAt(image, cornerX, cornerY)) << what << " castle " << k;
            for (int l = 1; l <= kLastCastle; ++l) {
                EXPECT_EQ(castleLinks[k][l], castleLinks[l][k]);
                EXPECT_TRUE(castleLinks[k][l] >= 0 && castleLinks[k][l] <= 2);
                ferries += castleLinks[k][l] == kWaterRoad ? 1 : 0;
            }
        }
        EXPECT_EQ(CountReachableCastles(), c.castles) << what;
        EXPECT_GT(ferries, 0) << what;

        // "小": 300 in play, the 50 fictional persons among them; the base
        // persons left out are dead.
        EXPECT_EQ(gameHeader.personsInPlay, 300) << what;
        for (int p = 1; p < kFirstGenericPerson; ++p) {
            if (persons[p].birthYear <= 0 || persons[p].state == personActive) continue;
            EXPECT_EQ(persons[p].state, personDead) << what << " person " << p;
            EXPECT_EQ(persons[p].injury, injuryDead) << what << " person " << p;
        }
    }
    DeletePixelImage(image);
}

TEST_F(RandomScenario, NamesEachLocalPowerAfterItsCastle) {
    // Scenario 8's castles under three kinds of name: a closing "城" goes, an
    // inner one stays, and only the first eight characters are read.
    NameText names[kCastleSlots] = {};
    const char* const kinds[3] = {"甲乙城", "城中寺", "一二三四五六七八城"};
    const char* const expected[3] = {"甲乙", "城中寺", "一二三四五六七八"};
    for (int c = 0; c < kCastleSlots; ++c) std::strcpy(names[c], kinds[c % 3]);
    game_.LinkSampleWorld(kScenario8Folders, "sdata/sdata8/sdata10.dat");
    ASSERT_EQ(WriteTableImage("sdata\\sdata8\\sdata10.dat", names, sizeof names), 0);

    const char* const suffixes[] = {"", "御所", "国人衆", "忍衆", "水軍衆", "町衆"};
    KitSrand(5);
    ASSERT_EQ(BuildRandomScenario(RandomScenarioSettings{0, 0, 0, 0}), 1);
    int powers = 0;
    for (int p = 1; p <= kLastPower; ++p) {
        const LocalPower& power = localPowers[p];
        if (power.kind == powerNone) continue;
        ++powers;
        ASSERT_TRUE(power.kind >= powerCourt && power.kind <= powerMerchants) << "power " << p;
        EXPECT_EQ(power.kind == powerCourt, p == 1) << "power " << p;
        ASSERT_TRUE(power.location >= 1 && power.location <= kLastCastle) << "power " << p;
        EXPECT_EQ(castles[power.location].exists, 1) << "power " << p;
        EXPECT_EQ(std::string(powerNames[p]),
                  std::string(expected[power.location % 3]) + suffixes[power.kind]) << "power " << p;
        for (int q = 1; q < p; ++q) {
            EXPECT_FALSE(localPowers[q].kind == power.kind && localPowers[q].location == power.location)
                << "powers " << q << " and " << p;
        }
    }
    EXPECT_EQ(powers, CountCastles() / 3 + 1);

    // "無し": no local power at all.
    KitSrand(5);
    ASSERT_EQ(BuildRandomScenario(RandomScenarioSettings{0, 0, 0, 1}), 1);
    for (int p = 0; p <= kLastPower; ++p) EXPECT_EQ(localPowers[p].kind, powerNone) << "power " << p;
}

TEST_F(RandomScenario, TheSameSeedBuildsTheSameWorld) {
    const RandomScenarioSettings settings = {2, 1, 2, 0};
    KitSrand(42);
    ASSERT_EQ(BuildRandomScenario(settings), 1);
    std::vector<char> first(sizeof persons + sizeof castles + sizeof houses);
    std::memcpy(first.data(), persons, sizeof persons);
    std::memcpy(first.data() + sizeof persons, castles, sizeof castles);
    std::memcpy(first.data() + sizeof persons + sizeof castles, houses, sizeof houses);

    KitSrand(42);
    ASSERT_EQ(BuildRandomScenario(settings), 1);
    EXPECT_EQ(std::memcmp(first.data(), persons, sizeof persons), 0);
    EXPECT_EQ(std::memcmp(first.data() + sizeof persons, castles, sizeof castles), 0);
    EXPECT_EQ(std::memcmp(first.data() + sizeof persons + sizeof castles, houses, sizeof houses), 0);

    // Nobody serves someone who, up the line, serves him.
    for (int p = 1; p < personLimit; ++p) {
        int s = persons[p].superior;
        for (int step = 0; s > 0 && step < personLimit; ++step) {
            ASSERT_NE(s, p) << "person " << p << " serves himself through his superiors";
            s = persons[s].superior;
        }
    }
}
