/*
 * Builds the shared pieces of the castle command windows: the frame that redraws the strategy map
 * under them, grey text, hoverable items, small entry menus, the influence-price question and the
 * castle and person choices. A window calls BeginCommandFrame, draws, calls EndCommandFrame and
 * then reads the click. The castle choices loop until the player takes a pickable castle or backs
 * out.
 */
#include "domestic/command_window.h"

#include "domestic/corps.h"
#include "domestic/yoriki.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"
#include "widgets/list_screen.h"
#include "world/person.h"

namespace {

// One grey level used for every caption, number and the menu colour.
const int kInk = 50;

}  // namespace

bool BeginCommandFrame() {
    // The menu font and colour are set after the map is drawn, for the items drawn later in the
    // frame.
    if (!BeginListFrame()) return false;
    DrawStrategyMap();
    uiState.menuFont = font14;
    uiState.menuColour = MakeScreenColor(kInk, kInk, kInk);
    return true;
}

void EndCommandFrame() { EndListFrame(); }

bool CommandScreenGoesOn() { return uiState.quitFlag == 0 && uiState.mainState != GameState::playerDeathEnding; }

void DrawCommandText(int x, int y, const char* text) {
    if (text != nullptr && text[0] != '\0') DrawTextAt(x, y, text, kInk, kInk, kInk, font14);
}

void DrawCommandNumber(int x, int y, int value) { DrawNumber(x, y, value, kInk, kInk, kInk, font14); }

void DrawCommandValue(int x, int y, int valueDx, const char* label, int value) {
    DrawCommandText(x, y, label);
    DrawCommandNumber(x + valueDx, y, value);
}

int HoverCommandItem(int hovered, int x, int y, const char* label, int state, int code) {
    // DrawMenuItem returns 1 for the item under the pointer; if several report it, the code of the
    // last one wins.
    return DrawMenuItem(x, y, label, state) == 1 ? code : hovered;
}

int DrawEntryMenu(int x, int y, int w, int h, const char* const* labels, const int32_t* greyed, int count) {
    DrawWindowFrame(x, y, w, h, 255);
    int hovered = -1;
    // Each entry reports its own index, so -1 is left only when no entry is hovered.
    for (int i = 0; i < count; ++i) hovered = HoverCommandItem(hovered, x + 10, y + 10 + 20 * i, labels[i], greyed[i] != 0 ? 1 : 0, i);
    return hovered;
}

namespace {

// The castle of a pickable row, 0 when the player backs out, -1 for a castle
// that cannot be taken.
int PickCastleOnMapFirst(ListRow* rows, int count, CastleChoicePlace* place) {
    const int picked = PickCastleInListOrMap(rows, &place->page, &place->view);
    // Any id outside 1..kLastCastle, the 0 of backing out among them, counts as backing out.
    if (picked <= 0 || picked > kLastCastle) return 0;
    for (int i = 0; i < count; ++i)
        if (rows[i].id == picked) return rows[i].state == 0 ? picked : -1;
    return -1;
}

void BuildPriceText(const char* head, int price, const char* tail, int influence) {
    ConcatTextNumberLong(textLine, head, price);
    ConcatTextLong(textLine, textLine, tail);
    ConcatTextNumberLong(textLine, textLine, influence);
    ConcatTextLong(textLine, textLine, ")");
}

}  // namespace

int AskInfluencePrice(int person, int price, const char* lackHead, const char* askHead, const char* askTail) {
    // Influence is read only for the message text; an invalid person shows 0.
    const int influence = IsValidPersonId(person) ? persons[person].influence : 0;
    if (HasInfluenceFor(person, price) == 0) {
        BuildPriceText(lackHead, price, "必要です。(現発言力", influence);
        ShowMessage(textLine);
        return 0;
    }
    BuildPriceText(askHead, price, askTail, influence);
    return AskYesNo(textLine) == 1 ? 1 : 0;
}

CastleChoicePlace MapFirstPlace(int count) {
    return CastleChoicePlace{{0, LastListPage(count)}, {castleColumnsRule, 1}};
}

int ChooseCastleOnMapFirst(ListRow* rows, int count, CastleChoicePlace* place) {
    // Returns 0 once the list screens stop going on.
    while (ListScreensGoOn()) {
        const int picked = PickCastleOnMapFirst(rows, count, place);
        if (picked >= 0) return picked;
    }
    return 0;
}

int ChooseCastleOnMapFirst(ListRow* rows, int count) {
    CastleChoicePlace place = MapFirstPlace(count);
    return ChooseCastleOnMapFirst(rows, count, &place);
}

PersonListView CommandChoiceView() { return PersonListView{personColumnsBasic, 0}; }

int PickPersonChoice(ListRow* rows, ListPage* page, PersonListView* view) {
    return PersonOrNobody(PickPersonFromList(rows, page, view));
}

int PickPersonChoice(ListRow* rows, int count) {
    ListPage page{0, LastListPage(count)};
    PersonListView view = CommandChoiceView();
    return PickPersonChoice(rows, &page, &view);
}
