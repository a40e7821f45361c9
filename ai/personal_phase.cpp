#include "ai/personal_phase.h"

#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace {

const int kTradeReachBase = 180;
const int kTradeReachPerPolitics = 40;
// Without the wide move range a market must be on a road from where he
// stands, or this near.
const int kNearMarket = 180;
const int kMarketMovePoints = 10;
const int kDutyKeepsPoints = 60;
const int kRecruitingLeastPopulation = 30000;
// Least market stock worth the trip to buy rice, horses, guns.
const int kLeastMarketStock[3] = {1000, 300, 300};

int ActingPersonOrNone() {
    const int a = uiState.actingPerson;
    return a > 0 && a < personLimit ? a : 0;
}

int CastleDistance(int a, int b) {
    return ManhattanDistance(castles[a].mapX, castles[a].mapY, castles[b].mapX, castles[b].mapY);
}

int MarketValue(const Castle& c, int kind) {
    switch (kind) {
        case commissionRice: return c.ricePrice;
        case commissionHorses: return c.horsePrice;
        case commissionGuns: return c.gunPrice;
        default: return c.population;
    }
}

int MarketStockFor(const Castle& c, int kind) {
    switch (kind) {
        case commissionRice: return c.riceStock;
        case commissionHorses: return c.horseStock;
        default: return c.gunStock;
    }
}

}  // namespace

int IsCastleInTradeReach(int castle) {
    const int actor = ActingPersonOrNone();
    if (actor == 0 || !IsCastleOnMap(castle)) return 0;
    const Person& a = persons[actor];
    if (!IsCastleOnMap(a.location)) return 0;
    return CastleDistance(a.location, castle) <= a.politics * kTradeReachPerPolitics + kTradeReachBase ? 1 : 0;
}

void ChooseCommissionCastle(int kind, int direction) {
    const int actor = ActingPersonOrNone();
    if (actor == 0 || kind < commissionRice || kind > commissionRecruiting) return;
    Person& a = persons[actor];
    if (a.duty != dutyNone && a.actionPoints <= kDutyKeepsPoints) return;
    const int here = a.location;
    if (!IsCastleOnMap(here)) return;
    int best = 0;
    int bestValue = 0;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c) || IsCastleInTradeReach(c) == 0) continue;
        const Castle& castle = castles[c];
        if (kind == commissionRecruiting) {
            if (castle.population < kRecruitingLeastPopulation) continue;
        } else if (direction == commissionBuy && MarketStockFor(castle, kind) < kLeastMarketStock[kind]) {
            continue;
        }
        if (gameHeader.moveRange == 0 && castleLinks[here][c] == 0 && CastleDistance(here, c) > kNearMarket) continue;
        const int value = MarketValue(castle, kind);
        const bool better = direction == commissionBuy ? value < bestValue : value > bestValue;
        if (best == 0 || better) {
            best = c;
            bestValue = value;
        }
    }
    if (best == 0) return;
    // Staying where he stands, he trades at his own market, not at whatever
    // castle an earlier step left selected.
    uiState.selectedCastle = best;
    if (best == here) return;
    a.actionPoints -= kMarketMovePoints;
    a.location = best;
}

// Not yet built: a daimyo's rewards, household, supplies, tea party, visit or training and deposit.
void RunDaimyoPersonalTurn() {}

// Not yet built: ticks the guests a computer host invites to his tea party.
void PickTeaPartyGuests(ListRow*) {}

// Not yet built: carries out the standing order set on the orders screen.
void CarryOutCommission(int) {}

// Not yet built: a corps commander's personal turn, with his commissions.
void RunCorpsCommanderPersonalTurn() {}

// Not yet built: a castle lord's personal turn, with his commissions.
void RunCastleLordPersonalTurn() {}

// Not yet built: a retainer's personal turn, with his own recruiting and commissions.
void RunRetainerPersonalTurn() {}

// Not yet built: a masterless person's personal turn, with his move of residence.
void RunMasterlessPersonalTurn() {}
