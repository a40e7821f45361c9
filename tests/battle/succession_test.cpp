// Death and succession: who inherits, what a lapsed post leaves behind, a
// retiring head, and the end of a house.
#include "battle/succession.h"

#include "domestic/recruit_soldiers.h"
#include "events/house_changes.h"
#include "personal/leaving_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "shell/ui_state.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/person.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

using testing_support::CheckWorldInvariants;
using testing_support::RecountWorld;
using testing_support::TestWorld;

// The house of 鷲尾 holds two castles; its head stands in the first.
class SuccessionTest : public ::testing::Test {
public:
    void SetUp() override {
        KitSrand(7);
        uiState.mainState = GameState::strategyTurn;
        house_ = world_.AddHouse("鷲尾");
        home_ = world_.AddCastle(house_, scaleLarge, 100, 100, "白鷺城");
        outpost_ = world_.AddCastle(house_, scaleMedium, 200, 100, "青葉城");
        head_ = world_.AddPerson(house_, home_, statusDaimyo, {.birthYear = 1500, .familyName = "鷲尾"});
        Settle();
    }
    int Child(int parent, int sex, int birthYear, int status = statusRetainer) {
        const int c = world_.AddPerson(house_, home_, status,
                                       {.superior = head_, .sex = sex, .birthYear = birthYear, .familyName = "鷲尾"});
        persons[c].father = parent;
        return c;
    }
    static void Settle() {
        RebuildKinship();
        RecountWorld();
    }

    // Deaths leave the counters to the month end's recount; the rest must hold at once.
    static std::string SoundAfterRecount() {
        Settle();
        return CheckWorldInvariants();
    }

protected:
    TestWorld world_;
    int house_ = 0, home_ = 0, outpost_ = 0, head_ = 0;
};

TEST_F(SuccessionTest, TheSonOfADeadEldestSonComesBeforeAYoungerSon) {
    const int eldest = Child(head_, sexMale, 1520);
    const int younger = Child(head_, sexMale, 1525);
    const int grandson = Child(eldest, sexMale, 1544);
    persons[grandson].superior = head_;
    persons[eldest].state = personDead;
    persons[eldest].injury = injuryDead;
    Settle();

    KillPerson(head_, kChooseHeir);

    EXPECT_EQ(houses[house_].head, grandson);
    EXPECT_EQ(persons[grandson].status, statusDaimyo);
    EXPECT_EQ(persons[grandson].grade, gradeHouseHead);
    EXPECT_EQ(persons[younger].superior, grandson);
    EXPECT_STREQ(houseNames[house_], "鷲尾家");
    EXPECT_EQ(persons[head_].state, personDead);
    EXPECT_EQ(SoundAfterRecount(), "");
}

TEST_F(SuccessionTest, ARetainersHeirServesHisLordAndNotTheManHeFollowedBefore) {
    const int retainer = Child(head_, sexMale, 1520);
    const int guardian = world_.AddPerson(0, home_, statusMasterless, {.birthYear = 1515});
    const int son = world_.AddPerson(0, home_, statusMasterless, {.superior = guardian, .birthYear = 1545});
    persons[son].father = retainer;
    persons[son].state = personChild;
    Settle();

    KillPerson(retainer, son);

    EXPECT_EQ(persons[son].house, house_);
    EXPECT_EQ(persons[son].status, statusRetainer);
    EXPECT_EQ(persons[son].superior, head_);
    EXPECT_EQ(SoundAfterRecount(), "");
}

