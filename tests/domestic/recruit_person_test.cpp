// Whether a person takes an offer of service: each term of the attraction
// and the resistance, and the rules that make him refuse whatever the terms.
#include "domestic/recruit_person.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "personal/leaving_service.h"
#include "personal/visits.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/domestic/effects.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/person.h"
#include "world/record_upkeep.h"

namespace {

using testing_support::CheckWorldInvariants;
using testing_support::EffectGrants;
using testing_support::HeadlessGame;
using testing_support::RecountWorld;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;

// 朝霧's commander sends a retainer to win over a retainer of 夕凪. Everything
// that could add to the score starts at nothing: no fame, neutral affinity,
// a modest man with no wish. The target cares nothing for his own lord, so
// the score starts at 80 attraction (politics 50, +30 for the larger house)
// against -80 resistance (-100 for no affinity, +20 for fidelity 1).
class RecruitAcceptanceTest : public ::testing::Test {
public:
    void SetUp() override {
        house_ = world_.AddHouse("朝霧");
        other_ = world_.AddHouse("夕凪");
        int seat = world_.AddCastle(house_, scaleLarge, 0, 0);
        int corpsSeat = world_.AddCastle(house_, scaleMedium, 100, 0);
        int otherSeat = world_.AddCastle(other_, scaleMedium, 200, 0);
        head_ = world_.AddPerson(house_, seat, statusDaimyo);
        lord_ = world_.AddPerson(house_, corpsSeat, statusCorpsCommander, {.superior = head_});
        recruiter_ = world_.AddPerson(house_, corpsSeat, statusRetainer, {.superior = lord_});
        otherHead_ = world_.AddPerson(other_, otherSeat, statusDaimyo);
        target_ = world_.AddPerson(other_, otherSeat, statusRetainer, {.superior = otherHead_});
        for (int id : {head_, lord_, recruiter_, otherHead_, target_}) {
            persons[id].fame = 0;
            persons[id].notoriety = 0;
        }
        houses[house_].fame = 0;
        houses[other_].fame = 0;
        houses[house_].castleCount = 2;
        houses[other_].castleCount = 1;
        gameHeader.difficulty = difficultyIntermediate;
        Person& t = persons[target_];
        t.fidelity = 1;
        t.ambition = 5;
        t.rewardBias = rewardModest;
        t.wish = wishNone;
        t.fief = 0;
        t.grade = gradeNone;
        affinity[target_][otherHead_] = 0;
        offer_ = {recruiter_, target_, 100, 0, corpsSeat, house_, lord_};
    }

    void MakeTargetMasterless() {
        Person& t = persons[target_];
        t.house = 0;
        t.superior = 0;
        t.status = statusMasterless;
    }

