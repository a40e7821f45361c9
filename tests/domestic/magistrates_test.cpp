// The rules behind the magistrate screen: which duties can be worked, naming
// magistrates for a duty, budgets, the automatic choice for one duty and
// clearing every duty of a castle.
#include "domestic/magistrates.h"

#include <gtest/gtest.h>

#include "shell/ui_state.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"

namespace magistrates_test {

using testing_support::TestWorld;

// Indexes into the per-duty arrays. Index d stands for duty d + 1, as the failure message's d + 1
// and the dutyGunMaking - 1 index show: kCommerce goes with dutyCommerce.
const int kAgriculture = 0, kCommerce = 1, kGuard = 6;

// One house with one medium castle holding 30000 gold and 5000 development room. A daimyo of
// politics 40 is its selected castle's acting person and the player, so the castle counts as the
// player's own.
struct CastleScene {
    CastleScene() {
        house = world.AddHouse("鷲尾");
        castle = world.AddCastle(house, scaleMedium);
        castles[castle].gold = 30000;
        castles[castle].developmentRoom = 5000;
        lord = world.AddPerson(house, castle, statusDaimyo, {.politics = 40});
        uiState.selectedCastle = castle;
        uiState.actingPerson = lord;
        gameHeader.playerPerson = lord;
    }
    // Adds a retainer who serves the lord at this castle and writes his duty directly. The default
    // dutyNone leaves him free for the automatic choice.
    int Retainer(int politics, int duty = dutyNone) {
        const int id = world.AddPerson(house, castle, statusRetainer, {.superior = lord, .politics = politics});
        persons[id].duty = duty;
        return id;
    }
    TestWorld world;
    int house = 0, castle = 0, lord = 0;
};

// Each open row holds one flag per duty index. Room 0 closes only indexes 0 to 4. The huge scale
// with no smithing closes 5 and 8 to 11. Smithing 2999 closes 9 and 11, and smithing 499 closes 8
// to 11.
TEST(Magistrates, ADutyIsClosedWhereItCannotBeWorked) {
    struct Case {
        const char* what;
        int room, scale, smithing;
        bool open[kMagistrateDutyCount];
    };
    const Case cases[] = {
        {"room used up", 0, scaleMedium, 4000, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1}},
        {"the largest scale, no smithing", 100, scaleHuge, 0, {1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0}},
        {"smithing 2999", 100, scaleMedium, 2999, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0}},
        {"smithing 499", 100, scaleMedium, 499, {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        // A fresh scene for each case, so one case's room, scale or smithing cannot leak into the
        // next.
        CastleScene s;
        Castle& c = castles[s.castle];
        c.developmentRoom = k.room;
        c.scale = k.scale;
        c.smithing = k.smithing;
        for (int d = 0; d < kMagistrateDutyCount; ++d) {
            EXPECT_EQ(IsMagistrateDutyOpen(s.castle, d), k.open[d]) << k.what << ", duty " << d + 1;
        }
    }
    // A castle or duty index one past its range reads as closed.
    EXPECT_FALSE(IsMagistrateDutyOpen(kCastleSlots, 0));
    EXPECT_FALSE(IsMagistrateDutyOpen(1, kMagistrateDutyCount));
}

TEST(Magistrates, ABudgetIsWholeHundredsUpTo10000) {
    struct Case {
        int entered, budget;
    };
    // The entry is cut down to a whole hundred and held within 0 to 10000. So 250 gives 200, 99
    // gives 0, -150 gives 0 and 20000 gives 10000.
    const Case cases[] = {{250, 200}, {20000, 10000}, {0, 0}, {-150, 0}, {10000, 10000}, {99, 0}};
    CastleScene s;
    for (const Case& k : cases) {
        // Reset to 777 before each case, so a call that left the budget alone would fail instead
        // of passing on the last case's value.
        castles[s.castle].magistrateBudget[kCommerce] = 777;
        SetMagistrateBudget(s.castle, kCommerce, k.entered);
        EXPECT_EQ(castles[s.castle].magistrateBudget[kCommerce], k.budget) << k.entered;
    }
}

TEST(Magistrates, NamingMagistratesReplacesTheShownThreeAndMovesAPersonFromHisOtherDuty) {
    CastleScene s;
    const int a = s.Retainer(60, dutyAgriculture);
    const int b = s.Retainer(60, dutyAgriculture);
    const int c = s.Retainer(60, dutyAgriculture);
    const int fourth = s.Retainer(60, dutyAgriculture);
    const int guard = s.Retainer(60, dutyGuard);
    MagistrateRoster roster;
    // The roster is filled from the castle's current duties before the appointment. Here it shows
    // a, b and c for agriculture but not fourth.
    CollectCastleMagistrates(roster, s.castle);
    const int32_t chosen[] = {b, guard};
    // b is kept, a and c lose the duty because they are shown but not chosen, and guard is moved
    // over from his guard duty.
    AppointMagistrates(roster, s.castle, kAgriculture, chosen, 2);
    EXPECT_EQ(persons[a].duty, dutyNone);
    EXPECT_EQ(persons[b].duty, dutyAgriculture);
    EXPECT_EQ(persons[c].duty, dutyNone);
    EXPECT_EQ(persons[fourth].duty, dutyAgriculture);  // never shown, never replaced
    EXPECT_EQ(persons[guard].duty, dutyAgriculture);
    // The row is rebuilt: b, then fourth, who was never shown, then guard. Guard's old row is left
    // empty.
    EXPECT_EQ(roster.places[kAgriculture][0], b);
    EXPECT_EQ(roster.places[kAgriculture][1], fourth);
    EXPECT_EQ(roster.places[kAgriculture][2], guard);
    EXPECT_EQ(roster.places[kGuard][0], 0);
}

TEST(Magistrates, ClearingTakesTheHousesDutiesAndBudgetsButAVisitorKeepsHisOwn) {
    CastleScene s;
    const int a = s.Retainer(60, dutyCommerce);
    const int otherHouse = s.world.AddHouse();
    const int home = s.world.AddCastle(otherHouse);
    const int visitor = s.world.AddPerson(otherHouse, home, statusRetainer);
    persons[visitor].location = s.castle;
    persons[visitor].duty = dutyGuard;
    // Every budget starts at 1000, so the later check proves each index was zeroed.
    for (int32_t& b : castles[s.castle].magistrateBudget) b = 1000;
    MagistrateRoster roster;
    // Clears the house's duties and budgets and every roster place. The visitor from another house
    // keeps his duty although he stands in the castle.
    ClearMagistrates(roster);
    EXPECT_EQ(persons[a].duty, dutyNone);
    EXPECT_EQ(persons[visitor].duty, dutyGuard);
    for (int32_t b : castles[s.castle].magistrateBudget) EXPECT_EQ(b, 0);
    for (const auto& row : roster.places)
        for (int32_t place : row) EXPECT_EQ(place, 0);
}

// The nameless officer of the house, standing in the castle with a duty, is
// one of those who stand there: "全消去" takes his duty too.
TEST(Magistrates, ClearingTakesTheNamelessOfficersDutyToo) {
    CastleScene s;
    // The nameless entry is given the same active state, house, location and duty as a retainer
    // whose duty is cleared.
    Person& nameless = persons[kNamelessPerson];
    nameless.state = personActive;
    nameless.house = s.house;
    nameless.location = s.castle;
    nameless.duty = dutyAgriculture;
    MagistrateRoster roster;
    ClearMagistrates(roster);
    EXPECT_EQ(nameless.duty, dutyNone);
}

TEST(Magistrates, TheAutomaticChoiceNamesTheBestFreeRetainersAndSetsTheBudget) {
    CastleScene s;
    const int weak = s.Retainer(45);
    const int good = s.Retainer(90);
    const int holder = s.Retainer(95, dutyCommerce);   // loses it and may be named again
    const int busy = s.Retainer(120, dutyGuard);        // keeps his other duty
    const int better = s.Retainer(100);
    // holder, better and good (95, 100 and 90) are named. weak is left out and busy keeps his
    // guard duty. The budget comes out at 2100 from 30000 gold.
    AutoAssignMagistrate(kCommerce);
    EXPECT_EQ(persons[holder].duty, dutyCommerce);
    EXPECT_EQ(persons[better].duty, dutyCommerce);
    EXPECT_EQ(persons[good].duty, dutyCommerce);
    EXPECT_EQ(persons[weak].duty, dutyNone);  // below a score of 50
    EXPECT_EQ(persons[busy].duty, dutyGuard);
    // 30000 gold: 2100; the player's own castle keeps its gold.
    EXPECT_EQ(castles[s.castle].magistrateBudget[kCommerce], 2100);
    EXPECT_EQ(castles[s.castle].gold, 30000);
}

TEST(Magistrates, TheAutomaticChoiceForADutyNeverDoneHereNamesNobody) {
    CastleScene s;
    const int a = s.Retainer(90);
    // Smithing 0 closes this duty, so the automatic choice names nobody and leaves its budget at
    // 0.
    castles[s.castle].smithing = 0;
    AutoAssignMagistrate(dutyGunMaking - 1);
    EXPECT_EQ(persons[a].duty, dutyNone);
    EXPECT_EQ(castles[s.castle].magistrateBudget[dutyGunMaking - 1], 0);
}

}  // namespace magistrates_test
