// The yoriki and corps menus and the screens they open: which entries each
// rank may use, the player's own answers to his lord's orders, the corps'
// policy taking effect on the screen's close, the influence a request needs;
// and every entry of the organisation commands opened from its menu on the
// sample world.
#include <gtest/gtest.h>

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
#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"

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
// neither offers a man who serves where he always has.
TEST_F(OrganisationScreensTest, OnlyAYorikiIsOfferedForAReturn) {
    const int ownMan = world_.AddPerson(house_, corpsSeat_, statusRetainer,
                                        {.superior = commander_, .familyName = "萩", .givenName = "小弥太"});
    struct Case {
        const char* what;
        int player;
        const char* entry;
        const char* item;  // the entry window's item that opens the list, nullptr: it opens at once
        int backOuts;
    };
    const Case cases[] = {
        {"the daimyo recalls", daimyo_, "与力帰還", "対象", 2},
        {"the commander gives back", commander_, "与力戻し", nullptr, 1},
    };
    for (const Case& k : cases) {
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
        EXPECT_TRUE(yorikiListed) << k.what;
        EXPECT_FALSE(othersListed) << k.what;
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
TEST_F(OrganisationScreensTest, AGrantedLordshipIsAskedForAndGrantedInWords) {
    Play(retainer_);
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
    EXPECT_EQ(speakers, (std::vector<std::string>{fullNames[retainer_], fullNames[daimyo_]}));
    EXPECT_EQ(castles[lordless_].lord, retainer_);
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
