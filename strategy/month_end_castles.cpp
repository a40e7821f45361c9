/*
 * Runs each owned castle's month end. ProcessCastlesMonthly recomputes every income first, then
 * walks ProcessCastleMonth in id order for each castle on the map that has a house. That month
 * adds income and mine or port gold, feeds the garrison, and halves guard and intelligence. It
 * then calls the magistrates, the market (rice in month 9, horses and arms in month 1), the yearly
 * growth in month 1, and the intelligence update, which ends with the uprising roll; a final clamp
 * bounds the record. PayYield may credit a second castle whose own month may already be over.
 */
#include "strategy/month_end_castles.h"

#include <cstdint>

#include "kit/kit.h"
#include "strategy/magistrate_work.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/castle_market.h"
#include "world/castle_requests.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

// The castle where the owner house's head stands, or 0 when he stands in no
// castle on the map: a yield sent there then goes nowhere.
int HeadCastle(int house) {
    // An invalid house, a head id of 0 or less, or a head off the map all give 0, and PayYield
    // then drops that half.
    if (!IsValidHouseId(house)) return 0;
    int head = houses[house].head;
    if (head <= 0 || !IsValidPersonId(head)) return 0;
    int location = persons[head].location;
    return IsCastleOnMap(location) ? location : 0;
}

// A mine's or trade port's gold: the whole of it to the castle when its lord
// heads the house, else half to the castle where the head stands and half to
// the castle.
void PayYield(int castle, int32_t yield) {
    Castle& c = castles[castle];
    int house = c.house;
    int head = IsValidHouseId(house) ? houses[house].head : 0;
    // When the house id is invalid, head is 0, so a lord id of 0 still takes the whole yield.
    if (head == c.lord) {
        c.gold += yield;
        return;
    }
    // Integer halving loses 1 on an odd yield: 5001 gives 2500 to each side.
    int32_t half = yield / 2;
    int headCastle = HeadCastle(house);
    // When the head stands in this castle, headCastle equals castle and it gets both halves,
    // unclamped until its own final clamp.
    if (headCastle > 0) {
        castles[headCastle].gold += half;
        // The head's castle may have had its month already.
        if (headCastle != castle) ClampCastleValues(headCastle);
    }
    c.gold += half;
}

int32_t WithdrawalAllowanceFor(int lord) {
    if (!IsValidPersonId(lord)) return 0;
    switch (persons[lord].status) {
        // The allowance is reset from the lord's status each month, not added to: 2000, 3500 or
        // 5000, else 0.
        case statusCastleLord: return 2000;
        case statusCorpsCommander: return 3500;
        case statusDaimyo: return 5000;
        default: return 0;
    }
}

// A trade stock worn down to 80..120 % of itself.
int32_t WearStock(int32_t stock) {
    // KitRand() % 41 is 0..40, so the percent is 80..120. The int64 percent makes the product
    // 64-bit: 1000 becomes 800..1200.
    int64_t percent = 80 + KitRand() % 41;
    return static_cast<int32_t>(stock * percent / 100);
}

// Percent of a yearly delivery: 75..125, more with a merchant town.
int32_t DeliveryPercent(int merchant) {
    // Each merchant-town scale step adds 5: scale 2 gives 85..135.
    int32_t p = 75 + KitRand() % 51;
    if (merchant > 0) p += 5 * localPowers[merchant].scale;
    return p;
}

// The product is taken in 64 bits; the division truncates, so Scaled(999, 95) is 949.
int32_t Scaled(int64_t base, int32_t percent) {
    return static_cast<int32_t>(base * percent / 100);
}

void ProcessCastleMonth(int castle) {
    Castle& c = castles[castle];
    const CastleIncome& income = castleIncome[castle];
    int month = gameHeader.month;

    // Only a castle with order of 150 or more raises support, 10 a month, until support reaches
    // 150.
    if (c.publicOrder >= 150 && c.popularSupport < 150) c.popularSupport += 10;
    // The worked flags are cleared here, so a duty still unworked when UpdateCastleIntelligence
    // runs loses 10 more.
    c.guardWorked = 0;
    c.intelligenceWorked = 0;
    c.withdrawalAllowance = WithdrawalAllowanceFor(c.lord);

    c.gold += income.gold;
    c.horses += income.horses;
    c.guns += income.guns;
    // A mine yields 5000..7000 gold, a trade port 2500..3500, each split by PayYield.
    if (c.hasMine > 0) PayYield(castle, KitRand() % 2001 + 5000);
    if (c.hasTradePort > 0) PayYield(castle, KitRand() % 1001 + 2500);
    // Only month 9 brings the year's rice into the castle's provisions.
    if (month == 9) c.provisions += income.provisions;

    // The garrison eats; a hungry one deserts by half.
    int32_t eaten = RiceEatenPerTurn(c.troops);
    // Short rice empties the store and halves the troops; with enough it is just deducted.
    if (c.provisions < eaten) {
        c.provisions = 0;
        c.troops /= 2;
    } else {
        c.provisions -= eaten;
    }
    c.guard /= 2;
    c.intelligence /= 2;

    // The order below matters: the market's month-1 call to GrowCastleYearly and the intelligence
    // update see the month's income, rice and halved duties, and the clamp bounds all of them
    // last.
    RunCastleMagistrates(castle);
    UpdateCastleMarket(castle);
    if (month == 1) GrowCastleYearly(castle);
    UpdateCastleIntelligence(castle);
    ClampCastleValues(castle);
}

}  // namespace

void ProcessCastlesMonthly() {
    // Incomes are recomputed once for all castles, so each castle's month reads a fresh value.
    ComputeAllCastleIncomes();
    for (int castle = 1; castle <= kLastCastle; ++castle) {
        // Castles without an owning house (house 0 or less) skip their whole month.
        if (!IsCastleOnMap(castle) || castles[castle].house <= 0) continue;
        ProcessCastleMonth(castle);
    }
}

