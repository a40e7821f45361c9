// Who receives a visitor, what the visit menu offers, and what chat, gifts,
// letters, sparring, service and lessons bring.
#include "personal/visits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "battle/succession.h"
#include "domestic/magistrates.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "world/castle_requests.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/storehouse.h"

namespace {

using testing_support::CheckWorldInvariantsMidTurn;
using testing_support::PersonTraits;
using testing_support::SeedNextDraw;
using testing_support::TestWorld;

// Items whose holder gets one effect each.
const int kFirstEffectItem = 150;

// Fixture for the visit rules. Each test starts from a fresh TestWorld with two houses and one
// castle of the first house. Add gives every person the same stock of action points and gold, so a
// cost shows as a plain drop from 200 points or 1000 gold. Tests that loop over cases call SetUp
// again at the top of each case, so every case starts with a new world and cleared item and skill
// tables.
class VisitsTest : public ::testing::Test {
protected:
    // The global item and skill definition tables are zeroed first because GiveEffect and several
    // tests write into them directly. A definition left over from an earlier case would change
    // menus, chat gains or lessons.
    void SetUp() override {
        std::memset(itemDefs, 0, sizeof itemDefs);
        std::memset(skillDefs, 0, sizeof skillDefs);
        world_ = TestWorld();
        // The two houses get fixed names. house_ is the actor's usual house, and other_ gives a
        // visited person a different house.
        house_ = world_.AddHouse("鷲尾");
        other_ = world_.AddHouse("鷺沼");
        // castle_ belongs to house_ and is the castle Add uses when no castle is given.
        castle_ = world_.AddCastle(house_);
        // The kit's random generator gets a fixed seed, so every draw made by the rules under test
        // repeats from run to run.
        KitSrand(7);
    }
    // Add puts the person in castle_ unless a positive castle is passed, so both 0 and a negative
    // number pick the default. It then sets 200 action points and 1000 gold. Expectations such as
    // 180 points after a chat or 900 gold after a letter are measured from these two numbers.
    int Add(int house, int status, PersonTraits t = {}, int castle = 0) {
        const int p = world_.AddPerson(house, castle > 0 ? castle : castle_, status, t);
        persons[p].actionPoints = 200;
        persons[p].gold = 1000;
        return p;
    }
    // The visit rules take only the visited person as an argument and read the actor from
    // uiState.actingPerson. Each test must call Act before calling a rule.
    void Act(int a) { uiState.actingPerson = a; }
    // Gives the person an effect through a carried item.
    void GiveEffect(int person, int effect) {
        // Item ids count up from kFirstEffectItem. SetUp does not reset nextItem_, so within one
        // test every call takes an id no earlier call has used.
        const int item = kFirstEffectItem + nextItem_++;
        // The definition is written fresh on each call: an item of kind other, grade 1, carrying
        // the single given effect.
        itemDefs[item].kind = itemOther;
        itemDefs[item].grade = 1;
        itemDefs[item].effect = effect;
        // Zero marks an empty word. The item goes into the first empty word of held, and only when
        // held is full does it go into extraHeld.
        PersonItems& it = personItems[person];
        for (int32_t& w : it.held)
            if (w == 0) {
                w = item;
                return;
            }
        for (int32_t& w : it.extraHeld)
            if (w == 0) {
                w = item;
                return;
            }
        // FAIL returns from this helper and marks the test failed. The caller carries on without
        // the effect.
        FAIL() << "no room for the effect item";
    }
    // Only affinity[a][b] is written. SyncPersonRelation is then called for the same ordered pair,
    // so tests go through this helper rather than writing the array alone.
    void SetAffinity(int a, int b, int value) {
        affinity[a][b] = value;
        SyncPersonRelation(a, b);
    }

