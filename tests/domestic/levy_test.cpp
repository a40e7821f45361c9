// The levy: what a castle's people give by their number, their support and
// the castle's specialty, and what it costs the people, the acting person
// and his house.
#include "domestic/levy.h"

#include <gtest/gtest.h>

#include "shell/ui_state.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/person.h"

namespace {

using testing_support::TestWorld;

// A town of 30000 people at support 150 under a house of fame 2000: a yield
// well inside its bounds, and a support the levy brings below 100.
struct LevyScene {
    // Stocks start at zero, so after a levy each store holds exactly that levy's yield.
    LevyScene() {
        house = world.AddHouse("鷲尾");
        houses[house].fame = 2000;
        castle = world.AddCastle(house);
        Castle& c = castles[castle];
        c.population = 30000;
        c.popularSupport = 150;
        c.defense = 100;
        c.agriculture = 10;
        c.warshipWork = 500;
        c.gunWork = 800;
        c.gold = c.provisions = c.horses = c.guns = 0;
        head = world.AddPerson(house, castle, statusDaimyo);
        persons[head].fame = 500;
        persons[head].actionPoints = 120;
        uiState.selectedCastle = castle;
        uiState.actingPerson = head;
    }
    TestWorld world;
    int house = 0, castle = 0, head = 0;
};

// Each row's raised good is the base yield times 1.25, rounded down. For example, 615 becomes 768,
// 307 becomes 383 and 492 becomes 615. Defence raises none of these four.
TEST(Levy, ATownOf30000AtSupport150AndEachSpecialtyRaisingItsGood) {
    struct Case {
        int specialty;
        int gold, rice, horses, guns;
    };
    const Case cases[] = {
        {specialtyNone, 615, 615, 307, 492},
        {specialtyAgriculture, 768, 615, 307, 492},
        {specialtyCommerce, 615, 768, 307, 492},
        {specialtyDefence, 615, 615, 307, 492},
        {specialtySmithing, 615, 615, 307, 615},
        {specialtyPasture, 615, 615, 383, 492},
    };
    for (const Case& k : cases) {
        LevyScene s;
        castles[s.castle].specialty = k.specialty;
        LevyFromPeople();
        const Castle& c = castles[s.castle];
        EXPECT_EQ(c.gold, k.gold) << "specialty " << k.specialty;
        EXPECT_EQ(c.provisions, k.rice) << "specialty " << k.specialty;
        EXPECT_EQ(c.horses, k.horses) << "specialty " << k.specialty;
        EXPECT_EQ(c.guns, k.guns) << "specialty " << k.specialty;
    }
}

// With defence 100, the gold shows the rate directly: no support gives 30, the 30 per cent floor,
// and a huge town and house give 1000, the 1000 per cent ceiling.
TEST(Levy, TheYieldRateStaysBetween30And1000PerCent) {
    struct Case {
        const char* what;
        int population, support, houseFame;
        int gold;  // from defence 100
    };
    const Case cases[] = {
        {"no support", 30000, 0, 2000, 30},
        {"a huge town and house", 99999999, 200, 10000, 1000},
    };
    for (const Case& k : cases) {
        LevyScene s;
        Castle& c = castles[s.castle];
        c.population = k.population;
        c.popularSupport = k.support;
        houses[s.house].fame = k.houseFame;
        LevyFromPeople();
        EXPECT_EQ(c.gold, k.gold) << k.what;
    }
}

// Support falls by 60 and stops at 0, as 30 becomes 0. Unrest is pending only when the result is
// below 100.
TEST(Levy, ThePeopleRiseWhenTheirSupportFallsBelow100) {
    struct Case {
        int support, after, unrest;
    };
    const Case cases[] = {{150, 90, 1}, {170, 110, 0}, {30, 0, 1}};
    for (const Case& k : cases) {
        LevyScene s;
        castles[s.castle].popularSupport = k.support;
        LevyFromPeople();
        EXPECT_EQ(castles[s.castle].popularSupport, k.after) << k.support;
        EXPECT_EQ(castles[s.castle].unrestPending, k.unrest) << k.support;
    }
}

// The house's fame falls from 1000 to 702, and the head loses 110 fame, gains 100 notoriety and
// spends 50 of his 120 action points.
TEST(Levy, TheActingPersonAndHisHouseLoseTheirGoodName) {
    LevyScene s;
    houses[s.house].fame = 1000;
    LevyFromPeople();
    EXPECT_EQ(houses[s.house].fame, 702);
    EXPECT_EQ(persons[s.head].fame, 500 - 110);
    EXPECT_EQ(persons[s.head].notoriety, 100);
    EXPECT_EQ(persons[s.head].actionPoints, 70);
}

// House 0 stands for no house, so its fame stays at 777 and the yield uses the scale without a
// house.
TEST(Levy, AMasterlessLevyTouchesNoHouse) {
    LevyScene s;
    persons[s.head].house = 0;
    houses[0].fame = 777;
    LevyFromPeople();
    EXPECT_EQ(houses[0].fame, 777);
    EXPECT_EQ(castles[s.castle].gold, 600);  // scale 400 without a house, rate 600
}

}  // namespace
