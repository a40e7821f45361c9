// Events that wait for the player's person at a castle and fire when his move
// brings him there: the yearly sword tournament and the ambush laid for the
// bearer of a delivery.
#pragma once

// The tournament's castle, month and the bouts from the first to the final.
const int kTournamentCastle = 186;
const int kTournamentMonth = 7;
const int kTournamentBouts = 5;
const int kTournamentFinal = 4;
const int kTournamentEntryGold = 500;
// Where the bouts are fought and where the assassin waits: the scene's and
// the fight's background alike.
const int kTournamentHallBackground = 4;
const int kDeliveryAmbushBackground = 7;

// arrival_events.cpp
// 1 while the tournament's castle bears the name the tournament is held under.
int HasTournamentCastle();
// 1 when the tournament is held for the acting person now: the dojo master
// has told of it, its castle bears its name, the acting person is the
// player's and stands there, in month 7 of the personal phase.
int IsSwordTournamentHeld();
// IsSwordTournamentHeld; when held, this year's tournament counts as offered
// whatever the player answers.
int OpenSwordTournament();
// The player's person enters the first bout with his full stamina.
void RefreshTournamentEntrant(int person);
// The bout between the person and his opponent: no wounds, no spoils, no
// helpers, his stamina and the music carried from bout to bout.
void SetUpTournamentBout(int person, int opponent);
// The opponent of the bout (0..4), made or drawn; 0 when none can be made
// (no free temporary slot). A made one is cleared with the temporary persons.
int MakeTournamentOpponent(int bout);
// The item of the champion's (result 1) or runner-up's (2) prize for the
// person; 0 for any other result. The second choice when he keeps the first,
// a draw between both when he keeps both.
int PickTournamentPrize(int person, int result);
// Fame, martial merit and the item (into the storehouse) of the prize.
void AwardTournamentPrize(int person, int result, int item);
// The gold of a tournament left before the final.
void PayTournamentEntryPrize(int person);
// The tournament is over for the person: the entry prize when he was out
// before the final, his values kept within their ranges.
void CloseSwordTournament(int person, int finalFought);
// 1 when the held delivery's ambush waits at the selected castle, where its
// addressee stands.
int IsDeliveryAmbushWaiting();
// The fight of the person and his attendants against the assassin, to the death.
void SetUpDeliveryAmbushFight(int person, int assassin);
// After the ambush fight: a win clears the ambush, anything else is the
// bearer's death.
void SettleDeliveryAmbush(int result);

// arrival_events_screen.cpp
// After the player's move, with the selected castle where his person now
// stands: the tournament when this year's is still to be offered, then the
// ambush when the held delivery's addressee stands here and one waits.
void RunCastleArrivalEvents();
// The question, the opening, the bouts while the player wins, and the entry
// prize for one who did not reach the final.
void RunSwordTournament();
// Bout 0..4: its PersonalCombatResult (won 1, lost 2), 0 when the game is
// being closed. A bout whose opponent cannot be made counts as lost. The
// final ends with the prize.
int RunTournamentBouts(int bout);
// The closing ceremony and the prize of the final's result (1 champion, 2 runner-up).
void GrantTournamentPrize(int opponent, int result);
// The assassin waiting for the delivery's bearer: words, then the fight.
void RunDeliveryAmbushFight();
