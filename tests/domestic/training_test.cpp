// Training a garrison and the troops of a house's men, a retainer drilling
// his own soldiers, and soldiers sent home to farm.
#include <gtest/gtest.h>

#include <algorithm>

#include "domestic/training.h"
#include "shell/ui_state.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace {

using testing_support::ItemTableGuard;
using testing_support::SeedNextDraw;
using testing_support::TestWorld;

// Only this item's effect is set. GetTrainingStrength sees it once the trainer holds the item.
const int kDrillItem = 190;  // an item of these tests that teaches the drill effect

// A castle lord in his castle with a strong trainer of the daimyo's; a man
// of another house stands in the castle too, and one of the house elsewhere.
class TrainingTest : public ::testing::Test {
protected:
    // Ids rise in creation order, so lord_, trainer_, visitor_ and away_ follow daimyo_. visitor_
    // belongs to other_ yet stands in castle_, and away_ belongs to house_ yet stands in home_:
    // these are the two men who must not drill.
    void SetUp() override {
        itemDefs[kDrillItem] = ItemDef{};
        itemDefs[kDrillItem].effect = 54;
        house_ = world_.AddHouse();
        other_ = world_.AddHouse();
        castle_ = world_.AddCastle(house_, scaleMedium);
        home_ = world_.AddCastle(house_, scaleMedium);
        daimyo_ = world_.AddPerson(house_, home_, statusDaimyo);
        lord_ = world_.AddPerson(house_, castle_, statusCastleLord, {.superior = daimyo_});
        trainer_ = world_.AddPerson(house_, castle_, statusRetainer,
                                    {.superior = daimyo_, .leadership = 80, .valor = 60});
        visitor_ = world_.AddPerson(other_, castle_, statusRetainer);
        away_ = world_.AddPerson(house_, home_, statusRetainer, {.superior = daimyo_});
        // Every id from 1 through away_ gets the same grade, 100 troops and training 40. Any rise
        // in a man's training then shows that TrainSoldiers reached him.
        for (int p = 1; p <= away_; ++p) {
            persons[p].actionPoints = 200;
            persons[p].grade = gradeElder;
            persons[p].troops = 100;
            persons[p].training = 40;
        }
        Castle& c = castles[castle_];
        c.troops = 1000;
        c.training = 40;
        c.gold = 5000;
        uiState.selectedCastle = castle_;
        uiState.actingPerson = lord_;
    }

    ItemTableGuard items_;
    TestWorld world_;
    int house_ = 0, other_ = 0, castle_ = 0, home_ = 0;
    int daimyo_ = 0, lord_ = 0, trainer_ = 0, visitor_ = 0, away_ = 0;
};

