// What a diplomacy mission leaves behind when no scene plays: the friendship
// a gift buys, the goods moved, the envoy paid, a marriage's links, a broken
// pact's price, and houses made vassals or absorbed.
#include <gtest/gtest.h>

#include <cstring>

#include "diplomacy/diplomacy.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "tests/driver/scene_beats.h"
#include "tests/driver/scene_log.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "widgets/list_screen.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/list_row.h"
#include "world/person.h"
#include "world/person_names.h"
#include "world/record_upkeep.h"

namespace {

using testing_support::CheckWorldInvariants;
using testing_support::RecountWorld;
using testing_support::TestWorld;

// 朝霧 and 夕凪, allies, each with a head in his castle; 朝霧's head sends a
// retainer of politics 50 from his own castle. The player is elsewhere.
class DiplomacyOutcomeTest : public ::testing::Test {
protected:
    // Builds the world each test starts from: both houses allied at friendship 60, each castle
    // stocked with 5000 gold and 50000 provisions, and the head and envoy holding 200 action
    // points each. Tests that loop over cases call this again after resetting world_.
    void SetUp() override {
        own_ = world_.AddHouse("朝霧");
        target_ = world_.AddHouse("夕凪");
        ownSeat_ = world_.AddCastle(own_, scaleLarge, 0, 0);
        targetSeat_ = world_.AddCastle(target_, scaleLarge, 100, 0);
        ownHead_ = world_.AddPerson(own_, ownSeat_, statusDaimyo);
        envoy_ = world_.AddPerson(own_, ownSeat_, statusRetainer, {.superior = ownHead_});
        targetHead_ = world_.AddPerson(target_, targetSeat_, statusDaimyo);
        // The treaty is stored once for each direction, and every test that changes a treaty sets
        // both entries so the pair stays consistent.
        houseRelations[own_][target_].treaty = treatyAlliance;
        houseRelations[target_][own_].treaty = treatyAlliance;
        // Friendship 60 is the baseline the outcome checks start from, for example 60 + 14 = 74
        // for an accepted gift.
        SetFriendship(60);
        houses[own_].castleCount = houses[target_].castleCount = 1;
        for (int c : {ownSeat_, targetSeat_}) {
            castles[c].gold = 5000;
            castles[c].provisions = 50000;
        }
        // Both start at 200, so the costs show directly: the envoy ends at 150 after a gift and
        // the sender at 190.
        persons[ownHead_].actionPoints = 200;
        persons[envoy_].actionPoints = 200;
        // The acting person and selected castle name who sends the mission and from where; the
        // sender's action points are charged through this head.
        uiState.actingPerson = ownHead_;
        uiState.selectedCastle = ownSeat_;
        // The order's fields, in order, are the envoy, the target house and the gold offered,
        // followed by the rice, groom and bride (all zero here), then the sending castle, the
        // sending house and the castle visited.
        order_ = DiplomacyOrder{envoy_, target_, 1000, 0, 0, 0, ownSeat_, own_, targetSeat_, 0};
    }

    // Writes both directions, because the gift tests check that the gain is mirrored.
    void SetFriendship(int f) {
        houseRelations[own_][target_].friendship = f;
        houseRelations[target_][own_].friendship = f;
    }