    TestWorld world_;
    EffectGrants effects_;
    ServiceOffer offer_{};
    int house_ = 0, other_ = 0;
    int head_ = 0, lord_ = 0, recruiter_ = 0, otherHead_ = 0, target_ = 0;
};

// What a case changes: the offer and the persons and houses of the fixture.
struct Ctx {
    RecruitAcceptanceTest& f;
    ServiceOffer& o;
    int r, t, l, c, h, d, k;
};

struct Case {
    const char* name;
    std::function<void(Ctx&)> change;
    int expected;
};

TEST_F(RecruitAcceptanceTest, EachTermOfTheScore) {
    EffectGrants& fx = effects_;
    const Case cases[] = {
        {"baseline", [](Ctx&) {}, 160},
        // Attraction.
        {"recruiter's politics", [](Ctx& x) { persons[x.r].politics = 70; }, 180},
        {"persuasion skill", [&](Ctx& x) { fx.Give(x.r, 37); }, 200},
        {"all five recruiting effects",
         [&](Ctx& x) {
             for (int e : {37, 73, 97, 146, 53}) fx.Give(x.r, e);
         },
         260},
        {"beginner's own recruiter",
         [](Ctx& x) {
             gameHeader.difficulty = difficultyBeginner;
             gameHeader.playerPerson = x.r;
         },
         200},
        {"beginner, computer's recruiter",
         [](Ctx&) { gameHeader.difficulty = difficultyBeginner; }, 160},
        {"house fame and court rank",
         [](Ctx& x) {
             houses[x.h].fame = 1250;
             houses[x.h].courtRank = 3;
         },
         175},
        {"no house: the target's fame instead",
         [](Ctx& x) {
             x.o.house = 0;
             persons[x.t].fame = 500;
         },
         110},
        {"recruiter's affinity, lord named", [](Ctx& x) { affinity[x.r][x.t] = 91; }, 180},
        {"recruiter's affinity, no lord named",
         [](Ctx& x) {
             x.o.lord = 0;
             affinity[x.r][x.t] = 91;
         },
         190},
        {"lord's affinity", [](Ctx& x) { affinity[x.l][x.t] = 93; }, 170},
        {"lord's fame and notoriety",
         [](Ctx& x) {
             persons[x.l].fame = 1099;
             persons[x.l].notoriety = 149;
         },
         168},
        {"houses of equal size", [](Ctx& x) { houses[x.h].castleCount = 1; }, 100},
        {"fief, balanced", [](Ctx& x) {
             persons[x.t].rewardBias = rewardBalanced;
             x.o.fief = 850;
             persons[x.t].fief = 100;
         }, 170},
        {"fief, material", [](Ctx& x) {
             persons[x.t].rewardBias = rewardMaterial;
             x.o.fief = 0;
             persons[x.t].fief = 1000;
         }, 140},
        {"fief and grade, honour", [](Ctx& x) {
             persons[x.t].rewardBias = rewardHonour;
             x.o.fief = 850;
             x.o.grade = 2;
         }, 188},
        {"grade not above his own", [](Ctx& x) {
             persons[x.t].rewardBias = rewardBalanced;
             x.o.fief = 0;
             x.o.grade = 2;
             persons[x.t].grade = 2;
         }, 160},
        // Resistance with a present lord.
        {"affinity 40 to his lord", [](Ctx& x) { affinity[x.t][x.c] = 40; }, -40},
        {"affinity 60 to his lord", [](Ctx& x) { affinity[x.t][x.c] = 60; }, -180},
        {"affinity 100 to his lord", [](Ctx& x) { affinity[x.t][x.c] = 100; }, -390},
        {"a castle lord's attachment",
         [](Ctx& x) {
             affinity[x.t][x.c] = 40;
             persons[x.t].status = statusCastleLord;
         },
         -60},
        {"offered the greater house he wishes for",
         [](Ctx& x) {
             persons[x.t].wish = wishHouseFame;
             houses[x.h].fame = 3000;
         },
         290},
        {"... and ambitious by skill",
         [&](Ctx& x) {
             persons[x.t].wish = wishHouseFame;
             houses[x.h].fame = 3000;
             fx.Give(x.t, 126);
         },
         340},
        {"his own house is the greater",
         [](Ctx& x) {
             persons[x.t].wish = wishHouseFame;
             houses[x.d].fame = 3000;
         },
         60},
        {"fidelity 2", [](Ctx& x) { persons[x.t].fidelity = 2; }, 140},
        {"steadfast by skill", [&](Ctx& x) { fx.Give(x.t, 127); }, 110},
        // Resistance of a masterless man.
        {"masterless", [](Ctx& x) { x.f.MakeTargetMasterless(); }, -145},
        {"masterless, fond of the recruiter",
         [](Ctx& x) {
             x.f.MakeTargetMasterless();
             affinity[x.r][x.t] = 100;
         },
         -20},
        {"masterless, recruiter fond of the lord",
         [](Ctx& x) {
             x.f.MakeTargetMasterless();
             affinity[x.r][x.l] = 80;
         },
         -115},
        {"masterless, the lord has what he wishes",
         [](Ctx& x) {
             x.f.MakeTargetMasterless();
             persons[x.t].wish = wishHouseFame;
             houses[x.h].fame = 1000;
         },
         -35},
        // Refusals whatever the terms.
        {"faithful: fidelity 3 and 85 to his lord",
         [](Ctx& x) {
             persons[x.t].fidelity = 3;
             affinity[x.t][x.c] = 85;
         },
         0},
        {"faithful falls one short",
         [](Ctx& x) {
             persons[x.t].fidelity = 3;
             affinity[x.t][x.c] = 84;
         },
         -316},
        {"masterless without ambition",
         [](Ctx& x) {
             x.f.MakeTargetMasterless();
             persons[x.t].ambition = 0;
         },
         0},
        {"married to his lord", [](Ctx& x) { persons[x.t].spouse = x.c; }, 0},
        {"his lord married to him", [](Ctx& x) { persons[x.c].spouse = x.t; }, 0},
        {"grudge against the lord", [](Ctx& x) { persons[x.t].grudgeTarget = x.l; }, 0},
        {"grudge against the recruiter", [](Ctx& x) { persons[x.t].grudgeTarget = x.r; }, 0},
        {"grudge against the house head", [](Ctx& x) { persons[x.t].grudgeTarget = x.k; }, 0},
        {"dislikes the lord", [](Ctx& x) { affinity[x.t][x.l] = 29; }, 0},
        {"barely tolerates the lord", [](Ctx& x) { affinity[x.t][x.l] = 30; }, 160},
        {"dislikes the house head", [](Ctx& x) { affinity[x.t][x.k] = 29; }, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Ctx x{*this, offer_, recruiter_, target_, lord_, otherHead_, house_, other_, head_};
        c.change(x);
        EXPECT_EQ(ComputeRecruitAcceptance(offer_), c.expected) << c.name;
    }
}

// The heir of his own lord stays, but that rule only turns a yes into a nx.o.
TEST_F(RecruitAcceptanceTest, TheHeirOfHisLordRefusesOnlyWhatHeWouldHaveTaken) {
    persons[target_].father = otherHead_;
    RebuildKinship();
    persons[recruiter_].politics = 500;
    EXPECT_EQ(ComputeRecruitAcceptance(offer_), 0);

    persons[recruiter_].politics = 50;
    affinity[target_][otherHead_] = 60;
    EXPECT_LT(ComputeRecruitAcceptance(offer_), 0);
}

// Carried out for computer players, without a scene: a yes brings the
// target over and rewards the recruiter; either way he pays his action
// points, and one left short of another offer is no longer named.
TEST_F(RecruitAcceptanceTest, ACarriedOutOfferMovesTheTargetAndChargesTheRecruiter) {
    uiState.actingPerson = recruiter_;
    uiState.selectedCastle = offer_.castle;
    persons[recruiter_].actionPoints = 120;
    persons[recruiter_].gold = 0;

    ExecuteRecruitPerson(offer_);

    EXPECT_EQ(persons[target_].house, house_);
    EXPECT_EQ(persons[target_].location, offer_.castle);
    EXPECT_EQ(persons[target_].fief, 100);
    EXPECT_EQ(offer_.target, 0) << "the offer is used up";
    EXPECT_EQ(persons[recruiter_].gold, 100);
    EXPECT_EQ(persons[recruiter_].actionPoints, 70);
    EXPECT_EQ(offer_.recruiter, recruiter_);

    int stubborn = world_.AddPerson(other_, persons[otherHead_].location, statusRetainer, {.superior = otherHead_});
    persons[stubborn].fidelity = 10;
    offer_.target = stubborn;
    offer_.fief = 100;
    ExecuteRecruitPerson(offer_);

    EXPECT_EQ(persons[stubborn].house, other_);
    EXPECT_EQ(persons[recruiter_].gold, 100);
    EXPECT_EQ(persons[recruiter_].actionPoints, 20);
    EXPECT_EQ(offer_.recruiter, 0) << "too tired for another offer";
}

// The player's own person, offered service, decides by his answer alone: a
// refusal holds the lords back from him for six months.
TEST_F(RecruitAcceptanceTest, ThePlayersAnswerAloneDecidesAnOfferToHim) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    uiState.actingPerson = recruiter_;
    uiState.selectedCastle = offer_.castle;
    persons[recruiter_].actionPoints = 200;
    world_.SetPlayer(target_);
    struct Case {
        const char* answer;
        int house, cooldown;
    } cases[] = {{"いいえ", other_, 6}, {"はい", house_, 0}};
    for (const Case& c : cases) {
        gameHeader.lordOrderCooldown = 0;
        affinity[target_][otherHead_] = 0;  // he would take it on his own reckoning
        offer_.target = target_;
        ScreenScript script;
        script.WaitText("朝霧の仕官の誘いを受けますか？", 3000).Click(c.answer);
        testing_support::RunUnderScript(script, [&] { ExecuteRecruitPerson(offer_); });
        EXPECT_EQ(persons[target_].house, c.house) << c.answer;
        EXPECT_EQ(gameHeader.lordOrderCooldown, c.cooldown) << c.answer;
    }
}

}  // namespace

