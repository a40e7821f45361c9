// Which commands the castle, war and personal menus offer to whom, how the
// menu columns are drawn, and the menu screen's round of choosing a command.
#include "shell/settings.h"
#include "strategy/command_menus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace command_menus_test {

using testing_support::DescribeShownTexts;
using testing_support::HeadlessGame;
using testing_support::ScreenScript;
using testing_support::TestWorld;
using testing_support::ToUtf8;

// TearDown zeroes this item's itemDefs row after every test, because the personal menu test marks
// it as a grade 3 tea utensil and the table outlives the fixture.
const int kTeaSet = 150;  // an item id no other table of these tests uses

// Matches BuildCastleMenu, BuildWarMenu and BuildPersonalMenu: each fills the entry array and the
// label table passed to it.
typedef void (*Builder)(CommandEntry*, NameText*);

// One builder's output: the entries in menu order, plus a label table that Describe indexes by
// entry code rather than by position.
struct Menu {
    CommandEntry entries[kCommandEntries];
    NameText labels[kCommandLabels];
};

// The labels of the filled entries in entry order, "(grey)" after a disabled one.
std::string Describe(const Menu& m, bool withGrey = false) {
    std::string out;
    for (int i = 0; i < kCommandEntries; ++i) {
        const CommandEntry& e = m.entries[i];
        // A code of zero or less marks an empty slot; it is skipped rather than ending the loop,
        // so the separate gap check in the castle test is what proves the entries are packed.
        if (e.code <= 0) continue;
        if (!out.empty()) out += " ";
        // The label comes from the code, so an entry whose code points at the wrong label shows up
        // here as a wrong word.
        out += ToUtf8(m.labels[e.code]);
        if (withGrey && e.disabled != 0) out += "(grey)";
    }
    return out;
}

// Yields the digits of the shown columns, e.g. "0245" when columns 1 and 3 are hidden; the flags
// sit one per column from kColumnFlagEntry, and only the exact value 1 counts, so the 0x5A fill
// Build leaves behind never reads as shown.
std::string Columns(const Menu& m) {
    std::string out;
    for (int k = 0; k < kCommandColumns; ++k) {
        if (m.entries[kColumnFlagEntry + k].columnShown == 1) out += std::to_string(k);
    }
    return out;
}

// Returns the first entry with this code, or null when the builder left the command out; several
// tests assert null to prove a command is absent.
const CommandEntry* Find(const Menu& m, int code) {
    for (const CommandEntry& e : m.entries) {
        if (e.code == code) return &e;
    }
    return nullptr;
}

