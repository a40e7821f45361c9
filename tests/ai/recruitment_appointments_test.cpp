// The computer lord's organisation: masterless persons invited, the fief he
// offers, residences moved to the front, corps castles given back, castle
// lords appointed and auxiliaries lent; and the player's own answers to the
// offers a computer lord makes him.
#include "ai/recruitment_appointments.h"

#include <gtest/gtest.h>

#include "diplomacy/covert.h"
#include "domestic/recruit_person.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "tests/driver/checked_world_test.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/progress_flags.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::PersonTraits;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;

// A seed whose first `draws` draws of rand() % 2000 all reach the threshold.
uint32_t SeedPassingDraws(int draws, int threshold) {
    // Tries seeds 1, 2, 3 and so on, reseeding the kit's generator each time, and returns the
    // first seed whose opening `draws` values of rand() % 2000 are all at least `threshold`. For
    // example, SeedPassingDraws(2, 1400) needs two values from 1400 to 1999 in a row. The
    // threshold must be below 2000, or the search never ends.
    for (uint32_t seed = 1;; ++seed) {
        KitSrand(seed);
        int passed = 0;
        while (passed < draws && KitRand() % 2000 >= threshold) ++passed;
        // passed reaches draws only when no draw failed, so a seed with any early failure is
        // skipped.
        if (passed == draws) return seed;
    }
}

// A seed whose first draw of rand() % 2000 is the value.
uint32_t SeedWithFirstDraw(int value) {
    // Same search as above, but only the first draw matters; the value must lie in 0..1999 for any
    // seed to match.
    for (uint32_t seed = 1;; ++seed) {
        KitSrand(seed);
        if (KitRand() % 2000 == value) return seed;
    }
}

// 鷲尾's daimyo at his capital, far from every enemy; a lordless castle of
// his ruled directly stands on a road to a castle nobody holds.
class OrganisationAiTest : public testing_support::CheckedWorldTest {
protected:
    // Each test starts from the layout Build makes; table-driven tests call Rebuild themselves
    // between cases.
    void SetUp() override { Build(); }
    // A fresh world for the next case of a table.
    void Rebuild() {
        // Replacing the TestWorld before Build lets each case of a table start from the same ids.
        // Cases that change gameHeader fields set them again every time.
        world_ = TestWorld();
        Build();
    }
    // Castles come out in the order capital_, front_, wilds_, and the daimyo is the first person;
    // later tests assert daimyo_ == 1. Only front_ has a road, to wilds_, a castle of no house, so
    // the capital is far from any enemy unless a case links it.
    void Build() {
        house_ = world_.AddHouse("鷲尾");
        capital_ = world_.AddCastle(house_, scaleLarge, 0, 0, "鷲尾城");
        front_ = world_.AddCastle(house_, scaleMedium, 1000, 0, "霞城");
        wilds_ = world_.AddCastle(0, scaleSmall, 1100, 0, "野分城");
        world_.Link(front_, wilds_);
        daimyo_ = world_.AddPerson(house_, capital_, statusDaimyo);
        uiState.actingPerson = daimyo_;
        uiState.actingHouse = house_;
        uiState.selectedCastle = capital_;
        // Clears the capital's income, so a test's rice checks depend only on the provisions it
        // sets itself.
        castleIncome[capital_] = CastleIncome{};
    }
    // A retainer of the daimyo standing at his capital.
    int AddMan(const PersonTraits& traits = {}) {
        // The copy is taken so the daimyo always becomes the superior, whatever superior the
        // caller passed.
        PersonTraits t = traits;
        t.superior = daimyo_;
        return world_.AddPerson(house_, capital_, statusRetainer, t);
    }

    TestWorld world_;
    int house_ = 0, capital_ = 0, front_ = 0, wilds_ = 0, daimyo_ = 0;
};

// Each count runs two checks on fresh worlds: appointing a lord to the lordless front_, and
// lending a man to another castle. Both should happen only when the capital holds a fifth man.
TEST_F(OrganisationAiTest, FourMenAtHisCastleAreKeptAndTheFifthMayGo) {
    for (int men : {4, 5}) {
        Rebuild();
        const int first = AddMan();
        // The high achievement makes this man the one expected to be appointed once there are five
        // men.
        persons[first].achievement = 1000;
        for (int i = 1; i < men; ++i) AddMan();
        AppointCastleLordsAi();
        EXPECT_EQ(castles[front_].lord, men == 5 ? first : 0) << men << " men";

        // Second half: a fresh world in which a strong, accomplished castle lord at a fort may
        // receive a lent man.
        Rebuild();
        const int fort = world_.AddCastle(house_, scaleSmall, 0, 500, "砦");
        const int receiver = world_.AddPerson(house_, fort, statusCastleLord,
                                              {.superior = daimyo_, .leadership = 75, .valor = 75});
        persons[receiver].achievement = 5000;
        // The lent man is the first retainer added after the receiver; with five men he should get
        // the receiver as superior and the daimyo as his dispatchingMaster.
        const int lent = AddMan();
        for (int i = 1; i < men; ++i) AddMan();
        DispatchAuxiliaries();
        EXPECT_EQ(persons[lent].superior, men == 5 ? receiver : daimyo_) << men << " men";
        EXPECT_EQ(persons[lent].dispatchingMaster, men == 5 ? daimyo_ : 0) << men << " men";
    }
}

