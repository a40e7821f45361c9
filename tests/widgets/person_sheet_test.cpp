// The person sheet: its pages at their places and colours, the detail window
// of the hovered skill, clicks on items and on the relations button, the rows
// of the relations list, and when a person expects a reward.
#include "widgets/person_sheet.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "widgets/list_screen.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/master_defs.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/storehouse.h"

namespace person_sheet_test {

using testing_support::ColourAt;
using testing_support::HeadlessGame;
using testing_support::LastFrame;
using testing_support::PersonTraits;
using testing_support::ScreenScript;
using testing_support::Shown;
using testing_support::TestWorld;
using testing_support::TextAt;
using testing_support::ToUtf8;
using testing_support::U;

// Colours are compared as 0xRRGGBB integers; kInk is the colour every plain value and label is
// expected in.
const int kInk = 0x323232;       // (50, 50, 50)
const int kWounded = 0x963232;   // (150, 50, 50)
// The merit value on the basic page is expected in this colour when the person is due a reward, as
// in the cases with merit 5000.
const int kRewardDue = 0xC83232; // (200, 50, 50)

// One page drawn on its own and presented.
Shown Draw(const std::function<void()>& draw) {
    // The page is drawn outside the sheet's own loop, so the returned frame reflects this one draw
    // call and no script or input is involved.
    draw();
    PresentScreen();
    return LastFrame();
}

class PersonSheetTest : public ::testing::Test {
protected:
    // The master tables are global, so each test starts them from zero and fills only the entries
    // the tests read.
    void SetUp() override {
        HeadlessSetRasterizing(0);
        ClearMasterNames();
        // Entry 0 of a table is what an empty reference shows: person 0's name stands for a
        // missing mother and skill 0's name for an empty skill slot.
        std::strcpy(fullNames[0], "－－－");
        std::strcpy(skillNames[0], "－－");
        std::strcpy(skillNames[7], "剣術");
        std::strcpy(skillNames[8], "火計");
        std::strcpy(itemNames[0], "－");
        std::strcpy(itemNames[3], "名刀");
        std::strcpy(effectNames[3], "火攻");
        std::strcpy(effectNames[4], "混乱");
        std::strcpy(formationNames[2], "鶴翼");
        // Skill 7 names effects 3 and 4 in its first and fourth fields, with the third pointing
        // past the table, so its detail window shows a name, an empty row, then a name.
        skillDefs[7].effect1 = 3;
        skillDefs[7].effect3 = kEffectSlots + 48;  // names no effect
        skillDefs[7].effect4 = 4;

        // The fixture world is one house with one medium castle, its daimyo, and a foot-captain
        // retainer under him whose shown name is the family and given names joined.
        house_ = world_.AddHouse("鷲尾");
        castle_ = world_.AddCastle(house_, scaleMedium, 0, 0, "岩崎城");
        daimyo_ = world_.AddPerson(house_, castle_, statusDaimyo);
        retainer_ = world_.AddPerson(house_, castle_, statusRetainer,
                                     {.superior = daimyo_, .grade = gradeFootCaptain,
                                      .familyName = "鷹見", .givenName = "宗三"});
        // The player's house knows its own castle; relation rows list persons only at castles the
        // player's house knows, as the relation-rows test shows.
        castleKnowledge[house_][castle_] = 1;
        world_.SetPlayer(daimyo_);
    }
    // Removes any frame hook a script left, so a script from a failed test cannot act in the next
    // test's frames.
    void TearDown() override {
        HeadlessSetFrameHook(nullptr, nullptr);
        ClearMasterNames();
    }
    // skillDefs is cleared too, since SetUp writes skill 7's effect ids into it.
    static void ClearMasterNames() {
        std::memset(skillNames, 0, sizeof skillNames);
        std::memset(itemNames, 0, sizeof itemNames);
        std::memset(effectNames, 0, sizeof effectNames);
        std::memset(formationNames, 0, sizeof formationNames);
        std::memset(skillDefs, 0, sizeof skillDefs);
    }

