/*
 * Fills and checks the request boards of the castles. GenerateCastleRequests clears a castle's
 * posted slots and, with a one-in-five roll for each slot, hands it to one of five generators.
 * Each generator writes the kind, target, reward gold and fame, action cost and level, or leaves
 * the slot blank when its draws find nothing. Escort destinations come from
 * PickRequestTargetCastle, which tests reachability by walking hop by hop through NextHopTowards.
 * ClampCastleRequests runs over every board, empties any request whose kind or target is out of
 * range and holds the rest of its numbers in bounds.
 */
#include "world/castle_requests.h"

#include <cstdint>

#include "kit/kit.h"
#include "shell/int_math.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/world_queries.h"

// One board per castle slot. GenerateCastleRequests refills only the first kPostedRequests slots,
// while ClampCastleRequests checks every slot.
CastleRequest castleRequests[kCastleSlots][kCastleRequestSlots];

namespace {

// Gangs to drive off: a roll of rand() % 1000 at most the threshold accepts
// the foe set (SpecialPersonKind, 0 none). Draw 7 has no gang.
struct GangRow {
    // The higher the threshold, the more often the gang is accepted: 500 passes about half the
    // rolls, 50 about one in twenty.
    int32_t threshold;
    int32_t foes[4];
    int32_t level;
    // The reward gold is this base plus 0 to 100.
    int32_t goldBase;
    int32_t fame;
};
const int kGangDraws = 12;
const int kNoGang = 7;
const GangRow kGangs[kGangDraws] = {
    {500, {specialBandit, specialBandit, specialBandit, 0}, 1, 250, 25},
    {300, {specialBanditChief, specialBandit, specialBandit, 0}, 2, 400, 35},
    {300, {specialOutlawSamurai, specialBandit, specialBandit, 0}, 2, 300, 30},
    {200, {specialRaider, specialRaider, 0, 0}, 2, 450, 32},
    {150, {specialApostateMonk, specialBandit, specialBandit, 0}, 3, 500, 40},
    {150, {specialChieftain, specialBandit, specialBandit, 0}, 4, 750, 45},
    {100, {specialChieftain, specialRaider, specialRaider, 0}, 5, 900, 50},
    {0, {0, 0, 0, 0}, 0, 0, 0},
    {150, {specialOutlawSamurai, specialOutlawSamurai, 0, 0}, 2, 400, 35},
    {500, {specialBandit, specialBandit, specialBandit, specialBandit}, 1, 300, 25},
    {300, {specialBanditChief, specialBandit, specialBandit, specialBandit}, 3, 450, 37},
    {50, {specialOgre, 0, 0, 0}, 7, 1500, 65},
};

// Goods to hand over: amount drawn as base + rand() % spread, valued by the
// hundred at the usual market price.
struct GoodsRow {
    int32_t amountBase;
    int32_t amountSpread;
    int32_t pricePerHundred;
};
const GoodsRow kGoods[3] = {
    {1000, 2001, 50},  // "兵糧"
    {300, 701, 300},   // "軍馬"
    {150, 351, 600},   // "鉄砲"
};

const int kRequestActionCostExtermination = 50;
const int kRequestFame = 10;
// One hop of a journey: along a road, or overland below this distance.
const int kHopDistance = 180;
// A destination that needs more hops than this counts as unreachable.
const int kMostHops = 19;

bool IsPostingCastle(int castle) {
    return castle > 0 && IsValidCastleId(castle);
}

bool IsOneHop(int from, int to) {
    return castleLinks[from][to] > 0 || CastleDistance(from, to) < kHopDistance;
}

}  // namespace

void GenerateCastleRequests(int castle) {
    if (!IsPostingCastle(castle)) return;
    for (int slot = 0; slot < kPostedRequests; ++slot) {
        CastleRequest& r = castleRequests[castle][slot];
        // reserved10 and reserved11 are carried over and every other field returns to zero, so a
        // generator that gives up leaves its slot blank.
        CastleRequest cleared{};
        cleared.reserved10 = r.reserved10;
        cleared.reserved11 = r.reserved11;
        r = cleared;
    }
    for (int slot = 0; slot < kPostedRequests; ++slot) {
        // The roll 0..499 divided by 100 gives 0 to 4, each about a fifth of the time; 4 goes to
        // delivery.
        switch (KitRand() % 500 / 100) {
            case 0: GenerateExterminationRequest(castle, slot); break;
            case 1: GenerateSearchRequest(castle, slot); break;
            case 2: GenerateEscortRequest(castle, slot); break;
            case 3: GenerateGoodsRequest(castle, slot); break;
            default: GenerateDeliveryRequest(castle, slot); break;
        }
    }
}