// The capital holds 60000 people. With the capital at x 950 it stands 50 from front_; at x 0 it
// stands 1000 away. Worked bounds: a fifth larger is 60000 * 6 / 5 = 72000, and four fifths is
// 48000, so 47000 falls under it.
TEST_F(OrganisationAiTest, ALordMovesToTheFrontOnlyFromACastleNoEnemyRoadReaches) {
    struct Case {
        const char* what;
        int linked, capitalX, frontPeople, moves;
    } cases[] = {
        {"on a road to the enemy", 1, 0, 90000, 0},
        {"a march from the enemy, to a town no larger", 0, 950, 60000, 0},
        {"a march from the enemy, to a town a fifth larger", 0, 950, 72000, 1},
        {"far from the enemy", 0, 0, 60000, 1},
        {"far from the enemy, to a town under four fifths", 0, 0, 47000, 0},
    };
    for (const Case& c : cases) {
        Rebuild();
        // A road from the capital to wilds_ puts the capital itself on the front, and no case with
        // it moves.
        if (c.linked) world_.Link(capital_, wilds_);
        castles[capital_].mapX = c.capitalX;
        castles[capital_].population = 60000;
        castles[front_].population = c.frontPeople;
        // The move shows in two places: the daimyo becomes front_'s lord, and his homeCastle
        // changes.
        ConsiderResidenceMove(capital_);
        EXPECT_EQ(castles[front_].lord, c.moves ? daimyo_ : 0) << c.what;
        EXPECT_EQ(persons[daimyo_].homeCastle, c.moves ? front_ : capital_) << c.what;
    }
}

// Every castle added gets the case's name, and castle 87 is expected to take the daimyo only when
// its name matches and flag 7 is still 0.
TEST_F(OrganisationAiTest, TheFirstLordTakesTheMountainCastleOnceForHisSeat) {
    struct Case {
        int doneFlag;
        const char* name;
        int moves;
    } cases[] = {{0, "稲葉山城", 1}, {1, "稲葉山城", 0}, {0, "岩戸城", 0}};
    for (const Case& c : cases) {
        Rebuild();
        // The expectation holds only for the house whose daimyo is person 1.
        ASSERT_EQ(daimyo_, 1);
        int castle = 0;
        while (castle < 87) castle = world_.AddCastle(house_, scaleSmall, 5000 + castle * 300, 5000, c.name);
        world_.Link(capital_, wilds_);  // a front castle: nothing else would move him
        progressFlags[7] = c.doneFlag;
        ConsiderResidenceMove(capital_);
        EXPECT_EQ(castles[87].lord, c.moves ? daimyo_ : 0) << c.name << " flag " << c.doneFlag;
    }
    // The flag is cleared so later tests start with it at 0.
    progressFlags[7] = 0;
}

// givenBack is how many of the commander's castles are expected to leave his corps; in every case
// his seat stays with him.
TEST_F(OrganisationAiTest, ACorpsCommanderGivesCastlesBackButNeverHisLast) {
    struct Case {
        int corpsCastles, directCastles, givenBack;
    } cases[] = {{1, 1, 0}, {2, 2, 1}, {3, 1, 2}, {3, 3, 0}, {2, 3, 0}};
    for (const Case& c : cases) {
        Rebuild();
        const int seat = world_.AddCastle(house_, scaleMedium, 0, 400, "岩戸城");
        const int commander = world_.AddPerson(house_, seat, statusCorpsCommander, {.superior = daimyo_});
        world_.AssignCorps(seat, commander);
        // The seat already counts as one corps castle, so corpsCastles - 1 more are added.
        for (int i = 1; i < c.corpsCastles; ++i) world_.AssignCorps(world_.AddCastle(house_), commander);
        // The capital and the front are ruled directly already.
        for (int i = 2; i < c.directCastles; ++i) world_.AddCastle(house_);
        // With fewer than two direct castles wanted, front_ is handed to house 0 and the capital
        // alone remains.
        if (c.directCastles < 2) castles[front_].house = 0;
        uiState.actingPerson = commander;
        ReturnCorpsCastlesAi();
        int kept = 0;
        // Counts the castles of the house still in this commander's corps, ids 1 through
        // kLastCastle.
        for (int k = 1; k <= kLastCastle; ++k) kept += castles[k].house == house_ && castles[k].corpsCommander == commander;
        EXPECT_EQ(kept, c.corpsCastles - c.givenBack) << c.corpsCastles << " against " << c.directCastles;
        EXPECT_EQ(castles[seat].corpsCommander, commander);
    }
}

// A castle the computer's commander gives back whose lord holds a higher
// post and is lent: he serves his lender again and keeps the castle, as any
// lent lord does.
TEST_F(OrganisationAiTest, ACastleGivenBackUnderALentCommanderLeavesHimItsLordUnderHisLender) {
    // Setup: the acting commander holds his seat and an outpost. The outpost's lord is a corps
    // commander lent to him by a second corps commander, the lender, who holds his own seat.
    const int seat = world_.AddCastle(house_, scaleMedium, 0, 400, "岩戸城");
    const int commander = world_.AddPerson(house_, seat, statusCorpsCommander, {.superior = daimyo_});
    world_.AssignCorps(seat, commander);
    const int outpost = world_.AddCastle(house_, scaleSmall, 0, 600, "雁ヶ城");
    world_.AssignCorps(outpost, commander);
    const int otherSeat = world_.AddCastle(house_, scaleSmall, 400, 400, "楢城");
    const int lender = world_.AddPerson(house_, otherSeat, statusCorpsCommander, {.superior = daimyo_});
    world_.AssignCorps(otherSeat, lender);
    const int lent = world_.AddPerson(house_, outpost, statusCorpsCommander, {.superior = daimyo_});
    persons[lent].dispatchingMaster = lender;
    castles[front_].house = 0;  // the capital alone is ruled directly
    uiState.actingPerson = commander;
    // After the outpost leaves the corps, its lord keeps the castle and his post, and goes back
    // under his lender with the loan cleared.
    ReturnCorpsCastlesAi();
    EXPECT_EQ(castles[outpost].corpsCommander, 0);
    EXPECT_EQ(castles[outpost].lord, lent);
    EXPECT_EQ(persons[lent].status, statusCorpsCommander);
    EXPECT_EQ(persons[lent].superior, lender);
    EXPECT_EQ(persons[lent].dispatchingMaster, 0);
    EXPECT_EQ(persons[lent].homeCastle, outpost);
    EXPECT_EQ(castles[seat].corpsCommander, commander);
    // The month-end checks below make sure the lord and home castle set here survive
    // ValidateCastleLords and RecomputePosts.
    ValidateCastleLords();
    RecomputePosts();
    EXPECT_EQ(castles[outpost].lord, lent) << "after the month end's posts";
    EXPECT_EQ(persons[lent].homeCastle, outpost) << "after the month end's posts";
}

