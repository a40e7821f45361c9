#include "strategy/move_command.h"

#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace {

// Map units a tenth of an action point carries a man: a rider goes twice as far.
const int kFootDivisor = 180;
const int kRiderDivisor = 360;
// "移動範囲" 全城: every castle the roads reach, at a fixed fare.
const int kAnyCastleCharge = 10;
const int kAnyCastleRiderCharge = 5;
const int kMinimumCharge = 5;

}  // namespace

int ComputeRoadCost(int from, int to, int rider) {
    const Castle& a = castles[from];
    const Castle& b = castles[to];
    return ManhattanDistance(a.mapX, a.mapY, b.mapX, b.mapY) * 10 / (rider == 1 ? kRiderDivisor : kFootDivisor);
}

int ComputeMoveCharge(int from, int to, int rider) {
    int charge;
    if (gameHeader.moveRange == 1) {
        charge = rider == 1 ? kAnyCastleRiderCharge : kAnyCastleCharge;
    } else {
        charge = ComputeRoadCost(from, to, rider);
    }
    return charge < kMinimumCharge ? kMinimumCharge : charge;
}

void MoveToCastle(int person, int from, int to, int rider) {
    Person& p = persons[person];
    // A long road may cost more than he has left: he arrives in debt, and
    // the next clamp of his record brings him to 0.
    p.actionPoints -= ComputeMoveCharge(from, to, rider);
    p.location = to;
}
