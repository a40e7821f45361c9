// An uprising at the player's castle on the sample world: the warning, the
// question, the persuasion screen with its grey items, backing out, the
// nameless envoy sent by "決定" through the scene to either outcome, and the
// castle given up.
#include "events/uprisings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/diplomacy/sample_world_menu.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"

namespace {

using testing_support::ColourOfText;
using testing_support::HeadlessGame;
using testing_support::kGreyColour;
using testing_support::kInkColour;
using testing_support::kReturnScan;
using testing_support::PlayAsSampleDaimyo;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::Tap;

// The fixture puts the player in the sample world's tactics phase as lord of the castle he stands
// in, with that castle's uprising flag raised and no staff officer. Each test then builds a
// ScreenScript and runs HandleCastleUprising under it. SetUp is called again at the top of every
// table row, so every field it touches starts over for each row.
class UprisingScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The ASSERT needs a person id above 0 back from PlayAsSampleDaimyo. If SetUp fails this
        // ASSERT, the fixture does not go on to give the player a castle.
        player_ = PlayAsSampleDaimyo(phaseTactics);
        ASSERT_GT(player_, 0);
        settings.soundEffectsOff = 1;
        settings.musicOff = 1;
        // The castle is wherever the player stands. Making him its lord and raising unrestPending
        // is what makes HandleCastleUprising put the warning and the question to him.
        castle_ = persons[player_].location;
        castles[castle_].lord = player_;
        castles[castle_].unrestPending = 1;
        // With no staff officer, "助言" must draw grey; the first test checks exactly that.
        gameHeader.staffOfficer = 0;
        // nextTurn is the baseline. A calmed uprising leaves it in place, while a marching one
        // replaces it with enemyAttack.
        uiState.mainState = GameState::nextTurn;
    }
    // From the warning to the persuasion screen.
    static void OpenPersuasion(ScreenScript& script) {
        // Return dismisses the warning, and "説得する" answers the question. "贈糧" showing means the
        // persuasion screen is up. The pointer is then parked at (600, 20) and two frames are
        // drawn, so colour reads always happen with the pointer in the same place.
        script.WaitTextContaining("下の地侍が不穏な動きを見せています").Frames(2).PressKey(kReturnScan);
        script.WaitText("どうしますか？").Click("説得する").WaitText("贈糧").MoveTo(600, 20).Frames(2);
    }

    HeadlessGame game_;
    // Both values are rewritten by each SetUp: the player's person id and the castle he stands in.
    int player_ = 0, castle_ = 0;
};

TEST_F(UprisingScreenTest, TheNamelessEnvoyIsSentThroughTheSceneToEitherOutcome) {
    // uprisings_test.cpp pins the score as politics − (250 − support) with no gifts, and a score
    // of 1 or more succeeds. By that score the first row gives 200 − 100 = 100 and the uprising
    // listens, while the second gives 10 − 250 = −240 and it marches.
    const struct {
        const char* what;
        int politics, support;
        const char* answer;  // the first word of the spokesman's answer
        int32_t after;
    } cases[] = {{"the uprising listens", 200, 150, "わ", GameState::nextTurn},
                 {"the uprising marches", 10, 0, "ふ", GameState::enemyAttack}};
    for (const auto& k : cases) {
        SetUp();
        persons[kNamelessPerson].politics = k.politics;
        castles[castle_].popularSupport = k.support;
        // The order is saved before the scene, so a success can be checked as +30 capped at 200.
        // For example, 185 would end at 200, not 215.
        const int order = castles[castle_].publicOrder;
        // A value of −1 left in any of these shows that its Do callback never ran.
        int sheet = -1, advice = -1, decide = -1;
        ScreenScript script;
        OpenPersuasion(script);
        // "何某" is waited for because it is what the screen shows as the envoy while none has been
        // chosen. The three colours are read at that moment.
        script.WaitText("何某").Do([&] {
            sheet = ColourOfText("人物情報", 365, 245);
            advice = ColourOfText("助言", 365, 265);
            decide = ColourOfText("決定", 185, 285);
        });
        // The spokesman speaks as the villages' headman ("地頭"), each glyph on its own.
        bool answered = false;
        // The wait for "頭" is bounded by 1500. The last frame is then searched for a text equal to
        // the single glyph in the answer column; that glyph tells which answer was given.
        Tap(script, "決定").WaitText("頭", 1500).Frames(2).Do([&] {
            for (const DrawnText& t : testing_support::LastFrame())
                if (std::string(t.text) == k.answer) answered = true;
        });
        // The Do callbacks only record values. All checks come after RunUnderScript returns, once
        // HandleCastleUprising has finished.
        RunUnderScript(script, [&] { HandleCastleUprising(castle_); });
        EXPECT_EQ(sheet, kGreyColour) << k.what << ": no envoy chosen";
        EXPECT_EQ(advice, kGreyColour) << k.what << ": no staff officer";
        EXPECT_EQ(decide, kInkColour) << k.what;
        EXPECT_TRUE(answered) << k.what;
        EXPECT_EQ(uiState.mainState, k.after) << k.what;
        // The flag is cleared on both outcomes, so the castle is not asked about again in the same
        // pass.
        EXPECT_EQ(castles[castle_].unrestPending, 0) << k.what;
        if (k.after == GameState::nextTurn) {
            EXPECT_EQ(castles[castle_].publicOrder, order + 30 > 200 ? 200 : order + 30) << k.what;
        } else {
            // A failed persuasion starts the uprising's battle at this very castle.
            EXPECT_EQ(warState.battleCastle, castle_) << k.what;
            EXPECT_EQ(warState.warKind, warUprising) << k.what;
        }
    }
}

