// Castle uprisings and the local powers' actions.
#pragma once

#include <cstdint>

// What the castle sends to talk the uprising down.
struct PersuasionOrder {
    int32_t envoy;      // person sent; 0 the nameless officer "何某"
    int32_t unused1;
    int32_t gold;       // gift, 0..10000, never above the castle's gold
    int32_t rice;       // gift, 0..100000, never above the castle's rice
    int32_t unused4[6];
};
static_assert(sizeof(PersuasionOrder) == 40, "a mission order is ten words");

// The house that stands for an uprising's army while its battle lasts.
const char* const kUprisingHouseName = "一揆勢";
// The local powers that may rise against the house that holds their castle,
// and the fewest troops with which they dare.
const int kLocalPowerRisingTroops = 7500;

// uprisings.cpp
// The opening of the tactics phase: the month's uprisings, then the local
// powers' hired attacks, risings and raids, then their plots and plunder.
// Returns as soon as something started a battle; called again afterwards, it
// acts only on what is left.
void ProcessUprisingsAndLocalPowers();
// One castle's uprising, settled by the player's choice or by its house; the
// castle's flag is cleared.
void HandleCastleUprising(int castle);
// 1 when the person may go from the castle to talk to the uprising: active,
// in play, of the castle's house, standing there, its lord or serving him.
int IsUprisingEnvoyCandidate(int person, int castle);
// Above 0 when the uprising listens; no draw, no change to any table.
int ComputePersuasionScore(const PersuasionOrder& order, int castle);
// The envoy goes: the scene when the player takes part, then the castle pays
// and calms down, or the uprising marches. The envoy learns either way.
void RunUprisingPersuasion(const PersuasionOrder& order, int castle);
// The uprising's army marches on the castle; 1.
int StartUprisingBattle(int castle);
// Raises the uprising's army under house 350 and launches it on the castle;
// no castle's stocks are touched and the selected castle stays as it was.
void LaunchUprisingArmy(int castle);
// The castle is given up: the house loses fame and the uprising takes it
// without a battle; 1.
int AbandonCastleToUprising(int castle);
// A computer house's answer: persuasion when its means suffice, else battle.
void ResolveComputerUprising(int castle);
// The computer's best envoy and the gifts that just suffice; 1 when sent.
int DecideComputerPersuasion(int castle);
// A local samurai or monk power rises against the owner of its castle when
// its goodwill is low, by chance; at most once a month.
void TryLocalPowerAttack(int power);
// After an uprising's battle: a winning uprising founds a house or ransacks the castle; its temporary house goes.
void ResolveUprisingOutcome();
// The person in slot head becomes the daimyo of a house founded in the castle.
void SeatFoundingHead(int house, int castle, int head);
// A house founded in a won castle: neutral towards every house but the one
// that lost the castle, and the castle its own, ready with the head as lord.
void SetUpFoundedHouse(int house, int castle, int head, int training);

// uprisings_screen.cpp
// The player's castle: the warning, then "どうしますか？" until an answer is
// carried through or the game quits.
void AskPlayerAboutUprising(int castle);
// The envoy, the gifts, the advice and "決定"; 1 when the envoy went (or the
// game quits), 0 when the player backed out.
int RunUprisingPersuasionScreen(int castle);
// The envoy picked from the castle's candidates, 0 none.
int ChooseUprisingEnvoy(int castle);
// The staff officer foretells the persuasion (not always rightly).
void AdviseUprisingPersuasion(const PersuasionOrder& order, int castle);
// The lord sends the envoy, and the envoy speaks to the uprising's spokesman.
void PlayUprisingPersuasionScene(const PersuasionOrder& order, int castle, int success);
