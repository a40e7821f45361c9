// Formation presets: a form stored and loaded back with its officers' present
// troops, the officers who can no longer march dropped, missing, short and
// corrupt files, and the slot window that stores and loads.
#include "battle/formation_presets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"
#include "world/saved_games.h"
#include "world/table_file.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::SetFormRow;
using testing_support::TestWorld;

// 鷲尾城's lord with his captain and the captain's man; an empty slot folder
// for every preset but the sixth.
class FormationPresetsTest : public ::testing::Test {
protected:
    // Folders gsave0 to gsave4 are made, so slot 5 has none. The lord heads the home castle, the
    // captain serves him and the man serves the captain; the play clock is fixed so the stored
    // header's year and minute can be checked.
    void SetUp() override {
        HeadlessSetRasterizing(0);
        for (int n = 0; n < 5; ++n)
            std::filesystem::create_directories(game_.Folder() + "/savedata/gsave" + std::to_string(n));
        own_ = world_.AddHouse("鷲尾");
        home_ = world_.AddCastle(own_, scaleLarge, 100, 100, "鷲尾城");
        other_ = world_.AddCastle(own_, scaleLarge, 300, 100, "二の城");
        lord_ = world_.AddPerson(own_, home_, statusCastleLord);
        captain_ = world_.AddPerson(own_, home_, statusRetainer, {.superior = lord_});
        man_ = world_.AddPerson(own_, home_, statusRetainer, {.superior = captain_});
        for (int p : {lord_, captain_, man_}) {
            // Everyone starts with 400 troops and 100 action points; the tired case lowers the man
            // to 49.
            persons[p].troops = 400;
            persons[p].actionPoints = 100;
        }
        uiState.selectedCastle = home_;
        uiState.actingPerson = lord_;
        playClock = PlayClock{2024, 5, 6, 7, 8, 1};
    }
    // Stores the form, clears it and loads it back from slot 0.
    void StoreAndLoad(FormationBlock& form) {
        ASSERT_EQ(SaveOrLoadFormationPreset(form, presetStore, 0), 1);
        form = FormationBlock{};
        ASSERT_EQ(SaveOrLoadFormationPreset(form, presetLoad, 0), 1);
    }
    // File 0 of a slot holds its header with the date, file 1 the form itself, as the header read
    // and the slot-window checks show.
    std::string File(int slot, int file) const {
        return game_.Folder() + "/savedata/gsave" + std::to_string(slot) + "/save" + std::to_string(file) +
               ".dat";
    }

    HeadlessGame game_;
    TestWorld world_;
    int own_ = 0, home_ = 0, other_ = 0, lord_ = 0, captain_ = 0, man_ = 0;
};

// Officers' rows come back with present troops: the cavalry captain's 400 becomes his 120 horses
// and the man's 400 his current 250; the lord still has 400. A row without an officer keeps its
// stored count.
TEST_F(FormationPresetsTest, AStoredFormComesBackWithTheOfficersPresentTroops) {
    FormationBlock form{};
    SetFormRow(form, 0, 0, lord_, 400);
    SetFormRow(form, 0, 1, captain_, 400, troopCavalry);
    SetFormRow(form, 0, 2, man_, 400);
    SetFormRow(form, 1, 0, 0, 550, troopGuns);
    form.rows[0][0].formation = 7;
    form.rows[0][1].shipKind = shipWarShip;
    form.rows[0][0].cannon = 1;
    persons[captain_].horses = 120;
    persons[man_].troops = 250;
    StoreAndLoad(form);
    EXPECT_EQ(form.rows[0][0].officer, lord_);
    EXPECT_EQ(form.rows[0][0].formation, 7);
    EXPECT_EQ(form.rows[0][0].cannon, 1);
    EXPECT_EQ(form.rows[0][1].soldiers, 120);
    EXPECT_EQ(form.rows[0][1].shipKind, shipWarShip);
    EXPECT_EQ(form.rows[0][2].soldiers, 250);
    // Castle soldiers keep what was stored.
    EXPECT_EQ(form.rows[1][0].officer, 0);
    EXPECT_EQ(form.rows[1][0].soldiers, 550);
    EXPECT_EQ(form.rows[1][0].troopType, troopGuns);

    SaveSlotHeader header{};
    // The header is read through the table reader with the game's backslash path; valid is 1 and
    // the year and minute are the fixed clock's.
    ASSERT_EQ(ReadTableImage("savedata\\gsave0\\save0.dat", &header, sizeof header), kTableRead);
    EXPECT_EQ(header.valid, 1);
    EXPECT_EQ(header.year, 2024);
    EXPECT_EQ(header.minute, 8);
}