    // Opens the sheet, runs the script's steps once it is drawn, and closes
    // it with a right click away from every button.
    void RunSheet(int person, const std::function<void(ScreenScript&)>& steps) {
        ScreenScript script;
        script.WaitText("名前");
        steps(script);
        // Button 1 at (630, 475) is the right click that ends the sheet; it is added after the
        // caller's steps so it runs last.
        script.ClickAt(630, 475, 1);
        script.Start();
        // ShowPersonSheet runs its own loop and returns only once the sheet ends; the script acts
        // from inside that loop.
        ShowPersonSheet(person);
        // A script that did not reach its end reports why through Failure.
        EXPECT_TRUE(script.Finished()) << script.Failure();
        ReleaseInput();
    }
    // The closing click is let go, as the player would, before the next run.
    static void ReleaseInput() {
        HeadlessSetFrameHook(nullptr, nullptr);
        HeadlessSetButtons(0);
        InitInput();
    }
    // The sheet's first frame.
    Shown SheetFrame(int person) {
        Shown shown;
        RunSheet(person, [&](ScreenScript& s) { s.Do([&] { shown = LastFrame(); }); });
        return shown;
    }

    HeadlessGame game_;
    TestWorld world_;
    // Filled by SetUp; the ids index the global persons and castle tables.
    int house_ = 0, castle_ = 0, daimyo_ = 0, retainer_ = 0;
};

// Basic page at (5, 5): values at x 55 (left) and 155 (right).
const int kMeritX = 55, kMeritY = 145, kTotalX = 155, kInfluenceY = 160, kLoyaltyX = 155;
const int kAgeX = 55, kAgeY = 100, kExpensesX = 155, kExpensesY = 130;

TEST_F(PersonSheetTest, BasicPageShowsMeritLoyaltyAndExpensesByStanding) {
    // The retainer has earned a reward from the daimyo; an attached retainer
    // under him was lent by the daimyo; a foot soldier serves the retainer.
    Person& r = persons[retainer_];
    // With merit 5000 the retainer is due a reward in every case below, so his merit is drawn in
    // kRewardDue whoever the player is.
    r.merit = 5000;
    r.achievement = 7000;
    r.influence = 123;
    r.fief = 500;
    // His superior is the retainer but his dispatching master is the daimyo, so his loyalty is
    // read from his affinity to the daimyo (77), not to the retainer (33).
    const int lent = world_.AddPerson(house_, castle_, statusRetainer, {.superior = retainer_});
    persons[lent].dispatchingMaster = daimyo_;
    persons[lent].merit = 100;
    persons[lent].fief = 800;
    // The retainer's expenses come out as 300, the soldier's fief alone; the lent person's fief of
    // 800 is left out.
    const int soldier = world_.AddPerson(house_, castle_, statusRetainer, {.superior = retainer_});
    persons[soldier].fief = 300;
    // House 0 makes him masterless; with no lord, merit, totals and loyalty are expected as
    // dashes.
    const int ronin = world_.AddPerson(0, castle_, statusMasterless);
    affinity[retainer_][daimyo_] = 80;
    affinity[lent][daimyo_] = 77;
    affinity[lent][retainer_] = 33;
    // A stale value: opening the daimyo's sheet overwrites it with 0, as checked after the loop.
    persons[daimyo_].expenses = 999;

    struct Case {
        const char* what;
        int person, player, noOldAgeDeath;
        const char *merit, *total, *influence, *loyalty, *age, *expenses;
        int meritColour;
    };
    // Dashes mark a value that does not apply: a daimyo has no merit or loyalty, influence shows
    // only when the shown person is the player, and the masterless case also hides his age.
    const Case cases[] = {
        {"daimyo: no expenses whatever his retainers' fiefs", daimyo_, daimyo_, 0,
         "-----", "-----", "-----", "---", "30", "0", kInk},
        {"retainer due a reward, influence hidden from the daimyo", retainer_, daimyo_, 0,
         "5000", "7000", "-----", "80", "30", "300", kRewardDue},
        {"the player's own retainer person shows his influence", retainer_, retainer_, 0,
         "5000", "7000", "123", "80", "30", "300", kRewardDue},
        {"attached retainer: loyalty to the master who lent him", lent, daimyo_, 0,
         "100", "0", "-----", "77", "30", "0", kInk},
        {"masterless, no old-age death", ronin, ronin, 1,
         "-----", "-----", "-----", "---", "---", "0", kInk},
    };
    for (const Case& c : cases) {
        // The player and the flag are set before each opening, since both change what the basic
        // page shows.
        world_.SetPlayer(c.player);
        gameHeader.noOldAgeDeath = c.noOldAgeDeath;
        const Shown shown = SheetFrame(c.person);
        EXPECT_EQ(TextAt(shown, kMeritX, kMeritY), U(c.merit)) << c.what;
        EXPECT_EQ(ColourAt(shown, kMeritX, kMeritY), c.meritColour) << c.what;
        EXPECT_EQ(TextAt(shown, kTotalX, kMeritY), U(c.total)) << c.what;
        EXPECT_EQ(TextAt(shown, kMeritX, kInfluenceY), U(c.influence)) << c.what;
        EXPECT_EQ(TextAt(shown, kLoyaltyX, kInfluenceY), U(c.loyalty)) << c.what;
        EXPECT_EQ(TextAt(shown, kAgeX, kAgeY), U(c.age)) << c.what;
        EXPECT_EQ(TextAt(shown, kExpensesX, kExpensesY), U(c.expenses)) << c.what;
    }
    // Opening a sheet writes the expenses it shows back into the person: 0 for the daimyo and 300
    // for the retainer.
    EXPECT_EQ(persons[daimyo_].expenses, 0);
    EXPECT_EQ(persons[retainer_].expenses, 300);
}

TEST_F(PersonSheetTest, BasicPageNamesHouseCastleAndWords) {
    persons[retainer_].sex = sexFemale;
    const Shown shown = Draw([&] { DrawPersonBasicPage(retainer_, 5, 5); });
    EXPECT_EQ(TextAt(shown, 15, 15), U("名前"));
    EXPECT_EQ(TextAt(shown, 55, 15), U("鷹見宗三"));
    EXPECT_EQ(TextAt(shown, 55, 35), U("鷲尾"));
    EXPECT_EQ(TextAt(shown, 55, 50), U("岩崎城"));
    // Status and grade are looked up in their word tables, the status at x 55 and the grade at x
    // 155.
    EXPECT_EQ(TextAt(shown, 55, 85), U("一般"));
    EXPECT_EQ(TextAt(shown, 155, 85), U("足軽頭"));
    EXPECT_EQ(TextAt(shown, 155, 100), U("女"));
    // A name is drawn in ink; only values on the ability and basic pages take the wounded and
    // reward colours.
    EXPECT_EQ(ColourAt(shown, 55, 15), kInk);
}

TEST_F(PersonSheetTest, WoundedPersonsEffectiveValuesAreRedBrownAndBaseValuesGrey) {
    Person& p = persons[retainer_];
    // The effective columns are x 260 and 390 and the base columns x 300 and 420; only effective
    // ones change colour with injury.
    p.leadership = 60;
    p.baseLeadership = 80;
    p.martialArts = 45;
    p.aptitude[0] = aptitudeFPlus;
    p.baseAptitude[0] = aptitudeEPlus;
    // Aptitude rows step 15 pixels down from y 35, so slot 1 lands at y 50 and slot 4 at y 95.
    p.aptitude[4] = aptitudeG;
    p.formation = 2;
    for (int injury : {injuryNone, injuryWounded, injuryBadlyWounded}) {
        p.injury = injury;
        // Both wounded levels share one colour; only the uninjured pass draws effective values in
        // ink.
        const int effective = injury > 0 ? kWounded : kInk;
        const Shown shown = Draw([&] { DrawPersonAbilityPage(retainer_, 210, 5); });
        EXPECT_EQ(TextAt(shown, 260, 35), "60");
        EXPECT_EQ(ColourAt(shown, 260, 35), effective) << injury;
        EXPECT_EQ(TextAt(shown, 300, 35), "80");
        EXPECT_EQ(ColourAt(shown, 300, 35), kInk) << injury;
        EXPECT_EQ(TextAt(shown, 260, 95), "45");
        EXPECT_EQ(ColourAt(shown, 260, 95), effective) << injury;
        EXPECT_EQ(TextAt(shown, 390, 35), "F+");
        EXPECT_EQ(ColourAt(shown, 390, 35), effective) << injury;
        EXPECT_EQ(TextAt(shown, 420, 35), "E+");
        EXPECT_EQ(ColourAt(shown, 420, 35), kInk) << injury;
        EXPECT_EQ(TextAt(shown, 390, 95), "G");
        // The formation id 2 is shown by its name from the formation table, unchanged by injury.
        EXPECT_EQ(TextAt(shown, 260, 110), U("鶴翼"));
    }
}

TEST_F(PersonSheetTest, IdsOutsideTheirTablesShowNothing) {
    Person& p = persons[retainer_];
    // Each field below is pushed past one end of its table, and each is expected to read as
    // "(nothing)" at its place while the page still draws.
    p.house = kHouseSlots;
    p.homeCastle = -1;
    p.status = 22;
    p.grade = -3;
    p.sex = 2;
    p.superior = kPersonSlots;
    p.dispatchingMaster = -4;
    p.father = -1;
    p.spouse = 99999;
    p.formation = kFormationSlots;
    p.aptitude[1] = 16;
    p.baseAptitude[1] = -1;
    personSkills[retainer_].skill[0] = kSkillSlots;
    personSkills[retainer_].secretArt[2] = -7;
    personItems[retainer_].held[4] = kItemSlots + 1;
    // A negative acting person leaves the friendship field empty, since friendship is read from
    // the acting person's affinity.
    uiState.actingPerson = -2;
    const Shown shown = Draw([&] {
        DrawPersonBasicPage(retainer_, 5, 5);
        DrawPersonAbilityPage(retainer_, 210, 5);
        DrawPersonRelationPage(retainer_, 465, 5);
        DrawPersonSkillPage(retainer_, 5, 185);
        DrawPersonItemPage(retainer_, 395, 185);
        // The skill sheet is drawn for ids past both ends of the table at the same place, and
        // neither may leave text in its detail area.
        DrawSkillSheet(kSkillSlots, 5, 345);
        DrawSkillSheet(-1, 5, 345);
    });
    const struct { const char* field; int x, y; } empty[] = {
        {"house", 55, 35},        {"castle", 55, 50},     {"status", 55, 85},
        {"grade", 155, 85},       {"sex", 155, 100},      {"loyalty", 155, 160},
        {"cavalry", 390, 50},     {"base cavalry", 420, 50}, {"formation", 260, 110},
        {"father", 510, 15},      {"spouse", 510, 60},    {"superior", 510, 80},
        {"dispatching master", 510, 95}, {"friendship", 510, 115},
        {"skill slot 0", 25, 215}, {"secret art slot 13", 265, 255}, {"item slot 4", 415, 295},
        {"skill sheet", 15, 355},
    };
    for (const auto& e : empty) EXPECT_EQ(TextAt(shown, e.x, e.y), "(nothing)") << e.field;
    // The labels and the other fields stay.
    EXPECT_EQ(TextAt(shown, 15, 35), U("所属"));
    EXPECT_EQ(TextAt(shown, 475, 95), U("与親"));
    // Skill slot 1 is empty, id 0, so it shows skill 0's name rather than nothing.
    EXPECT_EQ(TextAt(shown, 25, 235), U("－－"));
    // The mother is id 0, inside the table, so person 0's name shows.
    EXPECT_EQ(TextAt(shown, 510, 30), U("－－－"));
}

TEST_F(PersonSheetTest, RelationPageNamesFamilyAndTheActingPersonsFriendship) {
    Person& p = persons[retainer_];
    p.father = daimyo_;
    uiState.actingPerson = daimyo_;
    // Friendship is read from the acting person toward the shown one, here the daimyo's affinity
    // to the retainer.
    affinity[daimyo_][retainer_] = 140;
    const Shown shown = Draw([&] { DrawPersonRelationPage(retainer_, 465, 5); });
    EXPECT_EQ(TextAt(shown, 510, 15), ToUtf8(fullNames[daimyo_]));
    EXPECT_EQ(TextAt(shown, 510, 30), U("－－－"));  // no mother: person 0's name
    EXPECT_EQ(TextAt(shown, 510, 80), ToUtf8(fullNames[daimyo_]));
    // A dispatching master of 0 is shown by the none word, unlike the mother row, which shows
    // person 0's name for id 0.
    EXPECT_EQ(TextAt(shown, 510, 95), U("無し"));
    EXPECT_EQ(TextAt(shown, 510, 115), "140");
    // The relations button is drawn on the relation page at this place.
    EXPECT_EQ(TextAt(shown, 475, 145), U("人物関係"));
}

TEST_F(PersonSheetTest, HoveredSkillOpensItsDetailWindowAndAnEmptySlotNothing) {
    // Skill 7 sits in the first skill slot and skill 8 in the first tactic slot; the hovered one's
    // details are drawn at the skill sheet's place, (5, 345).
    personSkills[retainer_].skill[0] = 7;
    personSkills[retainer_].tactic[0] = 8;
    Shown onSkill, onEmpty, onTactic;
    RunSheet(retainer_, [&](ScreenScript& s) {
        // Two frames pass after each move before the capture, so the captured frame already
        // reflects the hover.
        s.MoveTo(30, 220).Frames(2).Do([&] { onSkill = LastFrame(); });
        s.MoveTo(30, 240).Frames(2).Do([&] { onEmpty = LastFrame(); });
        s.MoveTo(150, 220).Frames(2).Do([&] { onTactic = LastFrame(); });
    });
    EXPECT_EQ(TextAt(onSkill, 25, 215), U("剣術"));
    EXPECT_EQ(ColourAt(onSkill, 25, 215), 0xFFFFFF);  // the hovered button
    EXPECT_EQ(TextAt(onSkill, 15, 355), U("剣術"));
    EXPECT_EQ(ColourAt(onSkill, 15, 355), kInk);
    EXPECT_EQ(TextAt(onSkill, 25, 375), U("効果"));
    EXPECT_EQ(TextAt(onSkill, 60, 375), U("火攻"));
    EXPECT_EQ(TextAt(onSkill, 60, 405), "(nothing)");  // an effect id outside the table
    EXPECT_EQ(TextAt(onSkill, 60, 420), U("混乱"));

    EXPECT_EQ(ColourAt(onEmpty, 25, 235), 0xFFFFFF);  // an empty slot still hovers
    // An empty hovered slot draws no details: no name and no effect label.
    EXPECT_EQ(TextAt(onEmpty, 25, 375), "(nothing)");
    EXPECT_EQ(TextAt(onEmpty, 15, 355), "(nothing)");

    // Tactic slots open the same detail window as skill slots.
    EXPECT_EQ(TextAt(onTactic, 15, 355), U("火計"));
}

TEST_F(PersonSheetTest, ClickOnACarriedItemLeavesAnotherPersonsItemsAlone) {
    // The retainer carries item 3 but the daimyo is the player, so a click on it must open no list
    // and leave the item, the storehouse and quitFlag as they were.
    personItems[retainer_].held[0] = 3;
    storehouse[5] = 2;
    RunSheet(retainer_, [&](ScreenScript& s) {
        // The item page label showing again after the click proves the sheet kept running.
        s.Click("名刀").Frames(2).WaitText("所持品");
    });
    EXPECT_EQ(personItems[retainer_].held[0], 3);
    EXPECT_EQ(storehouse[5], 2);
    EXPECT_EQ(uiState.quitFlag, 0);
}

TEST_F(PersonSheetTest, ClickOnTheOwnPersonsItemSwapsItWithTheStorehouse) {
    std::strcpy(itemNames[5], "脇差");
    world_.SetPlayer(retainer_);
    // With the retainer both the player and the acting person, a click on his own item opens the
    // storehouse list.
    uiState.actingPerson = retainer_;
    personItems[retainer_].held[1] = 3;
    storehouse[5] = 1;
    RunSheet(retainer_, [&](ScreenScript& s) {
        // The count label marks the open list; picking item 5 there swaps it into the clicked slot
        // and returns item 3 to the storehouse.
        s.Click("名刀").WaitText("持数").Frames(2).Click("脇差").WaitText("名前").Frames(2);
    });
    EXPECT_EQ(personItems[retainer_].held[1], 5);
    EXPECT_EQ(storehouse[3], 1);
    EXPECT_EQ(storehouse[5], 0);
}

TEST_F(PersonSheetTest, WhileAnotherPersonActsTheOwnItemsStayPut) {
    // The storehouse equips whoever acts: the daimyo must not get the item.
    world_.SetPlayer(retainer_);
    uiState.actingPerson = daimyo_;
    personItems[retainer_].held[1] = 3;
    storehouse[5] = 1;
    RunSheet(retainer_, [&](ScreenScript& s) {
        // HeadlessFindText returning null shows the list's count label never appeared.
        s.Click("名刀").Frames(3).Do([] { EXPECT_EQ(HeadlessFindText("持数"), nullptr); });
    });
    EXPECT_EQ(personItems[retainer_].held[1], 3);
    EXPECT_EQ(personItems[daimyo_].held[1], 0);
    EXPECT_EQ(storehouse[5], 1);
}

TEST_F(PersonSheetTest, AWindowClosedOverTheStorehouseListEndsTheSheetToo) {
    world_.SetPlayer(retainer_);
    uiState.actingPerson = retainer_;
    personItems[retainer_].held[1] = 3;
    ScreenScript script;
    // The window is closed while the storehouse list is open over the sheet; the sheet ends as
    // well, with quitFlag 1, and the carried item stays.
    script.WaitText("名刀").Click("名刀").WaitText("持数").CloseWindow();
    script.Start();
    ShowPersonSheet(retainer_);
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(uiState.quitFlag, 1);
    EXPECT_EQ(personItems[retainer_].held[1], 3);
}

TEST_F(PersonSheetTest, RelationsButtonListsTheOthersAndComesBackToTheSheet) {
    Shown list;
    RunSheet(daimyo_, [&](ScreenScript& s) {
        // The relations button opens a list screen; its label is waited for before the frame is
        // captured.
        s.Click("人物関係").WaitText("表示項目(Z)").Do([&] { list = LastFrame(); });
        // A right click leaves the list, and the sheet's label showing again proves control came
        // back to the sheet.
        s.ClickAt(600, 300, 1).WaitText("名前").Frames(2);
    });
    EXPECT_EQ(uiState.quitFlag, 0);
    bool retainerListed = false, himselfListed = false;
    for (const DrawnText& t : list) {
        if (t.x != 20) continue;  // the name column
        if (std::strcmp(t.text, fullNames[retainer_]) == 0) retainerListed = true;
        if (std::strcmp(t.text, fullNames[daimyo_]) == 0) himselfListed = true;
    }
    EXPECT_TRUE(retainerListed);
    // The shown person is left out of his own relation list.
    EXPECT_FALSE(himselfListed);
}

TEST_F(PersonSheetTest, AClosedWindowReturns) {

    ScreenScript script;
    // Closing the window ends the sheet with quitFlag 1 instead of waiting for the right click.
    script.WaitText("名前").CloseWindow();
    script.Start();
    ShowPersonSheet(daimyo_);
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(uiState.quitFlag, 1);
}

TEST_F(PersonSheetTest, RelationRowsLeaveOutHimselfTheDeadAndCastlesThePlayerDoesNotKnow) {
    // The castle belongs to house 0, and the player's house has no knowledge of it yet.
    const int unknownCastle = world_.AddCastle(0);
    const int stranger = world_.AddPerson(0, unknownCastle, statusMasterless);
    const int dead = world_.AddPerson(house_, castle_, statusRetainer);
    // Two ways to be gone, a dead state and a dead injury; both are left out, while badly wounded
    // still counts.
    persons[dead].state = personDead;
    const int outOfPlay = world_.AddPerson(house_, castle_, statusRetainer);
    persons[outOfPlay].injury = injuryDead;
    const int wounded = world_.AddPerson(house_, castle_, statusRetainer);
    persons[wounded].injury = injuryBadlyWounded;
    // Row values hold, in order, the shown person's affinity, acquaintance and kinship toward each
    // other person.
    affinity[retainer_][daimyo_] = 120;
    acquaintance[retainer_][daimyo_] = 1;
    kinship[retainer_][daimyo_] = kinFather;

    static ListRow rows[kPersonListRows];
    // A stale buffer on purpose: every row past the count must come back with id 0.
    for (ListRow& r : rows) r.id = 1234;  // a buffer left from an earlier list
    // Count 2 is the daimyo and the wounded retainer; the person himself, both dead persons and
    // the stranger at the unknown castle are left out.
    int count = BuildPersonRelationRows(retainer_, rows);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(rows[0].id, daimyo_);
    EXPECT_EQ(rows[0].state, -1);
    EXPECT_EQ(rows[0].values[0], 120);
    EXPECT_EQ(rows[0].values[1], 1);
    EXPECT_EQ(rows[0].values[2], kinFather);
    EXPECT_EQ(rows[1].id, wounded);
    EXPECT_EQ(rows[2].id, 0);
    EXPECT_EQ(rows[kPersonListRows - 1].id, 0);

    // Once the player's house knows the far castle, its persons come in too.
    castleKnowledge[house_][unknownCastle] = 3;
    count = BuildPersonRelationRows(retainer_, rows);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(rows[1].id, stranger);

    // An id past the table builds no rows and still clears the buffer.
    EXPECT_EQ(BuildPersonRelationRows(kPersonSlots, rows), 0);
    EXPECT_EQ(rows[0].id, 0);
}

// A retainer of ambition 5 whose lord heads a house: due from merit 2500 on
// while his fief stays below 5000.
TEST(PersonSheetRewardDue, MeritFiefFamilyAndTheLordHeServes) {
    TestWorld world;
    const int house = world.AddHouse();
    const int other = world.AddHouse();
    const int castle = world.AddCastle(house);
    const int lord = world.AddPerson(house, castle, statusDaimyo);
    const int master = world.AddPerson(other, castle, statusDaimyo);
    // The lord heads this house, while the master heads another and serves as dispatching master
    // in the lent cases.
    const int person = world.AddPerson(house, castle, statusRetainer, {.superior = lord});
    struct Case {
        const char* what;
        std::function<void(Person&)> change;
        int due;
    };
    // With ambition 5, merit 2500 and fief 4999 mark the edges; at ambition 10, merit 1000 with
    // fief 9999 is already due, so a higher ambition needs less merit and allows a larger fief.
    const Case cases[] = {
        {"merit at the threshold", [](Person&) {}, 1},
        {"merit one short", [](Person& p) { p.merit = 2499; }, 0},
        {"fief at the ambition's limit", [](Person& p) { p.fief = 5000; }, 0},
        {"ambition 10 waits for less", [](Person& p) { p.ambition = 10; p.merit = 1000; p.fief = 9999; }, 1},
        {"no lord", [](Person& p) { p.superior = 0; }, 0},
        {"lord id outside the table", [](Person& p) { p.superior = kPersonSlots; }, 0},
        {"lord without a house", [&](Person&) { persons[lord].house = 0; }, 0},
        {"lord is his spouse", [&](Person& p) { p.spouse = lord; }, 0},
        {"lord is his father", [&](Person&) { kinship[person][lord] = kinFather; }, 0},
        {"lord is his grandmother", [&](Person&) { kinship[person][lord] = kinGrandmother; }, 0},
        {"lord is his father-in-law", [&](Person&) { kinship[person][lord] = kinFatherInLaw; }, 0},
        {"lord is his same-year sibling", [&](Person&) { kinship[person][lord] = kinSameYearSibling; }, 0},
        {"lord is his son", [&](Person&) { kinship[person][lord] = kinSon; }, 0},
        {"lord is her husband by kinship", [&](Person&) { kinship[person][lord] = kinHusband; }, 0},
        {"lord is a sibling-in-law", [&](Person&) { kinship[person][lord] = kinSameYearSiblingInLaw; }, 0},
        {"lord is his grandson", [&](Person&) { kinship[person][lord] = kinGrandson; }, 1},
        {"lord is his uncle", [&](Person&) { kinship[person][lord] = kinUncle; }, 1},
        {"lord is a distant relative", [&](Person&) { kinship[person][lord] = kinRelative; }, 1},
        {"lord is his nephew", [&](Person&) { kinship[person][lord] = kinNephew; }, 1},
        {"lent out: the dispatching master is the lord",
         [&](Person& p) { p.dispatchingMaster = master; persons[lord].house = 0; }, 1},
        {"lent out by his father",
         [&](Person& p) { p.dispatchingMaster = master; kinship[person][master] = kinFather; }, 0},
        {"lent out by a master without a house",
         [&](Person& p) { p.dispatchingMaster = master; persons[master].house = 0; }, 0},
    };
    // Each case starts from the same base, due and unrelated, so its change is the only thing that
    // differs.
    for (const Case& c : cases) {
        Person& p = persons[person];
        p.superior = lord;
        p.dispatchingMaster = 0;
        p.spouse = 0;
        p.ambition = 5;
        p.merit = 2500;
        p.fief = 4999;
        persons[lord].house = house;
        persons[master].house = other;
        kinship[person][lord] = kinNone;
        kinship[person][master] = kinNone;
        // When a dispatching master is set, he is the one checked for a house and for kinship, not
        // the superior.
        c.change(p);
        EXPECT_EQ(IsRewardDue(person), c.due) << c.what;
    }
    // A negative id is never due.
    EXPECT_EQ(IsRewardDue(-1), 0);
}

}  // namespace person_sheet_test
