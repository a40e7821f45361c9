// The player's strategy-turn screen and its status panel.
#include "shell/settings.h"
#include "strategy/player_turn.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/castle_requests.h"
#include "world/game_header.h"
#include "world/master_data.h"
#include "world/person.h"

using testing_support::DescribeShownTexts;
using testing_support::DrawnTextAt;
using testing_support::ExpectTexts;
using testing_support::HeadlessGame;
using testing_support::Placed;
using testing_support::ScreenScript;
using testing_support::TestWorld;
using testing_support::ToUtf8;

namespace player_turn_test {

// Compared with HeadlessScreenPixel, which packs red into bits 16 to 23 and blue into the low
// byte, as the channel reads below show. It must equal the window background filled in SetUp.
const uint32_t kWindowColour = 0xC8B478;  // (200, 180, 120)
// Copied into fullNames[0] in SetUp, so a companion slot holding 0 is expected to show these
// dashes.
const char kDashes[] = "－－－－－－－－";

// A window of the panel stands at (x, y): its face starts there, not a pixel before.
void ExpectWindowAt(int x, int y, const std::string& where) {
    EXPECT_EQ(HeadlessScreenPixel(x + 1, y + 1), kWindowColour) << where << " at (" << x << ", " << y << ")";
    EXPECT_NE(HeadlessScreenPixel(x - 1, y + 1), kWindowColour) << where << " at (" << x << ", " << y << ")";
}

// The house of 鷲尾 with its daimyo (the player) in 清洲城, which he holds;
// 岩倉城 ruled directly under another lord; 犬山城 in 佐久間's corps under
// another lord; 小牧城 in the corps and held by 佐久間 himself; 稲葉城 of
// another house. A flat dark map, a blue castle sprite, a grey ring, and a
// window face of its own colour.
class PlayerTurnTest : public ::testing::Test {
protected:
    void SetUp() override {
        uiSheet = CreateBlankImage(64, 352);
        SetDrawTarget(uiSheet);
        DrawRectangle(0, 0, 32, 32, MakeScreenColor(0, 0, 200), 1);
        DrawRectangle(0, 160, 32, 192, MakeScreenColor(100, 100, 100), 1);
        strategyMapImage = CreateBlankImage(800, 320);
        SetDrawTarget(strategyMapImage);
        // The map's (40, 40, 40) fill reads back as 0x282828, which the ring test compares
        // against.
        DrawRectangle(0, 0, 800, 320, MakeScreenColor(40, 40, 40), 1);
        windowBackgroundPicture = CreateBlankImage(8, 8);
        SetDrawTarget(windowBackgroundPicture);
        DrawRectangle(0, 0, 8, 8, MakeScreenColor(200, 180, 120), 1);
        SetDrawTarget(kDrawTargetBackScreen);
        settings.windowed = 1;
        HeadlessSetRasterizing(0);  // the tests that look at pixels turn it on

        const int wasio = world_.AddHouse("鷲尾");
        const int narasaki = world_.AddHouse("楢崎");
        own_ = world_.AddCastle(wasio, scaleMedium, 40, 120, "清洲城");
        direct_ = world_.AddCastle(wasio, scaleMedium, 120, 120, "岩倉城");
        corps_ = world_.AddCastle(wasio, scaleMedium, 200, 120, "犬山城");
        commanderHome_ = world_.AddCastle(wasio, scaleMedium, 280, 120, "小牧城");
        enemy_ = world_.AddCastle(narasaki, scaleMedium, 120, 220, "稲葉城");
        // The two castle lords differ only in their superior: 岩倉's lord answers to the daimyo,
        // 犬山's to the commander. Together with AssignCorps, this is what separates direct castles
        // from corps castles in the policy tests.
        daimyo_ = world_.AddPerson(wasio, own_, statusDaimyo, {.familyName = "鷲尾", .givenName = "宗光"});
        commander_ = world_.AddPerson(wasio, commanderHome_, statusCorpsCommander,
                                      {.superior = daimyo_, .familyName = "霜月", .givenName = "盛道"});
        world_.AddPerson(wasio, direct_, statusCastleLord, {.superior = daimyo_});
        world_.AddPerson(wasio, corps_, statusCastleLord, {.superior = commander_});
        world_.AddPerson(narasaki, enemy_, statusDaimyo);
        world_.AssignCorps(corps_, commander_);
        world_.AssignCorps(commanderHome_, commander_);
        CopyText(fullNames[0], kDashes);
        // PlayAs sets both the player and the acting person. The panel test further down shows
        // that when the two differ, only the date is drawn.
        PlayAs(daimyo_);
        uiState.strategyZoom = mapZoomFull;
        uiState.strategyScrollX = 0;
        uiState.strategyScrollY = 0;
        // RunPlayerTurn runs while mainState is strategyTurn. Tests with several cases set it
        // again each time because EndTurn changes it.
        uiState.mainState = GameState::strategyTurn;
    }
    // Set, with its reason, by a test whose world the checker cannot hold on.
    bool partialWorld_ = false;
    // Unless partialWorld_ is set, the world must still pass the mid-turn invariant check when the
    // test ends.
    void TearDown() override {
        if (!partialWorld_) {
            EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
        }
        HeadlessSetFrameHook(nullptr, nullptr);
        uiSheet = 0;
        strategyMapImage = 0;
        windowBackgroundPicture = 0;
    }
    void PlayAs(int person) {
        world_.SetPlayer(person);
        uiState.actingPerson = person;
    }
    // The middle of the castle's square at full scale, scroll 0.
    static int IconX(int castle) { return castles[castle].mapX + 10; }
    static int IconY(int castle) { return castles[castle].mapY + 10; }
    // Draws the panel alone, with the pointer at x, and presents it.
    void DrawPanel(int pointerX, int pinnedLeft) {
        SetDrawTarget(kDrawTargetBackScreen);
        DrawRectangle(0, 0, 640, 480, MakeScreenColor(0, 0, 0), 1);
        uiState.pointerX = pointerX;
        uiState.pointerY = 400;
        DrawStatusPanel(pinnedLeft);
        PresentScreen();
    }
    // Runs the screen under the script, which must end the turn itself.
    void RunTurn(ScreenScript& script) {
        script.Start();
        RunPlayerTurn();
        script.Stop();
        EXPECT_TRUE(script.Finished()) << script.Failure();
        EXPECT_EQ(uiState.quitFlag, 0);
    }
    // A scripted step sets nextTurn so that RunPlayerTurn returns.
    static void EndTurn() { uiState.mainState = GameState::nextTurn; }
    // Leaves through the quit flag, which unwinds whatever command screen is
    // open; the next case starts afresh.
    void RunTurnUntilQuit(ScreenScript& script) {
        script.Start();
        RunPlayerTurn();
        script.Stop();
        EXPECT_TRUE(script.Finished()) << script.Failure();
        EXPECT_EQ(uiState.quitFlag, 1);
        uiState.quitFlag = 0;
    }
    static void Quit() { uiState.quitFlag = 1; }