// One house of the player with four castles: the head's own (home), a direct
// castle with another lord (fort), a corps castle the commander holds (corps)
// and a second corps castle with a lord of its own (outpost); a rival house
// holds a castle the player's house has never seen.
class CommandMenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        own_ = world_.AddHouse("鷲尾");
        rival_ = world_.AddHouse("葛城");
        home_ = world_.AddCastle(own_, scaleMedium, 200, 200, "鷲尾城");
        fort_ = world_.AddCastle(own_, scaleMedium, 300, 200, "砦");
        corps_ = world_.AddCastle(own_, scaleMedium, 400, 200, "軍団城");
        outpost_ = world_.AddCastle(own_, scaleMedium, 500, 200, "出城");
        spare_ = world_.AddCastle(own_, scaleSmall, 250, 250, "空城");
        enemy_ = world_.AddCastle(rival_, scaleMedium, 800, 300, "葛城城");
        daimyo_ = world_.AddPerson(own_, home_, statusDaimyo, {.familyName = "鷲尾", .givenName = "元春"});
        lord_ = world_.AddPerson(own_, fort_, statusCastleLord,
                                 {.superior = daimyo_, .familyName = "真柴", .givenName = "長政"});
        commander_ = world_.AddPerson(own_, corps_, statusCorpsCommander,
                                      {.superior = daimyo_, .familyName = "榊", .givenName = "忠勝"});
        outpostLord_ = world_.AddPerson(own_, outpost_, statusCastleLord, {.superior = commander_});
        retainer_ = world_.AddPerson(own_, home_, statusRetainer,
                                     {.superior = daimyo_, .familyName = "柳", .givenName = "弥助"});
        // House 0 makes him masterless and of no house, standing in home_ like the retainer.
        ronin_ = world_.AddPerson(0, home_, statusMasterless, {.familyName = "風間", .givenName = "小太郎"});
        rivalHead_ = world_.AddPerson(rival_, enemy_, statusDaimyo);
        // Both castles go to the commander's corps; this is what splits corps_ and outpost_ from
        // the daimyo's direct castles in the menu cases.
        world_.AssignCorps(corps_, commander_);
        world_.AssignCorps(outpost_, commander_);
        world_.SetPlayer(daimyo_);
        // Gives every person added above 400 points, with ids counted up to rivalHead_, the last
        // one added, so no command is greyed for cost unless a test lowers the points itself.
        for (int p = 1; p <= rivalHead_; ++p) persons[p].actionPoints = 400;
        // The menu loops end once the main state changes, as the last test shows, so every test
        // starts inside the strategy turn.
        uiState.mainState = GameState::strategyTurn;
    }
    // Set, with its reason, by a test whose world the checker cannot hold on.
    bool partialWorld_ = false;
    // The invariant check runs only when a test has not opted out through partialWorld_; the frame
    // hook and the tea item are cleared in every case, because both are globals shared with the
    // next test.
    void TearDown() override {
        if (!partialWorld_) {
            EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
        }
        HeadlessSetFrameHook(nullptr, nullptr);
        std::memset(&itemDefs[kTeaSet], 0, sizeof itemDefs[kTeaSet]);
    }

    // Builders take the actor and castle from uiState rather than from parameters, so both are set
    // before the call.
    Menu Build(Builder build, int actor, int castle) {
        uiState.actingPerson = actor;
        uiState.selectedCastle = castle;
        Menu m;
        // With every byte 0x5A, a word the builder forgot to write reads as a large positive code,
        // which Describe would print and the zero check after the last entry would catch.
        std::memset(&m, 0x5A, sizeof m);  // a builder clears every word itself
        build(m.entries, m.labels);
        return m;
    }

    // Declared before world_, so it is constructed first and destroyed last, since members
    // initialise in declaration order.
    HeadlessGame game_;
    TestWorld world_;
    int own_ = 0, rival_ = 0;
    int home_ = 0, fort_ = 0, corps_ = 0, outpost_ = 0, spare_ = 0, enemy_ = 0;
    int daimyo_ = 0, lord_ = 0, commander_ = 0, outpostLord_ = 0, retainer_ = 0, ronin_ = 0,
        rivalHead_ = 0;
};

// The full castle command list a house head gets on a castle he holds himself; the daimyo cases
// add only the persons command, and the commander cases add the independence command before it.
const char* const kAllHeadCommands =
    "奉行 売買 徴収 入金 出金 入糧 入馬 入砲 音物 同盟 従属 勧告 婚姻 援助 破棄 諸勢力 "
    "帰農 配属 募兵 訓練 入兵 巡察 流言 扇動 放火 破壊 強奪 暗殺 離反 偵察 登用 委任";
// The covert group, which makes up column 3: forbidding plots removes all eight at once.
const char* const kCovert = "流言 扇動 放火 破壊 強奪 暗殺 離反 偵察";

