/*
 * Runs the acting person's punishment screen: a command window where a retainer is picked, a kind
 * and amount are chosen in a side menu, and the order is carried out. RunPunishmentScreen loops
 * frame by frame, drawing through DrawPunishmentWindow and dispatching the clicked item. The kind
 * menu reads availability from GetPunishmentAvailability and fills the order through TakeKind. The
 * one PunishmentOrder held by the loop is the shared state: the window only reads it, while the
 * target list, the kind menu and ApplyPunishment change it.
 */
#include "domestic/punishments.h"

#include "domestic/command_window.h"
#include "domestic/rewards.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "widgets/castle_windows.h"
#include "widgets/item_lists.h"
#include "widgets/list_screen.h"
#include "widgets/person_sheet.h"
#include "world/castle.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/vocabulary.h"

namespace {

// Grey level passed as all three colour channels of every label drawn by Text.
const int kInk = 50;
const int kKeypad = 0;

const int kX = 115, kY = 120, kW = 190, kH = 160;
const int kPointerX = 125, kPointerY = 130;
const int kRow = 20;
const int kValueDx = 50;
const int kSheetButtonY = 280, kSheetButtonW = 120, kSheetButtonH = 35;
const int kPageX = 305, kPageY = 120, kIncomeY = 300;
// The kind menu, with the man's page beside it.
const int kMenuW = 70, kMenuH = 135, kMenuPageX = 190;

// Ids that HoverCommandItem hands back for the main window's items; zero means the pointer is over
// none of them.
enum PunishChoice {
    punishChooseNothing = 0,
    punishChooseTarget,
    punishChooseKind,
    punishChooseDecide,
    punishChooseCancel,
    punishChooseSheet,
};

// "減封" .. "追放" of the kind menu, by kind - 1.
const char* const kKindLabels[kPunishmentKinds] = {"減封", "降格", "没収", "解任", "追放"};

void Text(int x, int y, const char* text) { DrawTextAt(x, y, text, kInk, kInk, kInk, font14); }

// An amount outside the name tables' range shows only the label for a demotion, and nothing at all
// for a confiscation.
void DrawChosenPunishment(int x, int y, const PunishmentOrder& order) {
    switch (order.kind) {
        case punishReduceFief: DrawCommandValue(x, y, 40, "減封", order.amount); break;
        case punishDemote:
            Text(x, y, "降格");
            if (order.amount >= 0 && order.amount < kClassNameSlots) Text(x + 40, y, classNames[order.amount]);
            break;
        case punishConfiscate:
            if (order.amount > 0 && order.amount < kItemIdEnd) Text(x, y, itemNames[order.amount]);
            break;
        case punishDismiss: Text(x, y, "解任"); break;
        case punishBanish: Text(x, y, "追放"); break;
        default: Text(x, y, "－－"); break;
    }
}

// Returns the id of the hovered item. The kind and sheet items are passed state 1 until a target
// is chosen, and decide is passed state 1 until a kind is also set.
int DrawPunishmentWindow(const PunishmentOrder& order) {
    const int lord = uiState.actingPerson;
    const int p = order.person;
    const bool chosen = p > 0;
    const int x = kX, y = kY;
    DrawWindowFrame(x, y, kW, kH, 255);
    int hovered = punishChooseNothing;
    hovered = HoverCommandItem(hovered, x + 10, y + 10, "対象", 0, punishChooseTarget);
    if (chosen) Text(x + kValueDx, y + 10, fullNames[p]);
    hovered = HoverCommandItem(hovered, x + 10, y + 10 + kRow, "処分", chosen ? 0 : 1, punishChooseKind);
    DrawChosenPunishment(x + kValueDx, y + 10 + kRow, order);
    // The loyalty row shows the lord's present affinity for the man, and the result row shows what
    // ComputePunishmentEffect leaves; both read 0 with no target.
    DrawCommandValue(x + 10, y + 10 + 2 * kRow, kValueDx - 10, "忠誠", chosen ? affinity[lord][p] : 0);
    Text(x + kValueDx, y + 10 + 3 * kRow, "↓");
    DrawCommandValue(x + 10, y + 10 + 4 * kRow, kValueDx - 10, "結果", chosen ? ComputePunishmentEffect(order) : 0);
    const int decide = chosen && order.kind != punishNone ? 0 : 1;
    hovered = HoverCommandItem(hovered, x + 10, y + 10 + 6 * kRow, "決定", decide, punishChooseDecide);
    hovered = HoverCommandItem(hovered, x + kValueDx, y + 10 + 6 * kRow, "中止", 0, punishChooseCancel);

    DrawWindowFrame(x, kSheetButtonY, kSheetButtonW, kSheetButtonH, 255);
    hovered = HoverCommandItem(hovered, x + 10, kSheetButtonY + 10, "人物情報", chosen ? 0 : 1, punishChooseSheet);
    if (chosen) {
        DrawPersonBasicPage(p, kPageX, kPageY);
        // The castle income panel appears only for a punisher of corps commander rank or above,
        // and only when the man's location is a castle on the map.
        if (persons[lord].status >= statusCorpsCommander && IsCastleOnMap(persons[p].location)) {
            DrawCastleIncomePanel(persons[p].location, kPageX, kIncomeY);
        }
    }
    return hovered;
}

// Returns the kind under the pointer, or punishNone. Rows step by kRow, so confiscation, kind 3,
// sits at kY + 10 + 2 * 20 = 170. A row is passed state 1 when its flag at kind - 1 is set.
int DrawKindMenu(const PunishmentOrder& order, const int32_t* unavailable) {
    DrawWindowFrame(kX, kY, kMenuW, kMenuH, 255);
    int hovered = punishNone;
    for (int kind = punishReduceFief; kind <= punishBanish; ++kind) {
        const int state = unavailable[kind - 1] != 0 ? 1 : 0;
        hovered = HoverCommandItem(hovered, kX + 10, kY + 10 + kRow * (kind - 1), kKindLabels[kind - 1], state, kind);
    }
    DrawPersonBasicPage(order.person, kMenuPageX, kY);
    return hovered;
}

// The items the man carries, each once.
int ChooseConfiscatedItem(int person) {
    // An out-of-range person yields 0, which TakeKind reads as no pick.
    if (person <= 0 || person >= personLimit) return 0;
    ListRow rows[kItemListRows] = {};
    int count = 0;
    const PersonItems& items = personItems[person];
    const int32_t carried[] = {items.held[0],      items.held[1],      items.held[2],
                               items.held[3],      items.held[4],      items.extraHeld[0],
                               items.extraHeld[1], items.extraHeld[2], items.reserved8,
                               items.dropItem};
    for (int32_t item : carried) {
        // Empty or out-of-range slots are skipped, and any slots beyond the list's capacity are
        // dropped.
        if (item <= 0 || item >= kItemIdEnd || count >= kItemListRows) continue;
        ListRow& row = rows[count++];
        row.id = item;
        row.values[0] = itemDefs[item].price;
        row.values[1] = 1;
    }
    ListPage page{0, LastListPage(count)};
    ItemListView view{0, 0, 0};
    const int picked = ShowItemList(rows, &page, &view);
    // Any result that is not a valid item id counts as no pick.
    return picked > 0 && picked < kItemIdEnd ? picked : 0;
}

// Sets the order for the kind clicked; false while the menu stays open.
// The kind is taken at the click; the amount stays as it was until a new
// one is entered or picked.
bool TakeKind(PunishmentOrder& order, int kind) {
    const Person& p = persons[order.person];
    switch (kind) {
        case punishReduceFief: {
            order.kind = kind;
            // The kind is stored before the keypad opens, so a zero or cancelled entry leaves it
            // set with the old amount while the menu stays open.
            const int amount = InputNumber(kKeypad, order.amount);
            if (amount <= 0) return false;
            // Capped at the man's fief: entering 500 against a fief of 300 stores 300.
            order.amount = amount > p.fief ? p.fief : amount;
            return true;
        }
        // The new grade is one below the present one, and the menu closes at once with no further
        // input.
        case punishDemote: order.amount = p.grade - 1; break;
        case punishConfiscate: {
            const int item = ChooseConfiscatedItem(order.person);
            // With no item picked, kind and amount stay as they were and the menu stays open.
            if (item <= 0) return false;
            order.amount = item;
            break;
        }
        default: break;
    }
    order.kind = kind;
    return true;
}

void ChoosePunishmentKind(PunishmentOrder& order) {
    if (order.person <= 0 || order.person >= personLimit) return;
    int32_t unavailable[kPunishmentKinds];
    // Availability is read once when the menu opens and is not refreshed while it stays up.
    GetPunishmentAvailability(order.person, unavailable);
    WarpPointer(kX + 10, kY + 10);
    while (BeginCommandFrame()) {
        const int hovered = DrawKindMenu(order, unavailable);
        EndCommandFrame();
        // A right click closes the menu and keeps the order as it stands.
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (!IsMouseButtonPressed(0, kPressEdge) || hovered == punishNone) continue;
        // The keypad or item list may move the pointer, so it is put back where the click was.
        const int x = uiState.pointerX, y = uiState.pointerY;
        const bool done = TakeKind(order, hovered);
        WarpPointer(x, y);
        if (done) return;
    }
}

}  // namespace

