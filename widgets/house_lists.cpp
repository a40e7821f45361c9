/*
 * Runs the house list and the corps list as paged, sortable pick screens over ListRow arrays that
 * the caller fills. Both lists go through RunList. Each frame it draws the headers, the shown
 * rows, the paging buttons and the column-set button through per-list callbacks, keeps the last
 * control found hovered, and acts on it only on a left press. House rows draw either relation
 * columns, taken from the row's values, or strength columns, read live from houses[]; the caller's
 * column-set word chooses which. Corps rows mix row values with the commander's achievement and
 * castle policy. A header click reorders the rows in place through the list's sort function.
 */
#include "widgets/house_lists.h"

#include <cstdio>

#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

const int kNameX = 15;
const int kPageNumberX = 270;
const int kValueGrey = 55;
// Returned by a header drawer when no header is hovered, so RunList leaves the pending action as
// it is.
const int kNoKey = -1;

// Indexed by a Treaty value through TreatyWord; any value outside 0..3 gives nullptr, and the cell
// stays blank.
const char* const kTreatyWords[] = {"無し", "同盟", "従属", "隷属"};
// Only 0 and 1 have words, so a marriage value of 999 or anything else draws nothing.
const char* const kMarriageWords[] = {"無し", "有り"};
// Indexed by a castle's policy; CommanderCastlePolicy's -1 falls outside the table and draws no
// word.
const char* const kPolicyWords[] = {"直接", "自由", "防衛", "輸送"};

template <int N>
const char* WordOf(const char* const (&words)[N], int32_t value) {
    // N is the array's length, so for kTreatyWords a value of 4 yields nullptr instead of reading
    // past the end; every caller must accept nullptr.
    return value >= 0 && value < N ? words[value] : nullptr;
}

void DrawValueText(int x, int y, const char* text) {
    // A nullptr word leaves the cell blank rather than drawing anything.
    if (text != nullptr) DrawTextAt(x, y, text, kValueGrey, kValueGrey, kValueGrey, font14);
}
void DrawValueNumber(int x, int y, int32_t value) {
    DrawNumber(x, y, value, kValueGrey, kValueGrey, kValueGrey, font14);
}

// The head's full name; a house without a head (0) names person 0, the row
// of dashes.
const char* HeadName(int house) { return PersonName(houses[house].head); }

// --- the frame both lists share ----------------------------------------------

struct Header {
    // Header text drawn at x on the header line; key is the sort key that a click on this header
    // hands to the list's sort function.
    const char* label;
    int x;
    int key;
};

// What a left click would do this frame.
enum ListAction : int32_t {
    actionNone = 0,
    actionPick,
    actionPrevious,
    actionNext,
    actionColumnSet,
    actionSort,
};
struct PendingAction {
    int action;
    int argument;  // the row index or the sort key
};

