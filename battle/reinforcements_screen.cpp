/*
 * Handles the player's side of reinforcements: the setup menu, the castle picker, the player's
 * reply when asked, and the staff picker. RunReinforcementSetup first works out which menu items
 * are usable. For a computer lord those checks already request reinforcements and choose staff.
 * For the player's lord it then runs a frame loop over the menu, and each item can be chosen once.
 * On every path, AssignSideStaff then gives staff to the rest of the side unless the game is
 * quitting.
 */
#include "battle/reinforcements.h"
#include "battle/sortie.h"
#include "diplomacy/power_armies.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "widgets/castle_list.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

const int kMenuX = 250, kMenuY = 182, kMenuW = 140, kMenuH = 115;
const int kMenuPointerX = 280, kMenuPointerY = 220;
const int kItemX = 270, kFirstItemY = 220, kItemStep = 20;
// State passed to DrawMenuItem for an item that can no longer be chosen.
const int kDisabled = 1;
const int kRepickWaitMs = 30;

enum SetupItem : int32_t { itemHouses = 0, itemPowers = 1, itemStaff = 2, itemClose = 3, kSetupItems = 4 };
const char* const kSetupLabels[kSetupItems] = {"大名家援軍", "諸勢力援軍", "参謀", "終了"};

void MovePointer(int x, int y) {
    // With noMouseWarp set, the pointer stays wherever the player left it.
    if (settings.noMouseWarp == 0) SetMousePosition(x, y);
}

// The castles the player may ask, in id order; returns the count.
int BuildReinforcementRows(ListRow* rows, int h, int A, int B, int side) {
    // All kCastleListRows entries are cleared first, so leftover rows from an earlier list do not
    // show.
    for (int i = 0; i < kCastleListRows; ++i) rows[i] = ListRow{};
    int count = 0;
    for (int k = 1; k <= kLastCastle; ++k) {
        if (CanCastleReinforce(k, h, A, B, side) == 0) continue;
        ListRow& row = rows[count++];
        row.id = k;
        CastleRowRing(row) = 1;
        CastleRowKnowledge(row) = GetPlayerKnowledgeOfCastle(k);
    }
    return count;
}

// Drops the castles no longer offered (asked, or no longer able to help);
// the others keep the order the player gave them. Returns how many are left.
int DropCastlesNoLongerOffered(ListRow* rows, int h, int A, int B, int side, const int32_t* asked) {
    // Compacts the list in place: kept rows slide forward in their order, and dropped rows are
    // moved out into a discarded scratch row.
    int kept = 0;
    for (int i = 0; i < kCastleListRows; ++i) {
        const int k = rows[i].id;
        // Empty rows, id 0 or less, are skipped and counted neither as kept nor as dropped.
        if (k <= 0) continue;
        if (asked[k] != 0 || CanCastleReinforce(k, h, A, B, side) == 0) {
            ListRow gone{};
            MoveListRow(gone, rows[i]);
            continue;
        }
        if (kept != i) MoveListRow(rows[kept], rows[i]);
        ++kept;
    }
    return kept;
}

}  // namespace

void ChooseReinforcementCastle(int h, int A, int B, int p, int side) {
    ListRow rows[kCastleListRows];
    // Indexed by castle id; a castle once asked is never offered again, except B.
    int32_t asked[kCastleSlots] = {};
    int count = BuildReinforcementRows(rows, h, A, B, side);
    // After each request the pick comes back as the player left it: the map
    // or the list, its column set, his order and his page.
    ListPage page{0, LastListPage(count)};
    CastleListView view{castleColumnsRule, 1};
    int sent = 0;
    // The loop also ends when no castle is left to ask.
    while (uiState.quitFlag == 0 && count > 0) {
        const int picked = PickCastleInListOrMap(rows, &page, &view);
        // Cancelling, or a pick outside the castle range, ends the whole choice and not just this
        // request.
        if (picked <= 0 || picked > kLastCastle || uiState.quitFlag != 0) return;
        // Only accepted requests count toward reinforcementCount; with a count of 2, two yes
        // answers end the choice even if castles remain.
        sent += HandleReinforcementRequest(h, A, B, p, side, picked);
        // The side's own castle may be asked again for more.
        if (picked != B) asked[picked] = 1;
        if (sent >= gameHeader.reinforcementCount) return;
        count = DropCastlesNoLongerOffered(rows, h, A, B, side, asked);
        page.lastPage = LastListPage(count);
        // If the player's page vanished with the dropped rows, he is put on the new last page.
        if (page.page > page.lastPage) page.page = page.lastPage;
        Sleep(kRepickWaitMs);
    }
}

