// The castle list, the castle picker on the map, and the local-power list.
#include "shell/settings.h"
#include "tests/driver/key_scans.h"
#include "widgets/castle_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/person.h"

using testing_support::DescribeShownTexts;
using testing_support::ExpectTexts;
using testing_support::HeadlessGame;
using testing_support::Placed;
using testing_support::ScreenScript;
using testing_support::TestWorld;
using testing_support::ToUtf8;

namespace {

// Pixels read as 0xRRGGBB. This is the flat fill SetUp paints over strategyMapImage, so a pixel
// equal to it means nothing was drawn there.
const uint32_t kMapColour = 0x282828;      // (40, 40, 40)
// The blue square SetUp draws at the top left of uiSheet, which appears as the sprite of a hovered
// castle.
const uint32_t kCastleSprite = 0x0000C8;   // (0, 0, 200)
const int kFirstValueX = 100;               // the names stand left of it, the values right

// Builds a castle row. A nonzero state greys it, and ring and knowledge are stored in the row
// through the CastleRowRing and CastleRowKnowledge accessors.
ListRow CastleRow(int castle, int knowledge, int state = 0, int ring = 0) {
    ListRow row{};
    row.id = castle;
    row.state = state;
    CastleRowRing(row) = ring;
    CastleRowKnowledge(row) = knowledge;
    return row;
}

// Ids of the first n rows in their current order; n must not exceed rows.size().
std::vector<int> RowIds(const std::vector<ListRow>& rows, int n) {
    std::vector<int> ids;
    for (int i = 0; i < n; ++i) ids.push_back(rows[i].id);
    return ids;
}

// The commands' loop over the two screens: X on either leads to the other.
int ChooseCastle(ListRow* rows, ListPage* page, CastleListView* view, std::vector<int>* results) {
    while (true) {
        const int result = view->mapMode == 0 ? ShowCastleList(rows, page, view)
                                              : PickCastleOnMap(rows, page, view);
        results->push_back(result);
        if (result != kCastlePickSwitch) return result;
    }
}

// The player's house holds 清洲城; 躑躅城 is known, in a corps, with a lord;
// 稲葉城 is unknown, ruled directly, without a lord. A sheet whose ring is
// grey and whose castle sprite is blue, on a flat dark map.
class CastleListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 64 by 352 sheet with the blue castle sprite at (0, 0) to (32, 32) and the grey ring at
        // (0, 160) to (32, 192).
        uiSheet = CreateBlankImage(64, 352);
        SetDrawTarget(uiSheet);
        DrawRectangle(0, 0, 32, 32, MakeScreenColor(0, 0, 200), 1);
        DrawRectangle(0, 160, 32, 192, MakeScreenColor(100, 100, 100), 1);
        // The map is 800 by 320 of one colour, so any other pixel on it was drawn by the picker.
        strategyMapImage = CreateBlankImage(800, 320);
        SetDrawTarget(strategyMapImage);
        DrawRectangle(0, 0, 800, 320, MakeScreenColor(40, 40, 40), 1);
        SetDrawTarget(kDrawTargetBackScreen);
        settings.windowed = 1;  // no game cursor over the pixels

        const int wasio = world_.AddHouse("鷲尾");
        const int katsuragi = world_.AddHouse("葛城");
        const int narasaki = world_.AddHouse("楢崎");
        // Castles stand at map x 200, 300 and 400 on y 100. With no scroll, 躑躅城's square centres
        // at (310, 110) at full zoom and at (155, 55) at half zoom.
        own_ = world_.AddCastle(wasio, scaleMedium, 200, 100, "清洲城");
        known_ = world_.AddCastle(katsuragi, scaleMedium, 300, 100, "躑躅城");
        unknown_ = world_.AddCastle(narasaki, scaleMedium, 400, 100, "稲葉城");
        player_ = world_.AddPerson(wasio, own_, statusDaimyo, {.familyName = "鷲尾", .givenName = "宗光"});
        const int commander = world_.AddPerson(katsuragi, known_, statusCorpsCommander,
                                               {.familyName = "葛城", .givenName = "信房"});
        world_.AddPerson(katsuragi, known_, statusCastleLord, {.familyName = "秋津", .givenName = "虎道"});
        // Puts 躑躅城 in 葛城信房's corps, the name the list shows under 管轄.
        world_.AssignCorps(known_, commander);
        world_.SetPlayer(player_);
        // The acting person's castle, 清洲城, is the one the picture-only zoom centres on.
        uiState.actingPerson = player_;
        uiState.strategyZoom = mapZoomFull;
        // No scroll, so map positions fall on the screen positions the click tests use.
        uiState.strategyScrollX = 0;
        uiState.strategyScrollY = 0;

