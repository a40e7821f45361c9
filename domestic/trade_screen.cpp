/*
 * Runs the market menu at uiState.selectedCastle, opening the goods window or the treasure list
 * from the item the player clicks until a right click or a quit. One TradeOrder lives for the
 * whole visit and is shared by every window it opens. Its direction is set before each window
 * opens, and ApplyGoodsTrade marks it traded. Before each dispatch the buyer is copied to
 * uiState.currentOfficer, which the trade functions in trade.cpp read as the trader. When the menu
 * closes without a quit outside the personal phase, a traded order rewards the buyer once.
 */
#include "domestic/trade.h"

#include "domestic/command_window.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "widgets/castle_windows.h"
#include "widgets/item_lists.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "widgets/storehouse_screen.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/storehouse.h"
#include "world/world_queries.h"

namespace {

// The pointer is sent back here after each window, onto the first item at y 180.
const int kMenuX = 255, kMenuPointerY = 180;

enum MenuHover { menuNone, menuBuyGoods, menuSellGoods, menuBuyTreasure, menuSellTreasure, menuBuyer };

bool IsPersonalPhase() { return gameHeader.phase == phasePersonal; }

// Returns the MenuHover of the item under the pointer, menuNone when there is none. Treasure items
// appear only in the personal phase. There the buyer item gets last argument 1, the value the
// goods window gives its decide item when it cannot be chosen.
int DrawTradeMenu(int buyer, int castle) {
    const bool personal = IsPersonalPhase();
    int hover = menuNone;
    DrawWindowFrame(245, 170, 150, 135, 255);
    if (DrawMenuItem(kMenuX, 180, "物資購入", 0)) hover = menuBuyGoods;
    if (DrawMenuItem(kMenuX, 200, "物資売却", 0)) hover = menuSellGoods;
    if (personal) {
        if (DrawMenuItem(kMenuX, 220, "道具購入", 0)) hover = menuBuyTreasure;
        if (DrawMenuItem(kMenuX, 240, "道具売却", 0)) hover = menuSellTreasure;
    }
    if (DrawMenuItem(kMenuX, 260, "購入担当", personal ? 1 : 0)) hover = menuBuyer;
    // A buyer of 0 shows the placeholder name.
    DrawCommandText(kMenuX + 10, 280, buyer > 0 ? PersonName(buyer) : "何某");
    DrawMarketPanel(castle, 395, 170);
    return hover;
}

// Rows of the goods window and where their amounts stand.
const char* const kGoodsLabels[4] = {"兵糧を", "軍馬を", "鉄砲を", "大砲を"};
// Index g here matches GoodsAmount's index g.
const int kGoodsY[4] = {130, 150, 170, 190};

// Any index other than 0 to 2 gives cannons.
int32_t& GoodsAmount(GoodsTradeAmounts& a, int good) {
    switch (good) {
        case 0: return a.rice;
        case 1: return a.horses;
        case 2: return a.guns;
        default: return a.cannons;
    }
}

// In the personal phase the payer is the trading person, and an invalid id has nothing. Otherwise
// the payer is the castle.
bool PayerHas(int total) {
    if (IsPersonalPhase()) {
        const int b = uiState.currentOfficer;
        return IsValidPersonId(b) && persons[b].gold >= total;
    }
    return castles[uiState.selectedCastle].gold >= total;
}

}  // namespace

