// The yoriki and corps menus and the screens they open: which entries each
// rank may use, the player's own answers to his lord's orders, the corps'
// policy taking effect on the screen's close, the influence a request needs;
// and every entry of the organisation commands opened from its menu on the
// sample world.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "domestic/castle_lords.h"
#include "domestic/corps.h"
#include "domestic/yoriki.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "strategy/command_menus.h"
#include "strategy/system_menu.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace organisation_screens_test {

using testing_support::ColourOfText;
using testing_support::DescribeShownTexts;
using testing_support::HeadlessGame;
using testing_support::kGreyColour;
using testing_support::kInkColour;
using testing_support::kScanX;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;

const char* const kYorikiLabels[kYorikiMenuEntries] = {"与力付属", "与力帰還", "与力付属願い", "与力戻し", "帰還願い"};
const char* const kCorpsLabels[kCorpsMenuEntries] = {"新規軍団", "既存軍団",   "城主任命",     "城主移転",    "城主解任",
                                                      "城追加願い", "城返上", "居城変更願い", "城主任命願い"};

// Opens the menu and reads the colour of each entry, the first at (x, y) and
// the others 20 pixels apart, once its last entry shows; a right click away
// from it closes it.
template <int N>
void ReadMenuColours(void (*runMenu)(), const char* const (&labels)[N], int x, int y, int (&colours)[N]) {
    ScreenScript script;
    script.WaitText(labels[N - 1]).MoveTo(600, 450).Frames(2).Do([&] {
        for (int e = 0; e < N; ++e) colours[e] = ColourOfText(labels[e], x, y + 20 * e);
    });
    script.ClickAt(600, 450, 1);
    RunUnderScript(script, runMenu);
}

// The lent man asks to go back to his lender, and the menu closes.
void AskToReturn(ScreenScript& script) {
    script.WaitText("帰還願い").Frames(3).Click("帰還願い").WaitText("はい").Frames(2).Click("はい");
    script.WaitText("帰還しました。").Frames(2).ClickAt(320, 400);
    script.WaitText("帰還願い").Frames(3).ClickAt(600, 450, 1);
}

// The corps' commander gives the named castle back to direct rule (城返上),
// and the choice and the menu close.
void GiveCastleBack(ScreenScript& script, const char* castle) {
    script.WaitText("城返上").Frames(3).Click("城返上").Frames(5).PressKey(kScanX);
    script.WaitText(castle).Frames(2).Click(castle).WaitText("この城を返上しますか？").Frames(2).Click("はい");
    script.WaitText("表示項目(Z)").Frames(2).ClickAt(600, 300, 1);
    script.WaitText("城返上").Frames(3).ClickAt(600, 450, 1);
}

// On the corps' screen the head ticks the named castle to be ruled directly
// (城返上), and the screen closes.
void TakeCastleBack(ScreenScript& script, const char* castle) {
    script.WaitText("城返上").Frames(3).Click("城返上").Frames(5).PressKey(kScanX);
    script.WaitText(castle).Frames(2).Click(castle).Frames(5).ClickAt(600, 300, 1);
    script.WaitText("選択した城を直轄にしますか？").Frames(2).Click("はい");
    script.WaitText("居城変更").Frames(3).ClickAt(600, 450, 1);
}

// The lender calls the named man back, and the menus close.
void RecallYoriki(ScreenScript& script, const char* name) {
    script.WaitText("与力帰還").Frames(3).Click("与力帰還").WaitText("対象").Frames(3).Click("対象");
    script.WaitText(name).Frames(3).Click(name).WaitText("付属先").Frames(3).Click("決定");
    script.WaitText("帰還させました。").Frames(2).ClickAt(320, 400);
    script.Frames(5).ClickAt(600, 450, 1).WaitText("与力帰還").Frames(3).ClickAt(600, 450, 1);
}

// A daimyo's realm: his castle, a corps of two castles (its commander's and a
// lord's), a lordless castle ruled directly, a huge castle with its own lord,
// and a retainer of the daimyo. Who the player is, each test says.
class OrganisationScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessSetRasterizing(0);
        settings.windowed = 1;
        settings.soundEffectsOff = 1;
        house_ = world_.AddHouse("鷲尾");
        capital_ = world_.AddCastle(house_, scaleLarge, 100, 100, "鷲尾城");
        corpsSeat_ = world_.AddCastle(house_, scaleMedium, 300, 100, "岩戸城");
        corpsCastle_ = world_.AddCastle(house_, scaleSmall, 350, 150, "雁ヶ城");
        lordless_ = world_.AddCastle(house_, scaleSmall, 100, 300, "霞城");
        huge_ = world_.AddCastle(house_, scaleHuge, 300, 300, "大槻城");
        daimyo_ = world_.AddPerson(house_, capital_, statusDaimyo, {.familyName = "鷲尾", .givenName = "元春"});
        commander_ = world_.AddPerson(house_, corpsSeat_, statusCorpsCommander,
                                      {.superior = daimyo_, .familyName = "榊", .givenName = "忠勝"});
        world_.AssignCorps(corpsSeat_, commander_);
        world_.AssignCorps(corpsCastle_, commander_);
        corpsLord_ = world_.AddPerson(house_, corpsCastle_, statusCastleLord,
                                      {.superior = commander_, .familyName = "桐生", .givenName = "隼人"});
        persons[corpsLord_].dispatchingMaster = daimyo_;
        hugeLord_ = world_.AddPerson(house_, huge_, statusCastleLord,
                                     {.superior = daimyo_, .familyName = "楢崎", .givenName = "兵庫"});
        retainer_ = world_.AddPerson(house_, capital_, statusRetainer,
                                     {.superior = daimyo_, .familyName = "柳", .givenName = "弥助"});
        for (int c = capital_; c <= huge_; ++c) castleKnowledge[house_][c] = kFullyKnown;
        uiState.mainState = GameState::strategyTurn;
        uiState.actingPerson = daimyo_;
    }
    void Play(int person) {
        world_.SetPlayer(person);
        uiState.actingPerson = person;
    }

    HeadlessGame game_;
    TestWorld world_;
    int house_ = 0, capital_ = 0, corpsSeat_ = 0, corpsCastle_ = 0, lordless_ = 0, huge_ = 0;
    int daimyo_ = 0, commander_ = 0, corpsLord_ = 0, hugeLord_ = 0, retainer_ = 0;
};

