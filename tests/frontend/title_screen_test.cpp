// The title screen and the set-up of a new game: the menu, the scenario list,
// the protagonist, the rule screen and what each way back leaves; a game
// loaded from the title and the rules' changes to it; the way back to the
// title from a game.
#include "frontend/title_screen.h"
#include "shell/settings.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/new_game_screen.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/new_game_rules.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/saved_games.h"
#include "world/scenario_loader.h"
#include "world/vocabulary.h"

namespace title_screen_test {

namespace fs = std::filesystem;
using testing_support::BackOut;
using testing_support::Find;
using testing_support::HeadlessGame;
using testing_support::LastFrame;
using testing_support::ScreenScript;
using testing_support::Tap;
using testing_support::TestWorld;
using testing_support::ToUtf8;

// Runs RunTitleScreen headlessly under ScreenScript. It checks the menu, the scenario list, the
// protagonist choice, the rule screen, where each way back lands, and how a closed window ends
// every screen. It also checks what loading a game from the title or starting a new one does to
// relations, castle policies and fictional persons. SampleWorldTitle reads the sample world and
// seeds the random numbers with 1; DaimyoOf loads a scenario to learn its daimyo, then reseeds so
// the title run draws the same numbers. TitleLoad builds a two-house game saved under restrictive
// rules, and each TearDown frees the map image a started game creates.
const std::string kWorld = TORVANE_SAMPLE_WORLD_DIR;
// Frames after a click before the screen has let the button go and takes
// its next press.
const int kSettle = testing_support::kSettleFrames;
// The ink of the rule screen's texts, which differs from the menu's ink.
const int kGrey = MakeScreenColor(55, 55, 55);
const int kMenuGrey = MakeScreenColor(50, 50, 50);
// The colour of a rule whose button cannot be used.
const int kDisabled = MakeScreenColor(100, 100, 100);

const char kFirstScenario[] = "1551年　～乱世の幕開け～　守護の威光が衰え、国人が自立を図る";
const char kEighthScenario[] = "1600年　～群雄割拠～　全国の城に新たな主が立つ";
const char kRandomRow[] = "????年　～ランダムシナリオ～";
const char kAskProtagonist[] = "この人物でよろしいですか？";

using Frame = testing_support::Shown;

// Text at a point of a kept frame, or an empty string when nothing is drawn there.
std::string TextOf(const Frame& frame, int x, int y) {
    const DrawnText* t = Find(frame, x, y);
    return t != nullptr ? t->text : "";
}

// ASSERT_NE returns from this helper only, so the caller's later checks still run after a missing
// text.
void ExpectText(const Frame& frame, int x, int y, const std::string& text, int colour) {
    const DrawnText* t = Find(frame, x, y);
    ASSERT_NE(t, nullptr) << "nothing at (" << x << ", " << y << "), wanted " << ToUtf8(text);
    EXPECT_EQ(std::string(t->text), text) << "at (" << x << ", " << y << ")";
    EXPECT_EQ(t->colour, colour) << ToUtf8(text) << " at (" << x << ", " << y << ")";
}

// The person picked on the list, his sheet closed, and the question answered.
ScreenScript& PickPerson(ScreenScript& s, const std::string& name, const char* answer) {
    // Tapping the name opens the person sheet; the question appears only after BackOut closes the
    // sheet.
    s.WaitText(name);
    Tap(s, name).WaitText("名前");
    BackOut(s).WaitText(kAskProtagonist);
    return Tap(s, answer);
}

// The title, the scenario list and the set-up over the sample world, in a
// headless session that reads the world's files.
class SampleWorldTitle : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kWorld + "/gdata/tai00.gdat") && fs::exists(kWorld + "/sdata/sdata8"))
            << "the sample world is not built in " << kWorld;
        // Held by pointer, so the window-closing test can replace the session for each case.
        game_ = std::make_unique<HeadlessGame>();
        OpenSampleWorld();
    }
    void TearDown() override {
        HeadlessSetFrameHook(nullptr, nullptr);
        DeleteImage(strategyMapImage);
        strategyMapImage = 0;
    }
    // Static, so the window-closing test can set the shell up again between cases.
    static void OpenSampleWorld() {
        HeadlessSetRasterizing(0);
        SetGameFolder(kWorld.c_str());
        LoadVocabularyTables();
        LoadMasterData();
        settings.windowed = 1;
        uiState.mainState = GameState::titleScreen;
        KitSrand(1);
    }

    // The daimyo heading the protagonist list of scenario n, in its order.
    static std::vector<int> DaimyoOf(int n) {
        // Loads the scenario directly to read its persons; the title screen loads it again during
        // the run.
        EXPECT_EQ(LoadScenario(n), 0);
        std::vector<int> ids;
        // Active, living daimyo in id order, the order expected on the protagonist list.
        for (int p = 1; p < personLimit; ++p) {
            const Person& person = persons[p];
            if (person.state == personActive && person.injury != injuryDead && person.status == statusDaimyo)
                ids.push_back(p);
        }
        EXPECT_GE(ids.size(), 2u);
        // Reseeds so this load does not shift the random numbers the title run draws.
        KitSrand(1);
        return ids;
    }

    std::unique_ptr<HeadlessGame> game_;
};

