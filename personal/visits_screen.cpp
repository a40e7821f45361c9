/*
 * Runs the visit command's screens for the acting person A at the selected castle. RunVisitCommand
 * lists the persons there, and each pick opens RunVisitMenu. That menu first asks whether V
 * receives A, plays the arrival, then redraws the entries every frame and hands each click to
 * RunVisitAction, which calls the executors in visits.cpp. The one-pick lists for a letter's
 * addressee and a recommended subordinate share the listRows buffer with the visit list.
 */
#include <algorithm>

#include "domestic/command_window.h"
#include "kit/kit.h"
#include "personal/tavern.h"
#include "personal/visits.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "widgets/castle_windows.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "widgets/person_sheet.h"
#include "widgets/storehouse_screen.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace {

const int kMenuX = 250, kMenuW = 140;
const int kSmallWindowH = 35;

// Every screen loop here stops once the game is being closed or the main state leaves the strategy
// turn.
bool VisitGoesOn() { return !uiState.quitFlag && uiState.mainState == GameState::strategyTurn; }

// Rows for a one-pick list from A's point of view, sorted by grade, status
// and then location; keep(id) admits a person.
template <class Keep>
int FillRowsFor(ListRow* rows, int viewer, Keep keep, bool byLocation) {
    // Rows past count must be empty, because the buffer still holds the previous list.
    for (int i = 0; i < kPersonListRows; ++i) rows[i] = ListRow{};
    int count = 0;
    // Only the first kPersonListRows persons who pass keep are listed, in id order before sorting.
    for (int x = 1; x < personLimit && count < kPersonListRows; ++x) {
        if (!keep(x)) continue;
        ListRow& row = rows[count++];
        row.id = x;
        SetPersonRowRelations(row, viewer);
    }
    SortPersonList(rows, personSortGrade);
    SortPersonList(rows, personSortStatus);
    if (byLocation) SortPersonList(rows, personSortLocation);
    return count;
}

int PickOne(ListRow* rows, int count) {
    ListPage page{0, LastListPage(count)};
    PersonListView view{personColumnsBasic, 0};
    const int picked = ShowPersonList(rows, &page, &view, 1, 1);
    // A cancelled pick, or an id outside 1..1999, gives 0.
    return picked >= 1 && picked <= 1999 ? picked : 0;
}

// The letter's addressee list and the subordinate list overwrite this buffer in the middle of a
// visit, so RunVisitCommand rebuilds the visit list before each showing.
ListRow listRows[kPersonListRows];

}  // namespace

int BuildVisitList(ListRow* rows) {
    const int a = uiState.actingPerson, castle = uiState.selectedCastle;
    const int count = FillRowsFor(
        rows, a,
        [a, castle](int x) {
            const Person& p = persons[x];
            // Only the living active persons at the castle are listed, A himself excluded.
            return p.state == personActive && p.location == castle && x != a && p.injury != injuryDead;
        },
        false);
    return LastListPage(count);
}

void RunVisitCommand() {
    // The list is built afresh after every visit, but it comes back on the
    // page and in the columns the player left it at.
    ListPage page{0, 0};
    PersonListView view{personColumnsRelations, 0};
    while (VisitGoesOn()) {
        page.lastPage = BuildVisitList(listRows);
        const int picked = ShowPersonList(listRows, &page, &view, 1, 1);
        // Cancelling, or any id outside 1..personLimit-1, ends the command.
        if (picked <= 0 || picked >= personLimit) return;
        RunVisitMenu(picked);
        WaitForFrame(30);
    }
}

int ChooseVisitListTarget(int v) {
    const int a = uiState.actingPerson;
    const int count = FillRowsFor(
        listRows, a,
        [a, v](int x) {
            const Person& p = persons[x];
            // The addressee must not be one A already has acquaintance 1 with, and V must know
            // him. He must also be liked by V at 75 or more, or be V's superior or dispatching
            // master.
            return p.state > 0 && p.injury != injuryDead && x != a && acquaintance[a][x] != 1 &&
                   acquaintance[v][x] != 0 &&
                   (affinity[v][x] >= 75 || persons[v].superior == x || persons[v].dispatchingMaster == x);
        },
        true);
    return PickOne(listRows, count);
}

int ChooseRecommendedPerson() {
    const int a = uiState.actingPerson;
    const int count = FillRowsFor(
        listRows, a,
        [a](int x) {
            const Person& p = persons[x];
            // A's own living subordinates who are not dispatched elsewhere, his spouse excluded.
            return p.state > 0 && p.superior == a && p.dispatchingMaster == 0 && p.injury != injuryDead &&
                   persons[a].spouse != x;
        },
        true);
    return PickOne(listRows, count);
}

