#include "ai/war_decision.h"

#include "ai/army_composition.h"
#include "battle/castle_routes.h"
#include "events/castle_taking.h"
#include "kit/kit.h"
#include "shell/int_math.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace {

// What a castle must hold before it sends an army out.
const int kLeastTroops = 8000;
const int kLeastFreeGold = 5000;
const int kLeastRice = 10000;
const int kLeastOrder = 120;  // public order and popular support alike
// Floors of a castle still being developed.
const int kLeastCommerce = 1000;
const int kLeastAgriculture = 2000;
const int kLeastDefence = 1000;
// Action points the acting person needs at home, and in a castle away from it.
const int kLeastPointsAtHome = 20;
const int kLeastPointsAway = 30;

// Candidates within this band of the target's troops (in per cent) are as
// strong as it: friendship and the house's aim decide between them.
const int kWeakerBelow = 85;
const int kStrongerAbove = 115;
// A target this much stronger is attacked only from a castle this large.
const int kDauntingShare = 130;
const int kBoldCastleTroops = 15000;

// The war draw: rand() % 17000 against the threshold.
const int kWarDrawRange = 17000;
const int kThresholdBase = 3000;
const int kPerAmbition = 1000;
const int kPerFriendship = 30;
// COM戦闘率: 0 normal, 1 low, 2 high.
const int kAttackRateLow = 1;
const int kAttackRateHigh = 2;
const int kLowRateCeiling = 3000;
const int kHighRateFloor = 6000;

// The masterless person's seizure.
const int kSeizeLeastAmbition = 7;
const int kSeizeDrawRange = 5000;
const int kSeizePerAmbition = 50;

int Ambition(const Person& p) { return Clamp(p.ambition, 1, 10); }

// The acting house's friendship towards another house (0 for unowned
// castles, whose row the table holds like any other).
int Friendship(int house, int other) {
    return Clamp(houseRelations[HouseOrNone(house)][HouseOrNone(other)].friendship, 0, 200);
}

int Troops(int castle) { return castles[castle].totalTroops > 0 ? castles[castle].totalTroops : 0; }

bool HasRoad(int from, int to) { return castleLinks[from][to] != 0; }

// Whether an owned candidate would replace the target found so far;
// distance is updated when the candidate also takes over the target's
// recorded distance (friendship keeps the previous one).
bool BeatsTarget(int house, int castle, int candidate, int dist, int target, int targetDist,
                 bool& recordDistance) {
    recordDistance = true;
    if (target == 0) return true;
    if (dist > targetDist) return false;
    const bool roadToTarget = HasRoad(castle, target);
    const bool roadToCandidate = HasRoad(castle, candidate);
    if (roadToTarget && !roadToCandidate) return false;
    if (roadToCandidate && !roadToTarget) return true;
    const int q = ComputePercentage(Troops(target), Troops(candidate));
    if (q < kWeakerBelow) return true;
    if (q > kStrongerAbove) return false;
    const int owner = castles[candidate].house;
    const int targetOwner = castles[target].house;
    if (Friendship(house, owner) < Friendship(house, targetOwner)) {
        recordDistance = false;
        return true;
    }
    const int aim = HouseOrNone(houses[house].targetHouse);
    return aim != 0 && owner == aim && targetOwner != aim;
}

bool IsWomanUnderRule(const Person& p) { return gameHeader.noSexDistinction == 0 && p.sex == sexFemale; }

// Administrators, fighters and agents do not raise armies of their own.
bool SeeksCastles(const Person& p) {
    return p.archetype != Archetype::administrator && p.archetype != Archetype::fighter &&
           p.archetype != Archetype::agent;
}

}  // namespace

int IsCastleReadyForWar(int castle, int person) {
    if (!IsCastleOnMap(castle) || PersonOrNobody(person) == 0) return 0;
    const Castle& c = castles[castle];
    const Person& p = persons[person];
    const int points = castle == CastleOrNone(p.homeCastle) ? kLeastPointsAtHome : kLeastPointsAway;
    if (c.policy != policyFree || p.actionPoints < points) return 0;
    if (c.totalTroops < kLeastTroops || c.gold - c.reservedGold < kLeastFreeGold || c.provisions < kLeastRice) return 0;
    if (c.publicOrder < kLeastOrder || c.popularSupport < kLeastOrder) return 0;
    if (c.developmentRoom > 0 &&
        (c.commerce < kLeastCommerce || c.agriculture < kLeastAgriculture || c.defense < kLeastDefence)) {
        return 0;
    }
    return 1;
}