namespace {

// 朝霧 (a daimyo and a corps commander) takes over men of 夕凪.
class JoinHouseTest : public ::testing::Test {
public:
    void SetUp() override {
        house_ = world_.AddHouse("朝霧");
        other_ = world_.AddHouse("夕凪");
        seat_ = world_.AddCastle(house_, scaleLarge, 0, 0);
        corpsSeat_ = world_.AddCastle(house_, scaleMedium, 100, 0);
        otherSeat_ = world_.AddCastle(other_, scaleMedium, 200, 0);
        otherCastle_ = world_.AddCastle(other_, scaleMedium, 300, 0);
        head_ = world_.AddPerson(house_, seat_, statusDaimyo);
        commander_ = world_.AddPerson(house_, corpsSeat_, statusCorpsCommander, {.superior = head_});
        world_.AssignCorps(corpsSeat_, commander_);
        otherHead_ = world_.AddPerson(other_, otherSeat_, statusDaimyo);
        world_.SetPlayer(head_);
        uiState.actingPerson = head_;
    }

protected:
    ServiceOffer OfferFrom(int lord, int target) {
        return ServiceOffer{lord, target, 300, gradeNone, persons[lord].homeCastle, house_, lord};
    }

    TestWorld world_;
    int house_ = 0, other_ = 0, seat_ = 0, corpsSeat_ = 0, otherSeat_ = 0, otherCastle_ = 0;
    int head_ = 0, commander_ = 0, otherHead_ = 0;
};

// A daimyo who comes over ends his house and brings his castles and men: he
// commands them as a corps under a daimyo, or holds his castle under a
// corps commander, who then commands his old castles.
TEST_F(JoinHouseTest, ARecruitedDaimyoEndsHisHouseAndBringsHisCastlesAndMen) {
    struct Case {
        bool underCommander;
        int status;
    } cases[] = {{false, statusCorpsCommander}, {true, statusCastleLord}};
    for (const Case& c : cases) {
        SetUp();
        int castleLord = world_.AddPerson(other_, otherCastle_, statusCastleLord, {.superior = otherHead_});
        int aide = world_.AddPerson(other_, otherSeat_, statusRetainer, {.superior = otherHead_});
        int superior = c.underCommander ? commander_ : head_;
        ServiceOffer offer = OfferFrom(superior, otherHead_);

        JoinHouse(superior, otherHead_, offer);

        const Person& p = persons[otherHead_];
        EXPECT_EQ(p.house, house_);
        EXPECT_EQ(p.superior, superior);
        EXPECT_EQ(p.status, c.status);
        EXPECT_EQ(p.grade, gradeSeniorElder);
        EXPECT_EQ(houses[other_].head, 0) << "his old house has ended";
        const int expectedCommander = c.underCommander ? commander_ : otherHead_;
        for (int castle : {otherSeat_, otherCastle_}) {
            EXPECT_EQ(castles[castle].house, house_) << castle;
            EXPECT_EQ(castles[castle].corpsCommander, expectedCommander) << castle;
        }
        EXPECT_EQ(castles[otherSeat_].lord, otherHead_);
        EXPECT_EQ(castles[otherCastle_].lord, castleLord);
        EXPECT_EQ(persons[castleLord].house, house_);
        EXPECT_EQ(persons[aide].house, house_);
        EXPECT_EQ(persons[aide].superior, otherHead_);
        EXPECT_EQ(offer.target, 0);
    }
}

// A castle lord keeps his castle, which passes to the new house; a man lent
// to him by another lord of his old house goes back to that lord.
TEST_F(JoinHouseTest, ARecruitedCastleLordKeepsHisCastleAndALentManGoesBack) {
    int recruit = world_.AddPerson(other_, otherCastle_, statusCastleLord, {.superior = otherHead_});
    int lent = world_.AddPerson(other_, otherCastle_, statusRetainer, {.superior = recruit});
    persons[lent].dispatchingMaster = otherHead_;
    int own = world_.AddPerson(other_, otherCastle_, statusRetainer, {.superior = recruit});
    houseRelations[house_][other_].friendship = 100;
    ServiceOffer offer = OfferFrom(head_, recruit);

    JoinHouse(head_, recruit, offer);

    EXPECT_EQ(persons[recruit].house, house_);
    EXPECT_EQ(persons[recruit].status, statusCastleLord);
    EXPECT_EQ(persons[recruit].fief, 300);
    EXPECT_EQ(castles[otherCastle_].house, house_);
    EXPECT_EQ(castles[otherCastle_].lord, recruit);
    EXPECT_EQ(castles[otherCastle_].corpsCommander, 0) << "ruled directly under a daimyo";
    EXPECT_EQ(persons[own].house, house_);
    EXPECT_EQ(persons[lent].house, other_);
    EXPECT_EQ(persons[lent].superior, otherHead_);
    EXPECT_EQ(persons[lent].dispatchingMaster, 0);
    EXPECT_EQ(houseRelations[house_][other_].friendship, 60);
    EXPECT_EQ(houses[other_].head, otherHead_);
}

// A man lent within the old house to the recruited daimyo goes back to his
// lender, and so over to the new house with him, whichever of them comes
// first: he is never left behind in the house that ends.
TEST_F(JoinHouseTest, AManLentToARecruitedDaimyoFollowsHisLenderOver) {
    for (bool lenderFirst : {true, false}) {
        SetUp();
        int lender = 0, lent = 0;
        if (lenderFirst) {
            lender = world_.AddPerson(other_, otherCastle_, statusCastleLord, {.superior = otherHead_});
            lent = world_.AddPerson(other_, otherSeat_, statusRetainer, {.superior = otherHead_});
        } else {
            lent = world_.AddPerson(other_, otherSeat_, statusRetainer, {.superior = otherHead_});
            lender = world_.AddPerson(other_, otherCastle_, statusCastleLord, {.superior = otherHead_});
        }
        persons[lent].dispatchingMaster = lender;
        persons[lent].fief = 200;
        ServiceOffer offer = OfferFrom(head_, otherHead_);

        JoinHouse(head_, otherHead_, offer);

        EXPECT_EQ(persons[lent].house, house_) << lenderFirst;
        EXPECT_EQ(persons[lent].superior, lender) << lenderFirst;
        EXPECT_EQ(persons[lent].status, statusRetainer) << lenderFirst;
        EXPECT_EQ(persons[lent].fief, 200) << "never turned masterless on the way: " << lenderFirst;
        EXPECT_EQ(persons[lent].grudgeTarget, 0) << lenderFirst;
    }
}

// Whoever comes over to 朝霧 with the castle he stands in keeps his
// magistrate duty, for the lord who named him still rules it: the recruit's
// men in his castle, a castle lord of his corps who follows with his own
// castle, and that lord's man. The recruit himself arrives without his, and
// so does a man of his who stands in a castle that does not come over: one
// of 朝霧's, or one his old house keeps. A man lent out by a lord who stays
// goes back to him and keeps his. The player may be the recruit or one of
// the men.
TEST_F(JoinHouseTest, WhoeverComesOverWithTheCastleHeStandsInKeepsHisMagistrateDuty) {
    enum Player { nobody, theRecruit, theMan, theLordOfHisCorps };
    struct Case {
        const char* route;
        int recruitStatus;
        Player player;
    };
    const Case cases[] = {
        {"a castle lord comes over with his castle and his man", statusCastleLord, nobody},
        {"a castle lord comes over with the player as his man", statusCastleLord, theMan},
        {"the player, a castle lord, comes over", statusCastleLord, theRecruit},
        {"a daimyo comes over with his house's castles and his man", statusDaimyo, nobody},
        {"a corps commander comes over with a lord of his corps", statusCorpsCommander, nobody},
        {"a corps commander comes over with the player as a lord of his corps", statusCorpsCommander,
         theLordOfHisCorps},
    };
    HeadlessGame game;  // the player's house hears of a lord who came over
    for (const Case& c : cases) {
        SetUp();
        const int recruit =
            c.recruitStatus == statusDaimyo
                ? otherHead_
                : world_.AddPerson(other_, otherCastle_, c.recruitStatus, {.superior = otherHead_});
        const int home = persons[recruit].homeCastle;
        const int man = world_.AddPerson(other_, home, statusRetainer, {.superior = recruit});
        const int hisMan = world_.AddPerson(other_, home, statusRetainer, {.superior = man});
        const int lent = world_.AddPerson(other_, home, statusRetainer, {.superior = recruit});
        const int lender =
            c.recruitStatus == statusDaimyo
                ? world_.AddPerson(other_, otherCastle_, statusCastleLord, {.superior = otherHead_})
                : otherHead_;
        persons[lent].dispatchingMaster = lender;
        const int atNewSeat = world_.AddPerson(other_, home, statusRetainer, {.superior = recruit});
        const int atOldSeat = world_.AddPerson(other_, home, statusRetainer, {.superior = recruit});
        int corpsLord = 0, corpsLordsMan = 0;
        if (c.recruitStatus == statusCorpsCommander) {
            const int corpsCastle = world_.AddCastle(other_, scaleMedium, 400, 0);
            world_.AssignCorps(otherCastle_, recruit);
            world_.AssignCorps(corpsCastle, recruit);
            corpsLord = world_.AddPerson(other_, corpsCastle, statusCastleLord, {.superior = recruit});
            corpsLordsMan = world_.AddPerson(other_, corpsCastle, statusRetainer, {.superior = corpsLord});
        }
        const int players[] = {0, recruit, man, corpsLord};
        if (c.player != nobody) world_.SetPlayer(players[c.player]);
        RecountWorld();
        // Visiting: they stand away from the castle they live in.
        persons[atNewSeat].location = seat_;
        persons[atOldSeat].location = otherSeat_;
        const bool oldSeatComes = c.recruitStatus == statusDaimyo;
        std::vector<int> keep = {man, hisMan};
        if (corpsLord > 0) keep.insert(keep.end(), {corpsLord, corpsLordsMan});
        if (oldSeatComes) keep.push_back(atOldSeat);
        for (int p : {recruit, man, hisMan, lent, atNewSeat, atOldSeat, corpsLord, corpsLordsMan}) {
            if (p > 0) persons[p].duty = dutyCommerce;
        }
        ServiceOffer offer = OfferFrom(head_, recruit);

        JoinHouse(head_, recruit, offer);

        for (int p : {recruit, man, hisMan, atNewSeat, atOldSeat, corpsLord, corpsLordsMan}) {
            if (p == 0) continue;
            EXPECT_EQ(persons[p].house, house_) << c.route << ", person " << p;
        }
        for (int p : keep) EXPECT_EQ(persons[p].duty, dutyCommerce) << c.route << ", person " << p;
        EXPECT_EQ(persons[recruit].duty, dutyNone) << c.route;
        EXPECT_EQ(persons[atNewSeat].duty, dutyNone) << c.route;
        if (!oldSeatComes) {
            EXPECT_EQ(persons[atOldSeat].duty, dutyNone) << c.route;
        }
        EXPECT_EQ(persons[man].homeCastle, home) << c.route;
        // Lent by a lord who stays behind, he stays in the old house with
        // his duty; lent by one who comes over too, he comes with him and
        // keeps it in the castle that came over.
        const bool lenderComes = c.recruitStatus == statusDaimyo;
        EXPECT_EQ(persons[lent].superior, lender) << c.route;
        EXPECT_EQ(persons[lent].house, lenderComes ? house_ : other_) << c.route;
        EXPECT_EQ(persons[lent].duty, dutyCommerce) << c.route;
        RecountWorld();
        for (int p : keep) EXPECT_EQ(persons[p].duty, dutyCommerce) << c.route << ", person " << p << " after";
        EXPECT_EQ(CheckWorldInvariants(), "") << c.route;
    }
}

// A man lent to a recruited castle lord by one who died or went masterless
// earlier in the turn has nobody to go back to: he comes over with the lord
// as the lord's own men do, his man with him, and keeps his duty in the
// castle that comes over with them. A lender gone over to another house takes
// him back, and into that house: a third house when the posts are next
// settled, or 朝霧 itself at once, where he arrives at the lender's castle
// without his duty. The
// player may be the recruiting head, the recruit, the lent man or the lender.
TEST_F(JoinHouseTest, AManWhoseLenderHasLeftTheHouseComesOverWithTheRecruitAsHisOwnMenDo) {
    enum Player { theHead, theRecruit, theMan, theLender };
    enum Whither { nowhere, aThirdHouse, theRecruitingHouse };
    struct Case {
        const char* route;
        TestWorld::Departure how;
        Whither whither;
        Player player;
    };
    const Case cases[] = {
        {"the lender died", TestWorld::departDied, nowhere, theHead},
        {"the lender went masterless", TestWorld::departWentMasterless, nowhere, theHead},
        {"the lender died; the player is the recruit", TestWorld::departDied, nowhere, theRecruit},
        {"the lender went masterless; the player is the lent man", TestWorld::departWentMasterless, nowhere,
         theMan},
        {"the player lent him and went masterless", TestWorld::departWentMasterless, nowhere, theLender},
        {"the lender went over to a third house", TestWorld::departWentOver, aThirdHouse, theHead},
        {"the lender went over to the recruiting house", TestWorld::departWentOver, theRecruitingHouse,
         theHead},
    };
    HeadlessGame game;  // the player hears of a lord who came over
    for (const Case& c : cases) {
        world_ = TestWorld();
        SetUp();
        const int third = world_.AddHouse("白鷺");
        const int thirdSeat = world_.AddCastle(third, scaleMedium, 400, 0);
        world_.AddPerson(third, thirdSeat, statusDaimyo);
        const int recruit =
            world_.AddPerson(other_, otherCastle_, statusCastleLord, {.superior = otherHead_});
        const int lender = world_.AddPerson(other_, otherSeat_, statusRetainer, {.superior = otherHead_});
        const int man = world_.AddPerson(other_, otherCastle_, statusRetainer, {.superior = recruit});
        const int hisMan = world_.AddPerson(other_, otherCastle_, statusRetainer, {.superior = man});
        persons[man].dispatchingMaster = lender;
        persons[man].duty = dutyCommerce;
        const int players[] = {head_, recruit, man, lender};
        world_.SetPlayer(players[c.player]);
        const bool toUs = c.whither == theRecruitingHouse;
        world_.Depart(lender, c.how, toUs ? house_ : third, toUs ? seat_ : thirdSeat);
        ServiceOffer offer = OfferFrom(head_, recruit);

        JoinHouse(head_, recruit, offer);

        const Person& m = persons[man];
        EXPECT_EQ(persons[recruit].house, house_) << c.route;
        EXPECT_EQ(m.dispatchingMaster, 0) << c.route;
        if (c.whither == aThirdHouse) {
            EXPECT_EQ(m.superior, lender) << c.route;
        } else {
            EXPECT_EQ(m.house, house_) << c.route;
            EXPECT_EQ(m.status, statusRetainer) << c.route;
            EXPECT_EQ(m.superior, toUs ? lender : recruit) << c.route;
            EXPECT_EQ(m.homeCastle, toUs ? seat_ : otherCastle_) << c.route;
            EXPECT_EQ(m.duty, toUs ? dutyNone : dutyCommerce) << c.route;
        }
        RecountWorld();
        const int house = c.whither == aThirdHouse ? third : house_;
        EXPECT_EQ(m.house, house) << c.route << " after the month end";
        EXPECT_EQ(persons[hisMan].house, house) << c.route << " after the month end";
        EXPECT_EQ(persons[hisMan].superior, man) << c.route << " after the month end";
        EXPECT_EQ(persons[hisMan].homeCastle, m.homeCastle) << c.route << " after the month end";
        EXPECT_EQ(CheckWorldInvariants(), "") << c.route;
    }
}

// A retainer who deserted 夕凪 with his two men wanders to 朝霧's seat,
// where its head takes the whole band into service: none of them brings a
// duty of his old house, whether the band's leader or a man is the player.
TEST_F(JoinHouseTest, ADeserterAndHisMenRecruitedWhereTheyStandArriveWithoutDuties) {
    for (int player : {0, 1, 2}) {  // nobody, the deserter, his first man
        SetUp();
        const int deserter = world_.AddPerson(other_, otherSeat_, statusRetainer, {.superior = otherHead_});
        const int first = world_.AddPerson(other_, otherSeat_, statusRetainer, {.superior = deserter});
        const int second = world_.AddPerson(other_, otherSeat_, statusRetainer, {.superior = deserter});
        for (int p : {deserter, first, second}) persons[p].duty = dutyIntelligence;
        world_.SetPlayer(player == 1 ? deserter : player == 2 ? first : 0);
        RecountWorld();
        LeaveService(deserter, leaveDeserted);
        for (int p : {deserter, first, second}) MoveResidence(p, seat_);
        RecountWorld();
        ServiceOffer offer = OfferFrom(head_, deserter);

        JoinHouse(head_, deserter, offer);

        for (int p : {deserter, first, second}) {
            EXPECT_EQ(persons[p].house, house_) << player << ", person " << p;
            EXPECT_EQ(persons[p].homeCastle, seat_) << player << ", person " << p;
            EXPECT_EQ(persons[p].duty, dutyNone) << player << ", person " << p;
        }
        RecountWorld();
        EXPECT_EQ(CheckWorldInvariants(), "") << player;
    }
}

// The player, masterless, visits a retainer of 夕凪 and invites him (勧誘)
// into his band. The retainer comes out of his house as a man who leaves it
// does: masterless, without his duty, with his own men and the man of his
// man, and with the man he lent to his own man, who goes back to him; the
// man lent to him goes back to his lender and stays in 夕凪, and so does the
// man he lent to a fellow of 夕凪, now lent by nobody. The player invites
// alone, as the leader of a band or as one of its men. Invited by a retainer
// of 朝霧, the same men come into that house as retainers, the man he lent
// out with him; a masterless man invited with his man stays masterless.
TEST_F(JoinHouseTest, ARetainerInvitedIntoAMasterlessBandComesWithHisMenMasterless) {
    enum Inviter { alone, bandLeader, bandMan, retainerOfAsagiri };
    struct Case {
        const char* route;
        Inviter inviter;
        bool invitedMasterless;
    };
    const Case cases[] = {
        {"the player, masterless and alone, invites a retainer", alone, false},
        {"the player, leading a band, invites a retainer", bandLeader, false},
        {"the player, a man of a band, invites a retainer", bandMan, false},
        {"the player, a retainer of 朝霧, invites a retainer", retainerOfAsagiri, false},
        {"the player, masterless, invites a masterless man", alone, true},
    };
    HeadlessGame game;
    for (const Case& c : cases) {
        world_ = TestWorld();
        SetUp();
        int player = 0;
        if (c.inviter == retainerOfAsagiri) {
            player = world_.AddPerson(house_, seat_, statusRetainer, {.superior = head_});
        } else {
            player = world_.AddPerson(0, seat_, statusMasterless);
            if (c.inviter == bandLeader) world_.AddPerson(0, seat_, statusMasterless, {.superior = player});
            if (c.inviter == bandMan) {
                const int leader = world_.AddPerson(0, seat_, statusMasterless);
                persons[player].superior = leader;
            }
        }
        world_.SetPlayer(player);
        const int from = c.invitedMasterless ? 0 : other_;
        const int fromStatus = c.invitedMasterless ? statusMasterless : statusRetainer;
        const int lender = world_.AddPerson(other_, otherCastle_, statusCastleLord, {.superior = otherHead_});
        const int fellow = world_.AddPerson(other_, otherSeat_, statusRetainer, {.superior = otherHead_});
        const int invited =
            world_.AddPerson(from, otherSeat_, fromStatus, {.superior = c.invitedMasterless ? 0 : otherHead_});
        const int own = world_.AddPerson(from, otherSeat_, fromStatus, {.superior = invited});
        const int ownsMan = world_.AddPerson(from, otherSeat_, fromStatus, {.superior = own});
        int lentIn = 0, lentOut = 0, lentWithin = 0;
        if (!c.invitedMasterless) {
            lentIn = world_.AddPerson(other_, otherSeat_, statusRetainer, {.superior = invited});
            persons[lentIn].dispatchingMaster = lender;
            lentOut = world_.AddPerson(other_, otherSeat_, statusRetainer, {.superior = fellow});
            persons[lentOut].dispatchingMaster = invited;
            lentWithin = world_.AddPerson(other_, otherSeat_, statusRetainer, {.superior = own});
            persons[lentWithin].dispatchingMaster = invited;
            for (int p : {invited, own, ownsMan, lentIn, lentOut, lentWithin}) persons[p].duty = dutyCommerce;
        }
        RecountWorld();
        ASSERT_EQ(CheckWorldInvariants(), "") << c.route << ", before";
        uiState.actingPerson = player;
        VisitMenuEntry entries[kVisitMenuEntries];
        BuildVisitMenu(entries, invited);
        EXPECT_TRUE(std::any_of(std::begin(entries), std::end(entries),
                                [](const VisitMenuEntry& e) { return e.action == visitInviteToHouse; }))
            << c.route << ": 勧誘 is offered";
        // The offer a visit's invitation makes.
        const Person& a = persons[player];
        ServiceOffer offer{player, invited, a.status == statusMasterless ? 0 : 100, 0, a.homeCastle, a.house, player};

        JoinHouse(player, invited, offer);
        RecountWorld();

        const int to = persons[player].house;
        const int status = to > 0 ? statusRetainer : statusMasterless;
        const struct {
            const char* who;
            int person, superior;
        } band[] = {{"the invited", invited, player},
                    {"his man", own, invited},
                    {"his man's man", ownsMan, own},
                    {"the man he lent to his man", lentWithin, invited}};
        for (const auto& m : band) {
            if (m.person == 0) continue;
            const Person& p = persons[m.person];
            EXPECT_EQ(p.house, to) << c.route << ", " << m.who;
            EXPECT_EQ(p.status, status) << c.route << ", " << m.who;
            EXPECT_EQ(p.superior, m.superior) << c.route << ", " << m.who;
            EXPECT_EQ(p.dispatchingMaster, 0) << c.route << ", " << m.who;
            EXPECT_EQ(p.duty, dutyNone) << c.route << ", " << m.who;
        }
        if (!c.invitedMasterless) {
            EXPECT_EQ(persons[lentIn].house, other_) << c.route;
            EXPECT_EQ(persons[lentIn].superior, lender) << c.route;
            EXPECT_EQ(persons[lentIn].duty, dutyCommerce) << c.route << ": he stays in his house";
            // Into a house his lender takes him along; out of every house
            // he has no lender any more.
            EXPECT_EQ(persons[lentOut].house, to > 0 ? to : other_) << c.route;
            EXPECT_EQ(persons[lentOut].superior, to > 0 ? invited : fellow) << c.route;
            EXPECT_EQ(persons[lentOut].dispatchingMaster, 0) << c.route;
            EXPECT_EQ(persons[lentOut].duty, to > 0 ? dutyNone : dutyCommerce) << c.route;
        }
        EXPECT_EQ(CheckWorldInvariants(), "") << c.route;
    }
}

}  // namespace

