// The information screens of the system menu: what each lists, paging, and
// the sheet or window a pick opens before the list comes back.
#include "strategy/info_screens.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/person.h"

namespace info_screens_test {

using testing_support::DescribeShownTexts;
using testing_support::HeadlessGame;
using testing_support::LastFrame;
using testing_support::ScreenScript;
using testing_support::TestWorld;
using testing_support::TextAt;
using testing_support::U;

// The key code the lists take to turn to the next page.
const int kRight = 0xCD;
// 21 rivals plus the player's house make 22 houses, more than one 20-row page, so every list here
// has a second page.
const int kRivals = 21;
// 21 powers also fill more than one page; power 21 is the one of kind 1.
const int kPowers = 21;

// Row k of a list's current page.
int RowY(int k) { return 40 + 20 * k; }
// Reads the text drawn at this exact position in the last presented frame.
std::string Shown(int x, int y) { return TextAt(LastFrame(), x, y); }

// The player's house 鷲尾 and 21 rival houses, each with a castle and a
// daimyo; two unowned castles, one of which the player's house has never
// seen, with a masterless man in it; 21 local powers.
class InfoScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        own_ = world_.AddHouse("鷲尾");
        home_ = world_.AddCastle(own_, scaleMedium, 100, 100, "鷲尾城");
        player_ = world_.AddPerson(own_, home_, statusDaimyo);
        for (int i = 0; i < kRivals; ++i) {
            const int house = world_.AddHouse();
            const int castle = world_.AddCastle(house);
            world_.AddPerson(house, castle, statusDaimyo);
            rivalHouses_.push_back(house);
            rivalCastles_.push_back(castle);
        }
        open_ = world_.AddCastle(0);
        hidden_ = world_.AddCastle(0);
        // Every castle counts as seen except hidden_, which is cleared right after.
        for (int c = 1; c < kCastleSlots; ++c) castleKnowledge[own_][c] = 1;
        castleKnowledge[own_][hidden_] = 0;
        // He stands in the unseen castle, so the person list must leave him out.
        stranger_ = world_.AddPerson(0, hidden_, statusRetainer);
        world_.SetPlayer(player_);
        uiState.actingPerson = player_;
        for (int p = 1; p <= kPowers; ++p) {
            // Power 21 gets kind 1 while every other power gets kind 2; the lists are expected to
            // put kind 1 first.
            localPowers[p].kind = p == kPowers ? 1 : 2;  // the court sorts first
            CopyText(powerNames[p], ("勢" + std::to_string(p)).c_str());
        }
    }

    HeadlessGame game_;
    TestWorld world_;
    int own_ = 0, home_ = 0, player_ = 0, open_ = 0, hidden_ = 0, stranger_ = 0;
    std::vector<int> rivalHouses_, rivalCastles_;
};

TEST_F(InfoScreensTest, PersonInformationListsTheVisibleAndReturnsToItsPageAfterTheSheet) {
    std::string firstOnSecondPage;
    std::set<std::string> names;
    // A set, because a name must count once even if the two pages were read overlapping.
    auto collect = [&] {
        for (int k = 0; k < 20; ++k) {
            const std::string t = Shown(20, RowY(k));
            if (t != "(nothing)") names.insert(t);
        }
    };
    ScreenScript script;
    script.WaitText("所属")
        .Do([&] {
            EXPECT_EQ(Shown(160, 10), U("所属"));
            EXPECT_NE(Shown(20, RowY(19)), "(nothing)") << "a full first page";
            collect();
        })
        .PressKey(kRight)
        .Frames(2)
        .Do([&] {
            firstOnSecondPage = Shown(20, RowY(0));
            EXPECT_NE(Shown(20, RowY(1)), "(nothing)");
            // 22 visible persons: the player and the 21 rival daimyo; the stranger is hidden, so
            // the second page holds two rows.
            EXPECT_EQ(Shown(20, RowY(2)), "(nothing)") << "22 visible persons";
            // The page number at the foot of the list.
            EXPECT_EQ(Shown(290, 450), "2");
            collect();
        })
        .ClickAt(24, RowY(0) + 4)
        .WaitText("人物関係")
        .ClickAt(320, 240, 1)
        .WaitText("表示項目(Z)")
        .Frames(2)
        .Do([&] { EXPECT_EQ(Shown(20, RowY(0)), firstOnSecondPage) << "the same page again"; })
        .ClickAt(320, 240, 1);
    script.Start(50);
    ShowPersonInformation(0);
    EXPECT_TRUE(script.Finished()) << script.Failure() << DescribeShownTexts();
    // Exactly the 22 persons the player can see, with none missing and none repeated.
    EXPECT_EQ(names.size(), 22u);
    EXPECT_EQ(names.count(U(fullNames[player_])), 1u);
    EXPECT_EQ(names.count(U(fullNames[stranger_])), 0u) << "he stands where the player cannot see";
}

