// Raising soldiers from a castle town: how many come, who pays, what the
// garrison and the recruiter's troops become, and what the recruiting costs
// in action points.
#include "domestic/recruit_soldiers.h"

#include <gtest/gtest.h>

#include "kit/kit.h"
#include "shell/ui_state.h"
#include "tests/domestic/effects.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/effect_ids.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/merit.h"
#include "world/person.h"

namespace {

using testing_support::EffectGrants;
using testing_support::TestWorld;

// Seeds the generator so that the next draw of rand() % 11 gives the value.
void SeedForDraw(int draw) {
    for (uint32_t seed = 1;; ++seed) {
        KitSrand(seed);
        if (KitRand() % 11 == draw) {
            KitSrand(seed);
            return;
        }
    }
}

// A daimyo's house of fame 3000 with a castle of 30000 people and a retainer
// fit to recruit (valor 60, politics 80, a master of musters); the player is
// nobody, so nothing is shown. The next draw is 5, which adds nothing to the rate.
struct RecruitScene {
    RecruitScene() {
        house = world.AddHouse("鷲尾");
        houses[house].fame = 3000;
        castle = world.AddCastle(house, scaleMedium);
        Castle& c = castles[castle];
        c.population = 30000;
        c.popularSupport = 120;
        c.gold = 5000;
        c.troops = 1000;
        c.training = 80;
        lord = world.AddPerson(house, castle, statusDaimyo);
        recruiter = world.AddPerson(house, castle, statusRetainer,
                                    {.superior = lord, .valor = 60, .politics = 80});
        persons[recruiter].fame = 1000;
        persons[recruiter].notoriety = 100;
        persons[recruiter].gold = 2000;
        persons[lord].gold = 3000;
        effects.Give(recruiter, kEffectMusterMaster);
        for (int p = lord; p <= recruiter; ++p) persons[p].actionPoints = 200;
        uiState.selectedCastle = castle;
        uiState.actingPerson = lord;
        SeedForDraw(5);
    }