TEST_F(FormationPresetsTest, OfficersWhoCannotMarchHereAnyMoreAreDropped) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool leaderStays, captainStays, manStays;
        // The man's row before his captain's: he is tested while his captain still stands.
        bool manFirst = false;
    };
    // Dropping follows the chain of command: a dead lord empties everything, and a captain who
    // leaves or loses his superior takes his man with him when the man's row comes later.
    const Case cases[] = {
        {"nothing changed", [] {}, true, true, true},
        {"the lord has died: nothing is left", [&] { persons[lord_].state = personDead; }, false, false,
         false},
        {"the captain stands in another castle of the house", [&] { persons[captain_].location = other_; },
         true, false, false},
        {"the man serves another house", [&] { persons[man_].house = 0; }, true, true, false},
        {"the man's slot was emptied", [&] { persons[man_].birthYear = 0; }, true, true, false},
        {"the captain serves nobody now, and his man no one left in the unit",
         [&] { persons[captain_].superior = 0; }, true, false, false},
        {"the player acts and the man is tired",
         [&] {
             // Making the lord the player's person is what lets 49 action points drop the man; the
             // next case keeps him under a computer lord.
             gameHeader.playerPerson = lord_;
             persons[man_].actionPoints = 49;
         },
         true, true, false},
        {"a computer lord's tired man still goes", [&] { persons[man_].actionPoints = 49; }, true, true,
         true},
        {"the captain, in a later row, stands elsewhere: his man keeps his row",
         [&] { persons[captain_].location = other_; }, true, false, true, true},
        {"the captain, in a later row, serves nobody now: his man keeps his row",
         [&] { persons[captain_].superior = 0; }, true, false, true, true},
    };
    for (const Case& c : cases) {
        // The world is rebuilt and SetUp rerun so each case starts from the same three fresh
        // people and an untouched slot 0.
        world_ = TestWorld();
        SetUp();
        FormationBlock form{};
        SetFormRow(form, 0, 0, lord_, 400);
        // With manFirst the man sits in row 1 and the captain in row 2, so the man is judged while
        // his captain is still in the form and keeps his row.
        SetFormRow(form, 0, c.manFirst ? 2 : 1, captain_, 400);
        SetFormRow(form, 0, c.manFirst ? 1 : 2, man_, 400);
        // The form is stored before the change, so the file always names all three and only the
        // load reacts to the change.
        ASSERT_EQ(SaveOrLoadFormationPreset(form, presetStore, 0), 1);
        c.change();
        form = FormationBlock{};
        ASSERT_EQ(SaveOrLoadFormationPreset(form, presetLoad, 0), 1);
        auto inForm = [&](int p) {
            for (int r = 0; r < kArmyRows; ++r) {
                if (form.rows[0][r].inUse == 1 && form.rows[0][r].officer == p) return true;
            }
            return false;
        };
        EXPECT_EQ(inForm(lord_), c.leaderStays) << c.what;
        EXPECT_EQ(inForm(captain_), c.captainStays) << c.what;
        EXPECT_EQ(inForm(man_), c.manStays) << c.what;
        // A lost leader must leave a block of all zero bytes, not merely rows marked unused.
        if (!c.leaderStays) {
            FormationBlock empty{};
            EXPECT_EQ(std::memcmp(&form, &empty, sizeof form), 0) << c.what;
        }
    }
}