    // house_ and other_ are the two houses, castle_ is the default castle, and nextItem_ counts
    // the effect items handed out by GiveEffect.
    TestWorld world_;
    int house_ = 0, other_ = 0, castle_ = 0, nextItem_ = 0;
};

// --- who opens the door ---

struct AcceptanceCase {
    // Each field below is one condition of the doorkeeper's case. The last three fields are the
    // results the case expects.
    const char* name;
    int gradeGap;      // V's grade above A's
    // When nonzero, V is put in house_ with the actor. Otherwise V is put in other_.
    int sameHouse;
    // Acquaintance is set in both directions at once.
    int acquainted;
    int grudge;        // V bears A a grudge
    // When nonzero, the actor's affinity toward V is set to 0 through SetAffinity.
    int affinityZero;
    // The actor's fame. The table tries 5000 and 4999 on either side of the threshold.
    int fame;
    // When nonzero, the actor carries a letter of introduction addressed to V.
    int letter;
    // When nonzero, the player's held delivery names a request on castle_'s board whose target is
    // V.
    int delivery;
    // The value expected from both DecideVisitAcceptance and IsVisitAccepted.
    int accepted;
    // The first line code expected back. 0 means no line is said.
    int line;
    int deliveryLine;  // said after line
};

// The table shows how the door works. A stranger one grade up is received, and one two grades up
// is refused with 249. A shared house, an acquaintance, or fame of at least 5000 opens the door
// even at two grades. A grudge or affinity 0 refuses even an acquaintance, with 317. A letter
// opens both the stranger's door and the grudging acquaintance's, with 250. A held delivery opens
// a shut door and keeps its refusal line, then adds 941, except when a letter already spoke or the
// door was open.
TEST_F(VisitsTest, TheDoorkeeperDecidesByRankAcquaintanceGrudgeFameLetterAndDelivery) {
    const AcceptanceCase cases[] = {
        {"stranger two grades up", 2, 0, 0, 0, 0, 0, 0, 0, 0, 249, 0},
        {"stranger one grade up", 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},
        {"same house two grades up", 2, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0},
        {"acquaintance two grades up", 2, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0},
        {"grudge against an acquaintance", 0, 0, 1, 1, 0, 0, 0, 0, 0, 317, 0},
        {"affinity 0", 0, 1, 1, 0, 1, 0, 0, 0, 0, 317, 0},
        {"fame 5000", 2, 0, 0, 0, 0, 5000, 0, 0, 1, 0, 0},
        {"fame 4999", 2, 0, 0, 0, 0, 4999, 0, 0, 0, 249, 0},
        {"letter to a stranger", 2, 0, 0, 0, 0, 0, 1, 0, 1, 250, 0},
        {"letter beats a grudge", 0, 0, 1, 1, 0, 0, 1, 0, 1, 250, 0},
        {"held delivery", 2, 0, 0, 0, 0, 0, 0, 1, 1, 249, 941},
        {"held delivery to a grudging acquaintance", 0, 0, 1, 1, 0, 0, 0, 1, 1, 317, 941},
        {"held delivery with a letter", 2, 0, 0, 0, 0, 0, 1, 1, 1, 250, 0},
        {"held delivery to an open door", 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0},
    };
    // SetUp runs again for every row, so persons, affinities and fame from the previous row are
    // gone.
    for (const AcceptanceCase& c : cases) {
        SetUp();
        // Both persons start at gradeFootCaptain, and gradeGap raises only V. A gap of 2 is
        // therefore the one the table treats as too high for a stranger.
        const int a = Add(house_, statusRetainer, {.grade = gradeFootCaptain});
        const int v = Add(c.sameHouse ? house_ : other_, statusRetainer, {.grade = gradeFootCaptain + c.gradeGap});
        Act(a);
        acquaintance[a][v] = acquaintance[v][a] = c.acquainted;
        if (c.grudge) persons[v].grudgeTarget = a;
        if (c.affinityZero) SetAffinity(a, v, 0);
        persons[a].fame = c.fame;
        if (c.letter) persons[a].introductionTo = v;
        // The header names castle_ and slot 1, and that slot holds a requestDelivery naming
        // castle_ and V. The header and the board have to agree for the delivery to count.
        if (c.delivery) {
            gameHeader.deliveryCastle = castle_;
            gameHeader.deliverySlot = 1;
            castleRequests[castle_][1] = CastleRequest{requestDelivery, 300, 10, castle_, v, 0, 0, 0, 10, 1, 0, 0};
        }
        // Both outputs start at -1, not 0. A call that leaves one unwritten then fails the
        // expected 0 instead of passing by accident.
        int line = -1, deliveryLine = -1;
        EXPECT_EQ(DecideVisitAcceptance(v, &line, &deliveryLine), c.accepted) << c.name;
        EXPECT_EQ(line, c.line) << c.name;
        EXPECT_EQ(deliveryLine, c.deliveryLine) << c.name;
        // IsVisitAccepted must agree with DecideVisitAcceptance for every row.
        EXPECT_EQ(IsVisitAccepted(v), c.accepted) << c.name;
        // The delivery slot and the header's castle are cleared after each row, so a later row
        // without a delivery is not opened by this one.
        castleRequests[castle_][1] = CastleRequest{};
        gameHeader.deliveryCastle = 0;
    }
}

// Every slot of the board holds a delivery to V, so only an out-of-range header can keep the door
// shut. The pairs cover one slot past the end, a negative slot, castle kCastleSlots, a negative
// castle, and castle 0. Each must give the plain refusal, 249, for a stranger two grades up. An
// in-range header, castle_ slot 5, is then checked to count as holding the delivery.
TEST_F(VisitsTest, AHeldDeliveryFromASaveOutsideTheBoardOpensNoDoor) {
    const int a = Add(house_, statusRetainer);
    const int v = Add(other_, statusRetainer, {.grade = gradeFootCaptain + 2});
    Act(a);
    // Every slot of the board, the unused ones too, holds a delivery to V.
    for (int s = 0; s < kCastleRequestSlots; ++s)
        castleRequests[castle_][s] = CastleRequest{requestDelivery, 300, 10, castle_, v, 0, 0, 0, 10, 1, 0, 0};
    const struct { int castle, slot; } bad[] = {{castle_, kCastleRequestSlots}, {castle_, -1}, {kCastleSlots, 0},
                                                {-4, 0}, {0, 0}};
    for (const auto& b : bad) {
        gameHeader.deliveryCastle = b.castle;
        gameHeader.deliverySlot = b.slot;
        // Only the first line pointer is passed here. The delivery line is not checked in this
        // test.
        int line = 0;
        EXPECT_EQ(DecideVisitAcceptance(v, &line), 0) << b.castle << "/" << b.slot;
        EXPECT_EQ(line, 249);
    }
    gameHeader.deliveryCastle = castle_;
    gameHeader.deliverySlot = 5;
    EXPECT_EQ(PlayerHoldsDeliveryFor(v), 1);
    // Every slot is cleared again, so no delivery stays on castle_'s board.
    for (int s = 0; s < kCastleRequestSlots; ++s) castleRequests[castle_][s] = CastleRequest{};
}

// --- the visit menu ---

std::vector<int> Actions(const VisitMenuEntry* e) {
    // Actions copies the entry actions in order and stops at the first action of 0 or at
    // kVisitMenuEntries, whichever comes first. BuildVisitMenu must end a short menu with a zero
    // action.
    std::vector<int> out;
    for (int i = 0; i < kVisitMenuEntries && e[i].action != 0; ++i) out.push_back(e[i].action);
    return out;
}

// Runs the rule of the entry the acting person picked in the menu.
void TakeVisitEntry(int action, int v) {
    // Only the two entries whose rules the chain cases take are run. Any other action fails the
    // test, so a case table naming a new entry cannot pass silently.
    switch (action) {
        case visitInviteAsDirectRetainer: InviteAsDirectRetainer(v); break;
        case visitProposeMarriage: ProposeMarriage(v); break;
        default: FAIL() << "entry " << action << " is not taken here";
    }
}

// The same three persons give four menus. The lord's menu toward his retainer offers teaching, the
// retainer's menu toward his lord adds recommendation, and a masterless man and a daimyo get
// ask-to-serve or invite-to-house, depending on who calls.
TEST_F(VisitsTest, TheMenuOffersServiceByTheRanksOfBothPersons) {
    const int head = Add(house_, statusDaimyo);
    const int retainer = Add(house_, statusRetainer, {.superior = head});
    const int ronin = Add(0, statusMasterless);
    // RecomputePosts runs after the superiors are set and before any menu is built.
    RecomputePosts();
    // A single buffer is reused for every menu. Each BuildVisitMenu call fills it again from the
    // start.
    VisitMenuEntry e[kVisitMenuEntries];

    // The daimyo calls on his own retainer: he may teach him.
    Act(head);
    BuildVisitMenu(e, retainer);
    EXPECT_EQ(Actions(e), (std::vector<int>{visitChat, visitGift, visitTeach, visitPersonInfo}));
    // The retainer calls on his lord: recommendation and being taught.
    Act(retainer);
    BuildVisitMenu(e, head);
    EXPECT_EQ(Actions(e), (std::vector<int>{visitChat, visitGift, visitRecommendSubordinate, visitTeach, visitPersonInfo}));
    // A masterless man at the daimyo's door may ask to serve; the daimyo may invite him.
    Act(ronin);
    BuildVisitMenu(e, head);
    EXPECT_EQ(Actions(e), (std::vector<int>{visitChat, visitGift, visitAskToServe, visitPersonInfo}));
    Act(head);
    BuildVisitMenu(e, ronin);
    EXPECT_EQ(Actions(e), (std::vector<int>{visitChat, visitGift, visitInviteToHouse, visitPersonInfo}));
}

// The entries that make one serve another leave out the visited person when
// the one who would serve stands above the other in his chain of lords,
// however far up: the two would serve each other. So do they when he stands
// above him once a lender who died or went masterless this turn no longer
// counts, as the posts will count him, or when he stands above him among his
// superiors while a lender still stands between them, once those the entry
// sends home to their lenders have gone: the circle closes the day that
// lender goes, or his house falls. A man outside that chain is offered the
// entry as before, and so is the one a lent man serves where taking him sends
// the lent man home to his lender. Whatever is offered, taken, leaves nobody
// serving himself, then or once the lender goes; whoever the player is.
TEST_F(VisitsTest, NoEntryMakesAManServeOneWhoServesHim) {
    // Each shape fixes who the actor, the one above him (V), a man outside the chain, the lender
    // and the man between are. The switch below builds them. Shapes with no lender end after the
    // menu checks.
    enum Shape {
        bandLeaderTwoUp,
        fourDeepInAHouse,
        fellowOfTheBand,
        bandBelowTheLeader,
        bandLedByAWoman,
        womanRetainer,
        lentToHimByOneWhoLeft,
        lentToOneUnderHimByOneWhoLeft,
        lentToHimByOneWhoStays,
        lentToHer,
        lentByTheHeadToOneWhoServesHim,
        lentByALordToOneWhoServesHim,
        lentByTheHeadToOneLentToHim,
        bandThreeDeep,
    };
    // When the lender of a lent actor leaves the house: before the visit, or
    // once the entry offered has been taken: by dying, by going masterless,
    // or as the head whose house falls.
    enum LenderGoes { stays, wentMasterlessBefore, diesAfter, leavesAfter, houseFallsAfter };
    // Whom the player plays: the man between the actor and the one he
    // serves is the one the actor was lent to.
    enum Plays { playsNobody, playsActor, playsAbove, playsBetween, playsLender };
    // action is the entry checked in both menus. offered is whether the person above gets it.
    // plays picks which role the player holds, and the default is nobody.
    const struct {
        const char* name;
        Shape shape;
        int action;
        LenderGoes lenderGoes;
        bool offered;  // to the one he serves
        Plays plays = playsNobody;
    } cases[] = {
        {"inviting the leader of the band he follows through another", bandLeaderTwoUp, visitInviteToHouse, stays, false},
        {"inviting a man two steps above him in the house", fourDeepInAHouse, visitInviteAsDirectRetainer, stays, false},
        {"asking a fellow of his band: the leader would join under him", fellowOfTheBand, visitAskToServe, stays, false},
        {"a band leader asking a man who follows his follower", bandBelowTheLeader, visitAskToServe, stays, false},
        {"proposing to the woman who leads his band", bandLedByAWoman, visitProposeMarriage, stays, false},
        {"proposing to the woman retainer he serves", womanRetainer, visitProposeMarriage, stays, false},
        {"a man lent to V whose lender went masterless", lentToHimByOneWhoLeft, visitInviteAsDirectRetainer,
         wentMasterlessBefore, false},
        {"a man whose lender went masterless, lent to one who serves V", lentToOneUnderHimByOneWhoLeft,
         visitInviteAsDirectRetainer, wentMasterlessBefore, false},
        {"a man lent to V whose lender is still of the house", lentToHimByOneWhoStays, visitInviteAsDirectRetainer,
         stays, true},
        {"a lent man proposing to the woman he was lent to", lentToHer, visitProposeMarriage, diesAfter, false},
        {"a man lent to V whose lender stays; then the house falls", lentToHimByOneWhoStays,
         visitInviteAsDirectRetainer, houseFallsAfter, true, playsActor},
        {"lent by the head to one who serves V; the house falls", lentByTheHeadToOneWhoServesHim,
         visitInviteAsDirectRetainer, houseFallsAfter, false},
        {"the player, lent by the head to one who serves V; the house falls", lentByTheHeadToOneWhoServesHim,
         visitInviteAsDirectRetainer, houseFallsAfter, false, playsActor},
        {"lent by the head to the player, who serves V; the house falls", lentByTheHeadToOneWhoServesHim,
         visitInviteAsDirectRetainer, houseFallsAfter, false, playsBetween},
        {"lent by the player's head to one who serves the player", lentByTheHeadToOneWhoServesHim,
         visitInviteAsDirectRetainer, houseFallsAfter, false, playsAbove},
        {"lent by the player as head to one who serves V", lentByTheHeadToOneWhoServesHim,
         visitInviteAsDirectRetainer, houseFallsAfter, false, playsLender},
        {"lent by his lord to one who serves V; the lord dies", lentByALordToOneWhoServesHim,
         visitInviteAsDirectRetainer, diesAfter, false},
        {"lent by his lord to the player, who serves V; the lord dies", lentByALordToOneWhoServesHim,
         visitInviteAsDirectRetainer, diesAfter, false, playsBetween},
        {"lent by the player to one who serves V; the player goes masterless", lentByALordToOneWhoServesHim,
         visitInviteAsDirectRetainer, leavesAfter, false, playsLender},
        {"the player lent by his lord to one who serves V; the lord goes masterless", lentByALordToOneWhoServesHim,
         visitInviteAsDirectRetainer, leavesAfter, false, playsActor},
        {"lent by the head to one lent to V by the head; the house falls", lentByTheHeadToOneLentToHim,
         visitInviteAsDirectRetainer, houseFallsAfter, true},
        {"the player lent to one lent to V by the head; the house falls", lentByTheHeadToOneLentToHim,
         visitInviteAsDirectRetainer, houseFallsAfter, true, playsActor},
        {"the player lent to V by the head, with a man lent to him; the house falls", lentByTheHeadToOneLentToHim,
         visitInviteAsDirectRetainer, houseFallsAfter, true, playsBetween},
        {"the player as V, served by one lent to him; the house falls", lentByTheHeadToOneLentToHim,
         visitInviteAsDirectRetainer, houseFallsAfter, true, playsAbove},
        {"a band of three serving one another in a line", bandThreeDeep, visitInviteAsDirectRetainer, stays, false},
    };
    // SCOPED_TRACE attaches the case name to every failure inside the iteration.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const PersonTraits woman{.sex = sexFemale};
        // Roles left at 0 do not exist in a shape. lender 0 skips the taking half, and between 0
        // skips the check on the man between.
        int actor = 0, above = 0, outside = 0, lender = 0, between = 0;
        // The lent actor's house: the head, and below him a castle lord in a
        // fort of his own, one of his men and that man's own men.
        auto deepInAHouse = [&](PersonTraits vTraits) {
            const int head = Add(house_, statusDaimyo);
            const int fort = world_.AddCastle(house_);
            const int lord = Add(house_, statusCastleLord, {.superior = head}, fort);
            const int man = Add(house_, statusRetainer, {.superior = lord}, fort);
            vTraits.superior = man;
            above = Add(house_, statusRetainer, vTraits, fort);
            outside = Add(house_, statusRetainer, vTraits, fort);
            lender = Add(house_, statusRetainer, {.superior = man}, fort);
            return fort;
        };
        switch (c.shape) {
            // All are masterless. The actor follows a follower of above, so above is two steps up
            // his band.
            case bandLeaderTwoUp: {
                above = Add(0, statusMasterless);
                const int follower = Add(0, statusMasterless, {.superior = above});
                actor = Add(0, statusMasterless, {.superior = follower});
                outside = Add(0, statusMasterless);
                break;
            }
            // The chain runs head, lord, first, above, between, actor, and outside serves first.
            // This between is local, so the outer between stays 0 for this shape.
            case fourDeepInAHouse: {
                const int head = Add(house_, statusDaimyo);
                const int lord = Add(house_, statusCastleLord, {.superior = head});
                const int first = Add(house_, statusRetainer, {.superior = lord});
                above = Add(house_, statusRetainer, {.superior = first});
                const int between = Add(house_, statusRetainer, {.superior = above});
                actor = Add(house_, statusRetainer, {.superior = between});
                outside = Add(house_, statusRetainer, {.superior = first});
                break;
            }
            // The actor and above follow the same leader. outside stands alone.
            case fellowOfTheBand: {
                const int leader = Add(0, statusMasterless);
                actor = Add(0, statusMasterless, {.superior = leader});
                above = Add(0, statusMasterless, {.superior = leader});
                outside = Add(0, statusMasterless);
                break;
            }
            // Here the actor leads. above follows the actor's follower, so the one visited is
            // below him, not above.
            case bandBelowTheLeader: {
                actor = Add(0, statusMasterless);
                const int follower = Add(0, statusMasterless, {.superior = actor});
                above = Add(0, statusMasterless, {.superior = follower});
                outside = Add(0, statusMasterless);
                break;
            }
            // The actor follows a masterless woman. outside is another masterless woman with no
            // tie to him.
            case bandLedByAWoman:
                above = Add(0, statusMasterless, woman);
                actor = Add(0, statusMasterless, {.superior = above});
                outside = Add(0, statusMasterless, woman);
                break;
            // The actor serves a woman retainer of the head. outside is a second woman serving the
            // head.
            case womanRetainer: {
                const int head = Add(house_, statusDaimyo);
                PersonTraits servesHead = woman;
                servesHead.superior = head;
                above = Add(house_, statusRetainer, servesHead);
                actor = Add(house_, statusRetainer, {.superior = above});
                outside = Add(house_, statusRetainer, servesHead);
                break;
            }
            // The actor serves above directly and is lent by lender. The two shapes differ only in
            // whether lender departs masterless before the visit.
            case lentToHimByOneWhoLeft:
            case lentToHimByOneWhoStays: {
                const int fort = deepInAHouse({});
                actor = Add(house_, statusRetainer, {.superior = above}, fort);
                persons[actor].dispatchingMaster = lender;
                break;
            }
            // The actor serves a man who serves above, so above is two steps up. This between is
            // local, and the outer one stays 0.
            case lentToOneUnderHimByOneWhoLeft: {
                const int fort = deepInAHouse({});
                const int between = Add(house_, statusRetainer, {.superior = above}, fort);
                actor = Add(house_, statusRetainer, {.superior = between}, fort);
                persons[actor].dispatchingMaster = lender;
                break;
            }
            // The actor is lent by a retainer of the head to the woman above, whom he then
            // proposes to. outside is another woman serving the head.
            case lentToHer: {
                const int head = Add(house_, statusDaimyo);
                PersonTraits servesHead = woman;
                servesHead.superior = head;
                above = Add(house_, statusRetainer, servesHead);
                outside = Add(house_, statusRetainer, servesHead);
                lender = Add(house_, statusRetainer, {.superior = head});
                actor = Add(house_, statusRetainer, {.superior = above});
                persons[actor].dispatchingMaster = lender;
                break;
            }
            // The head is the lender. above and outside serve the head, between serves above, and
            // the actor serves between while lent by the head. In the second shape, between is
            // also lent by the head.
            case lentByTheHeadToOneWhoServesHim:
            case lentByTheHeadToOneLentToHim: {
                lender = Add(house_, statusDaimyo);
                above = Add(house_, statusRetainer, {.superior = lender});
                outside = Add(house_, statusRetainer, {.superior = lender});
                between = Add(house_, statusRetainer, {.superior = above});
                if (c.shape == lentByTheHeadToOneLentToHim) persons[between].dispatchingMaster = lender;
                actor = Add(house_, statusRetainer, {.superior = between});
                persons[actor].dispatchingMaster = lender;
                break;
            }
            // The lender is a retainer of the head outside the chain head, elder, man, above,
            // between, actor. above and outside both serve man.
            case lentByALordToOneWhoServesHim: {
                const int head = Add(house_, statusDaimyo);
                const int elder = Add(house_, statusRetainer, {.superior = head});
                const int man = Add(house_, statusRetainer, {.superior = elder});
                lender = Add(house_, statusRetainer, {.superior = head});
                above = Add(house_, statusRetainer, {.superior = man});
                outside = Add(house_, statusRetainer, {.superior = man});
                between = Add(house_, statusRetainer, {.superior = above});
                actor = Add(house_, statusRetainer, {.superior = between});
                persons[actor].dispatchingMaster = lender;
                break;
            }
            case bandThreeDeep:
                // No house: nobody is taken into direct service in a band,
                // and nobody in one is lent.
                above = Add(0, statusMasterless);
                between = Add(0, statusMasterless, {.superior = above});
                actor = Add(0, statusMasterless, {.superior = between});
                // outside is above itself, so the outside menu must also leave the entry out for
                // this shape.
                outside = above;
                break;
        }
        // Posts are recomputed once the whole shape is built, before the lending is checked.
        RecomputePosts();
        // The recomputed posts must keep the lending as it was set. If they did not, the cases
        // below would test a different shape.
        if (lender > 0) {
            ASSERT_EQ(persons[actor].dispatchingMaster, lender);
        }
        // The array follows the order of Plays, so played[c.plays] is the person of that role. 0
        // means no player.
        const int played[] = {0, actor, above, between, lender};
        world_.SetPlayer(played[c.plays]);
        // This is the only departure that comes before the menu is built. The others come after
        // the entry is taken.
        if (c.lenderGoes == wentMasterlessBefore) world_.Depart(lender, TestWorld::departWentMasterless);
        Act(actor);
        // Both get affinity 150, so the menus toward above and toward outside differ only by where
        // each stands relative to the actor.
        for (int v : {above, outside}) SetAffinity(actor, v, 150);
        VisitMenuEntry e[kVisitMenuEntries];
        BuildVisitMenu(e, above);
        const std::vector<int> toAbove = Actions(e);
        // The entry must appear exactly once when offered, never twice.
        const int offered = static_cast<int>(std::count(toAbove.begin(), toAbove.end(), c.action));
        EXPECT_EQ(offered, c.offered ? 1 : 0);
        BuildVisitMenu(e, outside);
        const std::vector<int> toOutside = Actions(e);
        // The man outside the chain gets the entry in every shape except bandThreeDeep, where he
        // is above.
        EXPECT_EQ(std::count(toOutside.begin(), toOutside.end(), c.action), c.shape == bandThreeDeep ? 0 : 1);
        // Shapes without a lender stop here, because nothing is taken in them.
        if (lender == 0) continue;

        // A copy of the actor before the entry is taken. It tells whether he served above
        // directly.
        const Person before = persons[actor];
        // The entry is taken only when the menu actually offered it. The invariant check below
        // then covers whatever a player could have done.
        if (offered == 1) TakeVisitEntry(c.action, above);
        if (c.offered) {
            // Taken into the actor's service, the one he was lent to sends
            // him home to his lender; lent to another, he stays lent.
            EXPECT_EQ(persons[above].superior, actor);
            // home is true when the actor served above directly. In that case he must return to
            // the lender with no lending left. Otherwise he keeps his superior and stays lent.
            const bool home = before.superior == above;
            EXPECT_EQ(persons[actor].superior, home ? lender : before.superior);
            EXPECT_EQ(persons[actor].dispatchingMaster, home ? 0 : lender);
            // In lentByTheHeadToOneLentToHim the man between is also lent to above. When above
            // goes into the actor's service, that man must go home to the lender.
            if (between > 0 && before.superior == between) {
                EXPECT_EQ(persons[between].superior, lender);
            }
        }
        // The lender leaves only after the entry is taken, by dying, by going masterless, or
        // through the fall of the whole house.
        if (c.lenderGoes == diesAfter) world_.Depart(lender, TestWorld::departDied);
        if (c.lenderGoes == leavesAfter) world_.Depart(lender, TestWorld::departWentMasterless);
        if (c.lenderGoes == houseFallsAfter) DestroyHouse(house_, 0, 1);
        // An empty string means every mid-turn invariant holds, including that nobody ends up
        // serving himself.
        EXPECT_EQ(CheckWorldInvariantsMidTurn(), "");
    }
}