TEST_F(InfoScreensTest, SubordinatesOnlyHoldsThoseWhoServeTheActingPerson) {
    const int castle = rivalCastles_[0];
    const int a = world_.AddPerson(own_, home_, statusRetainer, {.superior = player_});
    const int b = world_.AddPerson(own_, castle, statusRetainer, {.superior = player_});
    const int lent = world_.AddPerson(rivalHouses_[0], castle, statusRetainer);
    // A person of a rival house dispatched by the player counts as serving him.
    persons[lent].dispatchingMaster = player_;
    // He serves a, not the player, so acting as him lists nobody.
    const int other = world_.AddPerson(own_, home_, statusRetainer, {.superior = a});
    const struct {
        int acting;
        std::set<std::string> expected;
    } cases[] = {
        {player_, {U(fullNames[a]), U(fullNames[b]), U(fullNames[lent])}},
        {other, {}},  // nobody serves him: an empty list that a right click closes
    };
    for (const auto& c : cases) {
        uiState.actingPerson = c.acting;
        std::set<std::string> names;
        ScreenScript script;
        script.WaitText("所属")
            .Do([&] {
                for (int k = 0; k < 20; ++k) {
                    const std::string t = Shown(20, RowY(k));
                    if (t != "(nothing)") names.insert(t);
                }
            })
            .Frames(2)  // the last case's click holds off presses for a frame
            .ClickAt(320, 240, 1);
        script.Start(50);
        ShowPersonInformation(1);
        EXPECT_TRUE(script.Finished()) << script.Failure();
        EXPECT_EQ(names, c.expected) << c.acting;
        // Releases the button that was still held when the list returned, so it does not carry
        // into the next case.
        HeadlessSetButtons(0);  // the list returned before the click was let go
    }
}

TEST_F(InfoScreensTest, CastleInformationPutsWhereHeStandsFirstThenHisHouseThenTheOthers) {
    const int standing = rivalCastles_[4];
    persons[player_].location = standing;
    // The castle he stands in comes first, then his own house's castle, then the rival castles in
    // order, and last the two castles of no house, the unseen one included.
    std::vector<int> expected{standing, home_};
    for (int c : rivalCastles_) {
        if (c != standing) expected.push_back(c);
    }
    expected.push_back(open_);
    expected.push_back(hidden_);
    std::vector<std::string> shown;
    auto collect = [&] {
        for (int k = 0; k < 20; ++k) {
            const std::string t = Shown(15, RowY(k));
            if (t != "(nothing)") shown.push_back(t);
        }
    };
    ScreenScript script;
    script.WaitText("城主")
        .Do([&] {
            EXPECT_EQ(Shown(135, 10), U("所属"));
            collect();
        })
        .PressKey(kRight)
        .Frames(2)
        .Do(collect)
        .ClickAt(19, RowY(0) + 4)
        .WaitText("金収入")
        .ClickAt(320, 240, 1)
        .WaitText("表示項目(Z)")
        .Frames(2)
        .Do([&] { EXPECT_EQ(Shown(15, RowY(0)), U(castleNames[expected[20]])) << "same page"; })
        .ClickAt(320, 240, 1);
    script.Start(50);
    ShowCastleInformation();
    EXPECT_TRUE(script.Finished()) << script.Failure() << DescribeShownTexts();
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(shown[i], U(castleNames[expected[i]])) << i;
}