        // The forces column set shows these values on 躑躅城's row at y 60.
        Castle& k = castles[known_];
        k.troops = 4321;
        k.gold = 777;
        k.warships = 12;
        k.training = 88;
        // Every row starts empty with id 0, and unused rows at the end of the list stay that way.
        rows_.assign(kCastleListRows, ListRow{});
    }
    void TearDown() override {
        // Drops the frame hook and both images so none of them outlasts the test.
        HeadlessSetFrameHook(nullptr, nullptr);
        uiSheet = 0;
        strategyMapImage = 0;
    }
    // The rows are drawn at y 40, 60 and 80 in this order; only 躑躅城 carries knowledge, with 3.
    void UseThreeRows() {
        rows_[0] = CastleRow(own_, 0);
        rows_[1] = CastleRow(known_, 3);
        rows_[2] = CastleRow(unknown_, 0);
    }

    HeadlessGame game_;
    TestWorld world_;
    int own_ = 0, known_ = 0, unknown_ = 0, player_ = 0;
    std::vector<ListRow> rows_;
    ListPage page_{0, 0};
    // Rule columns with mapMode 0, which shows the list rather than the map.
    CastleListView view_{castleColumnsRule, 0};
};

TEST_F(CastleListTest, RuleSetShowsOwnersCorpsLordsAndWhatThePlayerKnows) {
    UseThreeRows();
    // No house holds it, so nobody rules it directly either.
    rows_[3] = CastleRow(world_.AddCastle(0, scaleMedium, 500, 100, "空城"), 2);
    ScreenScript script;
    script.WaitText("諜報").Do([&] {
        ExpectTexts({{"城名", 10, 10}, {"所属", 135, 10}, {"管轄", 260, 10}, {"城主", 410, 10},
                     {"諜報", 535, 10}},
                    55, 55, 55, "headers");
        ExpectTexts({{"清洲城", 15, 40}, {"躑躅城", 15, 60}, {"稲葉城", 15, 80}}, 50, 50, 50, "names");
        ExpectTexts({// His own castle needs no report even though the row knows nothing.
                     {"鷲尾", 135, 40}, {"－－－", 540, 40},
                     {"葛城", 135, 60}, {"葛城信房", 260, 60}, {"秋津虎道", 410, 60},
                     {"3", 540, 60}, {"ヶ月", 555, 60},
                     {"楢崎", 135, 80}, {"直轄", 260, 80}, {"未調査", 540, 80},
                     {"2", 540, 100}},
                    55, 55, 55, "values");
        // Nothing may stand in the 管轄 column of the fourth row.
        const DrawnText* corps = testing_support::DrawnAt(260, 100);
        EXPECT_EQ(corps, nullptr) << "管轄 of a castle of no house: " << ToUtf8(corps ? corps->text : "");
    });
    // The right click backs out of the list, which then returns 0.
    script.ClickAt(600, 300, 1);
    script.Start();
    EXPECT_EQ(ShowCastleList(rows_.data(), &page_, &view_), 0);
    EXPECT_TRUE(script.Finished()) << script.Failure();
}

