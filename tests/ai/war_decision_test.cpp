// The computer going to war: which castles may attack, the castle each one
// aims at, the draw against ambition, friendship and the game's rules, the
// launch through the army composition, and a masterless person seizing his
// empty home castle.
#include "ai/war_decision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ai/person_turn.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "tests/driver/computer_play.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "tests/driver/checked_world_test.h"
#include "tests/driver/world_invariants.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"

namespace {

using testing_support::TestWorld;

const int kRateNormal = 0;
const int kRateLow = 1;
const int kRateHigh = 2;

// The first seed whose first draw of rand() % range gives value.
uint32_t SeedDrawing(int range, int value) {
    for (uint32_t seed = 1; seed < (1u << 24); ++seed) {
        KitSrand(seed);
        if (KitRand() % range == value) return seed;
    }
    ADD_FAILURE() << "no seed draws " << value << " of " << range;
    return 0;
}

bool Launched() { return uiState.mainState == GameState::enemyAttack; }

// 鷹森's daimyo in 鷹森城, which meets every condition for war, and 白浜城
// of 白浜 at the end of a road from it. The rules make war certain once a
// castle is ready: ambition 10, no friendship, a high COM戦闘率 at advanced.
struct WarFront {
    WarFront() {
        own = world.AddHouse("鷹森");
        rival = world.AddHouse("白浜");
        home = world.AddCastle(own, scaleHuge, 100, 100, "鷹森城");
        foe = world.AddCastle(rival, scaleMedium, 300, 100, "白浜城");
        world.Link(home, foe);
        lord = world.AddPerson(own, home, statusDaimyo);
        persons[lord].ambition = 10;
        persons[lord].actionPoints = 20;
        Castle& c = castles[home];
        c.policy = policyFree;
        c.troops = c.totalTroops = 8000;
        c.gold = 5000;
        c.reservedGold = 0;
        c.provisions = 10000;
        c.publicOrder = c.popularSupport = 120;
        c.commerce = 1000;
        c.agriculture = 2000;
        c.defense = 1000;
        castles[foe].troops = castles[foe].totalTroops = 1000;
        gameHeader.turnsElapsed = 5;
        gameHeader.difficulty = difficultyAdvanced;
        gameHeader.comAttackRate = kRateHigh;
        uiState.actingPerson = lord;
        uiState.actingHouse = own;
        uiState.selectedCastle = home;
        uiState.mainState = GameState::strategyTurn;
    }
    TestWorld world;
    int own = 0, rival = 0, home = 0, foe = 0, lord = 0;
};

TEST(WarDecision, TheThresholdWeighsAmbitionFriendshipTheRateAndTheDifficulty) {
    struct Case {
        int ambition, friendship, rate, difficulty;
        int d;
    };
    const Case cases[] = {
        {5, 50, kRateNormal, difficultyIntermediate, 6500},
        {1, 200, kRateNormal, difficultyIntermediate, -2000},
        {1, 200, kRateLow, difficultyIntermediate, -666},
        {1, 200, kRateHigh, difficultyIntermediate, 6000},
        {5, 50, kRateHigh, difficultyIntermediate, 13000},
        {10, 0, kRateLow, difficultyIntermediate, 3000},
        {10, 0, kRateLow, difficultyBeginner, 1500},
        {10, 0, kRateLow, difficultyAdvanced, 4500},
        {10, 0, kRateNormal, difficultyAdvanced, 19500},
        {1, 150, kRateNormal, difficultyBeginner, -250},
        {2, 101, kRateNormal, difficultyAdvanced, 2955},
        // Out of their ranges, ambition and friendship count as their nearest bound.
        {0, 250, kRateNormal, difficultyIntermediate, -2000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WarDrawThreshold(c.ambition, c.friendship, c.rate, c.difficulty), c.d)
            << "ambition " << c.ambition << ", friendship " << c.friendship << ", rate " << c.rate
            << ", difficulty " << c.difficulty;
    }
}

TEST(WarDecision, TheArmyMarchesWhenTheDrawReachesTheThresholdAndNotOneAbove) {
    struct Case {
        const char* what;
        bool unowned;
        int ambition, friendship, rate;
        int d;
    };
    const Case cases[] = {
        {"an owned target at normal rate", false, 5, 50, kRateNormal, 6500},
        {"an unowned target, its friendship read from the row of house 0", true, 1, 200, kRateHigh, 6000},
    };
    for (const Case& c : cases) {
        for (int draw : {c.d, c.d + 1}) {
            WarFront f;
            gameHeader.difficulty = difficultyIntermediate;
            gameHeader.comAttackRate = c.rate;
            persons[f.lord].ambition = c.ambition;
            const int owner = c.unowned ? 0 : f.rival;
            castles[f.foe].house = owner;
            houseRelations[f.own][owner].friendship = c.friendship;
            const int gold = castles[f.home].gold;
            KitSrand(SeedDrawing(17000, draw));
            const int marched = DrawWarDecision(f.foe);
            const bool expected = draw == c.d;
            EXPECT_EQ(marched, expected ? 1 : 0) << c.what << ", draw " << draw;
            EXPECT_EQ(Launched(), expected) << c.what << ", draw " << draw;
            EXPECT_EQ(warState.battleCastle, expected ? f.foe : 0) << c.what << ", draw " << draw;
            if (!expected) {
                EXPECT_EQ(castles[f.home].gold, gold) << c.what;
            }
        }
    }
}

TEST(WarDecision, OnlyACastleMeetingEveryConditionGoesToWar) {
    struct Case {
        const char* what;
        void (*change)(WarFront&);
        bool goes;
    };
    const Case cases[] = {
        {"every condition met", [](WarFront&) {}, true},
        {"7999 total troops", [](WarFront& f) { castles[f.home].totalTroops = 7999; }, false},
        {"free gold 4999", [](WarFront& f) { castles[f.home].gold = 9999, castles[f.home].reservedGold = 5000; },
         false},
        {"9999 provisions", [](WarFront& f) { castles[f.home].provisions = 9999; }, false},
        {"public order 119", [](WarFront& f) { castles[f.home].publicOrder = 119; }, false},
        {"popular support 119", [](WarFront& f) { castles[f.home].popularSupport = 119; }, false},
        {"developing, commerce 999", [](WarFront& f) { castles[f.home].commerce = 999; }, false},
        {"developing, agriculture 1999", [](WarFront& f) { castles[f.home].agriculture = 1999; }, false},
        {"developing, defence 999", [](WarFront& f) { castles[f.home].defense = 999; }, false},
        {"fully developed, no floors",
         [](WarFront& f) {
             Castle& c = castles[f.home];
             c.developmentRoom = 0;
             c.commerce = c.agriculture = c.defense = 0;
         },
         true},
        {"19 action points at home", [](WarFront& f) { persons[f.lord].actionPoints = 19; }, false},
        {"29 action points away from home",
         [](WarFront& f) {
             persons[f.lord].homeCastle = f.world.AddCastle(f.own, scaleSmall, 900, 900);
             persons[f.lord].actionPoints = 29;
         },
         false},
        {"30 action points away from home",
         [](WarFront& f) {
             persons[f.lord].homeCastle = f.world.AddCastle(f.own, scaleSmall, 900, 900);
             persons[f.lord].actionPoints = 30;
         },
         true},
        {"policy manual", [](WarFront& f) { castles[f.home].policy = policyManual; }, false},
        {"policy defend", [](WarFront& f) { castles[f.home].policy = policyDefend; }, false},
        {"policy transport", [](WarFront& f) { castles[f.home].policy = policyTransport; }, false},
    };
    for (const Case& c : cases) {
        WarFront f;
        ASSERT_GT(castles[f.home].developmentRoom, 0) << "the castle must still be developing";
        c.change(f);
        KitSrand(7);
        DecideWarAi();
        EXPECT_EQ(Launched(), c.goes) << c.what;
        EXPECT_EQ(persons[f.lord].actedThisTurn, 0) << c.what;
    }
}

TEST(WarDecision, TheFirstTurnEndsTheTacticsTurnBelowAdvancedDifficulty) {
    struct Case {
        int turnsElapsed, difficulty;
        bool endsTurn;
    };
    const Case cases[] = {
        {0, difficultyBeginner, true},
        {0, difficultyIntermediate, true},
        {0, difficultyAdvanced, false},
        {1, difficultyIntermediate, false},
    };
    for (const Case& c : cases) {
        WarFront f;
        gameHeader.turnsElapsed = c.turnsElapsed;
        gameHeader.difficulty = c.difficulty;
        DecideWarAi();
        const std::string what =
            "turn " + std::to_string(c.turnsElapsed) + ", difficulty " + std::to_string(c.difficulty);
        EXPECT_EQ(uiState.mainState, c.endsTurn ? GameState::nextTurn : GameState::enemyAttack) << what;
        EXPECT_EQ(persons[f.lord].actedThisTurn, c.endsTurn ? 1 : 0) << what;
    }
}

TEST(WarDecision, AMuchStrongerTargetIsAttackedOnlyFromALargeCastle) {
    struct Case {
        int own, target;
        bool goes;
    };
    const Case cases[] = {
        {8000, 10320, true},    // 129 %
        {8000, 10321, false},   // 130 % taken upwards
        {14999, 19499, false},
        {15000, 30000, true},
    };
    for (const Case& c : cases) {
        WarFront f;
        castles[f.home].troops = castles[f.home].totalTroops = c.own;
        castles[f.home].provisions = 30000;  // rice for the largest army
        castles[f.foe].totalTroops = c.target;
        DecideWarAi();
        EXPECT_EQ(Launched(), c.goes) << c.own << " against " << c.target;
    }
}

// The house of 岩倉 in 岩倉城 at (0, 0), looking for a castle to attack.
class WarTargetTest : public testing_support::CheckedWorldTest {
protected:
    void SetUp() override {
        own_ = world_.AddHouse("岩倉");
        home_ = world_.AddCastle(own_, scaleLarge, 0, 0, "岩倉城");
        for (int i = 0; i < 3; ++i) others_[i] = world_.AddHouse();
    }
    // A castle of the house at distance dist, with its troops; a direct road
    // from 岩倉城, or else reached through a castle of 岩倉's own.
    int Castle(int house, int dist, int troops, bool road = true) {
        const int c = world_.AddCastle(house, scaleMedium, dist, 0);
        castles[c].totalTroops = troops;
        if (road) {
            world_.Link(home_, c);
        } else {
            const int own = world_.AddCastle(own_, scaleSmall, 5000, 5000);
            world_.Link(home_, own);
            world_.Link(own, c);
        }
        return c;
    }
    int Target() { return FindWarTarget(own_, home_); }
    // An empty world again, for the next case of a table.
    void Rebuild() {
        world_ = TestWorld();
        SetUp();
    }

