// The tavern job board: the requests (依頼) every castle posts. A world table,
// saved and loaded whole.
#pragma once

#include <cstdint>

#include "world/castle.h"

// Per castle: slots 0 to 2 are the posted requests, 3 a private escort offer
// while it runs, 4 and 5 are never used.
const int kCastleRequestSlots = 6;
const int kPostedRequests = 3;
const int kPrivateEscortSlot = 3;

// The job board's label of each kind.
enum RequestKind : int32_t {
    requestEmpty = 0,
    requestExtermination = 1,  // "退治"
    requestSearch = 2,         // "探物"
    requestEscort = 3,         // "護衛"
    requestGoods = 4,          // "物資"
    requestDelivery = 5,       // "宅配"
};

// What target and target2 mean depends on the kind.
struct CastleRequest {
    int32_t kind;          // RequestKind
    int32_t rewardGold;    // gold paid on completion
    int32_t actionCost;    // action points charged on completion; fewer and the board disables it
    int32_t originCastle;  // castle id that posted it
    int32_t target;        // first foe (temporary person kind), item id, destination castle id, goods kind 0 "兵糧" 1 "軍馬" 2 "鉄砲", or addressee person id
    int32_t target2;       // extermination: second foe, 0 none; goods: amount; delivery: 1 = an ambush waits
    int32_t target3;       // extermination: third foe, 0 none
    int32_t target4;       // extermination: fourth foe, 0 none
    int32_t rewardFame;    // fame on completion; half of it also goes to martial merit
    int32_t level;         // extermination 1..7 (public order and support gained); escort distance / 100 + 1; else 1
    int32_t reserved10;
    int32_t reserved11;
};
static_assert(sizeof(CastleRequest) == 48, "CastleRequest is a file layout");

// One row per castle id, 0 the placeholder; checked with IsValidCastleId.
extern CastleRequest castleRequests[kCastleSlots][kCastleRequestSlots];
static_assert(sizeof(castleRequests) == 101376, "castleRequests is the save file's image");

inline bool IsValidCastleRequestSlot(int slot) { return slot >= 0 && slot < kCastleRequestSlots; }

// castle_requests.cpp
// Posts new requests on the castle's board: clears slots 0 to 2 and draws a
// kind for each, whose generator fills it or leaves it empty. The private
// escort slot and the unused slots are left alone.
void GenerateCastleRequests(int castle);
// The kinds' generators: each fills the castle's given slot or leaves it as it is.
// A gang to drive off, the last of 100 tries at the foe sets standing.
void GenerateExterminationRequest(int castle, int slot);
// An item to find: the first of 300 draws that is a real item, not medicine,
// not a single piece.
void GenerateSearchRequest(int castle, int slot);
// A merchant to escort to a castle the road leads to; paid by the distance.
void GenerateEscortRequest(int castle, int slot);
// Rice, horses or guns to hand over, paid a little above their market value.
void GenerateGoodsRequest(int castle, int slot);
// A letter to a person in play standing elsewhere; an ambush may wait for the
// carrier at a castle lord's or higher's castle.
void GenerateDeliveryRequest(int castle, int slot);
// A castle other than origin, drawn at random, that a walk along roads and
// short stretches (under 180 map units) reaches in at most 19 hops, always
// stepping to the neighbour nearest to it; 0 when the draw or the walk fails.
int PickRequestTargetCastle(int origin);
// One hop of a journey from here towards destination: the destination itself
// when it is one hop away, else the neighbour nearest to it (lowest id on a
// tie); 0 when here has no neighbour or an id is outside the table.
int NextHopTowards(int here, int destination);
// After a load: a request of no known kind, or whose target is not what its
// kind names, is taken off the board; its amounts are held to their bounds.
void ClampCastleRequests();