// Runs one of these lists until a pick, a right click or a close. Empty rows
// keep their place on the page but draw no line. drawHeaders(set) returns
// the hovered header's key or kNoKey; drawRow(row, y, set) draws a shown row
// and returns 1 while its name is hovered, or returns -1 for a row it does
// not show. columnSet is the caller's column set, which "表示項目(Z)" steps
// (nullptr: no button).
template <class DrawHeaders, class DrawRow, class Sort>
int RunList(ListRow* rows, int rowCount, ListPage* page, int32_t* columnSet, int setCount,
            DrawHeaders drawHeaders, DrawRow drawRow, Sort sort) {
    WarpPointerToListNames();
    WrapListPage(*page);
    if (columnSet != nullptr) WrapListColumnSet(*columnSet, setCount);
    while (true) {
        if (!BeginListFrame()) return 0;
        DrawListWindow();
        const int set = columnSet != nullptr ? *columnSet : 0;
        // Overwritten in drawing order: headers, then rows, then paging, then the column-set
        // button. If several controls report hover, the last one wins.
        PendingAction pending{actionNone, 0};
        const int key = drawHeaders(set);
        if (key != kNoKey) pending = {actionSort, key};
        for (int k = 0; k < kListRowsPerPage; ++k) {
            const int index = page->page * kListRowsPerPage + k;
            if (index < 0) continue;  // a page record with a negative last page
            // Pages past the end stop early, so rows beyond rowCount are never read.
            if (index >= rowCount) break;
            const ListRow& row = rows[index];
            // An empty slot keeps its line blank, so the rows after it stay at their own y.
            if (row.id <= 0) continue;
            const int y = kListFirstRowY + kListRowStep * k;
            DrawListRowBands(row, y);
            DrawListSkillCount(row, y);
            // drawRow returns -1 for a row it does not show, and -1 is never 1, so such a row can
            // never become the pick.
            if (drawRow(row, y, set) == 1) pending = {actionPick, index};
        }
        const int paging = DrawListPagingButtons(*page);
        if (paging == listHoverPrevious) pending = {actionPrevious, 0};
        if (paging == listHoverNext) pending = {actionNext, 0};
        if (columnSet != nullptr && DrawListColumnSetButton()) pending = {actionColumnSet, 0};
        DrawListPageNumber(*page, kPageNumberX, true);
        EndListFrame();

        // The right button is checked first, so it closes the list even if a left press lands in
        // the same frame.
        if (IsMouseButtonPressed(1, kPressEdge)) return 0;
        if (IsMouseButtonPressed(0, kPressEdge)) {
            switch (pending.action) {
                case actionPick:
                    // A greyed row (state other than 0) is ignored, and the list stays open.
                    if (rows[pending.argument].state == 0) return rows[pending.argument].id;
                    break;
                case actionPrevious: --page->page; break;
                case actionNext: ++page->page; break;
                // May step one past the last set; WrapListColumnSet below brings it back into
                // range before the next draw.
                case actionColumnSet: ++*columnSet; break;
                // The rows are reordered in place, so from the next frame on, row indices refer to
                // the sorted order.
                case actionSort: sort(rows, pending.argument); break;
                default: break;
            }
        }
        // The arrow keys page on their own, whatever the mouse did; the result is wrapped below
        // like the buttons'.
        if (IsKeyPressed(keyLeft, kPressEdge)) --page->page;
        if (IsKeyPressed(keyRight, kPressEdge)) ++page->page;
        // Rewrapped every frame, so a page or set stepped out of range is valid again before
        // anything reads it.
        WrapListPage(*page);
        if (columnSet != nullptr) WrapListColumnSet(*columnSet, setCount);
    }
}

// --- houses ------------------------------------------------------------------

const Header kHouseRelationHeaders[] = {
    {"国名", 10, houseSortName},       {"当主", 140, houseSortHeadName},
    {"名声", 340, houseSortFame},      {"関係", 400, houseSortRelation},
    {"友好", 460, houseSortFriendship}, {"婚姻", 500, houseSortMarriage},
};
// Used only when the caller's set is houseColumnsStrength; each value column is drawn 5 pixels
// right of its header's x.
const Header kHouseStrengthHeaders[] = {
    {"国名", 10, houseSortName},        {"名声", 140, houseSortFame},
    {"武将数", 200, houseSortOfficers}, {"総兵力", 260, houseSortTroops},
    {"支配城", 320, houseSortCastles},
};

// An id of 0 or below marks an empty slot. The second test keeps houses[] indexed only in range.
bool IsHouseRowInTable(const ListRow& row) { return row.id > 0 && IsValidHouseId(row.id); }

// Sortable headers are grey text buttons.
template <int N>
int DrawHeaderButtons(const Header (&headers)[N]) {
    int key = kNoKey;
    for (const Header& h : headers) {
        if (DrawListHeaderButton(h.x, h.label)) key = h.key;
    }
    return key;
}

int DrawHouseHeaders(int set) {
    // Any set other than houseColumnsStrength, including a value out of range, shows the relation
    // headers.
    return set == houseColumnsStrength ? DrawHeaderButtons(kHouseStrengthHeaders)
                                       : DrawHeaderButtons(kHouseRelationHeaders);
}