    TestWorld world_;
    int own_ = 0, home_ = 0;
    int others_[3] = {};
};

TEST_F(WarTargetTest, AReachableUnownedCastleIsTakenAtOnceWhereverItLies) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    Castle(others_[0], 10, 100);
    const int unowned = Castle(0, 900, 9000, false);
    Castle(others_[1], 5, 100);
    EXPECT_EQ(Target(), unowned);
}

TEST_F(WarTargetTest, AnUnownedCastleFirstInTheOrderEndsTheSearch) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    const int unowned = Castle(0, 900, 9000);
    Castle(others_[0], 10, 100);
    EXPECT_EQ(Target(), unowned);
}

TEST_F(WarTargetTest, TheNearerCastleWinsAndAFartherOneIsPassedOverHoweverWeak) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    const int near = Castle(others_[0], 10, 1000);
    Castle(others_[1], 20, 10);
    EXPECT_EQ(Target(), near);
}

TEST_F(WarTargetTest, ADirectRoadBeatsANearerCastleWithoutOne) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    const int road = Castle(others_[0], 50, 1000);
    Castle(others_[1], 10, 100, false);
    EXPECT_EQ(Target(), road);
}

TEST_F(WarTargetTest, ACastleOnADirectRoadReplacesATargetReachedOnlyThroughOwnCastles) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    Castle(others_[0], 50, 100, false);
    const int road = Castle(others_[1], 40, 5000);
    EXPECT_EQ(Target(), road);
}

