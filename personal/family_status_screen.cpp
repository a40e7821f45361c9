/*
 * Screens for the family and status commands: the eight-row menu built on RunEntryMenu, and the
 * confirm-then-act flows for independence, retirement, going ronin and the retainer hand-over
 * window. The menu dispatches each row through kFamilyMenuOrder to its command. Each flow reads
 * uiState.actingPerson and returns at once when it is nobody. The hand-over window draws fiefs
 * with DrawHandOverFiefs and enables its confirmation with CanConfirmHandOver, the same test that
 * GrantDirectRetainer repeats before acting.
 */
#include "personal/family_status.h"

#include "battle/succession.h"
#include "domestic/command_window.h"
#include "domestic/yoriki.h"
#include "events/house_changes.h"
#include "personal/leaving_service.h"
#include "personal/matchmaking.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "world/person.h"
#include "world/record_slots.h"
#include "world/world_queries.h"

namespace {

const int kMenuX = 270, kMenuY = 152, kMenuW = 100, kMenuH = 175;
const int kMenuPointerX = 290, kMenuPointerY = 170;
const int kGrantX = 220, kGrantY = 85, kGrantW = 200, kGrantH = 310;
const int kRow = 20, kValueDx = 70;

const char* const kMenuLabels[kFamilyMenuEntries] = {"直臣下し", "縁組",     "養子", "婚姻",
                                                     "婚姻願い", "養子願い", "隠居", "下野"};

// The recipient's fief and what he would pay out of it, in red when it
// cannot carry that with the reserve to spare. Before a recipient is chosen
// it is nobody's fief, which carries nothing: red as well.
void DrawHandOverFiefs(const YorikiOrder& order, int x, int y) {
    const int k = PersonOrNobody(order.commander);
    DrawCommandValue(x, y, kValueDx, "知行", persons[k].fief);
    DrawCommandText(x, y + kRow, "合計");
    const int total = ComputeHandOverTotal(order);
    // This is the same test as CanConfirmHandOver. For example, a fief of 3000 leaves 1800, so a
    // total of 2000 is drawn in red.
    if (persons[k].fief - kHandOverReserve < total) {
        DrawNumber(x + kValueDx, y + kRow, total, 250, 50, 50, font14);
    } else {
        DrawCommandNumber(x + kValueDx, y + kRow, total);
    }
}

void RunFamilyCommand(int command) {
    switch (command) {
        case familyGrantDirectRetainer: RunGrantRetainerDialog(); break;
        case familyMakeKin: RunMakeKinDialog(); break;
        case familyAdopt: RunAdoptionDialog(0); break;
        case familyMarry: RunMarriageDialog(0); break;
        case familyAskForMarriage: RunMarriageDialog(1); break;
        case familyAskForAdoption: RunAdoptionDialog(1); break;
        case familyRetire: RetirePlayer(); break;
        case familyGoRonin: GoRonin(); break;
        default: break;
    }
}

}  // namespace

void RunFamilyStatusMenu() {
    const int acting = PersonOrNobody(uiState.actingPerson);
    if (acting == 0) return;
    WarpPointer(kMenuPointerX, kMenuPointerY);
    RunEntryMenu(kMenuX, kMenuY, kMenuW, kMenuH, kMenuLabels, acting, GetFamilyStatusMenuAvailability, [](int row) {
        // The row index goes through kFamilyMenuOrder, so row 0 is familyGrantDirectRetainer and
        // row 1 is familyMakeKin.
        if (row >= 0 && row < kFamilyMenuEntries) RunFamilyCommand(kFamilyMenuOrder[row]);
        return true;
    });
}

void RunIndependenceCommand() {
    const int acting = PersonOrNobody(uiState.actingPerson);
    if (acting == 0) return;
    // Every house slot in use: the question would promise what cannot be done.
    if (FindFreeHouseSlot() == 0) {
        ShowMessage("今は新しい家を興すことができません。");
        return;
    }
    ConcatTextLong(textLine, HouseName(persons[acting].house), "から独立し大名になりますか？");
    // Any answer but yes leaves everything unchanged.
    if (AskYesNo(textLine) != 1) return;
    DeclareIndependence(acting, 0);
}

void RetirePlayer() {
    const int acting = PersonOrNobody(uiState.actingPerson);
    if (acting == 0) return;
    // A daimyo's house finds a distant relative; a lesser post without kin has nobody to take it.
    if (persons[acting].status < statusDaimyo && ChooseHeirAutomatically(acting) == 0) {
        ShowMessage("後継者がいないため隠居できません");
        return;
    }
    if (AskYesNo("隠居し一般の身分になりますか？") != 1) return;
    ArrangeSuccession(acting, 1, kChooseHeir);
    // The succession may end the command screen; the closing message is shown only if the screen
    // goes on.
    if (!CommandScreenGoesOn()) return;
    ShowMessage("隠居し身分が一般になりました。");
}

void GoRonin() {
    const int acting = PersonOrNobody(uiState.actingPerson);
    if (acting == 0) return;
    if (AskYesNo("現在の地位を捨て野に下りますか？") != 1) return;
    // The message comes first, then LeaveService strips the house, posts and status and takes
    // those under him along.
    ShowMessage("下野しました。");
    LeaveService(acting, leaveWentRonin);
}

void RunGrantRetainerDialog() {
    // The confirm action discards GrantDirectRetainer's 1 or 0, since the order is cleared either
    // way.
    RunRetainerOrderWindow(kGrantX, kGrantY, kGrantW, kGrantH, "下し先", 2, DrawHandOverFiefs, CanConfirmHandOver,
                           [](YorikiOrder& order) { GrantDirectRetainer(order); }, true);
}
