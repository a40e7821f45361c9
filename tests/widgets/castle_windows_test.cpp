// The item sheet, the castle panel and its small companions, the castle
// window and who its persons list shows.
#include "widgets/castle_windows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "widgets/list_screen.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace castle_windows_test {

using testing_support::DescribeShownTexts;
using testing_support::DrawnAt;
using testing_support::HeadlessGame;
using testing_support::ScreenScript;
using testing_support::TestWorld;
using testing_support::ToUtf8;

const int kInk = 0x323232;    // (50, 50, 50)
const int kInert = 0x646464;  // (100, 100, 100)

// The text at (x, y) in the last presented frame, in UTF-8.
std::string TextAt(int x, int y) {
    // DrawnAt finds the text drawn at exactly (x, y), so every test checks exact positions; when
    // nothing is there this returns the marker "(none)", which the tests compare against for
    // fields that must stay blank.
    const DrawnText* t = DrawnAt(x, y);
    return t != nullptr ? ToUtf8(t->text) : std::string("(none)");
}
std::string Num(int v) { return std::to_string(v); }

// The headless lookups read the last presented frame, so each test calls this after drawing and
// before any TextAt or DrawnAt check.
void Present() { PresentScreen(); }

// The player's house holds one castle; a rival house holds a large castle
// under a corps commander and a lord, with a mine and a trade port, that the
// player's house has never surveyed.
class CastleWindowsTest : public ::testing::Test {
protected:
    // Order matters: houses must exist before their castles and castles before the persons
    // standing in them, and the corps is assigned before the rival castle's fields are set by
    // hand. These hand-set figures are the values the mode 1 panel and the stock panel are later
    // expected to print.
    void SetUp() override {
        own_ = world_.AddHouse("鷲尾");
        rival_ = world_.AddHouse("葛城");
        home_ = world_.AddCastle(own_, scaleMedium, 200, 200, "鷲尾城");
        fort_ = world_.AddCastle(rival_, scaleLarge, 600, 300, "葛城城");
        player_ = world_.AddPerson(own_, home_, statusDaimyo, {.familyName = "鷲尾", .givenName = "元春"});
        rivalHead_ = world_.AddPerson(rival_, fort_, statusDaimyo, {.familyName = "葛城", .givenName = "道久"});
        commander_ = world_.AddPerson(rival_, fort_, statusRetainer, {.familyName = "真柴", .givenName = "長政"});
        world_.SetPlayer(player_);
        // The castle panel looks at the acting person's location to decide whether a castle
        // becomes known, so this must name the player.
        uiState.actingPerson = player_;
        world_.AssignCorps(fort_, commander_);
        Castle& c = castles[fort_];
        c.hasMine = 1;
        c.hasTradePort = 1;
        c.specialty = specialtyCommerce;
        c.troopQuality = qualityStrong;
        c.population = 23456;
        c.commerce = 4321;
        c.guard = 77;
        c.officerCount = 3;
        c.roninCount = 2;
        c.gold = 8888;
        c.ironShips = 4;
    }

    HeadlessGame game_;
    TestWorld world_;
    // Id 0 is the value the panels treat as an empty lord or commander, so these start at 0 until
    // SetUp fills them.
    int own_ = 0, rival_ = 0, home_ = 0, fort_ = 0, player_ = 0, rivalHead_ = 0, commander_ = 0;
};

// ---------------------------------------------------------------------------
// The castle panel

