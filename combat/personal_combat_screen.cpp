// The player's side of a personal-combat turn: the command window, the
// paged arts list, the carried items and the choice of target, each a
// blocking loop over the fight scene. Only an action queued or a defence
// ends the fighter's turn; a right click steps back one window.
#include <cstdio>

#include "combat/engagement.h"
#include "combat/personal_combat.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "world/engagement_records.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace {

// The state values handed to DrawMenuItem: 0 draws an item live, 1 greyed.
const int kItemActive = 0;
const int kItemGrey = 1;
const int kArtsPerPage = 10;
// Combatant slots 1 to 5 hold the player's side and 6 to 10 the opponents, so every window refuses
// an actor outside 1..10; the target window lists four rows of a side.
const int kFirstPartySlot = 1;
const int kFirstOpponentSlot = 6;
const int kSideSlots = 5;
const int kTargetRows = 4;

// The list windows' rows: filled when a window opens, kept outside the
// frame loop so a turn allocates nothing.
PersonalCombatRow artRows[kPersonalCombatArtRows];
// Row k mirrors carried slot k: its art field holds the item id, not an art.
PersonalCombatRow itemRows[kPersonalCombatItemRows];

void Heading(int x, int y, const char* text) { DrawTextAt(x, y, text, 55, 55, 55, font14); }

// Steps 1 to 3 of a frame with the fight scene underneath; false when the
// game is quitting.
bool BeginWindowFrame() {
    // A non-zero wait result means the game is quitting, and the caller leaves its loop without
    // drawing.
    if (WaitForFrame(5) != 0) return false;
    UpdatePlayClock();
    PollInput();
    uiState.menuFont = font14;
    uiState.menuColour = MakeScreenColor(50, 50, 50);
    SetDrawTarget(kDrawTargetBackScreen);
    DrawPersonalCombatScene();
    return true;
}

void EndWindowFrame() {
    DrawMouseCursor();
    PresentScreen();
}

// Returns 0 for an invalid slot or an empty or invalid person; callers index fullNames with that
// 0, so an empty place still draws a name entry.
int PersonOfSlot(int k) {
    if (!IsValidCombatantId(k)) return 0;
    const int p = combatants[k].person;
    return p > 0 && IsValidPersonId(p) ? p : 0;
}

const char* ArtName(int art) { return IsValidSkillId(art) ? skillNames[art] : ""; }

// 0 for no art, an invalid skill or an invalid first effect, so callers can index effect tables
// with the result directly.
int ArtEffect(int art) {
    if (art <= 0 || !IsValidSkillId(art)) return 0;
    const int e = skillDefs[art].effect1;
    return IsValidEffectId(e) ? e : 0;
}

// The name of an art's main effect; without an art, the plain effect's.
const char* EffectName(int art) { return effectNames[ArtEffect(art)]; }

// The art an item grants, 0 when none or outside the skills.
int ItemArt(int item) {
    if (item <= 0 || !IsValidItemId(item)) return 0;
    const int art = itemDefs[item].secretArt;
    return art > 0 && IsValidSkillId(art) ? art : 0;
}

// Each of the four modifiers gets a sign in a column at x 520, rows 230, 250, 270 and 290;
// positive draws blue, negative red, zero nothing.
void DrawModifierSigns(const EngagementCombatant& c) {
    struct Sign {
        int32_t value;
        const char* raised;
        const char* lowered;
    };
    const Sign signs[] = {{c.attackMod, "攻↑", "攻↓"},
                          {c.defenceMod, "防↑", "防↓"},
                          {c.accuracyMod, "命↑", "命↓"},
                          {c.evasionMod, "避↑", "避↓"}};
    for (int i = 0; i < 4; ++i) {
        const int y = 230 + 20 * i;
        if (signs[i].value > 0) DrawTextAt(520, y, signs[i].raised, 55, 55, 255, font14);
        if (signs[i].value < 0) DrawTextAt(520, y, signs[i].lowered, 255, 55, 55, font14);
    }
}

}  // namespace