TEST_F(CommandMenusTest, CastleMenuOffersEachStatusItsCommandsAndColumns) {
    const std::string covert = kCovert;
    const std::string lordBase = "奉行 売買 徴収 入金 出金 入糧 入馬 入砲 ";
    const std::string lordTail = "帰農 配属 募兵 訓練 入兵 巡察 " + covert + " 登用 独立 人物";
    // setUp runs after affinity is reset, for the cases that depend on the lord's affinity toward
    // the daimyo.
    struct Case {
        const char* what;
        int* actor;
        int* castle;
        std::function<void()> setUp;
        std::string labels;
        std::string columns;
    };
    // The two outpost-lord cases bracket a threshold: at affinity 124 only the aid command remains
    // of the dealings, while at 125 the lord gets the same seven dealings as a lord serving the
    // head directly.
    const Case cases[] = {
        {"daimyo, direct castle he holds", &daimyo_, &home_, [] {},
         std::string(kAllHeadCommands) + " 人物", "012345"},
        {"daimyo, direct castle without a lord", &daimyo_, &spare_, [] {},
         std::string(kAllHeadCommands) + " 人物", "012345"},
        {"daimyo, direct castle with another lord", &daimyo_, &fort_, [] {},
         "売買 帰農 募兵 訓練 入兵 巡察 登用 委任 人物", "0245"},
        {"daimyo, a corps castle", &daimyo_, &corps_, [] {}, "売買 帰農 人物", "025"},
        {"daimyo, another house's castle", &daimyo_, &enemy_, [] {}, "人物", "5"},
        {"corps commander, his own castle", &commander_, &corps_, [] {},
         std::string(kAllHeadCommands) + " 独立 人物", "012345"},
        {"corps commander, his corps castle with a lord", &commander_, &outpost_, [] {},
         "売買 帰農 募兵 訓練 入兵 巡察 登用 委任 人物", "0245"},
        {"corps commander, a castle outside his corps", &commander_, &home_, [] {}, "人物", "5"},
        {"castle lord serving the head", &lord_, &fort_, [] {},
         lordBase + "音物 同盟 従属 勧告 援助 破棄 諸勢力 " + lordTail, "012345"},
        {"castle lord under a commander, affinity 124", &outpostLord_, &outpost_,
         [this] { affinity[outpostLord_][daimyo_] = 124; }, lordBase + "援助 " + lordTail, "012345"},
        {"castle lord under a commander, affinity 125", &outpostLord_, &outpost_,
         [this] { affinity[outpostLord_][daimyo_] = 125; },
         lordBase + "音物 同盟 従属 勧告 援助 破棄 諸勢力 " + lordTail, "012345"},
        {"castle lord, a castle he does not hold", &lord_, &home_, [] {}, "人物", "5"},
        {"retainer where he stands", &retainer_, &home_, [] {},
         "入金 入糧 入馬 入砲 音物 同盟 従属 勧告 援助 破棄 諸勢力 募兵 訓練 入兵 巡察 " + covert +
             " 登用 人物",
         "012345"},
        {"retainer where he does not stand", &retainer_, &fort_, [] {}, "人物", "5"},
        {"masterless", &ronin_, &home_, [] {}, "人物", "5"},
    };
    for (const Case& c : cases) {
        // Reset before every case, so an affinity set by one case's setUp never carries into the
        // next case.
        affinity[outpostLord_][daimyo_] = 50;
        c.setUp();
        const Menu m = Build(BuildCastleMenu, *c.actor, *c.castle);
        EXPECT_EQ(Describe(m), ToUtf8(c.labels)) << c.what;
        EXPECT_EQ(Columns(m), c.columns) << c.what;
        // Entries run from index 0 without a gap, "人物" last in its own column.
        int filled = 0;
        while (filled < kCommandEntries && m.entries[filled].code > 0) ++filled;
        // An ASSERT here ends the whole test at the first case with no entries, since the
        // remaining checks would index entry -1.
        ASSERT_GT(filled, 0) << c.what;
        // The persons command is always the last filled entry and always sits in its own column,
        // whatever else the menu offers.
        EXPECT_EQ(m.entries[filled - 1].code, kPersonsCommand) << c.what;
        EXPECT_EQ(m.entries[filled - 1].column, kPersonsColumn) << c.what;
        // Zero codes after the last entry also prove the builder overwrote the 0x5A fill in the
        // unused slots.
        for (int i = filled; i < kCommandEntries; ++i) EXPECT_EQ(m.entries[i].code, 0) << c.what;
        // The Shift-JIS label table is indexed by code.
        EXPECT_STREQ(m.labels[castleCmdTradeShip], "貿易") << c.what;
    }
}