TEST_F(CastleWindowsTest, UnsurveyedCastleShowsOnlyWhatIsSeenFromOutsideUnlessModeOne) {
    // Offsets are relative to the panel origin; the same offset is checked once with the
    // unsurveyed mode 0 and once with mode 1.
    struct Field {
        int dx, dy;
        std::string hidden;  // what the unsurveyed panel shows
        std::string shown;   // what mode 1 shows
    };
    // The first nine fields read the same in both modes, because they can be seen from outside.
    // The rest are masked by question marks unless mode is 1, and the officer and ronin counts
    // print as "3 / 2" only in mode 1.
    const Field fields[] = {
        {10, 10, "葛城城", "葛城城"},
        {50, 30, "葛城", "葛城"},
        {50, 45, "真柴長政", "真柴長政"},
        {50, 60, "葛城道久", "葛城道久"},
        {160, 80, "大", "大"},
        {50, 170, "商業", "商業"},
        {160, 170, "強い", "強い"},
        {180, 10, "鉱", "鉱"},
        {205, 10, "貿", "貿"},
        {50, 80, "???????", "23456"},
        {160, 95, "????", "4321"},
        {50, 155, "???", "77"},
        {50, 190, "???????", "8888"},
        {160, 220, "???????", "4"},
        {160, 265, "????????", "3"},
        {185, 265, "(none)", "/"},
        {195, 265, "(none)", "2"},
    };
    const int x = 90, y = 60;
    DrawCastlePanel(fort_, x, y, 0);
    Present();
    for (const Field& f : fields) {
        EXPECT_EQ(TextAt(x + f.dx, y + f.dy), ToUtf8(f.hidden)) << "hidden at +" << f.dx << ", +" << f.dy;
    }
    // The mine sign uses the larger font, and masked values are still drawn in the normal ink
    // colour rather than greyed.
    EXPECT_EQ(DrawnAt(x + 180, y + 10)->font, font20);
    EXPECT_EQ(DrawnAt(x + 50, y + 80)->colour, kInk);
    EXPECT_EQ(castleKnowledge[own_][fort_], 0) << "looking from outside learns nothing";

    // Mode 1 reveals every figure without touching castleKnowledge, so a surveyed state is not
    // needed for it.
    DrawCastlePanel(fort_, x, y, 1);
    Present();
    for (const Field& f : fields) {
        EXPECT_EQ(TextAt(x + f.dx, y + f.dy), ToUtf8(f.shown)) << "mode 1 at +" << f.dx << ", +" << f.dy;
    }
}

TEST_F(CastleWindowsTest, ThePanelOfTheCastleWhereTheActingPersonStandsMakesItKnown) {
    // Once the acting person stands in the castle, drawing the panel records knowledge 1 for the
    // player's house. Population is then unmasked at (90 + 50, 60 + 80) = (140, 140).
    persons[player_].location = fort_;
    DrawCastlePanel(fort_, 90, 60, 0);
    Present();
    EXPECT_EQ(castleKnowledge[own_][fort_], 1);
    EXPECT_EQ(TextAt(140, 140), "23456");
}

TEST_F(CastleWindowsTest, DirectRuleAndAMissingLordAreSpelledOut) {
    // The player's own castle has no corps commander, so the corps line shows the direct-rule
    // word. Its lord line shows the player.
    DrawCastlePanel(home_, 0, 0, 0);
    Present();
    EXPECT_EQ(TextAt(50, 45), ToUtf8("直轄"));
    EXPECT_EQ(TextAt(50, 60), ToUtf8("鷲尾元春"));
    castles[home_].lord = 0;
    DrawCastlePanel(home_, 0, 0, 0);
    Present();
    // A lord id of 0 shows a row of dashes in place of a name.
    EXPECT_EQ(TextAt(50, 60), ToUtf8("－－－－－－－"));
}

TEST_F(CastleWindowsTest, IdsOutsideTheirTablesShowNothingForTheirField) {
    // Each id is pushed just past either end of its table: house 5000, commander -3, lord
    // kPersonSlots, scale 9, specialty -1, quality 3. Only the value next to each label
    // disappears, and labels such as the one at (10, 30) are still drawn.
    Castle& c = castles[fort_];
    c.house = 5000;
    c.corpsCommander = -3;
    c.lord = kPersonSlots;
    c.scale = 9;
    c.specialty = -1;
    c.troopQuality = 3;
    DrawCastlePanel(fort_, 0, 0, 1);
    Present();
    for (int dy : {30, 45, 60}) EXPECT_EQ(TextAt(50, dy), "(none)") << dy;
    EXPECT_EQ(TextAt(160, 80), "(none)");
    EXPECT_EQ(TextAt(50, 170), "(none)");
    EXPECT_EQ(TextAt(160, 170), "(none)");
    EXPECT_EQ(TextAt(10, 30), ToUtf8("所属"));

    // For castle ids -1 and kCastleSlots every panel draws nothing at all, not even labels. The
    // assets panel gets the matching bad person id.
    for (int castle : {-1, kCastleSlots}) {
        DrawCastlePanel(castle, 0, 0, 1);
        DrawCastlePolicyPanel(castle, 0, 0);
        DrawCastleIncomePanel(castle, 0, 0);
        DrawMarketPanel(castle, 0, 0);
        DrawCastleStockPanel(castle, 0, 0);
        DrawPersonAssetsPanel(castle < 0 ? -1 : kPersonSlots, 0, 0);
        Present();
        EXPECT_EQ(HeadlessTextCount(), 0) << castle;
    }
}