namespace {

// Whom a recruiter can reach: by road, within 180 on the map, or anywhere
// under the "全城" range.
TEST(RecruitRange, RoadDistanceOrTheWholeMap) {
    struct Case {
        const char* name;
        int x, y;
        bool road;
        int range;
        int reachable;
    } cases[] = {
        {"180 away", 100, 80, false, 0, 1},
        {"181 away", 100, 81, false, 0, 0},
        {"far, but a road", 500, 400, true, 0, 1},
        {"far, whole map", 500, 400, false, 1, 1},
    };
    for (const Case& c : cases) {
        TestWorld world;
        int house = world.AddHouse();
        int from = world.AddCastle(house, scaleMedium, 0, 0);
        int to = world.AddCastle(0, scaleMedium, c.x, c.y);
        if (c.road) world.Link(from, to);
        gameHeader.recruitRange = c.range;
        EXPECT_EQ(IsCastleInRecruitRange(from, to), c.reachable) << c.name;
    }
}

// The player, a daimyo, picks a man in a castle in range and sends a nameless
// officer ("何某") with the offer: the scene plays and the daimyo pays his
// share of the officer's errand.
TEST(RecruitPersonScreen, AnOfferIsMadeToAManPickedInACastle) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    TestWorld world;
    settings.windowed = 1;
    int house = world.AddHouse("朝霧");
    int seat = world.AddCastle(house, scaleLarge, 0, 0, "朝霧城");
    int far = world.AddCastle(0, scaleMedium, 60, 60, "野分城");
    int daimyo = world.AddPerson(house, seat, statusDaimyo, {.familyName = "朝霧", .givenName = "義康"});
    int ronin = world.AddPerson(0, far, statusMasterless, {.familyName = "柊", .givenName = "半蔵"});
    persons[ronin].ambition = 5;
    castleKnowledge[house][far] = 99;  // his men have seen who stands there
    persons[daimyo].actionPoints = 200;
    world.SetPlayer(daimyo);
    uiState.actingPerson = daimyo;
    uiState.selectedCastle = seat;
    uiState.mainState = GameState::strategyTurn;
    int decideBefore = -1;
    ScreenScript script;
    script.WaitText("担当").Frames(1).Do([&] { decideBefore = testing_support::ColourOfText("決定", 270, 335); });
    script.Click("対象").Frames(5).PressKey(testing_support::kScanX).WaitText("野分城").Frames(2).Click("野分城")
        .WaitText("柊半蔵").Frames(2).Click("柊半蔵").WaitText("担当").Frames(2).Click("決定")
        .Frames(1200).WaitText("担当", 5000).Frames(2).ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunRecruitPersonScreen(); });
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(decideBefore, testing_support::kGreyColour);
    EXPECT_EQ(persons[daimyo].actionPoints, 180);
}