// Goes from the menu through the first scenario and its first daimyo to the rule screen. Four
// rules are set inside the script and each is tapped once: 10 becomes 1, 3 becomes 0, 3 becomes 0,
// and difficulty 0 becomes 1. Then 決定 must start the game at nextTurn with the hero as player and
// acting person.
TEST_F(SampleWorldTitle, ANewGameGoesFromTheMenuThroughTheRulesToTheFirstTurn) {
    const int hero = DaimyoOf(1)[0];
    const std::string heroName = fullNames[hero];
    Frame menu, list, rules, stepped;
    ScreenScript s;
    s.WaitText("新しく始める").Do([&] { menu = LastFrame(); });
    Tap(s, "新しく始める").WaitText(kFirstScenario).Do([&] { list = LastFrame(); });
    Tap(s, kFirstScenario);
    PickPerson(s, heroName, "はい").WaitText("ルール設定").Do([&] { rules = LastFrame(); });
    // Each rule at the top of its range starts again at its lowest value.
    s.Do([] {
        // These values are written only after the rule screen has opened, which is when it sets
        // its own.
        gameHeader.reinforcementCount = 10;
        gameHeader.resortieRule = 3;
        gameHeader.births = 3;
        gameHeader.difficulty = 0;
    });
    for (const char* rule : {"援軍数", "再出撃数", "出生", "難度"}) Tap(s, rule);
    s.Frames(kSettle).Do([&] { stepped = LastFrame(); });
    Tap(s, "決定");
    s.Start();
    RunTitleScreen();
    ASSERT_TRUE(s.Finished()) << s.Failure();

    ExpectText(menu, 250, 330, "新しく始める", kMenuGrey);
    ExpectText(menu, 250, 360, "続きから始める", kMenuGrey);
    ExpectText(menu, 250, 390, "終了", kMenuGrey);

    // The expected start of each of the 14 rows at x 30, from y 102 and 20 apart.
    const char* const rows[] = {"1551年", "1560年", "1570年", "1582年", "1590年", "1600年", "1614年",
                                "1600年", "????年　～エディットシナリオ１～",
                                "????年　～エディットシナリオ２～", "????年　～エディットシナリオ３～",
                                "????年　～エディットシナリオ４～", "????年　～エディットシナリオ５～",
                                kRandomRow};
    for (int row = 0; row < 14; ++row) {
        const std::string shown = TextOf(list, 30, 102 + 20 * row);
        // rfind with position 0 matches only at the start, so a result of 0 means the row begins
        // with the expected text.
        EXPECT_EQ(shown.rfind(rows[row], 0), 0u) << "row " << row << ": " << ToUtf8(shown);
        // find and rfind differ only when ～ appears at least twice.
        EXPECT_NE(shown.find("～"), shown.rfind("～")) << "a subtitle between two signs: " << ToUtf8(shown);
    }

    ExpectText(rules, 85, 107, "主人公", kGrey);
    ExpectText(rules, 145, 107, heroName, kGrey);
    ExpectText(rules, 85, 127, "年代", kGrey);
    ExpectText(rules, 125, 127, std::to_string(gameHeader.year), kGrey);
    ExpectText(rules, 160, 127, "年", kGrey);
    ExpectText(rules, 185, 127, std::to_string(gameHeader.month), kGrey);
    ExpectText(rules, 205, 127, "月", kGrey);
    ExpectText(rules, 85, 157, "難度", kGrey);
    ExpectText(rules, 85, 187, "ルール設定", kGrey);
    ExpectText(rules, 475, 357, "決定", kGrey);
    ExpectText(rules, 525, 357, "中止", kGrey);
    struct Button { const char* label; int x, y; };
    const Button buttons[] = {
        {"寿命死", 95, 207},   {"戦死率", 215, 207},   {"捕縛率", 335, 207},   {"捕登用率", 455, 207},
        {"大名外交", 95, 227}, {"諸勢外交", 215, 227}, {"諸外範囲", 335, 227},
        {"計略", 95, 247},     {"計略範囲", 215, 247}, {"登用範囲", 335, 247}, {"移動範囲", 455, 247},
        {"援軍", 95, 267},     {"援軍数", 215, 267},   {"援軍到着", 335, 267}, {"援軍範囲", 455, 267},
        {"COM戦闘率", 95, 287}, {"戦可能城", 215, 287}, {"再出撃数", 335, 287}, {"何某能力", 455, 287},
        {"出生", 95, 307},     {"女区別", 215, 307},   {"歴史事件", 335, 307}, {"架空人物", 455, 307},
    };
    // Each rule's value is drawn 70 pixels to the right of its label, in the same ink.
    for (const Button& b : buttons) {
        ExpectText(rules, b.x, b.y, b.label, kGrey);
        const DrawnText* value = Find(rules, b.x + 70, b.y);
        ASSERT_NE(value, nullptr) << "no value beside " << ToUtf8(b.label);
        EXPECT_EQ(value->colour, kGrey) << ToUtf8(b.label);
    }
    // Set as the rule screen opens, whatever the scenario holds.
    EXPECT_EQ(TextOf(rules, 285, 267), "3");
    EXPECT_EQ(TextOf(rules, 405, 287), "2");
    // The difficulty value stands at x 125, not at the label's x plus 70.
    EXPECT_EQ(Find(rules, 155, 157), nullptr) << "the difficulty's value stands at x 125";
    ASSERT_NE(Find(rules, 125, 157), nullptr);

    EXPECT_EQ(TextOf(stepped, 285, 267), "1");
    EXPECT_EQ(TextOf(stepped, 405, 287), "2");
    EXPECT_EQ(TextOf(stepped, 165, 307), "通常");
    EXPECT_EQ(TextOf(stepped, 125, 157), "中級");

    EXPECT_EQ(uiState.quitFlag, 0);
    EXPECT_EQ(uiState.mainState, GameState::nextTurn);
    EXPECT_EQ(gameHeader.playerPerson, hero);
    EXPECT_EQ(uiState.actingPerson, hero);
    EXPECT_EQ(gameHeader.reinforcementCount, 1);
    EXPECT_EQ(gameHeader.resortieRule, 0);
    EXPECT_EQ(gameHeader.births, 0);
    EXPECT_EQ(gameHeader.difficulty, 1);
    EXPECT_EQ(gameHeader.youngParentBirths, 0);
    EXPECT_GT(strategyMapImage, 0);
    // His house knows the castles it owns, and only those (he stands in one).
    const int house = persons[hero].house;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c)) continue;
        // castleKnowledge is nonzero exactly for the castles the hero's house owns.
        EXPECT_EQ(castleKnowledge[house][c] != 0, castles[c].house == house) << "castle " << c;
    }
    // Every castle he does not rule decides its own policy.
    int freed = 0;
    // A castle's ruler is its corps commander when one is set, otherwise its house head. No castle
    // ruled by someone else may be manual, and at least one must be policyFree.
    for (int c = 1; c <= kLastCastle; ++c) {
        const Castle& castle = castles[c];
        if (castle.exists != 1 || castle.house <= 0) continue;
        const int ruler = castle.corpsCommander > 0 ? castle.corpsCommander : houses[castle.house].head;
        if (ruler != hero) {
            EXPECT_NE(castle.policy, policyManual) << "castle " << c;
        }
        freed += ruler != hero && castle.policy == policyFree;
    }
    EXPECT_GT(freed, 0);
}

