// The random scenario: castles scattered over the land picture and joined by
// roads, local powers named after their castles, the same seed giving the
// same world.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/random_scenario.h"
#include "world/scenario_loader.h"
#include "world/table_file.h"
#include "world/vocabulary.h"
#include "world/world_queries.h"

using testing_support::HeadlessGame;
using testing_support::PersonTraits;
using testing_support::TestWorld;

namespace random_scenario_test {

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

TEST_F(RandomScenario, OwnedCastlesAndTheRetainersStartWithTheirDrawnStores) {
    KitSrand(17);
    ASSERT_EQ(BuildRandomScenario(RandomScenarioSettings{1, 0, 0, 1}), 1);
    const int32_t populationByScale[4] = {60000, 80000, 100000, 120000};
    const int32_t trainingByQuality[3] = {80, 50, 110};
    int owned = 0;
    for (int c = 1; c <= kLastCastle; ++c) {
        const Castle& k = castles[c];
        if (!IsCastleOnMap(c)) continue;
        const std::string what = "castle " + std::to_string(c);
        ASSERT_TRUE(k.scale >= 0 && k.scale <= 3) << what;
        EXPECT_EQ(k.siegeMap, 50) << what;
        EXPECT_LE(std::abs(k.population - populationByScale[k.scale]), 10000) << what;
        EXPECT_EQ(k.publicOrder % 5, 0) << what;
        EXPECT_TRUE(k.publicOrder >= 50 && k.publicOrder <= 90) << what;
        if (k.house == 0) continue;
        ++owned;
        ASSERT_TRUE(k.troopQuality >= 0 && k.troopQuality <= 2) << what;
        const int extraTraining = k.training - trainingByQuality[k.troopQuality];
        EXPECT_TRUE(extraTraining >= 0 && extraTraining <= 10) << what;
        EXPECT_EQ(k.horses, (k.specialty == specialtyPasture ? 1500 : 500) + k.ranch) << what;
        EXPECT_EQ(k.guns, (k.specialty == specialtySmithing ? 500 : 100) + k.smithing) << what;
        EXPECT_EQ(k.warships, k.hasTradePort == 1 ? 5 : 0) << what;
        EXPECT_TRUE(k.guard >= 40 && k.guard <= 70 && k.guard % 5 == 0) << what;
        EXPECT_TRUE(k.intelligence >= 40 && k.intelligence <= 70 && k.intelligence % 5 == 0) << what;
    }
    EXPECT_GT(owned, 0);

    // Everyone of a house in play: 400 gold, 100 influence and the rice of
    // a fief of 820, or of 410 for a retainer's retainer.
    int housed = 0;
    for (int p = 1; p < personLimit; ++p) {
        const Person& q = persons[p];
        if (q.state != personActive || q.house == 0 || q.birthYear <= 0) continue;
        ++housed;
        EXPECT_EQ(q.gold, 400) << "person " << p;
        EXPECT_EQ(q.influence, 100) << "person " << p;
        EXPECT_TRUE(q.provisions == 820 || q.provisions == 410) << "person " << p << ": " << q.provisions;
        EXPECT_TRUE(q.fame >= 0 && q.fame <= 2000) << "person " << p;
    }
    EXPECT_GT(housed, 0);
}

// Ranks as the posts give them: a house head stays 当主, a masterless person
// has none, and those who serve draw theirs from their achievement.
TEST_F(RandomScenario, HeadsKeepTheHeadsRankMasterlessNoneServantsTheirAchievements) {
    KitSrand(23);
    ASSERT_EQ(BuildRandomScenario(RandomScenarioSettings{1, 0, 0, 1}), 1);
    int counted[statusDaimyo + 1] = {};
    for (int p = 1; p < personLimit; ++p) {
        const Person& q = persons[p];
        if (q.state != personActive || q.birthYear <= 0) continue;
        ASSERT_TRUE(q.status >= statusMasterless && q.status <= statusDaimyo) << "person " << p;
        ++counted[q.status];
        if (q.status == statusDaimyo) {
            EXPECT_EQ(q.grade, gradeHouseHead) << "person " << p;
        } else if (q.status == statusMasterless) {
            EXPECT_EQ(q.grade, gradeNone) << "person " << p;
        } else {
            EXPECT_EQ(q.grade, q.achievement / 1000) << "person " << p;
        }
    }
    EXPECT_GT(counted[statusDaimyo], 0);
    EXPECT_GT(counted[statusMasterless], 0);
    EXPECT_GT(counted[statusRetainer], 0);
}

// Every head the draw makes serves nobody.
TEST_F(RandomScenario, EveryHeadStartsServingNobody) {
    for (unsigned seed : {3u, 23u, 77u}) {
        SCOPED_TRACE(seed);
        KitSrand(seed);
        ASSERT_EQ(BuildRandomScenario(RandomScenarioSettings{1, 0, 0, 1}), 1);
        int heads = 0;
        for (int h = 1; h <= kLastHouse; ++h) {
            const int head = houses[h].head;
            if (head <= 0) continue;
            ++heads;
            EXPECT_EQ(persons[head].superior, 0) << "house " << h;
            EXPECT_EQ(persons[head].dispatchingMaster, 0) << "house " << h;
        }
        EXPECT_GT(heads, 0);
    }
}

TEST(RandomAffinities, FellowRetainersOfOneLordFeelCloserButMasterlessCompanionsDoNot) {
    // Two retainers who serve the same lord in one house feel 60 for each
    // other; companions of one masterless leader belong to no house and stay
    // at 50, as strangers do; a follower feels 75 for his leader either way.
    TestWorld world;
    const int house = world.AddHouse();
    const int castle = world.AddCastle(house);
    const int head = world.AddPerson(house, castle, statusDaimyo);
    const int retainerA = world.AddPerson(house, castle, statusRetainer, PersonTraits{.superior = head});
    const int retainerB = world.AddPerson(house, castle, statusRetainer, PersonTraits{.superior = head});
    const int leader = world.AddPerson(0, castle, statusMasterless);
    const int companionA = world.AddPerson(0, castle, statusMasterless, PersonTraits{.superior = leader});
    const int companionB = world.AddPerson(0, castle, statusMasterless, PersonTraits{.superior = leader});
    const int strangerA = world.AddPerson(0, castle, statusMasterless);
    const int strangerB = world.AddPerson(0, castle, statusMasterless);
    KitSrand(1);
    SetRandomAffinities();
    struct Case {
        const char* what;
        int a, b, expected;
    };
    const Case cases[] = {
        {"retainers of one head", retainerA, retainerB, 60},
        {"companions of one masterless leader", companionA, companionB, 50},
        {"masterless strangers", strangerA, strangerB, 50},
        {"a companion and his leader", companionB, leader, 75},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(affinity[c.a][c.b], c.expected) << c.what;
        EXPECT_EQ(affinity[c.b][c.a], c.expected) << c.what;
    }
}

// Every pass of a house's growth looks at each castle it owns and each
// unowned castle by road, drawing only for such a neighbour: once a pass
// meets none, the passes left draw nothing, so stopping there leaves the
// castles and the next draw as all hundred passes would.
int GrantByEveryPass(int h, int n, int castleCount, bool* idlePassMade) {
    auto unowned = [](int c) { return IsCastleOnMap(c) && castles[c].house == 0; };
    int home = 0;
    for (int tries = 0; tries < 300 && home == 0; ++tries) {
        const int c = KitRand() % 350 + 1;
        if (unowned(c)) home = c;
    }
    for (int c = 1; c <= castleCount && home == 0; ++c) {
        if (unowned(c)) home = c;
    }
    castles[home].house = h;
    if (--n <= 0) return n;
    int growth = 0;
    for (int i = 0; i < 5; ++i) {
        if (KitRand() % 300 > 200) growth += KitRand() % 600 / 100;
    }
    if (growth <= 0) return n;
    for (int pass = 0; pass < 100; ++pass) {
        bool metNeighbour = false;
        for (int k = 1; k <= castleCount; ++k) {
            if (castles[k].house != h) continue;
            for (int l = 1; l <= castleCount; ++l) {
                if (castleLinks[k][l] <= 0 || !unowned(l)) continue;
                metNeighbour = true;
                if (KitRand() % 1000 >= 250) continue;
                castles[l].house = h;
                --growth;
                --n;
                if (growth <= 0 || n <= 0) return n;
            }
        }
        if (!metNeighbour) *idlePassMade = true;
    }
    return n;
}

TEST(RandomHouseCastles, AHouseGrowsAsIfEveryOneOfItsHundredPassesWereMade) {
    // Castles 1-2-3 in a row, 4 and 5 joined to each other only, 6 alone.
    auto build = [](TestWorld& world) {
        const int house = world.AddHouse();
        for (int c = 0; c < 6; ++c) world.AddCastle(0, scaleMedium, 100 * c, 100);
        world.Link(1, 2);
        world.Link(2, 3);
        world.Link(4, 5);
        world.AddPerson(house, 0, statusDaimyo);
        return house;
    };
    int grownPast = 0;
    int stoppedEarly = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        int32_t expectedOwner[7] = {};
        int expectedLeft = 0, expectedNext = 0;
        {
            TestWorld world;
            const int house = build(world);
            KitSrand(seed);
            bool idlePassMade = false;
            expectedLeft = GrantByEveryPass(house, 6, 6, &idlePassMade);
            stoppedEarly += idlePassMade ? 1 : 0;
            expectedNext = KitRand();
            for (int c = 1; c <= 6; ++c) expectedOwner[c] = castles[c].house;
        }
        TestWorld world;
        const int house = build(world);
        KitSrand(seed);
        EXPECT_EQ(GrantHouseCastles(house, 6), expectedLeft) << "seed " << seed;
        EXPECT_EQ(KitRand(), expectedNext) << "seed " << seed;
        for (int c = 1; c <= 6; ++c) EXPECT_EQ(castles[c].house, expectedOwner[c]) << "seed " << seed << " castle " << c;
        grownPast += expectedLeft < 5 ? 1 : 0;
    }
    EXPECT_GT(grownPast, 0) << "some seeds grow the house past its home castle";
    EXPECT_GT(stoppedEarly, 0) << "some seeds leave the house growth to spend where no pass meets a neighbour";
}

