/*
 * Runs the transport screen: each frame draws the two castle panels, the source and destination
 * buttons, one row per good with the source's and destination's stocks after the order and the
 * amount moved, and a footer of "決定", "中止", "入替" and "割合". The drawing returns the code of the
 * item under the pointer, and a left click hands that code to Choose; a right click closes the
 * screen. The two castles live in uiState.selectedCastle and uiState.secondCastle, which the
 * functions of transport.cpp read. Every change of either castle reloads the order from the
 * present stocks, so amounts set before are dropped.
 */
#include "domestic/transport.h"

#include "domestic/command_window.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "widgets/castle_list.h"
#include "widgets/castle_windows.h"
#include "widgets/list_screen.h"
#include "world/castle.h"
#include "world/person.h"
#include "world/record_upkeep.h"

namespace {

// One grey used for all three colour channels of every number and arrow.
const int kInk = 50;
// Inside the source button's frame (x 125 to 190, y 300 to 330), so the screen opens with the
// pointer on "輸送元".
const int kPointerX = 145, kPointerY = 310;
const int kSourcePanelX = 75, kDestinationPanelX = 315, kPanelY = 5;
const int kSourceButtonX = 125, kDestinationButtonX = 450, kButtonY = 300, kButtonW = 65, kButtonH = 30;
const int kGoodsX = 195, kGoodsY = 300, kGoodsW = 250, kGoodsH = 160;
const int kGoodsRow = 15;
// The columns of a good's row: label, source after, arrow, destination after, amount moved.
const int kLabelDx = 10, kSourceDx = 45, kArrowDx = 110, kDestinationDx = 125, kMovedDx = 190;
// The last good's row starts 115 below the window top, so the footer at 135 sits under the eighth
// row and inside the 160-high window.
const int kFooterDy = 135;
const int kFooterStep = 50;

// Codes of the clickable items; chooseNothing is what drawing returns when the pointer is on none
// of them.
enum TransportChoice {
    chooseNothing = 0,
    chooseSource,
    chooseDestination,
    chooseDecide,
    chooseCancel,
    chooseSwap,
    choosePercentage,
    // chooseGood0 is 7, so the goods take codes 7 to 14: horses (3) is 10, and Choose's default
    // case subtracts 7 to get the good back.
    chooseGood0,  // + TransportGood
};

// Indexed by TransportGood, so the rows run in the enum's order.
const char* const kGoodLabels[kTransportGoods] = {"金", "兵糧", "兵", "軍馬", "鉄砲", "大砲", "船", "鉄船"};

// One row per castle on the map: white rings where a castle can be picked.
int PickTransportCastle(bool (*allowed)(int castle, int other), int other) {
    // Lists every castle on the map; a castle that fails allowed gets state 1 and no ring, and
    // still shows so the whole map can be read.
    ListRow rows[kCastleListRows] = {};
    int count = 0;
    // Stops at kCastleListRows, so castles past that many on the map never get a row.
    for (int c = 1; c <= kLastCastle && count < kCastleListRows; ++c) {
        if (!IsCastleOnMap(c)) continue;
        ListRow& row = rows[count++];
        row.id = c;
        const bool pickable = allowed(c, other);
        row.state = pickable ? 0 : 1;
        CastleRowRing(row) = pickable ? 1 : 0;
        CastleRowKnowledge(row) = GetPlayerKnowledgeOfCastle(c);
    }
    ListPage page{0, LastListPage(count)};
    CastleListView view{castleColumnsForces, 1};
    const int picked = PickCastleInListOrMap(rows, &page, &view);
    // The pick is checked again against allowed, so a greyed castle or a cancelled pick comes back
    // as 0, which callers read as none.
    return picked > 0 && allowed(picked, other) ? picked : 0;
}

// Each button threads the hovered code through, so a button under the pointer replaces whatever
// was hovered before it.
void DrawCastleButton(int x, const char* label, int state, int code, int* hovered) {
    DrawWindowFrame(x, kButtonY, kButtonW, kButtonH, 255);
    *hovered = HoverCommandItem(*hovered, x + 10, kButtonY + 8, label, state, code);
}

// Every HoverCommandItem call takes the code so far and returns it or its own code, so after the
// whole chain the result names the item under the pointer, or chooseNothing.
int DrawTransportScreen(const TransportOrder& order, bool sourceFixed) {
    const int source = uiState.selectedCastle;
    const int destination = uiState.secondCastle;
    if (source > 0) DrawCastlePanel(source, kSourcePanelX, kPanelY, 0);
    if (destination > 0) DrawCastlePanel(destination, kDestinationPanelX, kPanelY, 0);
    int hovered = chooseNothing;
    // Greyed when the acting person is castle lord or below, whose source is fixed.
    DrawCastleButton(kSourceButtonX, "輸送元", sourceFixed ? 1 : 0, chooseSource, &hovered);
    DrawCastleButton(kDestinationButtonX, "輸送先", 0, chooseDestination, &hovered);
    DrawWindowFrame(kGoodsX, kGoodsY, kGoodsW, kGoodsH, 255);
    for (int good = 0; good < kTransportGoods; ++good) {
        const int y = kGoodsY + 10 + kGoodsRow * good;
        hovered = HoverCommandItem(hovered, kGoodsX + kLabelDx, y, kGoodLabels[good], 0, chooseGood0 + good);
        DrawNumber(kGoodsX + kSourceDx, y, order.sourceAfter[good], kInk, kInk, kInk, font14);
        DrawTextAt(kGoodsX + kArrowDx, y, "→", kInk, kInk, kInk, font14);
        DrawNumber(kGoodsX + kDestinationDx, y, order.destinationAfter[good], kInk, kInk, kInk, font14);
        // Worked out from the order each frame: source stock 500 with sourceAfter 300 shows 200.
        DrawNumber(kGoodsX + kMovedDx, y, GetTransportAmount(&order, good), kInk, kInk, kInk, font14);
    }
    // "決定" stays greyed until both castles are set.
    const bool both = source > 0 && destination > 0;
    const int y = kGoodsY + kFooterDy;
    int x = kGoodsX + kLabelDx;
    hovered = HoverCommandItem(hovered, x, y, "決定", both ? 0 : 1, chooseDecide);
    hovered = HoverCommandItem(hovered, x += kFooterStep, y, "中止", 0, chooseCancel);
    hovered = HoverCommandItem(hovered, x += kFooterStep, y, "入替", CanSwapTransportCastles() ? 0 : 1, chooseSwap);
    hovered = HoverCommandItem(hovered, x += kFooterStep, y, "割合", 0, choosePercentage);
    return hovered;
}

// Carries out a click; false when the screen closes.
bool Choose(int choice, TransportOrder* order) {
    // References, so every assignment below writes straight into uiState for transport.cpp to
    // read.
    int& source = uiState.selectedCastle;
    int& destination = uiState.secondCastle;
    switch (choice) {
        case chooseCancel: return false;
        case chooseSource: {
            // The list only rings castles that may send to the destination now set.
            const int picked = ChooseTransportSource(destination);
            if (picked <= 0) break;
            source = picked;
            // The order's rows hold the old castle's stocks; without this reload they would show
            // and move amounts worked out for the wrong castle.
            LoadTransportStocks(order);
            break;
        }
        case chooseDestination: {
            const int picked = ChooseTransportDestination(source);
            if (picked <= 0) break;
            destination = picked;
            LoadTransportStocks(order);
            break;
        }
        case chooseSwap: {
            const int was = source;
            source = destination;
            destination = was;
            LoadTransportStocks(order);
            break;
        }
        // The typed number is the percentage; cutting each good to the source's stock and the
        // destination's room is left to SetTransportPercentage.
        case choosePercentage: SetTransportPercentage(order, InputNumber(0, 0)); break;
        // The screen stays open; TransportGoods reloads the order, so the rows then show the new
        // stocks with nothing moved.
        case chooseDecide: TransportGoods(order); break;
        default: {
            const int good = choice - chooseGood0;
            // SetTransportAmount ignores a value below 0 and cuts the rest: typing 800 gold with
            // 500 at the source moves at most 500.
            SetTransportAmount(order, good, InputNumber(1, GetTransportAmount(order, good)));
            break;
        }
    }
    // A castle cannot send to itself.
    if (destination == source) {
        // Also reached when both are 0, where it only reloads an empty order.
        destination = 0;
        LoadTransportStocks(order);
    }
    return true;
}

}  // namespace