namespace {

// Runs one entry; true when the visit ends with it.
bool RunVisitAction(int action, int v) {
    // True ends the visit. Service and marriage actions end it only when they report success.
    switch (action) {
        case visitChat: ChatWithPerson(v); return false;
        case visitGift: {
            const int item = ChooseStorehouseItem();
            if (item > 0 && ShowItemSheet(item) == 1) GiveGift(v, item);
            return false;
        }
        case visitInviteToHouse: return InviteToServe(v) > 0;
        case visitInviteAsDirectRetainer: return InviteAsDirectRetainer(v) == 1;
        case visitRecommendSubordinate: {
            const int pick = ChooseRecommendedPerson();
            if (pick > 0) MakeDirectRetainer(v, pick);
            return false;
        }
        case visitAskToServe: return AskToServeVisitedPerson(v) > 0;
        case visitAskDirectService: return ChangeMaster(v) == 1;
        case visitLetterOfIntroduction: {
            const int to = ChooseVisitListTarget(v);
            if (to <= 0) return false;
            ObtainIntroductionLetter(v, to);
            // The visit ends only if the letter was written, which shows as A's introductionTo now
            // naming the addressee. A purse under 100 leaves it unchanged, and the menu stays
            // open.
            return persons[uiState.actingPerson].introductionTo == to;
        }
        case visitProposeMarriage: return ProposeMarriage(v) == 1;
        case visitSpar: SparWithPerson(v); return false;
        case visitStudyUnder: RunStudyScreen(v, studyLearning); return false;
        case visitTeach: RunStudyScreen(v, studyTeaching); return false;
        case visitPersonInfo: ShowPersonSheet(v); return false;
        default: return false;
    }
}

}  // namespace

void RunVisitMenu(int v) {
    // A refused visitor goes back to the list with no arrival scene.
    if (v <= 0 || v >= personLimit || IsVisitAccepted(v) != 1) return;
    PlayVisitArrival(v);
    const int a = uiState.actingPerson;
    VisitMenuEntry entries[kVisitMenuEntries];
    int h = BuildVisitMenu(entries, v);
    // This puts the pointer on the first entry's row: with h = 140, wy = 170 and both sit at y =
    // 200.
    WarpPointer(kMenuX, (480 - h) / 2 + 30);
    // The menu closes when V no longer stays at the selected castle, for example after he moved
    // away.
    while (VisitGoesOn() && persons[v].location == uiState.selectedCastle) {
        if (!BeginCommandFrame()) return;
        const int wy = (480 - h) / 2;
        DrawWindowFrame(kMenuX, wy, kMenuW, h + 35, 255);
        DrawCommandText(kMenuX + 10, wy + 10, fullNames[v]);
        int hovered = -1;
        // No more than 11 entries are drawn, though the list holds room for 20.
        for (int i = 0; i < kVisitMenuShownEntries && entries[i].action != 0; ++i) {
            const int state = entries[i].disabled ? 1 : 0;
            hovered = HoverCommandItem(hovered, kMenuX + 20, wy + 30 + kVisitMenuRowHeight * i,
                                       VisitActionLabel(entries[i].action), state, i);
        }
        // Two small windows sit 5 pixels below the menu. They show A's action points and A's
        // affinity for V.
        const int y2 = wy + h + 35 + 5;
        DrawWindowFrame(kMenuX, y2, kMenuW, kSmallWindowH, 255);
        DrawCommandValue(kMenuX + 10, y2 + 10, 50, "行動力", persons[a].actionPoints);
        DrawWindowFrame(kMenuX, y2 + 40, kMenuW, kSmallWindowH, 255);
        DrawCommandValue(kMenuX + 10, y2 + 50, 50, "友好", affinity[a][v]);
        EndCommandFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        // A click on nothing or on a grey entry does nothing.
        if (!IsMouseButtonPressed(0, kPressEdge) || hovered < 0 || entries[hovered].disabled) continue;
        int mx = 0, my = 0;
        GetMousePosition(&mx, &my);
        if (RunVisitAction(entries[hovered].action, v)) return;
        // Action points and affinity may have changed, so the entries are rebuilt. The pointer
        // then goes back to where the player clicked.
        h = BuildVisitMenu(entries, v);
        WarpPointer(mx, my);
    }
}

int AskToEscort() { return AskYesNo("護衛を引き受けますか？"); }
