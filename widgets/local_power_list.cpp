/*
 * Shows the local powers as a full-screen list of 20 rows a page and sorts that row buffer by
 * header. Each frame draws the header items, the rows whose id is a power, the paging bar and the
 * page number, then pauses. The click that follows acts on whatever was hovered last in that
 * drawing order. A header click sorts the caller's buffer in place, a name click returns the
 * power's id when the row's state is 0, and a right click returns 0.
 */
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "widgets/castle_list.h"
#include "world/castle.h"
#include "world/house.h"

namespace {

const int kPowerNameX = 20;
const int kPageNumberX = 290;
// The power list lingers a frame longer than the others.
const uint32_t kExtraPauseMs = 40;

struct PowerHeader {
    const char* label;
    int x;
    int key;  // LocalPowerSortKey
};
const PowerHeader kHeaders[] = {
    {"勢力名", 10, powerSortName},     {"種類", 150, powerSortKind},
    {"規模", 190, powerSortScale},     {"兵力", 230, powerSortTroops},
    {"兵科", 270, powerSortUnitType},  {"錬度", 320, powerSortTraining},
    {"所在", 370, powerSortLocation},  {"貢献", 550, powerSortContribution},
    {"友好", 600, powerSortFriendship},
};

// Indexed by the power's kind; entry 0 is the dash shown for an empty slot.
const char* const kKindWords[] = {"－－", "朝廷", "地侍", "忍者", "海賊", "商人", "僧侶"};
const int kKindWordCount = sizeof kKindWords / sizeof kKindWords[0];
const char* const kUnitTypeWords[] = {"足軽", "弓兵", "騎馬", "鉄砲", "騎鉄"};
const int kUnitTypeWordCount = sizeof kUnitTypeWords / sizeof kUnitTypeWords[0];

// A row counts as a power only when its id is above 0 and names a slot of the power table. Rows
// failing this test are skipped when drawn and read as 0 under the table keys.
bool IsPowerRowInTable(const ListRow& row) { return row.id > 0 && IsValidPowerId(row.id); }

// Inert items: the values are captions in the menu colour.
void DrawWord(int x, int y, const char* const* words, int count, int value) {
    // A value outside the word table shows nothing, so a unit type of 5 leaves the column blank.
    if (value >= 0 && value < count) DrawMenuItem(x, y, words[value], -1);
}

void DrawRelationValue(int x, int y, int32_t value) {
    // kPowerRowNoValue shows as three dashes instead of a number.
    if (value == kPowerRowNoValue) {
        DrawMenuItem(x, y, "---", -1);
    } else {
        DrawMenuNumber(x, y, value, -1);
    }
}

void DrawPowerValues(const ListRow& row, int y) {
    const LocalPower& p = localPowers[row.id];
    DrawWord(155, y, kKindWords, kKindWordCount, p.kind);
    DrawMenuNumber(195, y, p.scale, -1);
    DrawMenuNumber(230, y, p.troops, -1);
    DrawWord(275, y, kUnitTypeWords, kUnitTypeWordCount, p.unitType);
    DrawMenuNumber(325, y, p.training, -1);
    if (IsValidCastleId(p.location)) DrawMenuItem(375, y, castleNames[p.location], -1);
    DrawRelationValue(555, y, PowerRowContribution(row));
    DrawRelationValue(605, y, PowerRowFriendship(row));
}

// The number a key orders by; the row's own value for the keys taken from it.
int32_t PowerSortNumber(const ListRow& row, int key) {
    // Friendship, contribution and state come from the row itself, so they order even rows whose
    // id is not a power. The other keys read the power table.
    switch (key) {
        case powerSortFriendship: return PowerRowFriendship(row);
        case powerSortContribution: return PowerRowContribution(row);
        case powerSortState: return row.state;
        default: break;
    }
    if (!IsPowerRowInTable(row)) return 0;
    const LocalPower& p = localPowers[row.id];
    switch (key) {
        case powerSortKind: return p.kind;
        case powerSortScale: return p.scale;
        case powerSortTroops: return p.troops;
        case powerSortUnitType: return p.unitType;
        case powerSortTraining: return p.training;
        case powerSortLocation: return p.location;
        default: return 0;
    }
}

// True when challenger a is strictly better than candidate b by the key.
bool IsBetterPowerRow(const ListRow& a, const ListRow& b, int key) {
    switch (key) {
        // Names order bytewise, smallest first. A row outside the table compares as the empty
        // name.
        case powerSortName: {
            const char* nameA = IsPowerRowInTable(a) ? powerNames[a.id] : "";
            const char* nameB = IsPowerRowInTable(b) ? powerNames[b.id] : "";
            return CompareListNames(nameA, nameB) < 0;
        }
        // Kind, unit type and state put the smaller value first; the remaining keys put the larger
        // value first.
        case powerSortKind:
        case powerSortUnitType:
        case powerSortState:
            return PowerSortNumber(a, key) < PowerSortNumber(b, key);
        case powerSortFriendship:
        case powerSortScale:
        case powerSortTroops:
        case powerSortTraining:
        case powerSortLocation:
        case powerSortContribution:
            return PowerSortNumber(a, key) > PowerSortNumber(b, key);
        // An unknown key never prefers a challenger, so the sort keeps the rows' order.
        default:
            return false;
    }
}

enum PowerListAction : int32_t {
    actionNone = 0,
    actionPick,
    actionPrevious,
    actionNext,
    actionSort,
};

}  // namespace

