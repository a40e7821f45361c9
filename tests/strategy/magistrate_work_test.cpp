// The magistrates' monthly work: who works each place, what the castle gains
// and pays, and what the workers earn.
#include "shell/settings.h"
#include "strategy/magistrate_work.h"
#include "strategy/month_end_castles.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "domestic/magistrates.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/person.h"

namespace magistrate_work_test {

using testing_support::HeadlessGame;
using testing_support::PersonTraits;
using testing_support::TestWorld;
using testing_support::ToUtf8;

// Duty indices used to index magistrateBudget and the roster's places; a person's duty field holds
// the index plus one, so a duty of 0 means no duty.
const int kAgriculture = 0, kReclamation = 5, kGuard = 6, kIntelligence = 7, kGuns = 8;

// Each test starts from a single house holding one medium castle with its daimyo standing in it,
// plus the nameless officer in persons[0], whose values set the output of every empty place.
class MagistrateWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.soundEffectsOff = 1;
        // A fixed seed keeps any random draws inside the runs the same from one run to the next.
        KitSrand(1);
        house_ = world_.AddHouse();
        castle_ = world_.AddCastle(house_, scaleMedium);
        daimyo_ = world_.AddPerson(house_, castle_, statusDaimyo);
        // The nameless officer works empty places at his own values.
        persons[0].politics = 40;
        persons[0].leadership = 40;
        persons[0].martialArts = 90;
        persons[0].intellect = 90;
        // Ample gold lets every budget tested here be paid, and 5000 room keeps the development
        // cap out of the way unless a test lowers it.
        castles[castle_].gold = 100000;
        castles[castle_].developmentRoom = 5000;
    }

    // A retainer of the daimyo holding the duty, rested enough to work.
    int AddMagistrate(int dutyIndex, int politics = 80, int actionPoints = 100) {
        // The magistrate serves the daimyo directly and stands in the fixture's castle, so the
        // roster and the hand-over rules treat him as an ordinary retainer.
        const int id = world_.AddPerson(house_, castle_, statusRetainer, {.superior = daimyo_, .politics = politics});
        persons[id].duty = dutyIndex + 1;
        persons[id].actionPoints = actionPoints;
        return id;
    }

    // Members are built in declaration order, so reset_ clears the game globals before world_ adds
    // anything to them.
    struct GlobalsReset {
        GlobalsReset() { testing_support::ResetGameGlobals(); }
    } reset_;
    TestWorld world_;
    int house_ = 0, castle_ = 0, daimyo_ = 0;
};

// The roster skips holders in another castle, dead holders, other houses' people and a fourth
// holder of a full duty. It also drops a duty of 13, whose index 12 lies past the duties named
// here.
TEST_F(MagistrateWorkTest, TheRosterTakesTheFirstThreeLivingHoldersOfTheHouseStandingInTheCastle) {
    const int otherHouse = world_.AddHouse();
    const int otherCastle = world_.AddCastle(house_);
    const int a = AddMagistrate(kAgriculture);
    const int elsewhere = AddMagistrate(kAgriculture);
    persons[elsewhere].location = otherCastle;
    const int dead = AddMagistrate(kAgriculture);
    persons[dead].injury = injuryDead;
    const int stranger = world_.AddPerson(otherHouse, castle_, statusRetainer);
    persons[stranger].duty = kAgriculture + 1;
    const int b = AddMagistrate(kAgriculture);
    const int c = AddMagistrate(kAgriculture);
    const int fourth = AddMagistrate(kAgriculture);
    const int guard = AddMagistrate(kGuard);
    const int badDuty = AddMagistrate(kGuard);
    persons[badDuty].duty = 13;

    MagistrateRoster roster;
    roster.places[3][1] = 77;  // stale contents are cleared
    CollectCastleMagistrates(roster, castle_);
    EXPECT_EQ(roster.places[kAgriculture][0], a);
    EXPECT_EQ(roster.places[kAgriculture][1], b);
    EXPECT_EQ(roster.places[kAgriculture][2], c);
    // The fourth holder was created, yet no fourth place exists for him.
    EXPECT_NE(fourth, 0);
    EXPECT_EQ(roster.places[kGuard][0], guard);
    EXPECT_EQ(roster.places[kGuard][1], 0);
    EXPECT_EQ(roster.places[3][1], 0);

    // An id with no castle behind it still resets the roster rather than keeping the last castle's
    // names.
    CollectCastleMagistrates(roster, 5000);  // no such castle: an empty roster
    EXPECT_EQ(roster.places[kAgriculture][0], 0);
}

