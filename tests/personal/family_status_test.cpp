// The family and status rules: what the menu "人事" offers each status, how
// much a recipient of direct retainers can carry, who may be matched,
// adopted or married and at what price, and what these commands give.
#include "personal/family_status.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "battle/succession.h"
#include "domestic/yoriki.h"
#include "kit/kit.h"
#include "personal/matchmaking.h"
#include "personal/visits.h"
#include "shell/ui_state.h"
#include "tests/domestic/goods_invariant.h"
#include "tests/driver/test_world.h"
#include "widgets/list_screen.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/kinship.h"
#include "world/list_row.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/storehouse.h"
#include "world/world_queries.h"

namespace family_status_test {

using testing_support::CountGoods;
using testing_support::GoodsLedger;
using testing_support::PersonTraits;
using testing_support::TestWorld;

// Each test gets a fresh world: one house with a medium main castle at (10,10), a small outpost at
// (20,20) and a daimyo as its head. The helpers below default to that house and the main castle,
// so a test names only what differs.
class FamilyStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Item definitions are zeroed first so that no kind or grade set by an earlier test
        // reaches these tests; the world itself is rebuilt by assigning a fresh TestWorld.
        std::memset(itemDefs, 0, sizeof itemDefs);
        world_ = TestWorld();
        house_ = world_.AddHouse("鷲尾");
        castle_ = world_.AddCastle(house_, scaleMedium, 10, 10);
        outpost_ = world_.AddCastle(house_, scaleSmall, 20, 20);
        head_ = world_.AddPerson(house_, castle_, statusDaimyo);
        // A fixed seed keeps every random draw in the commands under test the same on each run.
        KitSrand(5);
    }
    // A negative house means the fixture's house, and a castle of zero or less means the main
    // castle, so this helper can never place a person in castle 0. For example,
    // Add(statusRetainer, {}, 0, other) puts him in house other but still at castle_.
    int Add(int status, PersonTraits t = {}, int castle = 0, int house = -1) {
        return world_.AddPerson(house < 0 ? house_ : house, castle > 0 ? castle : castle_, status, t);
    }
    int Child(int father, int mother, int birthYear, int sex = sexMale, int house = -1) {
        // The child serves his father when there is one and otherwise his mother, so Child(q, 0,
        // 1541) is q's retainer. The parent fields are written only after the person exists, and
        // the tests run RebuildKinship once their families are built.
        const int c = Add(statusRetainer, {.superior = father > 0 ? father : mother, .sex = sex, .birthYear = birthYear},
                          0, house);
        persons[c].father = father;
        persons[c].mother = mother;
        return c;
    }
    void Like(int a, int b, int value) {
        // Only the a-to-b direction is written; b's affinity toward a keeps whatever value it had.
        affinity[a][b] = value;
        SyncPersonRelation(a, b);
    }
    void Act(int a) {
        // The person becomes both the player and the acting person, because the candidate lists
        // and commands in these tests are run from that one person's side.
        world_.SetPlayer(a);
        uiState.actingPerson = a;
    }
    // The rows of the family list, with their states, by person.
    int StateOf(const ListRow* rows, int count, int person) {
        // The scan covers only the first count rows, and the first row with the person's id
        // decides. A person with no row yields -99, the same value as kNotListed below.
        for (int i = 0; i < count; ++i)
            if (rows[i].id == person) return rows[i].state;
        return -99;  // not listed
    }

    TestWorld world_;
    int house_ = 0, castle_ = 0, outpost_ = 0, head_ = 0;
    // Filled by BuildFamilyCandidates, whose return value gives the number of leading rows that
    // StateOf then scans.
    ListRow rows_[kPersonListRows];
};

// Must stay equal to the sentinel that StateOf returns for a person who has no row.
const int kNotListed = -99;

// --- the menu ---