int ShowLocalPowerList(ListRow* rows, ListPage* page, int32_t* view) {
    (void)view;
    WarpPointerToListNames();
    WrapListPage(*page);
    while (true) {
        if (!BeginListFrame()) return 0;
        DrawListWindow();
        int action = actionNone;
        int argument = 0;
        // The action is overwritten in drawing order, so the paging buttons, drawn last, take
        // precedence over a header or row reported earlier.
        for (const PowerHeader& h : kHeaders) {
            if (DrawMenuItem(h.x, kListHeaderY, h.label, 0)) {
                action = actionSort;
                argument = h.key;
            }
        }
        for (int k = 0; k < kListRowsPerPage; ++k) {
            const int index = page->page * kListRowsPerPage + k;
            if (index < 0) continue;  // a page record with a negative last page
            if (index >= kLocalPowerListRows) break;
            const ListRow& row = rows[index];
            // A row that is not a power is skipped rather than ending the page, so a gap leaves a
            // blank line at its y.
            if (!IsPowerRowInTable(row)) continue;
            const int y = kListFirstRowY + kListRowStep * k;
            DrawListRowBands(row, y);
            DrawListSkillCount(row, y);
            if (DrawMenuItem(kPowerNameX, y, powerNames[row.id], row.state)) {
                action = actionPick;
                // Keeps the buffer index rather than the id, so the click can check that row's
                // state.
                argument = index;
            }
            DrawPowerValues(row, y);
        }
        const int paging = DrawListPagingButtons(*page);
        if (paging == listHoverPrevious) action = actionPrevious;
        if (paging == listHoverNext) action = actionNext;
        DrawListPageNumber(*page, kPageNumberX, false);
        EndListFrame();
        // Adds 40 ms to every frame of this list, on top of the frame wait.
        Sleep(kExtraPauseMs);

        if (IsMouseButtonPressed(1, kPressEdge)) return 0;
        if (IsMouseButtonPressed(0, kPressEdge)) {
            switch (action) {
                case actionPick:
                    // A row drawn with a nonzero state is shown but cannot be picked; clicking it
                    // does nothing.
                    if (rows[argument].state == 0) return rows[argument].id;
                    break;
                case actionPrevious: --page->page; break;
                case actionNext: ++page->page; break;
                // Sorting reorders the caller's buffer, so the new order remains when the same
                // rows are shown again.
                case actionSort: SortLocalPowerList(rows, argument); break;
                default: break;
            }
        }
        if (IsKeyPressed(keyLeft, kPressEdge)) --page->page;
        if (IsKeyPressed(keyRight, kPressEdge)) ++page->page;
        // Turns made by click and by key both pass through this wrap before the next frame reads
        // the page.
        WrapListPage(*page);
    }
}

// Empty slots (kind 0) never overtake a power: they only lead when nothing
// before them is left.
void SortLocalPowerList(ListRow* rows, int key) {
    ListRow temp[kLocalPowerListRows];
    auto any = [](const ListRow&) { return true; };
    auto mayChallenge = [](const ListRow& r) {
        return IsPowerRowInTable(r) && localPowers[r.id].kind >= powerCourt;
    };
    auto better = [key](const ListRow& a, const ListRow& b) { return IsBetterPowerRow(a, b, key); };
    // Example with key troops and rows A 100, B 300, C 200: A leads, B beats it, and C does not
    // beat 300, so B is placed first. Then C beats A, giving the order B, C, A.
    SortListRows(rows, kLocalPowerListRows, temp, any, mayChallenge, better);
}