TEST_F(WarTargetTest, BetweenCastlesOfLikeStrengthTheLessLikedOwnerOrTheAimedAtHouseIsChosen) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    struct Case {
        const char* what;
        int troops;          // of the later castle; the first holds 1000
        int friendshipFirst, friendshipLater;
        int aim;             // 0 none, 1 the first's owner, 2 the later's
        bool laterWins;
    };
    const Case cases[] = {
        {"84 % is weaker", 840, 50, 50, 0, true},
        {"85 %, liked alike", 841, 50, 50, 0, false},
        {"115 %, less liked", 1150, 50, 49, 0, true},
        {"115 %, liked more", 1150, 50, 51, 0, false},
        {"116 %, less liked", 1151, 50, 0, 0, false},
        {"liked alike, its owner aimed at", 1000, 50, 50, 2, true},
        {"liked alike, the first's owner aimed at", 1000, 50, 50, 1, false},
        {"liked more, its owner aimed at", 1000, 50, 60, 2, true},
    };
    for (const Case& c : cases) {
        Rebuild();
        const int first = Castle(others_[0], 20, 1000);
        const int later = Castle(others_[1], 20, c.troops);
        houseRelations[own_][others_[0]].friendship = c.friendshipFirst;
        houseRelations[own_][others_[1]].friendship = c.friendshipLater;
        houses[own_].targetHouse = c.aim == 0 ? 0 : others_[c.aim - 1];
        EXPECT_EQ(Target(), c.laterWins ? later : first) << c.what;
    }
}

