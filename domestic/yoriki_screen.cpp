/*
 * Runs the acting person's yoriki menu and the windows behind its five entries, each of which
 * builds a local YorikiOrder and hands it to DispatchYoriki or ReturnYoriki. RunYorikiMenu passes
 * the labels, GetYorikiMenuAvailability and a dispatcher to RunEntryMenu. Attaching and recalling
 * open a command window that is redrawn every frame from its order. Requesting and giving back
 * walk a person list that keeps its page between picks. RunRetainerOrderWindow is the shared order
 * window, and its clicks go to PickDirectRetainers, which fills either the commander or the lent
 * slots of that same order. Who acts is read from uiState.actingPerson at each step rather than
 * passed along.
 */
#include "domestic/yoriki.h"

#include <initializer_list>

#include "domestic/command_window.h"
#include "domestic/corps.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

const int kMenuX = 260, kMenuY = 182, kMenuW = 120, kMenuH = 115;
const int kMenuPointerX = 270, kMenuPointerY = 190;
const int kRow = 20, kNameRow = 15;
const int kAttachX = 220, kAttachY = 95, kAttachW = 200, kAttachH = 290;
const int kRecallX = 220, kRecallY = 180, kRecallW = 200, kRecallH = 125;
const int kValueDx = 70;
// Grey levels passed as equal red, green and blue, so a live text button and its greyed caption
// differ only in brightness.
const int kInk = 50, kGreyedInk = 100;

// Shown by RunEntryMenu; the entry it reports back is matched in RunYorikiMenu against
// yorikiAttach through yorikiOwnReturn.
const char* const kMenuLabels[kYorikiMenuEntries] = {"与力付属", "与力帰還", "与力付属願い", "与力戻し", "帰還願い"};

// chooseNothing is the no-choice value given to TakeCommandClick; the others are the codes a
// hovered item returns for the frame.
enum ScreenChoice {
    chooseNothing = 0,
    chooseCommander,
    choosePersons,
    chooseTarget,
    chooseDecide,
};

// Draws nothing for an id PersonOrNobody turns into 0, so an empty slot or an unset commander
// leaves its place blank.
void DrawNameOf(int x, int y, int person) {
    if (PersonOrNobody(person) > 0) DrawCommandText(x, y, fullNames[person]);
}

// A choice of the order window: a menu item, or in a window whose choices
// are text buttons a text button in the window's ink, greyed to a plain
// caption while it cannot be taken.
int HoverOrderItem(int hovered, int x, int y, const char* label, int state, int code, bool textButtons) {
    if (!textButtons) return HoverCommandItem(hovered, x, y, label, state, code);
    // A non-zero state keeps the earlier hover, so a greyed 決定 can never become the frame's
    // choice.
    if (state != 0) {
        DrawTextAt(x, y, label, kGreyedInk, kGreyedInk, kGreyedInk, font14);
        return hovered;
    }
    // Only a return of 1 from DrawTextButton makes this item's code the frame's choice.
    return DrawTextButton(x, y, label, kInk, kInk, kInk, font14) == 1 ? code : hovered;
}

// "与力付属": the commander, the men to lend, "決定".
void RunAttachYoriki() {
    // 決定 stays greyed until a commander and the first lent slot are both set; the window gets no
    // extra rows and no extra drawing, and the order goes to DispatchYoriki with 0, where
    // RequestYoriki passes 1.
    RunRetainerOrderWindow(kAttachX, kAttachY, kAttachW, kAttachH, "付属先", 0, nullptr,
                           [](const YorikiOrder& order) { return order.commander > 0 && order.persons[0] > 0 ? 1 : 0; },
                           [](YorikiOrder& order) { DispatchYoriki(order, 0); });
}

