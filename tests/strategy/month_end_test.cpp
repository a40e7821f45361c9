// The month end: the date, the hired hand's leave, the revealed map, and the
// month of every person: coming of age, rations, healing, discontent, the
// count of persons in play and the year of natural death.
#include "shell/settings.h"
#include "strategy/month_end.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/ui_state.h"
#include "talk/speech_line.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "tests/driver/checked_world_test.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/effect_ids.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/master_defs.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TestWorld;
using testing_support::ToUtf8;

// Fixture for the month-end tests. Before each test it builds two houses, each with one castle and
// one daimyo, so there is a house of the test's own and a rival. Tests that break the world's
// consistency by hand set partialWorld_, a flag from the base class, and say why beside it.
class MonthEndTest : public testing_support::CheckedWorldTest {
protected:
    // Members are constructed before SetUp runs, so reset_ and world_ exist by now. Seeding with 1
    // makes the random rolls the affinity and old-age tests depend on repeat from run to run.
    void SetUp() override {
        SilenceSounds();
        KitSrand(1);
        house_ = world_.AddHouse();
        castle_ = world_.AddCastle(house_);
        otherHouse_ = world_.AddHouse();
        otherCastle_ = world_.AddCastle(otherHouse_);
        daimyo_ = world_.AddPerson(house_, castle_, statusDaimyo);
        otherDaimyo_ = world_.AddPerson(otherHouse_, otherCastle_, statusDaimyo);
    }

    // A test's own world clears the settings: it silences them again.
    static void SilenceSounds() {
        settings.musicOff = 1;
        settings.soundEffectsOff = 1;
    }

    // A child of the house's castle, born in the given year.
    int AddChild(int birthYear, int sex = sexMale) {
        // The child starts in no house, masterless, at the fixture's castle. His birthplace is set
        // to that same castle, because coming of age sends a child with nobody to join back to his
        // birthplace, and an under-age child is held there.
        const int id = world_.AddPerson(0, castle_, statusMasterless, {.sex = sex, .birthYear = birthYear});
        persons[id].state = personChild;
        persons[id].birthplace = castle_;
        return id;
    }

    // The shared words go back to a new run's before the world is built.
    struct GlobalsReset {
        // reset_ is declared before world_, and members are initialised in declaration order, so
        // the game globals are reset before TestWorld starts filling them.
        GlobalsReset() { testing_support::ResetGameGlobals(); }
    } reset_;
    TestWorld world_;
    // Zero is the "none" id throughout: house 0 is no house, castle 0 is no castle.
    int house_ = 0, castle_ = 0, otherHouse_ = 0, otherCastle_ = 0;
    int daimyo_ = 0, otherDaimyo_ = 0;
};

// Each call moves the month on by two. After month 11 or 12 it wraps to month 1 and the year goes
// up once. From 2 the run is 4, 6, 8, 10, 12, then 1, not 2, so the wrap lands on month 1 whatever
// the overshoot. Six calls make six turns elapsed.
TEST_F(MonthEndTest, TheDateRunsInStepsOfTwoMonthsIntoTheNextYear) {
    struct Case {
        int startMonth;
        std::vector<int> months;
    };
    const Case cases[] = {
        {1, {3, 5, 7, 9, 11, 1}},
        {2, {4, 6, 8, 10, 12, 1}},
    };
    // Every case restarts from 1560 with no turns elapsed, so the two runs do not feed into each
    // other.
    for (const Case& c : cases) {
        gameHeader.year = 1560;
        gameHeader.month = c.startMonth;
        gameHeader.turnsElapsed = 0;
        std::vector<int> months;
        for (size_t i = 0; i < c.months.size(); ++i) {
            // phaseStep is raised before each call so the test can see ProcessMonthEnd put it back
            // to 0 every time.
            gameHeader.phaseStep = 2;
            ProcessMonthEnd();
            months.push_back(gameHeader.month);
            EXPECT_EQ(gameHeader.phaseStep, 0);
        }
        EXPECT_EQ(months, c.months) << "from month " << c.startMonth;
        EXPECT_EQ(gameHeader.year, 1561);
        EXPECT_EQ(gameHeader.turnsElapsed, 6);
    }

    // At the top of their ranges the year and the turn count stay where they are, while the month
    // still wraps from 11 to 1.
    gameHeader.year = 9999;
    gameHeader.month = 11;
    gameHeader.turnsElapsed = 99999;
    ProcessMonthEnd();
    EXPECT_EQ(gameHeader.year, 9999);
    EXPECT_EQ(gameHeader.month, 1);
    EXPECT_EQ(gameHeader.turnsElapsed, 99999);
}

// A month end without the flag reveals nothing, which shows the knowledge afterwards comes from
// the flag and not from the month end itself.
TEST_F(MonthEndTest, TheRuleThatRevealsTheMapMakesEveryCastleKnownToEveryHouse) {
    ProcessMonthEnd();
    EXPECT_EQ(castleKnowledge[house_][otherCastle_], 0);
    gameHeader.revealAllCastles = 1;
    ProcessMonthEnd();
    // Revealed first; a house in being then forgets a month of it with the
    // houses' upkeep, a slot without a head keeps it whole.
    EXPECT_EQ(castleKnowledge[house_][otherCastle_], kFullyKnown - 1);
    EXPECT_EQ(castleKnowledge[kLastHouse][kLastCastle], kFullyKnown);
    // Index 0 is no house and no castle, so row 0 and column 0 stay at 0 even when the map is
    // revealed.
    EXPECT_EQ(castleKnowledge[0][castle_], 0);
    EXPECT_EQ(castleKnowledge[house_][0], 0);
}