struct MenuCase {
    const char* name;
    int status;
    // When true, a female retainer of the same house and castle is made the person's spouse before
    // the menu is read.
    bool married;
    const char* greyed;  // 直臣下し 縁組 養子 婚姻 婚姻願い 養子願い 隠居 下野
};

// Each case gets a house and castle of its own, and masterless people go in house 0, so no case
// shares a lord or castle with another and the status and spouse alone decide the row.
TEST_F(FamilyStatusTest, TheMenuGreysMarriageRequestsRetirementAndGoingRoninByStatus) {
    // For example, an unmarried retainer greys only 隠居 ("00000010"), and marriage adds 婚姻 and 婚姻願い
    // ("00011010"). A daimyo greys 婚姻願い, 養子願い and 下野 whether married or not.
    const MenuCase cases[] = {
        {"masterless", statusMasterless, false, "00000011"},
        {"retainer", statusRetainer, false, "00000010"},
        {"married retainer", statusRetainer, true, "00011010"},
        {"castle lord", statusCastleLord, false, "00000001"},
        {"corps commander", statusCorpsCommander, false, "00000001"},
        {"daimyo", statusDaimyo, false, "00001101"},
        {"married daimyo", statusDaimyo, true, "00011101"},
    };
    for (const MenuCase& c : cases) {
        const int house = c.status == statusMasterless ? 0 : world_.AddHouse();
        const int castle = world_.AddCastle(house);
        const int p = world_.AddPerson(house, castle, c.status);
        if (c.married) persons[p].spouse = world_.AddPerson(house, castle, statusRetainer, {.sex = sexFemale});
        // Each flag becomes one digit, so a failing case prints the whole row of eight in the
        // order of the greyed comment above.
        int32_t greyed[kFamilyMenuEntries];
        GetFamilyStatusMenuAvailability(p, greyed);
        std::string got;
        for (int32_t g : greyed) got += static_cast<char>('0' + g);
        EXPECT_EQ(got, c.greyed) << c.name;
    }
}

// --- handing direct retainers over ---

TEST_F(FamilyStatusTest, ARecipientOfThreeThousandSpendingAThousandCarriesEightHundredMore) {
    // Worked example: k holds a fief of 3000 and already spends 1000. Handing over fiefs of 500
    // and 300 brings his total to 1800, which is confirmable, while 301 makes 1801, which is not,
    // so 1800 is the most this recipient may carry. With no recipient the total is 0 and nothing
    // can be confirmed.
    const int lord = Add(statusCastleLord, {.superior = head_});
    const int k = Add(statusRetainer, {.superior = lord});
    persons[k].fief = 3000;
    persons[k].expenses = 1000;
    const int a = Add(statusRetainer, {.superior = lord});
    const int b = Add(statusRetainer, {.superior = lord});
    struct Case { int fiefA, fiefB, recipient, total, confirmable; };
    const Case cases[] = {
        {500, 300, k, 1800, 1},
        {500, 301, k, 1801, 0},
        {500, 300, 0, 0, 0},
    };
    for (const Case& c : cases) {
        persons[a].fief = c.fiefA;
        persons[b].fief = c.fiefB;
        YorikiOrder order{};
        order.commander = c.recipient;
        order.persons[0] = a;
        order.persons[1] = b;
        // The total is the recipient's present expenses plus the fief of each person in the order:
        // 1000 + 500 + 300 = 1800.
        EXPECT_EQ(ComputeHandOverTotal(order), c.total) << c.fiefB;
        EXPECT_EQ(CanConfirmHandOver(order), c.confirmable) << c.fiefB;
    }
    // An order that names a recipient but no retainers is never confirmable, however much room he
    // has.
    YorikiOrder nobody{};
    nobody.commander = k;
    EXPECT_EQ(CanConfirmHandOver(nobody), 0);

    // Asked all the same, the hand-over the window greys moves nobody: one
    // over the fief's reserve; then the same men within it go.
    uiState.actingPerson = lord;
    // 301 runs first so that the refused grant is seen to leave a and b serving lord. With 300
    // first, both would already serve k and the refusal would prove nothing.
    for (const int fiefB : {301, 300}) {
        persons[b].fief = fiefB;
        YorikiOrder order{};
        order.commander = k;
        order.persons[0] = a;
        order.persons[1] = b;
        // Only the fief that keeps the total at 1800 is granted.
        const int granted = fiefB == 300 ? 1 : 0;
        EXPECT_EQ(GrantDirectRetainer(order), granted) << fiefB;
        EXPECT_EQ(persons[a].superior, granted == 1 ? k : lord) << fiefB;
        EXPECT_EQ(persons[b].superior, granted == 1 ? k : lord) << fiefB;
    }
}