// Five "+1000" clicks ask for 5000 gold against a stock of 3000. The screen must show 3000 at
// (225, 225) once the pad is confirmed with Return. Backing out then brings the question back, and
// suppressing the uprising leaves the gold untouched.
TEST_F(UprisingScreenTest, BackingOutAsksAgainAndGiftsStayWithinTheStocks) {
    castles[castle_].gold = 3000;
    int gold = -1;
    ScreenScript script;
    OpenPersuasion(script);
    script.Click("贈金").WaitText("+1000").Frames(2);
    for (int i = 0; i < 5; ++i) script.Click("+1000").Frames(3);
    script.PressKey(kReturnScan).WaitText("贈糧").MoveTo(600, 20).Frames(3).Do([&] {
        // Whether "3000" is drawn at that spot is turned into a number, so the message at the
        // check can state the 5000-against-3000 case.
        gold = testing_support::DrawnTextAt("3000", 225, 225) != nullptr ? 3000 : 0;
    });
    testing_support::BackOut(script);
    script.WaitText("どうしますか？").Click("鎮圧する");
    RunUnderScript(script, [&] { HandleCastleUprising(castle_); });
    EXPECT_EQ(gold, 3000) << "5000 asked, 3000 in the castle";
    // Choosing "鎮圧する" always leads to the uprising's battle, so mainState ends as enemyAttack.
    EXPECT_EQ(uiState.mainState, GameState::enemyAttack);
    EXPECT_EQ(castles[castle_].gold, 3000) << "a suppressed uprising is paid nothing";
}

// Advice once given stays given for the same choices: a gift's pad cancelled
// or the envoy list backed out of leaves them as they were, and "助言" grey;
// a gift changed allows advice again.
TEST_F(UprisingScreenTest, AdviceComesBackOnlyWhenAChoiceChanges) {
    // Each row is a script step taken after advice has been given once, paired with the colour
    // "助言" must then show.
    const struct {
        const char* what;
        std::function<void(ScreenScript&)> act;
        int advice;
    } cases[] = {
        {"a gift's pad cancelled",
         [](ScreenScript& s) { s.Frames(2).Click("贈金").WaitText("中止").Frames(3).Click("中止"); },
         kGreyColour},
        {"the envoy list backed out of",
         [](ScreenScript& s) {
             // The click at (600, 300) with the extra argument 1 is what backs out of the envoy
             // list in this row.
             s.Frames(2).Click("使者").WaitText("表示項目(Z)").Frames(3).ClickAt(600, 300, 1);
         },
         kGreyColour},
        {"a gift changed",
         [](ScreenScript& s) {
             // Clicking "+1000" and confirming with Return changes the gold gift from 0 to 1000,
             // so it counts as a changed choice.
             s.Frames(2).Click("贈金").WaitText("+1000").Frames(3).Click("+1000");
             s.Frames(3).PressKey(kReturnScan);
         },
         kInkColour},
    };
    for (const auto& k : cases) {
        SetUp();
        // 3000 gold makes the 1000 gift of the last row affordable.
        castles[castle_].gold = 3000;
        // The staff officer is the first active person other than the player. The loop stops as
        // soon as one is set, and this turns advice on.
        for (int id = 1; id < personLimit && gameHeader.staffOfficer == 0; ++id)
            if (id != player_ && persons[id].state == personActive) gameHeader.staffOfficer = id;
        int given = -1, after = -1;
        ScreenScript script;
        OpenPersuasion(script);
        // "助言" is clicked and, after five frames, the click at (320, 400) closes the advice. "贈糧"
        // showing again means the screen is back, and the first colour is then read.
        script.Click("助言").Frames(5).ClickAt(320, 400).WaitText("贈糧").MoveTo(600, 20).Frames(2).Do(
            [&] { given = ColourOfText("助言", 365, 265); });
        k.act(script);
        script.WaitText("贈糧").MoveTo(600, 20).Frames(2).Do([&] { after = ColourOfText("助言", 365, 265); });
        // Backing out and suppressing is only there to let HandleCastleUprising return, so
        // RunUnderScript ends.
        testing_support::BackOut(script);
        script.WaitText("どうしますか？").Click("鎮圧する");
        RunUnderScript(script, [&] { HandleCastleUprising(castle_); });
        EXPECT_EQ(given, kGreyColour) << k.what << ": advice given";
        EXPECT_EQ(after, k.advice) << k.what;
    }
}