    TestWorld world_;
    // Value-initialised so it holds no stale fields before SetUp fills it in.
    DiplomacyOrder order_{};
    int own_ = 0, target_ = 0, ownSeat_ = 0, targetSeat_ = 0;
    int ownHead_ = 0, envoy_ = 0, targetHead_ = 0;
};

// An envoy of politics 50 with 1000 gold buys 12 + 2 = 14 friendship.
TEST_F(DiplomacyOutcomeTest, AGiftBuysLessFromAColdOrAnAlreadyWarmHouse) {
    // Each case pairs a starting friendship with the expected result. The full gain of 14 applies
    // at 60 and at 100, 7 applies at 49, 40, 101 and 120, and the result is capped at 200, so 199
    // becomes 200 and 200 stays at 200.
    const struct {
        int friendship;
        int after;
    } cases[] = {{60, 74}, {49, 56}, {40, 47}, {100, 114}, {101, 108}, {120, 127}, {199, 200}, {200, 200}};
    for (const auto& c : cases) {
        // The world and fixture are rebuilt for each case, so one case's gift and costs cannot
        // carry into the next. SetUp must run after the reset because it writes into the fresh
        // world.
        world_ = TestWorld();
        SetUp();
        SetFriendship(c.friendship);
        ExecuteDiplomacyMission(order_, diplomacyGift);
        EXPECT_EQ(houseRelations[own_][target_].friendship, c.after) << "from " << c.friendship;
        EXPECT_EQ(houseRelations[target_][own_].friendship, c.after) << "mirrored, from " << c.friendship;
    }
}

TEST_F(DiplomacyOutcomeTest, AnAcceptedGiftMovesTheGoldPaysTheEnvoyAndKeepsItsTarget) {
    // A debt of 10 falls to 8, so one accepted gift of 1000 gold pays off 2 of it.
    houseRelations[own_][target_].debt = 10;
    ExecuteDiplomacyMission(order_, diplomacyGift);
    EXPECT_EQ(castles[ownSeat_].gold, 4000);
    EXPECT_EQ(castles[targetSeat_].gold, 6000);
    EXPECT_EQ(houseRelations[own_][target_].debt, 8);
    // The envoy's fee of 250 and his cost of 50 action points, against the 10 charged to the
    // sending head, are the amounts the later tests expect as well.
    EXPECT_EQ(persons[envoy_].gold, 250);
    EXPECT_EQ(persons[envoy_].actionPoints, 150);
    EXPECT_EQ(persons[ownHead_].actionPoints, 190);
    EXPECT_EQ(acquaintance[envoy_][targetHead_], 1);
    EXPECT_EQ(order_.targetHouse, target_) << "a gift may be repeated";
    EXPECT_EQ(order_.envoy, envoy_);
}

// The retainer acts and sends his daimyo with the gift: the daimyo takes no
// fee, but what the mission gave him is brought into range like any envoy's.
TEST_F(DiplomacyOutcomeTest, ADaimyoSentByAnotherIsKeptInRangeUnpaid) {
    // The retainer is the actor here and names the head as envoy, so the head goes on another
    // person's order.
    uiState.actingPerson = envoy_;
    order_.envoy = ownHead_;
    // Influence is set far above any normal value. Because it comes back unchanged, the mission
    // added nothing to it that would then need to be pulled back into range.
    persons[ownHead_].influence = 9999;
    ExecuteDiplomacyMission(order_, diplomacyGift);
    EXPECT_GT(houseRelations[own_][target_].friendship, 60) << "the gift was taken";
    EXPECT_EQ(persons[ownHead_].influence, 9999);
    EXPECT_EQ(persons[ownHead_].gold, 0);
}

TEST_F(DiplomacyOutcomeTest, ARefusedGiftCostsOnlyTheEnvoysTimeAndStillPaysHim) {
    // Giving the target head a grudge against the sending head makes the gift be refused.
    persons[targetHead_].grudgeTarget = ownHead_;
    // Starting at 90, the envoy spends the same 50 as an accepted mission and is left with 40.
    // That remainder is what clears him from the order at 121.
    persons[envoy_].actionPoints = 90;
    ExecuteDiplomacyMission(order_, diplomacyGift);
    EXPECT_EQ(castles[ownSeat_].gold, 5000);
    EXPECT_EQ(houseRelations[own_][target_].friendship, 60);
    EXPECT_EQ(persons[envoy_].gold, 250);
    // A refused gift keeps the gold and friendship as they were, yet the envoy is still paid 250.
    EXPECT_EQ(order_.envoy, 0) << "an envoy left with 40 action points must be picked again";
}

TEST_F(DiplomacyOutcomeTest, TheNamelessEnvoyLeavesPersonZeroAsHeWas) {
    // Person 0 is given plausible action points and politics, so any write to him would change his
    // bytes.
    persons[0].actionPoints = 100;
    persons[0].politics = 50;
    Person before;
    // A raw byte snapshot is taken so the comparison at 131 catches a write to any field of person
    // 0, not only the ones checked by name.
    std::memcpy(&before, &persons[0], sizeof before);
    order_.envoy = 0;
    ExecuteDiplomacyMission(order_, diplomacyGift);
    EXPECT_EQ(std::memcmp(&before, &persons[0], sizeof before), 0);
    // The friendship still rises by 14, the same as for a named envoy of politics 50.
    EXPECT_EQ(houseRelations[own_][target_].friendship, 74);
    EXPECT_EQ(persons[ownHead_].actionPoints, 180) << "the sender pays 20 for the nameless envoy from his castle";
}

TEST_F(DiplomacyOutcomeTest, AGiftIsCutToWhatTheSendingCastleHolds) {
    // The sending castle holds less gold than the 1000 offered.
    castles[ownSeat_].gold = 600;
    ExecuteDiplomacyMission(order_, diplomacyGift);
    EXPECT_EQ(castles[ownSeat_].gold, 0);
    EXPECT_EQ(castles[targetSeat_].gold, 5600);
    // The order itself is rewritten to the 600 actually sent, so any later reading of order_.gold
    // sees the amount that was moved.
    EXPECT_EQ(order_.gold, 600);
}

// The goods change hands as they are: a treasury and a granary already at
// their limit take in the whole gift, to be held by the castle's next clamp.
TEST_F(DiplomacyOutcomeTest, AGiftIntoAFullCastleArrivesWholeWithoutAClamp) {
    // Adds 2000 rice to the 1000 gold, so both kinds of goods are moved by the same gift.
    order_.rice = 2000;
    // 500 below the cap plus the 1000 gold gives kCastleStockCap + 500, checked at 154.
    castles[targetSeat_].gold = kCastleStockCap - 500;
    castles[targetSeat_].provisions = kCastleStockCap;
    ExecuteDiplomacyMission(order_, diplomacyGift);
    EXPECT_GT(houseRelations[own_][target_].friendship, 60) << "the gift was taken";
    EXPECT_EQ(castles[ownSeat_].gold, 4000);
    EXPECT_EQ(castles[ownSeat_].provisions, 48000);
    // The target castle ends above kCastleStockCap, which shows the transfer itself does not
    // clamp.
    EXPECT_EQ(castles[targetSeat_].gold, kCastleStockCap + 500);
    EXPECT_EQ(castles[targetSeat_].provisions, kCastleStockCap + 2000);
}

TEST_F(DiplomacyOutcomeTest, AnAcceptedAllianceRaisesFriendshipAndClearsThePicks) {
    // The treaty is cleared first so that there is an alliance to propose.
    houseRelations[own_][target_].treaty = houseRelations[target_][own_].treaty = treatyNone;
    // Politics 200 gives the envoy a strong chance of success for the proposal.
    persons[envoy_].politics = 200;
    ExecuteDiplomacyMission(order_, diplomacyAlliance);
    EXPECT_EQ(houseRelations[own_][target_].treaty, treatyAlliance);
    EXPECT_EQ(houseRelations[target_][own_].treaty, treatyAlliance);
    // An accepted alliance raises friendship by 10, from 60 to 70.
    EXPECT_EQ(houseRelations[own_][target_].friendship, 70);
    // Unlike a gift, an accepted alliance clears the target house and target castle from the
    // order.
    EXPECT_EQ(order_.targetHouse, 0);
    EXPECT_EQ(order_.targetCastle, 0);
    // The 1000 gold in the order is delivered with the proposal, so the target castle goes from
    // 5000 to 6000.
    EXPECT_EQ(castles[targetSeat_].gold, 6000);
}

// A refused proposal: the other house will hear none for a while, and a
// demand or a plea for aid costs friendship too.
TEST_F(DiplomacyOutcomeTest, ARefusalCoolsTheOtherHouseByKind) {
    // Each case names a mission kind and the friendship it leaves after a refusal. Alliance and
    // vassalage cost nothing, a submission demand costs 10 and a plea for aid costs 5.
    const struct {
        int kind;
        int friendship;
    } cases[] = {{diplomacyAlliance, 60}, {diplomacyVassalage, 60}, {diplomacySubmission, 50}, {diplomacyAid, 55}};
    for (const auto& c : cases) {
        world_ = TestWorld();
        SetUp();
        persons[targetHead_].grudgeTarget = ownHead_;
        ExecuteDiplomacyMission(order_, c.kind);
        EXPECT_EQ(houseRelations[own_][target_].friendship, c.friendship) << c.kind;
        // Every kind of refusal sets a refusal cooldown of 2 on the sender's side of the relation.
        EXPECT_EQ(houseRelations[own_][target_].refusalCooldown, 2) << c.kind;
        // A refusal leaves the existing alliance from SetUp in place.
        EXPECT_EQ(houseRelations[own_][target_].treaty, treatyAlliance) << c.kind;
        EXPECT_EQ(order_.targetHouse, target_) << c.kind << ": a refusal leaves the picks";
    }
}

// 夕凪 gives 2000 gold from a castle of 20000, persuaded by an envoy of
// politics 200: friendship +10 and a debt of 2000 / 500.
TEST_F(DiplomacyOutcomeTest, AnAcceptedAidRequestBringsTheGoodsHomeAndADebt) {
    // A high politics score and a rich target castle make the request likely to be accepted.
    persons[envoy_].politics = 200;
    castles[targetSeat_].gold = 20000;
    // For an aid request, the gold field is the amount asked for, not an amount given.
    order_.gold = 2000;
    // Every expectation below assumes an acceptance, so the test stops here if the score says the
    // request would be refused.
    ASSERT_GT(ComputeDiplomacySuccessScore(order_, diplomacyAid), 0);
    ExecuteDiplomacyMission(order_, diplomacyAid);
    // 2000 gold moves from the target, 20000 down to 18000, into the sending castle, 5000 up to
    // 7000.
    EXPECT_EQ(castles[targetSeat_].gold, 18000);
    EXPECT_EQ(castles[ownSeat_].gold, 7000);
    EXPECT_EQ(houseRelations[own_][target_].friendship, 70);
    // The debt is 2000 / 500 = 4.
    EXPECT_EQ(houseRelations[own_][target_].debt, 4);
    EXPECT_EQ(order_.targetHouse, 0);
    EXPECT_EQ(persons[envoy_].gold, 250);
}

// 朝霧's daughter marries 夕凪's son.
TEST_F(DiplomacyOutcomeTest, AMarriageLinksTheCoupleAndTheHouses) {
    const int bride = world_.AddPerson(own_, ownSeat_, statusRetainer,
                                       {.superior = ownHead_, .sex = sexFemale, .birthYear = 1544});
    const int groom = world_.AddPerson(target_, targetSeat_, statusRetainer, {.superior = targetHead_});
    persons[bride].father = ownHead_;
    persons[groom].father = targetHead_;
    // She is given a duty and both header posts so the test can check that the marriage clears all
    // three.
    persons[bride].duty = dutyAgriculture;
    gameHeader.staffOfficer = bride;
    gameHeader.attendant2 = bride;
    // Maximum friendship and politics 150 make the proposal succeed.
    SetFriendship(200);
    persons[envoy_].politics = 150;
    // The fifth and sixth order fields carry the groom and the bride. No gold or rice goes with
    // the proposal.
    order_ = DiplomacyOrder{envoy_, target_, 0, 0, groom, bride, ownSeat_, own_, targetSeat_, 0};
    ExecuteDiplomacyMission(order_, diplomacyMarriage);
    const Person& b = persons[bride];
    EXPECT_EQ(b.spouse, groom);
    EXPECT_EQ(persons[groom].spouse, bride);
    // The bride changes house, castle and superior to the groom's, and she answers to her husband
    // rather than his head.
    EXPECT_EQ(b.house, target_);
    EXPECT_EQ(b.location, targetSeat_);
    EXPECT_EQ(b.superior, groom);
    // The married mark is set in both directions between the houses.
    EXPECT_EQ(houseRelations[own_][target_].married, 1);
    EXPECT_EQ(houseRelations[target_][own_].married, 1);
    // Kinship is recorded from the groom's side (wife) and from his father's side
    // (daughter-in-law).
    EXPECT_EQ(kinship[groom][bride], kinWife);
    EXPECT_EQ(kinship[targetHead_][bride], kinDaughterInLaw);
    EXPECT_EQ(acquaintance[groom][bride], 1);
    // Gone to another house, she holds no duty of ours, nor serves our lord
    // as his adviser or at his side.
    EXPECT_EQ(b.duty, dutyNone);
    EXPECT_EQ(gameHeader.staffOfficer, 0);
    EXPECT_EQ(gameHeader.attendant2, 0);
    // She still lives in our castle; when the posts are next settled she
    // goes to live with her husband.
    RecomputePosts();
    EXPECT_EQ(b.homeCastle, targetSeat_);
    EXPECT_EQ(b.duty, dutyNone);
}

TEST_F(DiplomacyOutcomeTest, ARefusedMarriageCoolsTheHouseAndMarksIt) {
    const int bride = world_.AddPerson(own_, ownSeat_, statusRetainer, {.superior = ownHead_, .sex = sexFemale});
    const int groom = world_.AddPerson(target_, targetSeat_, statusRetainer, {.superior = targetHead_});
    // The grudge makes the marriage proposal be refused.
    persons[targetHead_].grudgeTarget = ownHead_;
    order_ = DiplomacyOrder{envoy_, target_, 0, 0, groom, bride, ownSeat_, own_, targetSeat_, 0};
    ExecuteDiplomacyMission(order_, diplomacyMarriage);
    EXPECT_EQ(persons[bride].spouse, 0);
    // A refused marriage costs 5 friendship, 60 down to 55, and sets marriageMark to 6 against the
    // target.
    EXPECT_EQ(houseRelations[own_][target_].friendship, 55);
    EXPECT_EQ(houseRelations[own_][target_].marriageMark, 6);
}

TEST_F(DiplomacyOutcomeTest, BreakingAPactBetweenMarriedHousesCostsFameAndCutsTheVassalsTreaties) {
    const int theirVassal = world_.AddHouse("白嶺");
    const int ourVassal = world_.AddHouse("黒沢");
    // AddCastle with only a house gives each vassal a castle so its daimyo has somewhere to stand.
    world_.AddPerson(theirVassal, world_.AddCastle(theirVassal), statusDaimyo);
    world_.AddPerson(ourVassal, world_.AddCastle(ourVassal), statusDaimyo);
    // An entry [a][b] names what b is to a. Here target_ holds treatyVassal toward theirVassal,
    // and theirVassal holds treatyLiege toward target_.
    houseRelations[target_][theirVassal].treaty = treatyVassal;
    houseRelations[theirVassal][target_].treaty = treatyLiege;
    // The third field of HouseRelation is the friendship, as the drop from 80 to 30 at 277 shows.
    houseRelations[own_][theirVassal] = HouseRelation{treatyAlliance, 0, 80, 0, 0, 0, {}};
    houseRelations[theirVassal][own_] = houseRelations[own_][theirVassal];
    houseRelations[own_][ourVassal].treaty = treatyVassal;
    houseRelations[ourVassal][own_].treaty = treatyLiege;
    houseRelations[target_][ourVassal] = HouseRelation{treatyAlliance, 0, 20, 0, 0, 0, {}};
    houseRelations[ourVassal][target_] = houseRelations[target_][ourVassal];
    // The houses are married, which is the case this test prices.
    houseRelations[own_][target_].married = houseRelations[target_][own_].married = 1;
    houses[own_].fame = 2000;
    persons[ownHead_].notoriety = 0;
    ExecuteDiplomacyMission(order_, diplomacyBreakPact);
    // Breaking the pact takes fame from 2000 to 1320 and raises the head's notoriety from 0 to
    // 480.
    EXPECT_EQ(houses[own_].fame, 1320);
    EXPECT_EQ(persons[ownHead_].notoriety, 480);
    EXPECT_EQ(houseRelations[own_][target_].treaty, treatyNone);
    EXPECT_EQ(houseRelations[target_][own_].treaty, treatyNone);
    // Friendship falls by 50, from 60 to 10.
    EXPECT_EQ(houseRelations[own_][target_].friendship, 10);
    EXPECT_EQ(houseRelations[own_][theirVassal].treaty, treatyNone);
    EXPECT_EQ(houseRelations[theirVassal][own_].treaty, treatyNone);
    // The sender's alliance with the target's vassal is cut, and that friendship also falls by 50,
    // from 80 to 30.
    EXPECT_EQ(houseRelations[own_][theirVassal].friendship, 30);
    EXPECT_EQ(houseRelations[target_][ourVassal].treaty, treatyNone);
    // The target's alliance with the sender's vassal is cut, but the friendship of 20 is left as
    // it was.
    EXPECT_EQ(houseRelations[target_][ourVassal].friendship, 20);
    EXPECT_EQ(houseRelations[own_][ourVassal].treaty, treatyVassal) << "our own vassal stays ours";
    EXPECT_EQ(order_.targetHouse, 0);
    // Breaking a pact charges the sending head the same 10 action points as a gift.
    EXPECT_EQ(persons[ownHead_].actionPoints, 190);
}

// 朝霧's head acts at a second castle of his house that has no lord: of those
// standing there he may send the men who answer to its empty lord's word, that
// is himself, the one man of the house who answers to nobody.
TEST_F(DiplomacyOutcomeTest, AtACastleWithoutALordOnlyTheHeadStandingThereMayGo) {
    const int outpost = world_.AddCastle(own_, scaleSmall, 50, 0);
    // Lord 0 leaves the outpost with no lord.
    castles[outpost].lord = 0;
    const int man = world_.AddPerson(own_, outpost, statusRetainer, {.superior = ownHead_});
    // Moving the head to the outpost is what lets him be a candidate there (the first case).
    persons[ownHead_].location = outpost;
    const struct {
        const char* what;
        int person, castle, candidate;
    } cases[] = {
        {"the head at the lordless castle", ownHead_, outpost, 1},
        {"his man at the lordless castle", man, outpost, 0},
        {"a man of the lord at the lord's castle", envoy_, ownSeat_, 1},
    };
    // IsEnvoyCandidate takes the person, the castle he would be sent from, the house and the house
    // head, and returns 1 or 0 as the cases expect.
    for (const auto& c : cases) EXPECT_EQ(IsEnvoyCandidate(c.person, c.castle, own_, ownHead_), c.candidate) << c.what;
}

TEST_F(DiplomacyOutcomeTest, TheEnvoyVisitsTheHeadsHomeWhenHeStandsInAnotherHousesCastle) {
    // The target castle for a house is where its head lives.
    EXPECT_EQ(GetDiplomacyTargetCastle(target_), targetSeat_);
    // Moving the head into another house's castle does not change the castle returned.
    persons[targetHead_].location = ownSeat_;
    EXPECT_EQ(GetDiplomacyTargetCastle(target_), targetSeat_);
    // House 0 gives castle 0.
    EXPECT_EQ(GetDiplomacyTargetCastle(0), 0);
}

// 鷹取 takes 朝霧 as its vassal; 朝霧 leaves its former liege 夕凪, and brings
// its own vassal 黒沢 along. 白嶺 is already 鷹取's vassal.
TEST_F(DiplomacyOutcomeTest, AHouseThatBecomesAVassalChangesLiegeAndBringsItsVassals) {
    const int liege = world_.AddHouse("鷹取");
    const int fellow = world_.AddHouse("白嶺");
    const int under = world_.AddHouse("黒沢");
    for (int h : {liege, fellow, under}) world_.AddPerson(h, world_.AddCastle(h), statusDaimyo);
    // bind sets both directions at once: ab is what b is to a, and ba is what a is to b.
    auto bind = [](int a, int b, int ab, int ba) {
        houseRelations[a][b].treaty = ab;
        houseRelations[b][a].treaty = ba;
    };
    bind(liege, fellow, treatyVassal, treatyLiege);
    bind(own_, under, treatyVassal, treatyLiege);
    // own_ starts as the vassal of target_, its former liege.
    bind(own_, target_, treatyLiege, treatyVassal);
    houseRelations[liege][own_].friendship = 20;
    houses[own_].fame = 1000;
    // The first argument takes the second as its vassal.
    SubordinateHouse(liege, own_);
    // Friendship rises by 30, from 20 to 50, and the fame of the house that submits is halved,
    // from 1000 to 500.
    EXPECT_EQ(houseRelations[liege][own_].friendship, 50);
    EXPECT_EQ(houseRelations[liege][own_].treaty, treatyVassal);
    EXPECT_EQ(houseRelations[own_][liege].treaty, treatyLiege);
    EXPECT_EQ(houses[own_].fame, 500);
    // The liege's existing vassal becomes an ally of the new vassal.
    EXPECT_EQ(houseRelations[own_][fellow].treaty, treatyAlliance);
    EXPECT_EQ(houseRelations[own_][under].treaty, treatyAlliance);
    // The vassal house's own vassal passes to the new liege directly.
    EXPECT_EQ(houseRelations[liege][under].treaty, treatyVassal);
    EXPECT_EQ(houseRelations[under][liege].treaty, treatyLiege);
    EXPECT_EQ(houseRelations[own_][target_].treaty, treatyNone);
    EXPECT_EQ(houseRelations[target_][own_].treaty, treatyNone);
    // The tie to the former liege is cut and friendship halves, from 60 to 30.
    EXPECT_EQ(houseRelations[own_][target_].friendship, 30);
    EXPECT_EQ(houseRelations[own_][own_].treaty, treatyNone) << "a house is never its own ally";
}

// 夕凪 is 朝霧's vassal already; a second submission absorbs it.
TEST_F(DiplomacyOutcomeTest, AVassalHouseIsAbsorbed) {
    // Each case pairs the absorbed house's castle count with the rank its head takes: a corps
    // commander with two castles, a castle lord with one.
    const struct {
        int castles;
        int status;
    } cases[] = {{2, statusCorpsCommander}, {1, statusCastleLord}};
    for (const auto& c : cases) {
        world_ = TestWorld();
        SetUp();
        // A second castle is added only for the two-castle case, and it must come over with its
        // corps commander.
        const int second = c.castles > 1 ? world_.AddCastle(target_, scaleMedium, 200, 0) : 0;
        const int retainer = world_.AddPerson(target_, targetSeat_, statusRetainer, {.superior = targetHead_});
        const int absent = world_.AddPerson(target_, targetSeat_, statusRetainer, {.superior = targetHead_});
        // The absent retainer checks that a member's state does not keep him out of the transfer.
        persons[absent].state = personAbsent;
        const int watcher = world_.AddHouse("白嶺");
        world_.AddPerson(watcher, world_.AddCastle(watcher), statusDaimyo);
        // This watching house targets the house about to vanish, and the absorption must clear
        // that target.
        houses[watcher].targetHouse = target_;
        houseRelations[own_][target_].treaty = treatyVassal;
        houseRelations[target_][own_].treaty = treatyLiege;
        houses[target_].castleCount = c.castles;
        houses[target_].fame = 800;
        // The absorbed head's personal fame of 3000 becomes his achievement in his new house.
        persons[targetHead_].fame = 3000;
        SubordinateHouse(own_, target_);
        const Person& h = persons[targetHead_];
        EXPECT_EQ(h.house, own_) << c.castles;
        EXPECT_EQ(h.status, c.status) << c.castles;
        EXPECT_EQ(h.superior, ownHead_) << c.castles;
        EXPECT_EQ(h.grade, gradeSeniorElder) << c.castles;
        EXPECT_EQ(h.achievement, 3000) << c.castles;
        // Only a lower bound on the fief is checked.
        EXPECT_GE(h.fief, 1200) << c.castles;
        EXPECT_EQ(castles[targetSeat_].house, own_) << c.castles;
        if (second > 0) {
            EXPECT_EQ(castles[second].house, own_);
            EXPECT_EQ(castles[second].corpsCommander, targetHead_);
        }
        EXPECT_EQ(persons[retainer].house, own_) << c.castles;
        EXPECT_EQ(persons[absent].house, own_) << "every member goes over, " << c.castles;
        EXPECT_EQ(houses[target_].head, 0) << c.castles;
        // The absorbed house's fame is cleared to 0.
        EXPECT_EQ(houses[target_].fame, 0) << "the fame was not halved but cleared, " << c.castles;
        EXPECT_EQ(houseRelations[own_][target_].treaty, treatyNone) << c.castles;
        EXPECT_EQ(houses[watcher].targetHouse, 0) << c.castles;
    }
}

// The absorbed house's head and men who stand in its castles keep their
// magistrate duties in 朝霧, for those castles come over with them and their
// lords still rule them; a man of the absorbed house who stands in 朝霧's
// castle, or a third house's, arrives without his. The player may be the
// absorbed head, one of his men, or the head of 朝霧.
TEST_F(DiplomacyOutcomeTest, AnAbsorbedHousesMembersKeepTheirDutiesInTheCastlesThatComeOver) {
    testing_support::HeadlessGame game;  // the news of the absorption
    // The parts are: no player, the absorbed head as player, his retainer as player, and the
    // liege's head as player.
    for (int part : {0, 1, 2, 3}) {  // nobody, the absorbed head, his retainer, the liege's head
        world_ = TestWorld();
        SetUp();
        const int third = world_.AddHouse("白嶺");
        const int thirdSeat = world_.AddCastle(third);
        world_.AddPerson(third, thirdSeat, statusDaimyo);
        const int targetCastle = world_.AddCastle(target_, scaleMedium, 200, 0);
        houses[target_].castleCount = 2;
        // The lord and his man live in the absorbed house's second castle, and they should keep
        // their duties there.
        const int lord = world_.AddPerson(target_, targetCastle, statusCastleLord, {.superior = targetHead_});
        const int lordsMan = world_.AddPerson(target_, targetCastle, statusRetainer, {.superior = lord});
        const int retainer = world_.AddPerson(target_, targetSeat_, statusRetainer, {.superior = targetHead_});
        const int hisMan = world_.AddPerson(target_, targetSeat_, statusRetainer, {.superior = retainer});
        // These two live at the target seat but are moved below to visit the liege's castle and a
        // third house's castle.
        const int atLiegeSeat = world_.AddPerson(target_, targetSeat_, statusRetainer, {.superior = targetHead_});
        const int atThirdSeat = world_.AddPerson(target_, targetSeat_, statusRetainer, {.superior = targetHead_});
        // The player is chosen from these by the part number, with 0 meaning no player.
        const int players[] = {0, targetHead_, retainer, ownHead_};
        world_.SetPlayer(players[part]);
        RecountWorld();
        // Visiting: they stand away from the castle they live in.
        persons[atLiegeSeat].location = ownSeat_;
        persons[atThirdSeat].location = thirdSeat;
        // The keep list holds everyone who stands in a castle that comes over with the house.
        const int keep[] = {targetHead_, retainer, hisMan, lord, lordsMan};
        for (int p : keep) persons[p].duty = dutyGuard;
        for (int p : {atLiegeSeat, atThirdSeat}) persons[p].duty = dutyGuard;
        houseRelations[own_][target_].treaty = treatyVassal;
        houseRelations[target_][own_].treaty = treatyLiege;

        SubordinateHouse(own_, target_);

        // These people join the liege and keep their guard duty.
        for (int p : keep) {
            EXPECT_EQ(persons[p].house, own_) << part << ", person " << p;
            EXPECT_EQ(persons[p].duty, dutyGuard) << part << ", person " << p;
        }
        EXPECT_EQ(persons[targetHead_].homeCastle, targetSeat_) << part;
        EXPECT_EQ(persons[lord].homeCastle, targetCastle) << part;
        // The two who were visiting arrive without their duty.
        for (int p : {atLiegeSeat, atThirdSeat}) {
            EXPECT_EQ(persons[p].house, own_) << part << ", person " << p;
            EXPECT_EQ(persons[p].duty, dutyNone) << part << ", person " << p;
        }
        // A second recount must leave the kept duties in place, and the world invariants must
        // still hold after the absorption.
        RecountWorld();
        for (int p : keep) EXPECT_EQ(persons[p].duty, dutyGuard) << part << ", person " << p << " after";
        EXPECT_EQ(CheckWorldInvariants(), "") << part;
    }
}

// News of an absorption reaches the player only when his house is the one
// absorbed or the one that absorbs it.
TEST_F(DiplomacyOutcomeTest, AnAbsorptionIsNewsOnlyToTheTwoHouses) {
    testing_support::HeadlessGame game;
    // The three roles the player can take: the absorbing head, a retainer of the absorbed house,
    // or the head of an unrelated house.
    enum Player { liegeHead, vassalRetainer, outsider };
    const struct {
        Player player;
        bool told;
    } cases[] = {{liegeHead, true}, {vassalRetainer, true}, {outsider, false}};
    for (const auto& c : cases) {
        world_ = TestWorld();
        SetUp();
        const int retainer = world_.AddPerson(target_, targetSeat_, statusRetainer, {.superior = targetHead_});
        const int watcher = world_.AddHouse("白嶺");
        const int watcherHead = world_.AddPerson(watcher, world_.AddCastle(watcher), statusDaimyo);
        // A different person is made the player for each role.
        world_.SetPlayer(c.player == liegeHead ? ownHead_ : c.player == vassalRetainer ? retainer : watcherHead);
        houseRelations[own_][target_].treaty = treatyVassal;
        houseRelations[target_][own_].treaty = treatyLiege;
        // ShowsTextWhile reports whether the absorption notice was shown while the call ran.
        const bool told = testing_support::ShowsTextWhile("の家臣になりました。", [this] { SubordinateHouse(own_, target_); });
        EXPECT_EQ(told, c.told) << c.player;
        // The absorption happens whatever the player is told.
        EXPECT_EQ(houses[target_].head, 0) << c.player;
    }
}

// Who the head of 朝霧 may give or take in marriage: kin of age who serve
// him at his castle, unmarried.
TEST_F(DiplomacyOutcomeTest, MarriageCandidatesAreTheHeadsUnmarriedKinOfAge) {
    // Each case adds one person of the given kin, sex and age who serves the head at his castle,
    // and says whether that person should be listed. Age 9 is the youngest listed, and only
    // daughters, nieces and sons qualify.
    const struct {
        const char* who;
        int kin;
        int sex;
        int age;
        bool listed;
    } cases[] = {
        {"a daughter of 9", kinDaughter, sexFemale, 9, true},
        {"a daughter of 8", kinDaughter, sexFemale, 8, false},
        {"a niece", kinNiece, sexFemale, 16, true},
        {"a nephew", kinNephew, sexMale, 16, false},
        {"a son", kinSon, sexMale, 16, true},
        {"an uncle", kinUncle, sexMale, 40, false},
        {"an aunt", kinAunt, sexFemale, 40, false},
        {"no kin", kinNone, sexFemale, 16, false},
    };
    // Only row 0 is read, so each listed candidate is expected to come first, ahead of the head
    // and the envoy, who are not kin.
    static ListRow rows[kPersonListRows];
    for (const auto& c : cases) {
        world_ = TestWorld();
        SetUp();
        const int p = world_.AddPerson(own_, ownSeat_, statusRetainer,
                                       {.superior = ownHead_, .sex = c.sex, .birthYear = gameHeader.year - c.age});
        kinship[ownHead_][p] = c.kin;
        // The sex argument selects which candidates are listed.
        ListMarriageCandidates(own_, rows, c.sex);
        EXPECT_EQ(rows[0].id == p, c.listed) << c.who;
    }
    // This runs in the world left by the last case, where the added person has no kinship, so the
    // married daughter is the only one who could be listed.
    const int daughter = world_.AddPerson(own_, ownSeat_, statusRetainer,
                                          {.superior = ownHead_, .sex = sexFemale, .birthYear = 1545});
    kinship[ownHead_][daughter] = kinDaughter;
    persons[daughter].spouse = envoy_;
    ListMarriageCandidates(own_, rows, sexFemale);
    EXPECT_NE(rows[0].id, daughter) << "a married daughter";
}

}  // namespace