// A lender who died, went over to another house or went masterless earlier
// in the turn has nobody left to take back the lord of a castle the
// computer's commander gives back: the lord loses only his lender, and keeps
// his castle, his post and his men; whether the player is that lord, the
// head looking on, or neither. He serves at once the one the posts give the
// lord of a castle ruled directly, the head: the commander no longer rewards
// him nor has his loyalty, before the posts are next settled.
TEST_F(OrganisationAiTest, ACastleGivenBackWhoseLordsLenderHasLeftTheHouseStaysHis) {
    // The game object stays alive for the whole test, so the news screens shown by
    // ReturnCorpsCastlesAi can run.
    HeadlessGame game;
    enum Player { nobody, theLord, theHead };
    struct Lent {
        const char* what;
        int status;
        bool commandsTheCorps;  // his superior: the corps' commander, else the head
    };
    // Two kinds of lent lord, crossed with nine cases below, give eighteen runs.
    const Lent lents[] = {{"a castle lord of the corps", statusCastleLord, true},
                          {"a corps commander holding a castle of the corps", statusCorpsCommander, false}};
    struct Case {
        const char* who;
        TestWorld::Departure how;
        Player player;
    };
    // Three ways the lender leaves, each with no player, with the player as the lent lord, and
    // with the player as the head.
    const Case cases[] = {
        {"the lender died", TestWorld::departDied, nobody},
        {"the lender went over", TestWorld::departWentOver, nobody},
        {"the lender went masterless", TestWorld::departWentMasterless, nobody},
        {"the lender died; the player is the lord", TestWorld::departDied, theLord},
        {"the lender went over; the player is the lord", TestWorld::departWentOver, theLord},
        {"the lender went masterless; the player is the lord", TestWorld::departWentMasterless, theLord},
        {"the lender died; the player is the head", TestWorld::departDied, theHead},
        {"the lender went over; the player is the head", TestWorld::departWentOver, theHead},
        {"the lender went masterless; the player is the head", TestWorld::departWentMasterless, theHead},
    };
    for (const Lent& l : lents) {
        for (const Case& k : cases) {
            const std::string who = std::string(l.what) + ", " + k.who;
            Rebuild();
            // The display settings are set again on every run because Rebuild comes first.
            settings.windowed = 1;
            settings.soundEffectsOff = 1;
            HeadlessSetRasterizing(0);
            const int seat = world_.AddCastle(house_, scaleMedium, 0, 400, "岩戸城");
            const int commander = world_.AddPerson(house_, seat, statusCorpsCommander, {.superior = daimyo_});
            world_.AssignCorps(seat, commander);
            const int outpost = world_.AddCastle(house_, scaleSmall, 0, 600, "雁ヶ城");
            world_.AssignCorps(outpost, commander);
            // The rival house gives a departing lender somewhere to go over to.
            const int rival = world_.AddHouse("白鷺");
            const int rivalSeat = world_.AddCastle(rival, scaleMedium, 3000, 3000, "白鷺城");
            world_.AddPerson(rival, rivalSeat, statusDaimyo);
            const int superior = l.commandsTheCorps ? commander : daimyo_;
            // The lender is a plain retainer at the capital; he is removed from the house at 792
            // before the give-back runs.
            const int lender = AddMan();
            const int lent = world_.AddPerson(house_, outpost, l.status, {.superior = superior});
            persons[lent].dispatchingMaster = lender;
            // A retainer under the lent lord; he must still serve that lord at the same home
            // castle afterwards.
            const int hisMan = world_.AddPerson(house_, outpost, statusRetainer, {.superior = lent});
            castles[front_].house = 0;  // the capital alone is ruled directly
            world_.Depart(lender, k.how, rival, rivalSeat);
            // Passing 0 leaves no player person in the game.
            world_.SetPlayer(k.player == theLord ? lent : k.player == theHead ? daimyo_ : 0);
            uiState.actingPerson = commander;
            ScreenScript script;  // the news shows and passes on its own
            RunUnderScript(script, [] { ReturnCorpsCastlesAi(); });
            // Taken by reference, so the checks after ValidateCastleLords read the updated record.
            const Person& y = persons[lent];
            EXPECT_EQ(castles[outpost].corpsCommander, 0) << who;
            EXPECT_EQ(castles[outpost].lord, lent) << who;
            EXPECT_EQ(y.house, house_) << who;
            EXPECT_EQ(y.status, l.status) << who;
            EXPECT_EQ(y.dispatchingMaster, 0) << who;
            EXPECT_EQ(y.superior, daimyo_) << who << ": the lord of a castle ruled directly serves the head";
            // GetPersonLord is checked apart from superior, because the loyalty a person owes and
            // his superior field could differ.
            EXPECT_EQ(GetPersonLord(lent), daimyo_) << who << ": his loyalty is the head's";
            EXPECT_EQ(y.homeCastle, outpost) << who;
            EXPECT_EQ(y.location, outpost) << who;
            EXPECT_EQ(persons[hisMan].superior, lent) << who;
            EXPECT_EQ(persons[hisMan].homeCastle, outpost) << who;
            EXPECT_EQ(castles[seat].corpsCommander, commander) << who;
            ValidateCastleLords();
            // CheckWorldInvariantsMidTurn returns an empty string when nothing is broken;
            // otherwise its text is printed with the case name.
            EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << who;
            EXPECT_EQ(castles[outpost].lord, lent) << who << " after the month end's posts";
            EXPECT_EQ(y.status, l.status) << who << " after the month end's posts";
            EXPECT_EQ(y.superior, daimyo_) << who << " after the month end's posts";
            EXPECT_EQ(y.homeCastle, outpost) << who << " after the month end's posts";
        }
    }
}