// "－－－" stands under 諜報 for a castle of the player's house and for the
// castle where he stands, whatever the row knows; a masterless player has no
// house, so a castle of no house is told by what he knows of it.
TEST_F(CastleListTest, TheKnowledgeWordNeedsNoReportOnlyForHisHousesCastlesAndWhereHeStands) {
    struct Case {
        const char* what;
        int house;   // the player's
        int stands;  // his castle
        std::vector<Placed> shown;
    };
    const int empty = world_.AddCastle(0, scaleMedium, 500, 100, "空城");
    // The player's own house, read from 清洲城.
    const int wasio = castles[own_].house;
    const Case cases[] = {
        {"his house's castle and where he stands", wasio, known_,
         {{"－－－", 540, 40}, {"－－－", 540, 60}, {"未調査", 540, 80}, {"未調査", 540, 100}}},
        {"masterless in a castle of no house", 0, empty,
         {{"未調査", 540, 40}, {"3", 540, 60}, {"未調査", 540, 80}, {"－－－", 540, 100}}},
        {"masterless elsewhere", 0, own_,
         {{"－－－", 540, 40}, {"3", 540, 60}, {"未調査", 540, 80}, {"未調査", 540, 100}}},
    };
    // Each case resets the player's house and location, rebuilds the rows, and stops its script
    // before the next case starts.
    for (const Case& c : cases) {
        persons[player_].house = c.house;
        persons[player_].location = c.stands;
        UseThreeRows();
        rows_[3] = CastleRow(empty, 0);
        ScreenScript script;
        script.WaitText("諜報").Do([&] { ExpectTexts(c.shown, 55, 55, 55, c.what); });
        script.ClickAt(600, 300, 1);
        script.Start();
        EXPECT_EQ(ShowCastleList(rows_.data(), &page_, &view_), 0) << c.what;
        EXPECT_TRUE(script.Finished()) << c.what << ": " << script.Failure();
        script.Stop();
    }
}

// Castle rows are underlaid like the rows of every list: the green band for a
// flagged row, the blue one for the word in the tick's place, which holds the
// knowledge, so a castle known for one more month is underlaid in blue.
TEST_F(CastleListTest, RowsTakeTheListsBandsAndTheKnowledgeWordUnderlaysBlue) {
    // An 8 by 8 window background filled with (200, 180, 120), which is 0xC8B478. A pixel of that
    // colour at x 620 means no band lies under that row.
    windowBackgroundPicture = CreateBlankImage(8, 8);
    SetDrawTarget(windowBackgroundPicture);
    DrawRectangle(0, 0, 8, 8, MakeScreenColor(200, 180, 120), 1);
    SetDrawTarget(kDrawTargetBackScreen);
    const uint32_t window = 0xC8B478;
    rows_[0] = CastleRow(own_, 1);
    rows_[1] = CastleRow(known_, 3);
    rows_[1].flagged = 1;
    rows_[2] = CastleRow(unknown_, 0);
    ScreenScript script;
    script.WaitText("諜報").Do([window] {
        // y 45, 65 and 85 fall inside the rows drawn at 40, 60 and 80.
        const uint32_t blue = HeadlessScreenPixel(620, 45);
        const uint32_t green = HeadlessScreenPixel(620, 65);
        EXPECT_NE(blue, window);
        // Blue above red marks the blue band, and green above red the green one.
        EXPECT_GT(blue & 0xFF, (blue >> 16) & 0xFF) << "blue under the castle known for a month";
        EXPECT_NE(green, window);
        EXPECT_GT((green >> 8) & 0xFF, (green >> 16) & 0xFF) << "green under the flagged row";
        EXPECT_EQ(HeadlessScreenPixel(620, 85), window) << "no band under the castle not surveyed";
    });
    script.ClickAt(600, 300, 1);
    script.Start();
    EXPECT_EQ(ShowCastleList(rows_.data(), &page_, &view_), 0);
    EXPECT_TRUE(script.Finished()) << script.Failure();
    windowBackgroundPicture = 0;
}

TEST_F(CastleListTest, ZShowsTheForcesWithQuestionSignsForACastleNotSurveyed) {
    UseThreeRows();
    ScreenScript script;
    // One Z press moves from the rule set to the forces set, whose last header is 鉄船; that set is
    // still in view_ after the list closes.
    script.WaitText("諜報").PressKey(kScanZ).WaitText("鉄船").Do([] {
        ExpectTexts({{"兵", 135, 10}, {"鉄船", 515, 10}, {"錬度", 555, 10}}, 55, 55, 55, "headers");
        ExpectTexts({{"4321", 140, 60}, {"777", 200, 60}, {"12", 480, 60}, {"88", 560, 60}}, 55, 55,
                    55, "surveyed");
        std::vector<Placed> signs;
        // A castle not surveyed shows six question signs in each of the first five value columns
        // and four in each of the next four.
        for (int x : {140, 200, 260, 320, 380}) signs.push_back({"??????", x, 80});
        for (int x : {440, 480, 520, 560}) signs.push_back({"????", x, 80});
        ExpectTexts(signs, 55, 55, 55, "not surveyed");
    });
    script.ClickAt(600, 300, 1);
    script.Start();
    EXPECT_EQ(ShowCastleList(rows_.data(), &page_, &view_), 0);
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(view_.columnSet, castleColumnsForces);
}