// The envoy's scenes, beat by beat.
namespace diplomacy_outcomes_test {

using testing_support::Enter;
using testing_support::ExpectBeats;
using testing_support::kFacingLeft;
using testing_support::kFacingRight;
using testing_support::RecordScene;
using testing_support::Say;
using testing_support::SayAnywhere;
using testing_support::TestWorld;

// The pose value that every Enter beat in these scenes expects.
const int kTalking = 17;

// The answer the player gives to a proposal. AnswerAsTheTestSays returns it, and each test sets it
// before a mission that asks the player.
int playersAnswer = 0;
int AnswerAsTheTestSays(const DiplomacyOrder&, int) { return playersAnswer; }

// The player heads 朝霧, the house that sends or receives; 夕凪's head sends
// his own men, or goes himself, to the player's castle.
class DiplomacyScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        own_ = world_.AddHouse("朝霧");
        other_ = world_.AddHouse("夕凪");
        ownSeat_ = world_.AddCastle(own_, scaleLarge, 0, 0);
        otherSeat_ = world_.AddCastle(other_, scaleLarge, 100, 0);
        player_ = world_.AddPerson(own_, ownSeat_, statusDaimyo, {.familyName = "朝霧", .givenName = "元春"});
        envoy_ = world_.AddPerson(own_, ownSeat_, statusRetainer,
                                  {.superior = player_, .familyName = "柳", .givenName = "弥助"});
        otherHead_ = world_.AddPerson(other_, otherSeat_, statusDaimyo, {.familyName = "夕凪", .givenName = "玄蕃"});
        otherEnvoy_ = world_.AddPerson(other_, otherSeat_, statusRetainer,
                                       {.superior = otherHead_, .familyName = "風間", .givenName = "才蔵"});
        houses[own_].castleCount = houses[other_].castleCount = 1;
        for (int c : {ownSeat_, otherSeat_}) {
            castles[c].gold = 5000;
            castles[c].provisions = 50000;
        }
        for (int p : {player_, envoy_, otherHead_, otherEnvoy_}) persons[p].actionPoints = 200;
        world_.SetPlayer(player_);
        // Proposals put to the player are answered from playersAnswer instead of being shown to
        // him.
        SetProposalQuestion(AnswerAsTheTestSays);
    }
    // The real question is restored so that later tests do not inherit the scripted answer.
    void TearDown() override { SetProposalQuestion(ShowProposalToPlayer); }

    // Sets the treaty and friendship in both directions.
    void Relation(int treaty, int friendship) {
        houseRelations[own_][other_].treaty = houseRelations[other_][own_].treaty = treaty;
        houseRelations[own_][other_].friendship = houseRelations[other_][own_].friendship = friendship;
    }
    // The other house's mission to the player's castle.
    DiplomacyOrder Visit(int envoy, int kind) {
        // The mission is sent by the other house's head from his seat, and targets own_ and the
        // player's castle.
        uiState.actingPerson = otherHead_;
        uiState.selectedCastle = otherSeat_;
        (void)kind;
        return DiplomacyOrder{envoy, own_, 0, 0, 0, 0, otherSeat_, other_, ownSeat_, 0};
    }

    // Constructed before world_, so the whole test runs in a headless game that the scenes can be
    // recorded in.
    testing_support::HeadlessGame game_;
    TestWorld world_;
    int own_ = 0, other_ = 0, ownSeat_ = 0, otherSeat_ = 0;
    int player_ = 0, envoy_ = 0, otherHead_ = 0, otherEnvoy_ = 0;
};