// 999 sits just below the 1000 a duty needs before anyone works; gold, levels, pay and merit all
// stay as they were.
TEST_F(MagistrateWorkTest, ABudgetBelowAThousandDoesNothingEvenWithMagistrates) {
    const int m = AddMagistrate(kAgriculture);
    castles[castle_].magistrateBudget[kAgriculture] = 999;
    castles[castle_].magistrateBudget[kGuard] = 999;
    const Castle before = castles[castle_];
    RunCastleMagistrates(castle_);
    EXPECT_EQ(castles[castle_].agriculture, before.agriculture);
    EXPECT_EQ(castles[castle_].guard, before.guard);
    EXPECT_EQ(castles[castle_].gold, before.gold);
    EXPECT_EQ(persons[m].gold, 0);
    EXPECT_EQ(persons[m].merit, 0);
}

TEST_F(MagistrateWorkTest, WithoutMagistratesTheNamelessOfficerWorksAllThreePlacesAndEarnsNothing) {
    castles[castle_].magistrateBudget[kAgriculture] = 1000;
    const Person before = persons[0];
    RunCastleMagistrates(castle_);
    // 3 x 40 at his own politics, x 40 % for a budget of 1000.
    EXPECT_EQ(castles[castle_].agriculture, 120 * 40 / 100);
    // The whole budget of 1000 comes out of the castle's gold, even though nobody is paid.
    EXPECT_EQ(castles[castle_].gold, 100000 - 1000);
    EXPECT_EQ(persons[0].gold, before.gold);
    EXPECT_EQ(persons[0].merit, before.merit);
    EXPECT_EQ(persons[0].abilityExp[abilityPolitics], before.abilityExp[abilityPolitics]);
}

TEST_F(MagistrateWorkTest, TheBudgetScalesTheTotalFromFortyToOneHundredThirtyPercent) {
    struct Case { int budget; int expected; };
    // Three nameless officers at politics 40: a total of 120.
    const Case cases[] = {{1000, 48}, {5000, 96}, {10000, 156}};
    for (const Case& c : cases) {
        castles[castle_].agriculture = 0;
        castles[castle_].developmentRoom = 5000;
        castles[castle_].magistrateBudget[kAgriculture] = c.budget;
        // All-zero places leave every place to the nameless officer.
        RunDevelopmentMagistrate(castle_, kAgriculture, (const int32_t[3]){0, 0, 0});
        EXPECT_EQ(castles[castle_].agriculture, c.expected) << c.budget;
    }
}

TEST_F(MagistrateWorkTest, AMagistrateShortOfActionPointsLeavesHisPlaceIdle) {
    struct Case { int actionPoints; int expected; };
    // 29 points: only the two nameless places (80 x 40 %); 30 points: his
    // politics 80 x 80 % (points + 50) joins them.
    const Case cases[] = {{29, 32}, {30, (80 + 64) * 40 / 100}};
    for (const Case& c : cases) {
        castles[castle_].agriculture = 0;
        castles[castle_].developmentRoom = 5000;
        castles[castle_].magistrateBudget[kAgriculture] = 1000;
        const int m = AddMagistrate(kAgriculture, 80, c.actionPoints);
        const int32_t places[3] = {m, 0, 0};
        RunDevelopmentMagistrate(castle_, kAgriculture, places);
        EXPECT_EQ(castles[castle_].agriculture, c.expected) << c.actionPoints;
        // Pay comes only when the magistrate actually works: 250 from a budget of 1000, nothing at
        // 29 points.
        EXPECT_EQ(persons[m].gold, c.actionPoints < 30 ? 0 : 250);
        // Takes this case's magistrate off duty and out of the castle before the next case adds a
        // fresh one.
        persons[m].duty = 0;
        persons[m].location = 0;
    }
}