// Signs stand in the column at x + 180 (here 280). The first sign takes y + 10 and the harvest
// sign drops to y + 30 when a mine sign is already there. The trade port is switched off so it
// cannot take a slot.
TEST_F(CastleWindowsTest, HarvestSignMovesDownUnderTheMineSign) {
    struct Case {
        int mine, harvest;
        const char* sign;
        int signY;  // -1: no harvest sign
    };
    const Case cases[] = {
        {1, harvestPoor, "凶", 30},
        {0, harvestPoor, "凶", 10},
        {1, harvestRich, "豊", 30},
        {0, harvestNone, "", -1},
    };
    for (const Case& k : cases) {
        castles[fort_].hasMine = k.mine;
        castles[fort_].hasTradePort = 0;
        castles[fort_].harvest = k.harvest;
        DrawCastlePanel(fort_, 100, 100, 0);
        Present();
        // At y 110 the mine sign appears if there is a mine. Otherwise the harvest sign appears
        // there when it moved up, and otherwise nothing does.
        EXPECT_EQ(TextAt(280, 110), k.mine ? ToUtf8("鉱") : (k.signY == 10 ? ToUtf8(k.sign) : "(none)"));
        if (k.signY > 0) {
            EXPECT_EQ(TextAt(280, 100 + k.signY), ToUtf8(k.sign)) << k.mine << " " << k.harvest;
            EXPECT_EQ(DrawnAt(280, 100 + k.signY)->font, font20);
        } else {
            EXPECT_EQ(TextAt(280, 130), "(none)");
        }
    }
}

// The castle name is drawn 10 pixels inside the panel corner, so name minus 10 gives the panel
// origin.
TEST_F(CastleWindowsTest, PanelAwayFromThePointerAndClampedOnTheScreen) {
    struct Case {
        int x, y, pointerX, pointerY;
        int expectX, expectY;
    };
    // With (-1, -1) the panel is placed away from the pointer: with the pointer at (100, 100) it
    // goes to (405, 185), and with the pointer at (320, 240) it goes to (5, 5). An explicit (500,
    // 300) is clamped back to (410, 190). In the last case x is -20, not -1, so no pointer
    // placement happens and both coordinates clamp to 0.
    const Case cases[] = {
        {-1, -1, 100, 100, 405, 185},  // pointer top left: panel bottom right
        {-1, -1, 320, 240, 5, 5},
        {-1, -1, 100, 400, 405, 5},
        {500, 300, 0, 0, 410, 190},
        {-20, -1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        uiState.pointerX = c.pointerX;
        uiState.pointerY = c.pointerY;
        DrawCastlePanel(fort_, c.x, c.y, 0);
        Present();
        const DrawnText* name = HeadlessFindText("葛城城");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->x - 10, c.expectX) << c.x << ", " << c.y << " pointer " << c.pointerX << ", " << c.pointerY;
        EXPECT_EQ(name->y - 10, c.expectY) << c.x << ", " << c.y << " pointer " << c.pointerX << ", " << c.pointerY;
    }
}

// ---------------------------------------------------------------------------
// The small panels

