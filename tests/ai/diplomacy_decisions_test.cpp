// The computer daimyo's diplomacy: when he may act at all, which houses he
// asks to submit, to ally, to marry, which pact he breaks, what a proposal
// that cannot win becomes, what an aid request asks for and who goes as
// envoy.
#include <gtest/gtest.h>

#include "ai/diplomacy_decisions.h"
#include "battle/castle_routes.h"
#include "diplomacy/diplomacy.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "tests/driver/checked_world_test.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/person.h"

namespace {

using testing_support::TestWorld;

// 鷹森 (the acting daimyo, in 霜月城) borders 葦原 and 楓谷; nobody is the
// player. Both neighbours' heads sit in their own castles.
class DiplomacyDecisionsTest : public testing_support::CheckedWorldTest {
protected:
    void SetUp() override {
        KitSrand(11);
        own_ = world_.AddHouse("鷹森");
        other_ = world_.AddHouse("葦原");
        third_ = world_.AddHouse("楓谷");
        seat_ = world_.AddCastle(own_, scaleLarge, 0, 0, "霜月城");
        otherSeat_ = world_.AddCastle(other_, scaleLarge, 40, 0, "蘆城");
        thirdSeat_ = world_.AddCastle(third_, scaleLarge, 0, 40, "楓城");
        world_.Link(seat_, otherSeat_);
        world_.Link(seat_, thirdSeat_);
        daimyo_ = world_.AddPerson(own_, seat_, statusDaimyo, {.politics = 80});
        otherHead_ = world_.AddPerson(other_, otherSeat_, statusDaimyo);
        thirdHead_ = world_.AddPerson(third_, thirdSeat_, statusDaimyo);
        for (int c : {seat_, otherSeat_, thirdSeat_}) {
            castles[c].gold = 50000;
            castles[c].provisions = 100000;
        }
        for (int h : {own_, other_, third_}) houses[h].castleCount = 1;
        persons[daimyo_].actionPoints = 300;
        uiState.actingPerson = daimyo_;
        uiState.actingHouse = own_;
        uiState.selectedCastle = seat_;
        table_ = HouseNeighbourTable{};
        BuildHouseNeighbourTable(table_, own_);
    }

    void Relation(int other, int treaty, int friendship) {
        houseRelations[own_][other].treaty = treaty;
        houseRelations[own_][other].friendship = friendship;
        houseRelations[other][own_].treaty = treaty == treatyVassal ? treatyLiege
                                             : treaty == treatyLiege ? treatyVassal
                                                                     : treaty;
        houseRelations[other][own_].friendship = friendship;
    }

    // Persons up to the id, masterless in the third house's castle.
    void FillPersonsUpTo(int id) {
        while (world_.AddPerson(0, thirdSeat_, statusMasterless) < id - 1) {
        }
    }

