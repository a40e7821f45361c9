/*
 * Shows the persons as a full-screen list in several column sets, picks one person or ticks
 * several, and sorts or searches the caller's row buffer in place. Each frame draws the ability
 * tint, the headers, the page's rows and the bar. Every hovered control overwrites one Pending
 * record, so the last one drawn wins, and the click after EndListFrame acts on it. Row values come
 * from the person tables, except the relation columns, which read three ints that
 * SetPersonRowRelations stores on the row for a viewing person.
 */
#include "widgets/person_list.h"

#include <cstdint>

#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/vocabulary.h"
#include "world/world_queries.h"

namespace {

// Returned by a multiple pick when 決定 is clicked, in place of a person id.
const int kDecided = 99;
// The limit handed to InputText; the buffer it fills is kNameSize bytes.
const int kSearchTextBytes = 10;
// The caller's values of a person row: friendship, acquaintance, kinship of
// the viewing person towards the listed one; 999 where no relation applies.
const int kFriendshipValue = 0;
const int kAcquaintanceValue = 1;
const int kKinshipValue = 2;
// Also written for the person himself when he is the viewer, so his own row shows dashes.
const int32_t kNoRelation = 999;

const int kSkillColumns = 6;
const int kTacticColumns = 5;
const int kItemColumns = 5;

// A sortable header: its label, the x used by the header and by the values drawn below it, and the
// key its click sorts by.
struct Column {
    const char* label;
    int x;
    int key;  // PersonSortKey
};

// The name header is on every set; these follow it.
const Column kBasicColumns[] = {
    {"所属", 160, personSortHouse},  {"所在", 275, personSortLocation},
    {"身分", 400, personSortStatus}, {"階級", 455, personSortGrade},
    {"忠誠", 515, personSortLoyalty}, {"奉行", 555, personSortDuty},
};
// Action points, stamina, the five abilities, then the five aptitudes.
const Column kAbilityColumns[] = {
    {"行動", 160, personSortActionPoints}, {"体力", 200, personSortStamina},
    {"軍采", 240, personSortLeadership},   {"武勇", 280, personSortValor},
    {"謀才", 320, personSortIntellect},    {"政治", 360, personSortPolitics},
    {"武芸", 400, personSortMartialArts},  {"足軽", 440, personSortAptitude0},
    {"騎馬", 480, personSortAptitude0 + 1}, {"弓矢", 520, personSortAptitude0 + 2},
    {"鉄砲", 560, personSortAptitude0 + 3}, {"水軍", 600, personSortAptitude0 + 4},
};
// Columns before this one (行動, 体力) never take the wound tint.
const int kFirstAbilityColumn = 2;   // 軍采
const int kFirstAptitudeColumn = 7;  // 足軽
const Column kRelationColumns[] = {
    {"関係", 160, personSortAcquaintance}, {"血縁", 210, personSortKinship},
    {"友好", 260, personSortFriendship},   {"上司", 310, personSortSuperiorName},
    {"勲功", 425, personSortMerit},        {"出身", 465, personSortBirthplace},
    {"生年", 595, personSortBirthYear},
};
const Column kForceColumns[] = {
    {"兵", 160, personSortTroops}, {"錬度", 220, personSortTraining},
    {"金", 280, personSortGold},   {"兵糧", 340, personSortProvisions},
    {"馬", 400, personSortHorses}, {"鉄砲", 460, personSortGuns},
    {"知行", 520, personSortFief},
};

// A column table with its length, so sets of different sizes can share one array.
struct ColumnSet {
    const Column* columns;
    int count;
};
template <int N> constexpr ColumnSet SetOf(const Column (&columns)[N]) { return {columns, N}; }
// The sets whose headers sort, by PersonColumnSet.
const ColumnSet kSortableSets[] = {
    SetOf(kBasicColumns), SetOf(kAbilityColumns), SetOf(kRelationColumns), SetOf(kForceColumns),
};
// Sets numbered from this count up (skills, tactics, items) have fixed headers that DrawHeaders
// draws separately.
const int kSortableSetCount = 4;

const char* const kSkillHeaders[kSkillColumns] = {"特技１", "特技２", "特技３",
                                                  "特技４", "特技５", "特技６"};
const char* const kTacticHeaders[kTacticColumns] = {"戦術１", "戦術２", "戦術３", "戦術４", "戦術５"};
const char* const kItemHeaders[kItemColumns] = {"所持１", "所持２", "所持３", "所持４", "所持５"};

const char* const kDutyNames[] = {
    "－－", "農業", "商業", "改修", "鍛冶", "牧場", "開拓",
    "警備", "諜報", "鉄砲", "大砲", "軍船", "鉄船",
};
const int kDutyNameCount = 13;

// Which ability columns a task tints, by PersonListView.highlight: one bit per
// column of kAbilityColumns. 1 to 11 tint the column of that index alone.
uint32_t HighlightMask(int highlight) {
    auto bit = [](int column) { return 1u << column; };
    // Highlight 4 tints column 4 (謀才) alone. Highlight 15 gives bits 2, 4 and 5, a mask of 0x34. A
    // highlight of 0, or one above 18, tints nothing.
    if (highlight >= 1 && highlight <= 11) return bit(highlight);
    switch (highlight) {
        case 12: return bit(3) | bit(5);           // 武勇, 政治
        case 13: return bit(2) | bit(3);           // 軍采, 武勇
        case 14: return bit(2) | bit(6);           // 軍采, 武芸
        case 15: return bit(2) | bit(4) | bit(5);  // 軍采, 謀才, 政治
        case 16: return bit(3) | bit(4) | bit(6);  // 武勇, 謀才, 武芸
        case 17: return bit(3) | bit(6);           // 武勇, 武芸
        case 18: return bit(2) | bit(5);           // 軍采, 政治
        default: return 0;
    }
}

// --- what a row shows ---------------------------------------------------------
const Person kNoPerson{};

// A row whose id is not a person slot reads as an empty record.
const Person& PersonOfRow(const ListRow& row) {
    // Lets callers read the fields of any row without checking its id first; an invalid row reads
    // kNoPerson.
    return IsValidPersonId(row.id) ? persons[row.id] : kNoPerson;
}

// Names of the master tables. Entry 0 is the table's own word for an empty
// slot ("－－" for skills, items and formations) and is shown as such.
const char* SkillName(int id) { return ListTableText(skillNames, id); }
const char* ItemName(int id) { return ListTableText(itemNames, id); }
const char* FormationName(int id) { return ListTableText(formationNames, id); }

// The affinity towards the master who sent him, else towards his superior
// (person 0 included). false when either id is not a person.
bool ReadLoyalty(int person, const Person& p, int32_t* loyalty) {
    // A dispatching master of 0 or less falls back to the superior.
    const int towards = p.dispatchingMaster > 0 ? p.dispatchingMaster : p.superior;
    if (!IsValidPersonId(person) || !IsValidPersonId(towards)) return false;
    *loyalty = affinity[person][towards];
    return true;
}

// How SortPersonList compares under a key; orderNone keys compare nothing.
enum SortOrder { orderNone, orderLargerFirst, orderSmallerFirst, orderByName };

// Keys without a case here, including unknown ones, get orderNone.
int OrderOfKey(int key) {
    switch (key) {
        case personSortName:
        case personSortSuperiorName:
            return orderByName;
        case personSortBirthplace:
        case personSortBirthYear:
        case personSortId:
            return orderSmallerFirst;
        case personSortHouse: case personSortLocation: case personSortStatus:
        case personSortLoyalty: case personSortLeadership: case personSortValor:
        case personSortIntellect: case personSortPolitics:
        case personSortAptitude0: case personSortAptitude0 + 1: case personSortAptitude0 + 2:
        case personSortAptitude0 + 3: case personSortAptitude0 + 4:
        case personSortMartialArts: case personSortAcquaintance: case personSortKinship:
        case personSortFriendship: case personSortGrade: case personSortStamina:
        case personSortActionPoints: case personSortTroops: case personSortTraining:
        case personSortGold: case personSortProvisions: case personSortHorses:
        case personSortGuns: case personSortMerit: case personSortFormation:
        case personSortDuty: case personSortFief: case personSortLeadershipPlusValor:
            return orderLargerFirst;
        default:
            return orderNone;
    }
}

// The number a numeric key orders by; also the value the ability and force
// columns show under the header of that key.
int32_t KeyValue(const ListRow& row, int key) {
    const Person& p = PersonOfRow(row);
    switch (key) {
        case personSortHouse: return p.house;
        case personSortLocation: return p.location;
        case personSortStatus: return p.status;
        // Loyalty reads as 0 when either id is not a person, because ReadLoyalty then leaves the
        // value untouched.
        case personSortLoyalty: {
            int32_t loyalty = 0;
            ReadLoyalty(row.id, p, &loyalty);
            return loyalty;
        }
        case personSortLeadership: return p.leadership;
        case personSortValor: return p.valor;
        case personSortIntellect: return p.intellect;
        case personSortPolitics: return p.politics;
        case personSortMartialArts: return p.martialArts;
        // The three relation keys read the row's stored values, so they sort by whatever
        // SetPersonRowRelations last wrote for the viewer.
        case personSortAcquaintance: return row.values[kAcquaintanceValue];
        case personSortKinship: return row.values[kKinshipValue];
        case personSortFriendship: return row.values[kFriendshipValue];
        case personSortGrade: return p.grade;
        case personSortStamina: return p.stamina;
        case personSortActionPoints: return p.actionPoints;
        case personSortTroops: return p.troops;
        case personSortTraining: return p.training;
        case personSortGold: return p.gold;
        case personSortProvisions: return p.provisions;
        case personSortHorses: return p.horses;
        case personSortGuns: return p.guns;
        case personSortMerit: return p.merit;
        case personSortBirthplace: return p.birthplace;
        case personSortBirthYear: return p.birthYear;
        case personSortFormation: return p.formation;
        case personSortDuty: return p.duty;
        case personSortFief: return p.fief;
        case personSortId: return row.id;
        case personSortLeadershipPlusValor: return p.leadership + p.valor;
        default:
            // Aptitude keys take this path: personSortAptitude0 + 2 reads aptitude[2], the 弓矢
            // column.
            if (key >= personSortAptitude0 && key < personSortAptitude0 + kAptitudeCount) {
                return p.aptitude[key - personSortAptitude0];
            }
            return 0;
    }
}

const char* KeyName(const ListRow& row, int key) {
    const char* name = nullptr;
    // Both name keys fall back to the empty name when PersonName gives nullptr, so such rows still
    // compare bytewise.
    if (key == personSortName) name = PersonName(row.id);
    if (key == personSortSuperiorName) name = PersonName(PersonOfRow(row).superior);
    return name != nullptr ? name : "";
}

// --- drawing --------------------------------------------------------------------
// Nothing for a field that names nothing (an empty slot's name included).
void DrawValueText(int x, int y, const char* text, int font) {
    if (text != nullptr && text[0] != '\0') DrawTextAt(x, y, text, 55, 55, 55, font);
}

void DrawValueNumber(int x, int y, int value) { DrawNumber(x, y, value, 55, 55, 55, font14); }

void DrawBasicColumns(const ListRow& row, const Person& p, int y) {
    DrawValueText(160, y, HouseName(p.house), font14);
    DrawValueText(275, y, CastleName(p.location), font14);
    DrawValueText(400, y, ListTableText(statusNames, p.status), font14);
    DrawValueText(455, y, ListTableText(classNames, p.grade), font14);
    int32_t loyalty = 0;
    // A person whose superior is 0 shows dashes. Otherwise loyalty is shown only when both ids are
    // persons; if not, the cell stays blank.
    if (p.superior == 0) {
        DrawValueText(520, y, "---", font14);
    } else if (ReadLoyalty(row.id, p, &loyalty)) {
        DrawValueNumber(520, y, loyalty);
    }
    // A duty outside the 13 words leaves the cell blank rather than reading past kDutyNames.
    const char* duty = p.duty >= 0 && p.duty < kDutyNameCount ? kDutyNames[p.duty] : nullptr;
    DrawValueText(555, y, duty, font14);
}

void DrawAbilityColumns(const ListRow& row, const Person& p, int y) {
    // Wounds show on what they lower: the abilities and the aptitudes.
    const int woundRed = p.injury > 0 ? 150 : 55;
    // Columns 0 to 6 are numbers drawn 5 pixels right of their header. Columns 2 to 6 turn red
    // (150) for a wounded person.
    for (int c = 0; c < kFirstAptitudeColumn; ++c) {
        const Column& column = kAbilityColumns[c];
        const int r = c >= kFirstAbilityColumn ? woundRed : 55;
        DrawNumber(column.x + 5, y, KeyValue(row, column.key), r, 55, 55, font14);
    }
    for (int c = kFirstAptitudeColumn; c < kSortableSets[personColumnsAbilities].count; ++c) {
        const Column& column = kAbilityColumns[c];
        // Aptitudes show as a letter from gradeLetters; a value outside that table shows nothing.
        const char* letter = ListTableText(gradeLetters, KeyValue(row, column.key));
        if (letter != nullptr) DrawTextAt(column.x + 10, y, letter, woundRed, 55, 55, font14);
    }
}

void DrawRelationColumns(const ListRow& row, const Person& p, int y) {
    const int32_t acquainted = row.values[kAcquaintanceValue];
    // 0 and 1 are the two acquaintance states that have words, and 999 shows the dash; any other
    // value shows nothing.
    const char* acquaintanceText = acquainted == 0   ? "未知"
                                   : acquainted == 1 ? "見知り"
                                   : acquainted == kNoRelation ? "－－"
                                                               : nullptr;
    DrawValueText(160, y, acquaintanceText, font14);

    const int32_t kin = row.values[kKinshipValue];
    // A kin value outside kinNames also shows nothing.
    DrawValueText(210, y, kin == kNoRelation ? "－－" : ListTableText(kinNames, kin), font14);

    const int32_t friendship = row.values[kFriendshipValue];
    // Any friendship of 999 or more shows dashes, not only the exact marker.
    if (friendship >= kNoRelation) {
        DrawValueText(270, y, "---", font14);
    } else {
        DrawValueNumber(270, y, friendship);
    }

    DrawValueText(310, y, p.superior == 0 ? "無し" : PersonName(p.superior), font14);
    // Merit turns red (200) while IsRewardDue reports a reward due for this person.
    if (IsRewardDue(row.id)) {
        DrawNumber(425, y, p.merit, 200, 55, 55, font14);
    } else {
        DrawValueNumber(425, y, p.merit);
    }
    DrawValueText(465, y, CastleName(p.birthplace), font14);
    DrawValueNumber(595, y, p.birthYear);
}

void DrawForceColumns(const ListRow& row, int y) {
    for (const Column& column : kForceColumns) {
        DrawValueNumber(column.x + 5, y, KeyValue(row, column.key));
    }
}

void DrawSkillColumns(int person, int y) {
    for (int k = 0; k < kSkillColumns; ++k) {
        // Skill, tactic and item names use the smaller font, placed from x 165 at 70 pixels apart
        // (90 for items).
        DrawValueText(165 + 70 * k, y, SkillName(personSkills[person].skill[k]), font10);
    }
}

void DrawTacticColumns(int person, const Person& p, int y) {
    for (int k = 0; k < kTacticColumns; ++k) {
        DrawValueText(165 + 70 * k, y, SkillName(personSkills[person].tactic[k]), font10);
    }
    DrawValueText(515, y, FormationName(p.formation), font10);
}

void DrawItemColumns(int person, int y) {
    for (int k = 0; k < kItemColumns; ++k) {
        DrawValueText(165 + 90 * k, y, ItemName(personItems[person].held[k]), font10);
    }
}

// The values of one row in the current set; the row's id is a person.
void DrawRowColumns(const ListRow& row, int columnSet, int y) {
    // Indexes persons directly; DrawRows calls this only after checking the id.
    const Person& p = persons[row.id];
    switch (columnSet) {
        case personColumnsBasic: DrawBasicColumns(row, p, y); break;
        case personColumnsAbilities: DrawAbilityColumns(row, p, y); break;
        case personColumnsRelations: DrawRelationColumns(row, p, y); break;
        case personColumnsForces: DrawForceColumns(row, y); break;
        case personColumnsSkills: DrawSkillColumns(row.id, y); break;
        case personColumnsTactics: DrawTacticColumns(row.id, p, y); break;
        case personColumnsItems: DrawItemColumns(row.id, y); break;
        // An unknown column set draws the name alone.
        default: break;
    }
}

// Headers of the skills, tactics and items sets are plain text, not buttons, so those columns do
// not sort; step is 70 or 90 pixels.
void DrawPlainHeaders(const char* const* labels, int count, int step) {
    for (int k = 0; k < count; ++k) {
        DrawTextAt(160 + step * k, kListHeaderY, labels[k], 55, 55, 55, font14);
    }
}

void DrawHighlight(int highlight) {
    const uint32_t mask = HighlightMask(highlight);
    for (int c = 0; c < kSortableSets[personColumnsAbilities].count; ++c) {
        if ((mask & (1u << c)) == 0) continue;
        // Each tinted column gets a box 40 wide, running from the header line down 440 pixels. It
        // is drawn before the headers and rows, so it lies under their text.
        DrawBlendBox(kAbilityColumns[c].x, kListHeaderY, 40, 440, MakeScreenColor(150, 150, 200), 0,
                     kBlendAlpha, 160);
    }
    SetBlendMode(kBlendNone, 255);
}

// What a left click (or, on the column-set button, a right click) does this frame.
enum PendingKind {
    pendingNone,
    pendingPick,       // arg: the row's index in the buffer
    pendingPrevious,
    pendingNext,
    pendingColumnSet,
    pendingSort,       // arg: PersonSortKey
    pendingSearch,     // arg: PersonSearchKind
    pendingDecide,
};
// Built fresh each frame, so when nothing is hovered the click does nothing.
struct Pending {
    int kind = pendingNone;
    int arg = 0;
};

void Hover(Pending& pending, int hovered, int kind, int arg = 0) {
    // A later hovered control overwrites an earlier one, so drawing order decides between
    // overlapping buttons.
    if (hovered) pending = {kind, arg};
}

void DrawHeaders(int columnSet, Pending& pending) {
    Hover(pending, DrawListHeaderButton(10, "姓名"), pendingSort, personSortName);
    if (columnSet >= 0 && columnSet < kSortableSetCount) {
        const ColumnSet& set = kSortableSets[columnSet];
        for (int c = 0; c < set.count; ++c) {
            Hover(pending, DrawListHeaderButton(set.columns[c].x, set.columns[c].label), pendingSort,
                  set.columns[c].key);
        }
    } else if (columnSet == personColumnsSkills) {
        DrawPlainHeaders(kSkillHeaders, kSkillColumns, 70);
    } else if (columnSet == personColumnsTactics) {
        DrawPlainHeaders(kTacticHeaders, kTacticColumns, 70);
        // Tactics is the only fixed-header set with a sortable header: 陣形 at x 510.
        Hover(pending, DrawMenuItem(510, kListHeaderY, "陣形", 0), pendingSort, personSortFormation);
    } else if (columnSet == personColumnsItems) {
        DrawPlainHeaders(kItemHeaders, kItemColumns, 90);
    }
}

// Rows of the page down to the first empty row.
void DrawRows(ListRow* rows, const ListPage& page, int columnSet, Pending& pending) {
    // The first index is computed in 64 bits, so a large page value cannot overflow page * 20.
    const int64_t first = static_cast<int64_t>(page.page) * kListRowsPerPage;
    for (int i = 0; i < kListRowsPerPage; ++i) {
        const int64_t index = first + i;
        if (index < 0 || index >= kPersonListRows) break;
        const ListRow& row = rows[index];
        // The first row with id 0 or less ends the page, so rows after a gap are not shown. The
        // sorts and the search move empty rows to the back.
        if (row.id <= 0) break;
        const int y = kListFirstRowY + kListRowStep * i;
        DrawListRowBands(row, y);
        DrawListSkillCount(row, y);
        // A positive id outside the person table keeps its bands and skill count but shows no name
        // or values and cannot be picked.
        if (!IsValidPersonId(row.id)) continue;
        Hover(pending, DrawMenuItem(20, y, fullNames[row.id], row.state), pendingPick,
              static_cast<int>(index));
        DrawRowColumns(row, columnSet, y);
    }
}

void DrawBar(const ListPage& page, bool multiple, int tickedCount, int minPick, int maxPick,
             Pending& pending) {
    const int paging = DrawListPagingButtons(page);
    if (paging == listHoverPrevious) pending = {pendingPrevious, 0};
    if (paging == listHoverNext) pending = {pendingNext, 0};
    Hover(pending, DrawListColumnSetButton(), pendingColumnSet);
    DrawListPageNumber(page, 270, true);
    Hover(pending, DrawMenuItem(380, kListBarY, "姓名", 0), pendingSearch, personSearchName);
    Hover(pending, DrawMenuItem(420, kListBarY, "特技", 0), pendingSearch, personSearchSkills);
    Hover(pending, DrawMenuItem(460, kListBarY, "戦術", 0), pendingSearch, personSearchTactics);
    // The decide button appears only when more than one person may be picked.
    if (multiple) Hover(pending, DrawListDecideButton(tickedCount, minPick, maxPick), pendingDecide);
}

}  // namespace

