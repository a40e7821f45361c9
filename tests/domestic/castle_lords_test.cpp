// Castle lords: who may be made one, the appointment with everyone under
// the new lord, a lord's own request, and two castles exchanging residents.
#include "domestic/castle_lords.h"

#include <gtest/gtest.h>

#include "shell/ui_state.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"

namespace {

using testing_support::TestWorld;

// A daimyo at his castle with a retainer who leads two men, and two more
// castles of the house, one small and one huge. Nobody is the player.
class CastleLordsTest : public ::testing::Test {
protected:
    // The three castles sit at different map points, and each man in the chain serves the one
    // before him: retainer_ serves the daimyo, man_ serves retainer_, and hisMan_ serves man_.
    void SetUp() override {
        house_ = world_.AddHouse();
        capital_ = world_.AddCastle(house_, scaleMedium, 0, 0);
        small_ = world_.AddCastle(house_, scaleSmall, 100, 0);
        huge_ = world_.AddCastle(house_, scaleHuge, 0, 100);
        daimyo_ = world_.AddPerson(house_, capital_, statusDaimyo);
        retainer_ = world_.AddPerson(house_, capital_, statusRetainer, {.superior = daimyo_});
        man_ = world_.AddPerson(house_, capital_, statusRetainer, {.superior = retainer_});
        hisMan_ = world_.AddPerson(house_, capital_, statusRetainer, {.superior = man_});
        uiState.actingPerson = daimyo_;
    }