TEST_F(WarTargetTest, WhenFriendshipDecidesTheFormerTargetsDistanceStays) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    struct Case {
        const char* what;
        int secondTroops;
        bool thirdWins;
    };
    // The first at 10, the second at 5, the third at 8 and far the weakest.
    const Case cases[] = {
        {"the second won by friendship: 10 stays the bound", 1000, true},
        {"the second won by weakness: 5 is the bound", 800, false},
    };
    for (const Case& c : cases) {
        Rebuild();
        Castle(others_[0], 10, 1000);
        const int second = Castle(others_[1], 5, c.secondTroops);
        const int third = Castle(others_[2], 8, 100);
        houseRelations[own_][others_[0]].friendship = 100;
        houseRelations[own_][others_[1]].friendship = 50;
        houseRelations[own_][others_[2]].friendship = 100;
        EXPECT_EQ(Target(), c.thirdWins ? third : second) << c.what;
    }
}

TEST_F(WarTargetTest, TreatyHousesAndCastlesBeyondHostileOnesAreNeverTargets) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    const int ally = others_[0];
    houseRelations[own_][ally].treaty = treatyAlliance;
    const int allied = Castle(ally, 5, 10);
    const int hostile = Castle(others_[1], 50, 1000);
    // An empty castle behind the hostile one: the road runs through it.
    const int behind = world_.AddCastle(0, scaleSmall, 60, 0);
    world_.Link(hostile, behind);
    EXPECT_EQ(Target(), hostile);
    // Behind a treaty partner's castle the road is open.
    const int open = world_.AddCastle(0, scaleSmall, 70, 0);
    world_.Link(allied, open);
    EXPECT_EQ(Target(), open);
}

// A castle no road reaches is no candidate at all, wherever it stands in the
// order: it never becomes the target, and neither its distance nor its
// strength keeps a reachable castle from becoming it. Nearer and far weaker,
// it would take the target's place from a castle reached only through
// another, were it a candidate.
TEST_F(WarTargetTest, ACastleNoRoadReachesNeitherBecomesNorBarsTheTarget) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    struct Case {
        const char* what;
        bool unreachableFirst, directRoad;
    };
    for (const Case& c : {Case{"the unreachable castle first", true, true},
                          Case{"the unreachable castle later", false, true},
                          Case{"the unreachable castle later, the target reached through another", false, false}}) {
        Rebuild();
        auto unreachable = [&] {
            const int k = world_.AddCastle(others_[0], scaleMedium, 5, 0);
            castles[k].totalTroops = 10;
            return k;
        };
        if (c.unreachableFirst) unreachable();
        const int reachable = Castle(others_[1], 90, 5000, c.directRoad);
        if (!c.unreachableFirst) unreachable();
        EXPECT_EQ(Target(), reachable) << c.what;
    }
}

TEST_F(WarTargetTest, ABadTargetHouseCountsAsNone) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    const int first = Castle(others_[0], 20, 1000);
    Castle(others_[1], 20, 1000);
    for (int bad : {-1, kLastHouse + 1, 1 << 30}) {
        houses[own_].targetHouse = bad;
        EXPECT_EQ(Target(), first) << "target house " << bad;
    }
}