// A masterless man who once held a fief asks for exactly `wanted` before he serves.
TEST_F(OrganisationAiTest, AMasterlessManIsOfferedNoMoreThan3000NorAThirdOfHisFame) {
    // The cap is the smaller of 3000 and a third of his fame. At fame 30000 a third is 10000, so
    // 3000 rules: 3000 joins and 3100 does not. At fame 1500 a third is 500: 500 joins and 600
    // does not.
    struct Case {
        int fame, wanted, joins;
    } cases[] = {{30000, 3000, 1}, {30000, 3100, 0}, {1500, 500, 1}, {1500, 600, 0}};
    for (const Case& c : cases) {
        Rebuild();
        // Plenty of rice and action points, so only the fief limit decides the answer.
        castleIncome[capital_].provisions = 200000;
        persons[daimyo_].actionPoints = 200;
        const int man = world_.AddPerson(0, capital_, statusMasterless);
        persons[man].fame = c.fame;
        persons[man].rewardBias = rewardBalanced;
        // The liking at which the least fief he would take, holding none, is a
        // few hundred: each step of fief then tips his answer.
        int least = 100;
        for (int liking = 200; liking >= 50 && least == 100; --liking) {
            affinity[daimyo_][man] = affinity[man][daimyo_] = liking;
            least = 100;
            while (ComputeRecruitAcceptance({daimyo_, man, least, 0, capital_, house_, daimyo_}) <= 0) least += 100;
        }
        ASSERT_GT(least, 100);
        ASSERT_LE(least, 500);
        // The fief he already holds plus `least` equals c.wanted, so c.wanted is the first offer
        // he accepts.
        persons[man].fief = c.wanted - least;
        // These two checks confirm the threshold: c.wanted is accepted and 100 less is refused.
        ASSERT_GT(ComputeRecruitAcceptance({daimyo_, man, c.wanted, 0, capital_, house_, daimyo_}), 0);
        ASSERT_LE(ComputeRecruitAcceptance({daimyo_, man, c.wanted - 100, 0, capital_, house_, daimyo_}), 0);

        // TryRecruitPersonAi returns 1 when he joins and 0 when he refuses; another test shows 2
        // when nobody is sent.
        EXPECT_EQ(TryRecruitPersonAi(man), c.joins) << c.fame << " / " << c.wanted;
        EXPECT_EQ(persons[man].house, c.joins ? house_ : 0) << c.fame << " / " << c.wanted;
        // On joining, his fief becomes the offer. On refusal, the fief he held is unchanged.
        EXPECT_EQ(persons[man].fief, c.joins ? c.wanted : c.wanted - least) << c.fame << " / " << c.wanted;
    }
}

TEST_F(OrganisationAiTest, TheHarderTheGameTheSurerTheLordOfHisAppointee) {
    partialWorld_ = true;  // the test sets an affinity one way only
    struct Case {
        int difficulty, liking, steadfast, appointed;
    } cases[] = {
        {difficultyBeginner, 10, 0, 1},      {difficultyIntermediate, 10, 1, 0},
        {difficultyIntermediate, 70, 0, 1},  {difficultyAdvanced, 70, 0, 0},
        {difficultyAdvanced, 70, 1, 1},
    };
    for (const Case& c : cases) {
        Rebuild();
        // Cases set the difficulty each time, because the table runs on one test object.
        gameHeader.difficulty = c.difficulty;
        const int man = AddMan();
        persons[man].achievement = 1000;
        // Only the daimyo's liking varies; the man's liking for him stays at 60.
        affinity[daimyo_][man] = c.liking;
        affinity[man][daimyo_] = 60;
        // Fidelity 9 with ambition 1 puts his loyalty score at 250 or more, and fidelity 1 with
        // ambition 10 keeps it below. The assertion checks this split before the cases rely on it.
        persons[man].fidelity = c.steadfast ? 9 : 1;
        persons[man].ambition = c.steadfast ? 1 : 10;
        const int loyalty = ComputeLoyaltyScore(man);
        ASSERT_EQ(loyalty >= 250, c.steadfast == 1) << loyalty;
        // Beginner appoints even at liking 10. Intermediate needs more than that and refuses a
        // steadfast man at 10. Advanced passes over liking 70 unless loyalty reaches 250.
        EXPECT_EQ(ChooseAppointee(appointCastleLord), c.appointed ? man : 0)
            << "difficulty " << c.difficulty << " liking " << c.liking << " loyalty " << loyalty;
    }
}

TEST_F(OrganisationAiTest, TheFirstLordNeverLendsHisFiftyFifthMan) {
    // Person ids count from 1 (daimyo) and 2 (receiver); the loop below leaves the weakest man at
    // id 55.
    ASSERT_EQ(daimyo_, 1);
    const int fort = world_.AddCastle(house_, scaleSmall, 0, 500, "砦");
    const int receiver = world_.AddPerson(house_, fort, statusCastleLord,
                                          {.superior = daimyo_, .leadership = 75, .valor = 75});
    persons[receiver].achievement = 5000;
    // Strong men, never lent, until the two who might be.
    while (AddMan({.leadership = 90, .valor = 90}) < 53) {
    }
    const int weak = AddMan({.intellect = 40});
    const int weakest = AddMan({.intellect = 30});
    ASSERT_EQ(weakest, 55);
    // Of the two weak men, 54 is chosen and 55 never is.
    EXPECT_EQ(ChooseAuxiliaryPair(auxiliarySent, receiver), weak);
    // Once 54 is strong too, no man is left to send, because 55 is still excluded.
    persons[weak].valor = 120;  // too strong to be spared now
    EXPECT_EQ(ChooseAuxiliaryPair(auxiliarySent, receiver), 0);
}