// Each right click goes back exactly one screen, and the flags check that the previous screen's
// texts are no longer drawn. Choosing the second daimyo, answering いいえ and backing out must keep
// the first as 主人公. 終了 ends with quitFlag 1 and no map image.
TEST_F(SampleWorldTitle, RightClicksAndCancelGoBackOneScreenAndQuitEndsTheTitle) {
    const std::vector<int> daimyo = DaimyoOf(1);
    const std::string first = fullNames[daimyo[0]];
    const std::string second = fullNames[daimyo[1]];
    std::string shownHero;
    bool listGone = false, menuGone = false, personListGone = false;
    ScreenScript s;
    // Scenario list -> title menu.
    Tap(s.WaitText("新しく始める"), "新しく始める").WaitText(kFirstScenario);
    BackOut(s).WaitText("新しく始める").Do([&] { listGone = HeadlessFindText(kFirstScenario) == nullptr; });
    // Protagonist list -> scenario list.
    Tap(s, "新しく始める").WaitText(kFirstScenario);
    Tap(s, kFirstScenario).WaitText(first);
    BackOut(s).WaitText(kFirstScenario).Do([&] {
        personListGone = HeadlessFindText(first.c_str()) == nullptr;
        menuGone = HeadlessFindText("新しく始める") == nullptr;
    });
    // On the rule screen a second choice answered "いいえ" and then left keeps the first.
    Tap(s, kFirstScenario);
    PickPerson(s, first, "はい").WaitText("ルール設定");
    // 主人公 reopens the protagonist list from the rule screen.
    Tap(s, "主人公");
    PickPerson(s, second, "いいえ").WaitText(second);
    // kSettle frames let the rule screen redraw before the name at 145, 107 is read.
    BackOut(s).WaitText("ルール設定").Frames(kSettle).Do([&] { shownHero = TextOf(LastFrame(), 145, 107); });
    // Rule screen -> scenario list, by a right click and by "中止".
    BackOut(s).WaitText(kFirstScenario);
    Tap(s, kFirstScenario);
    PickPerson(s, first, "はい").WaitText("ルール設定");
    Tap(s, "中止").WaitText(kFirstScenario);
    BackOut(s).WaitText("新しく始める");
    Tap(s, "終了");
    s.Start();
    RunTitleScreen();
    ASSERT_TRUE(s.Finished()) << s.Failure();

    EXPECT_TRUE(listGone);
    EXPECT_TRUE(personListGone);
    EXPECT_TRUE(menuGone);
    EXPECT_EQ(shownHero, first);
    EXPECT_EQ(uiState.quitFlag, 1);
    EXPECT_EQ(uiState.mainState, GameState::titleScreen);
    EXPECT_EQ(strategyMapImage, 0) << "no game was started";
}

