// The player's order screen of an engagement: the side's special tactic and
// each officer's order and target, over the scene, until "決定". A side the
// computer commands, or whose leader has been provoked, gets the computer's
// orders without it.
#include <algorithm>

#include "combat/engagement.h"
#include "combat/engagement_scene.h"
#include "combat/scene_camera.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "widgets/item_lists.h"
#include "widgets/person_sheet.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/master_defs.h"
#include "world/weather.h"

namespace {

// Side A's windows sit on the right of the screen at x 275, and side B's on the left at 5.
const int kSideAScreenX = 275;
const int kSideBScreenX = 5;
const int kTacticWindowY = 145;
const int kOrdersWindowY = 180;
const int kFirstOrderRowY = 210;
const int kOrderRowStep = 15;
const int kButtonsY = 295;
const int kOrderColumn = 130;
const int kTargetColumn = 220;

// Menus opened at the pointer stay on the screen.
const int kPopupMaxX = 560;
// These are the largest top-left corners a popup may take.
const int kPopupMaxY = 365;
const int kPopupItemStep = 20;

// A slot's state on the order screen: its items are drawn with it.
const int kSlotActive = 0;
// Slot states 1 and 2 are also passed as DrawMenuItem's state, so each row is drawn in its slot's
// state; -1 and 1 are states of single items only.
const int kSlotWithoutSoldiers = 1;
const int kSlotConfused = 2;
const int kItemInert = -1;
const int kItemGreyed = 1;

// What the pointer is over in the order windows. itemNone makes a click do nothing.
enum OrderItem {
    itemNone,
    itemSideTactic,
    itemOfficer,
    itemOrder,
    itemTarget,
    itemDecide,
    itemAuto,
};

struct Hovered {
    OrderItem item = itemNone;
    // The combatant the item belongs to; 0 for the side tactic and the buttons.
    int k = 0;
};

// This buffer is separate from the one in engagement_orders.cpp and is filled for each tactic list
// shown.
ListRow tacticRows[kTacticListRows];

int SideUnit(int side) { return side == sideA ? engagementContext.attackerUnit : engagementContext.defenderUnit; }

int FirstOf(int side) { return side == sideA ? 1 : kFirstCombatantB; }

bool IsSlotListed(const OfficerSlot& o) { return o.soldiers > 0 && o.status > 0; }

int SlotState(const OfficerSlot& o) {
    // Soldiers are checked first, so a confused slot without soldiers shows as one without
    // soldiers.
    if (o.soldiers <= 0) return kSlotWithoutSoldiers;
    if (o.confusionDays > 0) return kSlotConfused;
    return kSlotActive;
}

bool IsWet() { return warState.weather == weatherRain || warState.weather == weatherSnow; }

// Archers and ships always shoot; guns only while dry, or with an officer
// of the slot or the leader who keeps his powder dry.
bool MayShoot(int unit, int slot) {
    // Unlike DefaultCombatOrder, naval troops may always shoot here, whatever their row.
    switch (battleUnits[unit].slot[slot].troopType) {
        case troopArchers:
        case troopNaval: return true;
        case troopGuns:
        case troopMountedGuns:
            return !IsWet() || UnitSlotHasEffect(unit, slot, kEffectGunsInRain) != 0 ||
                   UnitSlotHasEffect(unit, 0, kEffectGunsInRain) != 0;
        default: return false;
    }
}

const char* OrderLabel(const EngagementCombatant& c) {
    switch (c.order) {
        case orderShooting: return "射撃";
        case orderDefend: return "防御";
        // An order id outside these cases shows as melee, and a tactic id outside the skill table
        // shows the general tactic label.
        case orderTactic: return IsValidSkillId(c.tactic) ? skillNames[c.tactic] : "戦術";
        default: return "白兵";
    }
}

void Hover(Hovered* hovered, int isHovered, OrderItem item, int k) {
    // When several items report a hover, the last one drawn wins.
    if (isHovered == 1) *hovered = {item, k};
}

// The officers' rows; the slot states were fixed when the screen opened.
void DrawOrderRows(int side, int x0, const int* states, Hovered* hovered) {
    const int unit = SideUnit(side);
    const int first = FirstOf(side);
    const int enemyFirst = FirstOf(1 - side);
    for (int s = 0; s < kUnitOfficers; ++s) {
        const OfficerSlot& o = battleUnits[unit].slot[s];
        const int k = first + s;
        // Only slots with soldiers and a status, and with a combatant filled, get a row.
        if (!IsSlotListed(o) || combatants[k].unit <= 0) continue;
        const EngagementCombatant& c = combatants[k];
        const int y = kFirstOrderRowY + kOrderRowStep * s;
        const int state = states[s];
        // A slot without an officer id draws its name as inert.
        Hover(hovered, DrawMenuItem(x0 + 10, y, CombatantOfficerName(k), o.officer > 0 ? state : kItemInert),
              itemOfficer, k);
        // A confused officer's order cannot be changed; his target item is still drawn.
        if (state == kSlotConfused) {
            DrawMenuItem(x0 + kOrderColumn, y, "行動不能", kItemInert);
        } else {
            Hover(hovered, DrawMenuItem(x0 + kOrderColumn, y, OrderLabel(c), state), itemOrder, k);
        }
        // A defending officer's target is drawn greyed.
        const int targetState = c.order == orderDefend ? kItemGreyed : state;
        if (c.target <= 0 || !IsValidCombatantId(c.target)) {
            Hover(hovered, DrawMenuItem(x0 + kTargetColumn, y, "未設定", targetState), itemTarget, k);
        } else {
            // The number is the target's place within the enemy side. For example,
            // kFirstCombatantB+2 shows 3.
            Hover(hovered, DrawMenuNumber(x0 + kTargetColumn, y, c.target - enemyFirst + 1, targetState), itemTarget,
                  k);
            Hover(hovered, DrawMenuItem(x0 + kTargetColumn + 10, y, CombatantOfficerName(c.target), targetState),
                  itemTarget, k);
        }
    }
}

Hovered DrawOrderWindows(int side, int x0, const int* states) {
    Hovered hovered;
    const int tactic = side == sideA ? engagementContext.sideTacticA : engagementContext.sideTacticB;
    DrawWindowFrame(x0, kTacticWindowY, 210, 35, 255);
    // The side tactic can be chosen only while the leader's slot is active.
    if (states[0] == kSlotActive) {
        Hover(&hovered, DrawMenuItem(x0 + 10, kTacticWindowY + 10, "特殊戦術", kSlotActive), itemSideTactic, 0);
    }
    DrawMenuItem(x0 + 80, kTacticWindowY + 10, tactic > 0 && IsValidSkillId(tactic) ? skillNames[tactic] : "使用しない",
                 kItemInert);
    DrawWindowFrame(x0, kOrdersWindowY, 360, 115, 255);
    DrawMenuItem(x0 + kOrderColumn, kOrdersWindowY + 10, "行動", kItemInert);
    DrawMenuItem(x0 + kTargetColumn, kOrdersWindowY + 10, "目標", kItemInert);
    DrawOrderRows(side, x0, states, &hovered);
    DrawWindowFrame(x0, kButtonsY, 60, 35, 255);
    Hover(&hovered, DrawMenuItem(x0 + 15, kButtonsY + 10, "決定", kSlotActive), itemDecide, 0);
    DrawWindowFrame(x0 + 65, kButtonsY, 60, 35, 255);
    Hover(&hovered, DrawMenuItem(x0 + 80, kButtonsY + 10, "自動", kSlotActive), itemAuto, 0);
    return hovered;
}

// Steps 1 to 3 of a frame and the scene under a window; false when the game
// is quitting.
bool BeginOrderFrame() {
    if (WaitForFrame(5) != 0) return false;
    UpdatePlayClock();
    PollInput();
    SetDrawTarget(kDrawTargetBackScreen);
    DrawEngagementScene();
    DrawEngagementPanels();
    // The menu font and colour are set again on every frame, because the scene drawing comes
    // first.
    uiState.menuFont = font14;
    uiState.menuColour = MakeScreenColor(50, 50, 50);
    return true;
}

void EndOrderFrame() {
    DrawMouseCursor();
    PresentScreen();
}

// A popup's top left: at the pointer less 20, kept on the screen.
void PopupPlace(int* x, int* y) {
    *x = std::clamp(uiState.pointerX - 20, 0, kPopupMaxX);
    *y = std::clamp(uiState.pointerY - 20, 0, kPopupMaxY);
}

// The page runs from 0 to the last page that ListUsableTactics reports. Points always come from
// leader slot 0, even for an officer's own list. A negative answer becomes 0, meaning no tactic.
int ListEngagementTactics(int unit, int slot, int kind) {
    const int place = engagementContext.naval == 2 ? 1 : 0;
    const int lastPage = ListUsableTactics(tacticRows, unit, slot, place, kind);
    ListPage page = {0, lastPage};
    TacticListView view = {};
    view.strategyPoints = battleUnits[unit].slot[0].strategyPoints;
    return std::max(ShowTacticList(tacticRows, &page, &view), 0);
}

void ActOnOrderItem(int side, const Hovered& h) {
    // For itemTarget, the reach class comes from k's order at the moment of the click.
    const EngagementCombatant& c = combatants[h.k];
    switch (h.item) {
        case itemSideTactic: SetSideTactic(side, ChooseSideTactic(SideUnit(side))); break;
        case itemOfficer: ShowPersonSheet(CombatantSlot(h.k).officer); break;
        case itemOrder:
            ChooseOfficerOrder(h.k);
            // A new order wants its target chosen again.
            SettleCombatantOrder(h.k);
            break;
        case itemTarget:
            SetCombatantTarget(h.k,
                               ChooseOrderTarget(h.k, ActionRangedClass(h.k, c.order == orderTactic ? c.tactic : 0)));
            break;
        case itemAuto: AssignSideOrders(side); break;
        default: break;
    }
}

}  // namespace