int DrawHouseRow(const ListRow& row, int y, int set) {
    if (!IsValidHouseId(row.id)) return -1;
    const House& h = houses[row.id];
    // Returns 1 while the name is hovered; row.state is passed on for the greyed look.
    const int hovered = DrawMenuItem(kNameX, y, houseNames[row.id], row.state);
    if (set == houseColumnsStrength) {
        DrawValueNumber(145, y, h.fame);
        DrawValueNumber(205, y, h.officerCount);
        DrawValueNumber(265, y, h.totalTroops);
        DrawValueNumber(325, y, h.castleCount);
        return hovered;
    }
    DrawValueText(140, y, HeadName(row.id));
    DrawValueNumber(345, y, h.fame);
    // The relation columns come from values the caller filled in, not from houseRelations, so they
    // show whichever house's view built the rows.
    const int32_t treaty = row.values[0];
    // 999 shows dashes. A treaty outside 0..3 gets nullptr from TreatyWord and leaves the cell
    // blank.
    DrawValueText(400, y, treaty == kHouseRowNoValue ? "－－" : TreatyWord(treaty));
    const int32_t friendship = row.values[2];
    if (friendship == kHouseRowNoValue) {
        DrawValueText(465, y, "---");
    } else {
        DrawValueNumber(465, y, friendship);
    }
    DrawValueText(500, y, WordOf(kMarriageWords, row.values[1]));
    return hovered;
}

// The house's own name for houseSortName, the head's name for any other key; rows not in the table
// sort as the empty text.
const char* HouseSortName(const ListRow& row, int key) {
    if (!IsHouseRowInTable(row)) return "";
    return key == houseSortName ? houseNames[row.id] : HeadName(row.id);
}

int32_t HouseSortNumber(const ListRow& row, int key) {
    // The relation keys read the row's own values and need no valid house, so even empty slots
    // yield their value.
    switch (key) {
        case houseSortRelation: return row.values[0];
        case houseSortMarriage: return row.values[1];
        case houseSortFriendship: return row.values[2];
        default: break;
    }
    // Totals of rows without a valid house count as 0.
    if (!IsHouseRowInTable(row)) return 0;
    const House& h = houses[row.id];
    switch (key) {
        case houseSortFame: return h.fame;
        case houseSortOfficers: return h.officerCount;
        case houseSortTroops: return h.totalTroops;
        case houseSortCastles: return h.castleCount;
        default: return 0;
    }
}

// Names sort ascending and numbers descending. A friendship of 999 (shown as "---") therefore
// outranks a real 80, and such rows lead. An unknown key never ranks one row ahead of another.
bool IsBetterHouseRow(const ListRow& a, const ListRow& b, int key) {
    switch (key) {
        case houseSortName:
        case houseSortHeadName:
            return CompareListNames(HouseSortName(a, key), HouseSortName(b, key)) < 0;
        case houseSortFame:
        case houseSortRelation:
        case houseSortFriendship:
        case houseSortOfficers:
        case houseSortTroops:
        case houseSortCastles:
        case houseSortMarriage:
            return HouseSortNumber(a, key) > HouseSortNumber(b, key);
        default:
            return false;
    }
}

// --- corps -------------------------------------------------------------------

const Header kCorpsHeaders[] = {
    {"軍団", 10, corpsSortName},          {"城数", 180, corpsSortCastles},
    {"配下", 230, corpsSortSubordinates}, {"兵数", 280, corpsSortSoldiers},
    {"功績", 340, corpsSortAchievement},  {"忠誠", 390, corpsSortLoyalty},
    {"方針", 440, corpsSortPolicy},
};

// Corps rows are keyed by the commander's person id, so the check is against the person table.
bool IsCorpsRowInTable(const ListRow& row) { return row.id > 0 && IsValidPersonId(row.id); }

// The policy of the castle where the commander stands, -1 when he stands nowhere.
int32_t CommanderCastlePolicy(int commander) {
    const int castle = persons[commander].location;
    return IsValidCastleId(castle) ? castles[castle].policy : -1;
}

// The corps list's headers are menu items.
int DrawCorpsHeaders(int) {
    int key = kNoKey;
    for (const Header& h : kCorpsHeaders) {
        if (DrawMenuItem(h.x, kListHeaderY, h.label, 0)) key = h.key;
    }
    return key;
}