// The envoy stands right, the one he comes to left, as the pair placement
// stands them; the order, the greeting, the proposal, the answer and the
// envoy's last word, each by its own speaker.
TEST_F(DiplomacyScenesTest, TheEnvoyIsSentGreetedAnsweredAndReports) {
    // Friendship 60 selects the warm welcome line at the target castle.
    Relation(treatyAlliance, 60);  // warm
    uiState.actingPerson = player_;
    uiState.selectedCastle = ownSeat_;
    DiplomacyOrder gift{envoy_, other_, 1000, 0, 0, 0, ownSeat_, own_, otherSeat_, 0};
    // The outcome is read before the mission runs, so the expected answer line can follow
    // whichever way the score points.
    const bool taken = ComputeDiplomacySuccessScore(gift, diplomacyGift) > 0;
    // The envoy enters at x 356 facing left and the other speaker at x 226 facing right. Only the
    // first two lines are pinned to positions on screen, while the rest may appear anywhere.
    ExpectBeats(RecordScene([&] { ExecuteDiplomacyMission(gift, diplomacyGift); }),
                {Enter(envoy_, 356, 224, kFacingLeft, kTalking), Enter(player_, 226, 224, kFacingRight, kTalking),
                 Say(player_, lineFirstEnvoyOrder + int{diplomacyGift}, 0, 151, 324), Say(envoy_, lineAcceptTask, 0, 401, 104),
                 Enter(envoy_, 356, 224, kFacingLeft, kTalking), Enter(otherHead_, 226, 224, kFacingRight, kTalking),
                 SayAnywhere(envoy_, lineEnvoyGreets, 0), SayAnywhere(otherHead_, lineWarmWelcome, 0),
                 SayAnywhere(envoy_, lineOfferGift, 0),
                 SayAnywhere(otherHead_, taken ? lineGiftAccepted : lineGiftDeclined, 0),
                 SayAnywhere(envoy_, taken ? lineSuccessReport : lineFailureReport, 0)},
                "a gift sent by the player");

    // Friendship 30 with no treaty brings the cold welcome, and answer 0 has the player refuse.
    Relation(treatyNone, 30);  // cold
    playersAnswer = 0;
    DiplomacyOrder vassalage = Visit(otherEnvoy_, diplomacyVassalage);
    ExpectBeats(RecordScene([&] { ExecuteDiplomacyMission(vassalage, diplomacyVassalage); }),
                {Enter(otherEnvoy_, 356, 224, kFacingLeft, kTalking), Enter(player_, 226, 224, kFacingRight, kTalking),
                 SayAnywhere(otherEnvoy_, lineEnvoyGreets, 0), SayAnywhere(player_, lineColdWelcome, 0),
                 SayAnywhere(otherEnvoy_, lineAskToSubmit, 0), SayAnywhere(player_, lineSubmissionScorned, 1),
                 SayAnywhere(otherEnvoy_, lineFailureReport, 0)},
                "the player scorns a house that would serve him");
}