int ShowPersonList(ListRow* rows, ListPage* page, PersonListView* view, int minPick, int maxPick) {
    // Null records return 0 at once, as a back-out does.
    if (rows == nullptr || page == nullptr || view == nullptr) return 0;
    // A maxPick above 1 turns a name click into a tick toggle instead of a return.
    const bool multiple = maxPick > 1;
    // The count starts from ticks already on the rows, so ticks kept from an earlier call stay
    // counted.
    int tickedCount = CountTickedListRows(rows, kPersonListRows);
    WarpPointerToListNames();

    while (true) {
        if (!BeginListFrame()) return 0;
        DrawListWindow();
        Pending pending;
        if (view->columnSet == personColumnsAbilities) DrawHighlight(view->highlight);
        DrawHeaders(view->columnSet, pending);
        DrawRows(rows, *page, view->columnSet, pending);
        DrawBar(*page, multiple, tickedCount, minPick, maxPick, pending);
        EndListFrame();

        if (IsMouseButtonPressed(1, kPressEdge)) {
            // A right click backs out unless the column-set button is hovered, in which case it
            // steps back one set. The wrap below turns -1 into the last set.
            if (pending.kind != pendingColumnSet) return 0;
            --view->columnSet;
        } else if (IsMouseButtonPressed(0, kPressEdge)) {
            switch (pending.kind) {
                case pendingPick:
                    // A single pick returns at once; a multiple pick only toggles the tick and
                    // stays.
                    if (!multiple) return rows[pending.arg].id;
                    ToggleListTick(rows[pending.arg], tickedCount);
                    break;
                case pendingPrevious: --page->page; break;
                case pendingNext: ++page->page; break;
                case pendingColumnSet: ++view->columnSet; break;
                case pendingSort: SortPersonList(rows, pending.arg); break;
                case pendingSearch: FindInPersonList(rows, pending.arg); break;
                // Returns 99 directly. The button reports hover only while the tick count lies
                // between minPick and maxPick.
                case pendingDecide: return kDecided;
                default: break;
            }
        }
        if (IsKeyPressed(keyLeft, kPressEdge)) --page->page;
        if (IsKeyPressed(keyRight, kPressEdge)) ++page->page;
        // Z steps to the next column set, and X sorts by id with the smallest first, both without
        // the mouse.
        if (IsKeyPressed(keyZ, kPressEdge)) ++view->columnSet;
        if (IsKeyPressed(keyX, kPressEdge)) SortPersonList(rows, personSortId);
        WrapListPage(*page);
        // Both records are wrapped every frame, before the next frame draws them.
        WrapListColumnSet(view->columnSet, kPersonColumnSets);
    }
}