// A scenario whose protagonist serves a house that is not in being would be
// played on by the computer alone: "決定" refuses it and starts nothing.
TEST_F(SampleWorldTitle, AProtagonistWhoWouldGetNoTurnIsRefusedAndNoGameStarts) {
    // After the rule screen opens, the hero is moved to kLastHouse inside the script. 決定 shows the
    // failure message, a click dismisses it, and the scenario list returns with the state still at
    // titleScreen.
    const int hero = DaimyoOf(1)[0];
    const std::string heroName = fullNames[hero];
    bool refusedOnList = false;
    ScreenScript s;
    Tap(s.WaitText("新しく始める"), "新しく始める").WaitText(kFirstScenario);
    Tap(s, kFirstScenario);
    PickPerson(s, heroName, "はい").WaitText("ルール設定");
    s.Do([hero] { persons[hero].house = kLastHouse; });
    Tap(s, "決定").WaitText("記録を読み込めませんでした。").Frames(2).ClickAt(320, 240);
    s.WaitText(kFirstScenario).Do([&] { refusedOnList = uiState.mainState == GameState::titleScreen; });
    BackOut(s).WaitText("新しく始める");
    Tap(s, "終了");
    s.Start();
    RunTitleScreen();
    ASSERT_TRUE(s.Finished()) << s.Failure();

    EXPECT_TRUE(refusedOnList);
    EXPECT_NE(gameHeader.playerPerson, hero);
    EXPECT_EQ(uiState.mainState, GameState::titleScreen);
    EXPECT_EQ(strategyMapImage, 0) << "no game was started";
}

