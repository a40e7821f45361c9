// Leaving a post or a house with everyone under one, a discontented
// retainer's desertion, and the order of rightful heirs.
#include "personal/leaving_service.h"

#include <gtest/gtest.h>

#include <vector>

#include "domestic/magistrates.h"
#include "events/house_changes.h"
#include "kit/kit.h"
#include "tests/domestic/domestic_fixture.h"
#include "shell/ui_state.h"
#include "strategy/month_end.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/person.h"
#include "world/record_upkeep.h"

namespace {

using testing_support::CheckWorldInvariants;
using testing_support::HeadlessGame;
using testing_support::RecountWorld;
using testing_support::SeedNextDraw;
using testing_support::TestWorld;

// 鷲尾's head rules two castles; a corps commander holds a third and a
// castle lord under him a fourth.
class LeavingServiceTest : public ::testing::Test {
public:
    void SetUp() override {
        house_ = world_.AddHouse("鷲尾");
        seat_ = world_.AddCastle(house_, scaleLarge, 0, 0);
        corpsSeat_ = world_.AddCastle(house_, scaleMedium, 100, 0);
        corpsCastle_ = world_.AddCastle(house_, scaleMedium, 200, 0);
        head_ = world_.AddPerson(house_, seat_, statusDaimyo);
        commander_ = world_.AddPerson(house_, corpsSeat_, statusCorpsCommander, {.superior = head_});
        lord_ = world_.AddPerson(house_, corpsCastle_, statusCastleLord, {.superior = commander_});
        world_.AssignCorps(corpsSeat_, commander_);
        world_.AssignCorps(corpsCastle_, commander_);
        aide_ = world_.AddPerson(house_, corpsCastle_, statusRetainer, {.superior = lord_});
        RecountWorld();
    }

protected:
    // The leaver goes: at the month end as a deserter (discontented, cool
    // towards his lord, the draw his way), or at once in the given mode.
    void Leave(int leaver, bool atMonthEnd, int mode) {
        if (!atMonthEnd) {
            LeaveService(leaver, mode);
            return;
        }
        persons[leaver].discontent = 70;
        affinity[leaver][lord_] = affinity[lord_][leaver] = 40;
        SeedNextDraw(3001, 0);
        CheckDesertion(leaver);
    }

