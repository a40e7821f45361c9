/*
 * Runs the reward screen: RunRewardScreen keeps a single RewardOrder and loops, redrawing a window
 * with the chosen retainer, the chosen reward, and his merit and loyalty before and after. A click
 * on an entry opens the matching step. The target list fills the order's person, and the kind menu
 * (through TakeKind, a number pad or the item list) fills its kind and amount. Decide passes the
 * order to ApplyReward. Each frame runs LimitRewardAmount on the order before it is drawn, and the
 * pointer is warped back to where it was clicked after every step. A right click closes the screen
 * and the kind menu.
 */
#include "domestic/rewards.h"

#include "domestic/command_window.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "widgets/castle_windows.h"
#include "widgets/item_lists.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "widgets/person_sheet.h"
#include "world/castle.h"
#include "world/master_defs.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/storehouse.h"
#include "world/vocabulary.h"

namespace {

const int kInk = 50;
// The loyalty preview is cut to this, so a large gain never shows more than 200.
const int kLargestLoyalty = 200;
const int kStepPad = 1;
// Merit that calls for a reward is shown in red.
const int kDueR = 200, kDueG = 40, kDueB = 40;

const int kX = 115, kY = 120, kW = 190, kH = 160;
const int kPointerX = 125, kPointerY = 130;
const int kRow = 20;
const int kValueDx = 50, kRightDx = 100, kRightValueDx = 140;
const int kSheetButtonY = 280, kSheetButtonW = 120, kSheetButtonH = 35;
const int kPurseY = 320, kPurseW = 100, kPurseH = 55;
const int kPageX = 305, kPageY = 120, kIncomeY = 300;
// The kind menu, with the retainer's page beside it.
const int kMenuW = 70, kMenuH = 160, kMenuPageX = 190;

// Codes that HoverCommandItem hands back for the main window's entries; rewardChooseNothing means
// no entry is under the pointer.
enum RewardChoice {
    rewardChooseNothing = 0,
    rewardChooseTarget,
    rewardChooseKind,
    rewardChooseDecide,
    rewardChooseCancel,
    rewardChooseSheet,
};

// "知行" .. "与字" of the kind menu, by kind - 1.
const char* const kKindLabels[kRewardKinds] = {"知行", "昇進", "物品", "金", "感状", "与姓", "与字"};

void Text(int x, int y, const char* text) { DrawTextAt(x, y, text, kInk, kInk, kInk, font14); }

// The chosen reward as the screen names it.
void DrawChosenReward(int x, int y, const RewardOrder& order) {
    // Promotion and item amounts are range-checked before they index the name tables, so an
    // out-of-range grade shows only "昇進" and an out-of-range item shows nothing.
    switch (order.kind) {
        case rewardFief: DrawCommandValue(x, y, 40, "知行", order.amount); break;
        case rewardPromotion:
            Text(x, y, "昇進");
            if (order.amount >= 0 && order.amount < kClassNameSlots) Text(x + 40, y, classNames[order.amount]);
            break;
        case rewardItem:
            if (order.amount > 0 && order.amount < kItemIdEnd) Text(x, y, itemNames[order.amount]);
            break;
        case rewardGold: DrawCommandValue(x, y, 40, "金", order.amount); break;
        case rewardCommendation: Text(x, y, "感状"); break;
        case rewardSurname: Text(x, y, "与姓"); break;
        case rewardNameCharacter: Text(x, y, "与名"); break;
        default: Text(x, y, "－－"); break;
    }
}

// Draws the whole screen and returns the code of the hovered entry. The preview subtracts the
// reward's value from merit, stopping at 0, and adds ScaleLoyaltyGain to loyalty, stopping at
// kLargestLoyalty. For example, merit 500 and a value of 300 show 200, and loyalty 190 with a gain
// of 15 shows 200.
int DrawRewardWindow(const RewardOrder& order) {
    const int giver = uiState.actingPerson;
    const int p = order.person;
    const bool chosen = p > 0;
    const int x = kX, y = kY;
    DrawWindowFrame(x, y, kW, kH, 255);
    int hovered = rewardChooseNothing;
    hovered = HoverCommandItem(hovered, x + 10, y + 10, "対象", 0, rewardChooseTarget);
    if (chosen) Text(x + kValueDx, y + 10, fullNames[p]);
    // "褒賞" is drawn with state 1 until a retainer is chosen.
    hovered = HoverCommandItem(hovered, x + 10, y + 10 + kRow, "褒賞", chosen ? 0 : 1, rewardChooseKind);
    DrawChosenReward(x + kValueDx, y + 10 + kRow, order);
    const int merit = chosen ? persons[p].merit : 0;
    const int loyalty = chosen ? affinity[giver][p] : 0;
    Text(x + 10, y + 10 + 2 * kRow, "勲功");
    if (chosen && IsRewardDue(p) == 1) {
        DrawNumber(x + kValueDx, y + 10 + 2 * kRow, merit, kDueR, kDueG, kDueB, font14);
    } else {
        DrawNumber(x + kValueDx, y + 10 + 2 * kRow, merit, kInk, kInk, kInk, font14);
    }
    DrawCommandValue(x + kRightDx, y + 10 + 2 * kRow, kRightValueDx - kRightDx, "忠誠", loyalty);
    Text(x + kValueDx, y + 10 + 3 * kRow, "↓");
    const int value = ComputeRewardValue(&order);
    int meritAfter = merit - value;
    if (meritAfter < 0) meritAfter = 0;
    int loyaltyAfter = loyalty + (chosen ? ScaleLoyaltyGain(p, value) : 0);
    if (loyaltyAfter > kLargestLoyalty) loyaltyAfter = kLargestLoyalty;
    DrawCommandValue(x + 10, y + 10 + 4 * kRow, kValueDx - 10, "勲功", meritAfter);
    DrawCommandValue(x + kRightDx, y + 10 + 4 * kRow, kRightValueDx - kRightDx, "忠誠", loyaltyAfter);
    // Decide is drawn with state 0 only when both a person and a kind are set. Availability is not
    // tested here.
    const int decide = chosen && order.kind != rewardNone ? 0 : 1;
    hovered = HoverCommandItem(hovered, x + 10, y + 10 + 6 * kRow, "決定", decide, rewardChooseDecide);
    hovered = HoverCommandItem(hovered, x + kValueDx, y + 10 + 6 * kRow, "中止", 0, rewardChooseCancel);

    DrawWindowFrame(x, kSheetButtonY, kSheetButtonW, kSheetButtonH, 255);
    hovered = HoverCommandItem(hovered, x + 10, kSheetButtonY + 10, "人物情報", chosen ? 0 : 1, rewardChooseSheet);
    DrawWindowFrame(x, kPurseY, kPurseW, kPurseH, 255);
    const bool daimyo = persons[giver].status == statusDaimyo;
    // For a daimyo the label says castle gold, matching the payer that GetRewardPayerGold reads.
    DrawCommandValue(x + 10, kPurseY + 10, kValueDx - 10, daimyo ? "城金" : "金", GetRewardPayerGold());
    DrawCommandValue(x + 10, kPurseY + 10 + kRow, kValueDx - 10, "行動", persons[giver].actionPoints);
    if (chosen) {
        DrawPersonBasicPage(p, kPageX, kPageY);
        // The income panel appears only for a giver of corps-commander status or higher, and only
        // when the retainer's location is a castle on the map.
        if (persons[giver].status >= statusCorpsCommander && IsCastleOnMap(persons[p].location)) {
            DrawCastleIncomePanel(persons[p].location, kPageX, kIncomeY);
        }
    }
    return hovered;
}

// The kind's menu entry: the kind's code while hovered.
int DrawKindMenu(const RewardOrder& order, const int32_t* unavailable) {
    DrawWindowFrame(kX, kY, kMenuW, kMenuH, 255);
    int hovered = rewardNone;
    for (int kind = rewardFief; kind <= rewardNameCharacter; ++kind) {
        const int state = unavailable[kind - 1] != 0 ? 1 : 0;
        hovered = HoverCommandItem(hovered, kX + 10, kY + 10 + kRow * (kind - 1), kKindLabels[kind - 1], state, kind);
    }
    DrawPersonBasicPage(order.person, kMenuPageX, kY);
    return hovered;
}

// Sets the order for the kind clicked; false while the menu stays open. The
// kind is taken at the click, and a pad opens on the amount already chosen,
// whatever its kind; the amount stays as it was until a new one is entered or
// picked.
bool TakeKind(RewardOrder* order, int kind) {
    // Promotion needs no input and always offers the next grade. An item is taken only once one is
    // picked, so cancelling the item list leaves the order's kind as it was. Commendation, surname
    // and name character keep whatever amount was there.
    const Person& p = persons[order->person];
    switch (kind) {
        case rewardFief: {
            order->kind = kind;
            const int amount = InputNumber(kStepPad, order->amount);
            if (amount <= 0) return false;
            order->amount = amount;
            break;
        }
        case rewardPromotion: order->amount = p.grade + 1; break;
        case rewardItem: {
            const int item = ChooseRewardItem(order->person);
            if (item <= 0) return false;
            order->amount = item;
            break;
        }
        case rewardGold: {
            order->kind = kind;
            int amount = InputNumber(kStepPad, order->amount);
            if (amount <= 0) return false;
            if (amount > GetRewardPayerGold()) amount = GetRewardPayerGold();
            // The order matters: the pad value is first cut to the payer's gold and only then
            // raised to the floor. With 40 gold on hand, a request of 5000 becomes 40 and then
            // 100, and LimitRewardAmount runs on it next.
            if (amount < kLeastGoldReward) amount = kLeastGoldReward;
            if (amount > kLargestGoldReward) amount = kLargestGoldReward;
            order->amount = amount;
            break;
        }
        default: break;
    }
    order->kind = kind;
    LimitRewardAmount(order);
    return true;
}

}  // namespace