    // A lord's own request is said in words, whoever makes it.
    testing_support::HeadlessGame game_;
    TestWorld world_;
    int house_ = 0, capital_ = 0, small_ = 0, huge_ = 0, daimyo_ = 0, retainer_ = 0, man_ = 0, hisMan_ = 0;
};

// Only a direct retainer living at the daimyo's castle qualifies. man_ serves retainer_, not the
// daimyo, and elsewhere lives at small_; both are refused, as are the wife, the dead man and id 0.
// The woman is refused only while the sex rule holds.
TEST_F(CastleLordsTest, WhoMayBeMadeALord) {
    const int wife = world_.AddPerson(house_, capital_, statusRetainer, {.superior = daimyo_, .sex = sexFemale});
    persons[daimyo_].spouse = wife;
    const int woman = world_.AddPerson(house_, capital_, statusRetainer, {.superior = daimyo_, .sex = sexFemale});
    const int elsewhere = world_.AddPerson(house_, small_, statusRetainer, {.superior = daimyo_});
    const int dead = world_.AddPerson(house_, capital_, statusRetainer, {.superior = daimyo_});
    persons[dead].injury = injuryDead;
    struct Case {
        int person, candidate, withoutSexRule;
    } cases[] = {
        {retainer_, 1, 1}, {man_, 0, 0}, {wife, 0, 0}, {woman, 0, 1}, {elsewhere, 0, 0}, {dead, 0, 0}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        // The flag is set again on each pass, so no case sees the value left by the case before
        // it.
        gameHeader.noSexDistinction = 0;
        EXPECT_EQ(IsLordCandidate(daimyo_, c.person), c.candidate) << c.person;
        gameHeader.noSexDistinction = 1;
        EXPECT_EQ(IsLordCandidate(daimyo_, c.person), c.withoutSexRule) << c.person;
    }
}

TEST_F(CastleLordsTest, ANewLordTakesHisMenAlongAndTheCastleKeepsItsPolicy) {
    castles[small_].policy = policyDefend;
    persons[retainer_].rewardBias = rewardHonour;
    persons[man_].superior = retainer_;
    persons[hisMan_].superior = man_;
    OfferCastleLordship(retainer_, small_);
    EXPECT_EQ(persons[retainer_].status, statusCastleLord);
    EXPECT_EQ(castles[small_].lord, retainer_);
    EXPECT_EQ(castles[small_].policy, policyDefend) << "a computer-run lord keeps the castle's policy";
    for (int p : {retainer_, man_, hisMan_}) {
        EXPECT_EQ(persons[p].homeCastle, small_) << p;
        EXPECT_EQ(persons[p].location, small_) << p;
    }
    // With rewardHonour set above, the daimyo's affinity toward the new lord comes out at 80.
    EXPECT_EQ(affinity[daimyo_][retainer_], 80);
    // The new lord still serves the daimyo, so the offer changes only his status and home.
    EXPECT_EQ(persons[retainer_].superior, daimyo_);

    // Two men who serve each other in a saved game.
    persons[man_].superior = hisMan_;
    persons[hisMan_].superior = man_;
    UpdateFollowersCastle(man_, huge_);
    EXPECT_EQ(persons[hisMan_].homeCastle, huge_);
}

TEST_F(CastleLordsTest, MagistratesWhoMoveWithTheNewLordKeepTheirDuties) {
    persons[retainer_].duty = dutyCommerce;
    persons[man_].duty = dutyGuard;
    OfferCastleLordship(retainer_, small_);
    EXPECT_EQ(persons[retainer_].homeCastle, small_);
    EXPECT_EQ(persons[man_].homeCastle, small_);
    EXPECT_EQ(persons[retainer_].duty, dutyCommerce);
    EXPECT_EQ(persons[man_].duty, dutyGuard);
}

TEST_F(CastleLordsTest, AGrantedRequestMakesHimLordAtTheCastlesPrice) {
    Person& r = persons[retainer_];
    r.influence = 4000;
    r.duty = dutyAgriculture;
    castles[huge_].policy = policyTransport;
    // The retainer is the one who acts here, so this call is his own request, not an offer from
    // the daimyo.
    uiState.actingPerson = retainer_;
    // The request and the grant are said; RETURN passes them.
    testing_support::RunReturningThrough([this] { AppointCastleLord(small_); }, [] {});
    EXPECT_EQ(r.status, statusCastleLord);
    EXPECT_EQ(r.homeCastle, small_);
    // Unlike an offer, a granted request clears his magistrate duty and sets the castle to manual
    // policy. It charges 2500 influence, so 4000 falls to 1500.
    EXPECT_EQ(r.duty, dutyNone);
    EXPECT_EQ(r.influence, 4000 - 2500);
    EXPECT_EQ(castles[small_].lord, retainer_);
    EXPECT_EQ(castles[small_].policy, policyManual);
    EXPECT_EQ(persons[man_].homeCastle, small_);
}

TEST_F(CastleLordsTest, AnExchangeMovesEveryResidentOnceAndTheSmallerCastlesCapCutsTheGarrison) {
    const int smallLord = world_.AddPerson(house_, small_, statusCastleLord, {.superior = daimyo_});
    const int smallMan = world_.AddPerson(house_, small_, statusRetainer, {.superior = smallLord});
    const int hugeMan = world_.AddPerson(house_, huge_, statusRetainer, {.superior = daimyo_});
    // The visitor belongs to a second house, so the exchange must leave him at huge_.
    const int visitor = world_.AddPerson(world_.AddHouse(), huge_, statusRetainer);
    Castle& s = castles[small_];
    Castle& h = castles[huge_];
    s.troops = 5000, s.training = 60, s.gold = 100, s.population = 20000, s.policy = policyDefend;
    h.troops = 15000, h.training = 90, h.gold = 900, h.population = 70000, h.policy = policyFree;
    // Budgets, gold and gun work travel with the residents, while population and policy stay with
    // each castle.
    s.magistrateBudget[2] = 300;
    h.gunWork = 700;
    ExchangeCastleResidences(small_, huge_);

    EXPECT_EQ(persons[smallLord].homeCastle, huge_);
    EXPECT_EQ(persons[smallMan].homeCastle, huge_);
    EXPECT_EQ(persons[smallMan].location, huge_);
    EXPECT_EQ(persons[hugeMan].homeCastle, small_);
    EXPECT_EQ(persons[visitor].homeCastle, huge_) << "another house's man stays";
    // small_ had no lord before, so after the swap it has none, and smallLord takes huge_.
    EXPECT_EQ(s.lord, 0);
    EXPECT_EQ(h.lord, smallLord);
    EXPECT_EQ(s.gold, 900);
    EXPECT_EQ(h.gold, 100);
    EXPECT_EQ(h.magistrateBudget[2], 300);
    EXPECT_EQ(s.gunWork, 700);
    EXPECT_EQ(s.population, 20000);
    EXPECT_EQ(s.policy, policyDefend);
    // The garrisons change places whole: the small castle's cap keeps 9000
    // of the 15000 that come.
    EXPECT_EQ(s.troops, kCastleTroopCaps[scaleSmall]);
    EXPECT_EQ(s.training, 90);
    // The 5000 from small_ fit under huge_'s cap, so they arrive uncut, with their training of 60.
    EXPECT_EQ(h.troops, 5000);
    EXPECT_EQ(h.training, 60);
}

// The whole staff changes castles with the magistrates' budgets, so each
// magistrate keeps his duty at the castle he now lives in.
TEST_F(CastleLordsTest, MagistratesKeepTheirDutiesWhenTwoCastlesExchangeResidents) {
    const int smallMan = world_.AddPerson(house_, small_, statusRetainer, {.superior = daimyo_});
    const int hugeMan = world_.AddPerson(house_, huge_, statusRetainer, {.superior = daimyo_});
    persons[smallMan].duty = dutyCommerce;
    persons[hugeMan].duty = dutyGuard;
    // The budget array is indexed from zero, so dutyCommerce's slot is dutyCommerce - 1.
    castles[small_].magistrateBudget[dutyCommerce - 1] = 400;
    ExchangeCastleResidences(small_, huge_);
    EXPECT_EQ(persons[smallMan].homeCastle, huge_);
    EXPECT_EQ(persons[smallMan].duty, dutyCommerce);
    // The commerce budget moved to huge_ along with the magistrate who uses it.
    EXPECT_EQ(castles[huge_].magistrateBudget[dutyCommerce - 1], 400);
    EXPECT_EQ(persons[hugeMan].homeCastle, small_);
    EXPECT_EQ(persons[hugeMan].duty, dutyGuard);
}

}  // namespace