// All three prohibitions together empty column 1 (the dealings) and column 3 (the covert plots),
// so every status keeps only columns 0, 2, 4 and 5.
TEST_F(CommandMenusTest, ForbiddenDealingsAndPlotsRemoveColumnsOneAndThree) {
    gameHeader.daimyoDiplomacyForbidden = 1;
    gameHeader.powerDiplomacyForbidden = 1;
    gameHeader.plotsForbidden = 1;
    const struct {
        int* actor;
        int* castle;
        const char* labels;
        const char* columns;
    } cases[] = {
        {&daimyo_, &home_, "奉行 売買 徴収 入金 出金 入糧 入馬 入砲 帰農 配属 募兵 訓練 入兵 巡察 登用 委任 人物",
         "0245"},
        {&commander_, &corps_,
         "奉行 売買 徴収 入金 出金 入糧 入馬 入砲 帰農 配属 募兵 訓練 入兵 巡察 登用 委任 独立 人物", "0245"},
        {&lord_, &fort_, "奉行 売買 徴収 入金 出金 入糧 入馬 入砲 帰農 配属 募兵 訓練 入兵 巡察 登用 独立 人物",
         "0245"},
        {&retainer_, &home_, "入金 入糧 入馬 入砲 募兵 訓練 入兵 巡察 登用 人物", "0245"},
    };
    // The failure message names the actor, because this table has no description field.
    for (const auto& c : cases) {
        const Menu m = Build(BuildCastleMenu, *c.actor, *c.castle);
        EXPECT_EQ(Describe(m), ToUtf8(c.labels)) << ToUtf8(fullNames[*c.actor]);
        EXPECT_EQ(Columns(m), c.columns) << ToUtf8(fullNames[*c.actor]);
    }
    // Local-power dealings alone keep column 1 with "諸勢力" in it.
    gameHeader.powerDiplomacyForbidden = 0;
    const Menu m = Build(BuildCastleMenu, daimyo_, home_);
    EXPECT_EQ(Columns(m), "01245");
    ASSERT_NE(Find(m, castleCmdLocalPowers), nullptr);
    EXPECT_EQ(Find(m, castleCmdGift), nullptr);
}

TEST_F(CommandMenusTest, CommandsFromAnotherCastleCostTenMoreAndGreyWhatCannotBePaid) {
    const struct {
        bool standsThere;
        int points;
        int code;
        int cost;
        int disabled;
    } cases[] = {
        {true, 10, castleCmdTrade, 10, 0},
        {true, 9, castleCmdTrade, 10, 1},
        {false, 19, castleCmdTrade, 20, 1},
        {false, 20, castleCmdTrade, 20, 0},
        {false, 59, castleCmdLevy, 60, 1},
        {false, 60, castleCmdLevy, 60, 0},
        {true, 50, castleCmdLevy, 50, 0},
        {false, 0, castleCmdMagistrates, 0, 0},
        {false, 0, castleCmdGoldIn, 0, 0},
        {false, 0, castleCmdPersons, 0, 0},
        {false, 39, castleCmdReturnToFarming, 40, 1},
    };
    for (const auto& c : cases) {
        // Standing in spare_ means ordering from the menu's own castle; standing in home_ means
        // ordering from afar.
        persons[daimyo_].location = c.standsThere ? spare_ : home_;
        // Worked: trade costs 10 on the spot, and 9 points grey it; from afar it costs 20, so 19
        // points grey it and 20 do not. The levy goes from 50 to 60 the same way. Zero-cost
        // commands such as magistrates, gold in and persons stay at 0 even from afar, so the extra
        // 10 applies only to commands that cost something.
        persons[daimyo_].actionPoints = c.points;
        const Menu m = Build(BuildCastleMenu, daimyo_, spare_);
        const CommandEntry* e = Find(m, c.code);
        ASSERT_NE(e, nullptr) << c.code;
        EXPECT_EQ(e->cost, c.cost) << "code " << c.code << " points " << c.points;
        EXPECT_EQ(e->disabled, c.disabled) << "code " << c.code << " points " << c.points;
    }
}