    TestWorld world_;
    int house_ = 0, seat_ = 0, corpsSeat_ = 0, corpsCastle_ = 0;
    int head_ = 0, commander_ = 0, lord_ = 0, aide_ = 0;
};

// Dismissed, the commander steps down to castle lord, but every castle of his
// corps returns to direct rule without a lord, his own among them; the posts'
// upkeep then finds him holding none and makes him a retainer.
TEST_F(LeavingServiceTest, ADismissedCorpsCommanderLosesEveryCastleOfHisCorpsHisOwnIncluded) {
    LeaveService(commander_, leaveStepDown);
    EXPECT_EQ(persons[commander_].status, statusCastleLord);
    for (int castle : {corpsSeat_, corpsCastle_}) {
        EXPECT_EQ(castles[castle].corpsCommander, 0) << castle;
        EXPECT_EQ(castles[castle].lord, 0) << castle;
    }
    EXPECT_EQ(persons[aide_].location, corpsSeat_);

    RecountWorld();
    EXPECT_EQ(persons[commander_].status, statusRetainer);
    EXPECT_EQ(persons[commander_].superior, head_);
    EXPECT_EQ(castles[corpsSeat_].lord, 0);
    EXPECT_EQ(CheckWorldInvariants(), "");
}

TEST_F(LeavingServiceTest, ABanishedLordTakesHisOwnWhileALentOfficerGoesBackToHisMaster) {
    const int lent = world_.AddPerson(house_, corpsCastle_, statusRetainer, {.superior = lord_});
    persons[lent].dispatchingMaster = head_;
    persons[lord_].fief = 800;

    LeaveService(lord_, leaveBanished);
    RecountWorld();

    EXPECT_EQ(persons[lord_].house, 0);
    EXPECT_EQ(persons[lord_].fief, 0);
    EXPECT_EQ(persons[lord_].grudgeTarget, commander_);
    EXPECT_EQ(affinity[commander_][lord_], 0);
    EXPECT_EQ(castles[corpsCastle_].lord, 0);
    EXPECT_EQ(persons[aide_].house, 0);
    EXPECT_EQ(persons[aide_].superior, lord_);
    EXPECT_EQ(persons[lent].house, house_);
    EXPECT_EQ(persons[lent].superior, head_);
    EXPECT_EQ(persons[lent].location, seat_);
    EXPECT_EQ(CheckWorldInvariants(), "");
}

// A banished commander's castle lord, lent to him by the head, goes back to
// the head and lives where the head lives, as any lent man does; his own man
// goes with him and stays in the house.
TEST_F(LeavingServiceTest, ABanishedCommandersLentLordGoesBackToTheHeadWithHisMan) {
    persons[lord_].dispatchingMaster = head_;

    LeaveService(commander_, leaveBanished);

    EXPECT_EQ(persons[commander_].house, 0);
    EXPECT_EQ(persons[lord_].house, house_);
    EXPECT_EQ(persons[lord_].superior, head_);
    EXPECT_EQ(persons[lord_].dispatchingMaster, 0);
    EXPECT_EQ(persons[lord_].homeCastle, seat_);
    EXPECT_EQ(persons[aide_].house, house_);
    EXPECT_EQ(persons[aide_].superior, lord_);
    RecountWorld();
    EXPECT_EQ(persons[lord_].status, statusRetainer);
    EXPECT_EQ(persons[aide_].homeCastle, seat_);
    EXPECT_EQ(persons[aide_].status, statusRetainer);
}

// The castle a leaver's men move to has its three guard places filled: a
// magistrate who moves there keeps his duty, a fourth holder waiting for a place.
TEST_F(LeavingServiceTest, MagistratesWhoMoveWithALeaverKeepTheirDuties) {
    struct Case {
        const char* route;
        int mode;
        bool lent;
    };
    const Case cases[] = {
        {"a dismissed castle lord and his aide go to his superior's castle", leaveStepDown, false},
        {"an officer lent to a banished lord goes back to his master", leaveBanished, true},
    };
    for (const Case& c : cases) {
        world_ = TestWorld();
        SetUp();
        const int lent = world_.AddPerson(house_, corpsCastle_, statusRetainer, {.superior = lord_});
        if (c.lent) persons[lent].dispatchingMaster = head_;
        for (int p : {lord_, aide_, lent}) persons[p].duty = dutyGuard;
        for (int castle : {seat_, corpsSeat_}) {
            const int holder = castle == seat_ ? head_ : commander_;
            for (int k = 0; k < kMagistratePlaces; ++k)
                persons[world_.AddPerson(house_, castle, statusRetainer, {.superior = holder})].duty = dutyGuard;
        }
        RecountWorld();

        LeaveService(lord_, c.mode);
        RecountWorld();

        const int moved = c.lent ? lent : aide_;
        EXPECT_NE(persons[moved].homeCastle, corpsCastle_) << c.route;
        EXPECT_EQ(persons[moved].duty, dutyGuard) << c.route;
        EXPECT_EQ(CheckWorldInvariants(), "") << c.route;
    }
}

// Whoever leaves the house leaves his magistrate duty with it, and so does
// every man who leaves with him; whoever steps down within the house keeps
// his. The player may be the leaver or one of the men he takes along.
TEST_F(LeavingServiceTest, WhoeverLeavesTheHouseLeavesHisMagistrateDutyAndWhoeverStaysKeepsIt) {
    struct Case {
        const char* route;
        int mode;
        bool atMonthEnd;  // the month's desertion check rather than a direct call
        int leaverRole;   // 0 the aide (his man under him), 1 the castle lord (the aide under him)
        int player;       // 0 nobody, 1 the leaver, 2 his man
        int duty;         // what each of the two holds afterwards
    };
    const Case cases[] = {
        {"a retainer deserts at the month end with his man", leaveDeserted, true, 0, 0, dutyNone},
        {"the player's lord deserts at the month end, taking him along", leaveDeserted, true, 0, 2, dutyNone},
        {"the player deserts in a story with his man", leaveDeserted, false, 0, 1, dutyNone},
        {"the player, a castle lord, is banished with his aide", leaveBanished, false, 1, 1, dutyNone},
        {"a castle lord is banished with the player as his aide", leaveBanished, false, 1, 2, dutyNone},
        {"the player goes ronin with his man", leaveWentRonin, false, 0, 1, dutyNone},
        {"the player, a castle lord, is dismissed and his aide goes with him", leaveStepDown, false, 1, 1,
         dutyIntelligence},
    };
    for (const Case& c : cases) {
        HeadlessGame game;  // the player hears of a desertion in his house
        world_ = TestWorld();
        SetUp();
        const int man = world_.AddPerson(house_, corpsCastle_, statusRetainer, {.superior = aide_});
        const int leaver = c.leaverRole == 0 ? aide_ : lord_;
        const int follower = c.leaverRole == 0 ? man : aide_;
        persons[leaver].duty = dutyIntelligence;
        persons[follower].duty = dutyIntelligence;
        world_.SetPlayer(c.player == 1 ? leaver : c.player == 2 ? follower : 0);
        RecountWorld();

        Leave(leaver, c.atMonthEnd, c.mode);

        const bool left = c.mode != leaveStepDown;
        EXPECT_EQ(persons[leaver].house, left ? 0 : house_) << c.route;
        EXPECT_EQ(persons[follower].house, left ? 0 : house_) << c.route;
        EXPECT_EQ(persons[leaver].duty, c.duty) << c.route;
        EXPECT_EQ(persons[follower].duty, c.duty) << c.route;
        EXPECT_EQ(persons[man].superior, aide_) << c.route;
        RecountWorld();
        EXPECT_EQ(persons[leaver].duty, c.duty) << c.route;
        EXPECT_EQ(persons[follower].duty, c.duty) << c.route;
        EXPECT_EQ(CheckWorldInvariants(), "") << c.route;
    }
}

// A man lent to the leaver by one who died or went masterless earlier in the
// turn has nobody to go back to: he goes with the leaver as the leaver's own
// men do, and his man with him. A lender gone over to another house takes him
// back, and into that house when the posts are next settled; a man whose lord
// only steps down stays in the house under him. The player may be the
// leaver, the lent man or the lender.
TEST_F(LeavingServiceTest, AManWhoseLenderHasLeftTheHouseGoesWithTheLeaverAsHisOwnMenDo) {
    enum Player { nobody, theLeaver, theMan, theLender };
    struct Case {
        const char* route;
        TestWorld::Departure how;
        int mode;
        bool atMonthEnd;  // the month's desertion check rather than a direct call
        int leaverRole;   // 0 the aide, 1 the castle lord, 2 the commander (whose lent man is the lord)
        Player player;
    };
    const Case cases[] = {
        {"a retainer deserts at the month end; his man's lender died", TestWorld::departDied, leaveDeserted,
         true, 0, nobody},
        {"a retainer deserts at the month end; his man's lender went masterless",
         TestWorld::departWentMasterless, leaveDeserted, true, 0, nobody},
        {"the player's lender went masterless; his lord deserts at the month end",
         TestWorld::departWentMasterless, leaveDeserted, true, 0, theMan},
        {"the player lent his man and went masterless; the man's lord deserts",
         TestWorld::departWentMasterless, leaveDeserted, true, 0, theLender},
        {"the player goes ronin; his man's lender died", TestWorld::departDied, leaveWentRonin, false, 0,
         theLeaver},
        {"a castle lord is banished; his man's lender went masterless", TestWorld::departWentMasterless,
         leaveBanished, false, 1, nobody},
        {"the player, a castle lord, is banished; his man's lender died", TestWorld::departDied,
         leaveBanished, false, 1, theLeaver},
        {"a corps commander is banished; his castle lord's lender died", TestWorld::departDied, leaveBanished,
         false, 2, nobody},
        {"a retainer deserts at the month end; his man's lender went over", TestWorld::departWentOver,
         leaveDeserted, true, 0, nobody},
        {"a castle lord is dismissed; his man's lender went masterless", TestWorld::departWentMasterless,
         leaveStepDown, false, 1, nobody},
    };
    HeadlessGame game;  // the player hears of a desertion in his house
    for (const Case& c : cases) {
        world_ = TestWorld();
        SetUp();
        const int rival = world_.AddHouse("犬飼");
        const int rivalSeat = world_.AddCastle(rival, scaleMedium, 300, 0);
        world_.AddPerson(rival, rivalSeat, statusDaimyo);
        const int leaver = c.leaverRole == 0 ? aide_ : c.leaverRole == 1 ? lord_ : commander_;
        const int lender = world_.AddPerson(house_, seat_, statusRetainer, {.superior = head_});
        const int man = c.leaverRole == 2
                            ? lord_
                            : world_.AddPerson(house_, corpsCastle_, statusRetainer, {.superior = leaver});
        const int hisMan = c.leaverRole == 2
                               ? aide_
                               : world_.AddPerson(house_, corpsCastle_, statusRetainer, {.superior = man});
        persons[man].dispatchingMaster = lender;
        persons[man].duty = dutyGuard;
        const int players[] = {0, leaver, man, lender};
        world_.SetPlayer(players[c.player]);
        world_.Depart(lender, c.how, rival, rivalSeat);

        Leave(leaver, c.atMonthEnd, c.mode);

        const Person& m = persons[man];
        const bool left = c.mode != leaveStepDown;
        const bool over = c.how == TestWorld::departWentOver;
        // One who stays in the house keeps the lender on record until the
        // posts are next settled.
        if (left) {
            EXPECT_EQ(m.dispatchingMaster, 0) << c.route;
        }
        if (over) {
            EXPECT_EQ(m.superior, lender) << c.route;
        } else {
            EXPECT_EQ(m.superior, leaver) << c.route;
            EXPECT_EQ(m.house, left ? 0 : house_) << c.route;
            EXPECT_EQ(m.status, left ? statusMasterless : statusRetainer) << c.route;
            EXPECT_EQ(m.duty, left ? dutyNone : dutyGuard) << c.route;
            EXPECT_EQ(m.homeCastle, persons[leaver].homeCastle) << c.route;
            EXPECT_EQ(persons[hisMan].house, m.house) << c.route << ": his man goes with him";
        }
        RecountWorld();
        const int house = over ? rival : left ? 0 : house_;
        EXPECT_EQ(m.dispatchingMaster, 0) << c.route << " after the month end";
        EXPECT_EQ(m.house, house) << c.route << " after the month end";
        EXPECT_EQ(m.superior, over ? lender : leaver) << c.route << " after the month end";
        EXPECT_EQ(m.homeCastle, persons[over ? lender : leaver].homeCastle)
            << c.route << " after the month end";
        EXPECT_EQ(persons[hisMan].house, house) << c.route << " after the month end";
        EXPECT_EQ(persons[hisMan].superior, man) << c.route << " after the month end";
        EXPECT_EQ(CheckWorldInvariants(), "") << c.route;
    }
}

// A man lent within the band that leaves the house: by the leaver to one of
// his own men, or by one of the leaver's men to another. His lender leaves
// with the band, so he goes back to him and leaves with him, masterless,
// serving him, without a duty, his own man with him; whichever of the two
// the walk meets first. The player may be the leaver, the lender, the lent
// man or the man he was lent to. A lender who is himself lent goes back to
// his own master in the house, and his man back to him; so does one lent to
// the leaver by the head, but the man lent to him still goes back to his
// lender and leaves with him. One who only steps down stays in the house,
// still lent.
TEST_F(LeavingServiceTest, AManLentWithinTheLeavingBandGoesBackToHisLenderAndLeavesWithHim) {
    enum Player { nobody, theLeaver, theLender, theMan, theBorrower };
    enum Outcome { leavesWithHisLender, backToHisLenderInTheHouse, stillLent };
    struct Case {
        const char* route;
        int mode;
        bool atMonthEnd;     // the month's desertion check rather than a direct call
        int leaverRole;      // 0 the aide (a retainer), 1 the castle lord
        bool leaverLends;    // the leaver lent his man to one of his men; else one of his men lent his to another
        bool beforeBorrower; // the lender (lent by the leaver: the man) has an id below the borrower's
        bool lenderLent;     // the head lent the lender to the leaver
        Player player;
        Outcome outcome;
        bool borrowerLent = false;  // the head lent the borrower to the leaver
    };
    const Case cases[] = {
        {"a castle lord lent his man to his aide and is banished; the man met first", leaveBanished, false, 1,
         true, true, false, nobody, leavesWithHisLender},
        {"a castle lord lent his man to his aide and is banished; the aide met first", leaveBanished, false, 1,
         true, false, false, nobody, leavesWithHisLender},
        {"the player, a castle lord, lent his man to his aide and goes ronin", leaveWentRonin, false, 1, true,
         false, false, theLeaver, leavesWithHisLender},
        {"the player, lent by his castle lord to the aide, goes with the banished lord", leaveBanished, false, 1,
         true, true, false, theMan, leavesWithHisLender},
        {"a retainer lent his man to the player, his other man, and deserts at the month end", leaveDeserted,
         true, 0, true, false, false, theBorrower, leavesWithHisLender},
        {"the lord's man F lent his man to G; F met first; the lord is banished", leaveBanished, false, 1, false,
         true, false, nobody, leavesWithHisLender},
        {"the lord's man F lent his man to G; G met first; the lord is banished", leaveBanished, false, 1, false,
         false, false, nobody, leavesWithHisLender},
        {"the player, the lord's man, lent his man to a fellow; the lord is banished", leaveBanished, false, 1,
         false, true, false, theLender, leavesWithHisLender},
        {"the player's lender and lord both serve a deserter; the lord met first", leaveDeserted, true, 0, false,
         false, false, theMan, leavesWithHisLender},
        {"the player, a castle lord, goes ronin; his man F lent his man to G; G met first", leaveWentRonin, false,
         1, false, false, false, theLeaver, leavesWithHisLender},
        {"the player was lent a fellow's man; the lender met first; the lord goes ronin", leaveWentRonin, false, 1,
         false, true, false, theBorrower, leavesWithHisLender},
        {"F, lent to the lord by the head, lent his man to G; F met first; the lord is banished", leaveBanished,
         false, 1, false, true, true, nobody, backToHisLenderInTheHouse},
        {"the player, lent to the lord by the head, lent his man to G; G met first", leaveBanished, false, 1,
         false, false, true, theLender, backToHisLenderInTheHouse},
        {"G, lent to the lord by the head, was lent F's man; F met first; the lord is banished", leaveBanished,
         false, 1, false, true, false, nobody, leavesWithHisLender, true},
        {"the player G, lent to the lord by the head, was lent F's man; G met first; the lord goes ronin",
         leaveWentRonin, false, 1, false, false, false, theBorrower, leavesWithHisLender, true},
        {"a castle lord who lent his man to his aide is dismissed", leaveStepDown, false, 1, true, false, false,
         nobody, stillLent},
        {"a castle lord is dismissed; his man F lent his man to G; G met first", leaveStepDown, false, 1, false,
         false, false, nobody, stillLent},
    };
    HeadlessGame game;  // the player hears of a desertion in his house
    for (const Case& c : cases) {
        world_ = TestWorld();
        SetUp();
        const int leaver = c.leaverRole == 0 ? aide_ : lord_;
        const auto addMan = [&] {
            return world_.AddPerson(house_, corpsCastle_, statusRetainer, {.superior = leaver});
        };
        int lender = 0, borrower = 0, man = 0;
        if (c.leaverLends) {
            lender = leaver;
            man = c.beforeBorrower ? addMan() : 0;
            borrower = addMan();
            if (man == 0) man = addMan();
        } else {
            const int first = addMan();
            const int second = addMan();
            lender = c.beforeBorrower ? first : second;
            borrower = c.beforeBorrower ? second : first;
            man = world_.AddPerson(house_, corpsCastle_, statusRetainer, {.superior = leaver});
        }
        if (c.lenderLent) persons[lender].dispatchingMaster = head_;
        if (c.borrowerLent) persons[borrower].dispatchingMaster = head_;
        persons[man].superior = borrower;
        persons[man].dispatchingMaster = lender;
        persons[man].duty = dutyGuard;
        const int hisMan = world_.AddPerson(house_, corpsCastle_, statusRetainer, {.superior = man});
        const int players[] = {0, leaver, lender, man, borrower};
        world_.SetPlayer(players[c.player]);
        RecountWorld();
        ASSERT_EQ(persons[man].dispatchingMaster, lender) << c.route << ": the lending stands before the leave";

        Leave(leaver, c.atMonthEnd, c.mode);

        const Person& m = persons[man];
        for (const char* when : {"", " after the month end"}) {
            switch (c.outcome) {
                case leavesWithHisLender:
                    EXPECT_EQ(m.superior, lender) << c.route << when;
                    EXPECT_EQ(m.dispatchingMaster, 0) << c.route << when;
                    EXPECT_EQ(m.house, 0) << c.route << when;
                    EXPECT_EQ(m.status, statusMasterless) << c.route << when;
                    EXPECT_EQ(m.duty, dutyNone) << c.route << when;
                    EXPECT_EQ(m.homeCastle, persons[lender].homeCastle) << c.route << when;
                    EXPECT_EQ(persons[lender].house, 0) << c.route << when;
                    break;
                case backToHisLenderInTheHouse:
                    EXPECT_EQ(m.superior, lender) << c.route << when;
                    EXPECT_EQ(m.dispatchingMaster, 0) << c.route << when;
                    EXPECT_EQ(m.house, house_) << c.route << when;
                    EXPECT_EQ(m.status, statusRetainer) << c.route << when;
                    // Met before his lender, he waits where he was until the
                    // posts are settled, as the lender's own men do.
                    if (*when != '\0') {
                        EXPECT_EQ(m.homeCastle, persons[lender].homeCastle) << c.route << when;
                    }
                    EXPECT_EQ(persons[lender].house, house_) << c.route << when;
                    EXPECT_EQ(persons[lender].superior, head_) << c.route << when;
                    break;
                case stillLent:
                    EXPECT_EQ(m.superior, borrower) << c.route << when;
                    EXPECT_EQ(m.dispatchingMaster, lender) << c.route << when;
                    EXPECT_EQ(m.house, house_) << c.route << when;
                    EXPECT_EQ(m.duty, dutyGuard) << c.route << when;
                    break;
            }
            EXPECT_EQ(persons[hisMan].superior, man) << c.route << when;
            EXPECT_EQ(persons[hisMan].house, m.house) << c.route << when << ": his man goes with him";
            RecountWorld();
        }
        EXPECT_EQ(CheckWorldInvariants(), "") << c.route;
    }
}

// The step for one follower, taken after the leaver has left: the leaver is
// the one leaving, not a lender gone before, so the man he lent to his aide
// goes back to him.
TEST_F(LeavingServiceTest, OneFollowerWalkedAfterTheLeaverLeftBringsBackTheLeaversLentMan) {
    const int man = world_.AddPerson(house_, corpsCastle_, statusRetainer, {.superior = aide_});
    persons[man].dispatchingMaster = lord_;
    RecountWorld();
    castles[corpsCastle_].lord = 0;
    persons[lord_].house = 0;
    persons[lord_].status = statusMasterless;
    persons[lord_].superior = 0;

    FollowLeavingSuperior(lord_, aide_, leaveWentRonin);

    EXPECT_EQ(persons[man].superior, lord_);
    EXPECT_EQ(persons[man].house, 0);
    EXPECT_EQ(persons[aide_].house, 0);
    RecountWorld();
    EXPECT_EQ(CheckWorldInvariants(), "");
}

TEST_F(LeavingServiceTest, ASuperiorLoopIsWalkedOnce) {
    // A broken chain: a serves c, who serves b, who serves a.
    const int a = world_.AddPerson(house_, seat_, statusRetainer);
    const int b = world_.AddPerson(house_, seat_, statusRetainer, {.superior = a});
    const int c = world_.AddPerson(house_, seat_, statusRetainer, {.superior = b});
    persons[a].superior = c;
    LeaveService(a, leaveWentRonin);
    EXPECT_EQ(persons[b].house, 0);
    EXPECT_EQ(persons[c].house, 0);
}

TEST_F(LeavingServiceTest, DesertionComesWithTheChanceOfDiscontentAgainstLoyalty) {
    struct Case {
        int affinity;
        bool wed;
        int chance;  // in 3001; 0 never
    };
    const Case cases[] = {{40, false, 1000}, {99, false, 410}, {100, false, 0}, {40, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.affinity);
        for (int draw : {c.chance - 1, c.chance}) {
            if (draw < 0) draw = 0;
            SetUp();
            persons[aide_].discontent = 70;
            affinity[aide_][lord_] = affinity[lord_][aide_] = c.affinity;
            persons[aide_].spouse = c.wed ? lord_ : 0;
            SeedNextDraw(3001, draw);
            CheckDesertion(aide_);
            const bool deserts = draw < c.chance;
            EXPECT_EQ(persons[aide_].house, deserts ? 0 : house_) << draw;
            if (deserts) {
                EXPECT_EQ(persons[aide_].grudgeTarget, lord_);
                RecountWorld();
                EXPECT_EQ(CheckWorldInvariants(), "");
            }
        }
    }
}

// Before the desertion check the month end lays to rest the discontent of a
// man who serves nobody, so he stays, and no draw is taken for him.
TEST_F(LeavingServiceTest, AManServingNobodyNeverDesertsAndTakesNoDraw) {
    persons[aide_].superior = 0;
    persons[aide_].discontent = 150;
    affinity[aide_][0] = affinity[0][aide_] = 40;
    UpdateAffinityWithLord(aide_);
    SeedNextDraw(3001, 0);
    CheckDesertion(aide_);
    EXPECT_EQ(persons[aide_].discontent, 0);
    EXPECT_EQ(persons[aide_].house, house_);
    EXPECT_EQ(KitRand() % 3001, 0) << "the draw is still the next one";

    // Even asked before the month has settled his discontent, a man who
    // serves nobody has nobody to leave.
    persons[aide_].discontent = 150;
    SeedNextDraw(3001, 0);
    CheckDesertion(aide_);
    EXPECT_EQ(persons[aide_].house, house_);
    EXPECT_EQ(persons[aide_].status, statusRetainer);
    EXPECT_EQ(KitRand() % 3001, 0) << "no draw taken";
}

// News of another house's deserter reaches the player only from a castle his
// house has scouted; hearing of it, or the acting person standing there,
// teaches the house nothing about that castle.
TEST_F(LeavingServiceTest, ADesertionElsewhereLeavesThePlayersKnowledgeOfTheCastleAsItWas) {
    const int rival = world_.AddHouse("犬飼");
    const int rivalSeat = world_.AddCastle(rival, scaleMedium, 300, 0);
    const int rivalHead = world_.AddPerson(rival, rivalSeat, statusDaimyo);
    const int rivalMan = world_.AddPerson(rival, rivalSeat, statusRetainer, {.superior = rivalHead});
    const int player = world_.AddPerson(house_, seat_, statusRetainer, {.superior = head_});
    world_.SetPlayer(player);
    // The month end may have any person acting; one of them stands at the rival's seat.
    const int visitor = world_.AddPerson(0, rivalSeat, statusMasterless);
    uiState.actingPerson = visitor;
    castleKnowledge[house_][rivalSeat] = 0;
    persons[rivalMan].discontent = 70;
    affinity[rivalMan][rivalHead] = affinity[rivalHead][rivalMan] = 40;
    SeedNextDraw(3001, 0);
    CheckDesertion(rivalMan);
    EXPECT_EQ(persons[rivalMan].house, 0);
    EXPECT_EQ(castleKnowledge[house_][rivalSeat], 0);
}

TEST_F(LeavingServiceTest, AMasterlessPersonKeepsAtMostSixHundredOfHalfHisSoldiers) {
    for (int troops : {1500, 1000}) {
        persons[aide_].troops = troops;
        MakePersonMasterless(aide_);
        EXPECT_EQ(persons[aide_].troops, troops == 1500 ? 600 : 500);
        EXPECT_EQ(persons[aide_].house, 0);
    }
}

// The head's children: who of them is first in line.
TEST(RightfulHeirTest, SonsBeforeDaughtersBloodBeforeAdoptedTheElderFirst) {
    struct Child {
        int sex, birthYear;
        bool adopted, dead;
    };
    struct Case {
        const char* what;
        std::vector<Child> children;
        int candidate;  // index into children
        int countAll;
        int expected;
    };
    const Case cases[] = {
        {"an only adopted son", {{sexMale, 1540, true, false}}, 0, 0, 1},
        {"an adopted son before a younger blood son", {{sexMale, 1530, true, false}, {sexMale, 1550, false, false}}, 0, 0, 0},
        {"a daughter before a younger son", {{sexFemale, 1530, false, false}, {sexMale, 1550, false, false}}, 0, 0, 0},
        {"a son before an elder daughter", {{sexMale, 1550, false, false}, {sexFemale, 1530, false, false}}, 0, 0, 1},
        {"twins", {{sexMale, 1540, false, false}, {sexMale, 1540, false, false}}, 1, 0, 1},
        {"a dead elder brother counted", {{sexMale, 1530, false, true}, {sexMale, 1540, false, false}}, 1, 1, 0},
        {"a dead elder brother not counted", {{sexMale, 1530, false, true}, {sexMale, 1540, false, false}}, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        const int house = world.AddHouse();
        const int castle = world.AddCastle(house);
        const int head = world.AddPerson(house, castle, statusDaimyo, {.birthYear = 1500});
        std::vector<int> ids;
        for (const Child& child : c.children) {
            const int id = world.AddPerson(house, castle, statusRetainer,
                                           {.superior = head, .sex = child.sex, .birthYear = child.birthYear});
            (child.adopted ? persons[id].adoptiveParent : persons[id].father) = head;
            if (child.dead) {
                persons[id].state = personDead;
                persons[id].injury = injuryDead;
            }
            ids.push_back(id);
        }
        RebuildKinship();
        EXPECT_EQ(IsRightfulHeir(head, ids[c.candidate], c.countAll), c.expected);
    }
}

// Only the persons of the world's roll (1..1999) are a head's children: the
// slots past it never stand in an heir's way.
TEST(RightfulHeirTest, ASlotPastThePersonRollIsNoRival) {
    TestWorld world;
    const int house = world.AddHouse();
    const int castle = world.AddCastle(house);
    const int head = world.AddPerson(house, castle, statusDaimyo, {.birthYear = 1500});
    const int son = world.AddPerson(house, castle, statusRetainer, {.superior = head, .birthYear = 1540});
    persons[son].father = head;
    RebuildKinship();
    for (int slot = personLimit; slot < kPersonSlots; ++slot) {
        persons[slot] = persons[son];
        persons[slot].birthYear = 1520;
        kinship[head][slot] = kinship[head][son];
    }
    EXPECT_EQ(IsRightfulHeir(head, son, 0), 1);
    EXPECT_EQ(IsRightfulHeir(head, son, 1), 1);
}

// Representation: the dead eldest son's own first living child comes before
// his uncle's children; of the grandson's generation only he is first in line.
TEST(RightfulHeirTest, TheDeadEldestSonsFirstLivingChildInheritsThroughHim) {
    TestWorld world;
    const int house = world.AddHouse();
    const int castle = world.AddCastle(house);
    const int head = world.AddPerson(house, castle, statusDaimyo, {.birthYear = 1490});
    auto child = [&](int parent, int sex, int birthYear) {
        const int id = world.AddPerson(house, castle, statusRetainer, {.superior = head, .sex = sex, .birthYear = birthYear});
        persons[id].father = parent;
        return id;
    };
    const int eldest = child(head, sexMale, 1515);
    const int younger = child(head, sexMale, 1520);
    const int granddaughter = child(eldest, sexFemale, 1535);
    const int grandson = child(eldest, sexMale, 1540);
    const int nephew = child(younger, sexMale, 1536);
    persons[eldest].state = personDead;
    persons[eldest].injury = injuryDead;
    RebuildKinship();
    EXPECT_EQ(IsRightfulHeirThroughParent(head, grandson), 1);
    EXPECT_EQ(IsRightfulHeirThroughParent(head, granddaughter), 0);
    EXPECT_EQ(IsRightfulHeirThroughParent(head, nephew), 0);
    EXPECT_EQ(IsRightfulHeirThroughParent(head, younger), 0);  // his father is no child of the head
}

}  // namespace