TEST(RandomCastleRoads, ACastleJoinsTheNearestNetworkAtItsCastleReachedByTwoRoads) {
    // Two networks of three castles each. Castle 4 lies nearest to the
    // first, but a castle reached from 4 by one road only does not count as
    // its network's: the network is met at castle 5, the one of 5 and 6
    // nearest to castle 1, and joined to its nearest castle of the first,
    // castle 3.
    TestWorld world;
    const int first[3] = {world.AddCastle(0, scaleMedium, 100, 100), world.AddCastle(0, scaleMedium, 100, 300),
                          world.AddCastle(0, scaleMedium, 300, 200)};
    const int second[3] = {world.AddCastle(0, scaleMedium, 500, 200), world.AddCastle(0, scaleMedium, 700, 100),
                           world.AddCastle(0, scaleMedium, 700, 300)};
    for (const int* net : {first, second}) {
        world.Link(net[0], net[1]);
        world.Link(net[1], net[2]);
        world.Link(net[0], net[2]);
    }
    for (int a = 1; a <= 6; ++a) JoinCastleNetworks(a);
    EXPECT_EQ(castleLinks[first[2]][second[1]], kLandRoad);
    EXPECT_EQ(castleLinks[second[1]][first[2]], kLandRoad);
    int roads = 0;
    for (int a = 1; a <= kLastCastle; ++a) {
        for (int b = a + 1; b <= kLastCastle; ++b) roads += castleLinks[a][b] > 0 ? 1 : 0;
    }
    EXPECT_EQ(roads, 7) << "the six roads of the two networks and the one that joins them";
}