// Two named workers at politics 80 with 100 points each work at 150 % (points + 50). Only the
// retainer draws the 250 pay, and only he gains merit, politics experience and skill.
TEST_F(MagistrateWorkTest, AWorkingMagistrateIsPaidAndRewardedButADaimyoIsNotPaid) {
    const int m = AddMagistrate(kAgriculture, 80, 100);
    persons[daimyo_].actionPoints = 100;
    persons[daimyo_].politics = 80;
    castles[castle_].magistrateBudget[kAgriculture] = 1000;
    const int32_t places[3] = {m, daimyo_, 0};
    // Nobody serves the daimyo directly, so he works his place himself.
    persons[m].superior = 0;
    RunDevelopmentMagistrate(castle_, kAgriculture, places);
    // 80 x 150 % for each, 40 for the nameless place: 280 x 40 %.
    EXPECT_EQ(castles[castle_].agriculture, 112);
    EXPECT_EQ(persons[m].gold, 250);
    EXPECT_EQ(persons[daimyo_].gold, 0);
    EXPECT_GT(persons[m].merit, 0);  // merit level 3 for a power of 120
    EXPECT_GT(persons[m].abilityExp[abilityPolitics], 0);
    EXPECT_GT(skillProgress[m][5], 0);  // agriculture's skill
}

// The lord holds the duty, but his aide serves him and has the better politics, so the aide does
// the work. The pay of 250 is split into 125 each, and only the aide gains experience.
TEST_F(MagistrateWorkTest, AMagistrateHandingTheWorkOnSharesThePay) {
    const int lord = world_.AddPerson(house_, castle_, statusCastleLord, {.superior = daimyo_, .politics = 30});
    persons[lord].duty = kAgriculture + 1;
    persons[lord].actionPoints = 100;
    const int aide = world_.AddPerson(house_, castle_, statusRetainer, {.superior = lord, .politics = 90});
    persons[aide].actionPoints = 100;
    castles[castle_].magistrateBudget[kAgriculture] = 1000;
    RunCastleMagistrates(castle_);
    // The aide (politics 90, the best candidate) works: 90 x 150 % + 2 x 40.
    EXPECT_EQ(castles[castle_].agriculture, (135 + 80) * 40 / 100);
    EXPECT_EQ(persons[lord].gold, 125);
    EXPECT_EQ(persons[aide].gold, 125);
    EXPECT_GT(persons[aide].abilityExp[abilityPolitics], 0);
    EXPECT_EQ(persons[lord].abilityExp[abilityPolitics], 0);
}

// Agriculture would gain 156 at a budget of 10000 but stops at the room of 10. Reclamation instead
// adds its 48 to a running count. Reaching 6000, 12000 or 18000 moves the castle up one scale and
// restarts the count at 0, and at huge the count just keeps growing.
TEST_F(MagistrateWorkTest, AgricultureStopsAtTheDevelopmentRoomButReclamationRaisesTheScale) {
    castles[castle_].developmentRoom = 10;
    castles[castle_].magistrateBudget[kAgriculture] = 10000;
    RunDevelopmentMagistrate(castle_, kAgriculture, (const int32_t[3]){0, 0, 0});
    EXPECT_EQ(castles[castle_].agriculture, 10);

    struct Case { int scale; int reclamation; int scaleAfter; int reclamationAfter; };
    // A total of 120 at a budget of 1000 adds 48.
    const Case cases[] = {
        {scaleSmall, 5951, scaleSmall, 5999},
        {scaleSmall, 5952, scaleMedium, 0},
        {scaleMedium, 11952, scaleLarge, 0},
        {scaleLarge, 17952, scaleHuge, 0},
        {scaleHuge, 30000, scaleHuge, 30048},
    };
    for (const Case& c : cases) {
        castles[castle_].scale = c.scale;
        castles[castle_].reclamation = c.reclamation;
        castles[castle_].developmentRoom = 0;  // no cap on reclamation
        castles[castle_].magistrateBudget[kReclamation] = 1000;
        RunDevelopmentMagistrate(castle_, kReclamation, (const int32_t[3]){0, 0, 0});
        EXPECT_EQ(castles[castle_].scale, c.scaleAfter) << c.reclamation;
        EXPECT_EQ(castles[castle_].reclamation, c.reclamationAfter) << c.reclamation;
    }
}