TEST_F(CastleWindowsTest, PolicyPanelStandsBesideTheCastleAtEachZoom) {
    struct Case {
        int zoom, scrollX, scrollY, pointerY, mapX;
        int expectX, expectY;
    };
    // At full zoom the origin is (mapX - scrollX - 85, mapY - scrollY - 90), with this castle's
    // mapY at 300. At half zoom and picture-only zoom it is (mapX / 2 - scrollX, mapY / 2 -
    // scrollY). A full-zoom pointer at y 100 moves the panel 120 lower, 110 becoming 230. At the
    // half-zoom row the pointer at y 100 leaves it at 100.
    const Case cases[] = {
        {mapZoomFull, 300, 100, 300, 600, 215, 110},   // 600 - 300 - 85, 300 - 100 - 90
        {mapZoomFull, 300, 100, 100, 600, 215, 230},   // pointer above: 120 lower
        {mapZoomHalf, 100, 50, 100, 600, 200, 100},    // 600 / 2 - 100, 300 / 2 - 50
        {mapZoomPictureOnly, 0, 0, 100, 600, 300, 150},
        {mapZoomFull, 0, 0, 300, 1000, 470, 210},      // clamped on the right
        {mapZoomFull, 900, 900, 300, 600, 0, 0},       // clamped at the top left
    };
    for (const Case& c : cases) {
        uiState.strategyZoom = c.zoom;
        uiState.strategyScrollX = c.scrollX;
        uiState.strategyScrollY = c.scrollY;
        uiState.pointerY = c.pointerY;
        castles[fort_].mapX = c.mapX;
        DrawCastlePolicyPanel(fort_, -1, -1);
        Present();
        const DrawnText* name = HeadlessFindText("葛城城");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->x - 10, c.expectX) << "zoom " << c.zoom << " pointer y " << c.pointerY;
        EXPECT_EQ(name->y - 10, c.expectY) << "zoom " << c.zoom << " pointer y " << c.pointerY;
    }
}

TEST_F(CastleWindowsTest, PolicyPanelNamesOwnerCorpsPolicyAndLord) {
    // With lord 0 the policy panel prints the name held in slot 0 of fullNames. Setting that slot
    // here fixes what an absent lord reads as in this panel: eight dashes, unlike the seven of the
    // castle panel.
    std::snprintf(fullNames[0], kNameSize, "%s", "－－－－－－－－");
    castles[fort_].policy = policyDefend;
    DrawCastlePolicyPanel(fort_, 100, 100);
    Present();
    EXPECT_EQ(TextAt(110, 125), ToUtf8("葛城"));
    EXPECT_EQ(TextAt(110, 140), ToUtf8("管轄"));
    EXPECT_EQ(TextAt(145, 140), ToUtf8("真柴長政"));
    EXPECT_EQ(TextAt(230, 110), ToUtf8("防衛"));
    EXPECT_EQ(TextAt(110, 155), ToUtf8("城主"));
    EXPECT_EQ(TextAt(145, 155), ToUtf8("葛城道久"));

    castles[fort_].corpsCommander = 0;
    castles[fort_].lord = 0;
    // Policy 7 has no word, so the policy spot at (230, 110) stays blank; commander 0 gives the
    // direct-rule word.
    castles[fort_].policy = 7;
    DrawCastlePolicyPanel(fort_, 100, 100);
    Present();
    EXPECT_EQ(TextAt(110, 140), ToUtf8("直轄"));
    EXPECT_EQ(TextAt(145, 155), ToUtf8("－－－－－－－－"));
    EXPECT_EQ(TextAt(230, 110), "(none)") << "a policy without a word";

    // With no owning house the corps line is not drawn at all.
    castles[fort_].house = 0;  // unowned: no corps line
    DrawCastlePolicyPanel(fort_, 100, 100);
    Present();
    EXPECT_EQ(TextAt(110, 140), "(none)");
}