TEST_F(DiplomacyScenesTest, AMarriageTheHeadProposesHimselfEndsWithTheBrideAndGroom) {
    Relation(treatyAlliance, 80);
    const int bride = world_.AddPerson(other_, otherSeat_, statusRetainer,
                                       {.superior = otherHead_, .sex = sexFemale, .familyName = "夕凪", .givenName = "桔梗"});
    // Answer 1 has the player accept.
    playersAnswer = 1;
    DiplomacyOrder marriage = Visit(otherHead_, diplomacyMarriage);
    // The player is the groom, so the wedding scene follows the report.
    marriage.groom = player_;
    marriage.bride = bride;
    ExpectBeats(RecordScene([&] { ExecuteDiplomacyMission(marriage, diplomacyMarriage); }),
                {Enter(otherHead_, 356, 224, kFacingLeft, kTalking), Enter(player_, 226, 224, kFacingRight, kTalking),
                 SayAnywhere(otherHead_, lineDaimyoGreets, 0), SayAnywhere(player_, lineWarmWelcomeOfDaimyo, 0),
                 SayAnywhere(otherHead_, lineDaimyoProposesMarriage, 0),
                 SayAnywhere(player_, lineMarriageAcceptedFromDaimyo, 0),
                 SayAnywhere(otherHead_, lineDaimyoSuccessReport, 0),
                 // The wedding: the bride on the right, close to her groom.
                 Enter(bride, 331, 224, kFacingLeft, kTalking), Enter(player_, 280, 224, kFacingRight, kTalking),
                 SayAnywhere(bride, lineBrideToGroom, 0), SayAnywhere(player_, lineGroomToBride, 0)},
                "the player weds");
}