// The lord with the fewest men of his own receives the auxiliary; among
// equals a later one who leads and governs no worse.
TEST_F(OrganisationAiTest, TheLordWithFewestMenReceivesTheAuxiliaryAndALaterEqualWins) {
    struct Case {
        const char* what;
        int firstPolitics, secondPolitics, secondHasAMan;
        bool secondReceives;
    } cases[] = {
        {"equal men, equal worth", 50, 50, 0, true},
        {"equal men, the first worth more", 51, 50, 0, false},
        {"the second worth more but with a man", 50, 90, 1, false},
    };
    for (const Case& c : cases) {
        Rebuild();
        const int fortA = world_.AddCastle(house_, scaleSmall, 0, 500, "砦");
        const int fortB = world_.AddCastle(house_, scaleSmall, 0, 700, "出城");
        const int first = world_.AddPerson(house_, fortA, statusCastleLord,
                                           {.superior = daimyo_, .leadership = 75, .valor = 75, .politics = c.firstPolitics});
        const int second = world_.AddPerson(house_, fortB, statusCastleLord,
                                            {.superior = daimyo_, .leadership = 75, .valor = 75, .politics = c.secondPolitics});
        // One retainer under the second lord is enough to make the first, with no men, the
        // receiver.
        if (c.secondHasAMan) world_.AddPerson(house_, fortB, statusRetainer, {.superior = second});
        // With auxiliaryReceiver the second argument is 0.
        EXPECT_EQ(ChooseAuxiliaryPair(auxiliaryReceiver, 0), c.secondReceives ? second : first) << c.what;
    }
}

TEST_F(OrganisationAiTest, TheMostFamousMasterlessManInReachIsInvited) {
    gameHeader.difficulty = difficultyAdvanced;
    castleIncome[capital_].provisions = 200000;
    persons[daimyo_].actionPoints = 200;
    // near is about 112 from the capital and far is 900 away; both belong to no house.
    const int near = world_.AddCastle(0, scaleSmall, 100, 50, "浅間城");
    const int far = world_.AddCastle(0, scaleSmall, 0, 900, "遠野城");
    const int known = world_.AddPerson(0, near, statusMasterless);
    const int famous = world_.AddPerson(0, capital_, statusMasterless);
    const int famousFarAway = world_.AddPerson(0, far, statusMasterless);
    persons[known].fame = 500;
    persons[famous].fame = 900;
    persons[famousFarAway].fame = 5000;
    // Equal liking both ways, so fame and distance alone decide who is invited.
    for (int man : {known, famous, famousFarAway}) affinity[daimyo_][man] = affinity[man][daimyo_] = 150;
    // Two passing draws at the advanced threshold, so the random roll is never why a man in reach
    // is passed over.
    KitSrand(SeedPassingDraws(2, 1400));
    RecruitMasterlessPersons();
    EXPECT_EQ(persons[famous].house, house_);
    EXPECT_EQ(persons[known].house, 0);
    EXPECT_EQ(persons[famousFarAway].house, 0);
}

// From the cases: a lord without a duty needs 10 points, a lord with a duty needs 100, and the
// capital needs 20800 rice for anyone to be invited.
TEST_F(OrganisationAiTest, ATiredLordOrOneWhoCannotFeedAnotherManInvitesNobody) {
    struct Case {
        int points, duty, rice, invites;
    } cases[] = {
        {9, dutyNone, 20800, 0},  {10, dutyNone, 20800, 1},  {99, dutyCommerce, 20800, 0},
        {100, dutyCommerce, 20800, 1}, {200, dutyNone, 20799, 0},
    };
    for (const Case& c : cases) {
        Rebuild();
        gameHeader.difficulty = difficultyAdvanced;
        // A retainer with points and the same liking, so the lord's own state is what decides.
        const int helper = AddMan();
        persons[helper].actionPoints = 200;
        persons[daimyo_].actionPoints = c.points;
        persons[daimyo_].duty = c.duty;
        castleIncome[capital_].provisions = c.rice;
        const int man = world_.AddPerson(0, capital_, statusMasterless);
        for (int lord : {daimyo_, helper}) affinity[lord][man] = affinity[man][lord] = 150;
        // One draw passing the advanced threshold, so only points, duty and rice decide.
        KitSrand(SeedPassingDraws(1, 1400));
        RecruitMasterlessPersons();
        EXPECT_EQ(persons[man].house != 0, c.invites == 1) << c.points << " points, rice " << c.rice;
    }
}

// A draw at or above the difficulty's threshold is looked at. Out of 2000 that gives 100 on
// beginner (5 %), 300 on intermediate (15 %) and 600 on advanced (30 %).
TEST_F(OrganisationAiTest, AMasterlessManIsLookedAtMoreOftenTheHarderTheGame) {
    struct Case {
        int difficulty, draw, invited;
    } cases[] = {
        {difficultyBeginner, 1899, 0},     {difficultyBeginner, 1900, 1},
        {difficultyIntermediate, 1699, 0}, {difficultyIntermediate, 1700, 1},
        {difficultyAdvanced, 1399, 0},     {difficultyAdvanced, 1400, 1},
    };
    for (const Case& c : cases) {
        Rebuild();
        gameHeader.difficulty = c.difficulty;
        castleIncome[capital_].provisions = 200000;
        persons[daimyo_].actionPoints = 200;
        const int man = world_.AddPerson(0, capital_, statusMasterless);
        affinity[daimyo_][man] = affinity[man][daimyo_] = 150;
        // Fixes the first draw of rand() % 2000 just below or at each threshold.
        KitSrand(SeedWithFirstDraw(c.draw));
        RecruitMasterlessPersons();
        EXPECT_EQ(persons[man].house, c.invited ? house_ : 0) << "difficulty " << c.difficulty << " draw " << c.draw;
    }
}