TEST_F(CommandMenusTest, PersonsAreGreyForACastleThePlayersHouseNeverSaw) {
    // enemy_ has never been seen by the player's house, so the persons entry is present in both
    // menus but disabled.
    Menu m = Build(BuildCastleMenu, daimyo_, enemy_);
    EXPECT_EQ(Describe(m, true), ToUtf8("人物(grey)"));
    m = Build(BuildWarMenu, daimyo_, enemy_);
    EXPECT_EQ(Describe(m, true), ToUtf8("人物(grey)"));
    // Once the house's knowledge entry for enemy_ is set to 3, the same entry is enabled.
    castleKnowledge[own_][enemy_] = 3;
    m = Build(BuildCastleMenu, daimyo_, enemy_);
    EXPECT_EQ(Describe(m, true), ToUtf8("人物"));
    // A castle id outside the table is a castle nobody knows, with nothing to offer.
    m = Build(BuildCastleMenu, daimyo_, kCastleSlots);
    EXPECT_EQ(Describe(m, true), ToUtf8("人物(grey)"));
    // An acting person one past the person table still gets an enabled persons entry from the
    // personal menu.
    m = Build(BuildPersonalMenu, kPersonSlots, home_);
    EXPECT_EQ(Describe(m, true), ToUtf8("人物"));
}

TEST_F(CommandMenusTest, WarMenuOffersOneCommandByStatus) {
    const struct {
        const char* what;
        int* actor;
        int* castle;
        const char* labels;
    } cases[] = {
        {"daimyo holding the castle", &daimyo_, &home_, "合戦 人物"},
        {"daimyo, another lord", &daimyo_, &fort_, "戦命令 人物"},
        {"daimyo, no lord", &daimyo_, &spare_, "戦命令 人物"},
        {"daimyo, a corps castle", &daimyo_, &corps_, "人物"},
        {"commander holding the castle", &commander_, &corps_, "合戦 人物"},
        {"commander, a corps castle with a lord", &commander_, &outpost_, "戦命令 人物"},
        {"commander, outside his corps", &commander_, &home_, "人物"},
        {"castle lord, his castle", &lord_, &fort_, "合戦 人物"},
        {"castle lord, another castle", &lord_, &home_, "人物"},
        {"retainer where he stands", &retainer_, &home_, "戦献策 人物"},
        {"retainer elsewhere", &retainer_, &fort_, "人物"},
        {"masterless where he stands", &ronin_, &home_, "城取り 人物"},
        {"masterless elsewhere", &ronin_, &fort_, "人物"},
    };
    for (const auto& c : cases) {
        const Menu m = Build(BuildWarMenu, *c.actor, *c.castle);
        EXPECT_EQ(Describe(m), ToUtf8(c.labels)) << c.what;
        // Each status gets at most one war command, always in column 0, so the columns are "05"
        // unless persons is the only entry.
        EXPECT_EQ(Columns(m), m.entries[0].code == kPersonsCommand ? "5" : "05") << c.what;
    }
    // No surcharge in the tactics phase: 10 points pay for a battle from afar.
    persons[daimyo_].location = fort_;
    persons[daimyo_].actionPoints = 10;
    Menu m = Build(BuildWarMenu, daimyo_, home_);
    EXPECT_EQ(Describe(m, true), ToUtf8("合戦 人物"));
    // Taking a castle costs the masterless man 50 points, so 49 greys it.
    persons[ronin_].actionPoints = 49;
    m = Build(BuildWarMenu, ronin_, home_);
    EXPECT_EQ(Describe(m, true), ToUtf8("城取り(grey) 人物"));
}