    TestWorld world_;
    HouseNeighbourTable table_{};
    int own_ = 0, other_ = 0, third_ = 0, seat_ = 0, otherSeat_ = 0, thirdSeat_ = 0;
    int daimyo_ = 0, otherHead_ = 0, thirdHead_ = 0;
};

TEST_F(DiplomacyDecisionsTest, TheNeighbourTableKnowsRoadsDistancesAndFellowVassals) {
    partialWorld_ = true;  // the test builds its houses' posts by hand
    const int far = world_.AddHouse("遠江");
    const int farSeat = world_.AddCastle(far, scaleSmall, 300, 200);
    world_.AddPerson(far, farSeat, statusDaimyo);
    const int liege = world_.AddHouse("大樹");
    world_.AddPerson(liege, world_.AddCastle(liege, scaleSmall, 500, 500), statusDaimyo);
    houseRelations[own_][liege].treaty = treatyLiege;
    houseRelations[far][liege].treaty = treatyLiege;
    BuildHouseNeighbourTable(table_, own_);
    EXPECT_EQ(table_.entries[other_].neighbour, 1);
    EXPECT_EQ(table_.entries[other_].distance, 40);
    EXPECT_EQ(table_.entries[far].neighbour, 0);
    EXPECT_EQ(table_.entries[far].distance, 500);
    EXPECT_EQ(table_.entries[far].fellowVassal, 1);
    EXPECT_EQ(table_.entries[third_].fellowVassal, 0);
    EXPECT_EQ(table_.entries[own_].neighbour, 0);
}

// The target house is written only when the daimyo's diplomacy runs.
TEST_F(DiplomacyDecisionsTest, TheDaimyoNeedsTwentyPointsAndNoRuleAgainstDiplomacy) {
    const struct {
        int points, forbidden;
        bool runs;
    } cases[] = {{19, 0, false}, {20, 0, true}, {300, 1, false}, {300, 0, true}};
    for (const auto& c : cases) {
        houses[own_].targetHouse = 99;
        persons[daimyo_].actionPoints = c.points;
        gameHeader.daimyoDiplomacyForbidden = c.forbidden;
        RunDaimyoDiplomacyAi();
        EXPECT_EQ(houses[own_].targetHouse, c.runs ? other_ : 99) << c.points << " points, rule " << c.forbidden;
    }
}

TEST_F(DiplomacyDecisionsTest, TheTargetIsTheSmallestNeighbourAndTreatyPartnersLast) {
    world_.AddCastle(third_, scaleSmall, 0, 80);
    RunDaimyoDiplomacyAi();
    EXPECT_EQ(houses[own_].targetHouse, other_);
    Relation(other_, treatyAlliance, 60);
    houses[own_].targetHouse = 0;
    persons[daimyo_].actionPoints = 300;
    RunDaimyoDiplomacyAi();
    EXPECT_EQ(houses[own_].targetHouse, third_);
}

// One candidate, 葦原: whether a proposal of the kind is issued to it.
TEST_F(DiplomacyDecisionsTest, CandidatesForSubmissionAndAllianceByRatio) {
    const struct {
        const char* what;
        int kind, ownCastles, otherCastles, issued;
    } cases[] = {
        {"submission at 20 %", diplomacySubmission, 100, 20, 1},
        {"submission at 21 %", diplomacySubmission, 100, 21, 0},
        {"submission by a house of 5 castles", diplomacySubmission, 5, 1, 0},
        {"alliance at ratio 199, many castles", diplomacyAlliance, 100, 199, 1},
        {"alliance at ratio 200, many castles", diplomacyAlliance, 100, 200, 0},
        {"alliance at ratio 200, 2 castles", diplomacyAlliance, 1, 2, 1},
        {"alliance at ratio 200, 4 castles", diplomacyAlliance, 2, 4, 0},
        {"alliance at ratio 69", diplomacyAlliance, 100, 69, 0},
    };
    table_.entries[third_].neighbour = 0;
    for (const auto& c : cases) {
        Relation(other_, treatyNone, 40);
        houseRelations[own_][other_].refusalCooldown = 0;
        houses[own_].fame = houses[other_].fame = 1000;
        houses[own_].castleCount = c.ownCastles;
        houses[other_].castleCount = c.otherCastles;
        houses[own_].targetHouse = 0;
        persons[daimyo_].actionPoints = 300;
        EXPECT_EQ(ChooseDiplomaticProposal(table_, c.kind), c.issued) << c.what;
    }
}

// Person 3 never demands the submission of person 62's house, and person 62
// never asks person 3's house to take his as vassal; the other way round
// both may.
TEST_F(DiplomacyDecisionsTest, TheProudPairNeverBowsOneWay) {
    partialWorld_ = true;  // the test makes one person lord of two castles
    FillPersonsUpTo(kProudNeighbour + 1);
    const struct {
        int kind, daimyo, head, issued;
    } cases[] = {
        {diplomacySubmission, kProudDemander, kProudNeighbour, 0},
        {diplomacySubmission, kProudNeighbour, kProudDemander, 1},
        {diplomacyVassalage, kProudNeighbour, kProudDemander, 0},
        {diplomacyVassalage, kProudDemander, kProudNeighbour, 1},
    };
    table_.entries[third_].neighbour = 0;
    for (const auto& c : cases) {
        for (int p : {kProudDemander, kProudNeighbour}) persons[p] = persons[otherHead_];
        persons[c.daimyo].house = own_;
        persons[c.daimyo].location = persons[c.daimyo].homeCastle = seat_;
        persons[c.daimyo].actionPoints = 300;
        persons[c.daimyo].ambition = 1;
        houses[own_].head = c.daimyo;
        houses[other_].head = c.head;
        uiState.actingPerson = c.daimyo;
        Relation(other_, treatyNone, 40);
        houseRelations[own_][other_].refusalCooldown = 0;
        const bool demand = c.kind == diplomacySubmission;
        houses[own_].castleCount = demand ? 10 : 1;
        houses[other_].castleCount = demand ? 1 : 10;
        houses[own_].fame = demand ? 1000 : 0;
        houses[other_].fame = demand ? 0 : 1000;
        EXPECT_EQ(ChooseDiplomaticProposal(table_, c.kind), c.issued) << c.daimyo << " to " << c.head;
    }
}

TEST_F(DiplomacyDecisionsTest, NoPactIsBrokenWhileANeighbourHasNoTreaty) {
    persons[daimyo_].fidelity = 3;
    persons[daimyo_].ambition = 8;
    houses[own_].castleCount = 5;
    Relation(other_, treatyAlliance, 10);
    for (int thirdTreaty : {treatyNone, treatyAlliance}) {
        Relation(third_, thirdTreaty, 100);
        BreakPactsAi(table_);
        EXPECT_EQ(houseRelations[own_][other_].treaty, thirdTreaty == treatyNone ? treatyAlliance : treatyNone)
            << "third house's treaty " << thirdTreaty;
    }
}

// Four allied neighbours of the faithless 鷹森 (10 castles), in id order:
// 葦原 (2 castles, friendship 50), 楓谷 (2, 40), a married house (5, 10) and
// 黒川 (2, 40). A later house takes the choice unless it is married to us
// while the choice is not, owns fewer castles, or is liked better: 黒川,
// the last of the equals, loses its pact.
TEST_F(DiplomacyDecisionsTest, ThePactBrokenIsWithTheLeastLikedUnmarriedLargestThenTheLater) {
    persons[daimyo_].fidelity = 3;
    persons[daimyo_].ambition = 8;
    houses[own_].castleCount = 10;
    const int married = world_.AddHouse("白浜");
    world_.AddPerson(married, world_.AddCastle(married, scaleSmall, 40, 40), statusDaimyo);
    const int last = world_.AddHouse("黒川");
    world_.AddPerson(last, world_.AddCastle(last, scaleSmall, 80, 0), statusDaimyo);
    const struct {
        int house, castles, friendship;
    } allies[] = {{other_, 2, 50}, {third_, 2, 40}, {married, 5, 10}, {last, 2, 40}};
    for (const auto& a : allies) {
        Relation(a.house, treatyAlliance, a.friendship);
        houses[a.house].castleCount = a.castles;
        table_.entries[a.house].neighbour = 1;
    }
    houseRelations[own_][married].married = houseRelations[married][own_].married = 1;
    BreakPactsAi(table_);
    for (const auto& a : allies) {
        EXPECT_EQ(houseRelations[own_][a.house].treaty, a.house == last ? treatyNone : treatyAlliance) << a.house;
    }
}

// 葦原's lord is so ill-famed that the letter breaking the pact scores 5
// below nothing; the same letter with a gift of 9000 gold scores above.
TEST_F(DiplomacyDecisionsTest, APactThatScoresNothingIsNotBrokenButSweetenedWithAGift) {
    persons[daimyo_].fidelity = 3;
    persons[daimyo_].ambition = 8;
    houses[own_].castleCount = 5;
    Relation(other_, treatyAlliance, 10);
    Relation(third_, treatyAlliance, 100);
    const DiplomacyOrder probe{0, other_, 0, 0, 0, 0, seat_, own_, otherSeat_, 0};
    const int receiver = GetMissionReceiver(otherSeat_, other_);
    const int plain = ComputeDiplomacySuccessScore(probe, diplomacyBreakPact);
    ASSERT_GE(plain + 5, 0);
    persons[receiver].notoriety += (plain + 5) * 50;
    ASSERT_EQ(ComputeDiplomacySuccessScore(probe, diplomacyBreakPact), -5);
    BreakPactsAi(table_);
    EXPECT_EQ(houseRelations[own_][other_].treaty, treatyAlliance);
    EXPECT_EQ(castles[seat_].gold, 50000 - 9000);
    EXPECT_EQ(castles[otherSeat_].gold, 50000 + 9000);
}

// The first seed whose first draw, taken as a remainder, is the one wanted.
uint32_t SeedDrawingFirst(int modulus, int wanted) {
    for (uint32_t seed = 1;; ++seed) {
        KitSrand(seed);
        if (KitRand() % modulus == wanted) return seed;
    }
}

// 葦原, an ally of friendship 50, draws for a gift (at most 250 in 500) and
// must own more castles than 鷹森; 楓谷, with no treaty, draws nothing.
TEST_F(DiplomacyDecisionsTest, AGiftGoesToALargerTreatyPartnerThatDrawsAtMost250) {
    const struct {
        int draw, castles;
        bool given;
    } cases[] = {{250, 2, true}, {251, 2, false}, {250, 1, false}};
    for (const auto& c : cases) {
        castles[seat_].gold = castles[otherSeat_].gold = 50000;
        Relation(other_, treatyAlliance, 50);
        houseRelations[other_][own_].friendship = 50;
        Relation(third_, treatyNone, 50);
        houses[other_].castleCount = c.castles;
        houses[own_].targetHouse = 0;
        persons[daimyo_].actionPoints = 300;
        const uint32_t seed = SeedDrawingFirst(500, c.draw);
        KitSrand(seed);
        KitRand();
        const int next = KitRand();
        KitSrand(seed);
        SendGiftsAi(table_);
        EXPECT_EQ(castles[otherSeat_].gold > 50000, c.given) << c.draw << ", " << c.castles << " castles";
        if (!c.given) {
            EXPECT_EQ(KitRand(), next) << "one draw, for 葦原 alone";
        }
    }
}

// 葦原 (friendship 100) wants 8000 gold with the alliance: from a treasury
// of 50000 the offer starts at 5000 and rises by 1000 until it wins; from
// 7500 it cannot rise past 7000, and the proposal becomes a gift of 5000.
TEST_F(DiplomacyDecisionsTest, AnOfferRisesBy1000UntilTheProposalWins) {
    const struct {
        int gold, paid, treaty;
    } cases[] = {{50000, 8000, treatyAlliance}, {7500, 5000, treatyNone}};
    for (const auto& c : cases) {
        Relation(other_, treatyNone, 100);
        castles[seat_].gold = c.gold;
        persons[daimyo_].actionPoints = 300;
        const int receiver = GetMissionReceiver(otherSeat_, other_);
        persons[receiver].notoriety = 0;
        DiplomacyOrder probe{daimyo_, other_, 7000, 0, 0, 0, seat_, own_, otherSeat_, 0};
        const int at7000 = ComputeDiplomacySuccessScore(probe, diplomacyAlliance);
        ASSERT_GE(at7000, -1);
        persons[receiver].notoriety = (at7000 + 1) * 50;
        ASSERT_EQ(ComputeDiplomacySuccessScore(probe, diplomacyAlliance), -1);
        probe.gold = 8000;
        ASSERT_GT(ComputeDiplomacySuccessScore(probe, diplomacyAlliance), 0);
        uiState.missionTarget = other_;
        IssueDiplomaticRequest(diplomacyAlliance, 0, 0, 0, 0);
        EXPECT_EQ(castles[seat_].gold, c.gold - c.paid) << c.gold;
        EXPECT_EQ(houseRelations[own_][other_].treaty, c.treaty) << c.gold;
    }
}

// A proposal with no hope (friendship below 50 makes an alliance impossible)
// goes as a gift of a tenth of the treasury, raised by up to four steps.
TEST_F(DiplomacyDecisionsTest, AHopelessProposalBecomesAGift) {
    const struct {
        int gold, given;
    } cases[] = {{5000, 0}, {8000, 5000}, {50000, 9000}, {200000, 14000}, {10500, 5050}};
    for (const auto& c : cases) {
        Relation(other_, treatyNone, 45);
        castles[seat_].gold = c.gold;
        castles[otherSeat_].gold = 0;
        persons[daimyo_].actionPoints = 300;
        uiState.missionTarget = other_;
        IssueDiplomaticRequest(diplomacyAlliance, 0, 0, 0, 0);
        EXPECT_EQ(castles[otherSeat_].gold, c.given) << c.gold;
        EXPECT_EQ(houseRelations[own_][other_].treaty, treatyNone) << c.gold;
    }
}

TEST_F(DiplomacyDecisionsTest, AnAidRequestAsksForWhatTheCastleLacks) {
    const struct {
        int gold, rice, askedGold, askedRice;
    } cases[] = {{2999, 999, 3000, 10000}, {3000, 999, 0, 10000}, {2999, 1000, 3000, 0}, {3000, 1000, 0, 5000}};
    for (const auto& c : cases) {
        castles[seat_].gold = c.gold;
        castles[seat_].provisions = c.rice;
        DiplomacyOrder order{};
        FillAidRequestAmounts(order, seat_);
        EXPECT_EQ(order.gold, c.askedGold) << c.gold << " gold, " << c.rice << " rice";
        EXPECT_EQ(order.rice, c.askedRice) << c.gold << " gold, " << c.rice << " rice";
    }
}

TEST_F(DiplomacyDecisionsTest, APoorLordAsksHisRichAllyAndNobodyElse) {
    castles[seat_].gold = 1000;
    Relation(other_, treatyAlliance, 100);
    houseRelations[other_][own_].friendship = 100;
    Relation(third_, treatyNone, 100);
    RequestAidWhenWeak();
    EXPECT_GT(castles[seat_].gold, 1000);
    EXPECT_EQ(castles[thirdSeat_].gold, 50000);
    EXPECT_LT(castles[otherSeat_].gold, 50000);
}

// Ids: the first subordinate, then the acting castle lord, then the second
// subordinate; all stand in the lord's castle.
TEST_F(DiplomacyDecisionsTest, TheEnvoyIsTheLastBestAndTheActingPersonOnlyFirst) {
    const int first = world_.AddPerson(own_, seat_, statusRetainer);
    const int lord = world_.AddPerson(own_, seat_, statusCastleLord, {.superior = daimyo_});
    const int second = world_.AddPerson(own_, seat_, statusRetainer, {.superior = lord});
    persons[first].superior = lord;
    uiState.actingPerson = lord;
    const struct {
        const char* what;
        int kind, castleGold, firstPolitics, firstPoints, lordPolitics, secondPolitics, chosen;
    } cases[] = {
        {"equal values: the later", diplomacyGift, 50000, 40, 100, 90, 40, second},
        {"the acting person never replaces", diplomacyGift, 50000, 40, 100, 90, 30, first},
        {"the acting person first, matched", diplomacyGift, 50000, 40, 49, 90, 90, second},
        {"the acting person first, unmatched", diplomacyGift, 50000, 40, 49, 90, 89, lord},
        {"a poor castle sends nobody", diplomacyGift, 2999, 40, 100, 90, 40, 0},
        {"but asks for aid", diplomacyAid, 2999, 40, 100, 90, 40, second},
        {"a pact is broken by letter", diplomacyBreakPact, 50000, 40, 100, 90, 40, 0},
    };
    for (const auto& c : cases) {
        castles[seat_].gold = c.castleGold;
        persons[first].politics = c.firstPolitics;
        persons[first].actionPoints = c.firstPoints;
        persons[lord].politics = c.lordPolitics;
        persons[second].politics = c.secondPolitics;
        persons[lord].actionPoints = persons[second].actionPoints = 100;
        EXPECT_EQ(ChooseEnvoy(c.kind, 0), c.chosen) << c.what;
    }
}

// 鷹森's daughter may marry into an ally; the ally chosen is the largest
// with a groom, even beyond the houses of the scenario.
class MarriageDecisionsTest : public DiplomacyDecisionsTest {
protected:
    void SetUp() override {
        DiplomacyDecisionsTest::SetUp();
        bride_ = world_.AddPerson(own_, seat_, statusRetainer,
                                  {.superior = daimyo_, .sex = sexFemale, .birthYear = 1545});
        kinship[daimyo_][bride_] = kinDaughter;
        persons[bride_].actionPoints = 100;
    }
    int Groom(int house, int head, int seat, int kin, int birthYear) {
        const int g = world_.AddPerson(house, seat, statusRetainer, {.superior = head, .birthYear = birthYear});
        kinship[head][g] = kin;
        return g;
    }
    int bride_ = 0;
};

TEST_F(MarriageDecisionsTest, TheGroomIsTheHeadsNearestKinThenTheEldest) {
    Relation(other_, treatyAlliance, 150);
    houseRelations[other_][own_].friendship = 150;
    const struct {
        const char* what;
        int kinA, yearA, kinB, yearB;
        bool firstChosen;
    } cases[] = {
        {"son over brother", kinSon, 1540, kinYoungerBrother, 1530, true},
        {"son-in-law over grandson", kinGrandson, 1540, kinSonInLaw, 1545, false},
        {"elder brother over a twin brother", kinSameYearSibling, 1530, kinElderBrother, 1545, false},
        {"two sons: the eldest", kinSon, 1541, kinSon, 1540, false},
    };
    for (const auto& c : cases) {
        world_ = TestWorld();
        SetUp();
        Relation(other_, treatyAlliance, 150);
        houseRelations[other_][own_].friendship = 150;
        const int a = Groom(other_, otherHead_, otherSeat_, c.kinA, c.yearA);
        const int b = Groom(other_, otherHead_, otherSeat_, c.kinB, c.yearB);
        ProposeMarriagesAi();
        EXPECT_EQ(persons[bride_].spouse, c.firstChosen ? a : b) << c.what;
    }
}

TEST_F(MarriageDecisionsTest, APartnerMustExistAmongTheScenarioHousesThenTheLargestIsChosen) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    const struct {
        const char* what;
        bool otherQualifies;
        int married;  // 0 none, 1 the far house
    } cases[] = {{"a scenario partner: the larger far house", true, 1}, {"no scenario partner", false, 0}};
    for (const auto& c : cases) {
        world_ = TestWorld();
        SetUp();
        houses[kLastHouse] = houses[third_];
        houses[kLastHouse].head = thirdHead_;
        houses[kLastHouse].castleCount = 3;
        persons[daimyo_].politics = 150;
        persons[thirdHead_].house = kLastHouse;
        houses[third_] = House{};
        const int groom = Groom(kLastHouse, thirdHead_, thirdSeat_, kinSon, 1540);
        Groom(other_, otherHead_, otherSeat_, kinSon, 1540);
        Relation(kLastHouse, treatyAlliance, 150);
        houseRelations[kLastHouse][own_].friendship = 150;
        Relation(other_, c.otherQualifies ? treatyAlliance : treatyNone, 150);
        houseRelations[other_][own_].friendship = 150;
        ProposeMarriagesAi();
        EXPECT_EQ(persons[bride_].spouse, c.married ? groom : 0) << c.what;
    }
}