int FindWarTarget(int house, int castle) {
    house = HouseOrNone(house);
    if (house == 0 || !IsCastleOnMap(castle)) return 0;
    int target = 0;
    int targetDist = 0;
    // The castles this army may cross, marked at the first road question.
    int32_t crossed[kRouteVisitedFlags];
    bool marked = false;
    auto reachable = [&](int k) {
        if (!marked) MarkCrossedCastles(house, castle, routeOwnOrTreaty, crossed);
        marked = true;
        return IsCastleReachableThrough(crossed, house, castle, k, routeOwnOrTreaty) == 1;
    };
    for (int k = 1; k <= kLastCastle; ++k) {
        if (k == castle || !IsCastleOnMap(k)) continue;
        const int owner = HouseOrNone(castles[k].house);
        if (owner == house || houseRelations[house][owner].treaty != treatyNone) continue;
        if (owner == 0) {
            if (reachable(k)) return k;
            continue;
        }
        const int dist = ManhattanDistance(castles[castle].mapX, castles[castle].mapY, castles[k].mapX,
                                           castles[k].mapY);
        bool recordDistance = true;
        // The road search is the dear part: asked only of a candidate that
        // would win, which gives the same target as asking every one.
        if (!BeatsTarget(house, castle, k, dist, target, targetDist, recordDistance)) continue;
        if (!reachable(k)) continue;
        target = k;
        if (recordDistance) targetDist = dist;
    }
    return target;
}

int WarDrawThreshold(int ambition, int friendship, int attackRate, int difficulty) {
    int d = Clamp(ambition, 1, 10) * kPerAmbition - Clamp(friendship, 0, 200) * kPerFriendship + kThresholdBase;
    if (attackRate == kAttackRateLow) {
        d /= 3;
        if (d > kLowRateCeiling) d = kLowRateCeiling;
    } else if (attackRate == kAttackRateHigh) {
        d *= 2;
        if (d < kHighRateFloor) d = kHighRateFloor;
    }
    if (difficulty == difficultyBeginner) d /= 2;
    if (difficulty == difficultyAdvanced) d = d * 150 / 100;
    return d;
}

int DrawWarDecision(int target) {
    const int a = PersonOrNobody(uiState.actingPerson);
    if (a == 0 || !IsCastleOnMap(target)) return 0;
    const int house = HouseOrNone(uiState.actingHouse);
    const int d = WarDrawThreshold(Ambition(persons[a]), Friendship(house, castles[target].house),
                                   gameHeader.comAttackRate, gameHeader.difficulty);
    if (KitRand() % kWarDrawRange > d) return 0;
    return ComposeAndLaunchArmy(sortieAttack, sideAttacker, target);
}

void DecideWarAi() {
    const int a = PersonOrNobody(uiState.actingPerson);
    if (a == 0) return;
    // The opening month gives every lord time to settle before the first war.
    if (gameHeader.turnsElapsed < 1 && gameHeader.difficulty != difficultyAdvanced) {
        persons[a].actedThisTurn = 1;
        uiState.mainState = GameState::nextTurn;
        return;
    }
    const int castle = uiState.selectedCastle;
    if (IsCastleReadyForWar(castle, a) == 0) return;
    const int target = FindWarTarget(uiState.actingHouse, castle);
    if (target == 0) return;
    if (ComputePercentage(Troops(castle), Troops(target)) >= kDauntingShare && Troops(castle) < kBoldCastleTroops) {
        return;
    }
    DrawWarDecision(target);
}

void RunRoninTacticsTurn() {
    const int a = PersonOrNobody(uiState.actingPerson);
    if (a == 0) return;
    const Person& p = persons[a];
    const int home = CastleOrNone(p.homeCastle);
    if (home == 0) return;
    uiState.selectedCastle = home;
    if (p.ambition < kSeizeLeastAmbition || !SeeksCastles(p) || !IsCastleOnMap(home)) return;
    const Castle& c = castles[home];
    if (c.totalTroops > 0 || PersonOrNobody(c.lord) != 0 || IsWomanUnderRule(p)) return;
    // The taking marches on the castle where he stands: only his home castle was judged empty.
    if (p.location != home) return;
    if (KitRand() % kSeizeDrawRange >= Ambition(p) * kSeizePerAmbition) return;
    StartCastleTaking();
}