// On the eighth scenario, 寿命死 is drawn disabled with 無し, a tap leaves it 無し, and noOldAgeDeath and
// youngParentBirths end at 1. 中止 returns to the list; the random row opens its settings, and a
// right click there comes back to the list still at titleScreen.
TEST_F(SampleWorldTitle, ScenarioEightKeepsOldAgeDeathOffAndTheRandomSettingsBackOutToTheList) {
    const int hero = DaimyoOf(kAllPersonsScenario)[0];
    Frame rules, clicked;
    int stateAfterRandom = 0;
    ScreenScript s;
    Tap(s.WaitText("新しく始める"), "新しく始める").WaitText(kEighthScenario);
    Tap(s, kEighthScenario);
    PickPerson(s, fullNames[hero], "はい").WaitText("ルール設定").Do([&] { rules = LastFrame(); });
    Tap(s, "寿命死").Frames(kSettle).Do([&] { clicked = LastFrame(); });
    Tap(s, "中止").WaitText(kRandomRow);
    // The random scenario's settings open; a right click there goes back to the list.
    Tap(s, kRandomRow).WaitText("城数");
    BackOut(s).WaitText(kRandomRow).Do([&] { stateAfterRandom = uiState.mainState; });
    BackOut(s).WaitText("新しく始める");
    Tap(s, "終了");
    s.Start();
    RunTitleScreen();
    ASSERT_TRUE(s.Finished()) << s.Failure();

    ExpectText(rules, 95, 207, "寿命死", kDisabled);
    ExpectText(rules, 165, 207, "無し", kGrey);
    ExpectText(rules, 455, 307, "架空人物", kGrey);
    ExpectText(clicked, 165, 207, "無し", kGrey);
    EXPECT_EQ(gameHeader.noOldAgeDeath, 1);
    EXPECT_EQ(gameHeader.youngParentBirths, 1);
    EXPECT_EQ(stateAfterRandom, GameState::titleScreen);
    EXPECT_EQ(uiState.mainState, GameState::titleScreen);
}