void ChooseEngagementOrders(int side) {
    const int first = FirstOf(side);
    const int x0 = side == sideA ? kSideAScreenX : kSideBScreenX;
    FocusOrderCamera(first);
    const int unit = SideUnit(side);
    const BattleUnit& u = battleUnits[IsValidBattleUnitId(unit) ? unit : 0];
    int states[kUnitOfficers];
    // Slot states are fixed once, before any order is given, and are not updated while the screen
    // is open.
    for (int s = 0; s < kUnitOfficers; ++s) states[s] = SlotState(u.slot[s]);
    // A side whose leader is not the player's, or who has been provoked, gets the computer's
    // orders and no screen.
    if (u.slot[0].playerControlled == 0 || u.slot[0].provokedDays > 0) {
        AssignSideOrders(side);
        return;
    }
    WarpPointer(x0, kTacticWindowY);
    while (true) {
        if (!BeginOrderFrame()) return;
        const Hovered hovered = DrawOrderWindows(side, x0, states);
        EndOrderFrame();
        // Right clicks are consumed and do nothing on this screen.
        IsMouseButtonPressed(1, kPressEdge);
        if (IsMouseButtonPressed(0, kPressEdge) && hovered.item != itemNone) {
            if (hovered.item == itemDecide) return;
            // The pointer is put back where it was after any popup, unless the game is quitting.
            const int px = uiState.pointerX, py = uiState.pointerY;
            ActOnOrderItem(side, hovered);
            if (uiState.quitFlag == 1) return;
            WarpPointer(px, py);
        }
        HandleSceneKeys();
    }
}