TEST_F(CommandMenusTest, PersonalMenuOffersHomeOnlyToAFreeMasterlessAndTeaOnlyWithUtensilsAndGold) {
    // Turns kTeaSet into a tea utensil, so holding it enables the tea party.
    itemDefs[kTeaSet].kind = itemTeaUtensil;
    itemDefs[kTeaSet].grade = 3;
    // A masterless man whose superior is ronin_, so he is not free and loses the home command.
    const int follower = world_.AddPerson(0, home_, statusMasterless, {.superior = ronin_});
    persons[follower].actionPoints = 400;
    const struct {
        const char* what;
        int* actor;
        int castle;
        const char* labels;
    } menus[] = {
        {"masterless, no superior", &ronin_, home_, "訪問 茶会 移動 本所在 酒場 道場 売買 募兵 人物"},
        {"masterless follower", nullptr, home_, "訪問 茶会 移動 酒場 道場 売買 募兵 人物"},
        {"retainer", &retainer_, home_, "訪問 茶会 移動 酒場 道場 売買 募兵 人物"},
        {"elsewhere", &ronin_, fort_, "人物"},
    };
    for (const auto& c : menus) {
        // A null actor stands for follower: the table holds int pointers, and follower is a const
        // local whose address cannot be stored there.
        const Menu m = Build(BuildPersonalMenu, c.actor != nullptr ? *c.actor : follower, c.castle);
        EXPECT_EQ(Describe(m), ToUtf8(c.labels)) << c.what;
        // On the spot the personal menu fills columns 0, 1 and 5; elsewhere only persons remains.
        EXPECT_EQ(Columns(m), c.castle == home_ ? "015" : "5") << c.what;
    }

    const struct {
        bool utensil;
        int gold;
        int points;
        int disabled;
    } teas[] = {
        {true, 250, 50, 0},
        {false, 250, 400, 1},
        {true, 249, 400, 1},
        {true, 5000, 49, 1},
    };
    // Worked: the first row has a utensil, 250 gold and 50 points, and the tea party is enabled;
    // each later row breaks exactly one of these (no utensil, 249 gold, 49 points), so the limits
    // are 250 gold and 50 points.
    for (const auto& t : teas) {
        // Only the first held slot is written, and it is cleared again when the row has no
        // utensil.
        personItems[ronin_].held[0] = t.utensil ? kTeaSet : 0;
        persons[ronin_].gold = t.gold;
        persons[ronin_].actionPoints = t.points;
        const Menu m = Build(BuildPersonalMenu, ronin_, home_);
        const CommandEntry* tea = Find(m, personalCmdTeaParty);
        ASSERT_NE(tea, nullptr);
        EXPECT_EQ(tea->disabled, t.disabled) << t.utensil << " " << t.gold << " " << t.points;
        // Visit stays enabled in every row, so the grey state checked above belongs to the tea
        // party alone.
        EXPECT_EQ(Find(m, personalCmdVisit)->disabled, 0);
    }
}

const int kInk = 0x323232;   // (50, 50, 50)
const int kGrey = 0x646464;  // (100, 100, 100)

