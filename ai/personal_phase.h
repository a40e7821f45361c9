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

// Every routine below acts for uiState.actingPerson, the actor.

// The household: retainers a man can no longer feed go up to his own lord,
// a daimyo short of rice halves the fiefs of his best-paid men instead.
void HandOverRetainersWhenShortAi();
void CutRetainerFiefsWhenShortAi();

// His carried items and his own rice, horses and guns: junk and duplicates
// sold, supplies kept up, items bought once his troops are full.
void ManageOwnSuppliesAi();
// Buys up to amount of the kind (CommissionKind 0..2) in lots of 100,
// first moving to the cheapest market in reach.
void BuyOwnSuppliesAi(int amount, int kind);
// Sells amount of the kind at the dearest market in reach.
void SellOwnSuppliesAi(int amount, int kind);
void BuyItemsForSelfAi();
// What a purchase of one's own looks for.
enum ItemCategory : int32_t {
    itemCategoryEffect = 0,     // an effect or tactic he lacks
    itemCategoryTea = 1,        // a better tea utensil
    itemCategoryAptitude = 2,   // a better troop-aptitude bonus
    itemCategoryAbility = 3,    // a better bonus to another ability
};
// The last fitting item he can pay for in every castle shop of the map.
void BuyItemOfCategoryAi(int category);

// Visits to his men, to friends and to his lord; study or teaching on a visit.
enum VisitKind : int32_t { visitKindChat = 0, visitKindLearn = 1, visitKindTeach = 2 };
void ChooseVisitOrTraining();
void VisitPersonAi(int person, int visitKind);
// mode: studyLearning or studyTeaching (personal/visits.h).
void StudyOrTeachAi(int person, int mode);

// Now and then a tea party, when he carries a utensil.
void HoldTeaPartySometimes();
// Gold above 2000 into his home castle, once his purse has nothing left to buy.
void DepositSurplusGoldAi();
// A masterless man's move of residence, with those who follow him.
void MoveMasterlessResidenceAi();

// One standing order each; training and scouting do more in the second pass.
void CarryOutTrainingCommission(int pass);
void CarryOutTradeCommission();
void CarryOutPurchaseCommission();
void CarryOutScoutingCommission(int pass);
void CarryOutRecruitCommission();