// Each value of a castle not surveyed ends before the next column's begins,
// in every set with values of its own.
TEST_F(CastleListTest, QuestionSignsOfACastleNotSurveyedFitTheirColumns) {
    UseThreeRows();
    // Collects the value texts of 稲葉城's row (y 80, right of the names) and sorts them by x; each
    // must end at or before the next begins. The ASSERT returns from the lambda only.
    auto fits = [](const char* set) {
        std::vector<DrawnText> row;
        for (const DrawnText& t : testing_support::LastFrame()) {
            if (t.y == 80 && t.x > kFirstValueX) row.push_back(t);
        }
        std::sort(row.begin(), row.end(), [](const DrawnText& a, const DrawnText& b) { return a.x < b.x; });
        ASSERT_GE(row.size(), 3u) << set << DescribeShownTexts();
        for (size_t i = 0; i + 1 < row.size(); ++i) {
            EXPECT_LE(row[i].x + row[i].width, row[i + 1].x)
                << set << ": " << ToUtf8(row[i].text) << " at " << row[i].x << " runs into "
                << ToUtf8(row[i + 1].text) << " at " << row[i + 1].x;
        }
    };
    ScreenScript script;
    script.WaitText("諜報");
    // Four more Z presses visit four column sets, each recognised by a header it shows.
    for (const char* header : {"鉄船", "浪人", "大庫", "凶豊"}) {
        script.PressKey(kScanZ).WaitText(header).Do([=] { fits(header); });
    }
    script.ClickAt(600, 300, 1);
    script.Start();
    EXPECT_EQ(ShowCastleList(rows_.data(), &page_, &view_), 0);
    EXPECT_TRUE(script.Finished()) << script.Failure();
}

TEST_F(CastleListTest, SortingByKnowledgeSinksTheCastlesNotSurveyedInTheirOrder) {
    std::vector<int> c;
    // Four castles of house 1, plus a fifth that no longer stands.
    for (int i = 0; i < 4; ++i) c.push_back(world_.AddCastle(1));
    const int gone = world_.AddCastle(1);
    castles[gone].exists = 0;
    rows_[0] = CastleRow(c[0], 0);
    rows_[1] = CastleRow(c[1], 2);
    rows_[2] = CastleRow(c[2], 0);
    rows_[3] = CastleRow(gone, 9);  // still listed, but never overtakes a castle
    rows_[4] = CastleRow(c[3], 5);
    rows_[5] = CastleRow(own_, 2);
    ScreenScript script;
    // Clicking the 諜報 header sorts by knowledge; one frame later the right click leaves.
    script.Click("諜報").Frames(1).ClickAt(600, 300, 1);
    script.Start();
    EXPECT_EQ(ShowCastleList(rows_.data(), &page_, &view_), 0);
    EXPECT_TRUE(script.Finished()) << script.Failure();
    // The most knowledge comes first. The unsurveyed c[0] and c[2] keep their order near the end,
    // the empty row stays last, and the gone castle, despite its 9, stands after c[3] and c[1].
    EXPECT_EQ(RowIds(rows_, 7), (std::vector<int>{c[3], c[1], gone, own_, c[0], c[2], 0}));
}

TEST_F(CastleListTest, SearchByCastleNameBringsTheMatchesToTheFront) {
    UseThreeRows();
    ScreenScript script;
    // Types 稲葉 into the search entry and clicks at (388, 456). The matching castle moves to the
    // front while the other two keep their order.
    script.WaitText("諜報").Type("稲葉").ClickAt(388, 456);
    // The text entry takes frames of its own.
    script.Frames(3).ClickAt(600, 300, 1);
    script.Start();
    EXPECT_EQ(ShowCastleList(rows_.data(), &page_, &view_), 0);
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(RowIds(rows_, 3), (std::vector<int>{unknown_, own_, known_}));
}