// 直臣願い puts the actor under V and sends home only the men lent to the
// actor. V lent by the head to one who serves the actor stays lent, and the
// two would serve each other the day the lending ends with the house: the
// entry is not offered. Where the man between, or V himself, is lent to the
// actor, he goes home and the entry is offered as before. A band has no
// ranks to climb. Whatever is offered, taken, leaves nobody serving himself
// once the house falls; whoever the player is.
TEST_F(VisitsTest, NobodyAsksToServeOneWhoServesHimThroughALending) {
    // vLentToOneWhoServesHim: V serves between and is lent by the head. betweenLentToHim: between
    // is lent as well. vLentToHim: V serves the actor directly. band: the same line with nobody in
    // a house.
    enum Shape { vLentToOneWhoServesHim, betweenLentToHim, vLentToHim, band };
    enum Plays { playsNobody, playsActor, playsV, playsBetween, playsHead };
    const struct {
        const char* name;
        Shape shape;
        Plays plays;
        bool offered;
    } cases[] = {
        {"V lent by the head to one who serves the actor", vLentToOneWhoServesHim, playsNobody, false},
        {"the player asks V lent by the head to one who serves him", vLentToOneWhoServesHim, playsActor, false},
        {"the player as V, lent to one who serves the actor", vLentToOneWhoServesHim, playsV, false},
        {"V lent by the head to the player, who serves the actor", vLentToOneWhoServesHim, playsBetween, false},
        {"V lent by the player as head to one who serves the actor", vLentToOneWhoServesHim, playsHead, false},
        {"V lent to one lent to the actor", betweenLentToHim, playsNobody, true},
        {"the player as V, lent to one lent to the actor", betweenLentToHim, playsV, true},
        {"V lent by the head to the actor", vLentToHim, playsNobody, true},
        {"the player lent V by the head", vLentToHim, playsActor, true},
        {"a band of three in a line", band, playsNobody, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // In the band case everyone is masterless with house 0, and the line head, elder, actor,
        // between, V is a chain of followers.
        const int h = c.shape == band ? 0 : house_;
        const int head = Add(h, c.shape == band ? statusMasterless : statusDaimyo);
        const int elder = Add(h, c.shape == band ? statusMasterless : statusRetainer, {.superior = head});
        // Status is copied from elder, so the band is all masterless and the house all retainers.
        const int actor = Add(h, persons[elder].status, {.superior = elder});
        const int between = Add(h, persons[elder].status, {.superior = actor});
        // V serves the actor directly only in vLentToHim. Otherwise V serves between.
        const int v = Add(h, persons[elder].status, {.superior = c.shape == vLentToHim ? actor : between});
        // The head lends V in every house shape. Nobody in the band is lent.
        if (c.shape != band) persons[v].dispatchingMaster = head;
        if (c.shape == betweenLentToHim) persons[between].dispatchingMaster = head;
        RecomputePosts();
        const int played[] = {0, actor, v, between, head};
        world_.SetPlayer(played[c.plays]);
        Act(actor);
        SetAffinity(actor, v, 150);
        VisitMenuEntry e[kVisitMenuEntries];
        BuildVisitMenu(e, v);
        const std::vector<int> menu = Actions(e);
        // visitAskDirectService must appear exactly once when offered.
        const int offered = static_cast<int>(std::count(menu.begin(), menu.end(), visitAskDirectService));
        EXPECT_EQ(offered, c.offered ? 1 : 0);
        if (offered == 1) {
            // ChangeMaster is the rule behind this entry. A return of 1 means the actor has gone
            // under V.
            ASSERT_EQ(ChangeMaster(v), 1);
            EXPECT_EQ(persons[actor].superior, v);
            if (c.shape != vLentToOneWhoServesHim) {
                // Lent to the actor, the man between or V goes home.
                const int home = c.shape == vLentToHim ? v : between;
                EXPECT_EQ(persons[home].superior, head);
                EXPECT_EQ(persons[home].dispatchingMaster, 0);
            }
        }
        // The house falls in every case, the band included, and the invariants must still hold
        // afterwards.
        DestroyHouse(house_, 0, 1);
        EXPECT_EQ(CheckWorldInvariantsMidTurn(), "");
    }
}

// The castle lord and a woman retainer of the head, at affinity 150, get eight entries. Sparring
// and study appear for her martial arts of 85.
TEST_F(VisitsTest, ACastleLordMayWooAFellowRetainerAndFriendshipOpensLettersStudyAndMarriage) {
    const int head = Add(house_, statusDaimyo);
    const int lord = Add(house_, statusCastleLord, {.superior = head, .grade = gradeSamuraiGeneral});
    const int lady = Add(house_, statusRetainer, {.superior = head, .sex = sexFemale, .martialArts = 85});
    RecomputePosts();
    Act(lord);
    SetAffinity(lord, lady, 150);
    VisitMenuEntry e[kVisitMenuEntries];
    // BuildVisitMenu returns the menu height.
    const int h = BuildVisitMenu(e, lady);
    EXPECT_EQ(Actions(e), (std::vector<int>{visitChat, visitGift, visitInviteAsDirectRetainer, visitLetterOfIntroduction,
                                            visitProposeMarriage, visitSpar, visitStudyUnder, visitPersonInfo}));
    // Eight entries at 20 each.
    EXPECT_EQ(h, 8 * 20);
}

// With only 15 action points, every entry whose cost is above 15 must be disabled. The gift, at
// 10, stays enabled and the first entry, chat, does not.
TEST_F(VisitsTest, EntriesBeyondTheActionPointsAreGreyAndTheMenuDrawsAtMostElevenRows) {
    const int a = Add(house_, statusRetainer);
    const int v = Add(house_, statusRetainer, {.martialArts = 90});
    Act(a);
    persons[a].actionPoints = 15;
    VisitMenuEntry e[kVisitMenuEntries];
    BuildVisitMenu(e, v);
    // The loop stops at the zero action that ends the menu. It compares each entry against
    // VisitActionCost rather than against a fixed list.
    for (int i = 0; e[i].action != 0; ++i) EXPECT_EQ(e[i].disabled, VisitActionCost(e[i].action) > 15 ? 1 : 0);
    EXPECT_EQ(e[1].disabled, 0);  // a gift costs 10
    EXPECT_EQ(e[0].disabled, 1);
    // However many entries there are, the returned height never goes past kVisitMenuShownEntries
    // rows.
    EXPECT_LE(BuildVisitMenu(e, v), kVisitMenuShownEntries * kVisitMenuRowHeight);
}

// --- chat and gifts ---

TEST_F(VisitsTest, ChatGainsFallWithFriendshipAndRiseWithTheActorsGifts) {
    // The two actors differ only in what gifted carries: five effect items and a tea utensil.
    const int plain = Add(house_, statusRetainer);
    const int gifted = Add(house_, statusRetainer);
    const int v = Add(house_, statusRetainer);
    for (int e : {37, 73, 97, 146, 11}) GiveEffect(gifted, e);
    // Item 190 lies past the ids 150 to 154 that GiveEffect gives out in this test, so the tea set
    // does not overwrite an effect item.
    const int tea = kFirstEffectItem + 40;
    itemDefs[tea].kind = itemTeaUtensil;
    itemDefs[tea].grade = 1;
    // The fifth effect moves to an extra word so that the tea set is carried.
    personItems[gifted].extraHeld[0] = personItems[gifted].held[4];
    personItems[gifted].held[4] = tea;
    // At each affinity both actors are measured against the same V. The gain falls as affinity
    // rises, for example from 5 to 2 to 1 for the plain actor, and gifted stays above plain in
    // every row.
    struct { int affinity, plainGain, giftedGain; } const rows[] = {{50, 5, 18}, {100, 2, 9}, {150, 1, 4}};
    for (const auto& r : rows) {
        SetAffinity(plain, v, r.affinity);
        SetAffinity(gifted, v, r.affinity);
        Act(plain);
        EXPECT_EQ(ComputeChatGain(v), r.plainGain) << r.affinity;
        Act(gifted);
        EXPECT_EQ(ComputeChatGain(v), r.giftedGain) << r.affinity;
    }
}

// One chat with the lord takes both directions of affinity to 55, raises influence from 0 to 5,
// and costs 20 action points, from 200 to 180.
TEST_F(VisitsTest, AChatWithTheLordRaisesAffinityAndInfluenceAndCostsTwentyPoints) {
    const int head = Add(house_, statusDaimyo);
    const int a = Add(house_, statusRetainer, {.superior = head});
    Act(a);
    persons[a].influence = 0;
    ChatWithPerson(head);
    EXPECT_EQ(affinity[a][head], 55);
    EXPECT_EQ(affinity[head][a], 55);
    EXPECT_EQ(persons[a].influence, 5);
    EXPECT_EQ(persons[a].actionPoints, 180);
}

// A grade 2 weapon priced 600, given to a person with rewardBias 1 at affinity 120, must bring a
// gain of 12.
TEST_F(VisitsTest, AGiftOfPrice600ToARewardLovingFriendBringsTwelve) {
    const int a = Add(house_, statusRetainer);
    const int v = Add(other_, statusRetainer);
    const int item = 20;
    itemDefs[item].kind = itemWeapon;
    itemDefs[item].grade = 2;
    itemDefs[item].price = 600;
    persons[v].rewardBias = 1;
    SetAffinity(a, v, 120);
    Act(a);
    EXPECT_EQ(ComputeGiftGain(v, item), 12);
}

// A gift the actor does not hold does nothing and costs nothing. A held one is found even in
// extraHeld, leaves that word empty, lands in V's first held word, and costs 10 points.
TEST_F(VisitsTest, AGiftLeavesTheGiverAndReachesTheReceiver) {
    const int a = Add(house_, statusRetainer);
    const int v = Add(other_, statusRetainer);
    const int item = 21;
    itemDefs[item].kind = itemWeapon;
    itemDefs[item].grade = 2;
    itemDefs[item].price = 600;
    Act(a);
    GiveGift(v, item);  // he does not have it: nothing happens
    EXPECT_EQ(personItems[v].held[0], 0);
    EXPECT_EQ(persons[a].actionPoints, 200);

    personItems[a].extraHeld[1] = item;
    GiveGift(v, item);
    EXPECT_EQ(personItems[a].extraHeld[1], 0);
    EXPECT_EQ(personItems[v].held[0], item);
    EXPECT_EQ(persons[a].actionPoints, 190);

    // Full hands turn the next gift into half its price, never past the purse.
    for (int32_t& w : personItems[v].held) w = item;
    persons[v].gold = 49900;
    personItems[a].held[0] = item;
    GiveGift(v, item);
    EXPECT_EQ(personItems[a].held[0], 0);
    // Half of 600 is 300. Added to 49900 that would make 50200, but the purse stops at 50000.
    EXPECT_EQ(persons[v].gold, 50000);
}

// The player receives, and his storehouse for the item is already at kStorehouseCap, so the store
// cannot take it.
TEST_F(VisitsTest, AGiftToThePlayerWhoseStoreIsFullGoesToHisHandsOrStaysWithTheGiver) {
    const int a = Add(house_, statusRetainer);
    const int player = Add(other_, statusRetainer);
    const int item = 22;
    itemDefs[item].kind = itemWeapon;
    itemDefs[item].grade = 2;
    itemDefs[item].price = 120;
    storehouse[item] = kStorehouseCap;
    Act(a);
    world_.SetPlayer(player);
    personItems[a].held[0] = item;
    GiveGift(player, item);
    // The gift goes to the player's first held word instead, and the store stays at its cap.
    EXPECT_EQ(personItems[player].held[0], item);
    EXPECT_EQ(storehouse[item], kStorehouseCap);
    // With his hands full as well the giver keeps it.
    for (int32_t& w : personItems[player].held) w = item;
    personItems[a].held[0] = item;
    GiveGift(player, item);
    EXPECT_EQ(personItems[a].held[0], item);
    // The second gift, which fails, costs nothing: the points stay at the 190 left after the
    // first.
    EXPECT_EQ(persons[a].actionPoints, 190);
}

// --- the letter of introduction ---

TEST_F(VisitsTest, ALetterCostsAHundredGoldThatTheWriterReceivesWithinHisPurse) {
    // The actor pays 100 gold, going from 1000 to 900, and 20 points, going from 200 to 180. He
    // holds the letter to x, while the writer's purse only rises to 50000 from 49950.
    const int a = Add(house_, statusRetainer);
    const int v = Add(house_, statusRetainer);
    const int x = Add(other_, statusCastleLord);
    Act(a);
    persons[v].gold = 49950;
    ObtainIntroductionLetter(v, x);
    EXPECT_EQ(persons[a].introductionTo, x);
    // The full fee is paid even when the writer's purse can take only half of it.
    EXPECT_EQ(persons[a].gold, 900);
    EXPECT_EQ(persons[v].gold, 50000);
    EXPECT_EQ(persons[a].actionPoints, 180);
}

// The menu offers a letter only to a purse of a hundred gold, so none is ever
// written for less: asked all the same, the writer refuses and nothing moves.
TEST_F(VisitsTest, ALetterIsOfferedFromAHundredGoldAndNeverWrittenForLess) {
    const int a = Add(house_, statusRetainer);
    const int v = Add(house_, statusRetainer);
    const int x = Add(other_, statusCastleLord);
    SetAffinity(a, v, 80);
    Act(a);
    // Each case gives the actor's gold, and whether the letter entry must appear at that gold.
    struct Case {
        int gold;
        bool offered;
    };
    for (const Case& c : {Case{99, false}, Case{100, true}}) {
        persons[a].gold = c.gold;
        // The letter is cleared each round, so the second round does not see the first one's
        // letter.
        persons[a].introductionTo = 0;
        VisitMenuEntry e[kVisitMenuEntries];
        BuildVisitMenu(e, v);
        const std::vector<int> actions = Actions(e);
        EXPECT_EQ(std::count(actions.begin(), actions.end(), visitLetterOfIntroduction), c.offered ? 1 : 0) << c.gold;
        ObtainIntroductionLetter(v, x);
        EXPECT_EQ(persons[a].introductionTo, c.offered ? x : 0) << c.gold;
        // At 100 gold the full fee is paid and the purse ends at 0. At 99 gold nothing moves.
        EXPECT_EQ(persons[a].gold, c.offered ? 0 : c.gold) << c.gold;
    }
}

// Addressees 0, negative, or past the persons' range give no letter and take no gold.
TEST_F(VisitsTest, AnAddresseeOutsideThePersonsIsNoLetter) {
    const int a = Add(house_, statusRetainer);
    const int v = Add(house_, statusRetainer);
    Act(a);
    for (int bad : {0, -3, 2000, 5000}) {
        ObtainIntroductionLetter(v, bad);
        EXPECT_EQ(persons[a].introductionTo, 0) << bad;
        EXPECT_EQ(persons[a].gold, 1000) << bad;
    }
}

// --- the marriage proposal ---

TEST_F(VisitsTest, PersonFiveRefusesEverySuitorAndAnotherBrideMovesIntoTheSuitorsHouse) {
    // The suitor is a castle lord of samurai general grade.
    const int suitor = Add(house_, statusCastleLord, {.grade = gradeSamuraiGeneral});
    int lady = 0;
    while (lady < 5) lady = Add(0, statusMasterless, {.sex = sexFemale});
    // The loop could step past 5, so this assertion makes sure the lady really is person 5.
    ASSERT_EQ(lady, 5);
    const int away = world_.AddCastle(other_);
    // The bride is masterless, in a castle of the other house.
    const int bride = world_.AddPerson(0, away, statusMasterless, {.sex = sexFemale});
    Act(suitor);
    // The refusal changes nothing on either side, and the suitor's affinity toward person 5 is 50.
    EXPECT_EQ(ProposeMarriage(lady), 0);
    EXPECT_EQ(persons[suitor].spouse, 0);
    EXPECT_EQ(persons[lady].spouse, 0);
    EXPECT_EQ(affinity[suitor][lady], 50);

    // Accepted, the bride becomes the suitor's retainer in house_, living and homed at castle_,
    // with no lending. Affinity is 70 both ways.
    EXPECT_EQ(ProposeMarriage(bride), 1);
    EXPECT_EQ(persons[suitor].spouse, bride);
    EXPECT_EQ(persons[bride].spouse, suitor);
    EXPECT_EQ(persons[bride].superior, suitor);
    EXPECT_EQ(persons[bride].dispatchingMaster, 0);
    EXPECT_EQ(persons[bride].house, house_);
    EXPECT_EQ(persons[bride].status, statusRetainer);
    EXPECT_EQ(persons[bride].location, castle_);
    EXPECT_EQ(persons[bride].homeCastle, castle_);
    EXPECT_EQ(affinity[suitor][bride], 70);
    EXPECT_EQ(affinity[bride][suitor], 70);
}

// --- sparring ---

TEST_F(VisitsTest, WinningABoutWeighsMeritAgainstAPartnerOf75) {
    // The actor's partners are a 60, a 90 with an effect item, and a 60 with another effect item.
    // Merit starts at 100.
    const int a = Add(house_, statusRetainer);
    const int weak = Add(house_, statusRetainer, {.martialArts = 60});
    const int master = Add(house_, statusRetainer, {.martialArts = 90});
    const int weakFencer = Add(house_, statusRetainer, {.martialArts = 60});
    GiveEffect(master, 29);
    GiveEffect(weakFencer, 148);
    Act(a);
    persons[a].martialMerit = 100;
    // Winning against 60 takes 60 - 75 = -15 off merit, leaving 85. It also sets the actor's
    // affinity toward that partner to 60.
    ApplySparringOutcome(weak, 1);
    EXPECT_EQ(persons[a].martialMerit, 100 - 15);
    EXPECT_EQ(affinity[a][weak], 60);
    // The 90 gives 90 - 75 = +15, and his effect item adds another 15, so merit goes from 85 to
    // 115.
    ApplySparringOutcome(master, 1);
    EXPECT_EQ(persons[a].martialMerit, 85 + 15 + 15);
    // The fencer's gift makes up for his weak arm: 60 - 75 + 30.
    ApplySparringOutcome(weakFencer, 1);
    EXPECT_EQ(persons[a].martialMerit, 115 + 15);
    // A lost bout changes no merit here. It sets affinity toward the master to 65.
    ApplySparringOutcome(master, 0);
    EXPECT_EQ(affinity[a][master], 65);
    // Four bouts have cost 120 points, 30 each.
    EXPECT_EQ(persons[a].actionPoints, 200 - 120);
    // A merit too small to pay for the weak partner stops at nothing.
    persons[a].martialMerit = 10;
    ApplySparringOutcome(weak, 1);
    // 10 - 15 would go below zero, so merit stops at 0.
    EXPECT_EQ(persons[a].martialMerit, 0);
}

// --- service ---

TEST_F(VisitsTest, TheServeRequestScoreTurnsPositiveJustAboveNeutralAffinity) {
    // A masterless man with no fame or notoriety asks a retainer, with the difficulty set to
    // advanced.
    const int ronin = Add(0, statusMasterless);
    const int v = Add(house_, statusRetainer);
    persons[ronin].fame = persons[ronin].notoriety = 0;
    gameHeader.difficulty = difficultyAdvanced;
    Act(ronin);
    SetAffinity(ronin, v, 50);
    // At affinity 50 the score is 0. At 51 it turns to 2. A grudge against the asker brings it
    // back to 0.
    EXPECT_EQ(ComputeServeRequestAcceptance(v), 0);
    SetAffinity(ronin, v, 51);
    EXPECT_EQ(ComputeServeRequestAcceptance(v), 2);
    persons[v].grudgeTarget = ronin;
    EXPECT_EQ(ComputeServeRequestAcceptance(v), 0);
}

TEST_F(VisitsTest, AMasterlessManRefusedAtNeutralAffinityOnlyLosesActionPoints) {
    const int ronin = Add(0, statusMasterless);
    const int v = Add(house_, statusRetainer);
    Act(ronin);
    // At neutral affinity the request is refused. The asker stays houseless and loses 20 points.
    EXPECT_EQ(AskToServeVisitedPerson(v), 0);
    EXPECT_EQ(persons[ronin].house, 0);
    EXPECT_EQ(persons[ronin].actionPoints, 180);
}

TEST_F(VisitsTest, ARecommendedSubordinateWithTwoFollowersBringsTheActorInfluence) {
    // The actor serves the head and recommends his own man p to a castle lord. p has two followers
    // with 40 in each of the five traits.
    const int head = Add(house_, statusDaimyo);
    const int lord = Add(house_, statusCastleLord, {.superior = head});
    const int a = Add(house_, statusRetainer, {.superior = head});
    const PersonTraits forty{.leadership = 40, .valor = 40, .intellect = 40, .politics = 40, .martialArts = 40};
    const int p = Add(house_, statusRetainer, {.superior = a});
    PersonTraits f = forty;
    f.superior = p;
    Add(house_, statusRetainer, f);
    Add(house_, statusRetainer, f);
    Act(a);
    persons[a].influence = 0;
    MakeDirectRetainer(lord, p);
    // 250 + 10 + 2 * 60 = 380, with 60 counted once for each follower, and 380 * 65 / 100 = 247.
    EXPECT_EQ(persons[a].influence, (250 + 10 + 2 * 60) * 65 / 100);
    EXPECT_EQ(persons[p].superior, lord);
    // p moves under the lord and takes the lord's home castle.
    EXPECT_EQ(persons[p].homeCastle, persons[lord].homeCastle);
}

TEST_F(VisitsTest, ARecommendedMagistrateKeepsHisDutyWhereverHisNewMasterLives) {
    // One man is given to the head in the same castle. The other goes to a lord whose home is an
    // outpost.
    const int head = Add(house_, statusDaimyo);
    const int outpost = world_.AddCastle(house_);
    const int farLord = world_.AddPerson(house_, outpost, statusCastleLord, {.superior = head});
    const int a = Add(house_, statusRetainer, {.superior = head});
    const int stays = Add(house_, statusRetainer, {.superior = a});
    const int leaves = Add(house_, statusRetainer, {.superior = a});
    persons[stays].duty = persons[leaves].duty = dutyGuard;
    Act(a);
    MakeDirectRetainer(head, stays);
    MakeDirectRetainer(farLord, leaves);
    EXPECT_EQ(persons[stays].duty, dutyGuard);
    EXPECT_EQ(persons[leaves].homeCastle, outpost);
    // Both keep guard duty, including the one whose home castle is now the outpost.
    EXPECT_EQ(persons[leaves].duty, dutyGuard);
}

// A bride who was a magistrate where she lived comes to her husband's castle,
// whose three places of her duty are filled. Of his house, she keeps it: a
// fourth holder of a duty waits for a place. From another house, she brings
// no duty of hers into his.
TEST_F(VisitsTest, ABrideKeepsHerMagistrateDutyOnlyWhenSheStaysInHerHouse) {
    // Each run starts from a new world. The bride comes from the other house in the first run and
    // from the groom's own house in the second.
    for (bool fromOtherHouse : {true, false}) {
        SetUp();
        const int groom = Add(house_, statusDaimyo);
        const int home = world_.AddCastle(fromOtherHouse ? other_ : house_);
        // From the other house, her lord is that house's daimyo. From the groom's house, he is a
        // castle lord serving the groom.
        const int herLord = fromOtherHouse ? world_.AddPerson(other_, home, statusDaimyo)
                                           : world_.AddPerson(house_, home, statusCastleLord, {.superior = groom});
        const int bride = world_.AddPerson(fromOtherHouse ? other_ : house_, home, statusRetainer,
                                           {.superior = herLord, .sex = sexFemale});
        persons[bride].duty = dutyGuard;
        // kMagistratePlaces retainers of the groom, all on guard duty, fill every place in his
        // castle before she arrives.
        for (int k = 0; k < kMagistratePlaces; ++k) persons[Add(house_, statusRetainer, {.superior = groom})].duty = dutyGuard;
        RecomputePosts();
        Act(groom);

        ASSERT_EQ(ProposeMarriage(bride), 1) << fromOtherHouse;
        EXPECT_EQ(persons[bride].homeCastle, castle_) << fromOtherHouse;
        EXPECT_EQ(persons[bride].house, house_) << fromOtherHouse;
        // From her own house she keeps guard even as a fourth holder. From the other house she
        // arrives with no duty.
        EXPECT_EQ(persons[bride].duty, fromOtherHouse ? dutyNone : dutyGuard) << fromOtherHouse;
        EXPECT_EQ(CheckWorldInvariantsMidTurn(), "") << fromOtherHouse;
    }
}

TEST_F(VisitsTest, DirectServiceIsRefusedForTheLordsSpouseAndWhenTheLordIsLikedMore) {
    // The actor is a castle lord. V is a woman retainer of the same head.
    const int head = Add(house_, statusDaimyo);
    const int a = Add(house_, statusCastleLord, {.superior = head});
    const int v = Add(house_, statusRetainer, {.superior = head, .sex = sexFemale});
    Act(a);
    SetAffinity(a, v, 60);
    SetAffinity(head, v, 70);
    // The actor is liked at 60 and the head at 70, so the invitation is refused and V stays the
    // head's.
    EXPECT_EQ(InviteAsDirectRetainer(v), 0);
    EXPECT_EQ(persons[v].superior, head);
    SetAffinity(a, v, 80);
    persons[v].spouse = head;
    // Even at 80, V is refused while she is the head's spouse.
    EXPECT_EQ(InviteAsDirectRetainer(v), 0);
    persons[v].spouse = 0;
    EXPECT_EQ(InviteAsDirectRetainer(v), 1);
    EXPECT_EQ(persons[v].superior, a);
    // Once taken, V's affinity toward the head is 45. The three calls have cost 60 points
    // together, from 200 to 140.
    EXPECT_EQ(affinity[v][head], 45);
    EXPECT_EQ(persons[a].actionPoints, 140);
}

TEST_F(VisitsTest, ChangingMasterSendsAuxiliariesHome) {
    // The actor serves a castle lord and has an auxiliary lent to him by the head.
    const int head = Add(house_, statusDaimyo);
    const int lord = Add(house_, statusCastleLord, {.superior = head});
    const int a = Add(house_, statusRetainer, {.superior = lord});
    const int aux = Add(house_, statusRetainer, {.superior = a});
    persons[aux].dispatchingMaster = head;
    Act(a);
    SetAffinity(a, head, 124);
    // Affinity 124 is one short. 125 is enough to change master to the head.
    EXPECT_EQ(ChangeMaster(head), 0);
    SetAffinity(a, head, 125);
    EXPECT_EQ(ChangeMaster(head), 1);
    EXPECT_EQ(persons[a].superior, head);
    // The auxiliary goes home to his lender, the head, with the lending cleared. The actor's
    // affinity toward his old lord is 25.
    EXPECT_EQ(persons[aux].superior, head);
    EXPECT_EQ(persons[aux].dispatchingMaster, 0);
    EXPECT_EQ(affinity[a][lord], 25);
}

// An auxiliary whose lender died or went masterless this turn has nobody to
// go home to when the man he serves changes master: he loses only his lender
// and stays that man's, living where he now lives. A lender gone over to
// another house takes him there, as the posts would at the month end.
TEST_F(VisitsTest, AnAuxiliaryWhoseLenderHasLeftTheHouseStaysWithTheManHeServes) {
    struct Case {
        // Each case gives how the lender departs and whether the player is the lender or the actor
        // who changes master.
        const char* who;
        TestWorld::Departure how;
        bool playerLends, playerChanges;
    };
    const Case cases[] = {
        {"the lender died", TestWorld::departDied, false, false},
        {"the lender went masterless", TestWorld::departWentMasterless, false, false},
        {"the player lent him and went masterless", TestWorld::departWentMasterless, true, false},
        {"the lender went masterless; the player changes master", TestWorld::departWentMasterless, false, true},
        {"the lender went over", TestWorld::departWentOver, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        // The other house gets a seat and a daimyo, so a lender who goes over has somewhere to go.
        const int otherSeat = world_.AddCastle(other_);
        world_.AddPerson(other_, otherSeat, statusDaimyo);
        const int fort = world_.AddCastle(house_);
        const int head = Add(house_, statusDaimyo);
        const int lord = world_.AddPerson(house_, fort, statusCastleLord, {.superior = head});
        const int a = world_.AddPerson(house_, fort, statusRetainer, {.superior = lord});
        // The actor is added through AddPerson to place him in the fort, so his action points are
        // set by hand here.
        persons[a].actionPoints = 200;
        const int lender = Add(house_, statusRetainer, {.superior = head});
        const int aux = world_.AddPerson(house_, fort, statusRetainer, {.superior = a});
        persons[aux].dispatchingMaster = lender;
        // Player is the lender, or the actor, or nobody.
        world_.SetPlayer(c.playerLends ? lender : c.playerChanges ? a : 0);
        // The other house and its seat are passed with every departure. They matter only when the
        // lender goes over.
        world_.Depart(lender, c.how, other_, otherSeat);
        Act(a);
        SetAffinity(a, head, 125);
        ASSERT_EQ(ChangeMaster(head), 1) << c.who;
        const bool over = c.how == TestWorld::departWentOver;
        const Person& x = persons[aux];
        EXPECT_EQ(x.dispatchingMaster, 0) << c.who;
        EXPECT_EQ(x.house, over ? other_ : house_) << c.who;
        EXPECT_EQ(x.status, statusRetainer) << c.who;
        // A lender who went over takes the auxiliary to the other house and its seat. Otherwise
        // the auxiliary stays the actor's, homed at castle_ where the actor now serves under the
        // head.
        EXPECT_EQ(x.superior, over ? lender : a) << c.who;
        EXPECT_EQ(x.homeCastle, over ? otherSeat : castle_) << c.who;
        EXPECT_EQ(CheckWorldInvariantsMidTurn(), "") << c.who;
    }
}

// --- marriage and the wedding gift ---

TEST_F(VisitsTest, TheWeddingGiftPastAFullStoreGoesToAFreeHandElseGoldAlone) {
    // The player is married and has a friend at affinity 120.
    const int player = Add(house_, statusRetainer);
    const int spouse = Add(house_, statusRetainer, {.sex = sexFemale});
    const int friendId = Add(house_, statusRetainer);
    world_.SetPlayer(player);
    persons[player].spouse = spouse;
    SetAffinity(player, friendId, 120);
    storehouse[110] = kStorehouseCap;  // no draw succeeds in an empty item table: the gift is item 110
    // With 49800 in the purse, the gold rise of this gift ends at the 50000 limit.
    persons[player].gold = 49800;
    // The scene and message need no window: the headless kit is not started, they return at once.
    GiveWeddingGift();
    EXPECT_EQ(storehouse[110], kStorehouseCap);
    // The store is full, so the gift goes to the player's first free held word.
    EXPECT_EQ(personItems[player].held[0], 110);
    EXPECT_EQ(persons[player].gold, 50000);
}

TEST_F(VisitsTest, AWeddingDrawPastTheItemIdsIsAFailedDraw) {
    const int player = Add(house_, statusRetainer);
    const int friendId = Add(house_, statusRetainer);
    world_.SetPlayer(player);
    // This player has no spouse and keeps the 1000 gold from Add.
    SetAffinity(player, friendId, 120);
    // Word 200 of the item table is no item, whatever it holds.
    itemDefs[200].kind = itemWeapon;
    itemDefs[200].grade = 3;
    // Item 200 is defined as a grade 3 weapon, so only its position past the item ids can make the
    // draw fail.
    SeedNextDraw(200, 199);
    GiveWeddingGift();
    // Nothing is stored under 200. Item 110 goes into the store instead, and the gold rises from
    // 1000 to 1500.
    EXPECT_EQ(storehouse[200], 0);
    EXPECT_EQ(storehouse[110], 1);
    EXPECT_EQ(persons[player].gold, 1500);
}

// --- study ---

TEST_F(VisitsTest, LessonAmountsFollowTheGapTheTeachersGiftAndTheBout) {
    // The teacher leads the learner by 20 in both valor and martial arts.
    const int t = Add(house_, statusRetainer, {.valor = 70, .martialArts = 80});
    const int s = Add(house_, statusRetainer, {.valor = 50, .martialArts = 60});
    // Subject 2 with bout 0 gives 35, which is 25 * 140 / 100. This is the same step as the last
    // line without the teacher's effect.
    EXPECT_EQ(ComputeStudyAmount(t, s, 2, 0), 35);
    // Subject 5 in bout mode 1: 45 * 140 / 100 = 63, then 63 * 140 / 100 = 88. Mode 2 scales by 80
    // instead: 36, then 50.
    EXPECT_EQ(ComputeStudyAmount(t, s, 5, 1), (45 * 140 / 100) * 140 / 100);
    EXPECT_EQ(ComputeStudyAmount(t, s, 5, 2), (45 * 80 / 100) * 140 / 100);
    GiveEffect(t, 54);
    // The teacher's effect adds a factor of 125: 25 * 125 / 100 = 31, then 31 * 140 / 100 = 43.
    EXPECT_EQ(ComputeStudyAmount(t, s, 2, 0), (25 * 125 / 100) * 140 / 100);
}

TEST_F(VisitsTest, OnlySkillsTheLearnerLacksAndCanLearnAreOpen) {
    const int t = Add(house_, statusRetainer);
    const int s = Add(house_, statusRetainer);
    // The teacher holds skills 40, 41, 42 and 11. Skill 42 is marked with kUnlearnableDifficulty.
    personSkills[t].skill[0] = 40;
    personSkills[t].skill[1] = 41;
    personSkills[t].skill[2] = 42;
    personSkills[t].skill[3] = 11;
    skillDefs[40].difficulty = 3;
    skillDefs[41].difficulty = 3;
    skillDefs[42].difficulty = kUnlearnableDifficulty;
    // The learner already holds 41 as a secret art.
    personSkills[s].secretArt[4] = 41;
    EXPECT_EQ(IsStudySubjectOpen(t, s, 11), 1);
    EXPECT_EQ(IsStudySubjectOpen(t, s, 12), 0);  // already held
    EXPECT_EQ(IsStudySubjectOpen(t, s, 13), 0);  // never learned
    EXPECT_EQ(IsStudySubjectOpen(t, s, 14), 0);  // the dojo's
    EXPECT_EQ(IsStudySubjectOpen(t, s, 15), 0);  // empty
    EXPECT_EQ(IsStudySubjectOpen(t, s, 2), 0);   // equal valor
}

TEST_F(VisitsTest, AComputerLearnerDoesNotPayYetTheTeacherIsPaid) {
    // No player is set, so the learner is computer-run.
    const int t = Add(house_, statusRetainer, {.valor = 70});
    const int s = Add(house_, statusRetainer, {.valor = 50});
    Act(s);
    StudyWithPerson(t, 2, studyLearning);
    // The learner's gold stays at 1000, while the teacher gains 50. The lesson costs 30 points and
    // raises affinity toward the teacher to 53.
    EXPECT_EQ(persons[s].gold, 1000);
    EXPECT_EQ(persons[t].gold, 1050);
    EXPECT_EQ(persons[s].actionPoints, 170);
    EXPECT_EQ(affinity[s][t], 53);
}

// The fee changes the teacher's record like any other, so his purse stays
// within its 50000 whether he teaches or is taught for.
TEST_F(VisitsTest, ATeachersPurseTakesTheFeeUpToItsLimit) {
    // Both purses start 20 below the 50000 limit.
    const int lord = Add(house_, statusDaimyo, {.valor = 70});
    const int t = Add(house_, statusRetainer, {.superior = lord, .valor = 90});
    persons[lord].gold = persons[t].gold = 49980;
    Act(lord);
    StudyWithPerson(t, 2, studyLearning);
    // The fee lifts the teacher's purse to exactly 50000, not above.
    EXPECT_EQ(persons[t].gold, 50000);
    Act(t);
    StudyWithPerson(lord, 2, studyTeaching);
    // When the roles are turned, the teacher's purse is still at the limit.
    EXPECT_EQ(persons[t].gold, 50000);
}

}  // namespace