// The relatives are tried in a fixed order. A daughter goes to her husband first. The adoptive
// parent comes before the father. A married son skips his spouse and goes to his father. The
// mother is used only when the father is dead. With nobody alive he becomes masterless at his
// birthplace and keeps his own name.
TEST_F(MonthEndTest, AChildOfTwelveJoinsTheFirstRelativeWhoCanTakeHim) {
    partialWorld_ = true;  // the test kills persons by hand
    enum Relative { kNone, kSpouse, kAdoptive, kFather, kMother };
    struct Case {
        const char* name;
        int sex;
        std::vector<Relative> living;  // the others are dead
        Relative joined;
    };
    const Case cases[] = {
        {"adoptive parent before the father", sexMale, {kAdoptive, kFather, kMother}, kAdoptive},
        {"a married daughter to her husband", sexFemale, {kSpouse, kAdoptive, kFather}, kSpouse},
        {"a married son to his father", sexMale, {kSpouse, kFather}, kFather},
        {"the mother when the father is dead", sexMale, {kMother}, kMother},
        {"nobody left", sexMale, {}, kNone},
    };
    for (const Case& c : cases) {
        // Each case builds a fresh world, so relatives killed in one case stay alive for the next.
        TestWorld world;
        SilenceSounds();
        // Every relative heads a house of his own in a castle of his own, so the child's house,
        // superior and location show which relative took him in.
        const int h1 = world.AddHouse(), h2 = world.AddHouse(), h3 = world.AddHouse(), h4 = world.AddHouse();
        const int birthplace = world.AddCastle(h1);
        const int c2 = world.AddCastle(h2), c3 = world.AddCastle(h3), c4 = world.AddCastle(h4);
        const int spouse = world.AddPerson(h1, birthplace, statusDaimyo, {.familyName = "妻方"});
        const int adoptive = world.AddPerson(h2, c2, statusDaimyo, {.familyName = "養家"});
        const int father = world.AddPerson(h3, c3, statusDaimyo, {.familyName = "父方"});
        const int mother = world.AddPerson(h4, c4, statusDaimyo, {.sex = sexFemale, .familyName = "母方"});
        // Indexed by Relative, so ids[kNone] is 0 and ids[kMother] is the mother.
        const int ids[] = {0, spouse, adoptive, father, mother};
        const int child = world.AddPerson(0, c4, statusMasterless,
                                          {.sex = c.sex, .birthYear = 1548, .familyName = "幼名"});
        Person& p = persons[child];
        p.state = personChild;
        p.birthplace = birthplace;
        p.spouse = spouse;
        p.adoptiveParent = adoptive;
        p.father = father;
        p.mother = mother;
        // Every relative not listed as living is marked dead before the kinship table is rebuilt.
        for (int r = kSpouse; r <= kMother; ++r) {
            bool alive = false;
            for (Relative l : c.living) alive = alive || l == r;
            if (!alive) persons[ids[r]].state = personDead;
        }
        // The kinship table is rebuilt from the links just set, before ComeOfAge reads it.
        RebuildKinship();

        ComeOfAge(child);
        EXPECT_EQ(p.state, personActive) << c.name;
        if (c.joined == kNone) {
            EXPECT_EQ(p.house, 0) << c.name;
            EXPECT_EQ(p.status, statusMasterless) << c.name;
            EXPECT_EQ(p.location, birthplace) << c.name;
            EXPECT_EQ(p.homeCastle, birthplace) << c.name;
            EXPECT_EQ(std::string(familyNames[child]), "幼名") << c.name;
            continue;
        }
        // All the joined cases make him a retainer directly under that relative, living and based
        // where the relative stands.
        const int relative = ids[c.joined];
        EXPECT_EQ(p.house, persons[relative].house) << c.name;
        EXPECT_EQ(p.superior, relative) << c.name;
        EXPECT_EQ(p.status, statusRetainer) << c.name;
        EXPECT_EQ(p.location, persons[relative].location) << c.name;
        EXPECT_EQ(p.homeCastle, persons[relative].location) << c.name;
        // He takes the relative's family name. No given name was set, so his full name is that
        // family name alone.
        EXPECT_EQ(std::string(familyNames[child]), std::string(familyNames[relative])) << c.name;
        EXPECT_EQ(std::string(fullNames[child]), std::string(familyNames[relative])) << c.name;
        // He knows and likes his kin, and is a stranger to the rest.
        EXPECT_EQ(affinity[child][relative], 75) << c.name;
        EXPECT_EQ(acquaintance[relative][child], 1) << c.name;
    }
}