TEST_F(CastleWindowsTest, LabelledValuePanelsPutEachValueBesideItsLabel) {
    // The income panel prints castleIncome as stored, without recomputing it, so these values
    // appear exactly. The stock panel's ship count comes from warships (9), not ironShips (4).
    castleIncome[fort_] = CastleIncome{.gold = 1200, .provisions = 34000, .horses = 7, .guns = 8,
                                       .provisionsExpense = 500, .provisionsConsumption = 60};
    castles[fort_].ricePrice = 55;
    castles[fort_].cannonStock = 12;
    castles[fort_].warships = 9;
    persons[player_].gold = 321;
    persons[player_].guns = 45;
    struct Row {
        int x, y;
        const char* label;
        int valueX;
        std::string value;
    };
    const Row rows[] = {
        // Income panel at (340, 60).
        {350, 70, "金収入", 400, "1200"},
        {350, 85, "糧収入", 400, "34000"},
        {350, 100, "糧支出", 400, "500"},
        {350, 115, "糧消費", 400, "60"},
        {350, 130, "馬入", 400, "7"},
        {350, 145, "砲入", 400, "8"},
        // Market panel at (0, 0).
        {10, 10, "米相場", 80, "55"},
        {10, 130, "大砲在庫", 80, "12"},
        // Stock panel at (200, 0).
        {210, 10, "金", 250, "8888"},
        {210, 100, "船", 250, "9"},
        // Assets panel at (400, 300).
        {410, 310, "金", 450, "321"},
        {410, 370, "鉄砲", 450, "45"},
    };
    DrawCastleIncomePanel(fort_, 340, 60);
    DrawMarketPanel(fort_, 0, 0);
    DrawCastleStockPanel(fort_, 200, 0);
    DrawPersonAssetsPanel(player_, 400, 300);
    Present();
    for (const Row& r : rows) {
        EXPECT_EQ(TextAt(r.x, r.y), ToUtf8(r.label)) << r.x << ", " << r.y;
        EXPECT_EQ(TextAt(r.valueX, r.y), r.value) << ToUtf8(r.label);
    }
}

// ---------------------------------------------------------------------------
// The item sheet

class ItemSheetTest : public CastleWindowsTest {
protected:
    // Item slot 150 and some name slots are global tables shared with other tests. SetUp saves
    // them before overwriting, and TearDown restores them.
    static const int kItem = 150;
    void SetUp() override {
        CastleWindowsTest::SetUp();
        savedDef_ = itemDefs[kItem];
        std::snprintf(savedName_, kNameSize, "%s", itemNames[kItem]);
        std::snprintf(savedEffect_, kNameSize, "%s", effectNames[3]);
        std::snprintf(savedSkill_, kNameSize, "%s", skillNames[40]);
        std::snprintf(savedFormation_, kNameSize, "%s", formationNames[2]);
        itemDefs[kItem] = ItemDef{};
        std::snprintf(itemNames[kItem], kNameSize, "%s", "雷切丸");
        std::snprintf(effectNames[3], kNameSize, "%s", "疾風");
        std::snprintf(skillNames[40], kNameSize, "%s", "鶴翼崩し");
        std::snprintf(formationNames[2], kNameSize, "%s", "魚鱗");
    }
    void TearDown() override {
        // ScreenScript may leave a frame hook installed; clearing it keeps later tests from
        // running a finished script.
        HeadlessSetFrameHook(nullptr, nullptr);
        itemDefs[kItem] = savedDef_;
        std::snprintf(itemNames[kItem], kNameSize, "%s", savedName_);
        std::snprintf(effectNames[3], kNameSize, "%s", savedEffect_);
        std::snprintf(skillNames[40], kNameSize, "%s", savedSkill_);
        std::snprintf(formationNames[2], kNameSize, "%s", savedFormation_);
    }
    ItemDef savedDef_{};
    NameText savedName_{}, savedEffect_{}, savedSkill_{}, savedFormation_{};
};

TEST_F(ItemSheetTest, ShowsKindStatBonusGradeAndWhatTheItemGrants) {
    ItemDef& def = itemDefs[kItem];
    def.kind = itemWeapon;
    def.stat = statValor;
    def.bonus = 7;
    def.grade = 9;
    def.effect = 3;
    // Tactic and secret art both point at skill slot 40, so the same skill name is expected on
    // both rows.
    def.tactic = 40;
    def.formation = 2;
    def.secretArt = 40;
    DrawItemSheet(kItem, 100, 50);
    Present();
    // The sheet origin is (100, 50): the name sits at +10, +10, label columns at +20, and values
    // follow their labels on rows 20 or 15 apart.
    const struct {
        int x, y;
        const char* text;
    } expected[] = {
        {110, 60, "雷切丸"}, {120, 80, "種別"}, {160, 80, "武器"}, {200, 80, "能力"},
        {240, 80, "武勇"},   {275, 80, "+"},    {290, 80, "7"},    {120, 100, "価値"},
        {160, 100, "9"},     {120, 120, "効果"}, {155, 120, "疾風"}, {120, 135, "戦術"},
        {155, 135, "鶴翼崩し"}, {255, 135, "陣形"}, {290, 135, "魚鱗"}, {120, 150, "秘技"},
        {155, 150, "鶴翼崩し"},
    };
    for (const auto& e : expected) EXPECT_EQ(TextAt(e.x, e.y), ToUtf8(e.text)) << e.x << ", " << e.y;
    EXPECT_EQ(DrawnAt(110, 60)->colour, kInk);
}

