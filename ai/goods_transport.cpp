#include "ai/goods_transport.h"

#include "ai/recruitment_appointments.h"
#include "domestic/transport.h"
#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

const int kSurplusRounds = 10;
const int kShipmentsPerSend = 5;
// Below this a load of anything but cannons and ships is not worth the road.
const int kSmallestLoad = 1000;
// An unthreatened castle with this many soldiers needs no more.
const int kEnoughSoldiers = 5000;
// A castle asks for a good while it holds less than this, and is supplied up to it.
const int kSupplyLevel = 5000;
// What a castle asks for, in the order it asks.
const int kRequestedGoods[] = {transportGold, transportRice, transportSoldiers};

// One row of the surplus table: the good, and for a castle under policy
// transport and under any other policy the stock above which it sends and
// the stock it keeps (-1: never sends it).
struct SurplusRule {
    int good;
    int transportOver;
    int otherOver;
};

// Gold and rice are tested against what the castle can spare (gold outside
// the magistrates' budgets, rice as it will stand at the harvest); the
// others against the stock. The line is also what the castle means to keep:
// its shipments stop once it holds that much or less.
const SurplusRule kSurplusRules[] = {
    {transportGold, 10000, 20000},    {transportRice, 15000, 30000},   {transportHorses, 0, 12000},
    {transportGuns, 0, 12000},        {transportCannons, 0, 10},       {transportWarships, 0, 10},
    {transportIronShips, 0, 10},      {transportSoldiers, 6000, -1},
};

// Horses, guns, cannons and ships: arms, sent only where the enemy is near.
bool IsArmsGood(int good) { return good >= transportHorses; }

bool CountsInSmallLoads(int good) { return good >= transportCannons; }

int Stock(int castle, int good) { return GetTransportStock(castle, good); }

// The castle of the house the selected castle sends the good to, 0 none.
// A threatened castle (an enemy linked by road) is preferred to any other
// once one is found; the one holding least of the good wins, the earlier on ties.
int PickNeediestCastle(int source, int good) {
    const int house = uiState.actingHouse;
    const bool fromTransportCastle = castles[source].policy == policyTransport;
    const int sourceStock = Stock(source, good);
    int destination = 0;
    bool threatenedTaken = false;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (c == source || !IsCastleOnMap(c) || house <= 0 || castles[c].house != house) continue;
        const int stock = Stock(c, good);
        // Only a castle holding less than the choice so far may replace it:
        // asked first, it spares the search for enemies around the others.
        if (destination != 0 && stock >= Stock(destination, good)) continue;
        if (!fromTransportCastle && stock >= sourceStock) continue;
        const bool threatened = IsEnemyCastleNear(c, enemyByRoad) == 1;
        if (fromTransportCastle && !threatened) continue;
        if (!threatened) {
            if (threatenedTaken || IsArmsGood(good)) continue;
            if (good == transportSoldiers && stock >= kEnoughSoldiers) continue;
        }
        destination = c;
        threatenedTaken = threatenedTaken || threatened;
    }
    return destination;
}

}  // namespace

void TransportSurplusAi() {
    const int source = uiState.selectedCastle;
    if (!IsCastleOnMap(source)) return;
    for (int round = 0; round < kSurplusRounds; ++round) {
        const Castle& c = castles[source];
        const bool transportCastle = c.policy == policyTransport;
        const int riceAtHarvest = ProjectCastleRiceAtHarvest(source);
        int shipments = 0;
        for (const SurplusRule& rule : kSurplusRules) {
            const int over = transportCastle ? rule.transportOver : rule.otherOver;
            if (over < 0) continue;
            int spare = Stock(source, rule.good);
            if (rule.good == transportGold) spare -= c.reservedGold;
            if (rule.good == transportRice) spare = riceAtHarvest;
            if (spare > over) shipments += SendTransport(rule.good, over);
        }
        if (shipments == 0) return;
    }
}

int SendTransport(int good, int keep) {
    const int source = uiState.selectedCastle;
    if (!IsCastleOnMap(source) || good < 0 || good >= kTransportGoods) return 0;
    // Goods leave only a castle of the house they are sent within.
    if (uiState.actingHouse <= 0 || castles[source].house != uiState.actingHouse) return 0;
    const int destination = PickNeediestCastle(source, good);
    if (destination == 0) return 0;
    const bool fromTransportCastle = castles[source].policy == policyTransport;
    int shipments = 0;
    TransportOrder order;
    for (int n = 0; n < kShipmentsPerSend; ++n) {
        uiState.secondCastle = destination;
        LoadTransportStocks(&order);
        const int stock = order.sourceAfter[good];
        const int amount = stock / 10;
        if (amount == 0 || (amount < kSmallestLoad && !CountsInSmallLoads(good))) break;
        order.sourceAfter[good] = stock - amount;
        order.destinationAfter[good] += amount;
        TransportGoods(&order);
        const int left = Stock(source, good);
        ++shipments;
        if (!fromTransportCastle && left <= Stock(destination, good)) break;
        if (left <= keep) break;
    }
    return shipments;
}

void RequestSuppliesAi() {
    const int acting = uiState.actingPerson;
    if (!IsValidPersonId(acting)) return;
    const int house = HouseOrNone(persons[acting].house);
    if (house == 0) return;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c) || castles[c].house != house || castles[c].policy == policyTransport) continue;
        for (int good : kRequestedGoods) {
            if (Stock(c, good) < kSupplyLevel) RequestSupplyForCastle(c, good);
        }
    }
}

int RequestSupplyForCastle(int castle, int good) {
    if (!IsCastleOnMap(castle) || (good != transportGold && good != transportRice && good != transportSoldiers)) {
        return 0;
    }
    if (IsEnemyCastleNear(castle, enemyByRoadOrMarch) == 0) return 0;
    return SupplyCastle(castle, good, kSupplyLevel);
}