// The player sends his daughter to be the other head's bride: once she is
// taken she takes her leave of him, standing right as the pair placement
// stands her, and no wedding is shown, as the player is neither the groom
// nor the bride.
TEST_F(DiplomacyScenesTest, ABrideThePlayerSendsTakesHerLeaveOfHim) {
    // Maximum friendship, with the assertion at 621 making sure the proposal is accepted.
    Relation(treatyAlliance, 200);
    const int daughter = world_.AddPerson(own_, ownSeat_, statusRetainer,
                                          {.superior = player_, .sex = sexFemale, .familyName = "朝霧", .givenName = "桔梗"});
    uiState.actingPerson = player_;
    uiState.selectedCastle = ownSeat_;
    // The groom is the other house's head, so the player is neither party and sees only his
    // daughter's leave-taking.
    DiplomacyOrder marriage{envoy_, other_, 0, 0, otherHead_, daughter, ownSeat_, own_, otherSeat_, 0};
    ASSERT_GT(ComputeDiplomacySuccessScore(marriage, diplomacyMarriage), 0);
    ExpectBeats(RecordScene([&] { ExecuteDiplomacyMission(marriage, diplomacyMarriage); }),
                {Enter(envoy_, 356, 224, kFacingLeft, kTalking), Enter(player_, 226, 224, kFacingRight, kTalking),
                 SayAnywhere(player_, lineFirstEnvoyOrder + int{diplomacyMarriage}, 0),
                 SayAnywhere(envoy_, lineAcceptTask, 0),
                 Enter(envoy_, 356, 224, kFacingLeft, kTalking), Enter(otherHead_, 226, 224, kFacingRight, kTalking),
                 SayAnywhere(envoy_, lineEnvoyGreets, 0), SayAnywhere(otherHead_, lineWarmWelcome, 0),
                 SayAnywhere(envoy_, lineProposeMarriage, 0), SayAnywhere(otherHead_, lineMarriageAccepted, 0),
                 SayAnywhere(envoy_, lineSuccessReport, 0),
                 // Her leave-taking.
                 Enter(daughter, 356, 224, kFacingLeft, kTalking), Enter(player_, 226, 224, kFacingRight, kTalking),
                 SayAnywhere(daughter, lineBrideTakesLeave, 0)},
                "the player's daughter wed to another house");
    EXPECT_EQ(persons[daughter].spouse, otherHead_);
}