// A masterless player has no house: a castle of no house is not his, and what
// he knows of it is the row of no house, which his scouts and the taverns
// fill. So 諜報 tells the months he knows it, or that he never surveyed it.
TEST_F(InfoScreensTest, AMasterlessPlayerIsToldWhatHeKnowsOfCastlesOfNoHouse) {
    // As a masterless player he reads row 0 of castleKnowledge, the row of no house.
    persons[player_].house = 0;
    persons[player_].location = rivalCastles_[0];
    // Worked: a value of 4 shows as "4" beside the months word; 0 shows the never-surveyed word
    // instead.
    castleKnowledge[0][open_] = 4;
    castleKnowledge[0][hidden_] = 0;
    std::string openWord, openMonths, hiddenWord, standingWord;
    auto readRows = [&] {
        for (int k = 0; k < 20; ++k) {
            const std::string name = Shown(15, RowY(k));
            if (name == U(castleNames[open_])) {
                openWord = Shown(540, RowY(k));
                openMonths = Shown(555, RowY(k));
            } else if (name == U(castleNames[hidden_])) {
                hiddenWord = Shown(540, RowY(k));
            } else if (name == U(castleNames[rivalCastles_[0]])) {
                standingWord = Shown(540, RowY(k));
            }
        }
    };
    ScreenScript script;
    script.WaitText("城主").Do(readRows).PressKey(kRight).Frames(2).Do(readRows).ClickAt(320, 240, 1);
    script.Start(50);
    ShowCastleInformation();
    EXPECT_TRUE(script.Finished()) << script.Failure() << DescribeShownTexts();
    EXPECT_EQ(openWord, "4");
    EXPECT_EQ(openMonths, U("ヶ月"));
    EXPECT_EQ(hiddenWord, U("未調査"));
    EXPECT_EQ(standingWord, U("－－－")) << "where he stands needs no report";
    // Showing the list must leave the zero in place rather than marking the castle as known.
    EXPECT_EQ(castleKnowledge[0][hidden_], 0) << "a castle of no house is not known for nothing";
}

TEST_F(InfoScreensTest, DaimyoInformationShowsHisHouseFirstAndRelationsOfTheOthers) {
    const int ally = rivalHouses_[0];
    // An alliance with friendship 120, shown in row 1 because the player's own house takes row 0.
    houseRelations[own_][ally].treaty = treatyAlliance;
    houseRelations[own_][ally].friendship = 120;
    // Worked: row 0 is the player's house and rows 1 to 19 hold rivals 0 to 18, so rival 19 opens
    // page 2 and rival 20 follows it.
    std::string firstOnSecondPage = U(houseNames[rivalHouses_[19]]);
    ScreenScript script;
    script.WaitText("婚姻")
        .Do([&] {
            EXPECT_EQ(Shown(400, 10), U("関係"));
            EXPECT_EQ(Shown(15, RowY(0)), U("鷲尾"));
            EXPECT_EQ(Shown(400, RowY(0)), U("－－")) << "no relation with his own house";
            EXPECT_EQ(Shown(15, RowY(1)), U(houseNames[ally]));
            EXPECT_EQ(Shown(400, RowY(1)), U("同盟"));
            EXPECT_EQ(Shown(465, RowY(1)), "120");
        })
        .PressKey(kRight)
        .Frames(2)
        .Do([&] {
            EXPECT_EQ(Shown(15, RowY(0)), firstOnSecondPage);
            EXPECT_EQ(Shown(15, RowY(1)), U(houseNames[rivalHouses_[20]]));
        })
        .ClickAt(19, RowY(0) + 4)
        .WaitText("配下数")
        .ClickAt(320, 240, 1)
        .WaitText("表示項目(Z)")
        .Frames(2)
        .Do([&] { EXPECT_EQ(Shown(15, RowY(0)), firstOnSecondPage) << "same page"; })
        .ClickAt(320, 240, 1);
    script.Start(50);
    ShowDaimyoInformation();
    EXPECT_TRUE(script.Finished()) << script.Failure() << DescribeShownTexts();
}

TEST_F(InfoScreensTest, LocalPowersOpenTheirRelationsWithEveryHouse) {
    // Power 21, sorted first, shows these figures in row 0.
    powerRelations[own_][kPowers].friendship = 77;
    powerRelations[own_][kPowers].contribution = 300;
    // Power 20 opens page 2, after power 21 and powers 1 to 19; its relations sheet shows this
    // friendship and the marriage for the player's house.
    powerRelations[own_][20].friendship = 44;
    powerRelations[own_][20].married = 1;
    ScreenScript script;
    script.WaitText("種類")
        .Do([&] {
            EXPECT_EQ(Shown(20, RowY(0)), U(powerNames[kPowers])) << "the court sorts first";
            EXPECT_EQ(Shown(605, RowY(0)), "77");
            EXPECT_EQ(Shown(555, RowY(0)), "300");
        })
        .PressKey(kRight)
        .Frames(2)
        .Do([&] { EXPECT_EQ(Shown(20, RowY(0)), U(powerNames[20])); })
        .ClickAt(24, RowY(0) + 4)
        .WaitText("婚姻")
        .Do([&] {
            // The relations sheet lists the player's house first, then the rival houses.
            EXPECT_EQ(Shown(15, RowY(0)), U("鷲尾"));
            EXPECT_EQ(Shown(465, RowY(0)), "44");
            EXPECT_EQ(Shown(500, RowY(0)), U("有り"));
            EXPECT_EQ(Shown(15, RowY(1)), U(houseNames[rivalHouses_[0]]));
        })
        .ClickAt(19, RowY(0) + 4)  // no house can be picked here
        .Frames(3)
        .Do([&] { EXPECT_EQ(Shown(400, 10), U("関係")) << "still the relations list"; })
        .ClickAt(320, 240, 1)
        .WaitText("勢力名")
        .Frames(2)
        .Do([&] { EXPECT_EQ(Shown(20, RowY(0)), U(powerNames[20])) << "same page"; })
        .ClickAt(320, 240, 1);
    script.Start(50);
    ShowLocalPowerInformation(own_, 0);
    EXPECT_TRUE(script.Finished()) << script.Failure() << DescribeShownTexts();
}

