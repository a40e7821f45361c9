// Transport of goods between the castles of a house. The source castle is
// uiState.selectedCastle, the destination uiState.secondCastle, the sender
// uiState.actingPerson; a computer player sets the two castles before it
// fills the order.
#pragma once

#include <cstdint>

// The goods of an order, in the order of the screen's rows: "金", "兵糧",
// "兵", "軍馬", "鉄砲", "大砲", "船", "鉄船".
enum TransportGood : int32_t {
    transportGold = 0,
    transportRice = 1,
    transportSoldiers = 2,
    transportHorses = 3,
    transportGuns = 4,
    transportCannons = 5,
    transportWarships = 6,
    transportIronShips = 7,
};
const int kTransportGoods = 8;

// What each castle will hold once the goods have gone: the amount moved of
// a good is the source's present stock minus its sourceAfter.
struct TransportOrder {
    int32_t sourceAfter[kTransportGoods];
    int32_t destinationAfter[kTransportGoods];
};

// transport.cpp
// The castle's stock of the good; 0 for a castle not on the map or a good outside the table.
int GetTransportStock(int castle, int good);
// Both rows := the present stocks of the two castles (nothing moved).
void LoadTransportStocks(TransportOrder* order);
// The amount of the good the order moves now (source stock - sourceAfter),
// at least 0 and at most the source's stock.
int GetTransportAmount(const TransportOrder* order, int good);
// Sets the good's amount: below 0 nothing, at most the source's stock and
// what the destination can still hold (the garrison its soldier room).
void SetTransportAmount(TransportOrder* order, int good, int amount);
// Every good's amount := its source stock x percent / 100 (percent 0 to 100),
// cut as SetTransportAmount cuts.
void SetTransportPercentage(TransportOrder* order, int percent);
// Whether the acting person may send from the castle to the destination:
// a castle of his house, not the destination, under the same command as the
// castle where he stands; a castle lord only from that very castle.
bool IsTransportSource(int castle, int destination);
// Any other castle of the acting person's house.
bool IsTransportDestination(int castle, int source);
// Whether "入替" may swap the two castles: not for a castle lord, and for a
// corps commander only towards a castle of his own corps.
bool CanSwapTransportCastles();
// Moves the order's amounts from the source to the destination (soldiers
// merging their training into the destination's) as transfers from the
// present stocks, so an order filled from stale stocks creates nothing;
// what the destination cannot hold stays at the source. Then reloads the order.
void TransportGoods(TransportOrder* order);
// Up to 100 transfers of a tenth of the supplier's stock of gold, rice or
// soldiers into the castle, until it holds level: the supplier is the acting
// person's home castle when he is a castle lord or below, else the richest
// castle of 6600 or more that he, a daimyo or corps commander, rules without
// a lord in between. The castle's lord hears of it when he is the player's
// person. The transfers made.
int SupplyCastle(int castle, int good, int level);

// transport_screen.cpp
// The castle picked as source (0 none) among those IsTransportSource allows.
int ChooseTransportSource(int destination);
// The castle picked as destination (0 none).
int ChooseTransportDestination(int source);
// The transport screen of the system menu ("物資輸送").
void RunTransportScreen();