int AnswerReinforcementRequest(int h, int A, int B, int p, int side, int k) {
    const int lord = gameHeader.playerPerson;
    // If the asker is the player himself, or the castle is the side's own B, no question is asked
    // and the sortie screen opens straight away.
    if (p != lord && k != B) {
        const int owner = castles[k].house;
        ConcatTextLong(textLine, givenNames[lord], "様！@n");
        if (h == owner) {
            ConcatTextLong(textLine, textLine, "当家の");
        } else {
            ConcatTextLong(textLine, textLine, HouseName(h));
            ConcatTextLong(textLine, textLine, "の");
        }
        const bool named = p > 0 && IsValidPersonId(p);
        ConcatTextLong(textLine, textLine, named ? fullNames[p] : "某");
        ConcatTextLong(textLine, textLine, named && persons[p].status == statusDaimyo ? "様が@n" : "殿が@n");
        ConcatTextLong(textLine, textLine, CastleName(A));
        ConcatTextLong(textLine, textLine,
                       side == sideAttacker ? "攻めの援軍を当城から出して頂きたいとのこと。"
                                            : "救援の軍を当城から出して頂きたいとのこと。");
        ConcatTextLong(textLine, textLine, "/@");
        ShowMarkupMessage(textLine);
        if (AskYesNo("援軍要請を受けますか？") != 1) return 0;
    }
    // The sortie screen forms its army from selectedCastle; HandleReinforcementRequest restores
    // the old value afterwards.
    uiState.selectedCastle = k;
    return RunSortieScreen(sortieReinforcement, side);
}

int PickStaffOfficers(ListRow* rows, int count) {
    ShowMessage("同行させる参謀を選択してください。");
    ListPage page{0, LastListPage(count)};
    PersonListView view{personColumnsAbilities, 0};
    // Up to two, or none: "決定" with nobody ticked takes no staff.
    return ShowPersonList(rows, &page, &view, 0, 2) == kPersonListDecided && uiState.quitFlag == 0 ? 1 : 0;
}

void RunReinforcementSetup(int h, int A, int B, int p, int side) {
    int slot = 0;
    const int unit = FindOfficerUnit(p, &slot);
    int states[kSetupItems] = {0, 0, 0, 0};
    // These checks act as well as test: for a computer lord, HasReinforcementCastles sends
    // requests and ChooseUnitStaff in mode 0 picks staff at once.
    states[itemHouses] = HasReinforcementCastles(h, A, B, p, side) == 1 ? 0 : kDisabled;
    states[itemPowers] = AskPowerForReinforcements(h, A, B, p, side, 0) != 0 ? 0 : kDisabled;
    states[itemStaff] = p > 0 && ChooseUnitStaff(unit, slot, 0) == 0 ? kDisabled : 0;

    const int player = gameHeader.playerPerson;
    if (player > 0 && p == player) {
        MovePointer(kMenuPointerX, kMenuPointerY);
        while (uiState.quitFlag == 0 && WaitForFrame(5) == 0) {
            UpdatePlayClock();
            PollInput();
            SetDrawTarget(kDrawTargetBackScreen);
            DrawSceneBackground();
            uiState.menuFont = font14;
            uiState.menuColour = MakeScreenColor(50, 50, 50);
            DrawWindowFrame(kMenuX, kMenuY, kMenuW, kMenuH, 255);
            DrawTextAt(kMenuX + 20, kMenuY + 8, "援軍と参謀設定", 50, 50, 50, font14);
            int hovered = -1;
            for (int i = 0; i < kSetupItems; ++i) {
                if (DrawMenuItem(kItemX, kFirstItemY + kItemStep * i, kSetupLabels[i], states[i]) == 1) {
                    hovered = i;
                }
            }
            DrawMouseCursor();
            PresentScreen();
            // The right button closes the menu just as the close item does.
            if (IsMouseButtonPressed(1, kPressEdge)) break;
            // Only a left-button press over an item acts; any other frame just redraws.
            if (!IsMouseButtonPressed(0, kPressEdge) || hovered < 0) continue;
            if (hovered == itemClose) break;
            // The pointer position is saved so it can be put back after the sub-screen.
            const int x = uiState.pointerX;
            const int y = uiState.pointerY;
            // An item is disabled the moment it is chosen, so each action runs at most once per
            // setup.
            states[hovered] = kDisabled;
            if (hovered == itemHouses) ChooseReinforcementCastle(h, A, B, p, side);
            if (hovered == itemPowers) AskPowerForReinforcements(h, A, B, p, side, 1);
            if (hovered == itemStaff) ChooseUnitStaff(unit, slot, 1);
            MovePointer(x, y);
        }
    }
    if (uiState.quitFlag == 0) AssignSideStaff(p, side);
}