// Called with house 0 and a second argument of 1, the list shows dashes for friendship, and a
// click on a row opens nothing.
TEST_F(InfoScreensTest, ViewOnlyPowersCannotBePickedAndNoHouseShowsDashes) {
    ScreenScript script;
    script.WaitText("種類")
        .Do([&] { EXPECT_EQ(Shown(605, RowY(0)), "---"); })
        .ClickAt(24, RowY(0) + 4)
        .Frames(3)
        .Do([&] { EXPECT_EQ(Shown(150, 10), U("種類")) << "the click opened nothing"; })
        .ClickAt(320, 240, 1);
    script.Start(50);
    ShowLocalPowerInformation(0, 1);
    EXPECT_TRUE(script.Finished()) << script.Failure() << DescribeShownTexts();
}

// A list opened again while a sheet from the same list is up fills rows of
// its own: back from the sheet, the first list still shows what it showed.
TEST_F(InfoScreensTest, AListOpenedAgainFromItsSheetLeavesTheFirstListItsRows) {
    // The player's only subordinate, so the list opened inside the sheet holds him alone.
    const int retainer = world_.AddPerson(own_, home_, statusRetainer, {.superior = player_});
    auto page = [] {
        std::vector<std::string> names;
        for (int k = 0; k < 20; ++k) names.push_back(Shown(20, RowY(k)));
        return names;
    };
    std::vector<std::string> outer, inner;
    ScreenScript script;
    script.WaitText("所属")
        .Do([&] { outer = page(); })
        .ClickAt(24, RowY(0) + 4)
        .WaitText("人物関係")
        .Do([&] {
            // The second list meets a held right button and closes after one
            // frame; the poll the sheet's next frame begins with spends the press.
            HeadlessSetButtons(kMouseRight);
            // Runs within the script's frame; the held right button closes it after a single
            // frame, and the rows read then are its own.
            ShowPersonInformation(1);
            inner = page();
            // Consumes the held press here, so the sheet does not treat it as a right click of its
            // own.
            PollInput();
            HeadlessSetButtons(0);
        })
        .Frames(2)  // the right click holds off presses for a frame
        .ClickAt(320, 240, 1)
        .WaitText("表示項目(Z)")
        .Frames(2)
        .Do([&] { EXPECT_EQ(page(), outer) << "the first list's own rows"; })
        .ClickAt(320, 240, 1);
    script.Start(50);
    ShowPersonInformation(0);
    EXPECT_TRUE(script.Finished()) << script.Failure() << DescribeShownTexts();
    // The inner list shows one subordinate and an empty second row, while the outer list's second
    // row was filled.
    ASSERT_EQ(inner.size(), 20u);
    EXPECT_EQ(inner[0], U(fullNames[retainer]));
    EXPECT_EQ(inner[1], "(nothing)");
    EXPECT_NE(outer[1], "(nothing)");
}

TEST_F(InfoScreensTest, ClosingTheWindowInsideASheetEndsTheScreen) {
    ScreenScript script;
    // The window closes while the sheet is open, not while the list is.
    script.WaitText("所属").ClickAt(24, RowY(0) + 4).WaitText("人物関係").CloseWindow();
    script.Start(50);
    ShowPersonInformation(0);
    EXPECT_TRUE(script.Finished()) << script.Failure();
    // The close sets the quit flag, and both the sheet and the list end without waiting for
    // further input.
    EXPECT_NE(uiState.quitFlag, 0);
}

}  // namespace info_screens_test