// 野分 is masterless, living in an empty castle nobody owns.
struct Drifter {
    Drifter() {
        castle = world.AddCastle(0, scaleSmall, 40, 40, "野分城");
        castles[castle].troops = castles[castle].totalTroops = 0;
        person = world.AddPerson(0, castle, statusMasterless);
        persons[person].ambition = 10;
        persons[person].archetype = Archetype::allRounder;
        gameHeader.noSexDistinction = 0;
        uiState.actingPerson = person;
        uiState.actingHouse = 0;
        uiState.mainState = GameState::strategyTurn;
    }
    TestWorld world;
    int castle = 0, person = 0;
};

TEST(RoninTactics, AnAmbitiousMasterlessPersonSeizesHisEmptyHomeCastleWhenTheDrawIsBelow500) {
    for (int draw : {0, 499, 500}) {
        Drifter d;
        KitSrand(SeedDrawing(5000, draw));
        RunRoninTacticsTurn();
        const bool seized = draw < 500;
        EXPECT_EQ(uiState.selectedCastle, d.castle);
        EXPECT_EQ(Launched(), seized) << "draw " << draw;
        EXPECT_EQ(persons[d.person].status, seized ? statusDaimyo : statusMasterless) << "draw " << draw;
        if (seized) {
            EXPECT_EQ(warState.battleCastle, d.castle);
        }
    }
}

TEST(RoninTactics, OthersNeverTryAndDrawNothing) {
    struct Case {
        const char* what;
        void (*change)(Drifter&);
        bool seizes;
    };
    const Case cases[] = {
        {"an administrator", [](Drifter& d) { persons[d.person].archetype = Archetype::administrator; }, false},
        {"a fighter", [](Drifter& d) { persons[d.person].archetype = Archetype::fighter; }, false},
        {"an agent", [](Drifter& d) { persons[d.person].archetype = Archetype::agent; }, false},
        {"ambition 6", [](Drifter& d) { persons[d.person].ambition = 6; }, false},
        {"ambition 7", [](Drifter& d) { persons[d.person].ambition = 7; }, true},
        {"a woman under 女区別", [](Drifter& d) { persons[d.person].sex = sexFemale; }, false},
        {"a woman where the sexes are alike",
         [](Drifter& d) {
             persons[d.person].sex = sexFemale;
             gameHeader.noSexDistinction = 1;
         },
         true},
        {"a castle with one soldier", [](Drifter& d) { castles[d.castle].totalTroops = 1; }, false},
        {"a castle with a lord",
         [](Drifter& d) { castles[d.castle].lord = d.world.AddPerson(0, d.castle, statusMasterless); }, false},
        {"a home castle outside the table", [](Drifter& d) { persons[d.person].homeCastle = kLastCastle + 5; },
         false},
        {"a home castle not on the map", [](Drifter& d) { castles[d.castle].exists = 0; }, false},
    };
    const uint32_t seed = SeedDrawing(5000, 0);
    for (const Case& c : cases) {
        Drifter d;
        c.change(d);
        KitSrand(seed);
        const int first = KitRand();
        KitSrand(seed);
        RunRoninTacticsTurn();
        EXPECT_EQ(Launched(), c.seizes) << c.what;
        EXPECT_EQ(persons[d.person].status, c.seizes ? statusDaimyo : statusMasterless) << c.what;
        // Whoever never tries leaves the generator where it stood.
        if (!c.seizes) {
            EXPECT_EQ(KitRand(), first) << c.what;
        }
    }
}

// The person whose computer turns the scenario test watches: how many of
// them ran, and the main state and acted flag the last one left.
struct WatchedTurns {
    int person = 0;
    int runs = 0;
    int endState = 0;
    int acted = 0;
};
WatchedTurns watched;

void RunTurnWatched() {
    if (uiState.actingPerson != watched.person) {
        testing_support::RunPersonTurnHeadless();
        return;
    }
    RunComputerPersonTurn();
    ++watched.runs;
    watched.endState = uiState.mainState;
    watched.acted = persons[watched.person].actedThisTurn;
}

