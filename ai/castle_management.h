// The computer's management of a castle: the jobs a lord gives his men at
// uiState.selectedCastle (recruiting, training, patrols), the market and the
// magistrates, the garrison handed to retainers, and the rewards a lord gives.
// Each routine decides and then calls the executor the player's command calls.
#pragma once

#include <cstdint>

#include "domestic/rewards.h"
#include "domestic/trade.h"

// The jobs a castle lord hands to one of his men.
enum CastleJob : int32_t { jobRecruiting = 0, jobTraining = 1, jobPatrol = 2 };

// castle_management.cpp
// The best subordinate of the acting person standing in the selected castle
// for the job; 0 when none, and always 0 in a castle without lord.
int PickCastleWorker(int job);
// Up to three recruitings for the selected castle's garrison.
void RecruitSoldiersAi();
// Up to three recruitings of 300 gold for the acting person's own soldiers
// at his home castle (or, in the personal phase, at the best castle in reach).
void RecruitOwnSoldiersAi();
// One training, of the castle's soldiers or of the acting person's own.
void TrainSoldiersAi();
// Up to five patrols of the selected castle.
void PatrolCastleAi();
// The income recount, the magistrates and the market, a poor castle trading first.
void RunCastleMagistratesAi();
// The market trades of the selected castle.
void TradeAtCastleMarketAi();
// Who trades for the castle: the first of its men with the thrift effect, else
// the one with the most action points; 0 when none.
int PickCastleTrader();
// Trades the last good with an amount above 0, capped at largest; a purchase
// beyond the funds is cut by steps of 5 % until it fits. Returns the quantity
// traded, 0 when nothing changed hands.
int DecideTradeQuantity(TradeOrder& order, GoodsTradeAmounts& amounts, int largest);
// Hands garrison soldiers, horses and guns to the acting person and, from a
// full castle of more than 15000, to his house's strong men there.
void AssignSoldiersAi();
// Rewards every subordinate of the acting person with merit 600 or more.
void RewardSubordinatesAi();
// Up to three rewards for one person.
void ChooseSubordinateReward(int person);
// Raise the order's amount (fief or gold) while the giver can afford it and
// the person's merit covers it; the amount stays 0 when the giver cannot.
void PickRewardFief(RewardOrder* order);
void PickRewardMoney(RewardOrder* order);
// The cheapest spare item (value 1..9 with another of its kind) the acting
// person can give; 0 when none.
int PickRewardItem(int person);
// 1 when another of the person's eight item slots holds an item of the same
// kind as the slot's; 0 for an empty slot or an id outside the item table.
int HasDuplicateItemKind(int person, int slot);