int PickPersonFromList(ListRow* rows, ListPage* page, PersonListView* view) {
    // minPick and maxPick are both 1, so the decide button is never drawn.
    return ShowPersonList(rows, page, view, 1, 1);
}

void SortPersonList(ListRow* rows, int key) {
    if (rows == nullptr) return;
    // Sorts the whole buffer of kPersonListRows rows, through a temporary buffer of the same size
    // on the stack.
    ListRow temp[kPersonListRows];
    const int order = OrderOfKey(key);
    // Example, larger-first loyalty with rows 60, 80, 80: the 60 leads, and the 80 at index 1
    // beats it. The equal 80 at index 2 does not replace that 80, so the order becomes 80 (index
    // 1), 80 (index 2), 60.
    SortListRows(rows, kPersonListRows, temp, [key, order](const ListRow& a, const ListRow& b) {
        switch (order) {
            case orderLargerFirst: return KeyValue(a, key) > KeyValue(b, key);
            case orderSmallerFirst: return KeyValue(a, key) < KeyValue(b, key);
            case orderByName: return CompareListNames(KeyName(a, key), KeyName(b, key)) < 0;
            default: return false;  // an unknown key only squeezes out the empty rows
        }
    });
}

void FindInPersonList(ListRow* rows, int kind) {
    if (rows == nullptr) return;
    char text[kNameSize] = {};
    // InputText receives a limit of 10 for the typed search text.
    InputText(text, kSearchTextBytes);
    ListRow temp[kPersonListRows];
    // Matching rows move to the front in their current order, so the first page shows the hits; no
    // row is removed.
    MoveMatchingRowsToFront(rows, kPersonListRows, temp, [&text, kind](const ListRow& row) {
        if (!IsValidPersonId(row.id)) return false;
        const char* name = nullptr;
        switch (kind) {
            case personSearchName:
                // Each test passes the typed text first and the name second to ContainsText, and a
                // nonzero result counts as a match. For skills and tactics, any one slot matching
                // is enough.
                return ContainsText(text, PersonName(row.id)) != 0;
            case personSearchSkills:
                for (int k = 0; k < kSkillColumns; ++k) {
                    name = SkillName(personSkills[row.id].skill[k]);
                    if (ContainsText(text, name)) return true;
                }
                return false;
            case personSearchTactics:
                for (int k = 0; k < kTacticColumns; ++k) {
                    name = SkillName(personSkills[row.id].tactic[k]);
                    if (ContainsText(text, name)) return true;
                }
                return false;
            default:
                return false;
        }
    });
}

void SetPersonRowRelations(ListRow& row, int viewer) {
    // An invalid viewer or row id leaves the row's three values as they were.
    if (!IsValidPersonId(viewer) || !IsValidPersonId(row.id)) return;
    // He stands in no relation to himself; the list shows dashes.
    if (row.id == viewer) {
        row.values[0] = row.values[1] = row.values[2] = kNoRelation;
        return;
    }
    // Index 0 is friendship, 1 acquaintance and 2 kinship, the order that KeyValue and
    // DrawRelationColumns read. Each table is indexed viewer first.
    row.values[0] = affinity[viewer][row.id];
    row.values[1] = acquaintance[viewer][row.id];
    row.values[2] = kinship[viewer][row.id];
}
