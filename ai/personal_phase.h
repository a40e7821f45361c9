// The computer persons' personal-phase turns, one per status.
#pragma once

#include <cstdint>

void RunDaimyoPersonalTurn();

struct ListRow;
// Ticks at most five guests of a computer host among the candidate rows.
void PickTeaPartyGuests(ListRow* rows);
// Carries out the standing order his lord gave the acting person, in the
// first (0) or second (1) pass of his personal turn.
void CarryOutCommission(int pass);

void RunCorpsCommanderPersonalTurn();
void RunCastleLordPersonalTurn();
void RunRetainerPersonalTurn();
void RunMasterlessPersonalTurn();

// What a commission looks for at a market: the good (or soldiers to raise)
// and whether the cheapest or the dearest (the most populous) market wins.
enum CommissionKind : int32_t { commissionRice = 0, commissionHorses = 1, commissionGuns = 2, commissionRecruiting = 3 };
enum CommissionDirection : int32_t { commissionBuy = 0, commissionSell = 1, commissionLargest = 1 };

// Moves the acting person, for 10 action points, to the best market in his
// trade reach for the kind and direction; the market found becomes
// uiState.selectedCastle, also when it is where he stands. Nothing changes
// when none is in reach or he keeps to a magistrate's duty with 60 action
// points or fewer.
void ChooseCommissionCastle(int kind, int direction);
// 1 when the castle is within the acting person's trade reach: no farther
// from where he stands than his politics x 40 + 180.
int IsCastleInTradeReach(int castle);