void RunTradeScreen() {
    const int castle = uiState.selectedCastle;
    const int acting = uiState.actingPerson;
    if (!IsCastleOnMap(castle) || !IsValidPersonId(acting)) return;
    const bool personal = IsPersonalPhase();
    // Outside the personal phase nobody buys until one is picked from the list.
    int buyer = personal ? acting : 0;
    TradeOrder order{0, tradeBuy};
    WarpPointer(kMenuX, kMenuPointerY);

    while (BeginCommandFrame()) {
        const int hover = DrawTradeMenu(buyer, castle);
        EndCommandFrame();
        // A right click closes the menu, which still leads to the reward check below.
        if (IsMouseButtonPressed(1, kPressEdge)) break;
        if (!IsMouseButtonPressed(0, kPressEdge) || hover == menuNone) continue;
        // Set before every window, because the trade functions and PayerHas take the trader from
        // uiState.currentOfficer.
        uiState.currentOfficer = buyer;
        switch (hover) {
            case menuBuyGoods:
            case menuSellGoods:
                order.direction = hover == menuBuyGoods ? tradeBuy : tradeSell;
                RunGoodsTradeScreen(order);
                break;
            case menuBuyTreasure:
            case menuSellTreasure:
                order.direction = hover == menuBuyTreasure ? tradeBuy : tradeSell;
                TradeTreasure(order);
                break;
            // A list closed without a pick returns 0, so the previous buyer is dropped.
            case menuBuyer: buyer = BuildTradeBuyerList(); break;
            default: break;
        }
        // A quit leaves at once, with no reward.
        if (uiState.quitFlag != 0) return;
        WarpPointer(kMenuX, kMenuPointerY);
    }
    if (uiState.quitFlag != 0) return;
    // The buyer answers once for every goods trade of his visit to the market.
    if (order.traded == 1 && !personal) RewardTradeBuyer(buyer);
}

void RunGoodsTradeScreen(TradeOrder& order) {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle)) return;
    const bool personal = IsPersonalPhase();
    // The personal phase shows only rice, horses and guns, never cannons.
    const int goods = personal ? 3 : 4;
    // Amounts start at zero each time the window opens.
    GoodsTradeAmounts amounts{};
    WarpPointer(90, kGoodsY[0]);
    while (BeginCommandFrame()) {
        // Runs every frame and clamps the entered amounts too, so the rows always show what can
        // change hands.
        amounts.total = ComputeGoodsTradeTotal(amounts, order);
        DrawWindowFrame(80, 120, 180, 150, 255);
        int hovered = -1;
        const char* verb = order.direction == tradeBuy ? "購入" : "売却";
        for (int g = 0; g < goods; ++g) {
            if (DrawMenuItem(90, kGoodsY[g], kGoodsLabels[g], 0)) hovered = g;
            DrawCommandNumber(150, kGoodsY[g], GoodsAmount(amounts, g));
            DrawCommandText(215, kGoodsY[g], verb);
        }
        DrawCommandText(90, 245, "合計");
        DrawCommandNumber(150, 245, amounts.total);
        // A sale needs only a positive total. A purchase also needs the payer to hold the price.
        const bool decidable = amounts.total > 0 && (order.direction == tradeSell || PayerHas(amounts.total));
        const bool onDecide = DrawMenuItem(200, 220, "決定", decidable ? 0 : 1) == 1;
        DrawMarketPanel(castle, 260, 120);
        if (personal) {
            DrawPersonAssetsPanel(uiState.currentOfficer, 410, 120);
        } else {
            DrawCastleStockPanel(castle, 410, 120);
        }
        EndCommandFrame();

        // A right click drops any amounts not yet applied.
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (!IsMouseButtonPressed(0, kPressEdge)) continue;
        if (hovered >= 0) {
            // Saved so the pointer returns to the same row after number entry.
            const int x = uiState.pointerX, y = uiState.pointerY;
            int32_t& amount = GoodsAmount(amounts, hovered);
            amount = InputNumber(1, amount);
            WarpPointer(x, y);
        } else if (onDecide) {
            // Clears the amounts and marks the order, leaving the window open for another trade.
            ApplyGoodsTrade(amounts, order);
        }
    }
}

void TradeTreasure(TradeOrder& order) {
    // Holds kItemListRows rows, the size BuildTreasureTradeRows expects.
    ListRow rows[kItemListRows];
    const int acting = uiState.actingPerson;
    if (!IsCastleOnMap(uiState.selectedCastle) || !IsValidPersonId(acting)) return;
    // Built again after every deal, the list comes back on the page and the
    // columns the player left it at.
    ListPage page{0, 0};
    // Kept outside the loop so the page and the columns last between deals.
    ItemListView view{0, 0, 1};
    while (uiState.quitFlag == 0) {
        page.lastPage = LastListPage(BuildTreasureTradeRows(rows, order));
        const int item = ShowItemList(rows, &page, &view);
        // Cancelling, or an id outside 1 to kItemIdEnd-1, closes the list.
        if (item <= 0 || item >= kItemIdEnd || uiState.quitFlag != 0) return;
        CopyText(textLine, itemNames[item]);
        ConcatTextLong(textLine, textLine, order.direction == tradeBuy ? "を購入しますか？" : "を売却しますか？");
        if (AskYesNo(textLine) != 1) continue;
        if (order.direction == tradeBuy) {
            // The result goes unused. The rebuilt list shows the new stock, prices and allowed
            // rows.
            BuyTreasure(acting, item);
        } else {
            SellTreasure(acting, item);
        }
    }
}