// Backing out of the persons of a castle brings back the castle choice on the
// page and the columns the player left it at.
TEST(RecruitPersonScreen, TheCastleChoiceComesBackFromItsPersonsWhereThePlayerLeftIt) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    TestWorld world;
    settings.windowed = 1;
    int house = world.AddHouse("朝霧");
    int seat = world.AddCastle(house, scaleLarge, 0, 0, "朝霧城");
    for (int i = 0; i < 20; ++i) world.AddCastle(0, scaleSmall, 25 * i, 300);
    // The twenty-second castle, last on the second page.
    int far = world.AddCastle(0, scaleMedium, 60, 60, "野分城");
    int daimyo = world.AddPerson(house, seat, statusDaimyo, {.familyName = "朝霧", .givenName = "義康"});
    world.AddPerson(0, far, statusMasterless, {.familyName = "柊", .givenName = "半蔵"});
    castleKnowledge[house][far] = 99;
    gameHeader.recruitRange = 1;
    persons[daimyo].actionPoints = 200;
    world.SetPlayer(daimyo);
    uiState.actingPerson = daimyo;
    uiState.selectedCastle = seat;
    uiState.mainState = GameState::strategyTurn;
    bool onList = false, onDevelopment = false, onSecondPage = false;
    ScreenScript script;
    script.WaitText("担当")
        .Frames(1)
        .Click("対象")
        .Frames(5)
        .PressKey(testing_support::kScanX)
        .WaitText("表示項目(Z)")
        .Frames(2)
        .PressKey(testing_support::kScanZ)
        .Frames(2)
        .PressKey(testing_support::kScanRight)
        .WaitText("野分城")
        .Frames(2)
        .Click("野分城")
        .WaitText("柊半蔵")
        .Frames(2)
        .ClickAt(600, 300, 1)
        .Frames(10)
        .Do([&] {
            onList = HeadlessFindText("表示項目(Z)") != nullptr;
            onDevelopment = testing_support::DrawnTextAt("開発", 195, 10) != nullptr;
            onSecondPage = testing_support::DrawnTextAt("2", 290, 450) != nullptr;
        });
    script.ClickAt(600, 300, 1).WaitText("担当").Frames(2).ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunRecruitPersonScreen(); });
    EXPECT_TRUE(onList);
    EXPECT_TRUE(onDevelopment);
    EXPECT_TRUE(onSecondPage) << testing_support::DescribeShownTexts();
}