int ChooseTransportSource(int destination) { return PickTransportCastle(IsTransportSource, destination); }

int ChooseTransportDestination(int source) { return PickTransportCastle(IsTransportDestination, source); }

void RunTransportScreen() {
    const int acting = uiState.actingPerson;
    if (!IsValidPersonId(acting)) return;
    // Decides only whether the source button is greyed.
    const bool sourceFixed = persons[acting].status <= statusCastleLord;
    // Both cleared so castles left from an earlier screen are not used.
    uiState.selectedCastle = 0;
    uiState.secondCastle = 0;
    // Only a castle lord starts with his home castle as source, and only while it is on the map.
    if (persons[acting].status == statusCastleLord && IsCastleOnMap(persons[acting].homeCastle)) {
        uiState.selectedCastle = persons[acting].homeCastle;
    }
    TransportOrder order;
    // The order must be loaded before the first frame draws its rows.
    LoadTransportStocks(&order);
    WarpPointer(kPointerX, kPointerY);
    while (BeginCommandFrame()) {
        const int hovered = DrawTransportScreen(order, sourceFixed);
        EndCommandFrame();
        // A right click closes the screen at once, without moving any goods.
        if (IsMouseButtonPressed(1, kPressEdge)) break;
        if (IsMouseButtonPressed(0, kPressEdge) && hovered != chooseNothing) {
            // The pointer is saved and put back after Choose, since the pick lists and number
            // input may move it.
            const int x = uiState.pointerX, y = uiState.pointerY;
            if (!Choose(hovered, &order)) break;
            WarpPointer(x, y);
        }
        // Quitting or the player's death ending also closes the screen.
        if (uiState.quitFlag != 0 || uiState.mainState == GameState::playerDeathEnding) break;
    }
}