// Scenario 3 of the sample world, seeded, with a masterless player who takes
// no part: a computer daimyo's border castle is made ready for war.
TEST(WarDecisionScenario, AComputerDaimyoAttacksTheBattleRunsUnseenAndHisTurnRunsAgainToItsEnd) {
    testing_support::HeadlessGame game;
    ASSERT_EQ(testing_support::LoadSampleScenario(3), 0) << "the sample world is not built";
    KitSrand(5);
    int player = 0;
    for (int p = 1; p < personLimit && player == 0; ++p) {
        if (persons[p].state == personActive && persons[p].status == statusMasterless) player = p;
    }
    ASSERT_GT(player, 0) << "scenario 3 has no masterless person";
    gameHeader.playerPerson = player;

    // The first daimyo with a directly ruled castle on a road to a house without treaty.
    int daimyo = 0, border = 0, foe = 0;
    for (int h = 1; h <= kLastHouse && daimyo == 0; ++h) {
        const int head = houses[h].head;
        if (head <= 0 || !IsValidPersonId(head) || persons[head].status != statusDaimyo || persons[head].house != h) {
            continue;
        }
        for (int c = 1; c <= kLastCastle && daimyo == 0; ++c) {
            const Castle& k = castles[c];
            if (!IsCastleOnMap(c) || k.house != h || k.corpsCommander != 0 || (k.lord != 0 && k.lord != head)) continue;
            for (int t = 1; t <= kLastCastle && daimyo == 0; ++t) {
                const int owner = castles[t].house;
                if (!IsCastleOnMap(t) || castleLinks[c][t] == 0 || owner == h || owner <= 0) continue;
                if (houseRelations[h][owner].treaty != treatyNone) continue;
                daimyo = head, border = c, foe = t;
            }
        }
    }
    ASSERT_GT(daimyo, 0) << "scenario 3 has no daimyo on a hostile border";
    const int house = persons[daimyo].house;
    houseRelations[house][castles[foe].house].friendship = 0;
    persons[daimyo].ambition = 10;
    persons[daimyo].actionPoints = 200;
    Castle& c = castles[border];
    c.troops = 12000;
    c.gold = 5000;  // the army's pay leaves too little for a second war from here
    c.reservedGold = 0;
    c.provisions = 30000;
    c.publicOrder = c.popularSupport = 200;
    c.commerce = c.agriculture = c.defense = 5000;
    ClampCastleValues(border);
    castles[foe].troops = 500;
    testing_support::RecountWorld();
    ASSERT_EQ(testing_support::CheckWorldInvariants(), "") << "the world was not sound before the war";
    gameHeader.turnsElapsed = 1;
    gameHeader.difficulty = difficultyIntermediate;
    gameHeader.comAttackRate = kRateHigh;
    gameHeader.phase = phaseTactics;
    uiState.actingPerson = daimyo;
    uiState.mainState = GameState::strategyTurn;
    watched = WatchedTurns{daimyo};
    SetStateHandler(GameState::strategyTurn, RunTurnWatched);

    ASSERT_EQ(RunMainLoopPass(), 0);
    ASSERT_EQ(watched.endState, GameState::enemyAttack) << "the ready castle did not attack";
    EXPECT_EQ(watched.acted, 0);
    EXPECT_EQ(warState.attackerHouse, house);
    EXPECT_EQ(warState.background, 1) << "a battle between computer houses is not shown";
    // A castle set to defend while the battle runs is free again only if his
    // turn starts over from its first step.
    castles[border].policy = policyDefend;

    for (int pass = 0; pass < 200000 && watched.endState != GameState::nextTurn; ++pass) {
        ASSERT_EQ(uiState.quitFlag, 0);
        ASSERT_LT(uiState.mainState, GameState::playerDeathEnding);
        ASSERT_EQ(RunMainLoopPass(), 0);
    }
    ASSERT_EQ(watched.endState, GameState::nextTurn) << "his turn did not end";
    EXPECT_GE(watched.runs, 2) << "the battle did not hand his turn back";
    EXPECT_EQ(watched.acted, 1);
    EXPECT_EQ(castles[border].policy, policyFree);
    // A computer lord's transports leave the castles' totals to the recount
    // every lord's turn begins with; the next one's is done here.
    RecountCastlePersonnel();
    RecomputeHouseTotals();
    CountPersonsPerHouse();
    EXPECT_EQ(testing_support::CheckWorldInvariants(), "");
}

}  // namespace