TEST_F(TrainingTest, TheGainFollowsStrengthTrainingAndTheDraw) {
    struct Case {
        const char* what;
        int strength, training, drill, draw;
        int gain;
    };
    // The expected gains are strength times a percentage rate, truncated. 70 at 35 gives 24, and
    // 70 at the least rate of 2 gives 1. 120 at 2 gives 2, which the drill bonus lifts to 3. 200
    // at 60 gives 120, cut to 50. 1 gives 0, raised to 1.
    const Case cases[] = {
        {"rate 50 - 20 + 5", 70, 40, 0, 5, 24},
        {"a garrison at 120 drills at rate 2", 70, 120, 0, 10, 1},
        {"the drill master gains at least 3", 120, 120, 1, 0, 3},
        {"raw soldiers under a strong trainer: 120 cut to 50", 200, 0, 0, 10, 50},
        {"a weak trainer still gains 1", 1, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // Each case seeds its own draw just before its one call, so no case depends on another's
        // random state.
        SeedNextDraw(11, c.draw);
        EXPECT_EQ(ComputeTrainingGain(c.strength, c.training, c.drill), c.gain) << c.what;
    }
}

TEST_F(TrainingTest, StrengthIsTheMeanOfLeadershipAndValorWithTheDrillBonus) {
    // Leadership 80 and valor 60 average to 70. Holding kDrillItem in the first extra slot adds
    // 50, and -1, which names no person, yields 0.
    EXPECT_EQ(GetTrainingStrength(trainer_), 70);
    personItems[trainer_].extraHeld[0] = kDrillItem;
    EXPECT_EQ(GetTrainingStrength(trainer_), 120);
    EXPECT_EQ(GetTrainingStrength(-1), 0);
}

TEST_F(TrainingTest, ALordsTrainerDrillsTheGarrisonForCastleGoldAndAWage) {
    // With draw 5 the garrison gains 24 from 40, reaching 64. The named trainer pays 50 points and
    // takes the wage and 70 merit, and the lord standing there pays 10.
    SeedNextDraw(11, 5);
    TrainSoldiers(trainer_);
    const Castle& c = castles[castle_];
    EXPECT_EQ(c.training, 64);
    EXPECT_EQ(c.gold, 5000 - kTrainingCost);
    const Person& t = persons[trainer_];
    EXPECT_EQ(t.gold, kTrainerWage);
    EXPECT_EQ(t.merit, 70) << "merit level 8 cut to 4";
    EXPECT_EQ(t.actionPoints, 150);
    EXPECT_EQ(persons[lord_].actionPoints, 190) << "the lord standing there pays 10";
    // The house's men in the castle drilled their own troops; nobody else did.
    EXPECT_GT(persons[lord_].training, 40);
    EXPECT_GT(t.training, 40);
    EXPECT_EQ(persons[visitor_].training, 40);
    EXPECT_EQ(persons[away_].training, 40);
}

TEST_F(TrainingTest, TheNamelessOfficerIsPaidLikeAnyTrainer) {
    // The nameless officer's gold is zeroed so the wage can be checked exactly. With nobody named,
    // the lord's share rises from 10 to 20 points.
    persons[kNamelessPerson].gold = 0;
    TrainSoldiers(kNamelessPerson);
    EXPECT_EQ(castles[castle_].gold, 5000 - kTrainingCost);
    EXPECT_EQ(persons[kNamelessPerson].gold, kTrainerWage);
    EXPECT_EQ(persons[lord_].actionPoints, 180) << "the lord standing there pays 20 for nobody";
}

// Every record of the house standing in the castle drills, in id order, a
// man out of play as much as one in play: each takes his own draw.
TEST_F(TrainingTest, EveryRecordOfTheHouseInTheCastleDrawsInIdOrderInPlayOrNot) {
    const int dead = world_.AddPerson(house_, castle_, statusRetainer, {.superior = daimyo_});
    const int child = world_.AddPerson(house_, castle_, statusRetainer, {.superior = daimyo_});
    const int absent = world_.AddPerson(house_, castle_, statusRetainer, {.superior = daimyo_});
    const int late = world_.AddPerson(house_, castle_, statusRetainer, {.superior = daimyo_});
    persons[dead].state = personDead;
    persons[dead].injury = injuryDead;
    persons[child].state = personChild;
    persons[absent].state = personAbsent;
    for (int p : {dead, child, absent, late}) {
        persons[p].grade = gradeElder;
        persons[p].troops = 100;
        // Training 40 plus the id gives each record a distinct start, so a gain landing on the
        // wrong man shows up.
        persons[p].training = 40 + p;
    }
    // The same draws, taken by hand: the garrison first, then each record.
    const unsigned seed = 77;
    KitSrand(seed);
    const int garrison = 40 + ComputeTrainingGain(70, 40, 0);
    int expected[personLimit] = {};
    for (int p : {lord_, trainer_, dead, child, absent, late}) {
        expected[p] = persons[p].training + ComputeTrainingGain(70, persons[p].training, 0);
    }

    KitSrand(seed);
    TrainSoldiers(trainer_);
    EXPECT_EQ(castles[castle_].training, garrison);
    for (int p : {lord_, trainer_, dead, child, absent, late}) EXPECT_EQ(persons[p].training, expected[p]) << "person " << p;
    EXPECT_EQ(persons[visitor_].training, 40);
    EXPECT_EQ(persons[away_].training, 40);
}

TEST_F(TrainingTest, ARetainerDrillsHisOwnTroopsForNothing) {
    // With the trainer as actor, only his own troops drill. The same draw 5 takes them from 40 to
    // 64 for 50 points and no pay, while the castle and the lord stay as they were.
    uiState.actingPerson = trainer_;
    SeedNextDraw(11, 5);
    TrainSoldiers(trainer_);
    const Person& t = persons[trainer_];
    EXPECT_EQ(t.training, 64);
    EXPECT_EQ(t.gold, 0);
    EXPECT_EQ(t.merit, 0);
    EXPECT_EQ(t.actionPoints, 150);
    EXPECT_EQ(castles[castle_].training, 40);
    EXPECT_EQ(castles[castle_].gold, 5000);
    EXPECT_EQ(persons[lord_].training, 40);
}

// The garrison keeps its whole gain past 150 until the castle's next clamp;
// each drilled man's own troops are held to 200 at once, as his record is.
TEST_F(TrainingTest, TheGarrisonKeepsItsWholeGainAndEachDrilledManIsHeldToHisCeiling) {
    // From 149, strength 200 at the least rate of 2 adds 4, so the garrison reaches 153 with
    // nothing cut. The two men start at 199 and stop at 200.
    castles[castle_].training = 149;
    for (int p : {lord_, trainer_}) persons[p].training = 199;
    persons[trainer_].leadership = persons[trainer_].valor = 200;
    TrainSoldiers(trainer_);
    EXPECT_EQ(castles[castle_].training, 153) << "strength 200 at the least rate of 2: a gain of 4";
    EXPECT_EQ(persons[lord_].training, 200);
    EXPECT_EQ(persons[trainer_].training, 200);
}

TEST_F(TrainingTest, ReturningSoldiersToFarmingTradesThemForRiceAndPeople) {
    struct Case {
        const char* what;
        int troops, rice, population, asked;
        int sent;
    };
    // Each row is limited a different way: by the garrison, by rice at ten a soldier (4999 feeds
    // 499 and 9 feeds none), by the town's cap, or by a count of 0 or less.
    const Case cases[] = {
        {"500 soldiers for 5000 rice", 1000, 5000, 10000, 500, 500},
        {"no more than the garrison", 300, 5000, 10000, 500, 300},
        {"no more than the rice feeds", 1000, 4999, 10000, 500, 499},
        {"all go home, and the town's limit cuts its people", 1000, 5000, kCastleStockCap - 20, 500, 500},
        {"nobody asked", 1000, 5000, 10000, 0, 0},
        {"a count below 0", 1000, 5000, 10000, -7, 0},
        {"no garrison to send home", 0, 5000, 10000, 500, 0},
        {"no rice to send one home", 1000, 9, 10000, 500, 0},
    };
    for (const Case& k : cases) {
        Castle& c = castles[castle_];
        // troops and totalTroops are set alike because both must fall by the number sent.
        c.troops = c.totalTroops = k.troops;
        c.provisions = k.rice;
        c.population = k.population;
        // Points are refilled per row, since a row that sends anybody costs the lord 30 and a row
        // that sends nobody costs nothing.
        persons[lord_].actionPoints = 200;
        ReturnSoldiersToFarming(castle_, k.asked);
        EXPECT_EQ(c.troops, k.troops - k.sent) << k.what;
        EXPECT_EQ(c.totalTroops, k.troops - k.sent) << k.what;
        // A population 20 below kCastleStockCap takes all 500 men but is held at the cap.
        EXPECT_EQ(c.population, std::min(k.population + k.sent, kCastleStockCap)) << k.what;
        EXPECT_EQ(c.provisions, k.rice - kFarmingRicePerSoldier * k.sent) << k.what;
        EXPECT_EQ(persons[lord_].actionPoints, k.sent > 0 ? 170 : 200) << k.what;
    }
}

}  // namespace
