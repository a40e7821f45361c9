// Covert operations against castles: the agent's score against the castle's
// defence, the loyalty that keeps a lord's man from being turned, the eight
// operations with their outcomes, and the player's screen and scenes.
#pragma once

#include <cstdint>

#include "diplomacy/mission_order.h"

// What a covert order does; the castle commands pass them in this order.
enum CovertOperationKind : int32_t {
    covertRumour = 0,         // "流言": a man comes to doubt his lord
    covertIncitement = 1,     // "扇動": the townsfolk turn against the castle
    covertArson = 2,          // "放火"
    covertWallSabotage = 3,   // "破壊"
    covertRobbery = 4,        // "強奪"
    covertAssassination = 5,  // "暗殺"
    covertDefection = 6,      // "離反": a castle lord breaks away from his house
    covertScouting = 7,       // "偵察"
    covertInfiltration = 99,  // the score only: whether an assassin gets close enough to strike
};
const int kCovertKinds = 8;

// A score that no agent can beat: the person cannot be turned, the castle
// cannot be stirred.
const int kCovertImpossible = 9999;
// What the screen charges for the first five kinds and for the last three.
const int kCovertCostStrike = 300;
const int kCovertCostPlot = 100;
// An agent with fewer action points left cannot be sent again.
const int kCovertAgentPoints = 50;

// The scenes of an operation the player takes part in, installed at start-up
// from the covert screen: the order given to the agent with its line, the
// rumour and the incitement (success and rising 0 or 1), the defection talk
// (the score to use: the player's own answer, 100 yes or 0 no, when he is the
// one turned, else the score), the night raid and the assassin's approach. A
// scene not installed is not shown, and the score stands.
struct CovertScenes {
    void (*order)(const CovertOrder& order, int line);
    void (*rumour)(const CovertOrder& order, int success);
    void (*incitement)(const CovertOrder& order, int success, int rising);
    int (*defection)(const CovertOrder& order, int score);
    void (*nightRaid)(const CovertOrder& order, int kind);
    void (*assassination)(const CovertOrder& order, int kind);
};
void SetCovertScenes(const CovertScenes& scenes);

// covert.cpp
// The agent's chance against the target: above 0 succeeds, and the size says
// how well. Reads the world only. kind is a CovertOperationKind, 99 included;
// a scouting score is the number of months the castle will be known.
int ComputeCovertOperationScore(const CovertOrder& order, int kind);
// How firmly the person holds to his lord: the higher, the harder to turn;
// kCovertImpossible when he cannot be turned at all. Reads the world only.
int ComputeLoyaltyScore(int person);
// The castle an order strikes: the target person's place when he is set, else
// its target castle; 0 when neither names a castle on the map.
int GetCovertTargetCastle(const CovertOrder& order);
// Carries out the order for uiState.actingPerson, paid from
// uiState.selectedCastle or his purse: the kind's outcome, the agent's action
// points, the cost and the victim house's cooling towards the sender. Clears
// the fields the player must choose again.
void ExecuteCovertOperation(CovertOrder& order, int kind);
// The eight outcomes, each also called by ExecuteCovertOperation; kind is the
// order's kind.
void ResolveRumour(CovertOrder& order, int kind);
void ResolveIncitement(CovertOrder& order, int kind);
void ResolveArson(CovertOrder& order, int kind);
void ResolveWallSabotage(CovertOrder& order, int kind);
void ResolveRobbery(CovertOrder& order, int kind);
void ResolveAssassination(CovertOrder& order, int kind);
void ResolveDefectionInstigation(CovertOrder& order, int kind);
void ResolveScouting(CovertOrder& order, int kind);
// 1 when the kind may strike the castle from castle from: another house's
// (scouting also an unowned one), in plot range (scouting anywhere), and
// for a defection held by a lord who is no daimyo.
int IsCovertTargetCastle(int from, int castle, int kind);
// 1 when the person in play stands at the castle as a man of its owner and
// may be aimed at: anyone but a daimyo for a rumour, anyone for the rest.
int IsCovertTargetPerson(int castle, int person, int kind);
// 1 when the player's person takes part in the operation, so its scenes play.
int IsPlayerInCovertOperation(const CovertOrder& order, int kind);

// covert_screen.cpp
// The player's covert operation of one kind from uiState.selectedCastle.
void RunCovertOperationScreen(int kind);
// The persons who may be sent from the selected castle; the pick, 0 when none.
int ListCovertAgents(int kind);
// A castle the kind may strike from the selected castle, 0 when none.
int ChooseCovertTargetCastle(int kind);
// A person of the castle's owner standing there, 0 when none.
int ChooseCovertTargetPerson(int castle, int kind);
// The staff officer's word on the order's chance.
void ShowStaffCovertForecast(const CovertOrder& order, int kind);
// The order scene of the acting person sending the agent with the line.
void ShowCovertOrderScene(const CovertOrder& order, int line);
// The agent's night raid: arson, wall sabotage or robbery.
void ShowNightRaidScene(const CovertOrder& order, int kind);
// The assassin's approach; the strike follows when he gets through.
void ShowAssassinationScene(const CovertOrder& order, int kind);
void ShowAssassinationOutcome(const CovertOrder& order, int kind);
// The agent's rumour, incitement and defection talks.
void ShowRumourScene(const CovertOrder& order, int success);
void ShowIncitementScene(const CovertOrder& order, int success, int rising);
// The defection talk; the player's own answer when he is the one turned:
// returns the score to use (100 yes, 0 no), else score.
int ShowDefectionScene(const CovertOrder& order, int score);
