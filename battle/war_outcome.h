// Enemy attacks on castles and the outcome of a war.
#pragma once

// war_outcome.cpp
// The attack begins: the attackers' help and staff, the defence formed or
// the castle given up, the defenders' help, the interception.
void BeginCastleAttack();
// Asks the player whether he commands the battle himself; otherwise it runs unseen.
void AskDirectCommand();
// The war's result written back into the world, or the siege after a won field battle.
void ResolveWarOutcome();
// The attackers took the castle.
void CaptureCastle();
// The defenders held the castle.
void RepelAttack();
// The winners' rewards, every survivor's soldiers back to him, the fallen dead.
void ApplyBattleCasualties(int winnerSide);
// castleFell 0 when the castle was captured: the nameless officers' soldiers,
// the ships, cannon and provisions go back to the castles.
void ReturnArmyToCastles(int castleFell);
// The castle of the same house the persons of a lost castle withdraw to; 0 none.
int FindRetreatCastle(int castle);
// Moves the persons of the lost castle to the retreat castle.
void RelocateDefeatedPersons();
// 1 when the house is in being and owns no castle.
int HasNoCastleLeft(int house);