int DrawCorpsRow(const ListRow& row, int y, int) {
    if (!IsCorpsRowInTable(row)) return -1;
    char name[kNameSize + 8];
    // %.*s reads at most kNameSize bytes of the name before the suffix, and snprintf truncates at
    // the buffer's size.
    std::snprintf(name, sizeof name, "%.*s軍団", kNameSize, fullNames[row.id]);
    const int hovered = DrawMenuItem(kNameX, y, name, row.state);
    DrawValueNumber(185, y, row.values[0]);
    DrawValueNumber(235, y, row.values[1]);
    DrawValueNumber(285, y, row.values[2]);
    // Achievement is read live from persons[], not from the row's values.
    DrawValueNumber(345, y, persons[row.id].achievement);
    // The test is >=, so any value from 999 up shows dashes, not 999 alone.
    if (row.values[3] >= kHouseRowNoValue) {
        DrawValueText(395, y, "---");
    } else {
        DrawValueNumber(395, y, row.values[3]);
    }
    // -1, or any policy outside 0..3, yields nullptr and nothing is drawn; the word is drawn in
    // grey 50, not kValueGrey.
    const char* policy = WordOf(kPolicyWords, CommanderCastlePolicy(row.id));
    if (policy != nullptr) DrawTextAt(445, y, policy, 50, 50, 50, font14);
    return hovered;
}

int32_t CorpsSortNumber(const ListRow& row, int key) {
    switch (key) {
        case corpsSortCastles: return row.values[0];
        case corpsSortSubordinates: return row.values[1];
        case corpsSortSoldiers: return row.values[2];
        case corpsSortLoyalty: return row.values[3];
        default: break;
    }
    if (!IsCorpsRowInTable(row)) return 0;
    if (key == corpsSortAchievement) return persons[row.id].achievement;
    // -1 for a commander standing in no castle, so such rows come last in the descending order.
    if (key == corpsSortPolicy) return CommanderCastlePolicy(row.id);
    return 0;
}

bool IsBetterCorpsRow(const ListRow& a, const ListRow& b, int key) {
    switch (key) {
        case corpsSortName:
            // A result > 0 puts larger names first, as the header states; rows not in the table
            // compare as the empty text.
            return CompareListNames(IsCorpsRowInTable(a) ? PersonName(a.id) : "",
                                    IsCorpsRowInTable(b) ? PersonName(b.id) : "") > 0;
        case corpsSortCastles:
        case corpsSortSubordinates:
        case corpsSortSoldiers:
        case corpsSortAchievement:
        case corpsSortLoyalty:
        case corpsSortPolicy:
            return CorpsSortNumber(a, key) > CorpsSortNumber(b, key);
        default:
            return false;
    }
}

}  // namespace

const char* TreatyWord(int32_t treaty) { return WordOf(kTreatyWords, treaty); }

int ShowHouseList(ListRow* rows, ListPage* page, int32_t* view) {
    // The strength columns read the totals, so they are made current first.
    RecountCastlePersonnel();
    RecomputeHouseTotals();
    CountPersonsPerHouse();
    // rowCount is the fixed kHouseListRows; empty slots are skipped while drawing.
    return RunList(rows, kHouseListRows, page, view, kHouseColumnSets, DrawHouseHeaders,
                   DrawHouseRow, SortHouseList);
}

// A house without a head never overtakes another row; it leads only when
// nothing before it is left.
void SortHouseList(ListRow* rows, int key) {
    // Scratch space for SortListRows, one slot per row, on the stack.
    ListRow temp[kHouseListRows];
    auto any = [](const ListRow&) { return true; };
    // True for rows that name a valid house whose head is above 0.
    auto headed = [](const ListRow& r) { return IsHouseRowInTable(r) && houses[r.id].head > 0; };
    auto better = [key](const ListRow& a, const ListRow& b) { return IsBetterHouseRow(a, b, key); };
    SortListRows(rows, kHouseListRows, temp, any, headed, better);
}

int ShowCorpsList(ListRow* rows, ListPage* page, int32_t* view) {
    int32_t ownSet = 0;
    // With no caller word, the set lives only for this call and starts at 0 each time.
    // kCorpsColumnSets is 1, so the columns never change.
    return RunList(rows, kCorpsListRows, page, view != nullptr ? view : &ownSet, kCorpsColumnSets,
                   DrawCorpsHeaders, DrawCorpsRow, SortCorpsList);
}

void SortCorpsList(ListRow* rows, int key) {
    ListRow temp[kCorpsListRows];
    SortListRows(rows, kCorpsListRows, temp,
                 [key](const ListRow& a, const ListRow& b) { return IsBetterCorpsRow(a, b, key); });
}