TEST_F(OrganisationAiTest, WithNobodyToSendATiredLordMakesNoOffer) {
    const int man = world_.AddPerson(0, capital_, statusMasterless);
    // With no other man in the castle, 19 points are too few for the daimyo to go himself.
    persons[daimyo_].actionPoints = 19;
    EXPECT_EQ(ChooseRecruiter(man), 0);
    // 2 is the result when nobody can be sent, and the man stays masterless.
    EXPECT_EQ(TryRecruitPersonAi(man), 2);
    EXPECT_EQ(persons[man].house, 0);
    // With 50 points the daimyo goes himself.
    persons[daimyo_].actionPoints = 50;
    EXPECT_EQ(ChooseRecruiter(man), daimyo_);
}

// A castle without a lord has nobody to send: the daimyo's own man who lives
// there does not speak for it.
TEST_F(OrganisationAiTest, ALordlessCastleHasNoRecruiter) {
    const int man = world_.AddPerson(0, front_, statusMasterless);
    const int resident = world_.AddPerson(house_, front_, statusRetainer, {.superior = daimyo_});
    persons[resident].actionPoints = 200;
    persons[daimyo_].actionPoints = 200;
    ASSERT_EQ(castles[front_].lord, 0);
    // The recruiter is sought at the selected castle, so this case looks at lordless front_.
    uiState.selectedCastle = front_;
    EXPECT_EQ(ChooseRecruiter(man), 0);
    // Making the resident front_'s lord is enough for him to be chosen.
    castles[front_].lord = resident;
    persons[resident].status = statusCastleLord;
    EXPECT_EQ(ChooseRecruiter(man), resident);
}

// The castle's lord sends himself or a man of his own; a man the daimyo lent
// him serves him in the field but does not speak for the house.
TEST_F(OrganisationAiTest, AManLentToTheCastlesLordMakesNoOffer) {
    struct Case {
        const char* what;
        bool lent;
        bool sent;
    } cases[] = {{"his own man", false, true}, {"a man lent to him", true, false}};
    for (const Case& c : cases) {
        Rebuild();
        const int lord = world_.AddPerson(house_, front_, statusCastleLord, {.superior = daimyo_});
        const int man = world_.AddPerson(house_, front_, statusRetainer, {.superior = lord, .politics = 90});
        persons[man].actionPoints = 200;
        // A set dispatchingMaster marks the man as lent, which bars him even with 200 points and
        // politics 90.
        if (c.lent) persons[man].dispatchingMaster = daimyo_;
        // The lord has no points, so only his man can go.
        persons[lord].actionPoints = 0;
        uiState.selectedCastle = front_;
        const int masterless = world_.AddPerson(0, front_, statusMasterless);
        EXPECT_EQ(ChooseRecruiter(masterless), c.sent ? man : 0) << c.what;
    }
}

TEST_F(OrganisationAiTest, TheCommanderWithMostMenFarFromTheEnemyMovesToTheFront) {
    struct Case {
        int playerCommands, cooldown, moves;
    } cases[] = {{0, 0, 1}, {1, 12, 0}};
    for (const Case& c : cases) {
        Rebuild();
        // The seat at 0,600 has no road to wilds_, while front_ does, so front_ is where the
        // commander should move.
        const int seat = world_.AddCastle(house_, scaleMedium, 0, 600, "岩戸城");
        const int commander = world_.AddPerson(house_, seat, statusCorpsCommander, {.superior = daimyo_});
        world_.AssignCorps(seat, commander);
        // The second case combines a player commander with a running cooldown of 12; either keeps
        // him where he is.
        if (c.playerCommands) world_.SetPlayer(commander);
        gameHeader.lordOrderCooldown = c.cooldown;
        EXPECT_EQ(MoveCommanderToFrontAi(), c.moves);
        EXPECT_EQ(castles[front_].corpsCommander, c.moves ? commander : 0);
        EXPECT_EQ(persons[commander].homeCastle, c.moves ? front_ : seat);
        // A second call finds nothing to do in both cases.
        EXPECT_EQ(MoveCommanderToFrontAi(), 0) << "he stands at the front now, or may not be asked";
    }
}

TEST_F(OrganisationAiTest, ANewCorpsTakesTheLightestCastlesNearItWhileTheDaimyoRulesMany) {
    const int seat = world_.AddCastle(house_, scaleMedium, 0, 2000, "岩戸城");
    const int commander = world_.AddPerson(house_, seat, statusCorpsCommander, {.superior = daimyo_});
    world_.AssignCorps(seat, commander);
    persons[commander].achievement = 2000;
    // empty, held and heldByTheWorthy stand 100 from the seat, and faraway stands 500 from it.
    const int empty = world_.AddCastle(house_, scaleSmall, 0, 2100, "雁ヶ城");
    const int held = world_.AddCastle(house_, scaleSmall, 100, 2000, "浅間城");
    const int heldByTheWorthy = world_.AddCastle(house_, scaleSmall, 0, 1900, "遠野城");
    const int faraway = world_.AddCastle(house_, scaleSmall, 0, 2500, "野辺城");
    world_.AddPerson(house_, held, statusCastleLord, {.superior = daimyo_});
    const int worthy = world_.AddPerson(house_, heldByTheWorthy, statusCastleLord, {.superior = daimyo_});
    // The worthy lord's castle stays out of the corps, while held, whose lord lacks this
    // achievement, joins.
    persons[worthy].achievement = 1600;  // 80 % of the commander's
    castles[empty].population = 10000;
    castles[held].population = 30000;
    // held already has a lord and an officer, yet it joins along with the empty castle.
    castles[held].officerCount = 1;
    EXPECT_EQ(FillNewCorpsAi(commander, 12), 10);
    EXPECT_EQ(castles[empty].corpsCommander, commander);
    EXPECT_EQ(castles[held].corpsCommander, commander);
    EXPECT_EQ(castles[heldByTheWorthy].corpsCommander, 0);
    EXPECT_EQ(castles[faraway].corpsCommander, 0);
}