// With no gold, the guard level is still raised to 60 + (3000 - 1000) / 200 = 70. Public order and
// the worked flag stay untouched.
TEST_F(MagistrateWorkTest, ASecurityDutyRaisesItsLevelEvenWhenTheCastleCannotPay) {
    castles[castle_].gold = 0;
    castles[castle_].guard = 10;
    castles[castle_].publicOrder = 100;
    castles[castle_].magistrateBudget[kGuard] = 3000;
    RunSecurityMagistrate(castle_, kGuard, (const int32_t[3]){0, 0, 0});
    // The nameless officer keeps watch at 60, + 2000 / 200.
    EXPECT_EQ(castles[castle_].guard, 70);
    EXPECT_EQ(castles[castle_].publicOrder, 100);
    EXPECT_EQ(castles[castle_].guardWorked, 0);

    castles[castle_].gold = 5000;
    castles[castle_].intelligence = 90;
    castles[castle_].magistrateBudget[kIntelligence] = 1000;
    // Here the castle pays the 1000 and the work counts. Order rises by 36 x 40 % = 14, while the
    // intelligence level of 60 is lower than 90 and so is not taken.
    RunSecurityMagistrate(castle_, kIntelligence, (const int32_t[3]){0, 0, 0});
    // 180 / 5 = 36 x 40 %; a higher level is kept.
    EXPECT_EQ(castles[castle_].publicOrder, 114);
    EXPECT_EQ(castles[castle_].intelligence, 90);
    EXPECT_EQ(castles[castle_].intelligenceWorked, 1);
    EXPECT_EQ(castles[castle_].gold, 4000);
}

TEST_F(MagistrateWorkTest, AnUnpaidWatchKeepsItsFullLevelForTheNeighbourhoodCheck) {
    // The nameless officer's spies stand at 60 + 9000 / 200 = 105; the castle
    // cannot pay, so nothing but the level changes, and the month's look at
    // the neighbourhood reads 105 less the idle 10: a neighbour's 95 is met.
    const int neighbour = world_.AddCastle(0, scaleMedium, 100, 0);
    castles[neighbour].intelligence = 95;
    castles[castle_].gold = 0;
    castles[castle_].intelligence = 0;
    castles[castle_].magistrateBudget[kIntelligence] = 10000;
    RunSecurityMagistrate(castle_, kIntelligence, (const int32_t[3]){0, 0, 0});
    EXPECT_EQ(castles[castle_].intelligenceWorked, 0);
    // The worked flag is still 0, so the monthly update wears 105 down by 10 to 95.
    UpdateCastleIntelligence(castle_);
    EXPECT_EQ(castles[castle_].intelligence, 95);
    EXPECT_EQ(castleKnowledge[house_][neighbour], 1);
}

// 9999 + 57 = 10056 work would cover many batches of 1000, yet only one is finished, giving 200
// guns. The remaining 9056 carries over.
TEST_F(MagistrateWorkTest, GunMakingFinishesOneBatchAMonthAtMost) {
    castles[castle_].gunWork = 9999;
    castles[castle_].smithing = 2000;
    castles[castle_].guns = 0;
    castles[castle_].magistrateBudget[kGuns] = 1000;
    RunProductionMagistrate(castle_, kGuns, (const int32_t[3]){0, 0, 0});
    // 120 x 120 % = 144, x 40 % = 57.
    EXPECT_EQ(castles[castle_].guns, 200);
    EXPECT_EQ(castles[castle_].gunWork, 9999 + 57 - 1000);
}

TEST_F(MagistrateWorkTest, ThePlayerIsToldWhatHisDutyCameToAndWhenHeIsTooTired) {
    HeadlessGame game;
    const int m = AddMagistrate(kAgriculture, 80, 100);
    world_.SetPlayer(m);
    castles[castle_].magistrateBudget[kAgriculture] = 1000;
    std::vector<std::string> seen;
    // The hook joins all the text of each drawn frame into one string, so a test can search for a
    // message however it was split.
    HeadlessSetFrameHook(
        [](void* user) {
            std::string frame;
            for (int i = 0; i < HeadlessTextCount(); ++i) frame += HeadlessText(i)->text;
            static_cast<std::vector<std::string>*>(user)->push_back(frame);
        },
        &seen);
    // Holds Return down during the headless run, so screens that wait for a key can move on.
    HeadlessSetKey(kReturnScan, 1);
    RunCastleMagistrates(castle_);
    ASSERT_FALSE(seen.empty());
    // 80 x 150 % + 2 x 40, x 40 %.
    EXPECT_NE(seen[0].find("城1の農業が80上昇しました。"), std::string::npos) << ToUtf8(seen[0]);

    seen.clear();
    // One point below the 30 needed, so the run shows the too-tired message instead of a result.
    persons[m].actionPoints = 29;
    RunCastleMagistrates(castle_);
    // Clears the hook and releases Return, so neither carries over into later tests.
    HeadlessSetFrameHook(nullptr, nullptr);
    HeadlessSetKey(kReturnScan, 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_NE(seen[0].find("行動力が足りないため担当の奉行を行えません。"), std::string::npos) << ToUtf8(seen[0]);
}

}  // namespace magistrate_work_test