// Each frame notes which command is under the pointer while drawing, then acts on a left click
// after the frame is shown. Attack picks a target with skill 0 and queues a plain action; defend
// always ends the turn; the art and item windows return 1 only when they queued something. Any
// other result redraws this window.
void ShowPersonalCombatCommands(int actor) {
    if (actor < 1 || actor >= kFirstOpponentSlot + kSideSlots) return;
    static const char* const kCommands[] = {"攻撃", "秘技", "防御", "物品"};
    WarpPointer(470, 230);
    while (true) {
        if (!BeginWindowFrame()) return;
        const EngagementCombatant& c = combatants[actor];
        DrawWindowFrame(450, 190, 140, 125, 255);
        const int p = PersonOfSlot(actor);
        if (p > 0) DrawTextAt(460, 200, fullNames[p], 55, 55, 55, font14);
        int hovered = -1;
        for (int i = 0; i < 4; ++i) {
            if (DrawMenuItem(470, 230 + 20 * i, kCommands[i], kItemActive) == 1) hovered = i;
        }
        DrawModifierSigns(c);
        EndWindowFrame();
        // A turn cannot be passed: the right button is read and ignored.
        IsMouseButtonPressed(1, kPressEdge);
        // A click away from every command is ignored.
        if (!IsMouseButtonPressed(0, kPressEdge) || hovered < 0) continue;
        int done = 0;
        switch (hovered) {
            case 0:
                done = ChoosePersonalCombatTarget(actor, 0);
                if (done == 1) QueuePersonalCombatAction(actor, 0, 0);
                break;
            case 1: done = ShowSecretArtWindow(actor); break;
            case 2:
                DefendPersonalCombatant(actor);
                done = 1;
                break;
            default: done = ShowPersonalCombatItems(actor); break;
        }
        // The sub-windows return 0 both for a right click and for quitting, so Quitting tells the
        // two apart.
        if (done == 1 || Quitting()) return;
        WarpPointer(460, 230);
    }
}

int ShowSecretArtWindow(int actor) {
    if (actor < 1 || actor >= kFirstOpponentSlot + kSideSlots) return 0;
    // The list is filled once when the window opens and gives the last page index; row r = page ×
    // 10 + k, so page 1 shows rows 10 to 19.
    const int lastPage = ListSecretArts(actor, artRows);
    int page = 0;
    WarpPointer(300, 160);
    while (true) {
        if (!BeginWindowFrame()) return 0;
        DrawWindowFrame(290, 130, 350, 220, 255);
        Heading(380, 140, "消費");
        Heading(420, 140, "効果");
        const int pageState = lastPage > 0 ? kItemActive : kItemGrey;
        const bool previous = DrawMenuItem(300, 325, "前項", pageState) == 1;
        const bool next = DrawMenuItem(350, 325, "次項", pageState) == 1;
        int hovered = 0;
        for (int k = 0; k < kArtsPerPage; ++k) {
            const int r = page * kArtsPerPage + k;
            // A zero art ends the list; an invalid skill leaves its row blank but keeps its place.
            if (r >= kPersonalCombatArtRows || artRows[r].art == 0) break;
            const int art = artRows[r].art;
            if (!IsValidSkillId(art)) continue;
            const int y = 160 + 20 * k;
            if (DrawMenuItem(300, y, ArtName(art), artRows[r].disabled != 0 ? kItemGrey : kItemActive) == 1) {
                hovered = art;
            }
            char cost[16];
            std::snprintf(cost, sizeof cost, "%d", static_cast<int>(skillDefs[art].cost));
            Heading(380, y, cost);
            Heading(420, y, EffectName(art));
        }
        EndWindowFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) return 0;
        if (!IsMouseButtonPressed(0, kPressEdge)) continue;
        // Paging wraps: with lastPage 2, previous on page 0 goes to page 2 and next on page 2 goes
        // to page 0.
        if (previous) page = page > 0 ? page - 1 : lastPage;
        if (next) page = page < lastPage ? page + 1 : 0;
        if (hovered > 0) {
            // Cancelling the target window returns here, not to the commands.
            if (ChoosePersonalCombatTarget(actor, hovered) == 1) {
                QueuePersonalCombatAction(actor, hovered, 0);
                return 1;
            }
            if (Quitting()) return 0;
        }
    }
}