int BuildTradeBuyerList() {
    ListRow rows[kPersonListRows];
    const int castle = uiState.selectedCastle;
    const int acting = uiState.actingPerson;
    if (!IsCastleOnMap(castle) || !IsValidPersonId(acting)) return 0;
    const Castle& c = castles[castle];
    // Every row is cleared first, so rows past count stay empty.
    for (int i = 0; i < kPersonListRows; ++i) rows[i] = ListRow{};
    int count = 0;
    for (int id = 1; id < personLimit; ++id) {
        const Person& p = persons[id];
        // Candidates are live records standing at this castle in the acting person's house.
        if (p.state <= 0 || p.location != castle || p.house != persons[acting].house) continue;
        // A candidate must not be dead and must be the castle's lord or serve directly under him.
        if (p.injury == injuryDead || (id != c.lord && p.superior != c.lord)) continue;
        ListRow& row = rows[count++];
        row.id = id;
        // State 1 marks anyone below the 30 action points buying costs.
        row.state = p.actionPoints < kTradeBuyerActionPoints ? 1 : 0;
        row.flagged = p.duty > 0 ? 1 : 0;
        row.skillCount = FindEffectSource(id, kEffectTrading) > 0 ? 1 : 0;
        SetPersonRowRelations(row, acting);
    }
    ListPage page{0, LastListPage(count)};
    PersonListView view{personColumnsAbilities, 0};
    const int picked = ShowPersonList(rows, &page, &view, 1, 1);
    // Any pick outside 1 to personLimit-1 counts as nobody.
    return picked < 1 || picked >= personLimit ? 0 : picked;
}

// Rows follow the shop's slot order, skipping empty or invalid ids. values[1] holds the storehouse
// count of the item.
int ListCastleShopItems(ListRow* rows) {
    for (int i = 0; i < kItemListRows; ++i) rows[i] = ListRow{};
    const int castle = uiState.selectedCastle;
    // An off-map castle gives zero rows, already cleared above.
    if (!IsCastleOnMap(castle)) return 0;
    int count = 0;
    for (int k = 0; k < kShopItemSlots; ++k) {
        const int item = castleShopItems[castle][k];
        if (item <= 0 || item >= kItemIdEnd) continue;
        rows[count].id = item;
        rows[count].values[1] = storehouse[item];
        ++count;
    }
    return count;
}

int ListStorehouseItems(ListRow* rows) {
    ListPage page{0, 0};
    // The page filled here is discarded, and the count comes from the filled rows.
    BuildStorehouseItemList(rows, &page);
    return CountListRows(rows, kItemListRows);
}

int BuildTreasureTradeRows(ListRow* rows, const TradeOrder& order) {
    // The price and the checks use the acting person, not uiState.currentOfficer.
    const int trader = uiState.actingPerson;
    const bool buying = order.direction == tradeBuy;
    const int count = buying ? ListCastleShopItems(rows) : ListStorehouseItems(rows);
    for (int i = 0; i < count; ++i) {
        const int item = rows[i].id;
        rows[i].values[0] = GetTreasurePrice(trader, item, order.direction);
        const int allowed = buying ? CanBuyTreasure(trader, item) : CanSellTreasure(trader, item);
        // State 1 marks a treasure the person may not trade.
        rows[i].state = allowed == 1 ? 0 : 1;
    }
    // The kind sort runs last.
    SortItemList(rows, itemSortGrade);
    SortItemList(rows, itemSortKind);
    return count;
}
