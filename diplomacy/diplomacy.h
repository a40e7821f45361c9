// Diplomacy between houses: the missions of gift, alliance, vassalage,
// submission demand, marriage and aid, and the breaking of a pact.
#pragma once

#include <cstdint>

#include "diplomacy/mission_order.h"
#include "world/list_row.h"

// What the envoy goes to do; castle commands 11 to 17 in this order.
enum DiplomacyKind : int32_t {
    diplomacyGift = 0,           // "音物"
    diplomacyAlliance = 1,       // "同盟"
    diplomacyVassalage = 2,      // "従属": we ask to become the other house's vassal
    diplomacySubmission = 3,     // "勧告": the other house shall become ours
    diplomacyMarriage = 4,       // "婚姻"
    diplomacyAid = 5,            // "援助"
    diplomacyBreakPact = 6,      // "破棄"
    diplomacyPowerRequest = 7,   // a request to a local power, as the voice counts it
};

// A score no offer can outweigh.
const int kDiplomacyImpossible = 9999;
// A grudge of the other head against ours.
const int kDiplomacyGrudge = 99999;

// A pair of scenario daimyo who never bow to each other.
const int kProudDemander = 3;
const int kProudNeighbour = 62;

// The player's answer when another house's envoy brings him its proposal:
// 1 "受諾", 0 "拒否". The question is installed at start-up; with none
// installed the proposal is refused.
typedef int (*ProposalQuestion)(const DiplomacyOrder& order, int kind);
void SetProposalQuestion(ProposalQuestion question);

// diplomacy.cpp
// What an envoy's politics and gifts of persuasion bring to any mission.
int ComputeEnvoyPersuasion(int person);
// The person who receives an envoy at the castle: its lord, else its corps
// commander, else the head of the house; 0 when none of them is a person.
int GetMissionReceiver(int targetCastle, int targetHouse);
// 1 when the acting person, the envoy or agent, or the receiver or target
// person is the player's person: then scenes play and the player answers.
int IsMissionInvolvingPlayer(int acting, int envoy, int receiver);
// 1 when the person may be sent on a mission from the castle by the acting
// person of the house: he stands there, serves that house, is alive, and is
// the acting person's own man (or the castle lord's when the acting person
// holds a castle or more; at a castle without a lord, the house's head).
int IsEnvoyCandidate(int person, int castle, int house, int acting);
// The envoy's or agent's 50 action points and the acting person's share;
// the nameless person 0 spends none, only the one who sent him.
void SpendMissionActionPoints(int doer, int castle, int cost);

// Positive when the other house accepts; no draw, no change to any table.
int ComputeDiplomacySuccessScore(const DiplomacyOrder& order, int kind);
// 1 when the acting person must spend voice (発言力) to have his house send
// the mission: not a daimyo, not a computer person, not a lord asking aid.
int IsVoiceAsked(int kind);
// The voice the proposal costs him; kind 7 is a request to a local power.
int ComputeVoiceCost(int kind, int target);
// He spends that voice on the proposal.
void PayVoiceCost(int kind, int target);
// The castle an envoy to the house visits: where its head stands, or his
// home castle while he stands in a castle not his house's; 0 without a head.
int GetDiplomacyTargetCastle(int house);
// 1 while the order may not be sent yet.
int IsDiplomacyOrderIncomplete(const DiplomacyOrder& order, int kind);
// Fills rows (kPersonListRows of them, cleared first) with the unmarried
// kin of the house's head of that sex who serve him at his castle, of age 9
// or more, and returns the last list page.
int ListMarriageCandidates(int house, ListRow* rows, int sex);

// The whole mission: the envoy's scenes when the player takes part (his own
// answer through the proposal question when he receives the envoy), the
// outcome, the goods moved, the envoy paid and trained. Clears what must be
// chosen again after a success, and the envoy when he is spent.
void ExecuteDiplomacyMission(DiplomacyOrder& order, int kind);
int ResolveGiftMission(DiplomacyOrder& order, int kind);
int ResolveAllianceMission(DiplomacyOrder& order, int kind);
int ResolveVassalageRequest(DiplomacyOrder& order, int kind);
int ResolveSubmissionDemand(DiplomacyOrder& order, int kind);
int ResolveMarriageMission(DiplomacyOrder& order, int kind);
int ResolveAidRequest(DiplomacyOrder& order, int kind);
// The own house ends its treaty with the target house, and the target's
// vassals theirs with it; a marriage between them makes it dearer in fame.
void BreakPact(DiplomacyOrder& order, int kind);
// The vassal house becomes the liege's vassal, or, when it is one already,
// is absorbed: its head serves the liege and its castles and men pass over.
void SubordinateHouse(int liege, int vassal);

// diplomacy_screen.cpp
void RunDiplomacyScreen(int kind);
// The acting person's window, the castle's gold and rice, and the envoy's
// window ("何某" for the nameless one) under a mission screen's command column.
void DrawMissionSideWindows(int acting, int castle, int envoy);
// A house row of the mission screens' house lists: house h with the treaty,
// marriage and friendship of the own house towards it (no values without an
// own house).
void FillMissionHouseRow(ListRow& row, int ownHouse, int h);
// The person picked from those who may go from the selected castle, 0 none.
int ListEnvoyCandidates();
// The staff officer says whether the order will succeed (not always right).
void ShowStaffDiplomacyForecast(const DiplomacyOrder& order, int kind);
// The acting person spends his voice on the proposal: 1 when it may go.
int ConfirmVoiceCost(int kind, int target);
int ChooseDiplomacyTargetHouse(int ownHouse, int kind);
int ChooseAidCastle(int ownHouse, int kind);
int ChooseGroom(int targetHouse);
int ChooseBride(int ownHouse);
// Another house's proposal put to the player: 1 "受諾", 0 "拒否".
int ShowProposalToPlayer(const DiplomacyOrder& order, int kind);