// Row i takes held slot i; a row is usable only when its item grants an art and either the item is
// flagged art-free or the fighter's spirit covers the art's cost, e.g. spirit 20 against cost 30
// greys the row unless artFree is set.
void ListPersonalCombatItems(int actor, PersonalCombatRow* rows) {
    const int p = PersonOfSlot(actor);
    const int spirit = IsValidCombatantId(actor) ? combatants[actor].spirit : 0;
    for (int i = 0; i < kPersonalCombatItemRows; ++i) {
        const int item = p > 0 ? personItems[p].held[i] : 0;
        const int art = ItemArt(item);
        rows[i].art = item > 0 && IsValidItemId(item) ? item : 0;
        const bool usable = art > 0 && (itemDefs[item].artFree != 0 || spirit >= skillDefs[art].cost);
        rows[i].disabled = usable ? 0 : 1;
    }
}

int ShowPersonalCombatItems(int actor) {
    if (actor < 1 || actor >= kFirstOpponentSlot + kSideSlots) return 0;
    ListPersonalCombatItems(actor, itemRows);
    WarpPointer(300, 160);
    while (true) {
        if (!BeginWindowFrame()) return 0;
        DrawWindowFrame(290, 130, 350, 175, 255);
        Heading(420, 140, "効果");
        int hovered = -1;
        // Every carried slot has its row; an empty one reads as item 0, greyed.
        for (int k = 0; k < kPersonalCombatItemRows; ++k) {
            const int item = itemRows[k].art;
            const int y = 160 + 20 * k;
            if (DrawMenuItem(300, y, itemNames[item], itemRows[k].disabled != 0 ? kItemGrey : kItemActive) == 1) {
                hovered = k;
            }
            Heading(420, y, EffectName(ItemArt(item)));
        }
        EndWindowFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) return 0;
        if (!IsMouseButtonPressed(0, kPressEdge) || hovered < 0) continue;
        // hovered is the row index, which is also the carried slot index passed to
        // ConsumePersonalCombatItem.
        const int item = itemRows[hovered].art;
        const int art = ItemArt(item);
        // An item without an art passes skill 0, so its target is chosen as for a plain attack.
        if (ChoosePersonalCombatTarget(actor, art) == 1) {
            // An item that spares the spirit spares all of it: the free flag
            // is 1 whatever non-zero value the item holds.
            QueuePersonalCombatAction(actor, art, itemDefs[item].artFree != 0 ? 1 : 0);
            // The item is spent only after the action is queued; a cancelled target leaves it
            // carried.
            ConsumePersonalCombatItem(actor, hovered);
            return 1;
        }
        if (Quitting()) return 0;
    }
}

// Returns 1 once a target is set, 0 on a right click or quit. A non-zero targetSide turns the
// search to slots 1..5, otherwise 6..10; a non-zero targetMode sets the side's first slot without
// asking.
int ChoosePersonalCombatTarget(int actor, int skill) {
    if (actor < 1 || actor >= kFirstOpponentSlot + kSideSlots) return 0;
    const int eff = ArtEffect(skill);
    const bool allies = eff > 0 && effectDefs[eff].targetSide != 0;
    const int base = allies ? kFirstPartySlot : kFirstOpponentSlot;
    if (eff > 0 && effectDefs[eff].targetMode != 0) {
        SetCombatantTarget(actor, base);
        return 1;
    }
    int standing = 0, first = 0;
    for (int k = base; k < base + kSideSlots; ++k) {
        if (IsPersonalCombatantStanding(k) != 1) continue;
        ++standing;
        if (first == 0) first = k;
    }
    // No window is needed here: one standing fighter becomes the target, e.g. only slot 8 standing
    // targets 8; with none standing, first stays 0 and target 0 is set.
    if (standing <= 1) {
        SetCombatantTarget(actor, first);
        return 1;
    }
    WarpPointer(460, 250);
    while (true) {
        if (!BeginWindowFrame()) return 0;
        DrawWindowFrame(450, 190, 140, 125, 255);
        int hovered = 0;
        // Every place has its row; an empty one names person 0, greyed.
        for (int k = 0; k < kTargetRows; ++k) {
            const int slot = base + k;
            const int p = PersonOfSlot(slot);
            const int state = IsPersonalCombatantStanding(slot) == 1 ? kItemActive : kItemGrey;
            // hovered holds the slot number, never 0 since base is at least 1.
            if (DrawMenuItem(460, 200 + 30 * k, fullNames[p], state) == 1) hovered = slot;
        }
        EndWindowFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) return 0;
        if (IsMouseButtonPressed(0, kPressEdge) && hovered > 0) {
            SetCombatantTarget(actor, hovered);
            return 1;
        }
    }
}