    HeadlessGame game_;
    TestWorld world_;
    int own_ = 0, direct_ = 0, corps_ = 0, commanderHome_ = 0, enemy_ = 0;
    int daimyo_ = 0, commander_ = 0;
};

// With the pointer at x 400, right of the middle, every window stands at the left: date (5, 5),
// phase (150, 5), person (5, 50), companions (5, 150), each text 10 pixels in from its window.
// attendant1 0 shows the dashes from fullNames[0], and a daimyo's 発言 reads ---- instead of 45.
TEST_F(PlayerTurnTest, StatusPanelStandsAwayFromThePointerWithTheDaimyosValues) {
    gameHeader.year = 1561;
    gameHeader.month = 3;
    Person& p = persons[daimyo_];
    p.gold = 1234;
    p.actionPoints = 77;
    p.troops = 300;
    p.influence = 45;
    gameHeader.staffOfficer = commander_;
    gameHeader.attendant1 = 0;
    gameHeader.attendant2 = commander_;
    gameHeader.hiredHelper = 12;

    HeadlessSetRasterizing(1);
    DrawPanel(400, 0);  // pointer on the right half: everything at the left
    const std::string name = fullNames[commander_];
    ExpectTexts({{"1561", 15, 15}, {"年", 55, 15}, {"3", 85, 15}, {"月", 105, 15},
                 {"政略ターン", 160, 15}},
                50, 50, 50, "date and phase");
    ExpectTexts({{"鷲尾宗光", 15, 60}, {"鷲尾", 15, 75}, {"所在", 15, 90}, {"清洲城", 60, 90},
                 {"持金", 15, 105}, {"1234", 60, 105}, {"行動", 105, 105}, {"77", 150, 105},
                 {"兵", 15, 120}, {"300", 60, 120}, {"発言", 105, 120}, {"----", 150, 120}},
                50, 50, 50, "person window");
    ExpectTexts({{"参謀", 15, 160}, {name, 55, 160}, {"供１", 15, 175}, {kDashes, 55, 175},
                 {"供２", 15, 190}, {name, 55, 190}, {"雇人", 15, 205}, {"豪傑", 55, 205}},
                50, 50, 50, "companions window");
    EXPECT_EQ(HeadlessFindText("45"), nullptr) << "a daimyo's influence is not shown";
    EXPECT_EQ(HeadlessFindText("仕事"), nullptr) << "no job window without a delivery";
    ExpectWindowAt(5, 5, "date window");
    ExpectWindowAt(150, 5, "phase window");
    ExpectWindowAt(5, 50, "person window");
    ExpectWindowAt(5, 150, "companions window");
    // (6, 236) is just inside where the job window would stand, matching its right-side place
    // (455, 235) less 450.
    EXPECT_NE(HeadlessScreenPixel(6, 236), kWindowColour) << "no job window";

    DrawPanel(100, 1);  // the command menus keep it at the left wherever the pointer is
    EXPECT_NE(DrawnTextAt("1561", 15, 15), nullptr) << DescribeShownTexts();
    EXPECT_NE(DrawnTextAt("鷲尾宗光", 15, 60), nullptr) << DescribeShownTexts();
}

// With the pointer at x 100 the panel moves right. The date row shifts by 365 (date window 5 to
// 370, phase 150 to 515) and the lower windows by 450 (5 to 455). The year is not set here, so
// 1560 comes from the header as the fixture leaves it.
TEST_F(PlayerTurnTest, StatusPanelOnTheRightShowsARetainersInfluenceAndTheDeliveryJob) {
    partialWorld_ = true;  // the test posts a request by hand
    PlayAs(commander_);
    persons[commander_].influence = 321;
    gameHeader.phase = phasePersonal;
    // House 0, masterless, placed in 稲葉 so that the job window's location reads 稲葉城.
    const int addressee = world_.AddPerson(0, enemy_, statusMasterless, {.familyName = "笹目", .givenName = "利次"});
    castleRequests[corps_][2] = CastleRequest{};
    castleRequests[corps_][2].kind = requestDelivery;
    castleRequests[corps_][2].target = addressee;
    // deliveryCastle and deliverySlot select castleRequests[corps_][2], whose kind and target the
    // panel reads.
    gameHeader.deliveryCastle = corps_;
    gameHeader.deliverySlot = 2;

    HeadlessSetRasterizing(1);
    DrawPanel(100, 0);  // pointer on the left half
    ExpectTexts({{"1560", 380, 15}, {"年", 420, 15}, {"個人ターン", 525, 15}}, 50, 50, 50, "date and phase");
    ExpectTexts({{"霜月盛道", 465, 60}, {"小牧城", 510, 90}, {"発言", 555, 120}, {"321", 600, 120}},
                50, 50, 50, "person window");
    ExpectTexts({{kDashes, 505, 160}, {"雇人", 465, 205}, {kDashes, 505, 205}}, 50, 50, 50,
                "companions window");
    ExpectTexts({{"仕事", 465, 245}, {"宅配", 505, 245}, {"目標", 465, 260}, {"笹目利次", 505, 260},
                 {"所在", 465, 275}, {"稲葉城", 505, 275}},
                50, 50, 50, "job window");
    ExpectWindowAt(370, 5, "date window");
    ExpectWindowAt(515, 5, "phase window");
    ExpectWindowAt(455, 50, "person window");
    ExpectWindowAt(455, 150, "companions window");
    ExpectWindowAt(455, 235, "job window");

    // Another kind of job shows only that there is one; a slot or an
    // addressee outside its table shows no more than that either.
    struct Case {
        const char* what;
        int kind, slot, target;
    };
    const Case cases[] = {
        {"goods request", requestGoods, 2, addressee},
        {"slot outside the board", requestDelivery, 9, addressee},
        {"addressee outside the table", requestDelivery, 2, kPersonSlots + 5},
    };
    // Each case changes one field of the working delivery, and only the 仕事 label may remain.
    for (const Case& c : cases) {
        castleRequests[corps_][2].kind = c.kind;
        castleRequests[corps_][2].target = c.target;
        gameHeader.deliverySlot = c.slot;
        DrawPanel(100, 0);
        EXPECT_NE(DrawnTextAt("仕事", 465, 245), nullptr) << c.what;
        EXPECT_EQ(HeadlessFindText("笹目利次"), nullptr) << c.what;
        EXPECT_EQ(HeadlessFindText("稲葉城"), nullptr) << c.what;
    }
}

// With the acting person not the player, only the date and phase windows are drawn. The tactics
// phase reads 戦術ターン.
TEST_F(PlayerTurnTest, StatusPanelShowsOnlyTheDateWhileAnotherPersonActs) {
    uiState.actingPerson = commander_;
    gameHeader.phase = phaseTactics;
    DrawPanel(400, 0);
    EXPECT_NE(DrawnTextAt("戦術ターン", 160, 15), nullptr) << DescribeShownTexts();
    EXPECT_EQ(HeadlessFindText("所在"), nullptr);
    EXPECT_EQ(HeadlessFindText("参謀"), nullptr);
}

// Strategy and tactics share the castle labels. The personal phase has seven labels, 60 pixels
// apart from x 10, ending with 地図拡縮 at 370.
TEST_F(PlayerTurnTest, CommandBarNamesThePhasesHotKeys) {
    struct Case {
        int phase;
        std::vector<Placed> labels;
    };
    const std::vector<Placed> castleLabels = {
        {"城コマンド（Ｚ）", 10, 460}, {"方針変更（Ｘ）", 100, 460}, {"地図拡縮（Ｃ）", 190, 460}};
    const Case cases[] = {
        {phaseStrategy, castleLabels},
        {phaseTactics, castleLabels},
        {phasePersonal,
         {{"訪問（Ａ）", 10, 460}, {"酒場（Ｓ）", 70, 460}, {"売買（Ｄ）", 130, 460}, {"道場（Ｆ）", 190, 460},
          {"茶会（Ｚ）", 250, 460}, {"移動（Ｘ）", 310, 460}, {"地図拡縮（Ｃ）", 370, 460}}},
    };
    for (const Case& c : cases) {
        gameHeader.phase = c.phase;
        uiState.mainState = GameState::strategyTurn;
        const std::string where = "phase " + std::to_string(c.phase);
        ScreenScript script;
        // The pointer at (100, 400) is on the left half, which is why the panel is checked at the
        // right.
        script.MoveTo(100, 400).Frames(1).Do([&] {
            ExpectTexts(c.labels, 255, 255, 255, where);
            std::vector<Placed> shadows;
            // Each white label has a (55, 55, 55) shadow one pixel right and one down.
            for (const Placed& p : c.labels) shadows.push_back({p.text, p.x + 1, p.y + 1});
            ExpectTexts(shadows, 55, 55, 55, where + " shadow");
            EXPECT_EQ(HeadlessFindText(c.phase == phasePersonal ? "城コマンド（Ｚ）" : "訪問（Ａ）"), nullptr);
            // The screen draws the panel away from the pointer.
            EXPECT_NE(DrawnTextAt("1560", 380, 15), nullptr) << where;
            EXPECT_NE(DrawnTextAt("鷲尾宗光", 465, 60), nullptr) << where;
            EndTurn();
        });
        RunTurn(script);
    }
}

// A castle at the map's lower edge lies under the command bar: the bar's dark
// band dims its icon there, so the white labels stay readable, while the
// icon above the band keeps its colour.
TEST_F(PlayerTurnTest, TheCommandBarStandsOnADarkBandOverTheCastlesBelow) {
    // This white square at sheet row 256 is what gives the small-scale castle's icon a red channel
    // of 255 above the bar.
    HeadlessSetRasterizing(1);
    SetDrawTarget(uiSheet);
    DrawRectangle(0, 256, 20, 276, MakeScreenColor(255, 255, 255), 1);
    SetDrawTarget(kDrawTargetBackScreen);
    // At map y 450 with scroll 0 the icon crosses the bar's row. x + 18 is read at y 452, above
    // the band, and at y 468, inside it.
    const int low = world_.AddCastle(castles[enemy_].house, scaleSmall, 300, 450, "沼田城");
    ScreenScript script;
    script.MoveTo(100, 200).Frames(1).Do([&] {
        // Red is bits 16 to 23 of the pixel. Under the band it must fall below half.
        const int red = static_cast<int>((HeadlessScreenPixel(castles[low].mapX + 18, 468) >> 16) & 0xFF);
        const int above = static_cast<int>((HeadlessScreenPixel(castles[low].mapX + 18, 452) >> 16) & 0xFF);
        EXPECT_EQ(above, 255) << "the icon's own tint above the bar";
        EXPECT_LT(red, 128) << "the icon under the bar's band";
        EndTurn();
    });
    RunTurn(script);
}

// The blue of the policy ring beside a castle's square, outside the icon.
bool HasPolicyRing(int castle) {
    // Reads 4 pixels left of the square at its middle height. The bare (40, 40, 40) map has red
    // equal to blue, so only a bluish ring clears the 20 margin.
    const uint32_t p = HeadlessScreenPixel(castles[castle].mapX - 4, castles[castle].mapY + 10);
    const int red = static_cast<int>((p >> 16) & 0xFF), blue = static_cast<int>(p & 0xFF);
    return blue > red + 20;
}

TEST_F(PlayerTurnTest, PolicyRingsMarkTheCastlesWhosePolicyThePlayerSets) {
    struct Case {
        const char* who;
        int person;
        std::vector<int> ringed;
    };
    const Case cases[] = {
        {"daimyo: the castle he rules directly, not his own, not the corps'", daimyo_, {direct_}},
        {"corps commander: his corps' castles but the one he holds", commander_, {corps_}},
    };
    HeadlessSetRasterizing(1);
    for (const Case& c : cases) {
        PlayAs(c.person);
        uiState.mainState = GameState::strategyTurn;
        ScreenScript script;
        script.MoveTo(100, 470).Frames(1).Do([&] {
            for (int castle : {own_, direct_, corps_, commanderHome_, enemy_}) {
                // Each case lists exactly one ringed castle, so c.ringed[0] decides every castle.
                const bool expected = castle == c.ringed[0];
                EXPECT_EQ(HasPolicyRing(castle), expected) << c.who << ": " << ToUtf8(castleNames[castle]);
            }
            // His own castle carries the white ring of where he stands.
            const int here = persons[c.person].location;
            // 0x282828 is the bare map, so any other colour there means the ring of where he
            // stands is drawn.
            EXPECT_NE(HeadlessScreenPixel(castles[here].mapX - 4, castles[here].mapY + 10),
                      0x282828u) << c.who;
            EndTurn();
        });
        RunTurn(script);
    }
}

TEST_F(PlayerTurnTest, KeyXCyclesThePolicyOnlyWhereThePlayerSetsIt) {
    struct Case {
        const char* what;
        int person, phase;
        int hovered;  // 0: the pointer on no castle
        int castle, before, after;
    };
    // Traced from the cases: X steps transport to manual and free to defend, but only on a castle
    // whose policy the player sets. Elsewhere, or with no castle hovered, the value stays, even
    // the stray 7.
    const Case cases[] = {
        {"daimyo, transport on a direct castle", daimyo_, phaseStrategy, direct_, direct_, policyTransport, policyManual},
        {"daimyo, free on a direct castle, tactics", daimyo_, phaseTactics, direct_, direct_, policyFree, policyDefend},
        {"daimyo on a corps castle", daimyo_, phaseStrategy, corps_, corps_, policyTransport, policyTransport},
        {"daimyo on his own castle", daimyo_, phaseStrategy, own_, own_, policyTransport, policyTransport},
        {"a stray value on a castle of another house is left", daimyo_, phaseStrategy, enemy_, enemy_, 7, 7},
        {"no castle under the pointer", daimyo_, phaseStrategy, 0, direct_, policyTransport, policyTransport},
        {"commander on his corps' castle", commander_, phaseStrategy, corps_, corps_, policyTransport, policyManual},
        {"commander on the castle he holds", commander_, phaseStrategy, commanderHome_, commanderHome_, policyDefend, policyDefend},
        {"commander on a direct castle", commander_, phaseStrategy, direct_, direct_, policyFree, policyFree},
    };
    for (const Case& c : cases) {
        PlayAs(c.person);
        gameHeader.phase = c.phase;
        uiState.mainState = GameState::strategyTurn;
        castles[c.castle].policy = c.before;
        // (100, 470) is on the command bar row, below every castle, so no castle is hovered.
        const int x = c.hovered > 0 ? IconX(c.hovered) : 100;
        const int y = c.hovered > 0 ? IconY(c.hovered) : 470;
        ScreenScript script;
        script.MoveTo(x, y).Frames(1).PressKey(kScanX).Frames(1).Do(EndTurn);
        RunTurn(script);
        EXPECT_EQ(castles[c.castle].policy, c.after) << c.what;
    }
}

// In each phase the click selects the clicked castle, and Quit then unwinds the menu it opened.
TEST_F(PlayerTurnTest, AClickOnACastleOpensThePhasesMenuOnIt) {
    for (int phase : {phaseStrategy, phaseTactics, phasePersonal}) {
        gameHeader.phase = phase;
        uiState.mainState = GameState::strategyTurn;
        // Cleared first so a leftover selection cannot pass the check.
        uiState.selectedCastle = 0;
        int selected = -1;
        ScreenScript script;
        script.MoveTo(IconX(enemy_), IconY(enemy_))
            .WaitText("稲葉城")  // the hovered castle's panel
            .ClickAt(IconX(enemy_), IconY(enemy_))
            .Frames(2)
            .Do([&] {
                selected = uiState.selectedCastle;
                Quit();
            });
        RunTurnUntilQuit(script);
        EXPECT_EQ(selected, enemy_) << "phase " << phase;
    }
}

TEST_F(PlayerTurnTest, HotKeysActWhereThePlayerStandsNotOnTheHoveredCastle) {
    struct Case {
        int phase, scanCode;
    };
    const Case cases[] = {
        {phaseStrategy, kScanZ}, {phaseTactics, kScanZ}, {phasePersonal, kScanA}, {phasePersonal, kScanS},
        {phasePersonal, kScanD}, {phasePersonal, kScanF}, {phasePersonal, kScanZ},
    };
    for (const Case& c : cases) {
        gameHeader.phase = c.phase;
        uiState.mainState = GameState::strategyTurn;
        // Pre-set to the hovered castle, so the check shows the hotkey replaced it with own_,
        // where the player stands.
        uiState.selectedCastle = enemy_;
        ScreenScript script;
        int selected = -1;
        script.MoveTo(IconX(enemy_), IconY(enemy_)).Frames(1).PressKey(c.scanCode).Frames(2).Do([&] {
            selected = uiState.selectedCastle;
            Quit();
        });
        RunTurnUntilQuit(script);
        EXPECT_EQ(selected, own_) << "phase " << c.phase << " key " << c.scanCode;
    }
}

// X opens the move from own_ even with 稲葉 hovered. The right click leaves the picker without a
// move, and the 移動（Ｘ） label shows control returned to the turn screen.
TEST_F(PlayerTurnTest, KeyXInThePersonalPhaseOpensTheMoveFromWhereHeStands) {
    gameHeader.phase = phasePersonal;
    ScreenScript script;
    script.MoveTo(IconX(enemy_), IconY(enemy_))
        .Frames(1)
        .PressKey(kScanX)
        .WaitText("一覧表示（Ｘ）")  // the castle picker of the move
        .Do([&] { EXPECT_EQ(uiState.selectedCastle, own_); })
        .ClickAt(100, 470, 1)
        .WaitText("移動（Ｘ）")
        .Do(EndTurn);
    RunTurn(script);
    EXPECT_EQ(persons[daimyo_].location, own_);
}

// The first right click opens the system menu and the second closes it. The screen then ends only
// through EndTurn, leaving mainState at nextTurn.
TEST_F(PlayerTurnTest, RightClickOpensTheSystemMenuAndTheScreenEndsWithTheState) {
    ScreenScript script;
    script.MoveTo(100, 470)
        .WaitText("城コマンド（Ｚ）")
        .ClickAt(100, 470, 1)
        .WaitText("行動終了")  // the system menu
        .Frames(2)
        .ClickAt(100, 470, 1)
        .WaitText("城コマンド（Ｚ）")
        .Do(EndTurn);
    RunTurn(script);
    EXPECT_EQ(uiState.mainState, GameState::nextTurn);
}

// Centring traced: at full scale 2000 - 320 = 1680 and 800 - 240 = 560; at half scale 1000 - 320 =
// 680 and 400 - 240 = 160.
TEST_F(PlayerTurnTest, EntryCentresTheViewOnThePlayersCastleAtEitherZoom) {
    castles[own_].mapX = 2000;
    castles[own_].mapY = 800;
    struct Case {
        int zoom, scrollX, scrollY;
    };
    // Half scale counts the scroll in half map units.
    const Case cases[] = {{mapZoomFull, 1680, 560}, {mapZoomHalf, 680, 160}};
    for (const Case& c : cases) {
        uiState.strategyZoom = c.zoom;
        uiState.strategyScrollX = 0;
        uiState.strategyScrollY = 0;
        uiState.mainState = GameState::strategyTurn;
        int x = -1, y = -1;
        ScreenScript script;
        script.MoveTo(320, 240).Do([&] {
            x = uiState.strategyScrollX;
            y = uiState.strategyScrollY;
            EndTurn();
        });
        RunTurn(script);
        EXPECT_EQ(x, c.scrollX) << "zoom " << c.zoom;
        EXPECT_EQ(y, c.scrollY) << "zoom " << c.zoom;
    }
}

// A dead player's turn sets nextTurn and returns without drawing a frame.
TEST_F(PlayerTurnTest, ADeadPlayersTurnPassesWithoutAScreen) {
    partialWorld_ = true;  // the test kills persons by hand
    persons[daimyo_].injury = injuryDead;
    const int frames = HeadlessFrameCount();
    RunPlayerTurn();
    EXPECT_EQ(uiState.mainState, GameState::nextTurn);
    EXPECT_EQ(HeadlessFrameCount(), frames);

    // Nor is there a screen for an acting person outside the table.
    uiState.mainState = GameState::strategyTurn;
    uiState.actingPerson = kPersonSlots + 3;
    RunPlayerTurn();
    EXPECT_EQ(uiState.mainState, GameState::nextTurn);
    EXPECT_EQ(HeadlessFrameCount(), frames);
}

// 900 action points are clamped to 400 when the turn begins. Closing the window sets quitFlag,
// which ends the turn.
TEST_F(PlayerTurnTest, TheTurnBeginsWithThePersonClampedAndEndsOnQuit) {
    persons[daimyo_].actionPoints = 900;
    ScreenScript script;
    script.Frames(2).CloseWindow();
    script.Start();
    RunPlayerTurn();
    script.Stop();
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(uiState.quitFlag, 1);
    EXPECT_EQ(persons[daimyo_].actionPoints, 400);
}

}  // namespace player_turn_test