TEST_F(ItemSheetTest, NoAbilityShowsDashesAndNoBonusAndBadIdsShowNothing) {
    ItemDef& def = itemDefs[kItem];
    // Kind 12 has no word, stat none shows dashes and suppresses the "+" and the bonus even though
    // bonus is 5. Effect, tactic, formation and secret art are each out of range, so their values
    // stay blank.
    def.kind = 12;
    def.stat = statNone;
    def.bonus = 5;
    def.effect = kEffectSlots;
    def.tactic = -1;
    def.formation = 999;
    def.secretArt = kSkillSlots;
    DrawItemSheet(kItem, 0, 0);
    Present();
    EXPECT_EQ(TextAt(140, 30), ToUtf8("－－"));
    EXPECT_EQ(TextAt(175, 30), "(none)");
    EXPECT_EQ(TextAt(190, 30), "(none)");
    EXPECT_EQ(TextAt(60, 30), "(none)") << "a kind without a word";
    for (auto [x, y] : {std::pair{55, 70}, {55, 85}, {190, 85}, {55, 100}}) {
        EXPECT_EQ(TextAt(x, y), "(none)") << x << ", " << y;
    }

    // A stat beyond the known words also hides the bonus, but unlike statNone it shows no dashes.
    def.stat = 12;  // an ability the sheet has no word for: no bonus either
    DrawItemSheet(kItem, 0, 0);
    Present();
    EXPECT_EQ(TextAt(140, 30), "(none)");
    EXPECT_EQ(TextAt(175, 30), "(none)");

    // Item 0 is treated like an out-of-range id: nothing at all is drawn.
    for (int item : {0, -1, kItemSlots}) {
        DrawItemSheet(item, 0, 0);
        Present();
        EXPECT_EQ(HeadlessTextCount(), 0) << item;
    }
}

TEST_F(ItemSheetTest, ShowItemSheetAnswersOneForLeftAndZeroForRightClick) {
    // The script waits until the item name appears, then clicks the screen centre with the button
    // under test. ShowItemSheet returns 1 for button 0 and 0 for button 1, and draws the sheet
    // with its name at (190, 190).
    for (int button : {0, 1}) {
        ScreenScript script;
        script.WaitText("雷切丸").ClickAt(320, 240, button);
        script.Start();
        EXPECT_EQ(ShowItemSheet(kItem), button == 0 ? 1 : 0);
        EXPECT_TRUE(script.Finished()) << script.Failure();
        ASSERT_NE(HeadlessFindText("雷切丸"), nullptr);
        EXPECT_EQ(HeadlessFindText("雷切丸")->x, 190);
        EXPECT_EQ(HeadlessFindText("雷切丸")->y, 190);
    }
}

// ---------------------------------------------------------------------------
// The castle window

TEST_F(CastleWindowsTest, CastleWindowShowsIncomesAndClosesOnRightClick) {
    // Commerce is raised so the gold income computed on opening is above 0, which the last check
    // relies on.
    castles[home_].commerce = 5000;
    ScreenScript script;
    // The window draws the castle panel at (90, 60), with the name at (100, 70), and the income
    // panel at (340, 60). A right click anywhere closes the window.
    script.WaitText("金収入")
        .Do([&] {
            EXPECT_EQ(TextAt(350, 70), ToUtf8("金収入"));
            EXPECT_EQ(TextAt(400, 70), Num(castleIncome[home_].gold));
            EXPECT_EQ(TextAt(100, 70), ToUtf8("鷲尾城"));
        })
        .ClickAt(320, 240, 1);
    script.Start();
    ShowCastleWindow(home_);
    EXPECT_TRUE(script.Finished()) << script.Failure() << DescribeShownTexts();
    EXPECT_GT(castleIncome[home_].gold, 0) << "the incomes are computed on opening";
}

