// Carrying out the requests of the tavern's job board: driving off gangs,
// handing over searched items and goods, escorting a client from castle to
// castle, and the held delivery.
#pragma once

// The escort's last hop goes straight to the destination.
const int kEscortMostHops = 20;
// One ambush in this many draws of a thousand on every hop of an escort.
const int kEscortAmbushChance = 300;
// The goods a request asks for, by its goods kind.
inline constexpr const char* kRequestGoodsLabels[3] = {"兵糧", "軍馬", "鉄砲"};

// requests.cpp
// Pays the request of the castle's slot to uiState.actingPerson (the gold cut
// to the room of his purse, action points, fame and half the fame as martial
// merit) and takes it off the board; releases it when it is the held delivery.
void CompleteRequest(int castle, int slot);
// Takes the request of uiState.selectedCastle's slot: 1 when taken (and,
// except a delivery, carried out whatever came of it), else 0.
int AcceptJob(int slot);
// Drives off the gang of the selected castle's request by night; a lost fight
// ends the game with the player's death.
void RunExterminationJob(int slot);
// Hands the searched item over from the storehouse, else from the acting
// person's carried items: 1 when handed over and the request paid.
int HandOverSearchedItem(int slot);
// Hands the goods over from the acting person's own: 1 when handed over and
// the request paid.
int AskHandOverRequestGoods(int slot);
// The castle the escort walks to on the hop (0 the first) from here: one hop
// towards the destination, and straight to it on the last hop or where no
// hop leads on.
int NextEscortHop(int here, int destination, int hop);
// The escort of client (0 a merchant made for it) from the castle of the
// request to its destination, hop by hop on the full-scale map: 1 arrived and
// paid, 2 the client fell, 0 the player fell or the game is quitting. The
// journey stops where it ends.
int ResolveJob(int castle, int slot, int client);
// The client (0 a merchant made for it) says the line to the acting person
// about the castle.
void PlayEscortClientScene(int line, int client, int castle, int background);
// Bandits fall on the escort: 1 beaten, 2 the client fell (the request
// failed, 30 fame lost), 0 the player fell (death ending) or quitting.
int RunEscortAmbush(int castle, int slot, int client);
// The addressee of the held delivery, 0 when none is held or the saved words
// do not name a delivery on a board.
int GetHeldDeliveryAddressee();
// Hands the held delivery to its addressee in the visit's arrival scene (the
// two say their lines from the figures it placed) and pays it; nothing when
// none is held.
void CompleteDeliveryRequest();
// A gang of count (up to 4) temporary persons of the kinds (SpecialPersonKind,
// 0 none) made at the castle faces the acting person and his attendants on
// the background and fights them: the PersonalCombatResult, 0 when quitting.
// foesMirrored 1 turns the gang to face him, 0 leaves them as the scene adds
// them. Afterwards the gang is gone and the strategy map is the scene again.
int RunGangFight(int castle, const int* foeKinds, int count, int background, int foesMirrored);

// requests_screen.cpp
// The job board of uiState.selectedCastle.
void RunJobBoard();