    TestWorld world;
    EffectGrants effects;
    int house = 0, castle = 0, lord = 0, recruiter = 0;
};

TEST(RecruitSoldiers, AMusterMasterSpending1000OfTheCastlesGoldRaises304ForItAndIsPaid) {
    RecruitScene s;
    RecruitSoldiers(s.recruiter, 1000, recruitCastle);
    const Castle& c = castles[s.castle];
    EXPECT_EQ(c.troops, 1304);
    EXPECT_EQ(c.population, 30000 - 304);
    EXPECT_EQ(c.gold, 4000);
    EXPECT_EQ(c.publicOrder, 100 - 304 / 80);
    EXPECT_EQ(c.training, 80);
    EXPECT_EQ(persons[s.recruiter].gold, 2100);
    EXPECT_EQ(persons[s.recruiter].actionPoints, 150);
    EXPECT_EQ(persons[s.lord].actionPoints, 190);
    // 304 men are merit level 1, wholly his under a daimyo.
    EXPECT_EQ(persons[s.recruiter].merit, 10);
}

TEST(RecruitSoldiers, WhoPaysAndWhoseTroopsGrowFollowTheKind) {
    struct Case {
        const char* what;
        int kind;
        int troops;  // the recruiter's before
        int grade;
        int men;     // joining the recruiter's troops
        int recruiterGold;
        int lordGold;
    };
    const Case cases[] = {
        {"own troops, paid from his purse", recruitOwnTroops, 0, gradeElder, 304, 1000, 3000},
        {"own troops cut to the grade's cap", recruitOwnTroops, 580, gradeNone, 20, 1000, 3000},
        {"own troops at the cap", recruitOwnTroops, 600, gradeNone, 0, 1000, 3000},
        {"for a person, paid by the acting person", recruitPersonal, 0, gradeElder, 304, 2000, 2000},
    };
    for (const Case& k : cases) {
        RecruitScene s;
        Person& p = persons[s.recruiter];
        p.troops = k.troops;
        p.grade = k.grade;
        p.training = 60;
        RecruitSoldiers(s.recruiter, 1000, k.kind);
        EXPECT_EQ(p.troops - k.troops, k.men) << k.what;
        EXPECT_EQ(castles[s.castle].troops, 1000) << k.what;
        EXPECT_EQ(castles[s.castle].population, 30000 - k.men) << k.what;
        EXPECT_EQ(p.gold, k.recruiterGold) << k.what;
        EXPECT_EQ(persons[s.lord].gold, k.lordGold) << k.what;
    }
}

// A town that will not give men gives a negative number of them: the
// garrison (or the recruiter's troops) gives men back to the town, the gold
// is spent all the same, and the merit level is still 1. The recruiter's
// strength here is 553 (the worked example).
TEST(RecruitSoldiers, ATownThatWillNotGiveMenTakesMenBackAndStillCostsTheGold) {
    struct Case {
        const char* what;
        int population, support, draw, kind;
        int troops;  // the garrison's, or the recruiter's own for the other kinds
        int men;     // 553 x rate / 100, truncated towards zero
    };
    const Case cases[] = {
        {"a town of 600 at support 0: rate 1 - 25", 600, 0, 5, recruitCastle, 1000, -132},
        {"a town of 10000 at support 20: rate 16 - 20", 10000, 20, 5, recruitCastle, 1000, -22},
        {"the draw takes the rate to 0", 600, 100, 4, recruitCastle, 1000, 0},
        {"a recruiter's own troops give men back", 10000, 20, 5, recruitOwnTroops, 300, -22},
        {"fewer troops than go back: the clamp holds them at 0", 600, 0, 5, recruitOwnTroops, 100, -132},
    };
    for (const Case& k : cases) {
        RecruitScene s;
        Castle& c = castles[s.castle];
        Person& p = persons[s.recruiter];
        c.population = k.population;
        c.popularSupport = k.support;
        const bool garrison = k.kind == recruitCastle;
        (garrison ? c.troops : p.troops) = k.troops;
        const int recruiterGold = p.gold;
        SeedForDraw(k.draw);
        RecruitSoldiers(s.recruiter, 1000, k.kind);
        const int troops = k.troops + k.men < 0 ? 0 : k.troops + k.men;
        EXPECT_EQ(garrison ? c.troops : p.troops, troops) << k.what;
        EXPECT_EQ(c.population, k.population - k.men) << k.what;
        EXPECT_EQ(garrison ? c.gold : p.gold, garrison ? 4000 : recruiterGold - 1000) << k.what;
        EXPECT_EQ(p.merit, 10) << k.what << ": merit level 1";
    }
}

TEST(RecruitSoldiers, AGarrisonNearItsCapRaisesAllItsMenFromTheTownAndItsCapCutsThem) {
    RecruitScene s;
    Castle& c = castles[s.castle];
    c.troops = kCastleTroopCaps[scaleMedium] - 50;
    RecruitSoldiers(s.recruiter, 1000, recruitCastle);
    EXPECT_EQ(c.troops, kCastleTroopCaps[scaleMedium]);
    EXPECT_EQ(c.population, 30000 - 304);
    EXPECT_EQ(c.publicOrder, 100 - 304 / 80);
}

TEST(RecruitSoldiers, ATownRaisesNoMoreMenThanItHasPeople) {
    RecruitScene s;
    Castle& c = castles[s.castle];
    c.population = 200;
    c.popularSupport = 1000;  // a rate far above what the town can give
    RecruitSoldiers(s.recruiter, 1000, recruitCastle);
    EXPECT_EQ(c.troops, 1200);
    EXPECT_EQ(c.population, 0);
}

TEST(RecruitSoldiers, TheNamelessOfficerEarnsNothingAndTheActingPersonPaysMore) {
    RecruitScene s;
    castles[s.castle].lord = s.lord;
    persons[0].politics = 80;
    persons[0].valor = 60;
    persons[0].actionPoints = 100;
    RecruitSoldiers(0, 1000, recruitCastle);
    EXPECT_GT(castles[s.castle].troops, 1000);
    EXPECT_EQ(persons[0].gold, 0);
    EXPECT_EQ(persons[0].merit, 0);
    EXPECT_EQ(persons[0].actionPoints, 50);
    EXPECT_EQ(persons[s.lord].actionPoints, 180);
}

TEST(RecruitSoldiers, TheActingPersonPaysHisShareByWhoIsInChargeAndWhereHeStands) {
    struct Case {
        const char* what;
        int doer;  // 0 nobody, 1 the acting person, 2 another
        bool away;
        int actingPays;
    };
    const Case cases[] = {
        {"nobody, in the castle", 0, false, 20}, {"nobody, away", 0, true, 30},
        {"another, in the castle", 2, false, 10}, {"another, away", 2, true, 20},
        {"himself, in the castle", 1, false, 50}, {"himself, away", 1, true, 50},
    };
    for (const Case& k : cases) {
        RecruitScene s;
        castles[s.castle].lord = s.lord;
        if (k.away) persons[s.lord].location = s.world.AddCastle(s.house);
        const int doer = k.doer == 0 ? 0 : (k.doer == 1 ? s.lord : s.recruiter);
        EXPECT_EQ(GetActingPersonShare(doer, s.castle, kRecruitActionPoints), k.actingPays) << k.what;
        RecruitSoldiers(doer, 1000, recruitCastle);
        EXPECT_EQ(200 - persons[s.lord].actionPoints, k.actingPays) << k.what;
        if (k.doer == 2) {
            EXPECT_EQ(persons[s.recruiter].actionPoints, 150) << k.what;
        }
    }
}

TEST(RecruitSoldiers, AComputerLordRecruitingInACastleWithoutLordSpendsNothing) {
    RecruitScene s;
    castles[s.castle].lord = 0;
    RecruitSoldiers(s.recruiter, 1000, recruitCastle);
    EXPECT_EQ(persons[s.recruiter].actionPoints, 200);
    EXPECT_EQ(persons[s.lord].actionPoints, 200);
}

TEST(RecruitSoldiers, BadArgumentsRaiseNobody) {
    RecruitScene s;
    const Castle before = castles[s.castle];
    RecruitSoldiers(s.recruiter, -1, recruitCastle);
    RecruitSoldiers(s.recruiter, 1000, 3);
    RecruitSoldiers(personLimit, 1000, recruitCastle);
    uiState.selectedCastle = kCastleSlots;
    RecruitSoldiers(s.recruiter, 1000, recruitCastle);
    EXPECT_EQ(castles[s.castle].troops, before.troops);
    EXPECT_EQ(castles[s.castle].population, before.population);
    EXPECT_EQ(castles[s.castle].gold, before.gold);
}

TEST(MergeTrainingLevels, NewcomersPullTheTrainingTowardsTheirsByTheirShare) {
    struct Case {
        int count, added, training, addedTraining, expected;
    };
    const Case cases[] = {
        {0, 50, 70, 80, 80},        // nobody there: the newcomers' training
        {100, 0, 70, 80, 70},       // nobody comes
        {100, 100, 60, 80, 70},     // as many again: halfway
        {100, 1, 60, 80, 60},       // a share of 1 %: the floor holds
        {100, 2000, 100, 80, 81},   // share capped at 1000 %
        {3000, 500, 120, 80, 114},
        {100, 100, 70, 70, 70},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(MergeTrainingLevels(k.count, k.added, k.training, k.addedTraining), k.expected)
            << k.count << " " << k.added << " " << k.training << " " << k.addedTraining;
    }
}

}  // namespace
