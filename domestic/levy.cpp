/*
 * Takes a levy from the people of the selected castle for the acting person. A rate is worked out
 * from population, house fame and popular support, and gold, rice, horses and guns each come from
 * one castle value at that rate, with some specialties raising one yield by a quarter. The levy
 * then costs popular support, adds to the person's notoriety, changes and trims the house's fame,
 * spends action points, and clamps the castle, the person and the house.
 */
#include "domestic/levy.h"

#include <cstdint>

#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"

namespace {

const int kLeastRate = 30;
const int kMostRate = 1000;
const int kSupportLost = 60;
// Support under which the people rise at the next tactics phase.
const int kUnrestSupport = 100;
const int kNotorietyLevel = 5;
const int kHouseFameLevel = 8;
const int kHouseFameKeptPercent = 90;
const int kSpecialtyPercent = 125;

int KeepWithin(int64_t v, int lo, int hi) {
    return static_cast<int>(v < lo ? lo : (v > hi ? hi : v));
}

// Adds a yield to a castle store; the castle clamp then holds it in range.
void AddToStore(int32_t& store, int64_t amount) {
    const int64_t sum = store + amount;
    // A sum past INT32_MAX is capped there; ClampCastleValues then brings the store to the
    // castle's own limits.
    store = static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum);
}

}  // namespace

void LevyFromPeople() {
    const int castle = uiState.selectedCastle;
    const int acting = uiState.actingPerson;
    if (!IsCastleOnMap(castle) || !IsValidPersonId(acting)) return;
    Castle& c = castles[castle];
    const int house = persons[acting].house;
    const bool housed = house > 0 && IsValidHouseId(house);
    const int houseFame = housed ? houses[house].fame : 0;

    // Example: population 5000 and house fame 4000 give a scale of 100 + 50 + 20 = 170; with
    // support 60 the rate is 170 × 60 / 100 = 102, and both values are kept within 30 to 1000.
    const int scale = KeepWithin(100 + c.population / 100 + houseFame / 200, kLeastRate, kMostRate);
    const int rate = KeepWithin(static_cast<int64_t>(scale) * c.popularSupport / 100, kLeastRate,
                                kMostRate);
    // Each yield is a castle value times rate percent: gold from defense, rice from ten times
    // agriculture, horses and guns from a tenth of warship and gun work. Defense 200 at rate 102
    // gives 204 gold.
    int64_t gold = static_cast<int64_t>(c.defense) * rate / 100;
    int64_t rice = static_cast<int64_t>(c.agriculture) * 10 * rate / 100;
    int64_t horses = static_cast<int64_t>(c.warshipWork / 10) * rate / 100;
    int64_t guns = static_cast<int64_t>(c.gunWork / 10) * rate / 100;
    // Each listed specialty raises one of the four yields by 25%; any other specialty raises none.
    switch (c.specialty) {
        case specialtyAgriculture: gold = gold * kSpecialtyPercent / 100; break;
        case specialtyCommerce: rice = rice * kSpecialtyPercent / 100; break;
        case specialtySmithing: guns = guns * kSpecialtyPercent / 100; break;
        case specialtyPasture: horses = horses * kSpecialtyPercent / 100; break;
        default: break;
    }
    AddToStore(c.gold, gold);
    AddToStore(c.provisions, rice);
    AddToStore(c.horses, horses);
    AddToStore(c.guns, guns);

    // Support drops only after the yields, so this levy is worked from the support held before its
    // loss; falling below 100 sets the unrest flag.
    c.popularSupport -= kSupportLost;
    if (c.popularSupport < kUnrestSupport) c.unrestPending = 1;

    ChangeNotoriety(acting, kNotorietyLevel, 0);
    if (housed) {
        ChangeHouseFame(house, kHouseFameLevel, 1);
        // After ChangeHouseFame the house keeps 90% of its fame, so 4000 becomes 3600.
        houses[house].fame = houses[house].fame * kHouseFameKeptPercent / 100;
    }
    SpendActionPoints(acting, castle, kLevyActionPoints);
    ClampCastleValues(castle);
    ClampPersonValues(acting);
    if (housed) ClampHouseFame(house);
}