// The yoriki the acting person has lent out, for "与力帰還".
void ChooseDispatchedYoriki(YorikiOrder& order) {
    const int acting = uiState.actingPerson;
    ListRow rows[kPersonListRows];
    // Only living persons whose dispatchingMaster is the acting person are offered.
    const int count = FillPersonChoice(rows, acting, [acting](int id) {
        const Person& p = persons[id];
        return IsLiving(p) && p.dispatchingMaster == acting;
    });
    // Four sorts run in turn: grade, status, location, then superior's name.
    for (int key : {personSortGrade, personSortStatus, personSortLocation, personSortSuperiorName})
        SortPersonList(rows, key);
    const int picked = PickPersonChoice(rows, count);
    // The order is reset before the pick is used, so a cancelled pick (0) leaves it empty and 決定
    // greyed.
    order = YorikiOrder{};
    order.commander = picked;
    if (picked == 0) return;
    // The counts are those of the superior the yoriki serves under, taken through a scratch order
    // so that order.commander stays the yoriki himself.
    YorikiOrder superiors{};
    superiors.commander = PersonOrNobody(persons[picked].superior);
    CountCommanderRetainers(superiors);
    order.directCount = superiors.directCount;
    order.yorikiCount = superiors.yorikiCount;
}

void RunReturnYoriki() {
    YorikiOrder order{};
    WarpPointer(kRecallX + 10, kRecallY + 10);
    while (BeginCommandFrame()) {
        const int x = kRecallX + 10, y = kRecallY + 10;
        DrawWindowFrame(kRecallX, kRecallY, kRecallW, kRecallH, 255);
        int hovered = chooseNothing;
        hovered = HoverCommandItem(hovered, x, y, "対象", 0, chooseTarget);
        DrawNameOf(x + kValueDx, y, order.commander);
        DrawCommandText(x, y + kRow, "付属先");
        if (order.commander > 0) DrawNameOf(x + kValueDx, y + kRow, persons[order.commander].superior);
        DrawCommandValue(x, y + 2 * kRow, kValueDx, "直臣", order.directCount);
        DrawCommandValue(x, y + 3 * kRow, kValueDx, "与力", order.yorikiCount);
        hovered = HoverCommandItem(hovered, x + 120, y + 4 * kRow, "決定", order.commander > 0 ? 0 : 1, chooseDecide);
        EndCommandFrame();
        // The callback always returns true; whether the window stays open is left to
        // TakeCommandClick.
        const bool goesOn = TakeCommandClick(hovered, chooseNothing, [&order](int choice) {
            if (choice == chooseTarget) ChooseDispatchedYoriki(order);
            if (choice == chooseDecide) ReturnYoriki(order);
            return true;
        });
        if (!goesOn) return;
    }
}

// "与力付属願い": one of the lord's men asked for, at his price.
void RequestYoriki() {
    const int acting = uiState.actingPerson;
    // The lord is used only as the listener of the granted line.
    const int lord = PersonOrNobody(GetPersonLord(acting));
    ListRow rows[kPersonListRows];
    const int count =
        FillPersonChoice(rows, acting, [acting](int id) { return IsRequestableYoriki(acting, id) == 1; });
    SortPersonList(rows, personSortGrade);
    // A man refused comes back on the list as the player left it.
    ListPage page{0, LastListPage(count)};
    PersonListView view = CommandChoiceView();
    while (CommandScreenGoesOn()) {
        const int q = PickPersonChoice(rows, &page, &view);
        // Requestability is checked again on each pick because the list was filled only once,
        // before the loop; cancelling (0) ends the screen.
        if (q == 0 || IsRequestableYoriki(acting, q) == 0) return;
        const int price = YorikiRequestPrice(q);
        // A 0 from AskInfluencePrice returns to the list on the same page instead of ending the
        // screen.
        if (AskInfluencePrice(acting, price, "発言力が足りません。この者を与力して貰うには発言力が",
                              "この者を与力して貰うには発言力が", "必要です。よろしいですか？(現発言力") == 0)
            continue;
        // The context holds q while SayRequestGranted runs.
        uiState.messageContext[contextOtherPerson] = q;
        SayRequestGranted(acting, lord, lineAskForYoriki);
        // The price is paid before the dispatch, and one granted man ends the screen: the acting
        // person is commander and q fills the first slot.
        PayInfluence(acting, price);
        YorikiOrder order{};
        order.commander = acting;
        order.persons[0] = q;
        DispatchYoriki(order, 1);
        return;
    }
}