void GenerateExterminationRequest(int castle, int slot) {
    if (!IsPostingCastle(castle) || !IsValidCastleRequestSlot(slot)) return;
    CastleRequest& r = castleRequests[castle][slot];
    // Many gangs roam the land; the last one to be heard of is the one posted.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The draw runs 0 to 11, one index into kGangs.
        int draw = KitRand() % 1200 / 100;
        if (draw == kNoGang) continue;
        const GangRow& gang = kGangs[draw];
        if (KitRand() % 1000 > gang.threshold) continue;
        r.target = gang.foes[0];
        r.target2 = gang.foes[1];
        r.target3 = gang.foes[2];
        r.target4 = gang.foes[3];
        r.level = gang.level;
        r.rewardFame = gang.fame;
        r.rewardGold = gang.goldBase + KitRand() % 101;
    }
    // When no draw was accepted, a freshly cleared slot still has target 0 and is left without a
    // kind.
    if (r.target <= 0) return;
    r.kind = requestExtermination;
    r.actionCost = kRequestActionCostExtermination;
    r.originCastle = castle;
}

void GenerateSearchRequest(int castle, int slot) {
    if (!IsPostingCastle(castle) || !IsValidCastleRequestSlot(slot)) return;
    for (int attempt = 0; attempt < 300; ++attempt) {
        // Draws item ids 0 to 199. If all 300 draws are rejected, nothing is written.
        int item = KitRand() % 2000 / 10;
        const ItemDef& def = itemDefs[item];
        if (def.kind == itemMedicine || def.grade <= 0 || def.unique != 0) continue;
        CastleRequest& r = castleRequests[castle][slot];
        r.kind = requestSearch;
        // Paid a fifth above the price; a price may be large.
        const int64_t reward = int64_t{def.price} * 120 / 100 + 300;
        r.rewardGold = reward > INT32_MAX ? INT32_MAX : static_cast<int32_t>(reward);
        r.actionCost = 0;
        r.originCastle = castle;
        r.target = item;
        r.rewardFame = kRequestFame;
        r.level = 1;
        return;
    }
}

void GenerateEscortRequest(int castle, int slot) {
    if (!IsPostingCastle(castle) || !IsValidCastleRequestSlot(slot)) return;
    int destination = PickRequestTargetCastle(castle);
    // With no reachable destination the slot is left untouched.
    if (destination == 0) return;
    int distance = CastleDistance(castle, destination);
    CastleRequest& r = castleRequests[castle][slot];
    r.kind = requestEscort;
    // For example, a distance of 360 gives 280 gold, an action cost of 40 and level 4.
    r.rewardGold = distance / 2 + 100;
    r.actionCost = distance / 18 + 20;
    r.originCastle = castle;
    r.target = destination;
    r.rewardFame = kRequestFame;
    r.level = distance / 100 + 1;
}

void GenerateGoodsRequest(int castle, int slot) {
    if (!IsPostingCastle(castle) || !IsValidCastleRequestSlot(slot)) return;
    int goods = KitRand() % 300 / 100;
    const GoodsRow& row = kGoods[goods];
    int32_t amount = KitRand() % row.amountSpread + row.amountBase;
    // Only whole hundreds are paid. For example, 1550 rice counts as 15 hundreds, worth 750, and a
    // markup of 107 makes the reward 802.
    int32_t value = (amount / 100) * row.pricePerHundred;
    int32_t markup = KitRand() % 6 + 105;
    CastleRequest& r = castleRequests[castle][slot];
    r.kind = requestGoods;
    r.rewardGold = value * markup / 100;
    r.actionCost = 0;
    r.originCastle = castle;
    r.target = goods;
    r.target2 = amount;
    r.rewardFame = kRequestFame;
    r.level = 1;
}

void GenerateDeliveryRequest(int castle, int slot) {
    if (!IsPostingCastle(castle) || !IsValidCastleRequestSlot(slot)) return;
    int addressee = 0;
    // Draws persons 1 to 1979. Each acceptable draw replaces the one before, so the last
    // acceptable one of the 1000 is chosen.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        int candidate = KitRand() % 1979 + 1;
        const Person& p = persons[candidate];
        if (p.state != personActive || p.injury == injuryDead) continue;
        if (candidate == gameHeader.playerPerson || p.location == castle) continue;
        // A location outside the castle table is nowhere a letter can be carried.
        if (!IsValidCastleId(p.location)) continue;
        addressee = candidate;
    }
    if (addressee == 0) return;

    const Person& p = persons[addressee];
    int distance = CastleDistance(castle, p.location);
    CastleRequest& r = castleRequests[castle][slot];
    r.kind = requestDelivery;
    // For example, a distance of 400 and a status of 2 give 150 × 120 / 100 = 180 gold.
    r.rewardGold = (distance / 4 + 50) * (p.status * 10 + 100) / 100;
    r.actionCost = 0;
    r.originCastle = castle;
    r.target = addressee;
    r.target2 = 0;
    r.rewardFame = kRequestFame;
    r.level = 1;
    // A lord's enemies may lie in wait for whoever brings him news.
    if (p.status >= statusCastleLord && KitRand() % 500 >= 250) {
        r.target2 = 1;
        r.rewardGold += 500;
    }
}