// The recruiter list marks a magistrate with the green band and shows "S"
// with the count of the recruiting effects (37, 73, 97, 146, 53) he has.
TEST(RecruitPersonScreen, TheRecruiterListMarksMagistratesAndCountsRecruitingSkills) {
    HeadlessGame game;
    HeadlessSetRasterizing(1);
    TestWorld world;
    settings.windowed = 1;
    EffectGrants effects;
    int house = world.AddHouse("朝霧");
    int seat = world.AddCastle(house, scaleLarge, 0, 0, "朝霧城");
    int daimyo = world.AddPerson(house, seat, statusDaimyo, {.familyName = "朝霧", .givenName = "義康"});
    int aide = world.AddPerson(house, seat, statusRetainer, {.superior = daimyo, .familyName = "柊", .givenName = "半蔵"});
    castles[seat].lord = daimyo;
    persons[aide].duty = dutyCommerce;
    effects.Give(aide, 37);
    effects.Give(aide, 146);
    effects.Give(aide, 54);  // a training skill, not a recruiting one
    for (int p : {daimyo, aide}) persons[p].actionPoints = 200;
    world.SetPlayer(daimyo);
    uiState.actingPerson = daimyo;
    uiState.selectedCastle = seat;
    uiState.mainState = GameState::strategyTurn;
    std::string daimyoMark, aideMark, aideCount;
    uint32_t daimyoRow = 0, aideRow = 0;
    ScreenScript script;
    script.WaitText("担当").Frames(1).Click("担当").WaitText("柊半蔵").Frames(2).Do([&] {
        daimyoMark = testing_support::TextAtPlace(5, 40);
        aideMark = testing_support::TextAtPlace(5, 60);
        aideCount = testing_support::TextAtPlace(12, 60);
        daimyoRow = HeadlessScreenPixel(600, 45);
        aideRow = HeadlessScreenPixel(600, 65);
    });
    script.ClickAt(620, 470, 1).WaitText("担当").Frames(2).ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunRecruitPersonScreen(); });
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(daimyoMark, "(nothing)");
    EXPECT_EQ(aideMark, "S");
    EXPECT_EQ(aideCount, "2");
    EXPECT_NE(aideRow, daimyoRow) << "the magistrate's row has its band";
    EXPECT_GT((aideRow >> 8) & 0xFF, (aideRow >> 16) & 0xFF) << "a green band";
}