TEST_F(CommandMenusTest, MenuColumnsStandSideBySideWithGreyLabelsForWhatCannotBeChosen) {
    // With 10 points, trade (cost 10) stays in ink, while the levy and the return to farming are
    // drawn grey.
    persons[daimyo_].actionPoints = 10;
    const Menu m = Build(BuildCastleMenu, daimyo_, home_);
    // Moves the pointer, polls so the kit sees the move, draws the menu and presents the frame;
    // DrawCommandMenu returns the code of the enabled entry under the pointer, or 0.
    auto draw = [&](int x, int y) {
        HeadlessMovePointer(x, y);
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        const int code = DrawCommandMenu(m.entries, m.labels);
        PresentScreen();
        return code;
    };
    // A pointer far outside the menu selects nothing; this first draw also fills the frame that
    // the text checks read.
    EXPECT_EQ(draw(600, 10), 0);
    // Columns stand 65 pixels apart from x 15, and rows 19 pixels apart from y 315; e.g. the
    // eighth row of column 0 is at 315 + 7 × 19 = 448.
    const struct {
        const char* label;
        int x, y, colour;
    } texts[] = {
        {"奉行", 15, 315, kInk},  {"売買", 15, 334, kInk},  {"徴収", 15, 353, kGrey},
        {"入砲", 15, 448, kInk},  {"音物", 80, 315, kInk},  {"帰農", 145, 315, kGrey},
        {"配属", 145, 334, kInk}, {"流言", 210, 315, kInk}, {"登用", 275, 315, kInk},
        {"人物", 340, 315, kInk},
    };
    for (const auto& t : texts) {
        const DrawnText* d = HeadlessFindText(t.label);
        ASSERT_NE(d, nullptr) << ToUtf8(t.label) << "\n" << DescribeShownTexts();
        EXPECT_EQ(d->x, t.x) << ToUtf8(t.label);
        EXPECT_EQ(d->y, t.y) << ToUtf8(t.label);
        EXPECT_EQ(d->colour, t.colour) << ToUtf8(t.label);
    }
    // y 340 falls inside the trade row, which starts at 334.
    EXPECT_EQ(draw(20, 340), castleCmdTrade);
    // y 358 falls inside the levy row at 353, and a grey entry yields 0 even under the pointer.
    EXPECT_EQ(draw(20, 358), 0);  // the levy is grey
    EXPECT_EQ(draw(345, 320), kPersonsCommand);

    // Skipped columns take no room: the corps castle's columns 0, 2 and 5.
    const Menu corps = Build(BuildCastleMenu, daimyo_, corps_);
    // The back screen is still the draw target from the last draw call, so no SetDrawTarget call
    // is needed here.
    HeadlessMovePointer(600, 10);
    PollInput();
    DrawCommandMenu(corps.entries, corps.labels);
    PresentScreen();
    ASSERT_NE(HeadlessFindText("帰農"), nullptr);
    EXPECT_EQ(HeadlessFindText("売買")->x, 15);
    EXPECT_EQ(HeadlessFindText("帰農")->x, 80);
    EXPECT_EQ(HeadlessFindText("人物")->x, 145);
}

TEST_F(CommandMenusTest, ChosenCommandRunsAndTheMenuIsRebuiltAfterIt) {
    // Allows the menu to warp the pointer, which the check after the rebuild relies on.
    settings.noMouseWarp = 0;
    uiState.actingPerson = daimyo_;
    uiState.selectedCastle = home_;
    int openedX = 0, openedY = 0;
    DrawnText chosen{};
    ScreenScript script;
    script.WaitText("流言")
        .Do([&] {
            // Records where the pointer was when the menu first appeared, and the box of the
            // persons label that is about to be clicked.
            openedX = uiState.pointerX;
            openedY = uiState.pointerY;
            chosen = *HeadlessFindText("人物");
        })
        .Click("人物")
        .WaitText("柳弥助")  // the persons list of the castle is open
        .Do([] { gameHeader.plotsForbidden = 1; })
        .ClickAt(320, 240, 1)
        .WaitText("登用")
        .Frames(1)
        .Do([&] {
            // Rebuilt at once: the plots' column is gone and the next one moves up.
            EXPECT_EQ(HeadlessFindText("流言"), nullptr) << DescribeShownTexts();
            // An ASSERT inside the lambda leaves only the lambda, so the script itself still goes
            // on.
            ASSERT_NE(HeadlessFindText("登用"), nullptr);
            // With the plots column gone, the recruiting column moves from x 275 to 210.
            EXPECT_EQ(HeadlessFindText("登用")->x, 210);
            // The pointer is back where the command was chosen, though
            // "人物" itself moved left with the column.
            EXPECT_EQ(HeadlessFindText("人物")->x, 275);
            // Checked against the label's old box, not its new place at x 275.
            EXPECT_GE(uiState.pointerX, chosen.x);
            EXPECT_LT(uiState.pointerX, chosen.x + chosen.width);
            EXPECT_GE(uiState.pointerY, chosen.y);
            EXPECT_LT(uiState.pointerY, chosen.y + chosen.height);
        })
        .ClickAt(320, 240, 1);
    script.Start();
    // Runs the menu loop itself; each frame advances the script, and the final right click leaves
    // the loop.
    RunCastleMenu();
    EXPECT_TRUE(script.Finished()) << script.Failure();
    // The loop was left by a right click, not by closing the window, so the quit flag stays clear.
    EXPECT_EQ(uiState.quitFlag, 0);
    // The position the pointer had when the menu opened.
    EXPECT_EQ(openedX, 100);
    EXPECT_EQ(openedY, 315);
}