TEST_F(RandomScenario, EveryCastleOfTheLargestRandomMapHasANameOfItsOwn) {
    KitSrand(7);
    ASSERT_EQ(BuildRandomScenario(RandomScenarioSettings{0, 1, 0, 0}), 1);
    ASSERT_EQ(CountCastles(), kMostRandomCastles);
    std::set<std::string> seen;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c)) continue;
        const std::string name = castleNames[c];
        EXPECT_NE(name.find("城"), std::string::npos) << "castle " << c << " has no name";
        EXPECT_TRUE(seen.insert(name).second) << "castle " << c << " has another castle's name";
    }
    // So everyone in play stands in a castle the lists can name.
    for (int p = 1; p < personLimit; ++p) {
        if (persons[p].state != personActive) continue;
        EXPECT_NE(std::string(CastleName(persons[p].location)).find("城"), std::string::npos) << "person " << p;
        EXPECT_NE(std::string(CastleName(persons[p].homeCastle)).find("城"), std::string::npos) << "person " << p;
    }
}

// A masterless person's house is house 0: a random world keeps the dashes
// the emptied tables give it, and castle 0 reads as scenario 8 holds it.
TEST_F(RandomScenario, NoHouseReadsAsTheEmptiedTablesGiveItAndNoCastleAsScenarioEightHoldsIt) {
    KitSrand(9);
    LoadScenario(kRandomScenarioSource);
    const std::string noCastle = CastleName(0);
    for (const int placement : {0, 1}) {
        KitSrand(9);
        ASSERT_EQ(BuildRandomScenario(RandomScenarioSettings{0, placement, 3, 0}), 1);
        EXPECT_EQ(std::string(HouseName(0)), "－－－－－－－－") << "placement " << placement;
        EXPECT_EQ(std::string(CastleName(0)), noCastle) << "placement " << placement;
    }
}

}  // namespace random_scenario_test
