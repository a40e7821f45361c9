#include <gtest/gtest.h>

#include "battle/castle_routes.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"

namespace {

using testing_support::TestWorld;

// Our house marches from its castle; the road runs on to the target through
// one castle in between, whose owner each test chooses.
class CastleRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        own_ = world_.AddHouse("自家");
        ally_ = world_.AddHouse("同盟家");
        enemy_ = world_.AddHouse("敵家");
        from_ = world_.AddCastle(own_);
        between_ = world_.AddCastle(enemy_);
        target_ = world_.AddCastle(enemy_);
        world_.Link(from_, between_);
        world_.Link(between_, target_);
    }

    void MakeAllies() {
        houseRelations[own_][ally_].treaty = treatyAlliance;
        houseRelations[ally_][own_].treaty = treatyAlliance;
    }

    int Reach(int mode) { return IsCastleReachable(own_, from_, target_, mode); }

    TestWorld world_;
    int own_ = 0, ally_ = 0, enemy_ = 0;
    int from_ = 0, between_ = 0, target_ = 0;
};

TEST_F(CastleRoutesTest, ThroughAnAlliedCastleOnlyWithoutTheWarCapableRule) {
    castles[between_].house = ally_;
    MakeAllies();
    EXPECT_EQ(Reach(routeOwnOrTreaty), 1);
    EXPECT_EQ(Reach(routeOwnOnly), 0);
    gameHeader.warCapableCastles = 1;
    EXPECT_EQ(Reach(routeOwnOrTreaty), 0);
    EXPECT_EQ(Reach(routeAnyOwner), 1);
    // A vassal or liege treaty opens the road as well as an alliance.
    gameHeader.warCapableCastles = 0;
    houseRelations[own_][ally_].treaty = treatyLiege;
    EXPECT_EQ(Reach(routeOwnOrTreaty), 1);
}

TEST_F(CastleRoutesTest, DirectRoadCountsInModesZeroAndOneOnly) {
    world_.Link(from_, target_);
    castles[between_].house = enemy_;
    EXPECT_EQ(Reach(routeOwnOrTreaty), 1);
    EXPECT_EQ(Reach(routeOwnOnly), 1);
    // Mode 2 needs a castle in between, whoever holds it.
    EXPECT_EQ(Reach(routeAnyOwner), 1);
    castleLinks[between_][target_] = 0;
    castleLinks[target_][between_] = 0;
    EXPECT_EQ(Reach(routeAnyOwner), 0);
    EXPECT_EQ(Reach(routeOwnOrTreaty), 1);
}

TEST_F(CastleRoutesTest, WhoMayBeCrossed) {
    // Owner of the castle between: reachable in modes 0, 1, 2.
    struct Case { int owner; int mode0, mode1, mode2; };
    const Case cases[] = {
        {own_, 1, 1, 1},
        {ally_, 1, 0, 1},
        {enemy_, 0, 0, 1},
        {0, 0, 0, 1},  // an unowned castle blocks all but mode 2
    };
    MakeAllies();
    for (const Case& c : cases) {
        castles[between_].house = c.owner;
        EXPECT_EQ(Reach(routeOwnOrTreaty), c.mode0) << "owner " << c.owner;
        EXPECT_EQ(Reach(routeOwnOnly), c.mode1) << "owner " << c.owner;
        EXPECT_EQ(Reach(routeAnyOwner), c.mode2) << "owner " << c.owner;
    }
}

TEST_F(CastleRoutesTest, LongRoadsAroundLoopsAndVanishedCastles) {
    castles[between_].house = own_;
    castleLinks[between_][target_] = 0;
    castleLinks[target_][between_] = 0;
    // from - between - a - b - target, with a loop back from b to between.
    int a = world_.AddCastle(own_);
    int b = world_.AddCastle(own_);
    world_.Link(between_, a);
    world_.Link(a, b);
    world_.Link(b, between_);
    world_.Link(b, target_);
    EXPECT_EQ(Reach(routeOwnOnly), 1);
    EXPECT_EQ(Reach(routeAnyOwner), 1);

    // A castle no longer on the map carries no road.
    castles[a].exists = 0;
    EXPECT_EQ(Reach(routeAnyOwner), 1);  // round the loop: between - b
    castles[b].exists = 0;
    EXPECT_EQ(Reach(routeAnyOwner), 0);
    castles[b].exists = 1;
    castles[b].house = enemy_;
    EXPECT_EQ(Reach(routeOwnOnly), 0);
}

TEST_F(CastleRoutesTest, CastlesOutsideTheMapReachNothing) {
    castles[between_].house = own_;
    EXPECT_EQ(IsCastleReachable(own_, 0, target_, routeAnyOwner), 0);
    EXPECT_EQ(IsCastleReachable(own_, from_, kLastCastle + 1, routeAnyOwner), 0);
    EXPECT_EQ(IsCastleReachable(own_, -3, target_, routeOwnOrTreaty), 0);
    EXPECT_EQ(IsCastleReachable(kHouseSlots + 5, from_, target_, routeAnyOwner), 1);
    int32_t visited[kRouteVisitedFlags] = {};
    EXPECT_EQ(SearchRoute(own_, kLastCastle + 1, target_, visited, routeAnyOwner), 0);
    EXPECT_EQ(SearchRoute(own_, between_, target_, visited, routeOwnOnly), 1);
    EXPECT_EQ(visited[between_], 1);
}

// One search marked for an army answers as the search asked castle by castle,
// on roads through every kind of owner, loops, a castle gone from the map and
// castles reached only through the one asked about.
TEST_F(CastleRoutesTest, MarkedCrossingsAnswerAsEverySearch) {
    MakeAllies();
    const int ally = world_.AddCastle(ally_);
    const int ownA = world_.AddCastle(own_);
    const int ownB = world_.AddCastle(own_);
    const int spur = world_.AddCastle(own_);
    const int beyond = world_.AddCastle(own_);
    const int unowned = world_.AddCastle(0);
    const int gone = world_.AddCastle(own_);
    const int far = world_.AddCastle(enemy_);
    world_.Link(from_, ally);
    world_.Link(ally, far);
    world_.Link(from_, ownA);
    world_.Link(ownA, ownB);
    world_.Link(ownB, from_);
    world_.Link(ownB, unowned);
    world_.Link(unowned, far);
    world_.Link(from_, spur);
    world_.Link(spur, beyond);  // beyond reaches the spur only through itself
    world_.Link(from_, gone);
    world_.Link(gone, target_);
    castles[gone].exists = 0;
    castleLinks[between_][between_] = 1;  // a road to itself leads nowhere

    const int all[] = {from_, between_, target_, ally, ownA, ownB, spur, beyond, unowned, gone, far, 0};
    for (int rule = 0; rule <= 1; ++rule) {
        gameHeader.warCapableCastles = rule;
        for (int mode = routeOwnOrTreaty; mode <= routeAnyOwner; ++mode) {
            for (int from : all) {
                int32_t crossed[kRouteVisitedFlags];
                MarkCrossedCastles(own_, from, mode, crossed);
                for (int to : all) {
                    EXPECT_EQ(IsCastleReachableThrough(crossed, own_, from, to, mode),
                              IsCastleReachable(own_, from, to, mode))
                        << "from " << from << " to " << to << ", mode " << mode << ", war-capable rule " << rule;
                }
            }
        }
    }
}

}  // namespace
