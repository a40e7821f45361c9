// Castle lords: appointed, moved, dismissed, and the requests of a lord to
// move and of a retainer to be made one. The entries live in the corps menu.
#pragma once

// What a castle lord pays in influence to move his residence.
const int kResidenceChangePrice = 300;

// The player's word on his lord's letter ordering him to another castle: 1
// when he obeys. The question is installed at start-up; with none installed
// he refuses.
typedef int (*MoveOrderQuestion)();
void SetMoveOrderQuestion(MoveOrderQuestion question);

// castle_lords.cpp
// What a retainer pays to be made lord of the castle: 2500, 3500, 4500 or
// 5500 by its scale; 0 for no castle.
int CastleLordshipPrice(int castle);
// 1 when the person may be made lord of a castle by the commander: active,
// living, of the commander's house and living at his home castle, serving
// him, not his wife, a woman only when the sexes are not told apart.
int IsLordCandidate(int commander, int person);
// The person is offered the castle by the acting person; the player may
// decline. An accepting player starts with the castle worked by hand.
void OfferCastleLordship(int person, int castle);
// Everyone under the leader moves to the castle, down the chain of command.
void UpdateFollowersCastle(int leader, int castle);
// The two castles exchange their garrisons, stores and lords, and everybody
// of the house living at one moves to the other. Soldiers a castle has no
// room for stay where they were. The player ordered to move may refuse.
void ExchangeCastleResidences(int castleA, int castleB);
// The acting person, granted his request, becomes lord of the castle and pays its price.
void AppointCastleLord(int castle);

// castle_lords_screen.cpp
// "命令に従い居城を移転しますか？": 1 when the player says yes.
int AskToObeyMoveOrder();
void RunAppointCastleLord();
void RunTransferCastleLord(int source, int commander);
void RunDismissCastleLord(int commander);
void RequestResidenceChange();
void RequestCastleLordship();