// The corps goes to the castle the chosen lord holds, wherever he stands this
// turn: offered at the capital he is visiting, it would fall to the castle's
// lord there, the daimyo himself.
TEST_F(OrganisationAiTest, ANewCorpsIsOfferedAtTheCastleTheChosenLordHolds) {
    gameHeader.difficulty = difficultyBeginner;
    castles[capital_].population = 50000;
    castles[front_].population = 1000;  // too small a town to move the seat to
    // Capital, front, these seven and the seat below make 2 + 7 + 1 = 10 castles; wilds_ belongs
    // to no house.
    for (int i = 0; i < 7; ++i) world_.AddCastle(house_, scaleSmall, 3000 + 500 * i, 3000);
    const int seat = world_.AddCastle(house_, scaleMedium, 0, 2000, "岩戸城");
    const int chosen = world_.AddPerson(house_, seat, statusCastleLord, {.superior = daimyo_});
    persons[chosen].achievement = 3000;
    // The lord stands at the capital this turn while holding the seat.
    persons[chosen].location = capital_;
    // castleCount is only brought up to date by this call, and the assertion below depends on it.
    RecomputeHouseTotals();
    ASSERT_EQ(houses[house_].castleCount, 10);

    ReorganiseCorpsAndCastles();
    EXPECT_EQ(castles[seat].corpsCommander, chosen);
    EXPECT_EQ(persons[chosen].status, statusCorpsCommander);
    EXPECT_EQ(castles[capital_].corpsCommander, 0);
    EXPECT_EQ(persons[daimyo_].status, statusDaimyo);
}

// The player's own person answers the computer lord's offers.
class PlayerOfferTest : public OrganisationAiTest {
protected:
    // Headless display with no rasterizing, windowed and silent, so screens can be scripted
    // without real output.
    void SetUp() override {
        OrganisationAiTest::SetUp();
        HeadlessSetRasterizing(0);
        settings.windowed = 1;
        settings.soundEffectsOff = 1;
    }
    HeadlessGame game_;
};

// A castle lord of another house is weighed at 100, 200, ... up to 9900: a
// man who would come only for 10000 is let go.
TEST_F(PlayerOfferTest, AnOfferIsWeighedNinetyNineTimesAtMost) {
    struct Case {
        int wanted;
        int joins;
    } cases[] = {{9900, 1}, {10000, 0}};
    for (const Case& c : cases) {
        Rebuild();
        castleIncome[capital_].provisions = 200000;
        persons[daimyo_].actionPoints = 200;
        // The man is a castle lord of this rival house, with no loyalty to his daimyo and no
        // liking for him.
        const int rival = world_.AddHouse("葛城");
        const int rivalSeat = world_.AddCastle(rival, scaleLarge, 3000, 3000, "葛城城");
        const int rivalKeep = world_.AddCastle(rival, scaleSmall, 3200, 3000, "槙尾城");
        const int rivalDaimyo = world_.AddPerson(rival, rivalSeat, statusDaimyo);
        const int man = world_.AddPerson(rival, rivalKeep, statusCastleLord, {.superior = rivalDaimyo});
        persons[man].fidelity = 0;
        persons[man].rewardBias = rewardBalanced;
        affinity[man][rivalDaimyo] = affinity[rivalDaimyo][man] = 0;
        // The fief he holds sets the offer at which he first says yes.
        auto score = [&](int fief) {
            return ComputeRecruitAcceptance({daimyo_, man, fief, 0, capital_, house_, daimyo_});
        };
        bool found = false;
        // Tries held fiefs in steps of 25 until c.wanted is accepted and c.wanted - 100 is not,
        // making c.wanted the lowest offer that works.
        for (int held = 0; held <= 100000 && !found; held += 25) {
            persons[man].fief = held;
            found = score(c.wanted) > 0 && score(c.wanted - 100) <= 0;
        }
        ASSERT_TRUE(found) << c.wanted;
        // The news of his going over shows and passes on its own.
        ScreenScript script;
        int result = -1;
        // The result is captured from inside the scripted run.
        RunUnderScript(script, [&] { result = TryRecruitPersonAi(man); });
        EXPECT_EQ(result, c.joins) << c.wanted;
        EXPECT_EQ(persons[man].house, c.joins ? house_ : rival) << c.wanted;
    }
}