// Affinity rises in steps. Kin who is also his superior gets 75. Anyone of his house in his castle
// gets 65. Anyone else gets 50. He is acquainted only with those in his own castle. The table is
// written both ways.
TEST_F(MonthEndTest, ANewAdultLikesHisCastleComradesSuperiorAndKinBetterThanStrangers) {
    const int father = world_.AddPerson(house_, castle_, statusRetainer, {.superior = daimyo_});
    const int comrade = world_.AddPerson(house_, castle_, statusRetainer, {.superior = daimyo_});
    const int outpost = world_.AddCastle(house_);
    const int distant = world_.AddPerson(house_, outpost, statusRetainer, {.superior = daimyo_});
    const int child = AddChild(1548);
    persons[child].father = father;
    RebuildKinship();

    // The father is a retainer of the house in the child's castle, so the child joins him.
    ComeOfAge(child);
    ASSERT_EQ(persons[child].state, personActive);
    ASSERT_EQ(persons[child].superior, father);
    struct Case {
        const char* name;
        int other, affinity, acquainted;
    };
    const Case cases[] = {
        {"his father, kin and superior", father, 75, 1},
        {"the daimyo in his castle", daimyo_, 65, 1},
        {"a comrade in his castle", comrade, 65, 1},
        {"a man of his house elsewhere", distant, 50, 0},
        {"another house's daimyo", otherDaimyo_, 50, 0},
        {"himself, of his house in his castle", child, 65, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(affinity[child][c.other], c.affinity) << c.name;
        EXPECT_EQ(affinity[c.other][child], c.affinity) << c.name;
        EXPECT_EQ(acquaintance[child][c.other], c.acquainted) << c.name;
    }
}

TEST_F(MonthEndTest, WithParentsGoneTheClosestLivingKinTakesHimUnderHisOwnName) {
    partialWorld_ = true;  // the test kills persons by hand
    const int grandfather = world_.AddPerson(otherHouse_, otherCastle_, statusCastleLord, {.birthYear = 1500});
    const int father = world_.AddPerson(house_, castle_, statusRetainer);
    persons[father].father = grandfather;
    persons[father].state = personDead;
    const int child = AddChild(1548);
    persons[child].father = father;
    RebuildKinship();
    // The grandfather is reachable only through the kinship table, because the father who links
    // them is dead.
    ASSERT_EQ(kinship[child][grandfather], kinGrandfather);

    ComeOfAge(child);
    EXPECT_EQ(persons[child].house, otherHouse_);
    EXPECT_EQ(persons[child].superior, grandfather);
    // Unlike the cases where a parent takes him in, he keeps his own family name: the default the
    // expectation builds from his id.
    EXPECT_EQ(std::string(familyNames[child]), "人物" + std::to_string(child));
}

TEST_F(MonthEndTest, AChildUnderTwelveStaysAChildAtHisBirthplaceAndOutOfEveryHouse) {
    partialWorld_ = true;  // the test leaves a person standing nowhere
    const int child = AddChild(1549);
    persons[child].father = daimyo_;
    // The house and location are deliberately wrong. ComeOfAge strips the house and puts him back
    // at his birthplace.
    persons[child].house = house_;
    persons[child].location = otherCastle_;
    ComeOfAge(child);
    EXPECT_EQ(persons[child].state, personChild);
    EXPECT_EQ(persons[child].house, 0);
    EXPECT_EQ(persons[child].location, castle_);

    // Born in a castle that is gone, he leaves play.
    castles[castle_].exists = 0;
    ComeOfAge(child);
    EXPECT_EQ(persons[child].state, personAbsent);
}

// A child's record may still name whom he served or was lent to as a child,
// and a duty: a man of another house who took him in, or whoever inherited
// from that man. Coming of age he starts free of all three, so the posts'
// recount at the month end never takes him into that man's house; before
// twelve his record is left as it is.
TEST_F(MonthEndTest, ANewAdultStartsFreeOfWhomHeServedAsAChild) {
    // HeadlessGame lets ComeOfAge open its windows when the father is the player.
    HeadlessGame game;
    enum Father { kDead, kMasterless, kInHouse };
    struct Case {
        const char* name;
        int birthYear;
        Father father;
        bool fatherIsPlayer;
        bool lent;  // his record also names a lender of a third house
    };
    const Case cases[] = {
        {"nobody left: masterless at his birthplace", 1548, kDead, false, false},
        {"nobody left, lent as a child", 1548, kDead, false, true},
        {"a masterless father: masterless beside him", 1548, kMasterless, false, false},
        {"the player as the masterless father", 1548, kMasterless, true, false},
        {"a father of a house: under him", 1548, kInHouse, false, false},
        {"a father of a house, lent as a child", 1548, kInHouse, false, true},
        {"the player as the father of a house", 1548, kInHouse, true, true},
        {"under twelve: the record stays", 1549, kInHouse, false, true},
    };
    for (const Case& c : cases) {
        TestWorld world;
        SilenceSounds();
        HeadlessSetKey(kReturnScan, 1);  // every window closes after its first frame
        const int fatherHouse = world.AddHouse();
        const int formerHouse = world.AddHouse(), lenderHouse = world.AddHouse();
        const int fatherCastle = world.AddCastle(fatherHouse), formerCastle = world.AddCastle(formerHouse);
        // The birthplace belongs to no house, so being placed there cannot put him in any house.
        const int lenderCastle = world.AddCastle(lenderHouse), birthplace = world.AddCastle(0);
        const int head = world.AddPerson(fatherHouse, fatherCastle, statusDaimyo);
        const int formerHead = world.AddPerson(formerHouse, formerCastle, statusDaimyo);
        const int lenderHead = world.AddPerson(lenderHouse, lenderCastle, statusDaimyo);
        const int former =
            world.AddPerson(formerHouse, formerCastle, statusRetainer, {.superior = formerHead});
        const int lender =
            world.AddPerson(lenderHouse, lenderCastle, statusRetainer, {.superior = lenderHead});
        // A father in a house serves that house's head. A masterless father stands in the same
        // castle without a house. A dead father is made from the masterless form.
        const int father = c.father == kInHouse ? world.AddPerson(fatherHouse, fatherCastle, statusRetainer,
                                                                  {.superior = head})
                                                : world.AddPerson(0, fatherCastle, statusMasterless);
        // A dead father is marked dead both in his state and in his injury.
        if (c.father == kDead) {
            persons[father].state = personDead;
            persons[father].injury = injuryDead;
        }
        if (c.fatherIsPlayer) world.SetPlayer(father);
        const int child = world.AddPerson(0, birthplace, statusMasterless, {.birthYear = c.birthYear});
        Person& p = persons[child];
        p.state = personChild;
        p.birthplace = birthplace;
        p.father = father;
        // These three fields hold the stale childhood record that coming of age must clear: a
        // superior from a former house, a lender from a third house, and a duty.
        p.superior = former;
        p.dispatchingMaster = c.lent ? lender : 0;
        p.duty = dutyGuard;
        RebuildKinship();

        ComeOfAge(child);
        // The recount runs straight after coming of age, which is when a stale superior or lender
        // would pull him into the wrong house.
        RecomputePosts();

        // Born in 1549 he is still under twelve: every field stays as written, and the world still
        // passes the mid-turn checks.
        if (c.birthYear == 1549) {
            EXPECT_EQ(p.state, personChild) << c.name;
            EXPECT_EQ(p.house, 0) << c.name;
            EXPECT_EQ(p.location, birthplace) << c.name;
            EXPECT_EQ(p.superior, former) << c.name;
            EXPECT_EQ(p.dispatchingMaster, lender) << c.name;
            EXPECT_EQ(p.duty, dutyGuard) << c.name;
            EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << c.name;
            continue;
        }
        // Only a father who serves a house makes him a retainer. A masterless father leaves him
        // masterless but beside him in the father's castle. With the father dead he stays at his
        // birthplace. In every case of age, the lender and the duty are cleared.
        const bool served = c.father == kInHouse;
        EXPECT_EQ(p.state, personActive) << c.name;
        EXPECT_EQ(p.house, served ? fatherHouse : 0) << c.name;
        EXPECT_EQ(p.status, served ? statusRetainer : statusMasterless) << c.name;
        EXPECT_EQ(p.superior, served ? father : 0) << c.name;
        EXPECT_EQ(p.dispatchingMaster, 0) << c.name;
        EXPECT_EQ(p.duty, dutyNone) << c.name;
        EXPECT_EQ(p.location, c.father == kDead ? birthplace : fatherCastle) << c.name;
        EXPECT_EQ(p.homeCastle, p.location) << c.name;
        EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << c.name;
    }
}

TEST_F(MonthEndTest, ANewAdultOfThePlayersHouseIsAnnouncedAndGreetsThePlayerHeJoins) {
    HeadlessGame game;
    TestWorld world;
    settings.musicOff = 1;
    const int house = world.AddHouse();
    const int castle = world.AddCastle(house);
    const int player = world.AddPerson(house, castle, statusDaimyo, {.familyName = "鷲尾"});
    world.SetPlayer(player);
    const int son = world.AddPerson(0, castle, statusMasterless, {.birthYear = 1548, .givenName = "太郎"});
    persons[son].state = personChild;
    persons[son].birthplace = castle;
    persons[son].father = player;
    RebuildKinship();

    // The hook joins all the text drawn in each frame into one string, so each entry in seen is
    // one window's text.
    std::vector<std::string> seen;
    HeadlessSetFrameHook(
        [](void* user) {
            std::string frame;
            for (int i = 0; i < HeadlessTextCount(); ++i) frame += HeadlessText(i)->text;
            static_cast<std::vector<std::string>*>(user)->push_back(frame);
        },
        &seen);
    HeadlessSetKey(kReturnScan, 1);  // every window closes after its first frame
    ComeOfAge(son);
    // The hook is removed before seen goes out of scope, because the kit holds a pointer to it.
    HeadlessSetFrameHook(nullptr, nullptr);

    // With Return held, each window lasts one frame. Two frames mean the announcement and the
    // greeting, and nothing else.
    ASSERT_EQ(seen.size(), 2u);
    // The announcement names him by the father's family name and his own given name together.
    EXPECT_NE(seen[0].find("鷲尾太郎が成人しました。"), std::string::npos) << ToUtf8(seen[0]);
    // His own line on joining his father, spoken to him.
    EXPECT_EQ(std::string(textLine).rfind("鷲尾太郎@n「", 0), 0u) << ToUtf8(textLine);
    EXPECT_EQ(persons[son].state, personActive);
}

// The retainer's 500 of fief pays out only on the month end that arrives at month 9. Feeding
// follows in the same month end, so the stipend is there to eat from. 100 troops need 20, leaving
// 480. Arriving at month 7 there is no pay, and with no rice the troops halve.
TEST_F(MonthEndTest, TheYearsStipendsArePaidAtTheMonthEndIntoMonthNineBeforeTroopsEat) {
    struct Case {
        const char* name;
        int startMonth;
        int troopsAfter, provisionsAfter;
    };
    const Case cases[] = {
        {"into month 9: 500 paid, then 20 eaten", 7, 100, 480},
        {"into month 7: nothing paid, the hungry troops halve", 5, 50, 0},
    };
    // Each case adds a new retainer. The one from the case before stays in the world.
    for (const Case& c : cases) {
        const int retainer = world_.AddPerson(house_, castle_, statusRetainer, {.superior = daimyo_});
        Person& p = persons[retainer];
        p.fief = 500;
        p.troops = 100;
        p.provisions = 0;
        // The castle is stocked far beyond need, so the stipend is not cut short for want of rice.
        castles[castle_].provisions = 100000;
        gameHeader.month = c.startMonth;
        ProcessMonthEnd();
        EXPECT_EQ(p.troops, c.troopsAfter) << c.name;
        EXPECT_EQ(p.provisions, c.provisionsAfter) << c.name;
    }
}

// The unpaid take the blow at once; the month end ends them within their
// ranges all the same: 150 + 100 discontent is 200 by the month's end, 50 − 60
// affinity is 0, and nothing between reads them past the thresholds of 100.
TEST_F(MonthEndTest, TheUnpaidEndTheMonthWithTheBlowTheyTookWithinItsRanges) {
    // Her husband pays her from his own empty store.
    const int husband = world_.AddPerson(house_, castle_, statusRetainer, {.superior = daimyo_});
    const int wife = world_.AddPerson(house_, castle_, statusRetainer, {.superior = husband, .sex = sexFemale});
    Person& p = persons[wife];
    p.spouse = husband;  // never deserts her husband
    persons[husband].spouse = wife;
    persons[husband].provisions = 0;
    p.fief = 500;
    p.rewardBias = 1;
    p.discontent = 150;
    p.ambition = 0;
    affinity[wife][husband] = affinity[husband][wife] = 50;
    // Starting in month 7, this month end arrives at month 9, the payday.
    gameHeader.month = 7;
    ProcessMonthEnd();
    EXPECT_EQ(p.house, house_);
    EXPECT_EQ(p.provisions, 0);
    EXPECT_EQ(p.discontent, 200);
    EXPECT_EQ(affinity[wife][husband], 0);
    EXPECT_EQ(affinity[husband][wife], 0);
}

// Going unpaid cuts nothing but his goodwill: a man who leads more soldiers
// than his rank allows feeds them all from his own rice that month, like a
// man who was paid, and only the month's last clamp holds him to the cap.
TEST_F(MonthEndTest, AnUnpaidManFeedsEverySoldierHeLeadsBeforeTheMonthHoldsHimToHisCap) {
    struct Case {
        const char* name;
        int lordProvisions;
        int troopsAfter, provisionsAfter;
    };
    const Case cases[] = {
        {"paid 500: 1000 soldiers eat 200 of 650, then the cap of 600", 5000, 600, 450},
        {"unpaid: 150 rice cannot feed 1000 soldiers, who halve to 500", 0, 500, 0},
    };
    for (const Case& c : cases) {
        // The lord is a retainer whose own rice pays the man. With 0 rice the man goes unpaid.
        const int lord = world_.AddPerson(house_, castle_, statusRetainer, {.superior = daimyo_});
        persons[lord].provisions = c.lordProvisions;
        const int man = world_.AddPerson(house_, castle_, statusRetainer, {.superior = lord});
        Person& p = persons[man];
        p.grade = 1;  // a cap of 600
        p.troops = 1000;
        p.training = 50;
        p.provisions = 150;
        p.fief = 500;
        gameHeader.month = 7;
        ProcessMonthEnd();
        EXPECT_EQ(p.house, house_) << c.name;
        EXPECT_EQ(p.troops, c.troopsAfter) << c.name;
        EXPECT_EQ(p.provisions, c.provisionsAfter) << c.name;
        // Both men are taken out of play so the next case's month end does not pay or feed them
        // again.
        for (int id : {lord, man}) persons[id].state = personAbsent;
    }
}

// The wish for house fame is met at fame 1000 and not at 999. While it is met, affinity rises by
// between 0 and 5 a month in both directions until it reaches 100.
TEST_F(MonthEndTest, ALordWhoMeetsHisMansWishWinsHisAffinityUpToAHundred) {
    const int retainer = world_.AddPerson(house_, castle_, statusRetainer, {.superior = daimyo_});
    persons[retainer].wish = wishHouseFame;
    struct Case {
        const char* name;
        int houseFame, affinity;
        int leastAfter, mostAfter;
    };
    const Case cases[] = {
        {"a house of fame 1000 meets the wish: 0..5 a month until 100", 1000, 90, 100, 104},
        {"a house of fame 999 does not", 999, 90, 90, 90},
        {"at 100 the wish wins no more", 1000, 100, 100, 100},
    };
    for (const Case& c : cases) {
        houses[house_].fame = c.houseFame;
        affinity[retainer][daimyo_] = affinity[daimyo_][retainer] = c.affinity;
        // Each month's gain is checked against the month before, not only the final value.
        int last = c.affinity;
        for (int month = 0; month < 30; ++month) {
            ProcessPersonsMonthly();
            const int now = affinity[retainer][daimyo_];
            EXPECT_GE(now - last, 0) << c.name;
            EXPECT_LE(now - last, 5) << c.name;
            EXPECT_EQ(affinity[daimyo_][retainer], now) << c.name << ": mirrored";
            last = now;
        }
        // From 90, thirty months of gains between 0 and 5 are expected to reach 100. The bound of
        // 104 allows for a last gain of up to 5 taken from just below 100.
        EXPECT_GE(last, c.leastAfter) << c.name;
        EXPECT_LE(last, c.mostAfter) << c.name;
    }
}

// The troops need a fifth of their number, in integer division. With 1000 troops that is 200. If
// the rice is short, all of it goes and the troops halve. Four troops need 4/5, which is 0. A
// daimyo eats from his castle's store and his own rice is untouched, even when the castle cannot
// cover the need.
TEST_F(MonthEndTest, TroopsEatAFifthOfTheirNumberAndHalveWhenRiceRunsShort) {
    struct Case {
        const char* name;
        int status;
        int troops, provisions, castleRice;
        int troopsAfter, provisionsAfter, castleRiceAfter;
    };
    const Case cases[] = {
        {"short of rice", statusRetainer, 1000, 150, 10000, 500, 0, 10000},
        {"enough rice", statusRetainer, 1000, 300, 10000, 1000, 100, 10000},
        {"four troops need nothing", statusRetainer, 4, 0, 10000, 4, 0, 10000},
        {"no troops", statusRetainer, 0, 50, 10000, 0, 50, 10000},
        {"a daimyo eats from his castle", statusDaimyo, 1000, 0, 10000, 1000, 0, 9800},
        {"a daimyo's castle short of rice", statusDaimyo, 1000, 500, 100, 500, 500, 0},
    };
    for (const Case& c : cases) {
        // The fixture's daimyo is reused for every case, with his status switched, so one castle
        // serves both the retainer and daimyo cases.
        Person& p = persons[daimyo_];
        p.status = c.status;
        p.troops = c.troops;
        p.provisions = c.provisions;
        castles[castle_].provisions = c.castleRice;
        FeedPersonTroops(daimyo_);
        EXPECT_EQ(p.troops, c.troopsAfter) << c.name;
        EXPECT_EQ(p.provisions, c.provisionsAfter) << c.name;
        EXPECT_EQ(castles[castle_].provisions, c.castleRiceAfter) << c.name;
    }
}

// Each month the injury improves by one step and valor rises by 20, from 40 to 60 to 80, the value
// the person was created with. The dead person is skipped entirely: his location and acted flag
// survive the month.
TEST_F(MonthEndTest, WoundsHealOneStepAMonthAndTheDeadAreLeftAlone) {
    partialWorld_ = true;  // the test kills persons by hand
    const int wounded = world_.AddPerson(house_, castle_, statusRetainer, {.superior = daimyo_, .valor = 80});
    const int fallen = world_.AddPerson(house_, castle_, statusRetainer, {.superior = daimyo_});
    persons[wounded].injury = injuryBadlyWounded;
    persons[wounded].valor = 40;
    persons[fallen].injury = injuryDead;
    persons[fallen].location = otherCastle_;
    persons[fallen].actedThisTurn = 1;

    // ProcessPersonsMonthly alone runs the persons' month, without advancing the date.
    ProcessPersonsMonthly();
    EXPECT_EQ(persons[wounded].injury, injuryWounded);
    EXPECT_EQ(persons[wounded].valor, 60);
    ProcessPersonsMonthly();
    EXPECT_EQ(persons[wounded].injury, injuryNone);
    EXPECT_EQ(persons[wounded].valor, 80);
    EXPECT_EQ(persons[fallen].location, otherCastle_);
    EXPECT_EQ(persons[fallen].actedThisTurn, 1);
}

// The count covers only the active: the two daimyo and the retainer make 3. The child is not
// counted. The stranded man, whose castle no longer exists, leaves play instead.
TEST_F(MonthEndTest, PersonsInPlayCountsTheActiveNotTheChildrenOrThoseWhoseCastleFell) {
    const int retainer = world_.AddPerson(house_, castle_, statusRetainer, {.superior = daimyo_});
    AddChild(1555);
    // The stranded man's castle is created only to be removed straight after.
    const int stranded = world_.AddPerson(0, world_.AddCastle(0), statusMasterless);
    castles[persons[stranded].location].exists = 0;
    persons[retainer].location = otherCastle_;
    persons[retainer].actedThisTurn = 1;
    // reserved55 is set so the test can show the new month clears it along with the acted flag.
    persons[retainer].reserved55 = 3;

    ProcessPersonsMonthly();
    EXPECT_EQ(gameHeader.personsInPlay, 3);  // the two daimyo and the retainer
    EXPECT_EQ(persons[stranded].state, personAbsent);
    // Everyone is home for the new month, ready to act.
    EXPECT_EQ(persons[retainer].location, castle_);
    EXPECT_EQ(persons[retainer].actedThisTurn, 0);
    EXPECT_EQ(persons[retainer].reserved55, 0);
    EXPECT_GT(persons[retainer].actionPoints, 0);
}

// Old-age death is random, so the test requires at least one death before it trusts the count.
TEST_F(MonthEndTest, ThoseWhoDieOfOldAgeAtTheMonthEndAreNotCountedInPlay) {
    const int kElders = 6;
    int elders[kElders];
    // Born in 1480, each is ten years past his death year.
    for (int& e : elders) e = world_.AddPerson(house_, castle_, statusRetainer, {.superior = daimyo_, .birthYear = 1480});

    ProcessPersonsMonthly();
    int died = 0;
    for (int e : elders) died += persons[e].state == personDead ? 1 : 0;
    ASSERT_GT(died, 0) << "nobody died: the count was not put to the test";
    // Two daimyo plus the elders who survived.
    EXPECT_EQ(gameHeader.personsInPlay, 2 + kElders - died);
}

TEST_F(MonthEndTest, AChildWhoInheritsFromAFatherDyingLaterInTheMonthEndIsCountedInPlay) {
    // The son has the lower id: the month end has passed him, still a child,
    // when his father dies and he takes his place.
    const int son = AddChild(1555);
    const int father = world_.AddPerson(house_, castle_, statusRetainer, {.superior = daimyo_, .birthYear = 1480});
    persons[son].father = father;
    RebuildKinship();
    // The father's death is random, so up to 20 months are run until it happens.
    for (int month = 0; month < 20 && persons[father].state != personDead; ++month) ProcessPersonsMonthly();
    ASSERT_EQ(persons[father].state, personDead);
    ASSERT_EQ(persons[son].state, personActive) << "the son did not inherit: the count was not put to the test";
    int active = 0;
    // The expected count is rebuilt from scratch: every active person not dead of injury, over
    // every id up to personLimit.
    for (int p = 1; p < personLimit; ++p) active += persons[p].state == personActive && persons[p].injury != injuryDead;
    EXPECT_EQ(gameHeader.personsInPlay, active);
}

// Discontent rises by 25 only while a reward is due. Affinity with the lord then falls by 10, in
// both directions, once discontent stands above 100. That covers 105 after the rise and 120 with
// nothing due, but not 80. A retainer whose lord is his father never expects a reward.
TEST_F(MonthEndTest, UnrewardedMeritBreedsDiscontentThatCostsTheLordAffinity) {
    struct Case {
        const char* name;
        int merit, fief, discontent, lordIsFather;
        int discontentAfter, affinityAfter;
    };
    // Ambition 5: due from merit 2500 while the fief is below 5000.
    const Case cases[] = {
        {"merit unrewarded", 2500, 0, 0, 0, 25, 50},
        {"at the limit of patience", 2500, 0, 80, 0, 105, 40},
        {"merit below the bar", 2499, 0, 80, 0, 80, 50},
        {"rewarded with a fief", 2500, 5000, 80, 0, 80, 50},
        {"past patience with nothing due", 0, 0, 120, 0, 120, 40},
        {"a father's son expects nothing", 9000, 0, 0, 1, 0, 50},
    };
    const int retainer = world_.AddPerson(house_, castle_, statusRetainer, {.superior = daimyo_});
    for (const Case& c : cases) {
        Person& p = persons[retainer];
        p.merit = c.merit;
        p.fief = c.fief;
        p.discontent = c.discontent;
        p.father = c.lordIsFather ? daimyo_ : 0;
        // Affinity is reset to 50 every case, so each case shows its own fall of 10 or none.
        affinity[retainer][daimyo_] = affinity[daimyo_][retainer] = 50;
        RebuildKinship();
        // A reward is due exactly in the cases where discontent rises.
        EXPECT_EQ(IsRewardDue(retainer), c.discontentAfter > c.discontent ? 1 : 0) << c.name;
        UpdateAffinityWithLord(retainer);
        EXPECT_EQ(p.discontent, c.discontentAfter) << c.name;
        EXPECT_EQ(affinity[retainer][daimyo_], c.affinityAfter) << c.name;
        EXPECT_EQ(affinity[daimyo_][retainer], c.affinityAfter) << c.name;
    }

    // The masterless owe nobody and have nothing to resent.
    persons[retainer].superior = 0;
    persons[retainer].discontent = 150;
    UpdateAffinityWithLord(retainer);
    EXPECT_EQ(persons[retainer].discontent, 0);
}

TEST_F(MonthEndTest, TheYearOfNaturalDeathFollowsConstitutionAndEffects) {
    // The first two real item definitions are overwritten for the test and copied back at the end,
    // so later tests see the originals.
    ItemDef saved[2];
    std::memcpy(saved, &itemDefs[1], sizeof saved);
    itemDefs[1] = ItemDef{};
    itemDefs[2] = ItemDef{};
    itemDefs[1].effect = kEffectLongLife;
    itemDefs[2].effect = kEffectSickly;

    struct Case {
        const char* name;
        int lifespanMode, baseStamina, item;
        int year;
    };
    // With lifespan mode 0 the stored death year stands. Mode 1 moves it by constitution: stamina
    // 190 gives ten years more, 100 gives twelve fewer. A long-life item adds ten years and a
    // sickly one takes ten away.
    const Case cases[] = {
        {"the death year", 0, 190, 0, 1600},
        {"a strong constitution", 1, 190, 0, 1610},
        {"a weak one, truncated toward zero", 1, 100, 0, 1588},
        {"long life", 0, 100, 1, 1610},
        {"sickly", 0, 100, 2, 1590},
    };
    for (const Case& c : cases) {
        Person& p = persons[daimyo_];
        p.deathYear = 1600;
        p.lifespanMode = c.lifespanMode;
        p.baseStamina = c.baseStamina;
        // Only the first held slot is set. Item 0 means nothing held.
        personItems[daimyo_].held[0] = c.item;
        EXPECT_EQ(GetNaturalDeathYear(daimyo_), c.year) << c.name;
    }
    std::memcpy(&itemDefs[1], saved, sizeof saved);
}

TEST_F(MonthEndTest, TheHiredHandLeavesWithHisOwnLineWhenHisTermIsOver) {
    HeadlessGame game;
    TestWorld world;
    settings.musicOff = 1;
    const int house = world.AddHouse();
    const int castle = world.AddCastle(house);
    world.SetPlayer(world.AddPerson(house, castle, statusDaimyo));
    const int rivalHouse = world.AddHouse();
    world.AddPerson(rivalHouse, world.AddCastle(rivalHouse), statusDaimyo);
    HeadlessSetKey(kReturnScan, 1);

    // With two months left, a month end only counts down, and no frame is drawn.
    gameHeader.hiredHelper = 10;
    gameHeader.hiredHelperMonths = 2;
    const int before = HeadlessFrameCount();
    ProcessMonthEnd();
    EXPECT_EQ(gameHeader.hiredHelper, 10);
    EXPECT_EQ(gameHeader.hiredHelperMonths, 1);
    EXPECT_EQ(HeadlessFrameCount(), before);

    // The last month clears both the helper and his count and shows one window, which holds his
    // parting line.
    ProcessMonthEnd();
    EXPECT_EQ(gameHeader.hiredHelper, 0);
    EXPECT_EQ(gameHeader.hiredHelperMonths, 0);
    // The window, then the one frame of the map after it.
    EXPECT_EQ(HeadlessFrameCount(), before + 2);
    EXPECT_NE(std::string(textLine).find("約束の期限だ。"), std::string::npos) << ToUtf8(textLine);
}

// Each of the five hands says his own farewell, 874 for the ronin up to 878
// for the sword master, spoken by the nameless to the player.
TEST_F(MonthEndTest, EachHiredHandTakesLeaveWithTheLineOfHisKind) {
    HeadlessGame game;
    TestWorld world;
    settings.musicOff = 1;
    const int house = world.AddHouse();
    const int castle = world.AddCastle(house);
    const int player = world.AddPerson(house, castle, statusDaimyo);
    world.SetPlayer(player);
    const int rivalHouse = world.AddHouse();
    world.AddPerson(rivalHouse, world.AddCastle(rivalHouse), statusDaimyo);
    HeadlessSetKey(kReturnScan, 1);
    // A word the tavern never writes (a load clears it too) names no hand:
    // his term ends in silence, where counting on from 874 would have the
    // sword master introduce himself (873) or a court envoy greet (879).
    for (int kind : {9, 15}) {
        // textLine is emptied first, so a line left by an earlier test cannot pass as silence.
        std::strcpy(textLine, "");
        gameHeader.hiredHelper = kind;
        gameHeader.hiredHelperMonths = 1;
        const int frames = HeadlessFrameCount();
        ProcessMonthEnd();
        EXPECT_STREQ(textLine, "") << "kind " << kind;
        EXPECT_EQ(HeadlessFrameCount(), frames) << "kind " << kind;
        // Even in silence, the helper and his months are cleared.
        EXPECT_EQ(gameHeader.hiredHelper, 0) << kind;
        EXPECT_EQ(gameHeader.hiredHelperMonths, 0) << kind;
    }
    for (int kind = 10; kind <= 14; ++kind) {
        char expected[sizeof textLine];
        // The listener is set to the player before the expected line is built, so it is addressed
        // to the same listener as the line the month end builds.
        uiState.messageContext[contextListener] = player;
        BuildSpeechLine(expected, 0, 874 + kind - 10);
        gameHeader.hiredHelper = kind;
        gameHeader.hiredHelperMonths = 1;
        ProcessMonthEnd();
        EXPECT_STREQ(textLine, expected) << "kind " << kind;
        EXPECT_EQ(gameHeader.hiredHelper, 0) << kind;
        EXPECT_EQ(gameHeader.hiredHelperMonths, 0) << kind;
    }
}

}  // namespace
