/*
 * Tests for castle request boards. GenerateCastleRequests fills the posted slots of one castle's
 * board in castleRequests. The per-kind generators (extermination, search, escort, goods,
 * delivery) each write a single slot, and PickRequestTargetCastle walks from one castle to a drawn
 * target. The fixture swaps out the global itemDefs catalogue so that each test lists only the
 * items it needs. Every test builds its world through TestWorld and calls KitSrand before each
 * generator. Many tests loop over seeds to check properties that must hold for every draw, and to
 * check that each expected outcome appears at least once.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "kit/kit.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/castle_requests.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace {

using testing_support::PersonTraits;
using testing_support::TestWorld;

// The request tests own the item catalogue for their run and give it back.
class CastleRequests : public ::testing::Test {
protected:
    // The catalogue must be copied before it is cleared. TearDown restores it, so later tests see
    // the original items.
    void SetUp() override {
        for (int i = 0; i < kItemSlots; ++i) saved_[i] = itemDefs[i];
        for (int i = 0; i < kItemSlots; ++i) itemDefs[i] = ItemDef{};
    }
    void TearDown() override {
        for (int i = 0; i < kItemSlots; ++i) itemDefs[i] = saved_[i];
    }

private:
    // Holds the whole catalogue for the length of one test.
    ItemDef saved_[kItemSlots];
};

// A castle at each x, every neighbour joined by a road.
void AddRoadOfCastles(TestWorld& world, int house, int count, int spacing) {
    // previous starts at 0 so the first castle gets no road. Every later castle is linked only to
    // the one before it. For example, count 3 with spacing 450 gives castles at x 0, 450 and 900
    // with roads 1–2 and 2–3.
    int previous = 0;
    for (int i = 0; i < count; ++i) {
        int castle = world.AddCastle(house, scaleMedium, i * spacing, 0);
        if (previous > 0) world.Link(previous, castle);
        previous = castle;
    }
}

// ---------------------------------------------------------------------------
// The board
// ---------------------------------------------------------------------------

TEST_F(CastleRequests, EveryKindIsPostedAndTheOtherSlotsAreLeftAlone) {
    // Items 1..198 are grade-2 weapons priced 500. Four castles 300 apart form a road, with a
    // daimyo at castle 2, so every kind has something to draw on.
    TestWorld world;
    for (int i = 1; i <= 198; ++i) {
        itemDefs[i].kind = itemWeapon;
        itemDefs[i].grade = 2;
        itemDefs[i].price = 500;
    }
    int house = world.AddHouse();
    AddRoadOfCastles(world, house, 4, 300);
    world.AddPerson(house, 2, statusDaimyo);
    const int board = 1;
    std::set<int> kinds;
    // Each seed first fills every slot with a goods request paying 99 and marks the reserved
    // fields. Afterwards, the posted slots must hold a valid kind from this board and keep their
    // reserved values. The slots past kPostedRequests must still hold the prefill, so the
    // generator may touch neither.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        for (int slot = 0; slot < kCastleRequestSlots; ++slot) {
            castleRequests[board][slot].kind = requestGoods;
            castleRequests[board][slot].rewardGold = 99;
            castleRequests[board][slot].reserved10 = 10 + slot;
            castleRequests[board][slot].reserved11 = 20 + slot;
        }
        KitSrand(seed);
        GenerateCastleRequests(board);
        for (int slot = 0; slot < kPostedRequests; ++slot) {
            const CastleRequest& r = castleRequests[board][slot];
            EXPECT_GE(r.kind, requestEmpty);
            EXPECT_LE(r.kind, requestDelivery);
            if (r.kind != requestEmpty) {
                EXPECT_EQ(r.originCastle, board);
            }
            EXPECT_EQ(r.reserved10, 10 + slot);
            EXPECT_EQ(r.reserved11, 20 + slot);
            kinds.insert(r.kind);
        }
        for (int slot = kPostedRequests; slot < kCastleRequestSlots; ++slot) {
            EXPECT_EQ(castleRequests[board][slot].kind, requestGoods);
            EXPECT_EQ(castleRequests[board][slot].rewardGold, 99);
        }
    }
    // Across the 40 seeds, each of the five kinds must have been posted at least once.
    for (int kind : {requestExtermination, requestSearch, requestEscort, requestGoods, requestDelivery}) {
        EXPECT_EQ(kinds.count(kind), 1u) << "kind " << kind;
    }
}

TEST_F(CastleRequests, AKindThatFindsNothingLeavesItsSlotEmpty) {
    // No item, no other castle, nobody else in play: only exterminations and goods.
    TestWorld world;
    // A lone castle with one daimyo and an empty catalogue. Searches, escorts and deliveries find
    // nothing, so their slots must come out empty with zero gold.
    int house = world.AddHouse();
    int castle = world.AddCastle(house);
    world.AddPerson(house, castle, statusDaimyo);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // Slot 0 is set to a search before each run, so a stale kind left in place would fail the
        // check below.
        castleRequests[castle][0].kind = requestSearch;
        KitSrand(seed);
        GenerateCastleRequests(castle);
        for (int slot = 0; slot < kPostedRequests; ++slot) {
            const CastleRequest& r = castleRequests[castle][slot];
            EXPECT_TRUE(r.kind == requestEmpty || r.kind == requestExtermination || r.kind == requestGoods)
                << "kind " << r.kind;
            if (r.kind == requestEmpty) {
                EXPECT_EQ(r.rewardGold, 0);
            }
        }
    }
}

TEST_F(CastleRequests, ACastleOutsideTheTableGetsNoBoard) {
    // Castle ids 0, -1 and kCastleSlots and slot index kCastleRequestSlots all lie outside the
    // tables. The goods entry planted at board 0 must survive all four calls unchanged.
    TestWorld world;
    castleRequests[0][0].kind = requestGoods;
    GenerateCastleRequests(0);
    GenerateCastleRequests(-1);
    GenerateCastleRequests(kCastleSlots);
    GenerateGoodsRequest(1, kCastleRequestSlots);
    EXPECT_EQ(castleRequests[0][0].kind, requestGoods);
}

// ---------------------------------------------------------------------------
// The kinds
// ---------------------------------------------------------------------------

struct GangCase {
    // The foe ids expected in target through target4, with 0 for an unused place.
    int32_t foes[4];
    int32_t level;
    // The lowest reward. A posted reward may lie anywhere from this value to this value plus 100.
    int32_t goldBase;
    int32_t fame;
};

TEST_F(CastleRequests, AnExterminationPostsOneOfTheKnownGangs) {
    // The eleven gangs a posted extermination may match. A gang only matches when its foes, level,
    // fame and reward band all agree.
    const GangCase gangs[] = {
        {{2, 2, 2, 0}, 1, 250, 25}, {{3, 2, 2, 0}, 2, 400, 35}, {{4, 2, 2, 0}, 2, 300, 30},
        {{5, 5, 0, 0}, 2, 450, 32}, {{6, 2, 2, 0}, 3, 500, 40}, {{7, 2, 2, 0}, 4, 750, 45},
        {{7, 5, 5, 0}, 5, 900, 50}, {{4, 4, 0, 0}, 2, 400, 35}, {{2, 2, 2, 2}, 1, 300, 25},
        {{3, 2, 2, 2}, 3, 450, 37}, {{9, 0, 0, 0}, 7, 1500, 65},
    };
    TestWorld world;
    int castle = world.AddCastle(world.AddHouse());
    bool ogreSeen = false;
    // Slot 1 is cleared for each of 1000 seeds, so a kind of requestExtermination can only come
    // from this call.
    for (uint32_t seed = 1; seed <= 1000; ++seed) {
        castleRequests[castle][1] = CastleRequest{};
        KitSrand(seed);
        GenerateExterminationRequest(castle, 1);
        const CastleRequest& r = castleRequests[castle][1];
        ASSERT_EQ(r.kind, requestExtermination) << "seed " << seed;
        EXPECT_EQ(r.actionCost, 50);
        EXPECT_EQ(r.originCastle, castle);
        const GangCase* match = nullptr;
        for (const GangCase& g : gangs) {
            if (r.target == g.foes[0] && r.target2 == g.foes[1] && r.target3 == g.foes[2] &&
                r.target4 == g.foes[3] && r.level == g.level && r.rewardFame == g.fame &&
                r.rewardGold >= g.goldBase && r.rewardGold <= g.goldBase + 100) {
                match = &g;
            }
        }
        ASSERT_NE(match, nullptr) << "seed " << seed << ": foes " << r.target << ", level " << r.level;
        // At least one of the 1000 draws must name specialOgre as its first foe.
        if (r.target == specialOgre) ogreSeen = true;
    }
    EXPECT_TRUE(ogreSeen);
}

TEST_F(CastleRequests, ASearchAsksForARealItemThatIsNoMedicineNorASinglePiece) {
    TestWorld world;
    // Every third item is medicine, every fifth has grade 0 and every seventh is unique. Item i
    // costs 10 * i, so a sought item's id must avoid multiples of 3, 5 and 7.
    for (int i = 1; i <= 199; ++i) {
        ItemDef& d = itemDefs[i];
        d.kind = i % 3 == 0 ? itemMedicine : itemArmour;
        d.grade = i % 5 == 0 ? 0 : 4;
        d.unique = i % 7 == 0 ? 1 : 0;
        d.unsold = 1;  // never in a shop, but it may still be sought
        d.price = 10 * i;
    }
    int castle = world.AddCastle(world.AddHouse());
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        castleRequests[castle][0] = CastleRequest{};
        KitSrand(seed);
        GenerateSearchRequest(castle, 0);
        const CastleRequest& r = castleRequests[castle][0];
        ASSERT_EQ(r.kind, requestSearch);
        int item = r.target;
        ASSERT_TRUE(IsValidItemId(item));
        EXPECT_NE(item % 3, 0);
        EXPECT_NE(item % 5, 0);
        EXPECT_NE(item % 7, 0);
        // The reward is 120 % of the price plus 300. For example, item 11 costs 110, giving 132 +
        // 300 = 432.
        EXPECT_EQ(r.rewardGold, 10 * item * 120 / 100 + 300);
        EXPECT_EQ(r.actionCost, 0);
        EXPECT_EQ(r.rewardFame, 10);
        EXPECT_EQ(r.level, 1);
    }
}

TEST_F(CastleRequests, ASearchWithNothingToSeekPostsNothing) {
    // The fixture left the catalogue empty, so no item qualifies and slot 2 must stay empty.
    TestWorld world;
    int castle = world.AddCastle(world.AddHouse());
    KitSrand(3);
    GenerateSearchRequest(castle, 2);
    EXPECT_EQ(castleRequests[castle][2].kind, requestEmpty);
}

TEST_F(CastleRequests, AnEscortIsPaidByTheDistance) {
    TestWorld world;
    // Castles 1000 or more apart would need roads, and these are 450 apart with roads between
    // neighbours. Distances along the road are therefore 450 to castle 2 and 900 to castle 3.
    AddRoadOfCastles(world, world.AddHouse(), 3, 450);  // 1 at 0, 2 at 450, 3 at 900
    int posted = 0;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        castleRequests[1][0] = CastleRequest{};
        KitSrand(seed);
        GenerateEscortRequest(1, 0);
        const CastleRequest& r = castleRequests[1][0];
        // 500 draws among 349 ids may miss both other castles.
        if (r.kind == requestEmpty) continue;
        ++posted;
        ASSERT_EQ(r.kind, requestEscort);
        // For 450 the expected values are gold 325, action cost 45 and level 5. For 900 they are
        // 550, 70 and 10.
        int d = r.target == 2 ? 450 : 900;
        ASSERT_TRUE(r.target == 2 || r.target == 3);
        EXPECT_EQ(r.rewardGold, d / 2 + 100);
        EXPECT_EQ(r.actionCost, d / 18 + 20);
        EXPECT_EQ(r.level, d / 100 + 1);
        EXPECT_EQ(r.rewardFame, 10);
        EXPECT_EQ(r.originCastle, 1);
    }
    // Misses are allowed, but more than 40 of the 50 seeds must post an escort.
    EXPECT_GT(posted, 40);
}

TEST_F(CastleRequests, AnIsolatedCastleNeverPostsAnEscort) {
    TestWorld world;
    int house = world.AddHouse();
    // Distances in these tests are |dx| + |dy|. The second castle is 100 + 80 = 180 away, one more
    // than the 179 that the hop test later accepts.
    int lonely = world.AddCastle(house, scaleMedium, 0, 0);
    world.AddCastle(house, scaleMedium, 100, 80);  // 180 away: no hop
    // This castle is 1000 away with no road, so nothing is reachable from the lonely castle.
    world.AddCastle(house, scaleMedium, 500, 500);
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        KitSrand(seed);
        GenerateEscortRequest(lonely, 0);
        EXPECT_EQ(castleRequests[lonely][0].kind, requestEmpty);
    }
}

TEST_F(CastleRequests, GoodsArePaidALittleAboveTheirValue) {
    // Indexed by target, the goods kind 0..2. pricePerHundred is the value of 100 units; lowest
    // and highest bound the amount in target2.
    const int32_t pricePerHundred[3] = {50, 300, 600};
    const int32_t lowest[3] = {1000, 300, 150};
    const int32_t highest[3] = {3000, 1000, 500};
    TestWorld world;
    int castle = world.AddCastle(world.AddHouse());
    std::set<int> kinds;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        castleRequests[castle][0] = CastleRequest{};
        KitSrand(seed);
        GenerateGoodsRequest(castle, 0);
        const CastleRequest& r = castleRequests[castle][0];
        ASSERT_EQ(r.kind, requestGoods);
        ASSERT_GE(r.target, 0);
        ASSERT_LE(r.target, 2);
        kinds.insert(r.target);
        EXPECT_GE(r.target2, lowest[r.target]);
        EXPECT_LE(r.target2, highest[r.target]);
        // The value counts whole hundreds only. For example, 1000 units of kind 0 are worth 10 *
        // 50 = 500, so the reward must fall between 525 and 550.
        int32_t value = r.target2 / 100 * pricePerHundred[r.target];
        EXPECT_GE(r.rewardGold, value * 105 / 100);
        EXPECT_LE(r.rewardGold, value * 110 / 100);
        EXPECT_EQ(r.actionCost, 0);
        EXPECT_EQ(r.rewardFame, 10);
    }
    // All three goods kinds must appear within 200 seeds.
    EXPECT_EQ(kinds.size(), 3u);
}

TEST_F(CastleRequests, ADeliveryToACastleLordFourHundredAwayPays180Or680WithAnAmbush) {
    TestWorld world;
    int house = world.AddHouse();
    // The two castles are 300 + 100 = 400 apart.
    int here = world.AddCastle(house, scaleMedium, 0, 0);
    int there = world.AddCastle(house, scaleMedium, 300, 100);
    // The player, a dead retainer and an absent one are placed at the target castle, and a daimyo
    // at the origin. All of them are added before firstLord, so a target id at or above firstLord
    // excludes them.
    int player = world.AddPerson(house, there, statusRetainer);
    world.SetPlayer(player);
    world.AddPerson(house, here, statusDaimyo);  // stands where the letter starts
    int dead = world.AddPerson(house, there, statusRetainer);
    persons[dead].injury = injuryDead;
    int gone = world.AddPerson(house, there, statusRetainer);
    persons[gone].state = personAbsent;
    // Enough lords that 1000 draws always find one.
    const int firstLord = world.AddPerson(house, there, statusCastleLord);
    // The 99 further lords are added with house 0. Together with firstLord they make up most of
    // the people who can be drawn.
    for (int i = 1; i < 100; ++i) world.AddPerson(0, there, statusCastleLord);

    bool ambush = false;
    bool quiet = false;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        castleRequests[here][2] = CastleRequest{};
        KitSrand(seed);
        GenerateDeliveryRequest(here, 2);
        const CastleRequest& r = castleRequests[here][2];
        ASSERT_EQ(r.kind, requestDelivery);
        ASSERT_GE(r.target, firstLord) << "never the player, the dead, the absent or those standing here";
        // target2 marks an ambush. An ambushed delivery must pay 680, exactly 500 more than the
        // quiet 180, and both outcomes must show up across the 40 seeds.
        if (r.target2 == 1) {
            EXPECT_EQ(r.rewardGold, 680);
            ambush = true;
        } else {
            EXPECT_EQ(r.target2, 0);
            EXPECT_EQ(r.rewardGold, 180);
            quiet = true;
        }
        EXPECT_EQ(r.rewardFame, 10);
        EXPECT_EQ(r.originCastle, here);
    }
    EXPECT_TRUE(ambush);
    EXPECT_TRUE(quiet);
}

TEST_F(CastleRequests, APlainRetainerIsNeverAmbushed) {
    TestWorld world;
    int house = world.AddHouse();
    int here = world.AddCastle(house, scaleMedium, 0, 0);
    // 100 retainers stand 200 away at the target castle. With only retainers there, target2 must
    // stay 0.
    int there = world.AddCastle(house, scaleMedium, 0, 200);
    for (int i = 0; i < 100; ++i) world.AddPerson(house, there, statusRetainer);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        castleRequests[here][0] = CastleRequest{};
        KitSrand(seed);
        GenerateDeliveryRequest(here, 0);
        const CastleRequest& r = castleRequests[here][0];
        ASSERT_EQ(r.kind, requestDelivery);
        EXPECT_EQ(persons[r.target].location, there);
        EXPECT_EQ(r.target2, 0);
        // With d = 200: (50 + 50) * 110 / 100 = 110 gold.
        EXPECT_EQ(r.rewardGold, (200 / 4 + 50) * 110 / 100);
    }
}

TEST_F(CastleRequests, ADeliveryWithNobodyElsewherePostsNothing) {
    TestWorld world;
    int house = world.AddHouse();
    // The only person stands at the origin, so no addressee can be found.
    int here = world.AddCastle(house);
    world.AddPerson(house, here, statusDaimyo);
    KitSrand(8);
    GenerateDeliveryRequest(here, 0);
    EXPECT_EQ(castleRequests[here][0].kind, requestEmpty);
}

// ---------------------------------------------------------------------------
// Target castle
// ---------------------------------------------------------------------------

TEST_F(CastleRequests, TheWalkReachesNineteenHopsAlongTheRoadAndNoFurther) {
    TestWorld world;
    // The castles are 1000 apart, too far for any hop without a road, so the walk can only follow
    // the road one castle at a time.
    AddRoadOfCastles(world, world.AddHouse(), 25, 1000);
    std::set<int> reached;
    int failed = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        KitSrand(seed);
        int target = PickRequestTargetCastle(1);
        // 0 means the pick failed. Here that happens when the drawn target lies beyond castle 20,
        // which is 19 hops from castle 1.
        if (target == 0) {
            ++failed;
            continue;
        }
        reached.insert(target);
    }
    EXPECT_GT(failed, 0) << "castles 21 to 25 lie beyond 19 hops";
    EXPECT_EQ(reached.count(20), 1u);
    EXPECT_EQ(reached.count(2), 1u);
    EXPECT_EQ(*reached.begin(), 2);
    EXPECT_EQ(*reached.rbegin(), 20);
}

TEST_F(CastleRequests, ACastleCloserThan180IsOneHopWithoutARoad) {
    TestWorld world;
    int house = world.AddHouse();
    // near is 100 + 79 = 179 from origin, so it can be reached without a road. beyond can only be
    // reached through near.
    int origin = world.AddCastle(house, scaleMedium, 0, 0);
    int near = world.AddCastle(house, scaleMedium, 100, 79);
    int beyond = world.AddCastle(house, scaleMedium, 200, 158);  // 179 from near, 358 from origin
    std::set<int> reached;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        KitSrand(seed);
        reached.insert(PickRequestTargetCastle(origin));
    }
    // 0 only when the draw misses both.
    reached.insert(0);
    // The 0 added above keeps the comparison from depending on whether any seed happened to fail.
    EXPECT_EQ(reached, (std::set<int>{0, near, beyond}));
}

TEST_F(CastleRequests, TheWalkStepsToTheNeighbourNearestTheTarget) {
    // From 1, roads lead to 2 (a dead end nearer to 4) and 3 (on the way to
    // 4 but farther from it): the greedy walk takes 2 and is stuck going back
    // and forth between 1 and 2.
    TestWorld world;
    int house = world.AddHouse();
    // The goal is 3000 + 3000 from origin. deadEnd, at 500 + 1500 from the goal, is nearer to it
    // than detour at 3000 + 0, so a walk toward the goal leaves through deadEnd.
    int origin = world.AddCastle(house, scaleMedium, 0, 0);
    int deadEnd = world.AddCastle(house, scaleMedium, 2500, 1500);  // 2000 from the goal
    int detour = world.AddCastle(house, scaleMedium, 0, 3000);      // 3000 from the goal
    int goal = world.AddCastle(house, scaleMedium, 3000, 3000);
    world.Link(origin, deadEnd);
    world.Link(origin, detour);
    world.Link(detour, goal);
    std::set<int> reached;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        KitSrand(seed);
        reached.insert(PickRequestTargetCastle(origin));
    }
    // detour is still reached when it is the drawn target itself, but the goal never is.
    EXPECT_EQ(reached, (std::set<int>{0, deadEnd, detour}));
}

TEST_F(CastleRequests, AnOnlyCastleHasNoTarget) {
    TestWorld world;
    // With no other castle, there is nothing to draw. Out-of-range origins -1 and kCastleSlots
    // must also give 0.
    int castle = world.AddCastle(world.AddHouse());
    KitSrand(4);
    EXPECT_EQ(PickRequestTargetCastle(castle), 0);
    EXPECT_EQ(PickRequestTargetCastle(-1), 0);
    EXPECT_EQ(PickRequestTargetCastle(kCastleSlots), 0);
}

}  // namespace