void UpdateCastleIntelligence(int castle) {
    if (castle <= 0 || !IsValidCastleId(castle)) return;
    Castle& c = castles[castle];
    int house = c.house;
    if (house <= 0 || !IsValidHouseId(house)) return;

    // Order slips by 0..20 each month.
    c.publicOrder -= KitRand() % 21;
    if (c.guardWorked == 0) c.guard -= 10;
    if (c.intelligenceWorked == 0) c.intelligence -= 10;

    // Only an intelligence of 70 or more spies. A castle the house already knows at level 2 or
    // more is skipped; another is marked 1 when linked or within 180 map units and no sharper than
    // this one.
    if (c.intelligence >= 70) {
        for (int other = 1; other <= kLastCastle; ++other) {
            const Castle& o = castles[other];
            if (!IsCastleOnMap(other) || castleKnowledge[house][other] >= 2) continue;
            bool near = castleLinks[castle][other] != 0 ||
                        ManhattanDistance(c.mapX, c.mapY, o.mapX, o.mapY) <= 180;
            if (near && c.intelligence >= o.intelligence) castleKnowledge[house][other] = 1;
        }
    }
    CheckPeasantUprising(castle);
}

void CheckPeasantUprising(int castle) {
    if (castle <= 0 || !IsValidCastleId(castle)) return;
    Castle& c = castles[castle];
    // The first three turns are spared unless the difficulty is advanced.
    if (gameHeader.turnsElapsed < 3 && gameHeader.difficulty != difficultyAdvanced) return;
    if (c.popularSupport >= 70 || c.unrestPending == 1) return;

    // Support 40 gives 900. A lord with 200 notoriety and 100 fame adds 10, making 910. Order of
    // 50 or more halves it to 455, which against a roll of 0..14999 is about 3 %.
    int32_t chance = (100 - c.popularSupport) * 15;
    if (IsValidPersonId(c.lord)) chance += persons[c.lord].notoriety / 10 - persons[c.lord].fame / 10;
    if (c.publicOrder >= 50) chance /= 2;
    if (KitRand() % 15000 < chance) c.unrestPending = 1;
}

void UpdateCastleMarket(int castle) {
    if (castle <= 0 || !IsValidCastleId(castle)) return;
    Castle& c = castles[castle];
    int month = gameHeader.month;

    GenerateCastleRequests(castle);
    SetMarketPrices(castle);
    int merchant = FindMerchantTown(castle);
    // The merchant town is looked up every month because both the harvest and the new-year
    // deliveries depend on it.
    if (month == 1 || month == 7) StockCastleShop(castle);

    c.riceStock = WearStock(c.riceStock);
    c.horseStock = WearStock(c.horseStock);
    c.gunStock = WearStock(c.gunStock);
    c.cannonStock = WearStock(c.cannonStock);
    // Rice loses a further 5 % outside months 9 and 10; the new harvest is spared.
    if (month != 9 && month != 10) c.riceStock = Scaled(c.riceStock, 95);

    if (month == 9) {
        // The harvest reaches the market; without merchants much of it stays in the villages.
        int32_t p = 75 + KitRand() % 51;
        if (merchant > 0) {
            p += 5 * localPowers[merchant].scale;
        } else {
            p = p * 70 / 100;
        }
        // Agriculture 1000 gives a base of 50000, 25000 for a poor harvest and 80000 for a rich
        // one; the result replaces the worn stock.
        int64_t base = static_cast<int64_t>(c.agriculture) * 30 + 20000;
        if (c.harvest == harvestPoor) base = static_cast<int64_t>(c.agriculture) * 15 + 10000;
        if (c.harvest == harvestRich) base = static_cast<int64_t>(c.agriculture) * 45 + 35000;
        if (c.specialty == specialtyPasture) p += 20;
        c.riceStock = Scaled(base, p);
    }

    if (month == 1) {
        int32_t horseP = DeliveryPercent(merchant);
        int32_t gunP = DeliveryPercent(merchant);
        int32_t cannonP = DeliveryPercent(merchant);
        if (c.specialty == specialtyPasture) horseP += 15;
        if (c.specialty == specialtySmithing) {
            gunP += 15;
            cannonP += 15;
        }
        // Ranch 1000 makes a base of 4000 horses and smithing 1000 makes 2500 guns, each then
        // scaled by its own 75..125 percent plus bonuses.
        c.horseStock = Scaled(static_cast<int64_t>(c.ranch) * 2 + 2000, horseP);
        c.gunStock = Scaled(static_cast<int64_t>(c.smithing) * 2 + 500, gunP);
        // The integer division means smithing below 2000 brings no cannons at all.
        c.cannonStock = Scaled(c.smithing / 2000, cannonP);
    }
}

void GrowCastleYearly(int castle) {
    if (castle <= 0 || !IsValidCastleId(castle)) return;
    Castle& c = castles[castle];
    // Order 100 with agriculture 2000 gives 200, and the clamp keeps the base in 30..500. The roll
    // then moves it by -10..+10.
    int32_t b = c.publicOrder + c.agriculture / 20;
    if (b < 30) b = 30;
    if (b > 500) b = 500;
    b += KitRand() % 21 - 10;
    // Population 10000 with a factor of 200 grows by 400 * 200 / 100 = 800; population below 25
    // grows by 0.
    int64_t growth = static_cast<int64_t>(c.population / 25) * b / 100;
    int64_t population = c.population + growth;
    // The clamp that follows holds the town to its ceiling; this keeps the sum in a word.
    c.population = population > INT32_MAX ? INT32_MAX : static_cast<int32_t>(population);
}