// Recipient k sits at the outpost while the handed-over men live at the main castle. After the
// grant both serve k, lose their agricultural duty and live at the outpost. aidesMan, who serves
// aide and is not in the order, moves there with him.
TEST_F(FamilyStatusTest, HandedOverRetainersServeTheRecipientAtHisCastleAndLeaveThePlayersPosts) {
    const int lord = Add(statusCastleLord, {.superior = head_});
    Act(lord);
    const int k = Add(statusRetainer, {.superior = lord}, outpost_);
    persons[k].fief = 3000;
    const int officer = Add(statusRetainer, {.superior = lord});
    const int aide = Add(statusRetainer, {.superior = lord});
    const int aidesMan = Add(statusRetainer, {.superior = aide});
    for (int p : {officer, aide}) {
        persons[p].fief = 400;
        persons[p].duty = dutyAgriculture;
    }
    // The two men being handed over hold the staff officer and first attendant posts, which the
    // grant must leave empty.
    gameHeader.staffOfficer = officer;
    gameHeader.attendant1 = aide;
    YorikiOrder order{};
    order.commander = k;
    order.persons[0] = officer;
    order.persons[1] = aide;
    const GoodsLedger before = CountGoods();
    EXPECT_EQ(GrantDirectRetainer(order), 1);
    for (int p : {officer, aide}) {
        EXPECT_EQ(persons[p].superior, k);
        EXPECT_EQ(persons[p].duty, dutyNone);
        EXPECT_EQ(persons[p].homeCastle, outpost_);
    }
    EXPECT_EQ(persons[aidesMan].homeCastle, outpost_);
    EXPECT_EQ(gameHeader.staffOfficer, 0);
    EXPECT_EQ(gameHeader.attendant1, 0);
    // k had no expenses set, so after the grant they equal the two fiefs of 400 he now pays, 800,
    // which is the same figure SumSubordinateFiefs gives.
    EXPECT_EQ(persons[k].expenses, SumSubordinateFiefs(k));
    EXPECT_EQ(persons[k].expenses, 800);
    // The grant consumes the order, clearing its recipient and its first slot.
    EXPECT_EQ(order.commander, 0);
    EXPECT_EQ(order.persons[0], 0);
    // The hand-over creates and destroys no gold or items.
    const GoodsLedger after = CountGoods();
    EXPECT_EQ(after.gold, before.gold);
    EXPECT_EQ(after.items, before.items);
}

// --- match-making ---