void RunPunishmentScreen() {
    const int lord = uiState.actingPerson;
    if (lord <= 0 || lord >= personLimit) return;
    // Expenses are recounted before the window is first drawn.
    RecountPunisherExpenses(lord);
    PunishmentOrder order{0, punishNone, 0};
    WarpPointer(kPointerX, kPointerY);
    while (BeginCommandFrame()) {
        const int hovered = DrawPunishmentWindow(order);
        EndCommandFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (IsMouseButtonPressed(0, kPressEdge) && hovered != punishChooseNothing) {
            const int x = uiState.pointerX, y = uiState.pointerY;
            switch (hovered) {
                case punishChooseCancel: return;
                case punishChooseTarget: {
                    const int picked = BuildRewardTargetList();
                    // Picking a different man resets kind and amount, so a choice made for the
                    // previous man never carries over. Picking the same man keeps the order.
                    if (picked > 0 && picked != order.person) order = PunishmentOrder{picked, punishNone, 0};
                    break;
                }
                case punishChooseKind: ChoosePunishmentKind(order); break;
                // ApplyPunishment clears the kind and amount, so decide is disabled again until a
                // new kind is chosen.
                case punishChooseDecide: ApplyPunishment(order); break;
                case punishChooseSheet: ShowPersonSheet(order.person); break;
                default: break;
            }
            WarpPointer(x, y);
        }
        // This is checked every frame, so a quit or the player's death during a punishment scene
        // ends the screen.
        if (uiState.quitFlag != 0 || uiState.mainState == GameState::playerDeathEnding) return;
    }
}
