// The computer's requests to local powers and its covert operations. Every
// request and operation goes through the scores and executors the player's
// screens use; a positive score is a success, with no draw.
#pragma once

// HirePowerAgainstTargetAi's orders.
enum PowerHireOrder : int { hireAttack = 0, hirePlot = 1, hirePlunder = 2 };
// RequestPowerPropagandaAi's modes.
enum PropagandaMode : int { propagandaForOwnHouse = 0, defamationOfTarget = 1 };
// SendPowerGiftsAi's modes.
enum PowerGiftMode : int { giftForFriendship = 0, giftForContribution = 1 };
// TryPoachRetainerAi's modes.
enum PoachMode : int { poachLords = 0, poachRetainers = 1 };
// IssueCovertOperation's outcomes.
enum CovertIssueResult : int { covertNotCarriedOut = 0, covertCarriedOut = 1, covertNobodyToSend = 2 };

// power_requests_covert.cpp
// The acting lord's requests to the local powers around his location, which
// becomes UiState.selectedCastle; UiState.actingHouse becomes his house.
void RunLocalPowerRequestsAi();
// A trade voyage with the largest pirates in reach, while the castle is rich.
void RequestPowerTradeAi();
// The power in reach best fit for the order is hired against the target house.
void HirePowerAgainstTargetAi(int order);
// The largest power in reach that can sway enough castles and powers speaks
// for the house (propagandaForOwnHouse) or against its target house.
void RequestPowerPropagandaAi(int mode);
// Supplies from the largest power that owes the house enough.
void RequestPowerSuppliesAi();
// Up to three gifts, for friendship or for contribution.
void SendPowerGiftsAi(int mode);
// The castles and other powers the power's word reaches: the acting house's
// (mode 0) or the target house's (mode 1).
int CountPowerInfluenceTargets(int power, int targetHouse, int mode);
// A castle of the target house the power may be sent against: 0 the first by
// road, 1 the first within its reach, 2 the weakest by road, 3 the least
// guarded nearby, any other the last; 0 when none.
int FindPowerTargetCastle(int power, int targetHouse, int mode);
// One request of the kind to the power in UiState.missionTarget, sent only when
// it would be granted.
void IssuePowerRequest(int kind, int target);

// The covert operations run from UiState.selectedCastle by the acting lord.
void RunCovertOperationsAi();
// Every unscouted castle of another house by road from the castle is scouted.
void ScoutUnknownCastlesAi();
// Incitement, arson, wall sabotage or robbery against the target house's
// most exposed castle in reach, up to three times.
void TryCastlePlotAi(int kind);
// A castle lord (poachLords) or a retainer of another house is offered
// service; a refusal is followed by a rumour against him.
void TryPoachRetainerAi(int mode);
// The least loyal castle lord of the target house is urged to break away,
// with rumours against him while he holds firm.
void TryDefectionPlotAi();
// The target house's most exposed person is struck at, up to three times.
void TryAssassinationAi();
// One covert operation of the kind (a CovertOperationKind) against the castle
// or the person there; a CovertIssueResult.
int IssueCovertOperation(int castle, int person, int kind);
// The person at the selected castle best fit to carry out the kind; 0 none.
int ChooseCovertAgent(int kind);