TEST_F(CastleListTest, XSwitchesToTheMapAndBackToTheSamePageSetAndOrder) {
    // 22 rows on y 300. With twenty rows a page, page index 1 starts at rows_[20].
    for (int i = 0; i < 22; ++i) rows_[i] = CastleRow(world_.AddCastle(1, scaleMedium, 20 * i, 300), 1);
    page_ = {1, 1};
    view_ = {castleColumnsDevelopment, 0};
    const std::vector<ListRow> before = rows_;
    ScreenScript script;
    script.WaitText("人口").PressKey(kScanX);
    script.WaitText("一覧表示（Ｘ）").PressKey(kScanX);
    script.WaitText("人口").Do([&] {
        // The bar shows page 2 of 2, so the round trip through the map left the page where it was.
        ExpectTexts({{"2", 290, 450}, {"2", 330, 450}}, 50, 50, 50, "page");
        ExpectTexts({{castleNames[rows_[20].id], 15, 40}}, 50, 50, 50, "first row of page 2");
    });
    script.ClickAt(600, 300, 1);
    script.Start();
    std::vector<int> results;
    EXPECT_EQ(ChooseCastle(rows_.data(), &page_, &view_, &results), 0);
    EXPECT_TRUE(script.Finished()) << script.Failure();
    // Two switches, list to map and back, then 0 from the right click.
    EXPECT_EQ(results, (std::vector<int>{kCastlePickSwitch, kCastlePickSwitch, 0}));
    EXPECT_EQ(view_.mapMode, 0);
    EXPECT_EQ(view_.columnSet, castleColumnsDevelopment);
    EXPECT_EQ(page_.page, 1);
    // Compared byte for byte: the round trip neither sorts nor rewrites any row.
    EXPECT_EQ(0, std::memcmp(before.data(), rows_.data(), sizeof(ListRow) * kCastleListRows));
}

TEST_F(CastleListTest, TheCastleClickedOnTheMapOrInTheListIsReturned) {
    struct Case {
        const char* what;
        bool onMap;
        int zoom;
        int knownState;
        bool knownGone;
        int x, y;
        bool picks;  // else a right click follows and backs out
    };
    // At full zoom 躑躅城's square spans x 300 to 319 and y 100 to 119; at half zoom it spans 150 to
    // 159 and 50 to 59. State 1 greys the row. A castle that no longer stands can't be picked on
    // the map, though its name still picks in the list.
    const Case cases[] = {
        {"map, full zoom: inside the 20 px square", true, mapZoomFull, 0, false, 319, 119, true},
        {"map, full zoom: just outside it", true, mapZoomFull, 0, false, 320, 110, false},
        {"map, half zoom: inside the 10 px square", true, mapZoomHalf, 0, false, 159, 59, true},
        {"map, half zoom: just outside it", true, mapZoomHalf, 0, false, 160, 55, false},
        {"map: a greyed castle is not pickable", true, mapZoomFull, 1, false, 310, 110, false},
        {"map: a castle that no longer stands", true, mapZoomFull, 0, true, 310, 110, false},
        {"list: the castle's name", false, mapZoomFull, 0, false, 25, 66, true},
        {"list: a greyed name", false, mapZoomFull, 1, false, 25, 66, false},
        {"list: the name of a castle that no longer stands", false, mapZoomFull, 0, true, 25, 66, true},
    };
    for (const Case& c : cases) {
        InitInput();  // no hold-off left over from the last case's click
        UseThreeRows();
        rows_[1].state = c.knownState;
        castles[known_].exists = c.knownGone ? 0 : 1;
        uiState.strategyZoom = c.zoom;
        view_ = {castleColumnsRule, c.onMap ? 1 : 0};
        ScreenScript script;
        script.WaitText(c.onMap ? "一覧表示（Ｘ）" : "諜報").ClickAt(c.x, c.y);
        // A click that picks nothing leaves the screen up, so a right click ends it.
        if (!c.picks) script.Frames(1).ClickAt(600, 300, 1);
        script.Start();
        const int result = c.onMap ? PickCastleOnMap(rows_.data(), &page_, &view_)
                                   : ShowCastleList(rows_.data(), &page_, &view_);
        EXPECT_TRUE(script.Finished()) << c.what << script.Failure();
        script.Stop();
        // A pick returns the castle. Backing out returns -1 from the map and 0 from the list, and
        // neither screen changes mapMode here.
        EXPECT_EQ(result, c.picks ? known_ : (c.onMap ? -1 : 0)) << c.what;
        EXPECT_EQ(view_.mapMode, c.onMap ? 1 : 0) << c.what;
    }
}