TEST_F(OrganisationScreensTest, ADaimyoSeesOnlyTheFirstTwoYorikiEntriesActive) {
    Play(daimyo_);
    int colours[kYorikiMenuEntries] = {};
    ReadMenuColours(RunYorikiMenu, kYorikiLabels, 270, 192, colours);
    const int expected[kYorikiMenuEntries] = {kInkColour, kInkColour, kGreyColour, kGreyColour, kGreyColour};
    for (int e = 0; e < kYorikiMenuEntries; ++e) EXPECT_EQ(colours[e], expected[e]) << e << DescribeShownTexts();
}

TEST_F(OrganisationScreensTest, TheCorpsMenuGreysByRank) {
    struct Case {
        const char* who;
        int person;
        bool active[kCorpsMenuEntries];
    } cases[] = {
        {"daimyo", daimyo_, {true, true, true, true, true, false, false, false, false}},
        {"corps commander", commander_, {false, false, true, true, true, true, true, false, false}},
        {"castle lord", hugeLord_, {false, false, false, false, false, false, false, true, false}},
        {"retainer", retainer_, {false, false, false, false, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        Play(c.person);
        int colours[kCorpsMenuEntries] = {};
        ReadMenuColours(RunCorpsMenu, kCorpsLabels, 260, 147, colours);
        for (int e = 0; e < kCorpsMenuEntries; ++e)
            EXPECT_EQ(colours[e], c.active[e] ? kInkColour : kGreyColour) << c.who << " " << kCorpsLabels[e];
    }
}

// A new corps is chosen from the daimyo's own castles: another house's castle
// is not in the choice at all, not even greyed.
TEST_F(OrganisationScreensTest, ANewCorpsIsChosenAmongTheHousesOwnCastlesOnly) {
    Play(daimyo_);
    const int other = world_.AddHouse("白鷺");
    const int foreign = world_.AddCastle(other, scaleMedium, 500, 300, "白鷺城");
    world_.AddPerson(other, foreign, statusCastleLord, {.familyName = "白鷺", .givenName = "定光"});
    castleKnowledge[house_][foreign] = kFullyKnown;
    bool ownListed = false, foreignListed = true;
    ScreenScript script;
    script.WaitText("新規軍団").Frames(3).Click("新規軍団").Frames(5).PressKey(kScanX).WaitText("大槻城").Frames(2)
        .Do([&] {
            ownListed = HeadlessFindText("霞城") != nullptr;
            foreignListed = HeadlessFindText("白鷺城") != nullptr;
        });
    for (int click = 0; click < 2; ++click) script.Frames(5).ClickAt(320, 470, 1);
    RunUnderScript(script, [] { RunCorpsMenu(); });
    EXPECT_TRUE(ownListed) << "a castle of the house without a lord is listed, greyed";
    EXPECT_FALSE(foreignListed);
}

// Only a yoriki is ever sent back: the recall lists the men the daimyo lent,
// the commander's list of men to give back holds those lent to him, and
// neither offers a man who serves where he always has, not even to a
// commander whose lord is nobody (a man lent by nobody is a man never lent).
TEST_F(OrganisationScreensTest, OnlyAYorikiIsOfferedForAReturn) {
    const int ownMan = world_.AddPerson(house_, corpsSeat_, statusRetainer,
                                        {.superior = commander_, .familyName = "萩", .givenName = "小弥太"});
    struct Case {
        const char* what;
        int player;
        const char* entry;
        const char* item;  // the entry window's item that opens the list, nullptr: it opens at once
        int backOuts;
        int commandersLord;
        bool yorikiOffered;
    };
    const Case cases[] = {
        {"the daimyo recalls", daimyo_, "与力帰還", "対象", 2, daimyo_, true},
        {"the commander gives back", commander_, "与力戻し", nullptr, 1, daimyo_, true},
        {"a commander serving nobody gives back", commander_, "与力戻し", nullptr, 1, 0, false},
    };
    for (const Case& k : cases) {
        persons[commander_].superior = k.commandersLord;
        Play(k.player);
        bool yorikiListed = false, othersListed = true;
        ScreenScript script;
        script.WaitText(k.entry).Frames(3).Click(k.entry);
        if (k.item != nullptr) script.WaitText(k.item).Frames(3).Click(k.item);
        script.WaitText("表示項目(Z)").Frames(2).Do([&] {
            yorikiListed = HeadlessFindText("桐生隼人") != nullptr;
            othersListed = HeadlessFindText("柳弥助") != nullptr || HeadlessFindText(fullNames[ownMan]) != nullptr;
        });
        script.Frames(3).ClickAt(600, 300, 1);
        for (int b = 0; b < k.backOuts; ++b) script.Frames(5).ClickAt(600, 450, 1);
        RunUnderScript(script, [] { RunYorikiMenu(); });
        EXPECT_EQ(yorikiListed, k.yorikiOffered) << k.what;
        EXPECT_FALSE(othersListed) << k.what;
        EXPECT_EQ(persons[ownMan].superior, commander_) << k.what;
        EXPECT_EQ(persons[corpsLord_].dispatchingMaster, daimyo_) << k.what << ": nobody picked, nobody sent back";
    }
}

TEST_F(OrganisationScreensTest, TheCorpsPolicyReachesItsCastlesOnlyWhenTheScreenCloses) {
    Play(daimyo_);
    castles[corpsSeat_].policy = policyManual;
    castles[corpsCastle_].policy = policyTransport;
    int seatWhileOpen = -1, castleWhileOpen = -1;
    ScreenScript script;
    script.WaitText("自由").Frames(2).Click("方針変更").WaitText("防衛").Frames(2).Do([&] {
        seatWhileOpen = castles[corpsSeat_].policy;
        castleWhileOpen = castles[corpsCastle_].policy;
    });
    script.ClickAt(600, 450, 1);
    RunUnderScript(script, [this] { RunCorpsScreen(commander_); });
    EXPECT_EQ(seatWhileOpen, policyDefend);
    EXPECT_EQ(castleWhileOpen, policyTransport);
    EXPECT_EQ(castles[corpsSeat_].policy, policyDefend);
    EXPECT_EQ(castles[corpsCastle_].policy, policyDefend);
    EXPECT_EQ(castles[capital_].policy, policyManual);
}

TEST_F(OrganisationScreensTest, ThePlayerRefusingToGoAsYorikiIsSkippedAndTheOthersGo) {
    world_.SetPlayer(retainer_);
    uiState.actingPerson = daimyo_;
    const int other = world_.AddPerson(house_, capital_, statusRetainer, {.superior = daimyo_});
    YorikiOrder order{};
    order.commander = commander_;
    order.persons[0] = retainer_;
    order.persons[1] = other;
    ScreenScript script;
    script.WaitText("与力命令を受けますか？", 600).Frames(2).Click("いいえ").Frames(5);
    RunUnderScript(script, [&order] { DispatchYoriki(order, 0); });
    EXPECT_EQ(persons[retainer_].superior, daimyo_);
    EXPECT_EQ(persons[retainer_].dispatchingMaster, 0);
    EXPECT_EQ(persons[other].superior, commander_);
    EXPECT_EQ(persons[other].homeCastle, corpsSeat_);
    EXPECT_EQ(gameHeader.lordOrderCooldown, 12);
}

// The player lending two of his men is told of the first by name, "等" for
// the other.
TEST_F(OrganisationScreensTest, ThePlayerLendingTwoMenIsToldOfTheFirstAndTheRest) {
    Play(daimyo_);
    const int other = world_.AddPerson(house_, capital_, statusRetainer, {.superior = daimyo_});
    YorikiOrder order{};
    order.commander = commander_;
    order.persons[0] = retainer_;
    order.persons[1] = other;
    ScreenScript script;
    script.WaitText("柳弥助等を与力として派遣しました。", 600).Frames(2).ClickAt(320, 400);
    RunUnderScript(script, [&order] { DispatchYoriki(order, 0); });
    EXPECT_TRUE(script.Finished()) << script.Failure();
    for (int p : {retainer_, other}) {
        EXPECT_EQ(persons[p].superior, commander_) << p;
        EXPECT_EQ(persons[p].dispatchingMaster, daimyo_) << p;
    }
    EXPECT_EQ(order.persons[0], 0) << "the order is cleared";
}

TEST_F(OrganisationScreensTest, AnOrderedMoveThePlayerRefusesChangesOnlyTheCooldownAndHisLordsLiking) {
    world_.SetPlayer(hugeLord_);
    uiState.actingPerson = daimyo_;
    castles[huge_].gold = 5000;
    castles[lordless_].gold = 10;
    ScreenScript script;
    script.WaitTextContaining("様より書状です。「居城を霞城に変更せよ」との事。").Frames(3).ClickAt(320, 400);
    script.WaitText("命令に従い居城を移転しますか？").Frames(2).Click("いいえ");
    RunUnderScript(script, [this] { ExchangeCastleResidences(lordless_, huge_); });
    EXPECT_EQ(castles[huge_].lord, hugeLord_);
    EXPECT_EQ(castles[huge_].gold, 5000);
    EXPECT_EQ(persons[hugeLord_].homeCastle, huge_);
    EXPECT_EQ(gameHeader.lordOrderCooldown, 12);
    EXPECT_EQ(affinity[daimyo_][hugeLord_], 40);
    EXPECT_EQ(affinity[hugeLord_][daimyo_], 40);
}

TEST_F(OrganisationScreensTest, ALordshipRequestNeedsTheWholePriceAndExactlyItIsEnough) {
    Play(retainer_);
    persons[retainer_].influence = 2499;  // the small castle's price is 2500
    int colourShort = -1, colourExact = -1;
    ScreenScript script;
    script.WaitText("必要発言力").Frames(2).Click("対象城").Frames(5).PressKey(kScanX).WaitText("霞城").Frames(2)
        .Click("霞城").WaitText("必要発言力").MoveTo(600, 450).Frames(2)
        .Do([&] {
            colourShort = ColourOfText("決定", 230, 257);
            persons[retainer_].influence = 2500;
        })
        .Frames(2)
        .Do([&] { colourExact = ColourOfText("決定", 230, 257); })
        .ClickAt(235, 262).WaitText("城主に任命されました。", 1200).Frames(2).ClickAt(320, 400);
    RunUnderScript(script, [] { RequestCastleLordship(); });
    EXPECT_EQ(colourShort, kGreyColour);
    EXPECT_EQ(colourExact, kInkColour);
    EXPECT_EQ(persons[retainer_].status, statusCastleLord);
    EXPECT_EQ(persons[retainer_].influence, 0);
    EXPECT_EQ(castles[lordless_].lord, retainer_);
}

// The granted request, as the player's own request carries it out: he asks
// his lord for the castle, his lord grants it, each in a message, in that
// order, and then he is told he is lord.
// The request and the grant are said whoever asks: the player for himself,
// or a man of the house the player neither is nor leads.
TEST_F(OrganisationScreensTest, AGrantedLordshipIsAskedForAndGrantedInWords) {
    struct Case {
        const char* what;
        bool playerAsks;
    };
    for (const Case& k : {Case{"the player asks", true}, Case{"another man asks", false}}) {
        persons[retainer_].status = statusRetainer;
        persons[retainer_].location = persons[retainer_].homeCastle = capital_;
        castles[lordless_].lord = 0;
        Play(k.playerAsks ? retainer_ : 0);
        uiState.actingPerson = retainer_;
        persons[retainer_].influence = 2500;
        std::vector<std::string> frames;
        testing_support::RunReturningThrough([this] { AppointCastleLord(lordless_); }, [&frames] {
            std::string text;
            for (int i = 0; i < HeadlessTextCount(); ++i) text += HeadlessText(i)->text;
            if (frames.empty() || frames.back() != text) frames.push_back(text);
        });
        std::vector<std::string> speakers;
        for (const std::string& f : frames) {
            for (int p : {retainer_, daimyo_}) {
                if (f.rfind(fullNames[p], 0) == 0 && (speakers.empty() || speakers.back() != fullNames[p])) {
                    speakers.push_back(fullNames[p]);
                }
            }
        }
        EXPECT_EQ(speakers, (std::vector<std::string>{fullNames[retainer_], fullNames[daimyo_]})) << k.what;
        EXPECT_EQ(castles[lordless_].lord, retainer_) << k.what;
    }
}

TEST_F(OrganisationScreensTest, AYorikiWithExactly300InfluenceMayAskToReturn) {
    persons[retainer_].superior = commander_;
    persons[retainer_].dispatchingMaster = daimyo_;
    persons[retainer_].location = persons[retainer_].homeCastle = corpsSeat_;
    persons[retainer_].influence = 300;
    Play(retainer_);
    ScreenScript script;
    script.WaitText("帰還願い").Frames(2).Click("帰還願い").WaitText("はい").Frames(2).Click("はい")
        .WaitText("帰還しました。").Frames(2).ClickAt(320, 400).WaitText("帰還願い").Frames(2).ClickAt(600, 450, 1);
    RunUnderScript(script, [] { RunYorikiMenu(); });
    EXPECT_EQ(persons[retainer_].influence, 0);
    EXPECT_EQ(persons[retainer_].superior, daimyo_);
    EXPECT_EQ(persons[retainer_].dispatchingMaster, 0);
    EXPECT_EQ(persons[retainer_].homeCastle, capital_);
    EXPECT_EQ(gameHeader.lordOrderCooldown, 12);
}

// --- choices backed out of, and choices shown again --------------------------

// A lent man who has risen to command a corps of his own castle: recalled by
// his lender, or asking to go back himself, his castle returns to direct rule
// and he is no longer lent, but he stays its lord where he is, with his man.
// The lender is another corps commander, or a castle lord living elsewhere;
// the recall is the player's (as the lender or as the lent man) or the
// computer's, with the player an onlooker.
TEST_F(OrganisationScreensTest, ARecalledYorikiWhoCommandsHisOwnCastleStaysItsLord) {
    const int lent = world_.AddPerson(house_, lordless_, statusCorpsCommander,
                                      {.superior = daimyo_, .familyName = "槙", .givenName = "源吾"});
    const int hisMan = world_.AddPerson(house_, lordless_, statusRetainer, {.superior = lent});
    enum Role { lenderRecalls, heAsks, computerRecalls };
    struct Case {
        const char* who;
        int lender;
        Role role;
    };
    const Case cases[] = {
        {"a commander recalls him", commander_, lenderRecalls},  {"he asks the commander", commander_, heAsks},
        {"the computer's commander", commander_, computerRecalls}, {"a lord recalls him", hugeLord_, lenderRecalls},
        {"he asks the lord", hugeLord_, heAsks},                   {"the computer's lord", hugeLord_, computerRecalls},
    };
    for (const Case& k : cases) {
        Person& y = persons[lent];
        y.status = statusCorpsCommander;
        y.superior = daimyo_;
        y.dispatchingMaster = k.lender;
        y.influence = 1000;
        MoveResidence(lent, lordless_);
        castles[lordless_].lord = lent;
        world_.AssignCorps(lordless_, lent);
        persons[hisMan].superior = lent;
        MoveResidence(hisMan, lordless_);
        ScreenScript script;
        if (k.role == lenderRecalls) {
            Play(k.lender);
            RecallYoriki(script, "槙源吾");
            RunUnderScript(script, [] { RunYorikiMenu(); });
        } else if (k.role == heAsks) {
            Play(lent);
            AskToReturn(script);
            RunUnderScript(script, [] { RunYorikiMenu(); });
        } else {
            world_.SetPlayer(retainer_);
            uiState.actingPerson = k.lender;
            YorikiOrder order{};
            order.commander = lent;
            testing_support::RunReturningThrough([&order] { ReturnYoriki(order); }, [] {});
        }
        EXPECT_TRUE(script.Finished()) << k.who << ": " << script.Failure();
        EXPECT_EQ(castles[lordless_].corpsCommander, 0) << k.who;
        EXPECT_EQ(castles[lordless_].lord, lent) << k.who;
        EXPECT_EQ(y.status, statusCorpsCommander) << k.who;
        EXPECT_EQ(y.dispatchingMaster, 0) << k.who;
        EXPECT_EQ(y.superior, daimyo_) << k.who << ": a commander serves the head";
        EXPECT_EQ(y.homeCastle, lordless_) << k.who;
        EXPECT_EQ(y.location, lordless_) << k.who;
        EXPECT_EQ(persons[hisMan].superior, lent) << k.who;
        EXPECT_EQ(persons[hisMan].homeCastle, lordless_) << k.who;
        // The month end's check of the lords and the posts leaves him there.
        ValidateCastleLords();
        RecomputePosts();
        EXPECT_EQ(castles[lordless_].lord, lent) << k.who << " after the month end";
        EXPECT_EQ(y.status, statusCorpsCommander) << k.who << " after the month end";
        EXPECT_EQ(y.homeCastle, lordless_) << k.who << " after the month end";
    }
}

// A lender who died, went over to another house or went masterless this
// turn, before the posts were next settled, has nobody left to take his lord
// back: the lord given back loses only his lender and keeps his castle, his
// post and his men, whether he asks to return himself, the lender, from
// outside the house, recalls him, or his castle is given back to direct rule
// by the corps' commander (城返上) or by the head on the corps' screen. At
// once he serves the one his post gives him, the head of a castle ruled
// directly: the head, not the commander, rewards him and has his loyalty
// from then on, before the posts are next settled.
TEST_F(OrganisationScreensTest, ALordWhoseLenderHasLeftTheHouseKeepsHisCastleWhenGivenBack) {
    const int rival = world_.AddHouse("白鷺");
    const int rivalSeat = world_.AddCastle(rival, scaleMedium, 500, 300, "白鷺城");
    world_.AddPerson(rival, rivalSeat, statusDaimyo);
    const int lentCommander = world_.AddPerson(house_, lordless_, statusCorpsCommander,
                                               {.superior = daimyo_, .familyName = "槙", .givenName = "源吾"});
    enum Role { heAsks, lenderRecalls, commanderGivesBack, headGivesBack };
    struct Lent {
        const char* what;
        int person, castle, status, superior, corps;
        const char* name;
    };
    const Lent lents[] = {
        {"a castle lord of a corps", corpsLord_, corpsCastle_, statusCastleLord, commander_, commander_, "桐生隼人"},
        {"a corps commander in his own castle", lentCommander, lordless_, statusCorpsCommander, daimyo_, lentCommander,
         "槙源吾"},
    };
    struct Case {
        const char* who;
        TestWorld::Departure how;
        Role role;
    };
    const Case cases[] = {
        {"the lender died; he asks", TestWorld::departDied, heAsks},
        {"the lender went over; he asks", TestWorld::departWentOver, heAsks},
        {"the lender went masterless; he asks", TestWorld::departWentMasterless, heAsks},
        {"the lender went over and recalls him", TestWorld::departWentOver, lenderRecalls},
        {"the lender went masterless and recalls him", TestWorld::departWentMasterless, lenderRecalls},
        {"the lender died; the commander gives the castle back", TestWorld::departDied, commanderGivesBack},
        {"the lender went over; the commander gives the castle back", TestWorld::departWentOver, commanderGivesBack},
        {"the lender went masterless; the commander gives the castle back", TestWorld::departWentMasterless,
         commanderGivesBack},
        {"the lender died; the head takes the castle back", TestWorld::departDied, headGivesBack},
        {"the lender went over; the head takes the castle back", TestWorld::departWentOver, headGivesBack},
        {"the lender went masterless; the head takes the castle back", TestWorld::departWentMasterless,
         headGivesBack},
    };
    for (const Lent& l : lents) {
        const int hisMan = world_.AddPerson(house_, l.castle, statusRetainer, {.superior = l.person});
        for (const Case& k : cases) {
            // No screen gives back a castle its own commander holds: only the
            // lent man or his lender ends that lending.
            const bool givenBack = k.role == commanderGivesBack || k.role == headGivesBack;
            if (givenBack && l.person != corpsLord_) continue;
            const std::string who = std::string(l.what) + ", " + k.who;
            const int lender = world_.AddPerson(house_, capital_, statusRetainer, {.superior = daimyo_});
            Person& y = persons[l.person];
            y.status = l.status;
            y.superior = l.superior;
            y.dispatchingMaster = lender;
            y.influence = 1000;
            MoveResidence(l.person, l.castle);
            castles[l.castle].lord = l.person;
            world_.AssignCorps(l.castle, l.corps);
            persons[hisMan].superior = l.person;
            MoveResidence(hisMan, l.castle);
            world_.Depart(lender, k.how, rival, rivalSeat);
            ScreenScript script;
            if (k.role == heAsks) {
                Play(l.person);
                AskToReturn(script);
                RunUnderScript(script, [] { RunYorikiMenu(); });
            } else if (k.role == lenderRecalls) {
                Play(lender);
                RecallYoriki(script, l.name);
                RunUnderScript(script, [] { RunYorikiMenu(); });
            } else if (k.role == commanderGivesBack) {
                Play(commander_);
                GiveCastleBack(script, "雁ヶ城");
                RunUnderScript(script, [] { RunCorpsMenu(); });
            } else {
                Play(daimyo_);
                TakeCastleBack(script, "雁ヶ城");
                RunUnderScript(script, [this] { RunCorpsScreen(commander_); });
            }
            EXPECT_TRUE(script.Finished()) << who << ": " << script.Failure();
            EXPECT_EQ(castles[l.castle].lord, l.person) << who;
            EXPECT_EQ(castles[l.castle].corpsCommander, 0) << who;
            EXPECT_EQ(y.house, house_) << who;
            EXPECT_EQ(y.status, l.status) << who;
            EXPECT_EQ(y.dispatchingMaster, 0) << who;
            EXPECT_EQ(y.superior, daimyo_) << who << ": the lord of a castle ruled directly serves the head";
            EXPECT_EQ(GetPersonLord(l.person), daimyo_) << who << ": his loyalty is the head's";
            EXPECT_EQ(y.homeCastle, l.castle) << who;
            EXPECT_EQ(y.location, l.castle) << who;
            EXPECT_EQ(persons[hisMan].superior, l.person) << who;
            EXPECT_EQ(persons[hisMan].homeCastle, l.castle) << who;
            ValidateCastleLords();
            EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << who;
            EXPECT_EQ(castles[l.castle].lord, l.person) << who << " after the month end";
            EXPECT_EQ(y.status, l.status) << who << " after the month end";
        }
    }
}

// A plain yoriki recalled, or asking to return, when his lender has died or
// gone masterless this turn has nobody to go back to: he loses only his
// lender and stays with the commander he serves. A lender gone over to
// another house takes him there, as the posts would at the month end.
TEST_F(OrganisationScreensTest, AYorikiWhoseLenderHasLeftTheHouseStaysUnlessTheLenderWentOver) {
    const int rival = world_.AddHouse("白鷺");
    const int rivalSeat = world_.AddCastle(rival, scaleMedium, 500, 300, "白鷺城");
    world_.AddPerson(rival, rivalSeat, statusDaimyo);
    const int yoriki = world_.AddPerson(house_, corpsSeat_, statusRetainer,
                                        {.superior = commander_, .familyName = "萩", .givenName = "小弥太"});
    const int hisMan = world_.AddPerson(house_, corpsSeat_, statusRetainer, {.superior = yoriki});
    enum Role { heAsks, lenderRecalls };
    struct Case {
        const char* who;
        TestWorld::Departure how;
        Role role;
    };
    const Case cases[] = {
        {"the lender died; he asks", TestWorld::departDied, heAsks},
        {"the lender went masterless; he asks", TestWorld::departWentMasterless, heAsks},
        {"the lender went masterless and recalls him", TestWorld::departWentMasterless, lenderRecalls},
        {"the lender went over; he asks", TestWorld::departWentOver, heAsks},
        {"the lender went over and recalls him", TestWorld::departWentOver, lenderRecalls},
    };
    for (const Case& k : cases) {
        const int lender = world_.AddPerson(house_, capital_, statusRetainer, {.superior = daimyo_});
        Person& y = persons[yoriki];
        y.house = house_;
        y.superior = commander_;
        y.dispatchingMaster = lender;
        y.influence = 1000;
        MoveResidence(yoriki, corpsSeat_);
        persons[hisMan].house = house_;
        persons[hisMan].superior = yoriki;
        MoveResidence(hisMan, corpsSeat_);
        world_.Depart(lender, k.how, rival, rivalSeat);
        ScreenScript script;
        if (k.role == heAsks) {
            Play(yoriki);
            AskToReturn(script);
        } else {
            Play(lender);
            RecallYoriki(script, "萩小弥太");
        }
        RunUnderScript(script, [] { RunYorikiMenu(); });
        EXPECT_TRUE(script.Finished()) << k.who << ": " << script.Failure();
        const bool over = k.how == TestWorld::departWentOver;
        EXPECT_EQ(y.dispatchingMaster, 0) << k.who;
        EXPECT_EQ(y.status, statusRetainer) << k.who;
        EXPECT_EQ(y.house, over ? rival : house_) << k.who;
        EXPECT_EQ(y.superior, over ? lender : commander_) << k.who;
        EXPECT_EQ(y.homeCastle, over ? rivalSeat : corpsSeat_) << k.who;
        EXPECT_EQ(persons[hisMan].superior, yoriki) << k.who;
        EXPECT_EQ(persons[hisMan].homeCastle, y.homeCastle) << k.who << ": his man goes where he goes";
        EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << k.who;
        EXPECT_EQ(y.house, over ? rival : house_) << k.who << " after the month end";
        EXPECT_EQ(y.homeCastle, over ? rivalSeat : corpsSeat_) << k.who << " after the month end";
    }
}

// Clicks the item, takes the castle on the list the choice switches to, and
// waits for the item's window again.
void PickCastleFor(ScreenScript& script, const char* item, const char* castle) {
    script.Frames(2).Click(item).Frames(5).PressKey(kScanX);
    script.WaitText(castle).Frames(2).Click(castle).WaitText(item);
}

// A choice the player backs out of holds nothing: whatever he had chosen
// before, its castle or person goes and "決定" greys.
TEST_F(OrganisationScreensTest, AChoiceBackedOutOfHoldsNothingAndDecideGreys) {
    struct Case {
        const char* what;
        int player;
        std::function<void()> run;
        std::function<void(ScreenScript&)> chooseAll;
        const char* reopened;  // its choice is opened again and backed out of
        bool personList;       // that choice is a person list, else the castle map
        int decideX, decideY;
        std::function<bool()> holdsNothing;
    };
    const auto pickRetainer = [](ScreenScript& s) {
        s.Frames(2).Click("任命人物").WaitText("柳弥助").Frames(2).Click("柳弥助").WaitText("任命人物");
    };
    const Case cases[] = {
        {"the castle of a new lord", daimyo_, [] { RunAppointCastleLord(); },
         [&](ScreenScript& s) {
             PickCastleFor(s, "対象城", "霞城");
             pickRetainer(s);
         },
         "対象城", false, 345, 255, [] { return uiState.selectedCastle == 0; }},
        {"the new lord", daimyo_, [] { RunAppointCastleLord(); },
         [&](ScreenScript& s) {
             PickCastleFor(s, "対象城", "霞城");
             pickRetainer(s);
         },
         "任命人物", true, 345, 255, [] { return uiState.currentOfficer == 0; }},
        {"the castle a lord moves to", daimyo_, [this] { RunTransferCastleLord(0, daimyo_); },
         [](ScreenScript& s) {
             PickCastleFor(s, "移転元", "大槻城");
             PickCastleFor(s, "移転先", "霞城");
         },
         "移転先", false, 300, 200, [] { return uiState.secondCastle == 0; }},
        {"the castle asked for", retainer_, [] { RequestCastleLordship(); },
         [](ScreenScript& s) { PickCastleFor(s, "対象城", "霞城"); }, "対象城", false, 230, 257,
         [] { return testing_support::DrawnTextAt("霞城", 300, 197) == nullptr; }},
    };
    for (const Case& k : cases) {
        Play(k.player);
        persons[retainer_].influence = 5000;
        int before = -1, after = -1;
        bool empty = false;
        ScreenScript script;
        k.chooseAll(script);
        script.MoveTo(600, 20).Frames(2).Do([&] { before = ColourOfText("決定", k.decideX, k.decideY); });
        script.Frames(2).Click(k.reopened);
        if (k.personList) {
            script.WaitText("表示項目(Z)").Frames(2).ClickAt(600, 300, 1);
        } else {
            script.Frames(5).ClickAt(320, 470, 1);
        }
        script.WaitText(k.reopened).MoveTo(600, 20).Frames(2).Do([&] {
            after = ColourOfText("決定", k.decideX, k.decideY);
            empty = k.holdsNothing();
        });
        script.ClickAt(600, 450, 1);
        RunUnderScript(script, k.run);
        EXPECT_EQ(before, kInkColour) << k.what << ": both chosen";
        EXPECT_EQ(after, kGreyColour) << k.what;
        EXPECT_TRUE(empty) << k.what;
    }
}

// A castle choice shown again after a pick (a castle ticked, a question
// answered either way) comes back on the list, the page and the column set
// the player left it at, not on a fresh map.
TEST_F(OrganisationScreensTest, ACastleChoiceShownAgainComesBackWhereThePlayerLeftIt) {
    // Twenty castles ruled directly after the five: the twenty-first castle
    // heads the second page.
    int target = 0;
    for (int i = 0; i < 20; ++i) {
        const int c = world_.AddCastle(house_, scaleSmall, 20 + 25 * i, 420);
        if (i == 15) target = c;
    }
    const std::string name = castleNames[target];
    struct Case {
        const char* what;
        int player;
        std::function<void()> prepare;
        std::function<void()> run;
        const char* entry;  // the item that opens the choice
        std::function<void(ScreenScript&)> answer, close;
    };
    const auto closeWindow = [](ScreenScript& s) { s.Frames(5).ClickAt(600, 450, 1); };
    const Case cases[] = {
        {"a castle ticked for the corps", daimyo_, [] {}, [this] { RunCorpsScreen(commander_); }, "城追加",
         [](ScreenScript&) {},
         [&](ScreenScript& s) {
             s.WaitText("選択した城を軍団管轄にしますか？").Frames(2).Click("いいえ");
             closeWindow(s);
         }},
        {"a castle not given back", commander_, [&] { castles[target].corpsCommander = commander_; },
         [] { RunCorpsMenu(); }, "城返上",
         [](ScreenScript& s) { s.WaitText("この城を返上しますか？").Frames(2).Click("いいえ"); },
         closeWindow},
        {"a lord not dismissed", daimyo_,
         [&] { world_.AddPerson(house_, target, statusCastleLord, {.superior = daimyo_}); },
         [this] { RunDismissCastleLord(daimyo_); }, nullptr,
         [](ScreenScript& s) { s.WaitTextContaining("を解任しますか？").Frames(2).Click("いいえ"); },
         [](ScreenScript&) {}},
        {"a castle asked for without the influence", commander_, [] {}, [] { RunCorpsMenu(); }, "城追加願い",
         [](ScreenScript& s) { s.WaitTextContaining("発言力が足りません").Frames(2).ClickAt(320, 400); },
         closeWindow},
    };
    for (const Case& k : cases) {
        castles[target].corpsCommander = 0;
        castles[target].lord = 0;
        k.prepare();
        Play(k.player);
        bool onList = false, onForces = false, onSecondPage = false;
        ScreenScript script;
        if (k.entry != nullptr) script.WaitText(k.entry).Frames(3).Click(k.entry);
        script.Frames(5)
            .PressKey(kScanX)
            .WaitText("表示項目(Z)")
            .Frames(2)
            .PressKey(kScanZ)
            .Frames(2)
            .PressKey(testing_support::kScanRight)
            .WaitText(name)
            .Frames(2)
            .Click(name);
        k.answer(script);
        script.Frames(10).Do([&] {
            onList = HeadlessFindText("表示項目(Z)") != nullptr;
            onForces = testing_support::DrawnTextAt("兵糧", 255, 10) != nullptr;
            onSecondPage = testing_support::DrawnTextAt("2", 290, 450) != nullptr;
        });
        script.Frames(2).ClickAt(600, 300, 1);
        k.close(script);
        RunUnderScript(script, k.run);
        EXPECT_TRUE(onList) << k.what << DescribeShownTexts();
        EXPECT_TRUE(onForces) << k.what;
        EXPECT_TRUE(onSecondPage) << k.what;
    }
}

// The corps list comes back from a corps' screen on the page the player
// left it at.
TEST_F(OrganisationScreensTest, TheCorpsListComesBackOnThePageLeft) {
    // With the direct rule and the first corps, twenty more corps: the last
    // two on the second page.
    for (int i = 0; i < 19; ++i)
        world_.AddPerson(house_, capital_, statusCorpsCommander, {.superior = daimyo_});
    world_.AddPerson(house_, capital_, statusCorpsCommander,
                     {.superior = daimyo_, .familyName = "砥", .givenName = "左近"});
    Play(daimyo_);
    bool onSecondPage = false;
    ScreenScript script;
    script.WaitText("既存軍団")
        .Frames(3)
        .Click("既存軍団")
        .WaitText("城数")
        .Frames(2)
        .PressKey(testing_support::kScanRight)
        .WaitText("砥左近軍団")
        .Frames(2)
        .Click("砥左近軍団")
        .WaitText("居城変更")
        .Frames(3)
        .ClickAt(600, 450, 1);
    script.WaitText("城数").Frames(2).Do(
        [&] { onSecondPage = testing_support::DrawnTextAt("2", 290, 450) != nullptr; });
    script.ClickAt(600, 300, 1).Frames(5).ClickAt(600, 450, 1);
    RunUnderScript(script, [] { RunCorpsMenu(); });
    EXPECT_TRUE(onSecondPage) << DescribeShownTexts();
}

// A person list the yoriki requests show again after a pick (a request
// refused for want of influence, a return not made) comes back on the page
// and the column set the player left it at.
TEST_F(OrganisationScreensTest, AYorikiListShownAgainComesBackWhereThePlayerLeftIt) {
    struct Case {
        const char* what;
        int player;
        int superior, lender, castle;  // of the twenty-one men listed
        const char* entry;
        std::function<void(ScreenScript&)> answer;
    };
    const Case cases[] = {
        {"a yoriki asked for without the influence", retainer_, daimyo_, 0, capital_, "与力付属願い",
         [](ScreenScript& s) { s.WaitTextContaining("発言力が足りません").Frames(2).ClickAt(320, 400); }},
        {"a yoriki not given back", commander_, commander_, daimyo_, corpsSeat_, "与力戻し",
         [](ScreenScript& s) { s.WaitText("この者を与力元に帰還させますか？").Frames(2).Click("いいえ"); }},
    };
    for (const Case& k : cases) {
        for (int i = 0; i < 21; ++i) {
            testing_support::PersonTraits traits{.superior = k.superior};
            if (i == 20) {
                traits.familyName = "砥";
                traits.givenName = "左近";
            }
            const int man = world_.AddPerson(house_, k.castle, statusRetainer, traits);
            persons[man].dispatchingMaster = k.lender;
        }
        Play(k.player);
        persons[k.player].influence = 0;
        bool onForces = false, onSecondPage = false;
        ScreenScript script;
        script.WaitText(k.entry)
            .Frames(3)
            .Click(k.entry)
            .WaitText("表示項目(Z)")
            .Frames(2);
        // From the basic columns on to the forces, three sets on.
        for (int set = 0; set < 3; ++set) script.PressKey(kScanZ).Frames(2);
        script.PressKey(testing_support::kScanRight)
            .WaitText("砥左近")
            .Frames(2)
            .Click("砥左近");
        k.answer(script);
        script.WaitText("表示項目(Z)").Frames(2).Do([&] {
            onForces = testing_support::DrawnTextAt("錬度", 220, 10) != nullptr;
            onSecondPage = testing_support::DrawnTextAt("2", 290, 450) != nullptr;
        });
        script.ClickAt(600, 300, 1).Frames(5).ClickAt(600, 450, 1);
        RunUnderScript(script, [] { RunYorikiMenu(); });
        EXPECT_TRUE(onForces) << k.what << DescribeShownTexts();
        EXPECT_TRUE(onSecondPage) << k.what;
    }
}

// --- each entry from its menu on the sample world -----------------------------

const std::string kWorld = TORVANE_SAMPLE_WORLD_DIR;

enum MenuKind { castleMenu, systemMenu };
// Who the player is when the entry is opened.
enum Role { asDaimyo, asCommander, asLord, asRetainer, asYoriki };

struct EntryCase {
    const char* name;
    int role;
    int menu;             // MenuKind
    const char* command;  // the castle or system menu's entry
    const char* entry;    // the entry of the command's own menu, nullptr when none
    bool castleChoice;    // it opens a castle choice on the map: X switches to the list
    const char* firstText;
    int rightClicks;      // back out of the screen and every menu
};

// A daimyo of the first scenario with a castle of his house besides his own
// and a retainer living with him.
int PickRealm(int* otherCastle, int* retainer) {
    for (int id = 1; id < personLimit; ++id) {
        const Person& d = persons[id];
        if (d.state != personActive || d.status != statusDaimyo || !IsCastleOnMap(d.homeCastle)) continue;
        *otherCastle = *retainer = 0;
        for (int c = 1; c <= kLastCastle && *otherCastle == 0; ++c)
            if (IsCastleOnMap(c) && c != d.homeCastle && castles[c].house == d.house && castles[c].corpsCommander == 0) *otherCastle = c;
        for (int q = 1; q < personLimit && *retainer == 0; ++q) {
            const Person& r = persons[q];
            if (r.state == personActive && r.superior == id && r.status == statusRetainer && r.homeCastle == d.homeCastle &&
                r.sex == sexMale && r.dispatchingMaster == 0)
                *retainer = q;
        }
        if (*otherCastle > 0 && *retainer > 0) return id;
    }
    return 0;
}

// Makes the role's person on the sample world and returns him.
int MakeRole(int role, int daimyo, int castle, int retainer) {
    if (role == asDaimyo) return daimyo;
    if (role == asRetainer) return retainer;
    int lord = castles[castle].lord;
    if (lord <= 0 || lord >= personLimit || persons[lord].status != statusCastleLord) {
        // A man of the daimyo's made lord of the other castle.
        for (int q = 1; q < personLimit; ++q) {
            const Person& r = persons[q];
            if (q != retainer && r.state == personActive && r.superior == daimyo && r.status == statusRetainer && r.sex == sexMale) {
                lord = q;
                break;
            }
        }
        if (lord <= 0) return 0;
        persons[lord].status = statusCastleLord;
        persons[lord].location = persons[lord].homeCastle = castle;
        castles[castle].lord = lord;
    }
    if (role == asLord) return lord;
    if (role == asCommander) {
        uiState.actingPerson = daimyo;
        OfferCorpsCommand(castle);
        return lord;
    }
    persons[retainer].superior = lord;
    persons[retainer].dispatchingMaster = daimyo;
    persons[retainer].location = persons[retainer].homeCastle = castle;
    return retainer;
}

class SampleWorldOrganisation : public ::testing::TestWithParam<EntryCase> {};

TEST_P(SampleWorldOrganisation, OpensFromItsMenu) {
    const EntryCase& k = GetParam();
    HeadlessGame game;
    ASSERT_EQ(testing_support::LoadSampleScenario(1), 0) << "the sample world is not built in " << kWorld;
    int castle = 0, retainer = 0;
    const int daimyo = PickRealm(&castle, &retainer);
    ASSERT_GT(daimyo, 0) << "no daimyo of scenario 1 has a second castle and a retainer at home";
    gameHeader.playerPerson = 0;
    const int player = MakeRole(k.role, daimyo, castle, retainer);
    ASSERT_GT(player, 0);
    gameHeader.playerPerson = player;
    gameHeader.phase = phaseStrategy;
    uiState.actingPerson = player;
    uiState.selectedCastle = persons[player].location;
    uiState.mainState = GameState::strategyTurn;
    persons[player].actionPoints = 400;
    persons[player].influence = 0;

    ScreenScript script;
    script.Click(k.command);
    if (k.entry != nullptr) script.WaitText(k.entry).Frames(3).Click(k.entry);
    if (k.castleChoice) script.Frames(5).PressKey(kScanX);
    script.WaitText(k.firstText);
    for (int click = 0; click < k.rightClicks; ++click) script.Frames(click == 0 ? 3 : 5).ClickAt(320, 470, 1);
    RunUnderScript(script, [&] {
        if (k.menu == castleMenu) {
            RunCastleMenu();
        } else {
            RunSystemMenu();
        }
    });
    EXPECT_EQ(uiState.quitFlag, 0);
}

const EntryCase kEntryCases[] = {
    {"Punishments", asDaimyo, systemMenu, "処分", nullptr, false, "忠誠", 2},
    {"Policy", asDaimyo, castleMenu, "委任", nullptr, false, "方針変更", 2},
    {"RecruitPerson", asDaimyo, castleMenu, "登用", nullptr, false, "知行", 2},
    {"AttachYoriki", asDaimyo, systemMenu, "与力", "与力付属", false, "派遣人物", 3},
    {"RecallYoriki", asDaimyo, systemMenu, "与力", "与力帰還", false, "対象", 3},
    {"RequestYoriki", asRetainer, systemMenu, "与力", "与力付属願い", false, "所属", 3},
    {"GiveYorikiBack", asRetainer, systemMenu, "与力", "与力戻し", false, "所属", 3},
    {"OwnReturn", asYoriki, systemMenu, "与力", "帰還願い", false, "この提案には発言力が３００必要です。", 3},
    {"NewCorps", asDaimyo, systemMenu, "軍団", "新規軍団", true, "管轄", 3},
    {"ExistingCorps", asDaimyo, systemMenu, "軍団", "既存軍団", false, "城数", 3},
    {"AppointLord", asDaimyo, systemMenu, "軍団", "城主任命", false, "任命人物", 3},
    {"TransferLord", asCommander, systemMenu, "軍団", "城主移転", false, "移転元", 3},
    {"DismissLord", asDaimyo, systemMenu, "軍団", "城主解任", true, "管轄", 3},
    {"RequestCastle", asCommander, systemMenu, "軍団", "城追加願い", true, "管轄", 3},
    {"ReturnCastle", asCommander, systemMenu, "軍団", "城返上", true, "管轄", 3},
    {"RequestResidence", asLord, systemMenu, "軍団", "居城変更願い", true, "管轄", 3},
    {"RequestLordship", asRetainer, systemMenu, "軍団", "城主任命願い", false, "必要発言力", 3},
    {"GrantDirectRetainer", asDaimyo, systemMenu, "人事", "直臣下し", false, "下し先", 3},
    {"MakeKin", asDaimyo, systemMenu, "人事", "縁組", false, "婿", 3},
    {"Adoption", asRetainer, systemMenu, "人事", "養子", false, "必要発言力", 3},
    {"AdoptionRequest", asRetainer, systemMenu, "人事", "養子願い", false, "必要発言力", 3},
    {"GoRonin", asRetainer, systemMenu, "人事", "下野", false, "現在の地位を捨て野に下りますか？", 3},
};

INSTANTIATE_TEST_SUITE_P(Entries, SampleWorldOrganisation, ::testing::ValuesIn(kEntryCases),
                         [](const ::testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

}  // namespace organisation_screens_test
