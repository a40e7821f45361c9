// Buying and selling at a castle's market and shops.
#pragma once

#include <cstdint>

#include "world/list_row.h"

// The amounts of one goods trade and, once computed, its price in gold.
struct GoodsTradeAmounts {
    int32_t rice;
    int32_t horses;
    int32_t guns;
    int32_t cannons;  // never traded in the personal phase
    int32_t total;
};

enum TradeDirection : int32_t { tradeBuy = 0, tradeSell = 1 };

struct TradeOrder {
    int32_t traded;     // 1 once a goods trade has been applied
    int32_t direction;  // TradeDirection
};

// Action points the buyer spends for the goods trades of one visit to the market.
const int kTradeBuyerActionPoints = 30;

// trade.cpp
// The goods trade is made at uiState.selectedCastle by uiState.currentOfficer,
// the trading person: in the personal phase with his own stores and purse,
// otherwise with the castle's.
// Cuts the amounts to what can change hands (below 0 to 0; a purchase to the
// market's stock and, for a person, his stores' room; a sale to what the
// seller holds) and returns the price. Does not store it. A sale into a purse
// or a market stock near its limit, or a castle's purchase into full stores,
// is made whole; the clamps keep what fits.
int ComputeGoodsTradeTotal(GoodsTradeAmounts& amounts, const TradeOrder& order);
// Cuts the amounts again, then moves the goods and the gold, clears every
// amount and marks the order traded. A purchase the payer cannot pay moves
// nothing.
void ApplyGoodsTrade(GoodsTradeAmounts& amounts, TradeOrder& order);
// Experience, merit, the action points and the wage of a buyer (0: nobody)
// who traded for the castle.
void RewardTradeBuyer(int buyer);
// What a treasure costs the person (direction tradeBuy) or brings him
// (tradeSell); 0 for an id outside 1..199.
int GetTreasurePrice(int person, int item, int direction);
// 1 when the person may buy the treasure from the shop of
// uiState.selectedCastle into the storehouse, or sell one from it.
int CanBuyTreasure(int person, int item);
int CanSellTreasure(int person, int item);
// The trade itself from the person's purse; 1 when done, 0 when not allowed.
int BuyTreasure(int person, int item);
int SellTreasure(int person, int item);

// trade_screen.cpp
void RunTradeScreen();
void RunGoodsTradeScreen(TradeOrder& order);
void TradeTreasure(TradeOrder& order);
// The persons who may buy for the castle: the pick, 0 when none.
int BuildTradeBuyerList();
// The treasure list's rows for the direction; returns the row count. rows
// holds kItemListRows rows.
int BuildTreasureTradeRows(ListRow* rows, const TradeOrder& order);
int ListCastleShopItems(ListRow* rows);
int ListStorehouseItems(ListRow* rows);