// The callers back out on 0 and on -1 alike; the map picker tells a window
// closed during its own frame (-1) from a game already quitting (0). A closed
// window stays closed for the session, so each case runs in a fixture of its own.
struct ClosingCase {
    const char* what;
    int screen;  // 0 castle list, 1 map picker, 2 local-power list
    bool quitting;
    int result;
};
// Lets gtest print a case by its description.
void PrintTo(const ClosingCase& c, std::ostream* os) { *os << c.what; }
class CastleScreenClosing : public CastleListTest,
                            public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(CastleScreenClosing, AClosedWindowEndsTheScreen) {
    const ClosingCase& c = GetParam();
    UseThreeRows();
    uiState.quitFlag = c.quitting ? 1 : 0;
    ScreenScript script;
    // A list screen is recognised by its paging item and the map by its switch label. With
    // quitFlag already set, the script has no step and the picker ends by itself with 0.
    if (!c.quitting) script.WaitText(c.screen == 1 ? "一覧表示（Ｘ）" : "前項").CloseWindow();
    script.Start();
    std::vector<ListRow> powers(kLocalPowerListRows);
    int result = 99;
    switch (c.screen) {
        case 0: result = ShowCastleList(rows_.data(), &page_, &view_); break;
        case 1: result = PickCastleOnMap(rows_.data(), &page_, &view_); break;
        default: result = ShowLocalPowerList(powers.data(), &page_, nullptr); break;
    }
    EXPECT_TRUE(script.Finished()) << c.what << script.Failure();
    script.Stop();
    EXPECT_EQ(result, c.result) << c.what;
    // Closing the window leaves quitFlag at 1, and it is cleared again for the next case.
    EXPECT_EQ(uiState.quitFlag, 1) << c.what;
    uiState.quitFlag = 0;
}