// Like every window over the map, the persuasion screen opens with the
// pointer on its first entry, "使者", unless the player has switched the
// pointer's moves off: then it stays where he answered the question.
TEST_F(UprisingScreenTest, ThePersuasionScreenOpensWithThePointerOnTheEnvoy) {
    // Row 0 expects the pointer moved onto "使者" at (175, 185). Row 1 expects it left where "説得する"
    // was clicked.
    for (int noWarp : {0, 1}) {
        SetUp();
        settings.noMouseWarp = noWarp;
        int answeredX = -1, answeredY = -1, x = -1, y = -1;
        ScreenScript script;
        script.WaitTextContaining("下の地侍が不穏な動きを見せています").Frames(2).PressKey(kReturnScan);
        // The pointer is recorded just after the answer is clicked. With moves off, this is where
        // it must still be once "使者" appears.
        script.WaitText("どうしますか？").Click("説得する").Do([&] { GetMousePosition(&answeredX, &answeredY); });
        script.WaitText("使者").Frames(1).Do([&] { GetMousePosition(&x, &y); });
        testing_support::BackOut(script);
        script.WaitText("どうしますか？").Click("鎮圧する");
        RunUnderScript(script, [&] { HandleCastleUprising(castle_); });
        EXPECT_EQ(x, noWarp == 0 ? 175 : answeredX) << "noMouseWarp " << noWarp;
        EXPECT_EQ(y, noWarp == 0 ? 185 : answeredY) << "noMouseWarp " << noWarp;
    }
    // The settings are global and SetUp never resets noMouseWarp. Without this line, the last
    // row's 1 would carry into later tests.
    settings.noMouseWarp = 0;
}

// Like every window over the map, the persuasion screen puts the pointer back
// where the player clicked once a choice's own window has closed, unless he
// has switched the pointer's moves off.
TEST_F(UprisingScreenTest, AfterAGiftIsChosenThePointerIsBackWhereThePlayerClicked) {
    // (180, 232) is the click that opens the gift pad. Before Return, the pointer is moved to
    // (600, 400) on the pad. Then the screen is checked: with moves on, the pointer must be back
    // at the click; with them off, it must still be at (600, 400).
    for (int noWarp : {0, 1}) {
        SetUp();
        settings.noMouseWarp = noWarp;
        int x = -1, y = -1;
        ScreenScript script;
        OpenPersuasion(script);
        script.ClickAt(180, 232).WaitText("+1000").MoveTo(600, 400).Frames(2).PressKey(kReturnScan);
        script.WaitText("贈糧").Frames(2).Do([&] { GetMousePosition(&x, &y); });
        testing_support::BackOut(script);
        script.WaitText("どうしますか？").Click("鎮圧する");
        RunUnderScript(script, [&] { HandleCastleUprising(castle_); });
        if (noWarp == 0) {
            EXPECT_EQ(x, 180);
            EXPECT_EQ(y, 232);
        } else {
            EXPECT_EQ(x, 600) << "the pointer stays where the pad left it";
            EXPECT_EQ(y, 400);
        }
    }
    // This resets the global setting for the same reason as in the test above.
    settings.noMouseWarp = 0;
}

TEST_F(UprisingScreenTest, AnAbandonedCastleStopsThePassUntilItsOutcome) {
    int later = 0;
    // The test looks for the first owned castle on the map numbered after the player's, so the
    // pass reaches it only after the player's castle.
    for (int c = castle_ + 1; c <= kLastCastle && later == 0; ++c)
        if (IsCastleOnMap(c) && castles[c].house > 0) later = c;
    ASSERT_GT(later, 0) << "no owned castle after the player's";
    // A second flag is raised, so the test can show the pass stops after the castle given up and
    // does not reach this one.
    castles[later].unrestPending = 1;
    const int house = castles[castle_].house;
    // Giving the castle up costs 50 fame, so 500 must end as 450.
    houses[house].fame = 500;
    ScreenScript script;
    script.WaitTextContaining("下の地侍が不穏な動きを見せています").Frames(2).PressKey(kReturnScan);
    script.WaitText("どうしますか？").Click("城を放棄する");
    // The whole pass runs here, not just the one castle. After the player gives up his castle, the
    // pass must stop at warOutcome.
    RunUnderScript(script, [] { ProcessUprisingsAndLocalPowers(); });
    EXPECT_EQ(uiState.mainState, GameState::warOutcome);
    EXPECT_EQ(houses[house].fame, 450);
    EXPECT_EQ(warState.battleCastle, castle_);
    EXPECT_EQ(castles[later].unrestPending, 1) << "the castle handed over is settled first";
}

}  // namespace