// A castle without a lord sends its army under the one who answers for it,
// its corps commander or else the head: a form loaded there keeps the men who
// may march under him from where he stands, as the sortie screen lets them.
TEST_F(FormationPresetsTest, AtALordlessCastleTheFormIsTestedAgainstWhoeverAnswersForIt) {
    struct Case {
        const char* what;
        bool inCorps;    // the castle belongs to a corps whose commander stands there
        bool chiefHere;  // the one who answers for the castle stands in it
        bool kept;
    };
    const Case cases[] = {
        {"the head stands in the castle", false, true, true},
        {"the head stands elsewhere", false, false, false},
        {"the corps commander stands in the castle", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world_ = TestWorld();
        SetUp();
        // The head stands at his own seat; with inCorps a corps commander standing at the other
        // castle commands both it and the home castle, so he answers for the home castle instead.
        const int seat = world_.AddCastle(own_, scaleLarge, 500, 100, "本城");
        const int head = world_.AddPerson(own_, seat, statusDaimyo);
        int chief = head;
        if (c.inCorps) {
            chief = world_.AddPerson(own_, other_, statusCorpsCommander, {.superior = head});
            world_.AssignCorps(other_, chief);
            world_.AssignCorps(home_, chief);
        }
        // The lord is gone; his captain now serves whoever answers for the castle.
        persons[lord_].state = personDead;
        castles[home_].lord = 0;
        persons[captain_].superior = chief;
        persons[chief].actionPoints = 100;
        if (c.chiefHere) persons[chief].location = home_;
        FormationBlock form{};
        SetFormRow(form, 0, 0, captain_, 400);
        SetFormRow(form, 0, 1, man_, 400);
        StoreAndLoad(form);
        // Captain and man are kept or dropped together, depending only on whether the chief stands
        // in the castle.
        EXPECT_EQ(form.rows[0][0].inUse == 1 && form.rows[0][0].officer == captain_, c.kept);
        EXPECT_EQ(form.rows[0][1].inUse == 1 && form.rows[0][1].officer == man_, c.kept);
    }
}

// Each case writes a spoiled file straight into slot 1 with the table writer, bypassing the store,
// then loads it; the lord's sound row 0 must survive every spoiled neighbour.
TEST_F(FormationPresetsTest, ACorruptFileIsBroughtIntoRangeRowByRow) {
    FormationBlock stored{};
    SetFormRow(stored, 0, 0, lord_, 400);
    struct Case {
        const char* what;
        std::function<void(FormationRow&)> spoil;
        bool kept;
        int soldiers, formation;
    };
    // A field out of range empties the whole row, while a castle soldier count is clamped into 0
    // to 600, so 900000 loads as 600 and -5 as 0.
    const Case cases[] = {
        {"a sound row of castle soldiers", [](FormationRow&) {}, true, 300, 0},
        {"an officer past the person table", [](FormationRow& r) { r.officer = 2000; }, false, 0, 0},
        {"a negative officer", [](FormationRow& r) { r.officer = -4; }, false, 0, 0},
        {"in use 2", [](FormationRow& r) { r.inUse = 2; }, false, 0, 0},
        {"troop type naval", [](FormationRow& r) { r.troopType = troopNaval; }, false, 0, 0},
        {"troop type 6", [](FormationRow& r) { r.troopType = 6; }, false, 0, 0},
        {"ship 3", [](FormationRow& r) { r.shipKind = 3; }, false, 0, 0},
        {"cannon 2", [](FormationRow& r) { r.cannon = 2; }, false, 0, 0},
        {"castle soldiers past 600", [](FormationRow& r) { r.soldiers = 900000; }, true, 600, 0},
        {"negative castle soldiers", [](FormationRow& r) { r.soldiers = -5; }, true, 0, 0},
        {"a formation word off row 0 is not read", [](FormationRow& r) { r.formation = 99; }, true, 300, 0},
    };
    for (const Case& c : cases) {
        FormationBlock form = stored;
        SetFormRow(form, 0, 1, 0, 300);
        c.spoil(form.rows[0][1]);
        ASSERT_EQ(WriteTable("savedata\\gsave1\\save1.dat", form), 0);
        FormationBlock loaded{};
        ASSERT_EQ(SaveOrLoadFormationPreset(loaded, presetLoad, 1), 1) << c.what;
        const FormationRow& row = loaded.rows[0][1];
        EXPECT_EQ(row.inUse == 1, c.kept) << c.what;
        EXPECT_EQ(row.soldiers, c.soldiers) << c.what;
        EXPECT_EQ(row.formation, c.formation) << c.what;
        EXPECT_EQ(loaded.rows[0][0].officer, lord_) << c.what;
    }
    struct Formation {
        int stored, loaded;
    };
    // Row 0's formation is kept from 1 to 49; 0, 50 and -3 all load as 1.
    for (const Formation& f : {Formation{0, 1}, Formation{49, 49}, Formation{50, 1}, Formation{-3, 1}}) {
        FormationBlock form = stored;
        form.rows[0][0].formation = f.stored;
        ASSERT_EQ(WriteTable("savedata\\gsave1\\save1.dat", form), 0);
        FormationBlock loaded{};
        ASSERT_EQ(SaveOrLoadFormationPreset(loaded, presetLoad, 1), 1);
        EXPECT_EQ(loaded.rows[0][0].formation, f.loaded) << "stored " << f.stored;
    }
    // Groups and rows from 5 on are never launched and do not survive a load.
    FormationBlock form = stored;
    // Row index 5, group 5 and cell 7, 7 lie outside what is launched and must load empty; the
    // unit word 77 is cleared as well.
    SetFormRow(form, 0, 5, 0, 600);
    SetFormRow(form, 5, 0, 0, 600);
    SetFormRow(form, 7, 7, 0, 600);
    form.rows[0][0].unit = 77;
    ASSERT_EQ(WriteTable("savedata\\gsave1\\save1.dat", form), 0);
    FormationBlock loaded{};
    ASSERT_EQ(SaveOrLoadFormationPreset(loaded, presetLoad, 1), 1);
    EXPECT_EQ(loaded.rows[0][5].inUse, 0);
    EXPECT_EQ(loaded.rows[5][0].inUse, 0);
    EXPECT_EQ(loaded.rows[7][7].inUse, 0);
    EXPECT_EQ(loaded.rows[0][0].unit, 0);
}

TEST_F(FormationPresetsTest, AMissingShortOrUnwritableFileSaysSoAndChangesNothing) {
    FormationBlock form{};
    SetFormRow(form, 0, 0, lord_, 400);
    const FormationBlock before = form;
    // Each failing call must show the awaited message, which Return dismisses, return 0 and leave
    // the form's bytes as they were.
    auto expectNoData = [&](const std::function<int()>& fn) {
        ScreenScript script;
        script.WaitText("データがありません").PressKey(kReturnScan);
        int result = -1;
        RunUnderScript(script, [&] { result = fn(); });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(std::memcmp(&form, &before, sizeof form), 0);
    };
    // Slot 2 has a folder but no form file yet.
    expectNoData([&] { return SaveOrLoadFormationPreset(form, presetLoad, 2); });
    // A 3071-byte form file is too short and is treated as no data.
    const char shortFile[3071] = {};
    game_.WriteFile("savedata/gsave2/save1.dat", shortFile, sizeof shortFile);
    expectNoData([&] { return SaveOrLoadFormationPreset(form, presetLoad, 2); });
    // The sixth slot has no folder: nothing is stored, not even the date.
    expectNoData([&] { return SaveOrLoadFormationPreset(form, presetStore, 5); });
    EXPECT_FALSE(std::filesystem::exists(File(5, 0)));
    // A form that cannot be written leaves the slot's date as it was.
    std::filesystem::create_directories(File(3, 1));
    expectNoData([&] { return SaveOrLoadFormationPreset(form, presetStore, 3); });
    EXPECT_FALSE(std::filesystem::exists(File(3, 0)));
}

TEST_F(FormationPresetsTest, TheSlotWindowStoresAndLoadsAfterTheQuestion) {
    FormationBlock form{};
    SetFormRow(form, 0, 0, lord_, 400);
    ScreenScript store;
    // Storing clicks the slot label, waits for the overwrite question and answers yes; both the
    // form and header files must then exist.
    store.WaitText("記録")
        .Frames(2)
        .Click("記録")
        .WaitText("この場所に記録しますか？")
        .Frames(2)
        .Click("はい");
    RunUnderScript(store, [&] { RunFormationPresetSlots(form, presetStore); });
    ASSERT_TRUE(std::filesystem::exists(File(0, 1)));
    ASSERT_TRUE(std::filesystem::exists(File(0, 0)));

    FormationBlock loaded{};
    ScreenScript no;
    // Answering no to the load question, then one more click, leaves the target form untouched.
    no.WaitText("記録")
        .Frames(2)
        .Click("記録")
        .WaitText("この内容を読込ますか？")
        .Frames(2)
        .Click("いいえ")
        .Frames(3)
        .ClickAt(600, 470, 1);
    RunUnderScript(no, [&] { RunFormationPresetSlots(loaded, presetLoad); });
    EXPECT_EQ(loaded.rows[0][0].inUse, 0);

    ScreenScript yes;
    yes.WaitText("記録").Frames(2).Click("記録").WaitText("この内容を読込ますか？").Frames(2).Click("はい");
    RunUnderScript(yes, [&] { RunFormationPresetSlots(loaded, presetLoad); });
    EXPECT_EQ(loaded.rows[0][0].officer, lord_);
    EXPECT_EQ(loaded.rows[0][0].inUse, 1);
}

}  // namespace