// A retainer proposes the mission to his head and pays his voice: he asks,
// his head grants it, each in his own words.
TEST_F(DiplomacyScenesTest, ARetainerAsksHisHeadToSendTheMissionAndIsGranted) {
    Relation(treatyNone, 60);
    // The retainer is both the player and the actor, so sending the mission needs his head's
    // consent, paid for with influence.
    world_.SetPlayer(envoy_);
    uiState.actingPerson = envoy_;
    uiState.selectedCastle = ownSeat_;
    persons[envoy_].influence = 1000;
    // The context house is set before each rendering so both texts are built for the same house,
    // whatever the first rendering leaves behind.
    uiState.messageContext[contextHouse] = other_;
    const std::string asked = testing_support::SpokenText(envoy_, player_, lineAskToSendEnvoy);
    uiState.messageContext[contextHouse] = other_;
    const std::string granted = testing_support::SpokenText(player_, envoy_, lineGrantRequest);
    int sent = 0;
    const std::vector<std::string> shown =
        testing_support::ShownMessages([&] { sent = ConfirmVoiceCost(diplomacyGift, other_); });
    EXPECT_EQ(sent, 1);
    ASSERT_GE(shown.size(), 2u);
    // The last two messages shown must be the retainer's request followed by the head's grant.
    EXPECT_EQ(std::vector<std::string>(shown.end() - 2, shown.end()), (std::vector<std::string>{asked, granted}))
        << "after the question of the price";
}

}  // namespace diplomacy_outcomes_test