// A closed window ends every screen of the title at once; the title frees its
// pictures and starts nothing.
TEST_F(SampleWorldTitle, ClosingTheWindowAnywhereReturnsFromTheTitle) {
    const std::vector<int> daimyo = DaimyoOf(1);
    const std::string first = fullNames[daimyo[0]];
    const std::string second = fullNames[daimyo[1]];
    struct Case {
        const char* where;
        std::function<void(ScreenScript&)> reach;
    };
    // Each reach function queues the steps that arrive at one screen; CloseWindow is queued after
    // it.
    const Case cases[] = {
        {"fade-in", [](ScreenScript& s) { s.Frames(2); }},
        {"menu", [](ScreenScript& s) { s.WaitText("新しく始める"); }},
        {"scenario list", [](ScreenScript& s) { Tap(s.WaitText("新しく始める"), "新しく始める").WaitText(kRandomRow); }},
        {"protagonist list",
         [&](ScreenScript& s) {
             Tap(s.WaitText("新しく始める"), "新しく始める").WaitText(kFirstScenario);
             Tap(s, kFirstScenario).WaitText(first);
         }},
        {"person sheet",
         [&](ScreenScript& s) {
             Tap(s.WaitText("新しく始める"), "新しく始める").WaitText(kFirstScenario);
             Tap(s, kFirstScenario).WaitText(first);
             Tap(s, first).WaitText("名前");
         }},
        {"question",
         [&](ScreenScript& s) {
             Tap(s.WaitText("新しく始める"), "新しく始める").WaitText(kFirstScenario);
             Tap(s, kFirstScenario).WaitText(first);
             Tap(s, first).WaitText("名前");
             BackOut(s).WaitText(kAskProtagonist);
         }},
        {"rule screen",
         [&](ScreenScript& s) {
             Tap(s.WaitText("新しく始める"), "新しく始める").WaitText(kFirstScenario);
             Tap(s, kFirstScenario);
             PickPerson(s, first, "はい").WaitText("ルール設定");
         }},
        {"list of the rule screen",
         [&](ScreenScript& s) {
             Tap(s.WaitText("新しく始める"), "新しく始める").WaitText(kFirstScenario);
             Tap(s, kFirstScenario);
             PickPerson(s, first, "はい").WaitText("ルール設定");
             Tap(s, "主人公").WaitText(second);
         }},
    };
    for (const Case& c : cases) {
        // The old session is dropped before a new one is made, then the sample world is opened
        // again. Each case therefore starts at the title, and its live-picture count is taken
        // before the run.
        game_.reset();
        game_ = std::make_unique<HeadlessGame>();
        OpenSampleWorld();
        const int pictures = HeadlessLivePictureCount();
        ScreenScript s;
        c.reach(s);
        s.CloseWindow();
        s.Start();
        RunTitleScreen();
        EXPECT_TRUE(s.Finished()) << c.where << ": " << s.Failure();
        EXPECT_EQ(uiState.quitFlag, 1) << c.where;
        EXPECT_EQ(uiState.mainState, GameState::titleScreen) << c.where;
        EXPECT_EQ(strategyMapImage, 0) << c.where;
        // The same count after the run shows the title freed every picture it loaded.
        EXPECT_EQ(HeadlessLivePictureCount(), pictures) << c.where;
    }
}

// A small game of two houses saved in slot 0 of a fresh game folder; the
// rules it was played with forbid diplomacy and fictional persons.
class TitleLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // Copies those title pictures the sample world has into the fresh folder and skips any
        // that are absent.
        for (const char* picture : {"gdata/tai00.gdat", "gdata/tai01.gdat"}) {
            if (fs::exists(kWorld + "/" + picture)) {
                fs::create_directories(game_.Folder() + "/gdata");
                fs::copy_file(kWorld + "/" + picture, game_.Folder() + "/" + picture);
            }
        }
        settings.windowed = 1;
        HeadlessSetRasterizing(0);
        const int washio = world_.AddHouse("鷲尾");
        const int takami = world_.AddHouse("鷹見");
        home_ = world_.AddCastle(washio, scaleMedium, 400, 300, "東城");
        rival_ = world_.AddCastle(takami, scaleMedium, 800, 300, "西城");
        player_ = world_.AddPerson(washio, home_, statusDaimyo);
        world_.AddPerson(takami, rival_, statusDaimyo);
        son_ = world_.AddPerson(washio, home_, statusRetainer, {.superior = player_});
        world_.SetPlayer(player_);
        uiState.actingPerson = player_;
        // An alliance both ways with friendship 120, which a load from the title must reset.
        for (auto [a, b] : {std::pair{washio, takami}, std::pair{takami, washio}}) {
            houseRelations[a][b] = HouseRelation{treatyAlliance, 1, 120, 0, 0, 0, {}};
        }
        // An alliance with power 3 at friendship 150 and contribution 10; the title load resets
        // the treaty and friendship but keeps the contribution.
        powerRelations[washio][3] = PowerRelation{treatyAlliance, 1, 150, 10, {}};
        gameHeader.daimyoDiplomacyForbidden = 1;
        gameHeader.powerDiplomacyForbidden = 1;
        gameHeader.noFictionalPersons = 1;
        // A masterless person met in play, a dead one whose son serves, and a
        // dead one whom nothing names.
        MakeGeneric(kWanderer, personActive, "流");
        MakeGeneric(kDeadFather, personDead, "父");
        MakeGeneric(kForgotten, personDead, "忘");
        persons[son_].father = kDeadFather;
    }
    void TearDown() override {
        HeadlessSetFrameHook(nullptr, nullptr);
        DeleteImage(strategyMapImage);
        strategyMapImage = 0;
    }
    // Fills a slot with a person at the home castle, born 1540. Kept tests for that birth year, so
    // a slot that was cleared no longer passes.
    void MakeGeneric(int id, int state, const char* name) {
        persons[id] = Person{};
        persons[id].state = state;
        persons[id].location = persons[id].homeCastle = home_;
        persons[id].birthYear = 1540;
        CopyText(familyNames[id], name);
        CopyText(givenNames[id], name);
        CopyText(fullNames[id], name);
    }
    static bool Kept(int id) { return persons[id].birthYear == 1540; }

    static constexpr int kWanderer = 1500, kDeadFather = 1501, kForgotten = 1502;
    HeadlessGame game_;
    TestWorld world_;
    int home_ = 0, rival_ = 0, player_ = 0, son_ = 0;
};