TEST_F(FamilyStatusTest, AGroomMustBeAnUnmarriedStrangerAndABrideAnUnmarriedKinswoman) {
    // The lord matches his own kin. A groom must be an unmarried man outside his kin, a bride must
    // be an unmarried woman of it, and a daughter is never a groom.
    const int lord = Add(statusCastleLord, {.superior = head_});
    Act(lord);
    const int stranger = Add(statusRetainer, {.superior = lord});
    const int married = Add(statusRetainer, {.superior = lord});
    persons[married].spouse = Add(statusRetainer, {.superior = married, .sex = sexFemale});
    const int son = Child(lord, 0, 1545);
    const int daughter = Child(lord, 0, 1545, sexFemale);
    const int wedDaughter = Child(lord, 0, 1543, sexFemale);
    persons[wedDaughter].spouse = married;
    const int foreignWoman = Add(statusRetainer, {.superior = lord, .sex = sexFemale});
    // Kinship is rebuilt after the fathers are set, so that the son and daughters count as the
    // lord's kin.
    RebuildKinship();
    struct Case { const char* name; int person, side, candidate; };
    const Case cases[] = {
        {"stranger as groom", stranger, makeKinGroom, 1},
        {"married man as groom", married, makeKinGroom, 0},
        {"son as groom", son, makeKinGroom, 0},
        {"daughter as bride", daughter, makeKinBride, 1},
        {"married daughter as bride", wedDaughter, makeKinBride, 0},
        {"unrelated woman as bride", foreignWoman, makeKinBride, 0},
        {"daughter as groom", daughter, makeKinGroom, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(IsMakeKinCandidate(lord, c.person, c.side), c.candidate) << c.name;
    // MakeKin itself refuses a married groom, not only the candidate check.
    EXPECT_EQ(MakeKin(married, daughter), 0);
    const GoodsLedger before = CountGoods();
    EXPECT_EQ(MakeKin(stranger, daughter), 1);
    // After the match the groom is the lord's kin and the bride serves her husband. The lord's
    // affinity toward the groom becomes 70 and the groom's toward the bride 100, and no goods
    // change hands.
    EXPECT_NE(kinship[lord][stranger], kinNone);
    EXPECT_EQ(persons[stranger].spouse, daughter);
    EXPECT_EQ(persons[daughter].spouse, stranger);
    EXPECT_EQ(persons[daughter].superior, stranger);
    EXPECT_EQ(affinity[lord][stranger], 70);
    EXPECT_EQ(affinity[stranger][daughter], 100);
    EXPECT_EQ(CountGoods().gold, before.gold);
    EXPECT_EQ(CountGoods().items, before.items);
}

// --- adoption and marriage ---

TEST_F(FamilyStatusTest, RequestsCostInfluenceByTheFourAbilitiesAndADaughtersAdoptionMore) {
    // For people with default traits, the prices are 500 influence to adopt a son, 800 to adopt a
    // daughter and 1200 to ask for a bride.
    const int son = Add(statusRetainer);
    const int daughter = Add(statusRetainer, {.sex = sexFemale});
    EXPECT_EQ(ComputeAdoptionVoiceCost(son), 500);
    EXPECT_EQ(ComputeAdoptionVoiceCost(daughter), 800);
    EXPECT_EQ(ComputeMarriageVoiceCost(daughter), 1200);
}

// The defaults keep most cases short: a child who holds no castle and is active.
struct AdoptionListCase {
    const char* name;
    int actorBirth;
    int childBirth;
    bool adopted;
    bool otherHouse;
    bool listed;
    bool holdsCastle = false;
    int state = personActive;
};

TEST_F(FamilyStatusTest, OnlyYoungerChildrenUnderSixteenNotYetAdoptedAndFreeToLeaveAreOffered) {
    // The birth years of actor and child decide the age rule. A child born 1545 counts as fifteen
    // here and is listed, one born 1544 counts as sixteen and is not, and a child older than the
    // adopter is never listed.
    const AdoptionListCase cases[] = {
        {"fifteen, younger", 1540, 1545, false, false, true},
        {"sixteen", 1540, 1544, false, false, false},
        {"older than the adopter", 1548, 1547, false, false, false},
        {"already adopted", 1540, 1546, true, false, false},
        {"a retainer of another house", 1540, 1546, false, true, true},
        {"a castle lord of another house", 1540, 1546, false, true, false, true},
        {"not yet of age", 1540, 1550, false, false, true, false, personChild},
        // Out of play in a castle that is gone: nothing brings him back.
        {"out of play", 1540, 1546, false, false, false, false, personAbsent},
    };
    for (const AdoptionListCase& c : cases) {
        // SetUp is called again so that each case starts on a fresh world; the fixture's own SetUp
        // has already run once before the test body.
        SetUp();
        const int other = world_.AddHouse();
        const int lord = Add(statusCastleLord, {.superior = head_});
        const int a = Add(statusRetainer, {.superior = lord, .birthYear = c.actorBirth});
        const int q = Add(statusRetainer, {.superior = lord});
        // The elder son, born 1541, is his father's heir and is sixteen or more in every case, so
        // he is never listed.
        const int heir = Child(q, 0, 1541);  // the elder son stays the parent's heir
        // With otherHouse set, the child belongs to a second house but still serves q.
        const int child = Child(q, 0, c.childBirth, sexMale, c.otherHouse ? other : -1);
        if (c.adopted) persons[child].adoptiveParent = lord;
        persons[child].state = c.state;
        // A castle-holding child gets a castle of the other house, the castle-lord status and that
        // castle's lord field pointing at him, and he is then not offered.
        if (c.holdsCastle) {
            const int held = world_.AddCastle(other);
            persons[child].status = statusCastleLord;
            persons[child].location = persons[child].homeCastle = held;
            castles[held].lord = child;
        }
        // Affinity 100 toward the parent is enough to be offered his children; the next test shows
        // that 99 greys them.
        Like(a, q, 100);
        RebuildKinship();
        Act(a);
        const int count = BuildFamilyCandidates(rows_, familyAdoption);
        EXPECT_EQ(StateOf(rows_, count, child) != kNotListed, c.listed) << c.name;
        EXPECT_EQ(StateOf(rows_, count, heir), kNotListed) << "sixteen or more: " << c.name;
        // Only listed children of another house are adopted here, to check the move from one house
        // to the other.
        if (c.otherHouse && c.listed) {
            // Adopted, he leaves his house for his adoptive parent's, and
            // the duty he worked there with it.
            persons[child].duty = dutyCommerce;
            EXPECT_EQ(AdoptPerson(child, 0), 1) << c.name;
            EXPECT_EQ(persons[child].house, house_) << c.name;
            EXPECT_EQ(persons[child].superior, a) << c.name;
            EXPECT_EQ(persons[child].duty, dutyNone) << c.name;
        }
    }
}

// The actor likes one parent at 100 and the other at 99. The friendly parent's heir and the cool
// parent's son are listed with state 1 and refused by AdoptPerson, while the friendly parent's
// younger son has state 0.
TEST_F(FamilyStatusTest, TheParentsHeirAndTheChildrenOfAParentLikedTooLittleAreListedButGreyed) {
    const int lord = Add(statusCastleLord, {.superior = head_});
    const int a = Add(statusRetainer, {.superior = lord, .birthYear = 1530});
    const int friendly = Add(statusRetainer, {.superior = lord});
    const int cool = Add(statusRetainer, {.superior = lord});
    const int heir = Child(friendly, 0, 1548);
    const int younger = Child(friendly, 0, 1550);
    const int coolsSon = Child(cool, 0, 1549);
    Like(a, friendly, 100);
    Like(a, cool, 99);
    RebuildKinship();
    Act(a);
    // Asserted first, so that the heir's greyed row comes from his heirship and not from a
    // different choice of heir.
    ASSERT_EQ(ChooseHeirAutomatically(friendly), heir);
    const int count = BuildFamilyCandidates(rows_, familyAdoption);
    // There are three rows: the heir, his younger brother and the cool parent's son.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(StateOf(rows_, count, heir), 1);
    EXPECT_EQ(StateOf(rows_, count, younger), 0);
    EXPECT_EQ(StateOf(rows_, count, coolsSon), 1);
    // The command refuses greyed rows as well, and the heir is left with no adoptive parent.
    EXPECT_EQ(AdoptPerson(heir, 0), 0);
    EXPECT_EQ(AdoptPerson(coolsSon, 0), 0);
    EXPECT_EQ(persons[heir].adoptiveParent, 0);
    // For marriage there is no age limit, but only the other sex.
    EXPECT_EQ(BuildFamilyCandidates(rows_, familyMarriage), 0);
}

// The father is dead and the mother lives at the outpost with the children, so the adoption goes
// through her. Her affinity rises from 100 to 120, the dead father's stays at 100, the child's
// toward the actor becomes 70, and the child moves to the actor's house and castle.
TEST_F(FamilyStatusTest, AnAdoptedChildJoinsTheAdoptersHouseholdThroughHisLivingMother) {
    const int lord = Add(statusCastleLord, {.superior = head_});
    const int a = Add(statusRetainer, {.superior = lord, .birthYear = 1530});
    const int father = Add(statusRetainer, {.superior = lord});
    const int mother = Add(statusRetainer, {.superior = lord, .sex = sexFemale}, outpost_);
    const int elder = Child(father, mother, 1546);
    const int child = Child(father, mother, 1550);
    // The children are placed with their mother at the outpost, so that their move to castle_ can
    // be seen.
    persons[elder].homeCastle = persons[elder].location = outpost_;
    persons[child].homeCastle = persons[child].location = outpost_;
    // Death is marked in both the state and the injury fields.
    persons[father].state = personDead;
    persons[father].injury = injuryDead;
    Like(a, mother, 100);
    Like(a, father, 100);
    RebuildKinship();
    Act(a);
    // The influence is set so that any charge would show; it must stay at 900.
    persons[a].influence = 900;
    // FindGivingParent passes over the dead father and returns the mother.
    ASSERT_EQ(FindGivingParent(a, child, familyAdoption), mother);
    const GoodsLedger before = CountGoods();
    EXPECT_EQ(AdoptPerson(child, 0), 1);
    EXPECT_EQ(affinity[a][mother], 120);
    EXPECT_EQ(affinity[a][father], 100);
    EXPECT_EQ(affinity[a][child], 70);
    EXPECT_EQ(persons[child].adoptiveParent, a);
    EXPECT_EQ(persons[child].superior, a);
    EXPECT_EQ(persons[child].house, house_);
    EXPECT_EQ(persons[child].homeCastle, castle_);
    EXPECT_EQ(persons[child].location, castle_);
    EXPECT_NE(kinship[a][child], kinNone);
    EXPECT_EQ(persons[a].influence, 900);  // a plain adoption costs nothing
    EXPECT_EQ(CountGoods().gold, before.gold);
    EXPECT_EQ(CountGoods().items, before.items);
}

// Both parents may give the child: he is offered when either of them would,
// and it is his father who is asked and thanked.
TEST_F(FamilyStatusTest, AChildBothParentsMayGiveIsAskedOfHisFather) {
    const int lord = Add(statusCastleLord, {.superior = head_});
    const int a = Add(statusRetainer, {.superior = lord, .birthYear = 1530});
    const int mother = Add(statusRetainer, {.superior = lord, .sex = sexFemale});
    const int father = Add(statusRetainer, {.superior = lord});
    const int elder = Child(father, mother, 1546);
    const int child = Child(father, mother, 1550);
    Like(a, mother, 99);
    Like(a, father, 100);
    RebuildKinship();
    Act(a);
    // Asserting that the child is not the heir means his state 0 row depends only on his father's
    // affinity of 100. His mother's 99 alone would grey him, and the elder son, as heir, is
    // greyed.
    ASSERT_NE(ChooseHeirAutomatically(father), child);
    const int count = BuildFamilyCandidates(rows_, familyAdoption);
    EXPECT_EQ(StateOf(rows_, count, elder), 1);
    EXPECT_EQ(StateOf(rows_, count, child), 0);
    // The father is the one asked: his affinity rises from 100 to 120 while the mother's stays at
    // 99.
    EXPECT_EQ(AdoptPerson(child, 0), 1);
    EXPECT_EQ(affinity[a][father], 120);
    EXPECT_EQ(affinity[a][mother], 99);
    EXPECT_EQ(persons[child].adoptiveParent, a);
}

// A bride or child the actor serves, however far up his chain of lords, is
// not offered: taken in, she would serve him and the two each other. Nor is
// one he serves only as a lent man: his lender stands between them until he
// dies, and then the two serve each other. Her sister or brother outside the
// chain is offered as before.
TEST_F(FamilyStatusTest, NoBrideOrChildWhomTheActorServesIsOffered) {
    enum Chain { servesHerDirectly, servesHerFather, lentToHer };
    const struct {
        const char* name;
        int mode;
        Chain chain;
    } cases[] = {
        {"a bride he serves, whose father serves her too", familyMarriage, servesHerDirectly},
        {"his lord's daughter, whom his lord serves", familyMarriageRequest, servesHerFather},
        {"his lord's young son, whom his lord serves", familyAdoptionRequest, servesHerFather},
        {"a bride the actor was lent to", familyMarriage, lentToHer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const bool adoption = c.mode == familyAdoptionRequest;
        const int sex = adoption ? sexMale : sexFemale;
        // The chain is built like this: parent serves head, and above, one of his children, is
        // raised to serve head directly while parent is made to serve above, so she stands over
        // her own parent. Her sibling beside still serves parent and lies outside the chain.
        const int parent = Add(statusRetainer, {.superior = head_, .birthYear = 1500});
        Child(parent, 0, 1520);  // the parent's heir
        const int above = Child(parent, 0, 1546, sex);
        const int beside = Child(parent, 0, 1547, sex);
        persons[above].superior = head_;
        persons[parent].superior = above;
        // In servesHerFather the actor serves the parent, who serves above; in the other modes he
        // serves above directly.
        const int a = Add(statusRetainer, {.superior = c.chain == servesHerFather ? parent : above, .birthYear = 1530});
        // Only lentToHer has a lender, who is recorded as the actor's dispatching master.
        const int lender = c.chain == lentToHer ? Add(statusRetainer, {.superior = head_}) : 0;
        persons[a].dispatchingMaster = lender;
        Like(a, parent, 100);
        RebuildKinship();
        RecomputePosts();
        Act(a);
        // The influence is far above any price, so any refusal comes from the chain alone.
        persons[a].influence = 9999;
        ASSERT_EQ(persons[a].dispatchingMaster, lender);
        // With a lender, the chain of lords stops short of above, while the chain of superiors
        // still reaches her.
        ASSERT_EQ(ChainOfLordsReaches(a, above), lender == 0);
        ASSERT_TRUE(ChainOfSuperiorsReaches(a, above));

        const int count = BuildFamilyCandidates(rows_, c.mode);
        EXPECT_EQ(StateOf(rows_, count, above), kNotListed);
        EXPECT_EQ(StateOf(rows_, count, beside), 0);
        EXPECT_EQ(CanTakeChild(a, above, c.mode), 0);
        // The command refuses as well, and above keeps serving head.
        EXPECT_EQ(adoption ? AdoptPerson(above, c.mode) : MarryPerson(above, c.mode == familyMarriageRequest ? 1 : 0), 0);
        EXPECT_EQ(persons[above].superior, head_);
        // After the lender dies and posts are recomputed, the check below makes sure the actor's
        // chain of lords does not lead back to the actor himself.
        if (lender > 0) {
            world_.Depart(lender, TestWorld::departDied);
            RecomputePosts();
        }
        EXPECT_FALSE(ChainOfLordsReaches(a, a));
    }
}

// A bride who holds a castle keeps it: the wedding makes her the player's
// wife, and her post stays hers.
TEST_F(FamilyStatusTest, ABrideWhoHoldsACastleKeepsItAfterTheWedding) {
    // The bride is castle lord of the outpost and serves the head; q is her father and q's elder
    // son his heir, so she can be offered.
    const int lord = Add(statusCastleLord, {.superior = head_});
    const int a = Add(statusRetainer, {.superior = lord});
    const int q = Add(statusRetainer, {.superior = lord});
    Child(q, 0, 1530);  // the parent's heir
    const int bride = world_.AddPerson(house_, outpost_, statusCastleLord,
                                       {.superior = head_, .sex = sexFemale, .birthYear = 1540});
    persons[bride].father = q;
    Like(a, q, 100);
    RebuildKinship();
    // RecomputePosts makes her the outpost's lord, which is asserted before the wedding.
    RecomputePosts();
    Act(a);
    ASSERT_EQ(castles[outpost_].lord, bride);
    ASSERT_EQ(CanTakeChild(a, bride, familyMarriage), 1);
    EXPECT_EQ(MarryPerson(bride, 0), 1);
    EXPECT_EQ(persons[a].spouse, bride);
    EXPECT_EQ(persons[bride].spouse, a);
    // After the wedding her status, her castle and her home all stay as they were.
    EXPECT_EQ(persons[bride].status, statusCastleLord);
    EXPECT_EQ(castles[outpost_].lord, bride);
    EXPECT_EQ(persons[bride].homeCastle, outpost_);
}

// The lord asked is a plain retainer whose son is his heir. The daughter costs 1200 influence, so
// 1199 is refused and leaves the actor unmarried, while 1200 is accepted and spent down to 0.
TEST_F(FamilyStatusTest, AskingTheLordForHisDaughterCostsTheInfluenceShownAndBringsTheFriendsGift) {
    const int lord = Add(statusRetainer, {.superior = head_});
    const int a = Add(statusRetainer, {.superior = lord});
    const int son = Child(lord, 0, 1540);
    const int daughter = Child(lord, 0, 1545, sexFemale);
    const int friendId = Add(statusRetainer, {.superior = head_});
    Like(a, lord, 100);
    // The friend at 150 brings the gift, which adds 500 gold and one item to the world; the
    // actor's affinity toward the lord rises from 100 to 120.
    Like(a, friendId, 150);
    RebuildKinship();
    Act(a);
    ASSERT_EQ(ChooseHeirAutomatically(lord), son);
    persons[a].influence = 1199;
    EXPECT_EQ(CanTakeChild(a, daughter, familyMarriageRequest), 0);
    EXPECT_EQ(MarryPerson(daughter, 1), 0);
    EXPECT_EQ(persons[a].spouse, 0);
    persons[a].influence = 1200;
    const GoodsLedger before = CountGoods();
    EXPECT_EQ(MarryPerson(daughter, 1), 1);
    EXPECT_EQ(persons[a].influence, 0);
    EXPECT_EQ(persons[a].spouse, daughter);
    EXPECT_EQ(persons[daughter].spouse, a);
    EXPECT_EQ(persons[daughter].superior, a);
    EXPECT_EQ(affinity[a][lord], 120);
    const GoodsLedger after = CountGoods();
    EXPECT_EQ(after.gold - before.gold, 500);
    EXPECT_EQ(after.items - before.items, 1);
    // A further daughter is refused because the actor already has a spouse.
    EXPECT_EQ(MarryPerson(Child(lord, 0, 1546, sexFemale), 0), 0);  // married already
}

TEST_F(FamilyStatusTest, TheWeddingGiftComesFromTheBestFriendTiesToTheHigherId) {
    // second is created after first, so he has the higher id. Equal affinities of 130 pick second,
    // 131 against 130 picks first, and 99 toward both finds no friend at all.
    const int p = Add(statusRetainer, {.superior = head_});
    const int first = Add(statusRetainer, {.superior = head_});
    const int second = Add(statusRetainer, {.superior = head_});
    struct Case { int toFirst, toSecond, giver; };
    const Case cases[] = {{130, 130, second}, {131, 130, first}, {99, 99, 0}};
    for (const Case& c : cases) {
        Like(p, first, c.toFirst);
        Like(p, second, c.toSecond);
        EXPECT_EQ(FindWeddingFriend(p), c.giver) << c.toFirst << " " << c.toSecond;
    }
}

}  // namespace family_status_test