// The lord offered a corps that takes it has the castle beside his own added
// to it; one who turns it down has no corps, and no castle joins one.
TEST_F(PlayerOfferTest, ANewCorpsTakesInTheCastleBesideItOnceTheLordAcceptsIt) {
    struct Case {
        const char* what;
        bool player;
        const char* answer;
        bool commands;
    } cases[] = {
        {"a computer lord", false, nullptr, true},
        {"the player accepts", true, "はい", true},
        {"the player refuses", true, "いいえ", false},
    };
    for (const Case& c : cases) {
        Rebuild();
        gameHeader.difficulty = difficultyBeginner;
        gameHeader.lordOrderCooldown = 0;
        castles[capital_].population = 50000;
        castles[front_].population = 1000;  // too small a town to move the seat to
        // The same ten-castle setup as the previous test; beside stands 150 from the seat.
        for (int i = 0; i < 7; ++i) world_.AddCastle(house_, scaleSmall, 3000 + 500 * i, 3000);
        const int seat = world_.AddCastle(house_, scaleMedium, 0, 2000, "岩戸城");
        const int beside = world_.AddCastle(house_, scaleSmall, 0, 2150, "雁ヶ城");
        const int chosen = world_.AddPerson(house_, seat, statusCastleLord,
                                            {.superior = daimyo_, .familyName = "柳", .givenName = "弥助"});
        persons[chosen].achievement = 3000;
        // Passing 0 leaves the lord to the computer in the first case.
        world_.SetPlayer(c.player ? chosen : 0);
        RecomputeHouseTotals();

        ScreenScript script;
        // Only the player's cases wait for the question and click an answer; the computer case
        // runs an empty script.
        if (c.answer != nullptr) script.WaitText("軍団長の任を受けますか？", 3000).Frames(2).Click(c.answer).Frames(5);
        RunUnderScript(script, [] { ReorganiseCorpsAndCastles(); });
        // Each script must finish, which shows the question was asked exactly when expected.
        EXPECT_TRUE(script.Finished()) << c.what << ": " << script.Failure();
        EXPECT_EQ(castles[seat].corpsCommander, c.commands ? chosen : 0) << c.what;
        EXPECT_EQ(castles[beside].corpsCommander, c.commands ? chosen : 0) << c.what;
        EXPECT_EQ(persons[chosen].status, c.commands ? statusCorpsCommander : statusCastleLord) << c.what;
    }
}

TEST_F(PlayerOfferTest, ARefusedLordshipKeepsThePlayerOutOfOffersUntilTheCooldownEnds) {
    const int player = AddMan({.familyName = "柳", .givenName = "弥助"});
    const int other = AddMan({.familyName = "榊", .givenName = "忠勝"});
    // Six men at the capital in all, enough for one to be spared for front_.
    for (int i = 0; i < 4; ++i) AddMan();
    // The player's higher achievement makes him the first choice until he refuses.
    persons[player].achievement = 3000;
    persons[other].achievement = 1000;
    world_.SetPlayer(player);

    ScreenScript refuse;
    refuse.WaitText("城主の任を受けますか？", 3000).Frames(2).Click("いいえ").Frames(5);
    RunUnderScript(refuse, [] { AppointCastleLordsAi(); });
    EXPECT_TRUE(refuse.Finished()) << refuse.Failure();
    // A refusal sets the cooldown to 12 and leaves front_ without a lord for now.
    EXPECT_EQ(gameHeader.lordOrderCooldown, 12);
    EXPECT_EQ(castles[front_].lord, 0);
    EXPECT_EQ(ChooseAppointee(appointCastleLord), other) << "left out while the cooldown runs";

    // A cooldown of 1 still counts as running, so the other man takes front_ with no question
    // asked.
    gameHeader.lordOrderCooldown = 1;
    AppointCastleLordsAi();
    EXPECT_EQ(castles[front_].lord, other);

    // Run down, he is asked again for the next castle.
    gameHeader.lordOrderCooldown = 0;
    // A new castle, so the appointment has somewhere to go once the cooldown is 0.
    const int ridge = world_.AddCastle(house_, scaleMedium, 1000, 100, "雁ヶ城");
    ScreenScript accept;
    accept.WaitText("城主の任を受けますか？", 3000).Frames(2).Click("はい").Frames(5);
    RunUnderScript(accept, [] { AppointCastleLordsAi(); });
    EXPECT_TRUE(accept.Finished()) << accept.Failure();
    EXPECT_EQ(castles[ridge].lord, player);
}

TEST_F(PlayerOfferTest, AMasterlessPlayerWhoAcceptsTheInvitationJoins) {
    gameHeader.difficulty = difficultyAdvanced;
    castleIncome[capital_].provisions = 200000;
    persons[daimyo_].actionPoints = 200;
    const int player = world_.AddPerson(0, capital_, statusMasterless, {.familyName = "柳", .givenName = "弥助"});
    persons[player].fame = 1200;
    // Notoriety 200 is invited while 201 is not, as the cases below show.
    persons[player].notoriety = 200;
    world_.SetPlayer(player);
    struct Case {
        int notoriety, cooldown;
    } leftAlone[] = {{201, 0}, {200, 1}};
    // Each case must run with no question shown, which the quiet script checks by finishing.
    for (const Case& c : leftAlone) {
        persons[player].notoriety = c.notoriety;
        gameHeader.lordOrderCooldown = c.cooldown;
        // A passing draw, so the notoriety or the cooldown is what leaves him alone.
        KitSrand(SeedPassingDraws(1, 1400));
        ScreenScript quiet;
        RunUnderScript(quiet, [] { RecruitMasterlessPersons(); });
        EXPECT_TRUE(quiet.Finished()) << quiet.Failure();
        EXPECT_EQ(persons[player].house, 0) << c.notoriety << " " << c.cooldown;
    }
    gameHeader.lordOrderCooldown = 0;
    KitSrand(SeedPassingDraws(1, 1400));
    ScreenScript script;
    // The invitation waits for the question and answers yes; he then joins as a retainer.
    script.WaitText("鷲尾の仕官の誘いを受けますか？", 3000).Frames(2).Click("はい");
    RunUnderScript(script, [] { RecruitMasterlessPersons(); });
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(persons[player].house, house_);
    EXPECT_EQ(persons[player].status, statusRetainer);
}

}  // namespace