// The game is saved to slot 0 and loaded from the title. With diplomacy forbidden, treaties and
// marriages are cleared and friendship set to 50 for houses up to kLastScenarioHouse; friendship
// beyond them stays 0. Power relations are reset the same way but keep their contribution. The
// rival's castle becomes policyFree. With fictional persons forbidden, the wanderer and the father
// named by his son are kept, and the unnamed dead person becomes absent.
TEST_F(TitleLoad, AGameLoadedFromTheTitleResumesUnderItsRules) {
    ASSERT_EQ(WriteSaveSlot(0), saveDone);
    uiState.mainState = GameState::titleScreen;
    ScreenScript s;
    Tap(s.WaitText("続きから始める"), "続きから始める").WaitText("記録");
    Tap(s, "記録").WaitText("この記録を読み込みますか？");
    Tap(s, "はい");
    s.Start();
    RunTitleScreen();
    ASSERT_TRUE(s.Finished()) << s.Failure();

    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
    EXPECT_EQ(uiState.quitFlag, 0);
    // Both directions between the two houses, plus house 0 against the last scenario house.
    for (auto [a, b] : {std::pair{1, 2}, std::pair{2, 1}, std::pair{0, kLastScenarioHouse}}) {
        EXPECT_EQ(houseRelations[a][b].treaty, treatyNone) << a << " " << b;
        EXPECT_EQ(houseRelations[a][b].married, 0) << a << " " << b;
        EXPECT_EQ(houseRelations[a][b].friendship, 50) << a << " " << b;
    }
    EXPECT_EQ(houseRelations[kLastScenarioHouse + 1][1].friendship, 0) << "beyond the scenario houses";
    EXPECT_EQ(powerRelations[1][3].treaty, treatyNone);
    EXPECT_EQ(powerRelations[1][3].married, 0);
    EXPECT_EQ(powerRelations[1][3].friendship, 50);
    EXPECT_EQ(powerRelations[1][3].contribution, 10);
    EXPECT_EQ(powerRelations[kLastScenarioHouse][kLastPower].friendship, 50);
    EXPECT_EQ(castles[rival_].policy, policyFree) << "the rival's castle is his to run";
    EXPECT_EQ(castles[home_].policy, policyManual) << "the player's castle stays his";
    EXPECT_TRUE(Kept(kWanderer));
    EXPECT_TRUE(Kept(kDeadFather)) << "his son's record names him";
    EXPECT_FALSE(Kept(kForgotten));
    EXPECT_EQ(persons[kForgotten].state, personAbsent);

    // The same game loaded from the strategy screen keeps what it saved.
    ASSERT_EQ(LoadGame(0), saveDone);
    EXPECT_EQ(houseRelations[1][2].treaty, treatyAlliance);
    EXPECT_EQ(houseRelations[2][1].friendship, 120);
    EXPECT_EQ(powerRelations[1][3].friendship, 150);
    EXPECT_TRUE(Kept(kForgotten));
}