TEST_F(MarriageDecisionsTest, AHouseThatRefusedOnceIsNeverAskedAgain) {
    partialWorld_ = true;  // the test sets a kinship one way only
    Relation(other_, treatyAlliance, 150);
    houseRelations[other_][own_].friendship = 150;
    Groom(other_, otherHead_, otherSeat_, kinSon, 1540);
    houseRelations[own_][other_].marriageMark = 1;
    ProposeMarriagesAi();
    EXPECT_EQ(persons[bride_].spouse, 0);
    EXPECT_EQ(persons[daimyo_].actionPoints, 300);
}

// Across a whole sample realm, a neighbour is a house one of whose castles
// is a road away, or that an army of ours reaches marching through our own
// castles only: the same answer as the war's route search, house by house.
TEST(HouseNeighbours, EveryHouseOfASampleRealmBordersWhomItsArmiesReach) {
    testing_support::HeadlessGame game;
    ASSERT_EQ(testing_support::LoadSampleScenario(3), 0) << "the sample world is not built";
    int houseCount = 0, neighbourCount = 0;
    for (int own = 1; own <= kLastHouse; ++own) {
        if (houses[own].head <= 0) continue;
        HouseNeighbourTable table{};
        BuildHouseNeighbourTable(table, own);
        int32_t reached[kHouseSlots] = {};
        for (int j = 1; j <= kLastCastle; ++j) {
            if (!IsCastleOnMap(j) || castles[j].house != own) continue;
            for (int k = 1; k <= kLastCastle; ++k) {
                const int other = IsCastleOnMap(k) ? castles[k].house : 0;
                if (other <= 0 || other == own) continue;
                if (castleLinks[j][k] != 0 || IsCastleReachable(own, j, k, routeOwnOnly) > 0) reached[other] = 1;
            }
        }
        ++houseCount;
        for (int other = 0; other <= kLastHouse; ++other) {
            EXPECT_EQ(table.entries[other].neighbour, reached[other]) << "house " << own << " and " << other;
            neighbourCount += reached[other];
        }
    }
    EXPECT_GT(houseCount, 10);
    EXPECT_GT(neighbourCount, houseCount);
}

}  // namespace