// The yoriki his lord lent the acting person, by grade; the row count.
int ListAttachedYoriki(ListRow* rows) {
    const int acting = uiState.actingPerson;
    const int lord = PersonOrNobody(GetPersonLord(acting));
    const int count = FillPersonChoice(rows, acting, [acting, lord](int id) {
        const Person& p = persons[id];
        // Without a lord nobody qualifies and the count is 0.
        return lord > 0 && IsLiving(p) && p.superior == acting && p.dispatchingMaster == lord;
    });
    SortPersonList(rows, personSortGrade);
    return count;
}

// "与力戻し": the yoriki his lord lent him, given back one by one. The list
// comes back on the page and columns the player left, refreshed once a man
// has gone back.
void RequestYorikiReturn() {
    ListRow rows[kPersonListRows];
    ListPage page{0, LastListPage(ListAttachedYoriki(rows))};
    PersonListView view = CommandChoiceView();
    while (CommandScreenGoesOn()) {
        const int y = PickPersonChoice(rows, &page, &view);
        if (y == 0) return;
        // Any answer other than 1 goes back to the list unchanged.
        if (AskYesNo("この者を与力元に帰還させますか？") != 1) continue;
        YorikiOrder order{};
        order.commander = y;
        ReturnYoriki(order);
        // The rows are refilled so that the returned man drops out; only lastPage is recomputed
        // and the page index is kept.
        page.lastPage = LastListPage(ListAttachedYoriki(rows));
    }
}

// "帰還願い": the acting person asks to go back to the lord who lent him.
void RequestOwnReturn() {
    const int acting = uiState.actingPerson;
    // A shortfall is told by a fixed message before any question, which is why AskInfluencePrice
    // below gets an empty shortage text.
    if (HasInfluenceFor(acting, kOwnReturnPrice) == 0) {
        ShowMessage("この提案には発言力が３００必要です。");
        return;
    }
    if (AskInfluencePrice(acting, kOwnReturnPrice, "", "この提案には発言力が", "必要です。(現発言力") == 0) return;
    ReturnOwnYoriki();
}

}  // namespace

void RunRetainerOrderWindow(int left, int top, int w, int h, const char* commanderLabel, int extraRows,
                            void (*drawExtra)(const YorikiOrder& order, int x, int y),
                            int (*ready)(const YorikiOrder& order), void (*decide)(YorikiOrder& order),
                            bool textButtons) {
    YorikiOrder order{};
    WarpPointer(left + 10, top + 10);
    while (BeginCommandFrame()) {
        const int x = left + 10, y = top + 10;
        DrawWindowFrame(left, top, w, h, 255);
        int hovered = chooseNothing;
        hovered = HoverOrderItem(hovered, x, y, commanderLabel, 0, chooseCommander, textButtons);
        DrawNameOf(x + kValueDx, y, order.commander);
        DrawCommandValue(x, y + kRow, kValueDx, "直臣", order.directCount);
        DrawCommandValue(x, y + 2 * kRow, kValueDx, "与力", order.yorikiCount);
        if (drawExtra != nullptr) drawExtra(order, x, y + 3 * kRow);
        // Each extra row pushes the lent block down by kRow; for example, extraRows 2 puts it at y
        // + 100.
        const int personsY = y + (3 + extraRows) * kRow;
        hovered = HoverOrderItem(hovered, x, personsY, "派遣人物", 0, choosePersons, textButtons);
        // Slot names run kNameRow apart below the 派遣人物 item, at personsY + 20, + 35, + 50 and
        // onward.
        for (int i = 0; i < kYorikiSlots; ++i) DrawNameOf(x + 10, personsY + kRow + kNameRow * i, order.persons[i]);
        // 決定 sits 30 above the window's bottom whatever the rows; for the attach window that is 95
        // + 290 - 30 = 355.
        hovered = HoverOrderItem(hovered, x, top + h - 30, "決定", ready(order) == 1 ? 0 : 1, chooseDecide, textButtons);
        EndCommandFrame();
        const bool goesOn = TakeCommandClick(hovered, chooseNothing, [&order, decide](int choice) {
            switch (choice) {
                case chooseCommander: PickDirectRetainers(order, 0); break;
                case choosePersons: PickDirectRetainers(order, 1); break;
                case chooseDecide: decide(order); break;
                default: break;
            }
            return true;
        });
        if (!goesOn) return;
    }
}