// Offers living, active persons who are either the giver's own retainers and not lent out
// (dispatchingMaster at or below 0) or lent to the giver. Rows are sorted by merit before they are
// shown.
int BuildRewardTargetList() {
    const int giver = uiState.actingPerson;
    if (!IsValidPersonId(giver)) return 0;
    ListRow rows[kPersonListRows] = {};
    int count = 0;
    for (int id = 1; id < personLimit; ++id) {
        const Person& p = persons[id];
        if (p.state != personActive || p.injury == injuryDead) continue;
        // A retainer of the giver who is lent to someone else is left out.
        const bool own = p.superior == giver && p.dispatchingMaster <= 0;
        if (!own && p.dispatchingMaster != giver) continue;
        ListRow& row = rows[count++];
        row.id = id;
        SetPersonRowRelations(row, giver);
    }
    SortPersonList(rows, personSortMerit);
    ListPage page{0, LastListPage(count)};
    PersonListView view{personColumnsRelations, 0};
    const int picked = PickPersonFromList(rows, &page, &view);
    // A pick outside 1 .. personLimit - 1 is returned as 0.
    return picked > 0 && picked < personLimit ? picked : 0;
}

int ChooseRewardItem(int person) {
    if (!IsValidPersonId(person)) return 0;
    ListRow rows[kItemListRows] = {};
    int count = 0;
    // Only storehouse items with a positive grade are listed, and no more than kItemListRows of
    // them.
    for (int item = 1; item < kItemIdEnd && count < kItemListRows; ++item) {
        const ItemDef& def = itemDefs[item];
        if (def.grade <= 0 || storehouse[item] < 1) continue;
        ListRow& row = rows[count++];
        row.id = item;
        // An item of grade 3 or higher is greyed for a retainer whose merit is below kRewardMerit.
        // So is any item that CanReceiveRewardItem refuses.
        const bool tooFine = def.grade >= 3 && persons[person].merit < kRewardMerit;
        row.state = tooFine || !CanReceiveRewardItem(person, item) ? 1 : 0;
        row.values[0] = def.price;
        row.values[1] = storehouse[item];
    }
    ListPage page{0, LastListPage(count)};
    ItemListView view{0, 0, 0};
    const int picked = ShowItemList(rows, &page, &view);
    return picked > 0 && picked < kItemIdEnd ? picked : 0;
}