int ChooseSideTactic(int unit) {
    if (!IsValidBattleUnitId(unit) || unit == 0) return 0;
    return ListEngagementTactics(unit, 0, tacticsEngagementUnit);
}

int ChooseOfficerTactic(int k) {
    const EngagementCombatant& c = combatants[IsValidCombatantId(k) ? k : 0];
    if (c.unit <= 0) return 0;
    return ListEngagementTactics(c.unit, c.slot, tacticsEngagementSlot);
}

void ChooseOfficerOrder(int k) {
    if (!IsValidCombatantId(k) || combatants[k].unit <= 0) return;
    const EngagementCombatant& c = combatants[k];
    static const char* const kLabels[] = {"白兵", "射撃", "防御", "戦術"};
    // The shooting entry is greyed when MayShoot refuses. The entries map in order to melee,
    // shooting, defend and tactic.
    const int states[] = {kSlotActive, MayShoot(c.unit, c.slot) ? kSlotActive : kItemGreyed, kSlotActive, kSlotActive};
    int x = 0, y = 0;
    PopupPlace(&x, &y);
    while (true) {
        if (!BeginOrderFrame()) return;
        DrawWindowFrame(x, y, 80, 105, 255);
        int hovered = -1;
        for (int i = 0; i < 4; ++i) {
            if (DrawMenuItem(x + 10, y + 10 + kPopupItemStep * i, kLabels[i], states[i]) == 1) hovered = i;
        }
        EndOrderFrame();
        // A right click closes the menu and keeps the old order.
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (!IsMouseButtonPressed(0, kPressEdge) || hovered < 0) continue;
        if (hovered == 3) {
            const int px = uiState.pointerX, py = uiState.pointerY;
            // Picking a tactic sets the tactic order. A 0 from the list keeps this menu open.
            const int skill = ChooseOfficerTactic(k);
            if (uiState.quitFlag == 1) return;
            if (skill > 0) {
                SetCombatantOrder(k, orderTactic, skill);
                return;
            }
            // Backed out of the list: the order menu is still open.
            WarpPointer(px, py);
            continue;
        }
        SetCombatantOrder(k, hovered == 0 ? orderMelee : (hovered == 1 ? orderShooting : orderDefend), 0);
        return;
    }
}

int ChooseOrderTarget(int k, int rangedClass) {
    // Any enemy standing may be named, whatever the reach of the order; the
    // round tells whether the blow lands.
    (void)rangedClass;
    if (!IsValidCombatantId(k) || combatants[k].unit <= 0) return 0;
    // Any side value other than sideA is treated as sideB.
    const int side = combatants[k].side == sideA ? sideA : sideB;
    const int enemyFirst = FirstOf(1 - side);
    int x = 0, y = 0;
    PopupPlace(&x, &y);
    while (true) {
        if (!BeginOrderFrame()) return 0;
        DrawWindowFrame(x, y, 140, 120, 255);
        // 0 means no enemy is under the pointer. Rows keep their slot's place, so gaps appear
        // where a slot is skipped.
        int hovered = 0;
        for (int s = 0; s < kUnitOfficers; ++s) {
            const int enemy = enemyFirst + s;
            if (combatants[enemy].unit <= 0 || !IsSlotListed(CombatantSlot(enemy))) continue;
            if (DrawTextButton(x + 10, y + 10 + kPopupItemStep * s, CombatantOfficerName(enemy), 55, 55, 55,
                               font14) == 1) {
                hovered = enemy;
            }
        }
        EndOrderFrame();
        // A right click returns 0, which clears the target through SetCombatantTarget.
        if (IsMouseButtonPressed(1, kPressEdge)) return 0;
        if (IsMouseButtonPressed(0, kPressEdge) && hovered > 0) return hovered;
    }
}