// At a castle without a lord the recruiters are those who serve no one
// there: the head of the house himself, not his men.
TEST(RecruitPersonScreen, AtALordlessCastleTheHeadOfTheHouseIsHisOwnRecruiter) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    TestWorld world;
    settings.windowed = 1;
    int house = world.AddHouse("朝霧");
    int outpost = world.AddCastle(house, scaleSmall, 0, 0, "霞砦");
    int daimyo = world.AddPerson(house, outpost, statusDaimyo, {.familyName = "朝霧", .givenName = "義康"});
    int aide = world.AddPerson(house, outpost, statusRetainer, {.superior = daimyo, .familyName = "柊", .givenName = "半蔵"});
    castles[outpost].lord = 0;
    for (int p : {daimyo, aide}) persons[p].actionPoints = 200;
    world.SetPlayer(daimyo);
    uiState.actingPerson = daimyo;
    uiState.selectedCastle = outpost;
    uiState.mainState = GameState::strategyTurn;
    int daimyoRows = 0, aideRows = 0;
    ScreenScript script;
    script.WaitText("担当").Frames(1).Click("担当").Frames(4).Do([&] {
        for (int i = 0; i < HeadlessTextCount(); ++i) {
            const DrawnText* t = HeadlessText(i);
            if (t->y >= 250) continue;  // the command windows below the list
            if (std::string(t->text) == "朝霧義康") ++daimyoRows;
            if (std::string(t->text) == "柊半蔵") ++aideRows;
        }
    });
    script.ClickAt(620, 470, 1).WaitText("担当").Frames(2).ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunRecruitPersonScreen(); });
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(daimyoRows, 1);
    EXPECT_EQ(aideRows, 0);
}

}  // namespace