void ChooseRewardKind(RewardOrder* order) {
    if (order == nullptr || order->person <= 0 || order->person >= personLimit) return;
    int32_t unavailable[kRewardKinds];
    // The flags are read once when the menu opens, so they are not refreshed while it stays open.
    GetRewardAvailability(order->person, unavailable);
    WarpPointer(kX + 10, kY + 10);
    while (BeginCommandFrame()) {
        const int hovered = DrawKindMenu(*order, unavailable);
        EndCommandFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (!IsMouseButtonPressed(0, kPressEdge) || hovered == rewardNone) continue;
        // The pointer is saved before TakeKind and restored after it, since the pad or the item
        // list moves it. When TakeKind returns false the menu stays open.
        const int x = uiState.pointerX, y = uiState.pointerY;
        const bool done = TakeKind(order, hovered);
        WarpPointer(x, y);
        if (done) return;
    }
}

void RunRewardScreen() {
    // The order starts empty, so decide and the person sheet stay greyed until a target is picked.
    RewardOrder order{0, rewardNone, 0};
    WarpPointer(kPointerX, kPointerY);
    while (BeginCommandFrame()) {
        // Running this every frame re-cuts the amount whenever the payer's gold changes, for
        // example after a reward is paid.
        LimitRewardAmount(&order);
        const int hovered = DrawRewardWindow(order);
        EndCommandFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (IsMouseButtonPressed(0, kPressEdge) && hovered != rewardChooseNothing) {
            const int x = uiState.pointerX, y = uiState.pointerY;
            switch (hovered) {
                case rewardChooseCancel: return;
                case rewardChooseTarget: {
                    const int picked = BuildRewardTargetList();
                    // Picking a different retainer clears the kind and amount. Picking the same
                    // one keeps the order as it was.
                    if (picked > 0 && picked != order.person) order = RewardOrder{picked, rewardNone, 0};
                    break;
                }
                case rewardChooseKind: ChooseRewardKind(&order); break;
                case rewardChooseDecide: ApplyReward(&order); break;
                case rewardChooseSheet: ShowPersonSheet(order.person); break;
                default: break;
            }
            WarpPointer(x, y);
        }
        // The quit flag and the player-death ending are checked after every frame, so the screen
        // closes even when no click was made.
        if (uiState.quitFlag != 0 || uiState.mainState == GameState::playerDeathEnding) return;
    }
}
