// The home castle and the tea party: who moves with a new home, who may be
// invited, what a host's gifts and utensils are worth to his guests, and the
// party on the headless backend from the personal menu.
#include "personal/home_and_tea.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "combat/engagement.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "strategy/command_menus.h"
#include "tests/domestic/goods_invariant.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "tests/personal/personal_life_fixture.h"
#include "widgets/list_screen.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/engagement_records.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/scene_object.h"

namespace {

using testing_support::CountGoods;
using testing_support::DescribeShownTexts;
using testing_support::GoodsLedger;
using testing_support::HeadlessGame;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::ToUtf8;

const int kTeaBowl = 120;  // a tea utensil of these rows
// The skill row whose progress the tea party raises in these tests; SetUp makes it a special skill
// of difficulty 50.
const int kTeaSkill = 112;

// The personal-life fixture gets a second castle of the same house and two retainers. host_ is the
// acting person who holds the parties, and bystander_ is the player, so parties run under a
// computer host unless a test makes host_ the player.
class HomeAndTeaTest : public testing_support::PersonalLifeTest {
protected:
    void SetUp() override {
        PersonalLifeTest::SetUp();
        other_ = world_.AddCastle(house_, scaleMedium, 300, 200, "鷺沼城");
        host_ = Add(statusRetainer, "真柴", "長政");
        bystander_ = Add(statusRetainer, "柳", "弥助");
        world_.SetPlayer(bystander_);  // the player watches unless a test makes him host
        uiState.actingPerson = host_;
        // Marking the row as a tea utensil lets a host who holds it pass the utensil check.
        itemDefs[kTeaBowl].kind = itemTeaUtensil;
        skillDefs[kTeaSkill].category = categorySpecialSkill;
        skillDefs[kTeaSkill].difficulty = 50;
        KitSrand(5);
    }

    // The names become the texts that the headless tests wait for and click on; a superior of 0
    // leaves the person without one.
    int Add(int status, const char* family = nullptr, const char* given = nullptr, int superior = 0) {
        return AddRetainer({.superior = superior, .familyName = family, .givenName = given}, status);
    }
    void SetAffinity(int a, int b, int value) {
        // Only the a-to-b direction is written, as with Like in the family tests.
        affinity[a][b] = value;
        SyncPersonRelation(a, b);
    }
    // Rows of the guests, ticked as invited.
    void Invite(std::initializer_list<int> guests) {
        // Clearing every row first means that no tick or id from an earlier Invite survives; the
        // guests then fill the rows in the order given.
        std::memset(rows_, 0, sizeof rows_);
        int i = 0;
        for (int g : guests) {
            rows_[i].id = g;
            rows_[i++].ticked = 1;
        }
    }