std::string ClosingCaseName(const ::testing::TestParamInfo<ClosingCase>& info) {
    // Names are looked up by the instance's position, so this order must match the Values list
    // below.
    const char* const names[] = {"CastleList", "MapPicker", "MapPickerQuitting", "LocalPowerList"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Screens, CastleScreenClosing,
                         ::testing::Values(ClosingCase{"castle list", 0, false, 0},
                                           ClosingCase{"map picker", 1, false, -1},
                                           ClosingCase{"map picker, game already quitting", 1, true, 0},
                                           ClosingCase{"local-power list", 2, false, 0}),
                         ClosingCaseName);

TEST_F(CastleListTest, AtPictureOnlyZoomTheListPutsTheMapOverTheActingPersonsCastle) {
    struct Case {
        int zoom, mapX, mapY;
        int expectX, expectY;
    };
    // The picture-only view scrolls in half map units, as the half-scale map:
    // the castle at (750, 450) of it stands in the middle of the screen.
    const Case cases[] = {
        {mapZoomPictureOnly, 1500, 900, 430, 210},
        {mapZoomPictureOnly, 100, 100, 0, 0},  // clamped
        {mapZoomFull, 1500, 900, 7, 9},        // left alone
    };
    // In half map units the castle at (1500, 900) sits at (750, 450). The scroll (430, 210) puts
    // it 320 right and 240 down, the middle of the screen. From (100, 100) the needed scroll would
    // be below zero, so both values clamp to 0. At full zoom the scroll stays at the 7 and 9 set
    // below.
    for (const Case& c : cases) {
        InitInput();
        UseThreeRows();
        castles[own_].mapX = c.mapX;
        castles[own_].mapY = c.mapY;
        uiState.strategyZoom = c.zoom;
        uiState.strategyScrollX = 7;
        uiState.strategyScrollY = 9;
        ScreenScript script;
        script.WaitText("諜報").ClickAt(600, 300, 1);
        script.Start();
        EXPECT_EQ(ShowCastleList(rows_.data(), &page_, &view_), 0);
        EXPECT_TRUE(script.Finished()) << script.Failure();
        script.Stop();
        EXPECT_EQ(uiState.strategyScrollX, c.expectX) << c.zoom << " " << c.mapX;
        EXPECT_EQ(uiState.strategyScrollY, c.expectY) << c.zoom << " " << c.mapX;
        // Showing the list never changes the zoom itself.
        EXPECT_EQ(uiState.strategyZoom, c.zoom);
    }
}

// A shift of 16 reads red, 8 reads green and 0 reads blue.
uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

TEST_F(CastleListTest, RingsAndTheHoveredCastleTakeTheScaleOfTheZoom) {
    struct Case {
        const char* what;
        int zoom;
        int ring;
        int centreX, centreY;  // the middle of 躑躅城's square
        int ringInside, ringOutside;
        int spriteInside, spriteOutside;
    };
    // The ring is the sheet's grey band scaled. At full zoom its edge lies 24 px from the centre,
    // so 21 px is on it and 27 px off; at half zoom the edge is 12.8 px out, giving 10 on and 14
    // off. The hovered sprite reaches 16 px and 8 px from the centre, tested at 14 and 18, and at
    // 6 and 10.
    const Case cases[] = {
        // 1.5 x 32 = 48 px across; the castle sprite at 1 is 32.
        {"full zoom, white ring", mapZoomFull, 1, 310, 110, 21, 27, 14, 18},
        // 0.8 x 32 = 25.6 px across; the castle sprite at 0.5 is 16.
        {"half zoom, green ring", mapZoomHalf, 2, 155, 55, 10, 14, 6, 10},
    };
    for (const Case& c : cases) {
        InitInput();
        UseThreeRows();
        CastleRowRing(rows_[1]) = c.ring;
        uiState.strategyZoom = c.zoom;
        view_ = {castleColumnsRule, 1};
        ScreenScript script;
        script.WaitText("一覧表示（Ｘ）").Do([&] {
            const uint32_t inside = HeadlessScreenPixel(c.centreX + c.ringInside, c.centreY);
            EXPECT_NE(inside, kMapColour) << c.what;
            EXPECT_GE(Channel(inside, 8), 60u) << c.what;
            // A green ring keeps green at 60 or more with little red. A white one keeps red equal
            // to green, as the grey band had.
            if (c.ring == 2) {
                EXPECT_LT(Channel(inside, 16), 30u) << c.what << ": tinted green";
            } else {
                EXPECT_EQ(Channel(inside, 16), Channel(inside, 8)) << c.what << ": white";
            }
            EXPECT_EQ(HeadlessScreenPixel(c.centreX + c.ringOutside, c.centreY), kMapColour) << c.what;
        });
        // Hovering over the square's centre for one frame draws the castle sprite there at the
        // zoom's scale.
        script.MoveTo(c.centreX, c.centreY).Frames(1).Do([&] {
            EXPECT_EQ(HeadlessScreenPixel(c.centreX + c.spriteInside, c.centreY), kCastleSprite) << c.what;
            EXPECT_NE(HeadlessScreenPixel(c.centreX + c.spriteOutside, c.centreY), kCastleSprite) << c.what;
        });
        script.ClickAt(600, 300, 1);
        script.Start();
        // The right click backs out of the picker, which returns -1.
        EXPECT_EQ(PickCastleOnMap(rows_.data(), &page_, &view_), -1) << c.what;
        EXPECT_TRUE(script.Finished()) << c.what << script.Failure();
        script.Stop();
    }
}

// --- the local-power list ------------------------------------------------------

class LocalPowerListTest : public CastleListTest {
protected:
    // Powers take ids from 1 upward, each stationed at 躑躅城 with 1500 troops plus its id, so the
    // first shows 1501. snprintf cuts a name to kNameSize.
    int AddPower(const char* name, int kind, int unitType) {
        const int id = nextPower_++;
        LocalPower& p = localPowers[id];
        p.kind = kind;
        p.scale = 3;
        p.troops = 1500 + id;
        p.training = 60;
        p.unitType = unitType;
        p.location = known_;
        std::snprintf(powerNames[id], kNameSize, "%s", name);
        return id;
    }
    // Friendship and contribution are stored in the row through their accessors; 999 in either
    // shows as ---.
    ListRow PowerRow(int power, int state, int friendship, int contribution) {
        ListRow row{};
        row.id = power;
        row.state = state;
        PowerRowFriendship(row) = friendship;
        PowerRowContribution(row) = contribution;
        return row;
    }
    int nextPower_ = 1;
    std::vector<ListRow> powers_ = std::vector<ListRow>(kLocalPowerListRows);
};

// One page shows as －, 1, － with no slash and no Z item, unlike the castle list's page count.
TEST_F(LocalPowerListTest, ShowsItsColumnsAndAPlainPageNumber) {
    const int ninja = AddPower("霞谷衆", powerNinja, powerUnitGunners);
    const int court = AddPower("公家衆", powerCourt, powerUnitFoot);
    powers_[0] = PowerRow(ninja, 0, 999, 40);
    powers_[1] = PowerRow(court, 0, 120, 999);
    ListPage page{0, 0};
    ScreenScript script;
    script.WaitText("勢力名").Do([&] {
        ExpectTexts({{"勢力名", 10, 10}, {"種類", 150, 10}, {"規模", 190, 10}, {"兵力", 230, 10},
                     {"兵科", 270, 10}, {"錬度", 320, 10}, {"所在", 370, 10}, {"貢献", 550, 10},
                     {"友好", 600, 10},
                     {"霞谷衆", 20, 40}, {"忍者", 155, 40}, {"3", 195, 40}, {"1501", 230, 40},
                     {"鉄砲", 275, 40}, {"60", 325, 40}, {"躑躅城", 375, 40}, {"40", 555, 40},
                     {"---", 605, 40},
                     {"朝廷", 155, 60}, {"足軽", 275, 60}, {"---", 555, 60}, {"120", 605, 60},
                     {"－", 290, 450}, {"1", 310, 450}, {"－", 330, 450}},
                    50, 50, 50, "local powers");
        // One page: the paging items are greyed.
        ExpectTexts({{"前項", 20, 450}, {"次項", 70, 450}}, 100, 100, 100, "bar");
        EXPECT_EQ(HeadlessFindText("/"), nullptr);
        EXPECT_EQ(HeadlessFindText("表示項目(Z)"), nullptr);
    });
    // The kind header puts the court first; its name is then picked.
    // A button is refused for two frames after an accepted click.
    script.Click("種類").Frames(2).ClickAt(30, 46);
    script.Start();
    // Sorting by kind put 公家衆 on the first row, at y 40, so the click at (30, 46) returns its id.
    EXPECT_EQ(ShowLocalPowerList(powers_.data(), &page, nullptr), court);
    EXPECT_TRUE(script.Finished()) << script.Failure();
}

// Empty slots (kind 0) take part only when nothing before them is left.
TEST_F(LocalPowerListTest, SortingByKindThenStateGroupsByStateWithKindsInOrder) {
    const int monks = AddPower("白鷺寺", powerMonks, 0);
    const int empty = AddPower("空き", powerNone, 0);
    const int pirates = AddPower("浦辺衆", powerPirates, 0);
    const int court = AddPower("公家衆", powerCourt, 0);
    const int samurai = AddPower("国人衆", powerLocalSamurai, 0);
    powers_[0] = PowerRow(monks, 1, 999, 999);
    powers_[1] = PowerRow(empty, 0, 999, 999);
    powers_[2] = PowerRow(pirates, 0, 999, 999);
    powers_[3] = PowerRow(court, 1, 999, 999);
    powers_[5] = PowerRow(samurai, 0, 999, 999);  // a gap is squeezed out
    SortLocalPowerList(powers_.data(), powerSortKind);
    // By kind the order is court, local samurai, pirates, then monks; the empty slot follows them
    // and the zeroed row comes last.
    EXPECT_EQ(RowIds(powers_, 6), (std::vector<int>{court, samurai, pirates, monks, empty, 0}));
    SortLocalPowerList(powers_.data(), powerSortState);
    // By state the two powers of state 0 come first, then the two of state 1, each group in kind
    // order; the empty slot still follows all of them.
    EXPECT_EQ(RowIds(powers_, 6), (std::vector<int>{samurai, pirates, court, monks, empty, 0}));
}

}  // namespace
