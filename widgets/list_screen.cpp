/*
 * Holds the frame, drawing and bookkeeping steps that every list screen shares. A screen's frame
 * runs BeginListFrame, then drawing calls that each return whether their button is under the
 * pointer, then EndListFrame. Only after that does the screen match the click to what was hovered
 * and wrap its page. Page and column-set records belong to the caller, which keeps them across
 * calls.
 */
#include "widgets/list_screen.h"

#include <cstring>

#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/settings.h"
#include "shell/ui_state.h"

namespace {

const int kNameBytes = 32;
const int kPointerNameX = 40;
const uint32_t kListReturnPauseMs = 30;

}  // namespace

// Treats id as the first of kListMovedInts consecutive ints and copies them one by one, zeroing
// each source int. src therefore ends with id 0, and later passes skip it as an empty row.
void MoveListRow(ListRow& dst, ListRow& src) {
    for (int k = 0; k < kListMovedInts; ++k) {
        (&dst.id)[k] = (&src.id)[k];
        (&src.id)[k] = 0;
    }
}

int CompareListNames(const char* a, const char* b) {
    // strncmp stops after 32 bytes, so names that agree in their first 32 bytes compare equal. Its
    // sign is folded to -1, 0 or 1.
    int c = std::strncmp(a, b, kNameBytes);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool ListScreensGoOn() { return uiState.quitFlag == 0; }

bool PauseBeforeListReturns() {
    if (!ListScreensGoOn()) return false;
    Sleep(kListReturnPauseMs);
    return true;
}

void WarpPointerToListNames() {
    if (settings.noMouseWarp != 0) return;
    SetMousePosition(kPointerNameX, uiState.pointerY);
    // Keeps uiState's pointer x in step with the warp.
    uiState.pointerX = kPointerNameX;
}

bool BeginListFrame() {
    // Quit is checked before waiting, so a quitting game leaves without drawing another frame. A
    // nonzero WaitForFrame result also ends the list.
    if (uiState.quitFlag != 0) return false;
    if (WaitForFrame(5) != 0) return false;
    UpdatePlayClock();
    PollInput();
    SetDrawTarget(kDrawTargetBackScreen);
    return true;
}

void DrawListWindow() {
    uiState.menuFont = font14;
    uiState.menuColour = MakeScreenColor(50, 50, 50);
    DrawWindowFrame(0, 0, 640, 480, 255);
}

void DrawListRowBands(const ListRow& row, int y) {
    // Both bands may draw: a row that is both flagged and ticked gets the blue band blended over
    // the green.
    if (row.flagged == 1) {
        DrawBlendBox(10, y - 1, 620, 19, MakeScreenColor(100, 150, 100), 0, kBlendAlpha, 160);
    }
    if (row.ticked == 1) {
        DrawBlendBox(10, y - 1, 620, 19, MakeScreenColor(100, 100, 150), 0, kBlendAlpha, 160);
    }
    // Resets blending so that what is drawn after the bands is not blended.
    SetBlendMode(kBlendNone, 255);
}

void DrawListSkillCount(const ListRow& row, int y) {
    if (row.skillCount <= 0) return;
    DrawTextAt(5, y, "S", 55, 55, 55, font14);
    DrawNumber(12, y, row.skillCount, 55, 55, 55, font14);
}

int DrawListPagingButtons(const ListPage& page, int left, int y) {
    const int state = page.lastPage == 0 ? 1 : 0;
    int hover = listHoverNone;
    if (DrawMenuItem(left + 20, y, "前項", state)) hover = listHoverPrevious;
    if (DrawMenuItem(left + 70, y, "次項", state)) hover = listHoverNext;
    return hover;
}

void DrawListPageNumber(const ListPage& page, int x, bool withLast, int y) {
    DrawMenuItem(x, y, "－", -1);
    DrawMenuNumber(x + 20, y, page.page + 1, -1);
    if (withLast) {
        DrawMenuItem(x + 40, y, "/", -1);
        DrawMenuNumber(x + 60, y, page.lastPage + 1, -1);
        DrawMenuItem(x + 80, y, "－", -1);
    } else {
        DrawMenuItem(x + 40, y, "－", -1);
    }
}

void WrapListPage(ListPage& page) {
    // Wraps one step only. With lastPage 3, page -1 becomes 3, and both page 4 and page 9 become
    // 0.
    if (page.page < 0) page.page = page.lastPage;
    if (page.page > page.lastPage) page.page = 0;
}

void TurnListPage(ListPage* page, int pagingHover, bool leftClick) {
    // Mouse and keys are read in the same frame, so a click on 次項 while RIGHT is pressed moves two
    // pages before the wrap.
    if (leftClick && pagingHover == listHoverPrevious) --page->page;
    if (leftClick && pagingHover == listHoverNext) ++page->page;
    if (IsKeyPressed(keyLeft, kPressEdge)) --page->page;
    if (IsKeyPressed(keyRight, kPressEdge)) ++page->page;
    WrapListPage(*page);
}

void EndListFrame() {
    DrawMouseCursor();
    PresentScreen();
}

int DrawListHeaderButton(int x, const char* label) {
    return DrawTextButton(x, kListHeaderY, label, 55, 55, 55, font14);
}

int DrawListColumnSetButton() { return DrawMenuItem(110, kListBarY, "表示項目(Z)", 0); }

void WrapListColumnSet(int32_t& set, int setCount) {
    if (set < 0) set = setCount - 1;
    if (set >= setCount) set = 0;
}

int DrawListPickName(int x, int y, const char* name, int state) {
    if (state == 0) return DrawTextButton(x, y, name, 55, 55, 55, font14);
    // A row that cannot be picked reports no hover, so a click on it does nothing.
    DrawTextAt(x, y, name, 105, 105, 105, font14);
    return 0;
}

int DrawSmallListColumnSetButton() {
    return DrawTextButton(120, kListBarY, "表示項目", 55, 55, 55, font14);
}

int CountTickedListRows(const ListRow* rows, int count) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        // Empty rows (id 0 or less) are not counted, even when their tick is set.
        if (rows[i].id > 0 && rows[i].ticked == 1) ++n;
    }
    return n;
}

void ToggleListTick(ListRow& row, int& tickedCount) {
    // Any tick value other than 1 counts as unticked and becomes 1.
    if (row.ticked == 1) {
        row.ticked = 0;
        --tickedCount;
    } else {
        row.ticked = 1;
        ++tickedCount;
    }
}

int DrawListDecideButton(int tickedCount, int minPick, int maxPick) {
    int hover = 0;
    // With minPick 1 and maxPick 3, a count of 0 or 4 draws the grey, inert word, while a count of
    // 2 draws the live button.
    if (tickedCount >= minPick && tickedCount <= maxPick) {
        hover = DrawTextButton(500, kListBarY, "決定", 55, 55, 55, font14);
    } else {
        DrawTextAt(500, kListBarY, "決定", 105, 105, 105, font14);
    }
    DrawTextAt(540, kListBarY, "(", 55, 55, 55, font14);
    DrawNumber(550, kListBarY, tickedCount, 55, 55, 55, font14);
    DrawTextAt(580, kListBarY, "/", 55, 55, 55, font14);
    DrawNumber(590, kListBarY, maxPick, 55, 55, 55, font14);
    DrawTextAt(620, kListBarY, ")", 55, 55, 55, font14);
    return hover;
}