// A child who inherits comes into play as a man: whom his record says he
// served or was lent to as a child, and a duty, are not his. He serves as his
// father's post makes him, or nobody after a masterless father, and no
// recount takes him, or the band that now follows him, into another house.
TEST_F(SuccessionTest, AChildWhoInheritsLeavesWhomHeServedAsAChildBehind) {
    enum Father { masterless, retainer, castleLord, houseHead };
    const struct {
        const char* name;
        Father father;
        bool lent;  // his record also names a lender
        bool played;
    } cases[] = {
        {"a masterless father", masterless, false, false},
        {"a masterless father, the son lent as a child", masterless, true, false},
        {"a masterless father played", masterless, true, true},
        {"a retainer father", retainer, true, false},
        {"a father who held a castle", castleLord, true, false},
        {"a father who held a castle, played", castleLord, true, true},
        {"the head of the house", houseHead, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world_ = TestWorld();
        SetUp();
        const int formerHouse = world_.AddHouse(), lenderHouse = world_.AddHouse();
        const int formerCastle = world_.AddCastle(formerHouse, scaleMedium, 100, 300);
        const int lenderCastle = world_.AddCastle(lenderHouse, scaleMedium, 300, 300);
        const int formerHead = world_.AddPerson(formerHouse, formerCastle, statusDaimyo);
        const int lenderHead = world_.AddPerson(lenderHouse, lenderCastle, statusDaimyo);
        const int former =
            world_.AddPerson(formerHouse, formerCastle, statusRetainer, {.superior = formerHead});
        const int lender =
            world_.AddPerson(lenderHouse, lenderCastle, statusRetainer, {.superior = lenderHead});
        const int fatherStatus = c.father == masterless   ? statusMasterless
                                 : c.father == retainer   ? statusRetainer
                                 : c.father == castleLord ? statusCastleLord
                                                          : statusDaimyo;
        const bool inHouse = c.father != masterless;
        const int father = c.father == houseHead
                               ? head_
                               : world_.AddPerson(inHouse ? house_ : 0, outpost_, fatherStatus,
                                                  {.superior = inHouse ? head_ : 0, .birthYear = 1515});
        // The masterless father leads a man, who follows the son after him.
        const int follower = c.father == masterless
                                 ? world_.AddPerson(0, outpost_, statusMasterless, {.superior = father})
                                 : 0;
        const int son = world_.AddPerson(0, home_, statusMasterless, {.superior = former, .birthYear = 1552});
        persons[son].state = personChild;
        persons[son].birthplace = home_;
        persons[son].father = father;
        persons[son].dispatchingMaster = c.lent ? lender : 0;
        persons[son].duty = dutyGuard;
        if (c.played) world_.SetPlayer(father);
        Settle();

        KillPerson(father, son);

        const Person& heir = persons[son];
        EXPECT_EQ(heir.state, personActive);
        EXPECT_EQ(heir.house, inHouse ? house_ : 0);
        EXPECT_EQ(heir.status, fatherStatus);
        EXPECT_EQ(heir.superior, inHouse && c.father != houseHead ? head_ : 0);
        EXPECT_EQ(heir.dispatchingMaster, 0);
        EXPECT_EQ(heir.duty, dutyNone);
        // A retainer lives with his lord, the head, and the head in his seat;
        // the others where the father stood.
        EXPECT_EQ(heir.homeCastle, c.father == retainer || c.father == houseHead ? home_ : outpost_);
        EXPECT_EQ(castles[outpost_].lord, c.father == castleLord ? son : 0);
        EXPECT_EQ(houses[house_].head, c.father == houseHead ? son : head_);
        if (follower > 0) {
            EXPECT_EQ(persons[follower].house, 0);
            EXPECT_EQ(persons[follower].superior, son);
        }
        EXPECT_EQ(gameHeader.playerPerson, c.played ? son : 0);
        EXPECT_EQ(SoundAfterRecount(), "");
    }
}

// A retainer's son lent by the head to the lord of the second castle keeps
// his lord and his lender when his father dies, whoever is played; so does a
// masterless man's son who follows another masterless man. A son from
// outside the house, who followed a masterless guardian, serves his father's
// lord instead: his guardian would take him out of the house.
TEST_F(SuccessionTest, ALentSonInheritsFromHisFatherAndStaysLent) {
    enum Played { nobody, theSon, theFather, theLender, theLord };
    enum Son { lentOut, fromOutside, masterlessFollower };
    const struct {
        const char* name;
        Son kind;
        Played played;
    } cases[] = {
        {"the lent son, the computer playing", lentOut, nobody},
        {"the lent son, played", lentOut, theSon},
        {"the lent son, his father played", lentOut, theFather},
        {"the lent son, his lender played", lentOut, theLender},
        {"the lent son, the lord he serves played", lentOut, theLord},
        {"a son from outside the house, the computer playing", fromOutside, nobody},
        {"a son from outside the house, his father played", fromOutside, theFather},
        {"a masterless man's son, the computer playing", masterlessFollower, nobody},
        {"a masterless man's son, played", masterlessFollower, theSon},
        {"a masterless man's son, his father played", masterlessFollower, theFather},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world_ = TestWorld();
        SetUp();
        const int lord = world_.AddPerson(house_, outpost_, statusCastleLord, {.superior = head_, .birthYear = 1510});
        const int father = c.kind == masterlessFollower
                               ? world_.AddPerson(0, home_, statusMasterless, {.birthYear = 1515})
                               : Child(head_, sexMale, 1515);
        int son = 0, guardian = 0;
        if (c.kind == lentOut) {
            son = world_.AddPerson(house_, outpost_, statusRetainer, {.superior = lord, .birthYear = 1540});
            persons[son].dispatchingMaster = head_;
        } else {
            guardian = world_.AddPerson(0, outpost_, statusMasterless, {.birthYear = 1512});
            son = world_.AddPerson(0, outpost_, statusMasterless,
                                   {.superior = guardian, .birthYear = c.kind == fromOutside ? 1552 : 1540});
            if (c.kind == fromOutside) persons[son].state = personChild;
        }
        persons[son].father = father;
        const int player = c.played == theSon      ? son
                           : c.played == theFather ? father
                           : c.played == theLender ? head_
                           : c.played == theLord   ? lord
                                                   : 0;
        if (player > 0) world_.SetPlayer(player);
        Settle();
        ASSERT_EQ(persons[son].homeCastle, outpost_);
        ASSERT_EQ(ChooseHeirAutomatically(father), son);
        // The player's own choice falls where the computer's would.
        SetHeirChooser(ChooseHeirAutomatically);

        KillPerson(father, kChooseHeir);
        SetHeirChooser(ChooseHeirByPlayer);

        const Person& heir = persons[son];
        EXPECT_EQ(heir.state, personActive);
        if (c.kind == fromOutside) {
            EXPECT_EQ(heir.house, house_);
            EXPECT_EQ(heir.status, statusRetainer);
            EXPECT_EQ(heir.superior, head_);
            EXPECT_EQ(heir.dispatchingMaster, 0);
            EXPECT_EQ(heir.homeCastle, home_);
        } else {
            EXPECT_EQ(heir.house, c.kind == lentOut ? house_ : 0);
            EXPECT_EQ(heir.status, c.kind == lentOut ? statusRetainer : statusMasterless);
            EXPECT_EQ(heir.superior, c.kind == lentOut ? lord : guardian);
            EXPECT_EQ(heir.dispatchingMaster, c.kind == lentOut ? head_ : 0);
            EXPECT_EQ(heir.homeCastle, outpost_);
            EXPECT_EQ(heir.location, outpost_);
        }
        EXPECT_EQ(gameHeader.playerPerson, c.played == theFather ? son : player);
        EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
        EXPECT_EQ(SoundAfterRecount(), "");
    }
}

// A son who served one of his father's men, directly or up a chain, or was
// lent out by one of them, would serve himself once those men pass to him:
// he takes his father's place in the chain instead, his father's lord and
// lender, in a house and in a masterless band alike (the band's new leader
// follows nobody). So does the son a lord lent out himself when the lord
// retires to serve him, even where a corps commander lent the lord: the son
// is lent by the commander then, and when the commander dies without an heir
// or goes masterless, father and son are left serving the house, not each
// other. A son who served a man of another lord keeps him.
TEST_F(SuccessionTest, AnHeirWhoServedOneOfHisFathersMenTakesHisFathersPlaceInTheChain) {
    enum Father { retainer, bandLeader, castleLord, corpsCommander };
    enum Served { hisMan, aManUnderHisMan, lentByHisMan, lentByHim, anotherLordsMan };
    enum Played { nobody, theFather, theSon, theMan, theCommander };
    // What becomes of the commander who lent the father, once the posts are settled.
    enum Then { stays, commanderDies, commanderGoesMasterless };
    const struct {
        const char* name;
        Father father;
        Served served;
        int retiring;
        Played played;
        bool fatherLent = false;  // a corps commander of another castle lent the father
        Then then = stays;
    } cases[] = {
        {"a retainer's son served his man", retainer, hisMan, 0, nobody},
        {"a retainer's son served his man, the father played", retainer, hisMan, 0, theFather},
        {"a retainer's son served his man, played", retainer, hisMan, 0, theSon},
        {"a retainer's son served his man, the man played", retainer, hisMan, 0, theMan},
        {"a retainer's son served a man under his man", retainer, aManUnderHisMan, 0, nobody},
        {"a retainer's son served a man under his man, the man played", retainer, aManUnderHisMan, 0, theMan},
        {"a retainer's son lent out by him to his man", retainer, lentByHim, 0, nobody},
        {"a retainer's son lent out by him to his man, played", retainer, lentByHim, 0, theSon},
        {"a band leader's son followed his man", bandLeader, hisMan, 0, nobody},
        {"a band leader's son followed his man, the leader played", bandLeader, hisMan, 0, theFather},
        {"a band leader's son followed his man, played", bandLeader, hisMan, 0, theSon},
        {"a band leader's son followed a man under his man, the man played", bandLeader, aManUnderHisMan, 0, theMan},
        {"a lord's son served his man", castleLord, hisMan, 0, nobody},
        {"a lord's son lent out by his man", castleLord, lentByHisMan, 0, nobody},
        {"a lord's son lent out by his man, the lender played", castleLord, lentByHisMan, 0, theMan},
        {"a retiring lord's son lent out by his man", castleLord, lentByHisMan, 1, nobody},
        {"a retiring lord's son lent out by his man, the lord played", castleLord, lentByHisMan, 1, theFather},
        {"a retiring lord's son lent out by him", castleLord, lentByHim, 1, nobody},
        {"a retiring lord's son lent out by him, the lord played", castleLord, lentByHim, 1, theFather},
        {"a retiring lord's son lent out by him, played", castleLord, lentByHim, 1, theSon},
        {"a retainer's son served a man of another lord", retainer, anotherLordsMan, 0, nobody},
        {"a retainer's son served a man of another lord, played", retainer, anotherLordsMan, 0, theSon},
        {"a retiring lent lord's son lent out by him", castleLord, lentByHim, 1, nobody, true},
        {"a retiring lent lord's son lent out by him, the lord played",
         castleLord, lentByHim, 1, theFather, true},
        {"a retiring lent lord's son lent out by him, then the commander dies",
         castleLord, lentByHim, 1, nobody, true, commanderDies},
        {"a retiring lent lord's son lent out by him, the lord played, then the commander dies",
         castleLord, lentByHim, 1, theFather, true, commanderDies},
        {"a retiring lent lord's son lent out by him, played, then the commander dies",
         castleLord, lentByHim, 1, theSon, true, commanderDies},
        {"a retiring lent lord's son lent out by him, the man played, then the commander dies",
         castleLord, lentByHim, 1, theMan, true, commanderDies},
        {"a retiring lent lord's son lent out by him, then the commander goes masterless",
         castleLord, lentByHim, 1, nobody, true, commanderGoesMasterless},
        {"a retiring lent lord's son lent out by him, the lord played, then the commander goes masterless",
         castleLord, lentByHim, 1, theFather, true, commanderGoesMasterless},
        {"a retiring lent lord's son lent out by him, the commander played going masterless",
         castleLord, lentByHim, 1, theCommander, true, commanderGoesMasterless},
        {"a retiring lent commander's son lent out by him, then the lender dies",
         corpsCommander, lentByHim, 1, nobody, true, commanderDies},
        {"a retiring lent commander's son lent out by him, played, then the lender goes masterless",
         corpsCommander, lentByHim, 1, theFather, true, commanderGoesMasterless},
        {"a retiring lent lord's son lent out by his man, then the commander dies",
         castleLord, lentByHisMan, 1, nobody, true, commanderDies},
        {"a lent lord's son lent out by him, the lord dies, then the commander dies",
         castleLord, lentByHim, 0, nobody, true, commanderDies},
        {"a lent lord's son lent out by him, the lord played dies, then the commander goes masterless",
         castleLord, lentByHim, 0, theFather, true, commanderGoesMasterless},
        {"a lent retainer's son lent out by him to his man, who dies, then the commander dies",
         retainer, lentByHim, 0, nobody, true, commanderDies},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world_ = TestWorld();
        SetUp();
        const int h = c.father == bandLeader ? 0 : house_;
        const int rank = h > 0 ? statusRetainer : statusMasterless;
        const int seat = c.father == retainer ? home_ : outpost_;
        const int post = c.father == corpsCommander ? statusCorpsCommander : statusCastleLord;
        const int father =
            c.father == castleLord || c.father == corpsCommander
                ? world_.AddPerson(house_, outpost_, post, {.superior = head_, .birthYear = 1500})
            : c.father == retainer ? Child(head_, sexMale, 1500)
                                   : world_.AddPerson(0, outpost_, statusMasterless, {.birthYear = 1500});
        if (c.father == corpsCommander) world_.AssignCorps(outpost_, father);
        // The commander of a third castle's corps who lent the father.
        int commander = 0;
        if (c.fatherLent) {
            const int far = world_.AddCastle(house_, scaleMedium, 300, 100, "黒岩城");
            commander =
                world_.AddPerson(house_, far, statusCorpsCommander, {.superior = head_, .birthYear = 1495});
            world_.AssignCorps(far, commander);
            persons[father].dispatchingMaster = commander;
        }
        // Where the son lives and serves: under the father's man, lent out by
        // him to another of his, lent out by the father to that man, or under
        // a lord's man at the second castle.
        int man = 0, served = 0, lender = 0;
        if (c.served == anotherLordsMan) {
            const int lord = world_.AddPerson(house_, outpost_, statusCastleLord, {.superior = head_, .birthYear = 1505});
            man = world_.AddPerson(house_, outpost_, statusRetainer, {.superior = lord, .birthYear = 1510});
            served = man;
        } else if (c.served == lentByHim) {
            man = world_.AddPerson(h, seat, rank, {.superior = father, .birthYear = 1510});
            served = man;
            lender = father;
        } else {
            man = world_.AddPerson(h, seat, rank, {.superior = father, .birthYear = 1510});
            served = c.served == hisMan ? man : world_.AddPerson(h, seat, rank, {.superior = man, .birthYear = 1512});
            if (c.served == lentByHisMan) lender = man;
        }
        const int son = world_.AddPerson(h, persons[served].homeCastle, rank, {.superior = served, .birthYear = 1530});
        persons[son].dispatchingMaster = lender;
        persons[son].father = father;
        const int player = c.played == theFather      ? father
                           : c.played == theSon       ? son
                           : c.played == theMan       ? man
                           : c.played == theCommander ? commander
                                                      : 0;
        if (player > 0) world_.SetPlayer(player);
        Settle();
        ASSERT_EQ(GetPersonLord(son), lender > 0 ? lender : served);
        ASSERT_EQ(persons[father].dispatchingMaster, commander);
        ASSERT_EQ(ChooseHeirAutomatically(father), son);

        if (c.retiring == 1) {
            ArrangeSuccession(father, 1, son);
        } else {
            KillPerson(father, son);
        }

        const Person& heir = persons[son];
        EXPECT_EQ(heir.state, personActive);
        EXPECT_EQ(heir.house, h);
        // The son in his lent father's place is lent by the commander: on
        // retiring, or when a retainer dies whose man the son served. A lord
        // who dies lends nobody, and the son stands unlent once the posts
        // are settled.
        const int lentBy = c.fatherLent && (c.retiring == 1 || c.father == retainer) ? commander : 0;
        if (!c.fatherLent) {
            EXPECT_EQ(heir.dispatchingMaster, 0);
        }
        if (c.served == anotherLordsMan) {
            EXPECT_EQ(heir.status, statusRetainer);
            EXPECT_EQ(heir.superior, served);
            EXPECT_EQ(heir.homeCastle, outpost_);
        } else {
            EXPECT_EQ(heir.status, c.father == castleLord       ? statusCastleLord
                                   : c.father == corpsCommander ? statusCorpsCommander
                                                                : rank);
            EXPECT_EQ(heir.superior, h > 0 ? head_ : 0);
            EXPECT_EQ(heir.homeCastle, seat);
            EXPECT_EQ(persons[man].superior, son);
        }
        if (c.father == castleLord || c.father == corpsCommander) {
            EXPECT_EQ(castles[outpost_].lord, son);
        }
        if (c.father == corpsCommander) {
            EXPECT_EQ(castles[outpost_].corpsCommander, son);
        }
        if (c.retiring == 1) {
            EXPECT_EQ(persons[father].superior, son);
            EXPECT_EQ(persons[father].dispatchingMaster, commander);
        }
        EXPECT_EQ(gameHeader.playerPerson, c.played == theFather && c.retiring == 0 ? son : player);
        EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
        for (int i = 1; i < personLimit; ++i) EXPECT_FALSE(ChainOfLordsReaches(i, i)) << i << " serves himself";
        EXPECT_EQ(SoundAfterRecount(), "");
        if (!c.fatherLent) continue;

        EXPECT_EQ(heir.dispatchingMaster, lentBy);
        if (c.then == commanderDies) KillPerson(commander, kNoHeir);
        if (c.then == commanderGoesMasterless) LeaveService(commander, leaveWentRonin);
        EXPECT_EQ(SoundAfterRecount(), "");
        EXPECT_EQ(heir.superior, head_);
        EXPECT_EQ(heir.dispatchingMaster, c.then == stays ? lentBy : 0);
        if (c.retiring == 1) {
            EXPECT_EQ(persons[father].superior, son);
            EXPECT_EQ(persons[father].dispatchingMaster, c.then == stays ? commander : 0);
        }
        EXPECT_EQ(gameHeader.playerPerson, c.played == theFather && c.retiring == 0 ? son : player);
        EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
    }
}

TEST_F(SuccessionTest, ASonWhoHoldsACastleKeepsItWhenHisFatherARetainerDies) {
    const int father = Child(head_, sexMale, 1500);
    const int son = world_.AddPerson(house_, outpost_, statusCastleLord, {.superior = head_, .birthYear = 1525});
    persons[son].father = father;
    Settle();

    KillPerson(father, son);

    EXPECT_EQ(persons[son].status, statusCastleLord);
    EXPECT_EQ(persons[son].homeCastle, outpost_);
    EXPECT_EQ(castles[outpost_].lord, son);
    EXPECT_EQ(persons[son].superior, head_);
    EXPECT_EQ(SoundAfterRecount(), "");
}

TEST_F(SuccessionTest, AnHeirWhoComesFromAnotherCastleKeepsHisMagistrateDuty) {
    const int son = world_.AddPerson(house_, outpost_, statusCastleLord, {.superior = head_, .birthYear = 1525});
    persons[son].father = head_;
    persons[son].duty = 3;
    Settle();

    KillPerson(head_, son);

    EXPECT_EQ(persons[son].homeCastle, home_);
    EXPECT_EQ(persons[son].duty, 3);
    EXPECT_EQ(SoundAfterRecount(), "");
}

// A son serving another house, named the head's heir, comes over to head
// 鷲尾 without the magistrate duty he held there, whoever is played.
TEST_F(SuccessionTest, AnHeirFromAnotherHouseArrivesWithoutHisMagistrateDuty) {
    for (int played : {0, 1, 2}) {  // nobody, the dying head, the heir
        world_ = TestWorld();
        SetUp();
        const int other = world_.AddHouse("犬飼");
        const int otherSeat = world_.AddCastle(other, scaleMedium, 300, 100);
        const int otherHead = world_.AddPerson(other, otherSeat, statusDaimyo);
        const int son =
            world_.AddPerson(other, otherSeat, statusRetainer, {.superior = otherHead, .birthYear = 1525});
        persons[son].father = head_;
        persons[son].duty = dutyCommerce;
        world_.SetPlayer(played == 1 ? head_ : played == 2 ? son : 0);
        Settle();

        KillPerson(head_, son);

        EXPECT_EQ(houses[house_].head, son) << played;
        EXPECT_EQ(persons[son].house, house_) << played;
        EXPECT_EQ(persons[son].duty, dutyNone) << played;
        EXPECT_EQ(SoundAfterRecount(), "") << played;
    }
}

// The son keeps his corps and his castle; his father's castle is left without
// a lord, and the father's soldiers follow the son as far as his rank lets him
// lead them, the rest staying in the castle they stood in. A retiring father
// hands them over the same way.
TEST_F(SuccessionTest, ACorpsCommanderKeepsHisCorpsWhenHisFatherALordDies) {
    struct Case {
        const char* what;
        int retiring;
        int sonTroops, sonTraining;
        int sonTroopsAfter, sonTrainingAfter, garrisonAfter, garrisonTrainingAfter;
    };
    // The son's rank leads 800 (部将); the father brings 500 at training 100
    // to a castle of 1000 at training 50.
    const Case cases[] = {
        {"he has room for them all", 0, 300, 60, 800, MergeTrainingLevels(300, 500, 60, 100), 1000, 50},
        {"he has room for 200", 0, 600, 60, 800, MergeTrainingLevels(600, 200, 60, 100), 1300,
         MergeTrainingLevels(1000, 300, 50, 100)},
        {"the father retires", 1, 300, 60, 800, MergeTrainingLevels(300, 500, 60, 100), 1000, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world_ = TestWorld();
        SetUp();
        const int son = world_.AddPerson(house_, outpost_, statusCorpsCommander,
                                         {.superior = head_, .birthYear = 1525, .grade = gradeCommander});
        world_.AssignCorps(outpost_, son);
        const int third = world_.AddCastle(house_, scaleSmall, 300, 100);
        const int father = world_.AddPerson(house_, third, statusCastleLord,
                                            {.superior = head_, .birthYear = 1500, .grade = gradeElder});
        persons[son].father = father;
        persons[son].troops = c.sonTroops;
        persons[son].training = c.sonTraining;
        persons[father].troops = 500;
        persons[father].training = 100;
        castles[third].troops = 1000;
        castles[third].training = 50;
        Settle();
        const int total = persons[son].troops + persons[father].troops + castles[third].troops;

        if (c.retiring == 1) {
            ArrangeSuccession(father, 1, son);
        } else {
            KillPerson(father, son);
        }

        EXPECT_EQ(persons[son].status, statusCorpsCommander);
        EXPECT_EQ(persons[son].homeCastle, outpost_);
        EXPECT_EQ(castles[outpost_].corpsCommander, son);
        EXPECT_EQ(castles[outpost_].lord, son);
        EXPECT_EQ(castles[third].lord, 0);
        EXPECT_EQ(persons[son].troops, c.sonTroopsAfter);
        EXPECT_EQ(persons[son].training, c.sonTrainingAfter);
        EXPECT_EQ(persons[father].troops, 0);
        EXPECT_EQ(castles[third].troops, c.garrisonAfter);
        EXPECT_EQ(castles[third].training, c.garrisonTrainingAfter);
        EXPECT_EQ(persons[son].troops + castles[third].troops, total);
        EXPECT_EQ(SoundAfterRecount(), "");
    }
}

// A son who is lord of a corps castle, lent to its commander by the head,
// keeps his castle, his commander and his lender when his father, a plain
// retainer, dies; the player who was the father goes on as the son.
TEST_F(SuccessionTest, ALentLordKeepsHisCastleAndHisLenderWhenHisFatherARetainerDies) {
    for (const bool playerIsFather : {false, true}) {
        SCOPED_TRACE(playerIsFather ? "the player is the father" : "the computer's");
        world_ = TestWorld();
        SetUp();
        const int seat = world_.AddCastle(house_, scaleMedium, 300, 100);
        const int commander = world_.AddPerson(house_, seat, statusCorpsCommander, {.superior = head_});
        world_.AssignCorps(seat, commander);
        world_.AssignCorps(outpost_, commander);
        const int son = world_.AddPerson(house_, outpost_, statusCastleLord, {.superior = commander, .birthYear = 1525});
        persons[son].dispatchingMaster = head_;
        const int father = world_.AddPerson(house_, home_, statusRetainer, {.superior = head_, .birthYear = 1500});
        persons[son].father = father;
        Settle();
        if (playerIsFather) world_.SetPlayer(father);

        KillPerson(father, son);

        EXPECT_EQ(persons[son].status, statusCastleLord);
        EXPECT_EQ(castles[outpost_].lord, son);
        EXPECT_EQ(persons[son].homeCastle, outpost_);
        EXPECT_EQ(persons[son].superior, commander);
        EXPECT_EQ(persons[son].dispatchingMaster, head_);
        EXPECT_EQ(gameHeader.playerPerson, playerIsFather ? son : 0);
        EXPECT_EQ(SoundAfterRecount(), "");
    }
}

// A son who holds the same post as his father elsewhere moves into his
// father's place: his castle, corps or lord, his grade, his fief and every
// soldier he led.
TEST_F(SuccessionTest, AnHeirOfTheSamePostTakesHisFathersPlaceAndSoldiers) {
    for (int post : {statusRetainer, statusCastleLord, statusCorpsCommander}) {
        SCOPED_TRACE(post);
        TestWorld world;
        uiState.mainState = GameState::strategyTurn;
        const int house = world.AddHouse("鷲尾");
        const int seat = world.AddCastle(house, scaleLarge, 0, 0);
        const int fathers = world.AddCastle(house, scaleMedium, 100, 0);
        const int sons = world.AddCastle(house, scaleMedium, 200, 0);
        const int head = world.AddPerson(house, seat, statusDaimyo);
        // A retainer son serves the lord of his own castle.
        const int keeper =
            post == statusRetainer ? world.AddPerson(house, sons, statusCastleLord, {.superior = head}) : head;
        const int father = world.AddPerson(house, post == statusRetainer ? seat : fathers, post,
                                           {.superior = head, .birthYear = 1500, .grade = gradeElder});
        const int son = world.AddPerson(house, sons, post, {.superior = keeper, .grade = gradeFootCaptain});
        if (post == statusCorpsCommander) {
            world.AssignCorps(fathers, father);
            world.AssignCorps(sons, son);
        }
        persons[son].father = father;
        persons[father].troops = 900;
        persons[father].training = 80;
        persons[father].fief = 1500;
        persons[son].troops = 200;
        persons[son].training = 30;
        persons[son].fief = 300;
        Settle();

        KillPerson(father, son);

        const Person& s = persons[son];
        EXPECT_EQ(s.status, post);
        // A retainer goes on serving the lord he served, where that lord is.
        EXPECT_EQ(s.homeCastle, post == statusRetainer ? sons : persons[father].homeCastle);
        EXPECT_EQ(s.grade, gradeElder);
        EXPECT_EQ(s.troops, 900);
        EXPECT_EQ(s.training, 80);
        EXPECT_EQ(s.fief, 1500);
        if (post == statusRetainer) {
            EXPECT_EQ(s.superior, keeper);
        } else {
            EXPECT_EQ(castles[fathers].lord, son);
            EXPECT_EQ(castles[sons].lord, 0);
        }
        if (post == statusCorpsCommander) {
            EXPECT_EQ(castles[fathers].corpsCommander, son);
        }
        EXPECT_EQ(SoundAfterRecount(), "");
    }
}

TEST_F(SuccessionTest, WithoutSuchAGrandsonTheOldestLivingSonInherits) {
    const int eldest = Child(head_, sexMale, 1520);
    const int younger = Child(head_, sexMale, 1525);
    const int older = Child(head_, sexMale, 1522);
    persons[eldest].state = personDead;
    persons[eldest].injury = injuryDead;
    Settle();
    EXPECT_EQ(ChooseHeirAutomatically(head_), older);
    (void)younger;
}

TEST_F(SuccessionTest, AKinlessCastleLordNeedsTwoUnderHimForADistantRelative) {
    for (int under : {1, 2}) {
        SCOPED_TRACE(under);
        TestWorld world;
        uiState.mainState = GameState::strategyTurn;
        const int house = world.AddHouse("葛城");
        const int castle = world.AddCastle(house, scaleMedium, 10, 10);
        const int lordOfHouse = world.AddPerson(house, world.AddCastle(house), statusDaimyo);
        const int lord = world.AddPerson(house, castle, statusCastleLord, {.superior = lordOfHouse, .familyName = "柘植"});
        for (int i = 0; i < under; ++i) world.AddPerson(house, castle, statusRetainer, {.superior = lord});
        Settle();

        KillPerson(lord, kChooseHeir);

        const int heir = castles[castle].lord;
        if (under == 1) {
            EXPECT_EQ(heir, 0);
        } else {
            ASSERT_GE(heir, kFirstGenericPerson);
            EXPECT_EQ(persons[heir].adoptiveParent, lord);
            EXPECT_EQ(persons[heir].status, statusCastleLord);
            EXPECT_STREQ(familyNames[heir], "柘植");
        }
        EXPECT_EQ(SoundAfterRecount(), "");
    }
}

TEST_F(SuccessionTest, TheKinlessPlayerDaimyoLivesOnInADistantRelative) {
    world_.SetPlayer(head_);
    uiState.actingPerson = head_;

    KillPerson(head_, kChooseHeir);

    const int heir = gameHeader.playerPerson;
    ASSERT_GE(heir, kFirstGenericPerson);
    EXPECT_EQ(houses[house_].head, heir);
    EXPECT_EQ(uiState.actingPerson, heir);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
    EXPECT_EQ(SoundAfterRecount(), "");
}

TEST_F(SuccessionTest, ThePlayersRetainerDyingWithoutHeirEndsTheGame) {
    const int player = world_.AddPerson(house_, home_, statusRetainer, {.superior = head_});
    world_.SetPlayer(player);
    Settle();

    KillPerson(player, kChooseHeir);

    EXPECT_EQ(uiState.mainState, GameState::playerDeathEnding);
    EXPECT_EQ(gameHeader.playerPerson, player);
}

TEST_F(SuccessionTest, ARetiringDaimyoServesHisHeirAndKeepsHisWife) {
    const int son = Child(head_, sexMale, 1530);
    const int wife = world_.AddPerson(house_, home_, statusRetainer, {.superior = head_, .sex = sexFemale});
    const int aide = world_.AddPerson(house_, home_, statusRetainer, {.superior = head_});
    persons[head_].spouse = wife;
    persons[wife].spouse = head_;
    Settle();
    persons[head_].fief = 5000;
    persons[head_].fame = 1234;

    ArrangeSuccession(head_, 1, son);

    EXPECT_EQ(houses[house_].head, son);
    EXPECT_EQ(persons[head_].status, statusRetainer);
    EXPECT_EQ(persons[head_].superior, son);
    EXPECT_EQ(persons[head_].fief, 1200);
    EXPECT_EQ(persons[head_].influence, 3000);
    EXPECT_EQ(persons[head_].grade, gradeSeniorElder);
    EXPECT_EQ(persons[head_].achievement, 1234);
    EXPECT_EQ(persons[head_].state, personActive);
    EXPECT_EQ(persons[wife].superior, head_);
    EXPECT_EQ(persons[aide].superior, son);
    EXPECT_EQ(SoundAfterRecount(), "");
}

// The head's son, lent to the lord of the second castle by the corps
// commander over it or by his father himself, takes the house at his
// father's death or retirement: a head serves nobody, so he keeps neither
// the lord he served nor his lender. The commander who lent him then breaks
// away without him, and a retired father serves his son without the son
// serving him; whoever is played. A head without kin lives on in a distant
// relative who serves nobody either. A son lent by a fellow of his castle,
// whose own lender went over to another house this turn, keeps no lender
// either: that lender's chain no longer reaches the house's head, and, kept,
// he would take the new head home to his castle to serve him.
TEST_F(SuccessionTest, ANewHeadKeepsNoLenderAndHisLenderBreakingAwayLeavesHimHisHouse) {
    enum Heir { sonLentByCommander, sonLentByFather, distantRelative, sonLentByOneServingAnotherHouse };
    enum Played { nobody, theHeir, theLender, theHolder };
    const struct {
        const char* name;
        Heir kind;
        int retiring;
        Played played;
    } cases[] = {
        {"lent by the commander, the father dies, the computer playing", sonLentByCommander, 0, nobody},
        {"lent by the commander, the father dies, the son played", sonLentByCommander, 0, theHeir},
        {"lent by the commander, the father dies, the commander played", sonLentByCommander, 0, theLender},
        {"lent by the commander, the father dies, the father played", sonLentByCommander, 0, theHolder},
        {"lent by the commander, the father retires, the computer playing", sonLentByCommander, 1, nobody},
        {"lent by the commander, the father retires, the son played", sonLentByCommander, 1, theHeir},
        {"lent by the commander, the father retires, the commander played", sonLentByCommander, 1, theLender},
        {"lent by the commander, the father retires, the father played", sonLentByCommander, 1, theHolder},
        {"lent by the father, who dies, the computer playing", sonLentByFather, 0, nobody},
        {"lent by the father, who dies, the son played", sonLentByFather, 0, theHeir},
        {"lent by the father, who retires, the computer playing", sonLentByFather, 1, nobody},
        {"lent by the father, who retires, the son played", sonLentByFather, 1, theHeir},
        {"lent by the father, who retires, the father played", sonLentByFather, 1, theHolder},
        {"a kinless head dies, the computer playing", distantRelative, 0, nobody},
        {"a kinless head dies, played", distantRelative, 0, theHolder},
        {"a kinless head retires, the commander played", distantRelative, 1, theLender},
        {"lent by one lent by a man gone over, the father dies", sonLentByOneServingAnotherHouse, 0, nobody},
        {"lent by one lent by a man gone over, the father retires", sonLentByOneServingAnotherHouse, 1, nobody},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world_ = TestWorld();
        SetUp();
        const int seat = world_.AddCastle(house_, scaleMedium, 300, 100);
        const int commander =
            world_.AddPerson(house_, seat, statusCorpsCommander, {.superior = head_, .birthYear = 1510});
        world_.AssignCorps(seat, commander);
        world_.AssignCorps(outpost_, commander);
        const int lord =
            world_.AddPerson(house_, outpost_, statusCastleLord, {.superior = commander, .birthYear = 1512});
        const int son = world_.AddPerson(house_, outpost_, statusRetainer, {.superior = lord, .birthYear = 1535});
        // A fellow of the son's castle lent to its lord by another, who goes
        // over to another house once the posts are settled.
        const int fellow =
            c.kind == sonLentByOneServingAnotherHouse
                ? world_.AddPerson(house_, outpost_, statusRetainer, {.superior = lord, .birthYear = 1514})
                : 0;
        const int turncoat =
            fellow > 0 ? world_.AddPerson(house_, outpost_, statusRetainer, {.superior = lord, .birthYear = 1516}) : 0;
        if (fellow > 0) persons[fellow].dispatchingMaster = turncoat;
        const int lender = c.kind == sonLentByFather ? head_ : fellow > 0 ? fellow : commander;
        if (c.kind != distantRelative) persons[son].father = head_;
        persons[son].dispatchingMaster = lender;
        const int player = c.played == theHeir     ? son
                           : c.played == theLender ? lender
                           : c.played == theHolder ? head_
                                                   : 0;
        if (player > 0) world_.SetPlayer(player);
        Settle();
        ASSERT_EQ(persons[son].dispatchingMaster, lender);
        ASSERT_EQ(persons[son].superior, lord);
        ASSERT_EQ(ChooseHeirAutomatically(head_), c.kind == distantRelative ? 0 : son);
        if (turncoat > 0) {
            const int rival = world_.AddHouse();
            const int rivalSeat = world_.AddCastle(rival, scaleMedium, 400, 100);
            world_.AddPerson(rival, rivalSeat, statusDaimyo, {.birthYear = 1505});
            world_.Depart(turncoat, TestWorld::departWentOver, rival, rivalSeat);
            ASSERT_EQ(persons[fellow].dispatchingMaster, turncoat);
            ASSERT_FALSE(ChainOfLordsReaches(fellow, head_));
        }
        SetHeirChooser(ChooseHeirAutomatically);

        if (c.retiring == 1) {
            ArrangeSuccession(head_, 1, kChooseHeir);
        } else {
            KillPerson(head_, kChooseHeir);
        }
        SetHeirChooser(ChooseHeirByPlayer);

        const int successor = houses[house_].head;
        if (c.kind == distantRelative) {
            ASSERT_GE(successor, kFirstGenericPerson);
        } else {
            ASSERT_EQ(successor, son);
        }
        const Person& heir = persons[successor];
        EXPECT_EQ(heir.status, statusDaimyo);
        EXPECT_EQ(heir.superior, 0);
        EXPECT_EQ(heir.dispatchingMaster, 0);
        EXPECT_EQ(heir.homeCastle, home_);
        EXPECT_EQ(gameHeader.playerPerson, c.played == theHolder && c.retiring == 0 ? successor : player);
        if (c.retiring == 1) {
            EXPECT_EQ(persons[head_].superior, successor);
            EXPECT_EQ(persons[head_].dispatchingMaster, 0);
        }
        if (c.kind == sonLentByCommander || c.kind == distantRelative) {
            const int broken = DeclareIndependence(commander, 1);
            ASSERT_GT(broken, 0);
            EXPECT_EQ(houses[broken].head, commander);
            EXPECT_EQ(heir.house, house_);
            EXPECT_EQ(houses[house_].head, successor);
            EXPECT_EQ(heir.status, statusDaimyo);
            EXPECT_EQ(heir.homeCastle, home_);
            EXPECT_EQ(castles[home_].house, house_);
            EXPECT_EQ(castles[home_].lord, successor);
        }
        EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
        EXPECT_EQ(SoundAfterRecount(), "");
        EXPECT_EQ(heir.superior, 0);
        EXPECT_EQ(heir.dispatchingMaster, 0);
    }
}

TEST_F(SuccessionTest, TheDeadDieOnceAndADeadHeirLeavesTheChoiceToTheRules) {
    const int son = Child(head_, sexMale, 1530);
    const int ghost = Child(head_, sexMale, 1520);
    persons[ghost].state = personDead;
    persons[ghost].injury = injuryDead;
    Settle();

    KillPerson(head_, ghost);
    EXPECT_EQ(houses[house_].head, son);

    const int headBefore = houses[house_].head;
    KillPerson(head_, kNoHeir);
    EXPECT_EQ(houses[house_].head, headBefore);
    KillPerson(0, kChooseHeir);
    EXPECT_EQ(persons[0].state, personAbsent);
}

TEST_F(SuccessionTest, AHouseBroughtDownByAnUprisingBearsNoGrudgeAgainstItsPassingLeader) {
    const int resentful = world_.AddPerson(house_, home_, statusRetainer, {.superior = head_});
    houses[kUprisingHouse].head = kFirstTemporaryPerson;
    Settle();

    DestroyHouse(house_, kUprisingHouse, 1);
    houses[kUprisingHouse].head = 0;

    EXPECT_EQ(persons[resentful].grudgeTarget, 0);
    EXPECT_EQ(persons[head_].grudgeTarget, 0);
}

TEST_F(SuccessionTest, AHouseBroughtDownLeavesItsMembersMasterlessAndItsCastlesBare) {
    const int victorHouse = world_.AddHouse("葛城");
    const int victor = world_.AddPerson(victorHouse, world_.AddCastle(victorHouse), statusDaimyo);
    const int resentful = world_.AddPerson(house_, home_, statusRetainer, {.superior = head_});
    const int admirer = world_.AddPerson(house_, home_, statusRetainer, {.superior = head_});
    const int child = world_.AddPerson(house_, home_, statusMasterless);
    persons[child].state = personChild;
    affinity[admirer][victor] = affinity[victor][admirer] = 100;
    persons[resentful].troops = 1500;
    persons[resentful].duty = dutyGuard;
    castles[home_].troops = 3000;
    castles[home_].population = 10000;
    castles[home_].hasMine = 1;
    castleKnowledge[house_][outpost_] = 5;
    powerRelations[house_][3].friendship = 80;
    powerRelations[house_][3].contribution = 300;
    houses[victorHouse].targetHouse = house_;
    houseRelations[house_][victorHouse].reserved6[1] = 7;
    houseRelations[victorHouse][house_].reserved6[2] = 9;
    Settle();

    DestroyHouse(house_, victorHouse, 1);

    EXPECT_EQ(houses[house_].head, 0);
    // The fallen house's name is the long dashes of an empty house slot.
    EXPECT_STREQ(houseNames[house_], "－－－－－－－－");
    for (int p : {head_, resentful, admirer, child}) {
        EXPECT_EQ(persons[p].house, 0) << p;
        EXPECT_EQ(persons[p].status, statusMasterless) << p;
    }
    EXPECT_EQ(persons[resentful].troops, 600);
    EXPECT_EQ(persons[resentful].duty, dutyNone);
    EXPECT_EQ(persons[resentful].grudgeTarget, victor);
    EXPECT_EQ(persons[admirer].grudgeTarget, 0);
    EXPECT_EQ(castles[home_].house, 0);
    EXPECT_EQ(castles[home_].population, 13000);
    EXPECT_EQ(castles[home_].troops, 0);
    EXPECT_EQ(castles[home_].hasMine, 0);
    EXPECT_EQ(castleKnowledge[house_][outpost_], 0);
    // Its dealings with the powers end; the slot stands at the neutral 50 again.
    EXPECT_EQ(powerRelations[house_][3].friendship, 50);
    EXPECT_EQ(powerRelations[house_][3].contribution, 0);
    // Its relations both ways are cleared to the last word.
    for (const HouseRelation& r : {houseRelations[house_][victorHouse], houseRelations[victorHouse][house_]})
        for (int32_t word : r.reserved6) EXPECT_EQ(word, 0);
    // Nobody aims at the fallen house: a house founded later in its slot is another.
    EXPECT_EQ(houses[victorHouse].targetHouse, 0);
    EXPECT_EQ(SoundAfterRecount(), "");
}

TEST_F(SuccessionTest, AnHeirWhoMovesToHisFathersCastleTakesHisMagistrateDutyAlong) {
    // The son is lord of the second castle and its guard magistrate.
    const int son = Child(head_, sexMale, 1530, statusCastleLord);
    persons[son].location = persons[son].homeCastle = outpost_;
    castles[home_].lord = head_;
    castles[outpost_].lord = son;
    persons[son].duty = dutyGuard;
    Settle();

    KillPerson(head_, son);

    EXPECT_EQ(houses[house_].head, son);
    EXPECT_EQ(persons[son].homeCastle, home_);
    EXPECT_EQ(persons[son].duty, dutyGuard);
    EXPECT_EQ(SoundAfterRecount(), "");
}

// Who may be named heir: kin of his house, twelve or older, or his own young
// children and grandchildren; living or not yet of age; never the unborn, the
// dead, a daimyo, a weak-led woman or a slot that reads empty.
TEST_F(SuccessionTest, HeirCandidatesAreHisKinOfAgeInHisHouseAndHisYoungChildren) {
    const int son = Child(head_, sexMale, 1530);
    const int boy = Child(son, sexMale, 1553);  // a grandson of seven
    persons[boy].state = personChild;
    const int deadSon = Child(head_, sexMale, 1528);
    Child(head_, sexMale, 1561);  // not yet born
    const int daughter = Child(head_, sexFemale, 1535);
    const int leader = Child(head_, sexFemale, 1536);
    persons[daughter].leadership = 69;
    persons[leader].leadership = 70;
    const int abroad = Child(head_, sexMale, 1532);
    const int emptied = Child(head_, sexMale, 1533);
    const int damaged = Child(head_, sexMale, 1534);
    const int other = world_.AddHouse("葛城");
    Settle();
    persons[deadSon].state = personDead;
    persons[deadSon].injury = injuryDead;
    persons[abroad].house = other;
    ClearPersonRecord(emptied);
    // A damaged record: active and still of the family, yet its slot reads
    // empty. An empty slot is nobody, and nobody heads a house.
    persons[damaged].birthYear = 0;

    ListRow rows[kPersonListRows];
    const int count = BuildHeirCandidates(head_, rows);
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back(rows[i].id);
    EXPECT_EQ(ids, (std::vector<int>{son, boy, leader}));
}

}  // namespace