TEST_F(CastleWindowsTest, PersonsButtonIsInertForAnUnknownCastle) {
    struct Case {
        int castle;
        int colour;  // with the pointer on the label
    };
    // The player's house has no knowledge of fort_, so its persons label is plain grey and ignores
    // the pointer. The home castle's label is a button that turns white under the pointer.
    const Case cases[] = {
        {fort_, kInert},       // unknown: plain grey text that ignores the pointer
        {home_, 0xFFFFFF},     // known: a button that lights up
    };
    for (const Case& c : cases) {
        ScreenScript script;
        // Two frames let the hover state be drawn before the colour is read.
        script.WaitText("所在武将").MoveTo(110, 375).Frames(2).Do([&] {
            const DrawnText* t = DrawnAt(100, 370);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(ToUtf8(t->text), ToUtf8("所在武将"));
            EXPECT_EQ(t->colour, c.colour) << c.castle;
        });
        // A left click on the inert label leaves the window open for the right click.
        if (c.castle == fort_) script.ClickAt(110, 375, 0).Frames(2).WaitText("所在武将");
        script.ClickAt(320, 240, 1);
        script.Start(50);
        ShowCastleWindow(c.castle);
        EXPECT_TRUE(script.Finished()) << script.Failure();
    }
}

// ---------------------------------------------------------------------------
// The persons present

TEST_F(CastleWindowsTest, PersonsListHoldsTheActivePersonsStandingThereWhomThePlayerMaySee) {
    // Any nonzero knowledge of the castle lets its persons be listed; 3 is used here.
    castleKnowledge[own_][fort_] = 3;
    // Of the added persons, badly wounded still counts. An injury of injuryDead, the personDead
    // state, and standing in another castle each keep a person off the list. The player is not in
    // fort_ either.
    const int wounded = world_.AddPerson(rival_, fort_, statusRetainer);
    persons[wounded].injury = injuryBadlyWounded;
    const int outOfPlay = world_.AddPerson(rival_, fort_, statusRetainer);
    persons[outOfPlay].injury = injuryDead;
    const int dead = world_.AddPerson(rival_, fort_, statusRetainer);
    persons[dead].state = personDead;
    const int elsewhere = world_.AddPerson(rival_, home_, statusRetainer);
    (void)elsewhere;
    // These three tables supply values 0, 1 and 2 of the commander's row, as seen by the player.
    affinity[player_][commander_] = 120;
    acquaintance[player_][commander_] = 1;
    kinship[player_][commander_] = 4;

    static ListRow rows[kPersonListRows];
    // A stale id in the last row checks that every row past the count is cleared to 0, not only
    // the next one.
    rows[kPersonListRows - 1].id = 77;  // left over from an earlier list
    // Rows follow the order the persons were added: the head, then the commander, then the wounded
    // retainer.
    ASSERT_EQ(BuildCastlePersonRows(fort_, rows), 3);
    EXPECT_EQ(rows[0].id, rivalHead_);
    EXPECT_EQ(rows[1].id, commander_);
    EXPECT_EQ(rows[2].id, wounded);
    EXPECT_EQ(rows[3].id, 0);
    EXPECT_EQ(rows[kPersonListRows - 1].id, 0);
    EXPECT_EQ(rows[1].state, 0);
    EXPECT_EQ(rows[1].values[0], 120);
    EXPECT_EQ(rows[1].values[1], 1);
    EXPECT_EQ(rows[1].values[2], 4);

    // Without knowledge the list is empty and row 0 is cleared too. An out-of-range castle id also
    // yields 0 rows.
    castleKnowledge[own_][fort_] = 0;  // the player's house no longer sees in
    EXPECT_EQ(BuildCastlePersonRows(fort_, rows), 0);
    EXPECT_EQ(rows[0].id, 0);
    EXPECT_EQ(BuildCastlePersonRows(kCastleSlots, rows), 0);
}

}  // namespace castle_windows_test