// With fictional persons forbidden, ApplyNewGameRules(0) clears every generic person but the
// player, here lone. The home castle's ronin count drops from 2 to 1 and personsInPlay from 5 to
// 4.
TEST_F(TitleLoad, ANewGameSendsEveryFictionalPersonAwayButThePlayer) {
    const int lone = kFirstGenericPerson + 7;
    MakeGeneric(lone, personActive, "主");
    gameHeader.playerPerson = lone;
    RecountCastlePersonnel();
    gameHeader.personsInPlay = 5;
    ASSERT_EQ(castles[home_].roninCount, 2);

    ApplyNewGameRules(0);
    EXPECT_TRUE(Kept(lone));
    EXPECT_EQ(persons[lone].state, personActive);
    for (int id : {kWanderer, kDeadFather, kForgotten}) EXPECT_FALSE(Kept(id)) << id;
    EXPECT_EQ(castles[home_].roninCount, 1) << "the player alone stands there masterless";
    EXPECT_EQ(gameHeader.personsInPlay, 4);
}

// A WAV is built in memory, loaded and looped as channel 0's music, and the map is given an image.
// ReturnToTitle must then stop and delete the sound, zero the handle and the loaded flag, free
// exactly one picture and set titleScreen.
TEST(TitleReturn, ReturnToTitleStopsTheMusicAndFreesTheMap) {
    HeadlessGame game;
    // 100 ms of a flat 16-bit stereo sound at 44100 Hz.
    std::vector<uint8_t> wav;
    // Appends v little-endian in the given number of bytes.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // 4410 frames, 0.1 s at 44100 Hz, of 4 bytes each: two channels of 16 bits.
    const uint32_t dataBytes = 4410 * 4;
    for (char c : std::string("RIFF")) wav.push_back(static_cast<uint8_t>(c));
    // The RIFF size counts the 36 bytes of the WAVE tag, the fmt chunk and the data header, plus
    // the samples.
    put(36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt ")) wav.push_back(static_cast<uint8_t>(c));
    // fmt chunk: size 16, PCM format 1, 2 channels, 44100 Hz, byte rate 44100 × 4, block align 4,
    // 16 bits per sample.
    for (auto [value, bytes] : {std::pair{16u, 4}, {1u, 2}, {2u, 2}, {44100u, 4}, {44100u * 4, 4}, {4u, 2}, {16u, 2}}) {
        put(value, bytes);
    }
    for (char c : std::string("data")) wav.push_back(static_cast<uint8_t>(c));
    put(dataBytes, 4);
    // The samples are all the constant byte 0x10.
    wav.resize(wav.size() + dataBytes, 0x10);
    game.WriteFile("music/music01.wav", wav.data(), wav.size());

    const SoundHandle music = LoadSoundToHandle("music\\music01.wav");
    ASSERT_GT(music, 0);
    PlaySoundHandle(music, kPlayLoop);
    ASSERT_EQ(IsSoundHandlePlaying(music), 1);
    musicHandles[0] = music;
    musicLoaded[0] = 1;
    strategyMapImage = CreateBlankImage(800, 320);
    const int pictures = HeadlessLivePictureCount();
    uiState.mainState = GameState::titleFadeOut;

    ReturnToTitle();
    // -1 here means the handle no longer exists.
    EXPECT_EQ(IsSoundHandlePlaying(music), -1) << "the track is stopped and deleted";
    EXPECT_EQ(musicHandles[0], 0);
    EXPECT_EQ(musicLoaded[0], 0);
    EXPECT_EQ(strategyMapImage, 0);
    // One picture fewer: the map image.
    EXPECT_EQ(HeadlessLivePictureCount(), pictures - 1);
    EXPECT_EQ(uiState.mainState, GameState::titleScreen);
}

}  // namespace title_screen_test
