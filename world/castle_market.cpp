/*
 * Sets a castle's four market prices in one pass: base prices from its specialty, a harvest and
 * season change for rice only, then a separate random spread for each, written over the castle's
 * price fields.
 */
#include "world/castle_market.h"

#include <cstdint>

#include "kit/kit.h"
#include "world/castle.h"
#include "world/game_header.h"

namespace {

// A price scaled by a fresh draw of low to low + spread percent, to the hundredth.
int32_t Spread(int32_t price, int32_t low, int32_t spread) {
    // For rice, with low 80 and spread 40, the percent runs from 80 to 120, so a base of 50
    // becomes 40 to 60.
    int32_t percent = low + (KitRand() % (spread * 100 + 1)) / 100;
    return price * percent / 100;
}

}  // namespace

void SetMarketPrices(int castle) {
    if (castle <= 0 || !IsValidCastleId(castle)) return;
    Castle& c = castles[castle];

    int32_t rice = 50;
    int32_t horse = 300;
    int32_t gun = 600;
    int32_t cannon = 25000;
    switch (c.specialty) {
    case specialtyAgriculture: rice = 40; break;
    case specialtyCommerce: rice = 60; break;
    case specialtySmithing:
        gun = 500;
        cannon = 20000;
        break;
    case specialtyPasture: horse = 200; break;
    default: break;
    }

    // For example, an agriculture castle starts rice at 40 and a poor harvest makes it 65; in
    // month 6 that is 81 before the spread.
    if (c.harvest == harvestPoor) rice += 25;
    if (c.harvest == harvestRich) rice -= 15;

    // Rice is dearest in the lean months before the harvest.
    int month = gameHeader.month;
    bool leanMonths = month >= 5 && month <= 8;
    if (month >= 1 && month <= 4) rice = rice * 110 / 100;
    if (leanMonths) rice = rice * 125 / 100;

    rice = Spread(rice, 80, 40);
    horse = Spread(horse, 85, 30);
    gun = Spread(gun, 85, 30);
    cannon = Spread(cannon, 90, 20);

    // Adds 0 to 2 to a lean-month rice price below 40.
    if (leanMonths && rice < 40) rice += KitRand() % 3;

    c.ricePrice = rice;
    c.horsePrice = horse;
    c.gunPrice = gun;
    c.cannonPrice = cannon;
}