    int other_ = 0, host_ = 0, bystander_ = 0;
    ListRow rows_[kPersonListRows];
};

// --- the home castle ---

TEST_F(HomeAndTeaTest, ANewHomeCarriesTheWholeChainOfCommandHoweverDeep) {
    // The chain is six deep, each person serving the one before and starting at host_. The
    // stranger and the masterless person share the castle but not the chain, and they must stay
    // put.
    int chain[6] = {host_};
    for (int i = 1; i < 6; ++i) chain[i] = Add(statusRetainer, nullptr, nullptr, chain[i - 1]);
    const int stranger = Add(statusRetainer);
    const int masterless = Add(statusMasterless);
    // The selected castle is the new home that the move uses.
    uiState.selectedCastle = other_;
    SetHomeCastleRecursive(host_);
    for (int p : chain) {
        EXPECT_EQ(persons[p].homeCastle, other_) << p;
        EXPECT_EQ(persons[p].location, other_) << p;
    }
    EXPECT_EQ(persons[stranger].homeCastle, castle_);
    EXPECT_EQ(persons[masterless].homeCastle, castle_);
}

TEST_F(HomeAndTeaTest, ACircleOfSuperiorsReadFromASaveEndsWithEveryoneMovedOnce) {
    // a serves b and b serves a, as a save could hold. The move must still end, with each of the
    // two moved once and host_ untouched.
    const int a = Add(statusRetainer), b = Add(statusRetainer, nullptr, nullptr, a);
    persons[a].superior = b;
    uiState.selectedCastle = other_;
    SetHomeCastleRecursive(a);
    EXPECT_EQ(persons[a].homeCastle, other_);
    EXPECT_EQ(persons[b].homeCastle, other_);
    EXPECT_EQ(persons[host_].homeCastle, castle_);
}

TEST_F(HomeAndTeaTest, TheNamelessOfficerLeadsNobodyToANewHome) {
    // A masterless person has superior 0, so treating 0 as a leader would sweep him along; he must
    // stay.
    const int masterless = Add(statusMasterless);
    uiState.selectedCastle = other_;
    SetHomeCastleRecursive(0);
    EXPECT_EQ(persons[masterless].homeCastle, castle_);
}

// --- who may host and who may come ---

TEST_F(HomeAndTeaTest, TheMissingUtensilIsNamedBeforeGoldAndActionPoints) {
    // The checks come in this order: a missing utensil, then gold below 250, then action points
    // below 50. A host with 250 gold and 50 points passes.
    struct Case {
        bool utensil;
        int gold, points;
        const char* message;  // nullptr: he may host
    } cases[] = {
        {false, 0, 0, "茶器を所持していません。"},
        {true, 249, 0, "金が足りません"},
        {true, 250, 49, "行動力が足りません。"},
        {true, 250, 50, nullptr},
    };
    for (const Case& c : cases) {
        personItems[host_].held[0] = c.utensil ? kTeaBowl : 0;
        persons[host_].gold = c.gold;
        persons[host_].actionPoints = c.points;
        const char* got = CheckTeaPartyHost(host_);
        if (c.message == nullptr) {
            EXPECT_EQ(got, nullptr) << c.gold << " " << c.points;
        } else {
            ASSERT_NE(got, nullptr) << c.message;
            EXPECT_STREQ(got, c.message);
        }
    }
}

// A candidate needs an acquaintance with the host, must be alive and must bear no grudge aimed at
// the host, while a grudge against someone else does not bar him. The host's acquaintance with
// himself is set to show that he never counts as his own guest.
TEST_F(HomeAndTeaTest, OnlyLivingAcquaintancesWithoutAGrudgeAgainstTheHostAreCandidates) {
    const int friendly = Add(statusRetainer), unknown = Add(statusRetainer), resentful = Add(statusRetainer),
              dead = Add(statusRetainer), resentsAnother = Add(statusRetainer);
    for (int x : {friendly, resentful, dead, resentsAnother}) {
        acquaintance[host_][x] = 1;
        SyncPersonRelation(host_, x);
    }
    persons[resentful].grudgeTarget = host_;
    persons[resentsAnother].grudgeTarget = friendly;
    persons[dead].injury = injuryDead;
    acquaintance[host_][host_] = 1;
    ASSERT_EQ(GatherTeaPartyCandidates(rows_, host_), 2);
    EXPECT_EQ(rows_[0].id, friendly);
    EXPECT_EQ(rows_[1].id, resentsAnother);
    (void)unknown;
}

// --- what a guest gains ---

TEST_F(HomeAndTeaTest, AHostOfEveryGiftWithAGradeFiveUtensilHasBaseFifteen) {
    // The four effect numbers stand for the host's gifts. Of his two utensils the higher grade, 5,
    // counts, and together they make a base of 15.
    for (int e : {73, 146, 11, 153}) GiveEffect(host_, e);
    itemDefs[kTeaBowl + 1] = itemDefs[kTeaBowl];
    itemDefs[kTeaBowl].grade = 3;
    itemDefs[kTeaBowl + 1].grade = 5;
    GiveItem(host_, kTeaBowl);
    GiveItem(host_, kTeaBowl + 1);
    EXPECT_EQ(TeaUtensilGrade(host_), 5);
    EXPECT_EQ(ComputeTeaBase(host_), 15);
    const int first = Add(statusRetainer), second = Add(statusRetainer);
    SetAffinity(first, second, 50);
    Invite({first, second});
    // The two guests start at 50. Each TeaWithGuest call adds half the base, 7, to the first
    // guest's affinity toward the second, so two calls give 64, and the two guests become
    // acquainted both ways.
    TeaWithGuest(first, rows_);
    TeaWithGuest(second, rows_);
    EXPECT_EQ(affinity[host_][first], 65);
    EXPECT_EQ(affinity[first][host_], 65);
    EXPECT_EQ(affinity[host_][second], 65);
    EXPECT_EQ(affinity[first][second], 50 + 7 + 7);
    EXPECT_EQ(acquaintance[first][second], 1);
    EXPECT_EQ(acquaintance[second][first], 1);
}

// From the table: the host gains the full base below affinity 100, half from 100 and a quarter
// from 150. Guests gain half the base below 150 and a quarter from 150, and any gain below 2 is
// raised to 2. For example, a base of 3 at guest affinity 50 gives half, which is 1, raised to 2.
TEST_F(HomeAndTeaTest, TheHostsGainShrinksWithFriendshipButNeverBelowTwo) {
    struct Case {
        int utensilGrade, hostAffinity, guestAffinity;
        int hostGain, guestGain;
    } cases[] = {
        {9, 99, 149, 12, 6},   // b 12
        {9, 100, 150, 6, 3},
        {9, 150, 150, 3, 3},
        {0, 50, 50, 3, 2},     // b 3: half of it is too little
        {0, 150, 150, 2, 2},
    };
    const int guest = Add(statusRetainer), other = Add(statusRetainer);
    for (const Case& c : cases) {
        itemDefs[kTeaBowl].grade = c.utensilGrade;
        // Grade 0 means no utensil is held at all.
        personItems[host_].held[0] = c.utensilGrade > 0 ? kTeaBowl : 0;
        SetAffinity(host_, guest, c.hostAffinity);
        SetAffinity(guest, other, c.guestAffinity);
        Invite({guest, other});
        TeaWithGuest(guest, rows_);
        EXPECT_EQ(affinity[host_][guest] - c.hostAffinity, c.hostGain) << c.utensilGrade << " " << c.hostAffinity;
        EXPECT_EQ(affinity[guest][other] - c.guestAffinity, c.guestGain) << c.guestAffinity;
    }
}

// A guest who is the host's superior raises the host's influence by 3, from 100 to 103.
TEST_F(HomeAndTeaTest, ASuperiorAsGuestGivesTheHostInfluence) {
    const int lord = Add(statusCastleLord);
    persons[host_].superior = lord;
    persons[host_].influence = 100;
    Invite({lord});
    TeaWithGuest(lord, rows_);
    EXPECT_EQ(persons[host_].influence, 103);
}

// With the bystander as player, this is a computer host's party. It costs 50 action points (200
// down to 150) and no gold, and the first guest's grudge against the second survives.
TEST_F(HomeAndTeaTest, AComputerHostsPartyLeavesAGrudgeAndChargesOnlyActionPoints) {
    const int first = Add(statusRetainer), second = Add(statusRetainer);
    SetAffinity(first, second, 140);
    persons[first].grudgeTarget = second;
    personItems[host_].held[0] = kTeaBowl;
    Invite({first, second});
    EXPECT_NE(HoldTeaParty(rows_), 0);
    EXPECT_GE(affinity[first][second], 125);
    EXPECT_EQ(persons[first].grudgeTarget, second);
    EXPECT_EQ(persons[host_].gold, 1000);
    EXPECT_EQ(persons[host_].actionPoints, 150);
}

// The host answers for his party once it is over: one called with fewer
// action points than it costs (no caller does so) ends with none, not fewer.
TEST_F(HomeAndTeaTest, AHostShortOfThePartysCostEndsWithNoActionPointsLeft) {
    const int guest = Add(statusRetainer);
    // 30 points against a cost of 50 end at 0, while the party still runs and returns its guest.
    persons[host_].actionPoints = 30;
    Invite({guest});
    EXPECT_EQ(HoldTeaParty(rows_), guest);
    EXPECT_EQ(persons[host_].actionPoints, 0);
}

TEST_F(HomeAndTeaTest, TheTeaCeremonyGrowsUnlessTheMainGuestMastersIt) {
    // When the main guest holds a special skill whose first effect is 153, the host's progress in
    // kTeaSkill stays at 0; with the plain guest it grows.
    const int guest = Add(statusRetainer), master = Add(statusRetainer);
    const int mastery = 40;
    skillDefs[mastery].category = categorySpecialSkill;
    skillDefs[mastery].effect1 = 153;
    personSkills[master].skill[0] = mastery;
    for (int main : {guest, master}) {
        // Progress is reset each round, so the check sees only that round's party.
        skillProgress[host_][kTeaSkill] = 0;
        Invite({main});
        EXPECT_EQ(HoldTeaParty(rows_), main);
        EXPECT_EQ(skillProgress[host_][kTeaSkill] > 0, main == guest) << main;
    }
}

TEST_F(HomeAndTeaTest, NoGuestCostsNothingAndAComputerHostPaysNoFee) {
    personItems[host_].held[0] = kTeaBowl;
    const int guest = Add(statusRetainer);
    acquaintance[host_][guest] = 1;
    SyncPersonRelation(host_, guest);
    Invite({});
    // With nobody invited, the party returns 0 and charges no points.
    EXPECT_EQ(HoldTeaParty(rows_), 0);
    EXPECT_EQ(persons[host_].actionPoints, 200);
    HostComputerTeaParty();  // his only acquaintance is invited
    EXPECT_EQ(persons[host_].actionPoints, 150);
    EXPECT_EQ(persons[host_].gold, 1000);
    EXPECT_GT(affinity[host_][guest], 50);
}

// --- on the headless backend ---

TEST_F(HomeAndTeaTest, TheHomeEntryOfTheMasterlessPlayerAsksAndMovesHisFollowers) {
    // The masterless player stands at castle_ with his home at other_, and a follower lives at
    // other_. Choosing 本所在 and confirming moves both homes to castle_, brings the follower there
    // and charges no action points.
    const int ronin = world_.AddPerson(0, castle_, statusMasterless, {.familyName = "霧島", .givenName = "十兵衛"});
    const int follower = world_.AddPerson(0, other_, statusMasterless, {.superior = ronin});
    persons[ronin].actionPoints = 100;
    persons[ronin].homeCastle = other_;
    world_.SetPlayer(ronin);
    uiState.actingPerson = ronin;
    // The script opens the entry, confirms it, waits for the menu to come back and then
    // right-clicks to leave it.
    ScreenScript script;
    script.Click("本所在")
        .WaitText("この場所を本所在地にしますか？")
        .Frames(3)
        .Click("はい")
        .Frames(3)
        .WaitText("本所在")
        .Frames(3)
        .ClickAt(320, 240, 1);
    RunUnderScript(script, [] { RunPersonalMenu(); });
    EXPECT_EQ(persons[ronin].homeCastle, castle_);
    EXPECT_EQ(persons[follower].homeCastle, castle_);
    EXPECT_EQ(persons[follower].location, castle_);
    EXPECT_EQ(persons[ronin].actionPoints, 100);
}

// When the player is the host, the party charges the fee and 50 action points, ends the first
// guest's grudge and leaves the two guests acquainted.
TEST_F(HomeAndTeaTest, ThePlayersPartyFromThePersonalMenuPaysItsFeeAndEndsAGrudge) {
    const int first = Add(statusRetainer, "葛城", "数馬"), second = Add(statusRetainer, "朝霧", "左近");
    for (int g : {first, second}) {
        acquaintance[host_][g] = 1;
        SyncPersonRelation(host_, g);
    }
    SetAffinity(first, second, 140);
    persons[first].grudgeTarget = second;
    personItems[host_].held[0] = kTeaBowl;
    world_.SetPlayer(host_);
    const GoodsLedger before = CountGoods();
    ScreenScript script;
    script.Click("茶会")
        .WaitText("葛城数馬")
        .Frames(3)
        .Click("葛城数馬")
        .Frames(3)
        .Click("朝霧左近")
        .Frames(3)
        .Click("決定")
        .WaitText("招待客と招待客同士が友好を深めました。", 3000)
        .PressKey(kReturnScan)
        .WaitText("茶会", 3000)
        .Frames(3)
        .ClickAt(320, 240, 1);
    RunUnderScript(script, [] { RunPersonalMenu(); });
    // CountGoods sums the gold of the whole world, so the fee is removed from the world rather
    // than passed to another person.
    EXPECT_EQ(CountGoods().gold - before.gold, -kTeaPartyFee);
    EXPECT_EQ(persons[host_].actionPoints, 150);
    EXPECT_EQ(persons[first].grudgeTarget, 0);
    EXPECT_EQ(acquaintance[first][second], 1);
}

// The party's talk and a grudge ended over tea stand the first-named on the
// right: the main guest before the host, the reconciled guest before him.
TEST_F(HomeAndTeaTest, TheGuestOfATeaTalkStandsOnTheRightOfTheHost) {
    const int main = Add(statusRetainer), first = Add(statusRetainer), second = Add(statusRetainer);
    SetAffinity(first, second, 140);
    persons[first].grudgeTarget = second;
    world_.SetPlayer(host_);
    struct Case {
        const char* what;
        std::function<void()> tea;
        int right;
    };
    const Case cases[] = {
        {"the party: the main guest and the host", [&] {
             Invite({main});
             HoldTeaParty(rows_);
         }, main},
        {"a grudge ended: the guest and the host", [&] {
             Invite({first, second});
             TeaWithGuest(first, rows_);
         }, first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pair shown during the tea is captured as the tea returns through WatchPair. The
        // first-named person must stand on the right, at x 331.
        testing_support::PairWatch watch;
        testing_support::RunReturningThrough(c.tea, [&watch] { testing_support::WatchPair(&watch); });
        EXPECT_EQ(watch.rightPerson, c.right);
        EXPECT_EQ(watch.rightX, 331);
    }
    EXPECT_EQ(persons[first].grudgeTarget, 0);
}

// The tea party's scenes beat by beat: the cups set out with their sound,
// the main guest on the right answering his host; a guest reconciled at the
// party speaking from the right to his host.
TEST_F(HomeAndTeaTest, EveryTeaSceneGoesBeatByBeat) {
    using testing_support::ClosePairBeats;
    using testing_support::LeftSays;
    using testing_support::RightSays;
    const int main = Add(statusRetainer), first = Add(statusRetainer), second = Add(statusRetainer);
    struct Case {
        const char* what;
        int host, player;
        std::function<void()> party;
        std::vector<std::string> beats;
    };
    const Case cases[] = {
        {"the player's party", host_, host_, [&] {
             Invite({main});
             HoldTeaParty(rows_);
         },
         testing_support::Join({{testing_support::SoundBeat(44)}, ClosePairBeats(1, main, host_),
                                {LeftSays(host_, 321), RightSays(main, 322)}})},
        {"the player invited as the main guest", host_, bystander_, [&] {
             Invite({main, bystander_});
             HoldTeaParty(rows_);
         },
         testing_support::Join({{testing_support::SoundBeat(44)}, ClosePairBeats(1, bystander_, host_),
                                {LeftSays(host_, 321), RightSays(bystander_, 322)}})},
        {"a grudge ended at the player's party", host_, host_, [&] {
             SetAffinity(first, second, 140);
             persons[first].grudgeTarget = second;
             Invite({first, second});
             TeaWithGuest(first, rows_);
         },
         testing_support::Join({ClosePairBeats(1, first, host_), {RightSays(first, 947)}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets its own player and host, because the invited-player case differs from the
        // first only in who the player is.
        world_.SetPlayer(c.player);
        uiState.actingPerson = c.host;
        testing_support::HearSoundEffects();
        // The host's words to a player he invites come before the theatre.
        int frame = 0, hostNamed = -1;
        const testing_support::SceneLog log = testing_support::RecordScene(c.party, [&] {
            ++frame;
            if (hostNamed < 0 && HeadlessFindText("真") != nullptr) hostNamed = frame;  // his name, unit by unit
        });
        testing_support::ExpectBeats(log, testing_support::kAllBeats, c.beats);
        // Only when the player is a guest must the host's words come first: every backdrop entry
        // has to be logged after the frame where the host's name first showed.
        if (c.player == bystander_) {
            ASSERT_GT(hostNamed, 0);
            for (const testing_support::SceneLogEntry& e : log.entries) {
                if (e.kind == testing_support::SceneLogEntry::kBackdrop) {
                    EXPECT_LT(hostNamed, e.frame);
                }
            }
        }
    }
    EXPECT_EQ(persons[first].grudgeTarget, 0);
}

// Right-clicking away from the guest list leaves without spending gold or action points.
TEST_F(HomeAndTeaTest, LeavingTheGuestListCostsNothing) {
    const int guest = Add(statusRetainer, "葛城", "数馬");
    acquaintance[host_][guest] = 1;
    SyncPersonRelation(host_, guest);
    personItems[host_].held[0] = kTeaBowl;
    world_.SetPlayer(host_);
    ScreenScript script;
    script.WaitText("葛城数馬").Frames(3).ClickAt(320, 240, 1);
    RunUnderScript(script, [] { RunTeaParty(); });
    EXPECT_EQ(persons[host_].gold, 1000);
    EXPECT_EQ(persons[host_].actionPoints, 200);
}

// On the sample world: a masterless person of the first scenario opens the
// home, tea party and dojo entries of his personal menu and backs out.
TEST(PersonalLifeOnTheSampleWorld, TheHomeTeaAndDojoEntriesOpenTheirScreens) {
    // The test picks the first active masterless person with no superior who stands in a castle on
    // the map, and the first tea utensil of grade above 0, so that the tea entry opens its screen.
    HeadlessGame game;
    ASSERT_EQ(testing_support::LoadSampleScenario(1), 0) << "the sample world is not built in " << TORVANE_SAMPLE_WORLD_DIR;
    int player = 0;
    for (int id = 1; id < personLimit && player == 0; ++id) {
        const Person& p = persons[id];
        if (p.state == personActive && p.status == statusMasterless && p.superior == 0 && IsCastleOnMap(p.location))
            player = id;
    }
    ASSERT_GT(player, 0) << "no masterless person of scenario 1 stands in a castle";
    int utensil = 0;
    for (int item = 1; item < kItemSlots && utensil == 0; ++item)
        if (itemDefs[item].kind == itemTeaUtensil && itemDefs[item].grade > 0) utensil = item;
    ASSERT_GT(utensil, 0) << "the sample world has no tea utensil";
    gameHeader.playerPerson = player;
    gameHeader.phase = phasePersonal;
    uiState.actingPerson = player;
    uiState.selectedCastle = persons[player].location;
    uiState.mainState = GameState::strategyTurn;
    Person& me = persons[player];
    // 400 points, 1000 gold and the utensil keep each entry from being refused before its screen
    // shows.
    me.actionPoints = 400;
    me.gold = 1000;
    personItems[player].held[0] = utensil;
    const int home = me.homeCastle;
    struct Entry {
        const char* label;
        const char* shown;  // the screen's first text
        const char* leave;  // clicked to leave it, nullptr: a right click
    } entries[] = {
        {"本所在", "この場所を本所在地にしますか？", "いいえ"},
        {"茶会", "姓名", nullptr},
        {"道場", "雑談", nullptr},
    };
    for (const Entry& e : entries) {
        ScreenScript script;
        // For each entry, the script opens it, waits for its first text, leaves by its button or
        // by a right click, then waits for the menu's 茶会 label and right-clicks out of the menu.
        script.Click(e.label).WaitText(e.shown, 2000).Frames(3);
        if (e.leave != nullptr) script.Click(e.leave);
        else script.ClickAt(320, 400, 1);
        script.WaitText("茶会", 2000).Frames(3).ClickAt(320, 400, 1);
        RunUnderScript(script, [] { RunPersonalMenu(); });
        EXPECT_EQ(uiState.quitFlag, 0) << ToUtf8(e.label);
    }
    // Backing out of all three screens changes neither the home nor the gold nor the action
    // points.
    EXPECT_EQ(me.homeCastle, home);
    EXPECT_EQ(me.gold, 1000);
    EXPECT_EQ(me.actionPoints, 400);
}

}  // namespace
