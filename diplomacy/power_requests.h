// Requests to local powers: gifts, mediation, propaganda, trade, attacks,
// supplies, plots, defamation and plunder, paid for with the house's
// contribution to the power.
#pragma once

#include <cstdint>

#include "diplomacy/mission_order.h"

// What the envoy asks of the power; "内容". Value 2 is never used.
enum PowerRequestKind : int32_t {
    powerRequestGift = 0,        // "贈物"
    powerRequestMediation = 1,   // "調停"
    powerRequestPropaganda = 3,  // "宣伝"
    powerRequestTrade = 4,       // "貿易"
    powerRequestAttack = 5,      // "攻撃"
    powerRequestSupplies = 6,    // "物資"
    powerRequestPlot = 7,        // "調略"
    powerRequestDefamation = 8,  // "悪評"
    powerRequestPlunder = 9,     // "略奪"
};
const int kPowerRequestKinds = 10;
// Outweighs any envoy: the request cannot succeed.
const int kPowerRequestImpossible = 9999;
// What the acting person needs in hand to send an envoy at all.
const int kPowerRequestActionPoints = 10;
// The castle's fee for a trade voyage.
const int kTradeVoyageFee = 10000;

// power_requests.cpp
// 1 when the kind is one a request may carry (0..9 but 2).
int IsPowerRequestKind(int kind);
// 1 when the kind needs a second target: a house or a castle.
int NeedsSecondTarget(int kind);
// 1 when a power of that PowerKind takes requests of that kind.
int IsRequestOffered(int powerKind, int requestKind);
// The requests a power of that kind takes, in the pop-up's order; returns their count (at most 5).
int ListOfferedRequests(int powerKind, int32_t* kinds);
// The power's castle lies within reach of the castle: always for the court or
// under the open range rule, else by road, by ownership or within 180 map units.
int IsPowerWithinRange(int power, int castle, int house);
// 1 when a mediation with the other house may be asked: no treaty of any kind
// and a friendship below 50.
int IsMediationTarget(int house, int other);
// 1 when the power may be sent against the castle for that kind.
int IsPowerTargetCastle(int power, int castle, int house, int kind);
// The contribution a favour costs the house; one that has given too little
// pays the shortfall's half in friendship instead, at most 50.
void ChargePowerContribution(int house, int power, int charge);
// Above 0 when the power accepts; no draw, no change to any table.
int ComputePowerRequestScore(const PowerRequestOrder& order);
// The line the power's representative agrees to a favour with; his refusal
// is the line after it.
int PowerAcceptLine(int power);
// The whole request: the scene when the player takes part, the outcome, the
// gift's gold, the envoy trained, charged and paid; clears the envoy when he is spent.
void ExecutePowerRequest(PowerRequestOrder& order);
int ResolvePowerGift(PowerRequestOrder& order);
int ResolveCourtMediation(PowerRequestOrder& order);
int ResolvePowerPropaganda(PowerRequestOrder& order);
int ResolvePowerAttack(PowerRequestOrder& order);
int ResolvePowerSupplies(PowerRequestOrder& order);
int ResolvePowerPlot(PowerRequestOrder& order);
int ResolvePowerDefamation(PowerRequestOrder& order);
int ResolvePowerPlunder(PowerRequestOrder& order);
// The power speaks for (mode 0) or against (mode 1) the house among the castles
// and powers near its own castle.
void ApplyPropagandaOrDefamation(int power, int house, int mode);
// The scenes of a request the player takes part in, played from the talk
// scenes: the envoy sent and arriving, the envoy and the power's
// representative facing each other, the request and its answer (refusal a
// line or -1 for the generic one), the end of the scene.
void PlayPowerEnvoyArrival(const PowerRequestOrder& order, int acting);
void StagePowerEnvoyScene(const PowerRequestOrder& order);
void PlayPowerRequestLines(const PowerRequestOrder& order, int requestLine, int acceptLine, int refuseLine, int score);
void EndPowerEnvoyScene();

// trade_ships.cpp
// The pirates send a ship abroad for the acting person.
int ResolvePowerTrade(PowerRequestOrder& order);

// power_requests_screen.cpp
void RunPowerRequestScreen();
// The power picked in the list, 0 none.
int ListPowersForRequest();
// The house picked for mediation (mode 0) or defamation (mode 1), 0 none.
int ListHousesForPowerRequest(int mode);
// The castle picked on the map as the order's target, 0 none.
int PickPowerRequestCastle(const PowerRequestOrder& order);
// The staff officer says whether the request will succeed (not always right).
void ForecastPowerRequest(const PowerRequestOrder& order);