// A levy costs the castle its people's goodwill and so part of its income:
// the income panel shows the castle's figures as the command left them.
TEST_F(CommandMenusTest, TheIncomePanelShowsTheCastlesFiguresAfterACommand) {
    uiState.actingPerson = daimyo_;
    uiState.selectedCastle = home_;
    // Nonzero support and commerce give the levy's fall in support a visible effect on the gold
    // income.
    castles[home_].popularSupport = 100;
    castles[home_].commerce = 2000;
    testing_support::Shown opened, after;
    ScreenScript script;
    script.WaitText("金収入")
        .Do([&] { opened = testing_support::LastFrame(); })
        .Click("徴収")
        .WaitText("民から物資を徴収しますか？")
        .Frames(3)
        .Click("はい")
        .WaitText("難")  // the report, drawn character by character
        .Frames(3)
        .ClickAt(320, 240)
        .WaitText("金収入")
        .Frames(1)
        .Do([&] { after = testing_support::LastFrame(); })
        .ClickAt(320, 240, 1);
    script.Start();
    RunCastleMenu();
    EXPECT_TRUE(script.Finished()) << script.Failure();

    // Recomputes every castle's income after the run, so the expected figures are the ones the
    // command left behind.
    ComputeAllCastleIncomes();
    const CastleIncome& now = castleIncome[home_];
    const int32_t figures[] = {now.gold, now.provisions, now.provisionsExpense, now.provisionsConsumption,
                               now.horses, now.guns};
    // Six figures, one per row, in the column at x 560, with rows 15 pixels apart from y 315.
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(testing_support::TextAt(after, 560, 315 + 15 * row), std::to_string(figures[row])) << "row " << row;
    }
    EXPECT_NE(testing_support::TextAt(opened, 560, 315), testing_support::TextAt(after, 560, 315))
        << "the levy lowered the gold income";
}

TEST_F(CommandMenusTest, MenuEndsWhenACommandChangesTheMainStateOrTheWindowCloses) {
    uiState.actingPerson = retainer_;
    uiState.selectedCastle = home_;
    ScreenScript script;
    // The persons list opens inside the war menu; changing the main state there and then
    // right-clicking must end the war menu as well.
    script.Click("人物")
        .WaitText("鷲尾元春")
        .Do([] { uiState.mainState = GameState::enemyAttack; })
        .ClickAt(320, 240, 1);
    script.Start(20);
    RunWarMenu();
    EXPECT_TRUE(script.Finished()) << script.Failure();
    // Leaving because of a state change is not quitting.
    EXPECT_EQ(uiState.quitFlag, 0);

    // Puts the main state back, or the personal menu would end at once.
    uiState.mainState = GameState::strategyTurn;
    ScreenScript closing;
    closing.WaitText("訪問").CloseWindow();
    closing.Start();
    RunPersonalMenu();
    EXPECT_TRUE(closing.Finished()) << closing.Failure();
    // Closing the window raises the quit flag, which also ends the menu.
    EXPECT_EQ(uiState.quitFlag, 1);
}

}  // namespace command_menus_test
