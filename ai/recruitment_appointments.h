// The computer's recruiting of persons, its appointments and its auxiliaries.
// Every change goes through the executors the player's organisation commands
// call; the player's person, while he has lately refused an order
// (GameHeader.lordOrderCooldown above 0), is left out of every choice here.
#pragma once

// Reach of IsEnemyCastleNear: a road to an enemy castle, or a road or a short march.
enum EnemyReach : int {
    enemyByRoadOrMarch = 0,
    enemyByRoad = 1,
};

// ChooseAppointee's posts.
enum AppointeePost : int { appointCastleLord = 0, appointCorpsCommander = 1 };
// ChooseAuxiliaryPair's roles.
enum AuxiliaryRole : int { auxiliaryReceiver = 0, auxiliarySent = 1 };
// FillLordlessCastlesAi's passes: lords for the castles facing an enemy, or
// a lordship for the player's person wherever one is free.
enum LordlessPass : int { lordsForTheFront = 0, lordshipForThePlayer = 1 };

// recruitment_appointments.cpp
// 1 when a castle that is an enemy of UiState.actingHouse (another house's
// with no treaty towards it, or nobody's) is linked to the castle by road, or,
// for enemyByRoadOrMarch (and any reach but enemyByRoad), lies within 180
// map units of it; else 0. 0 for a castle not on the map.
int IsEnemyCastleNear(int castle, int reach);

// The acting lord invites the most famous masterless person in reach of
// UiState.selectedCastle who would consider serving, when the lord can
// afford another man.
void RecruitMasterlessPersons();
// Offers the person service in UiState.actingHouse at UiState.selectedCastle,
// raising the fief offered until he would accept or the lord cannot pay:
// 1 offer made, 0 no offer good enough, 2 nobody to send and the acting
// person too tired to go himself.
int TryRecruitPersonAi(int person);
// Who at the selected castle carries the offer to the person: the one he
// would listen to best among those with the strength left; 0 when nobody.
int ChooseRecruiter(int person);

// The daimyo's or corps commander's reorganisation: his residence, the
// commanders sent to the front, corps castles given back, lords for lordless
// castles, a new corps, and the lords of his corps moved to the front.
void ReorganiseCorpsAndCastles();
// A lord moves his residence from the castle to a lordless castle of the same
// corps that faces an enemy, when it is not a front castle already.
void ConsiderResidenceMove(int castle);
// Up to five corps commanders far from the enemy move to front castles.
void MoveCommandersToFrontAi();
// The corps commander with the most men and no enemy near takes the first
// lordless front castle ruled directly into his corps and moves there: 1
// when one moved.
int MoveCommanderToFrontAi();
// A corps commander holding more castles than the daimyo rules directly
// gives some of them back.
void ReturnCorpsCastlesAi();
// Lords for lordless castles, when the acting person has men enough at his castle.
void AppointCastleLordsAi();
// Offers lordless castles under the acting person's direct command, one man
// fewer at his castle each: returns the men left.
int FillLordlessCastlesAi(int men, int pass);
// The acting person's best direct subordinate for the post; 0 when none fits.
int ChooseAppointee(int post);
// Castles near the new commander's corps join it while the daimyo still rules
// many directly: returns the castles left under direct rule.
int FillNewCorpsAi(int commander, int directCount);
// The lightest castle ruled directly near the corps castle, whose lord is
// weak enough to serve the commander; 0 when none.
int FindCastleForCorps(int commander, int corpsCastle);

// The acting person lends men at his castle to his subordinates who lack men,
// while he keeps more than four there.
void DispatchAuxiliaries();
// The receiver (auxiliaryReceiver) or the man lent to the commander
// (auxiliarySent) among the acting person's direct subordinates; 0 when none.
int ChooseAuxiliaryPair(int role, int commander);