int PickRequestTargetCastle(int origin) {
    if (!IsValidCastleId(origin)) return 0;
    int destination = 0;
    // Draws castle ids 0 to 349 until one is on the map and is not the origin.
    for (int attempt = 0; attempt < 500 && destination == 0; ++attempt) {
        int drawn = KitRand() % 3500 / 10;
        if (IsCastleOnMap(drawn) && drawn != origin) destination = drawn;
    }
    if (destination == 0) return 0;

    int here = origin;
    // Walks greedily toward the destination. The hop limit also ends a walk that turns back
    // between two castles.
    for (int hop = 0; hop < kMostHops; ++hop) {
        const int next = NextHopTowards(here, destination);
        if (next == destination) return destination;
        if (next == 0) return 0;
        here = next;
    }
    return 0;
}

int NextHopTowards(int here, int destination) {
    if (!IsValidCastleId(here) || !IsValidCastleId(destination)) return 0;
    int next = 0;
    int nextDistance = 0;
    // Any castle one hop away may be the next step; the destination is taken at once. Otherwise
    // the castle nearest the destination wins, and on a tie the lower id is kept, since the
    // comparison is strict.
    for (int k = 1; k <= kLastCastle; ++k) {
        if (k == here || !IsCastleOnMap(k) || !IsOneHop(here, k)) continue;
        if (k == destination) return destination;
        const int distance = CastleDistance(k, destination);
        if (next == 0 || distance < nextDistance) {
            next = k;
            nextDistance = distance;
        }
    }
    return next;
}

namespace {

// The gangs a request may name: bandits to chieftain, and the ogre.
bool IsFoeKind(int32_t kind) { return (kind >= specialBandit && kind <= specialChieftain) || kind == specialOgre; }
// A 0 marks an empty place among the foes.
bool IsFoeOrNone(int32_t kind) { return kind == 0 || IsFoeKind(kind); }

// The target a request of its kind names, as the job board and the tavern read it.
bool NamesItsTarget(const CastleRequest& r) {
    switch (r.kind) {
    case requestExtermination:
        // The first foe must be a gang kind, and each later place a gang kind or empty.
        return IsFoeKind(r.target) && IsFoeOrNone(r.target2) && IsFoeOrNone(r.target3) && IsFoeOrNone(r.target4);
    case requestSearch: return r.target > 0 && IsValidItemId(r.target);
    case requestEscort: return r.target > 0 && IsValidCastleId(r.target);
    // The target is an index into kGoods and target2 the amount.
    case requestGoods: return r.target >= 0 && r.target < 3 && r.target2 >= 0;
    // target2 can only be 0 or 1, the flag set for a lord's addressee.
    case requestDelivery: return r.target > 0 && IsValidPersonId(r.target) && (r.target2 == 0 || r.target2 == 1);
    default: return true;
    }
}

}  // namespace

void ClampCastleRequests() {
    for (auto& board : castleRequests) {
        for (CastleRequest& r : board) {
            // A request with a bad kind or target is emptied, keeping its reserved words, like the
            // clearing in GenerateCastleRequests.
            if (r.kind < requestEmpty || r.kind > requestDelivery || !NamesItsTarget(r)) {
                CastleRequest cleared{};
                cleared.reserved10 = r.reserved10;
                cleared.reserved11 = r.reserved11;
                r = cleared;
                continue;
            }
            if (!IsValidCastleId(r.originCastle)) r.originCastle = 0;
            // A request that passes keeps its kind and target, and its numbers are held to these
            // ranges.
            r.rewardGold = Clamp(r.rewardGold, 0, 99999999);
            r.actionCost = Clamp(r.actionCost, 0, 400);
            r.rewardFame = Clamp(r.rewardFame, 0, 10000);
            r.level = Clamp(r.level, 0, 99);
            if (r.kind == requestGoods) r.target2 = Clamp(r.target2, 0, 99999999);
        }
    }
}