void PickDirectRetainers(YorikiOrder& order, int pickMany) {
    const int acting = uiState.actingPerson;
    const int commander = order.commander;
    // pickMany 0 picks the commander from a single-choice list; any other value picks the lent men
    // with ticks.
    const int lent = pickMany != 0 ? 1 : 0;
    ListRow rows[kPersonListRows];
    const int count =
        FillPersonChoice(rows, acting, [acting, commander, lent](int id) { return IsLendableRetainer(acting, id, commander, lent) == 1; });
    // Rows already in order.persons start ticked, so the list opens showing the current choice.
    for (int i = 0; i < count && lent == 1; ++i)
        for (int32_t slot : order.persons)
            if (slot > 0 && slot == rows[i].id) rows[i].ticked = 1;
    for (int key : {personSortGrade, personSortLocation, personSortStatus}) SortPersonList(rows, key);
    ListPage page{0, LastListPage(count)};
    PersonListView view{personColumnsBasic, 0};
    if (lent == 0) {
        const int picked = PickPersonFromList(rows, &page, &view);
        // The pick is checked again with no commander and no lending; a failing or cancelled pick
        // clears the commander, and the counts are recomputed either way.
        order.commander = IsLendableRetainer(acting, picked, 0, 0) == 1 ? picked : 0;
        CountCommanderRetainers(order);
        return;
    }
    // Slots are cleared before the list opens, so a list that is not decided, or a quit, leaves
    // the order with no lent men even if some had been chosen.
    for (int32_t& slot : order.persons) slot = 0;
    if (ShowPersonList(rows, &page, &view, 1, kYorikiSlots) != kPersonListDecided || !CommandScreenGoesOn()) return;
    int filled = 0;
    // Scans in list order up to the first empty row or a full set of slots; ticked rows other than
    // the commander fill the slots in turn, and ticks beyond kYorikiSlots are dropped.
    for (int i = 0; i < kPersonListRows && rows[i].id > 0 && filled < kYorikiSlots; ++i) {
        if (rows[i].ticked == 1 && rows[i].id != order.commander) order.persons[filled++] = rows[i].id;
    }
}

void RunYorikiMenu() {
    const int acting = uiState.actingPerson;
    // With nobody acting, the menu is not opened.
    if (PersonOrNobody(acting) == 0) return;
    WarpPointer(kMenuPointerX, kMenuPointerY);
    RunEntryMenu(kMenuX, kMenuY, kMenuW, kMenuH, kMenuLabels, acting, GetYorikiMenuAvailability, [](int entry) {
        switch (entry) {
            case yorikiAttach: RunAttachYoriki(); break;
            case yorikiRecall: RunReturnYoriki(); break;
            case yorikiRequest: RequestYoriki(); break;
            case yorikiGiveBack: RequestYorikiReturn(); break;
            case yorikiOwnReturn: RequestOwnReturn(); break;
            default: break;
        }
        return true;
    });
}

// AskYesNo's answer is passed on as it is.
int AskToServeAsYoriki() { return AskYesNo("与力命令を受けますか？"); }
