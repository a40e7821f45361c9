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
