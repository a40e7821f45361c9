/*
 * Draws a person's sheet frame by frame: the basic, ability, relation, skill and item pages in
 * windows at fixed positions, plus a detail window for the skill or item under the pointer. The
 * page functions return hover codes (sheetHoverSkill0 plus a slot, sheetHoverItem0 plus a slot, or
 * sheetHoverRelations). The loop uses them for the detail and for a left click, which may equip
 * from the storehouse or open the relations list; a right click closes. The relations list holds
 * the visible persons other than him, sorted so that houses lead.
 */
#include "strategy/person_sheet.h"

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "strategy/castle_windows.h"
#include "strategy/list_screen.h"
#include "strategy/month_end.h"
#include "strategy/person_list.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/storehouse.h"
#include "world/vocabulary.h"
#include "world/world_queries.h"

namespace {

// Each colour passes three values to the draw calls; the R constants replace only the first,
// leaving the other two at kInk.
const int kInk = 50;                      // every text of the sheet
const int kWoundedR = 150;                // effective values of a wounded person
const int kRewardDueR = 200;              // merit of a person who expects a reward
const int kSkillSlotsShown = 14;          // skills 0..5, tactics 6..10, secret arts 11..13
const int kItemSlotsShown = 5;
// The detail window sits under the pages, at the left edge.
const int kDetailX = 5;
const int kDetailY = 345;

// A null text, such as an unknown table entry, draws nothing.
void Text(int x, int y, const char* text, int r = kInk) {
    if (text != nullptr) DrawTextAt(x, y, text, r, kInk, kInk, font14);
}

void Number(int x, int y, int value, int r = kInk) {
    DrawNumber(x, y, value, r, kInk, kInk, font14);
}

// A text button, nothing for an unknown entry; 1 while under the pointer.
int Button(int x, int y, const char* label) {
    if (label == nullptr) return 0;
    return DrawTextButton(x, y, label, kInk, kInk, kInk, font14);
}

// Merit, total merit and influence belong to those who serve a house under
// its daimyo.
bool IsServing(const Person& p) {
    // The check relies on the status values from retainer to corps commander being contiguous; a
    // daimyo or a masterless person falls outside.
    return p.status >= statusRetainer && p.status <= statusCorpsCommander;
}

// The lord his loyalty is owed to: the dispatching master who lent him out,
// else the superior.
void DrawLoyalty(int person, int x, int y) {
    const Person& p = persons[person];
    if (p.superior == 0) {
        Text(x, y, "---");
        return;
    }
    // A master id of 1 or more wins over the superior; an invalid lord id draws nothing.
    const int lord = p.dispatchingMaster >= 1 ? p.dispatchingMaster : p.superior;
    if (IsValidPersonId(lord)) Number(x, y, affinity[person][lord]);
}

// Person skill slots 0..13 in the order of the record's three arrays.
int SkillInSlot(const PersonSkills& s, int slot) {
    // Slot 7 reads tactic[1] and slot 12 reads secretArt[1].
    if (slot < 6) return s.skill[slot];
    if (slot < 11) return s.tactic[slot - 6];
    return s.secretArt[slot - 11];
}

void DrawHoveredDetail(int person, int hover) {
    // The hover code minus sheetHoverSkill0 is the skill slot; codes outside both ranges, such as
    // the relations button, show no detail.
    if (hover >= sheetHoverSkill0 && hover < sheetHoverSkill0 + kSkillSlotsShown) {
        DrawSkillSheet(SkillInSlot(personSkills[person], hover - sheetHoverSkill0), kDetailX,
                       kDetailY);
    } else if (hover >= sheetHoverItem0 && hover < sheetHoverItem0 + kItemSlotsShown) {
        const int item = personItems[person].held[hover - sheetHoverItem0];
        // An empty or unknown item id fails IsValidItemId, and no window is drawn.
        if (IsValidItemId(item)) DrawItemSheet(item, kDetailX, kDetailY);
    }
}

void ActOnClick(int person, int hover) {
    // A sub-screen may move the pointer; the player finds it where he clicked.
    const int clickX = uiState.pointerX;
    const int clickY = uiState.pointerY;
    const bool onItem = hover >= sheetHoverItem0 && hover < sheetHoverItem0 + kItemSlotsShown;
    // Only the player's own person takes from his storehouse. The storehouse
    // equips whoever acts, so while someone else acts the click would change
    // that other person's items: it does nothing then.
    if (onItem && person > 0 && person == gameHeader.playerPerson &&
        person == uiState.actingPerson) {
        EquipItemFromStorehouse(hover - sheetHoverItem0);
    }
    if (hover == sheetHoverRelations) ShowPersonRelations(person);
    // The pointer is restored only when the click was on a control. uiState is updated too, so the
    // next frame's hover is read at the click spot.
    if (hover > 0 && settings.noMouseWarp == 0) {
        SetMousePosition(clickX, clickY);
        uiState.pointerX = clickX;
        uiState.pointerY = clickY;
    }
}

}  // namespace

void ShowPersonSheet(int person) {
    if (!IsValidPersonId(person)) return;
    Person& p = persons[person];
    // The expenses are summed only at the month end; the sheet shows today's.
    p.expenses = p.status < statusDaimyo ? SumSubordinateFiefs(person) : 0;
    // The clamp runs once before the loop, so the values drawn are already in range.
    ClampPersonValues(person);
    while (BeginListFrame()) {
        DrawSceneBackground();
        DrawPersonBasicPage(person, 5, 5);
        DrawPersonAbilityPage(person, 210, 5);
        int hover = DrawPersonRelationPage(person, 465, 5);
        const int skillHover = DrawPersonSkillPage(person, 5, 185);
        // Later pages win the hover: the item page over the skill page, and the skill page over
        // the relation page's button.
        if (skillHover > 0) hover = skillHover;
        const int itemHover = DrawPersonItemPage(person, 395, 185);
        if (itemHover > 0) hover = itemHover;
        DrawHoveredDetail(person, hover);
        EndListFrame();
        // The right button is checked first, so a frame with both pressed closes the sheet without
        // acting.
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (IsMouseButtonPressed(0, kPressEdge)) ActOnClick(person, hover);
    }
}

void DrawPersonBasicPage(int person, int x, int y) {
    DrawWindowFrame(x, y, 200, 175, 255);
    if (!IsValidPersonId(person)) return;
    const Person& p = persons[person];
    const int left = x + 10, leftValue = x + 50, right = x + 110, rightValue = x + 150;

    Text(left, y + 10, "名前");
    Text(leftValue, y + 10, ListTableText(fullNames, person));
    Text(left, y + 30, "所属");
    Text(leftValue, y + 30, ListTableText(houseNames, p.house));
    Text(left, y + 45, "所在");
    Text(leftValue, y + 45, ListTableText(castleNames, p.homeCastle));

    Text(left, y + 80, "身分");
    Text(leftValue, y + 80, ListTableText(statusNames, p.status));
    Text(right, y + 80, "階級");
    Text(rightValue, y + 80, ListTableText(classNames, p.grade));

    Text(left, y + 95, "年齢");
    // With old-age death switched off, the age is hidden rather than shown.
    if (gameHeader.noOldAgeDeath != 0) {
        Text(leftValue, y + 95, "---");
    } else {
        Number(leftValue, y + 95, gameHeader.year - p.birthYear);
    }
    Text(right, y + 95, "性別");
    // A sex that is neither male nor female leaves the value blank.
    if (p.sex == sexMale) Text(rightValue, y + 95, "男");
    if (p.sex == sexFemale) Text(rightValue, y + 95, "女");

    Text(left, y + 110, "名声");
    Number(leftValue, y + 110, p.fame);
    Text(right, y + 110, "悪名");
    Number(rightValue, y + 110, p.notoriety);
    Text(left, y + 125, "知行");
    Number(leftValue, y + 125, p.fief);
    Text(right, y + 125, "支出");
    Number(rightValue, y + 125, p.expenses);

    const bool serving = IsServing(p);
    Text(left, y + 140, "勲功");
    Text(right, y + 140, "総功");
    Text(left, y + 155, "発言");
    if (serving) {
        // Merit turns to the reward-due colour while IsRewardDue holds.
        Number(leftValue, y + 140, p.merit, IsRewardDue(person) ? kRewardDueR : kInk);
        Number(rightValue, y + 140, p.achievement);
    } else {
        Text(leftValue, y + 140, "-----");
        Text(rightValue, y + 140, "-----");
    }
    // What a person says in council is the player's to know of himself only.
    if (serving && person == gameHeader.playerPerson) {
        Number(leftValue, y + 155, p.influence);
    } else {
        Text(leftValue, y + 155, "-----");
    }
    Text(right, y + 155, "忠誠");
    DrawLoyalty(person, rightValue, y + 155);
}

void DrawPersonAbilityPage(int person, int x, int y) {
    DrawWindowFrame(x, y, 250, 175, 255);
    if (!IsValidPersonId(person)) return;
    const Person& p = persons[person];
    // Any injury above 0 draws the effective abilities and aptitudes in the wounded colour; the
    // base values in brackets keep the ink.
    const int effectiveR = p.injury > 0 ? kWoundedR : kInk;

    Text(x + 10, y + 10, "体力");
    Number(x + 50, y + 10, p.stamina);
    Text(x + 100, y + 10, "行動");
    Number(x + 140, y + 10, p.actionPoints);

    const char* const abilityLabels[5] = {"軍采", "武勇", "謀才", "政治", "武芸"};
    const int effective[5] = {p.leadership, p.valor, p.intellect, p.politics, p.martialArts};
    const int base[5] = {p.baseLeadership, p.baseValor, p.baseIntellect, p.basePolitics,
                         p.baseMartialArts};
    const char* const aptitudeLabels[kAptitudeCount] = {"足軽", "騎馬", "弓兵", "鉄砲", "水軍"};
    for (int k = 0; k < 5; ++k) {
        const int rowY = y + 30 + 15 * k;
        Text(x + 10, rowY, abilityLabels[k]);
        Number(x + 50, rowY, effective[k], effectiveR);
        Text(x + 80, rowY, "(");
        Number(x + 90, rowY, base[k]);
        Text(x + 120, rowY, ")");

        Text(x + 140, rowY, aptitudeLabels[k]);
        Text(x + 180, rowY, ListTableText(gradeLetters, p.aptitude[k]), effectiveR);
        Text(x + 200, rowY, "(");
        Text(x + 210, rowY, ListTableText(gradeLetters, p.baseAptitude[k]));
        Text(x + 230, rowY, ")");
    }

    Text(x + 10, y + 105, "陣形");
    Text(x + 50, y + 105, ListTableText(formationNames, p.formation));
    Text(x + 10, y + 125, "兵");
    Number(x + 50, y + 125, p.troops);
    Text(x + 100, y + 125, "金");
    Number(x + 140, y + 125, p.gold);
    Text(x + 10, y + 140, "錬度");
    Number(x + 50, y + 140, p.training);
    Text(x + 100, y + 140, "兵糧");
    Number(x + 140, y + 140, p.provisions);
    Text(x + 10, y + 155, "軍馬");
    Number(x + 50, y + 155, p.horses);
    Text(x + 100, y + 155, "鉄砲");
    Number(x + 140, y + 155, p.guns);
}

int DrawPersonSkillPage(int person, int x, int y) {
    DrawWindowFrame(x, y, 385, 155, 255);
    if (!IsValidPersonId(person)) return 0;
    struct Column {
        const char* heading;
        int dx;
        int firstSlot;
        int slots;
    };
    // The three columns cover slots 0..5, 6..10 and 11..13, with 20 pixels between buttons.
    const Column columns[3] = {{"特技", 10, 0, 6}, {"戦術", 130, 6, 5}, {"秘技", 250, 11, 3}};
    const PersonSkills& s = personSkills[person];
    int hover = 0;
    for (const Column& c : columns) {
        Text(x + c.dx, y + 10, c.heading);
        for (int k = 0; k < c.slots; ++k) {
            const int slot = c.firstSlot + k;
            const char* name = ListTableText(skillNames, SkillInSlot(s, slot));
            // When buttons overlap the pointer, the last one drawn sets the hover.
            if (Button(x + c.dx + 10, y + 30 + 20 * k, name)) {
                hover = sheetHoverSkill0 + slot;
            }
        }
    }
    return hover;
}

int DrawPersonItemPage(int person, int x, int y) {
    DrawWindowFrame(x, y, 150, 140, 255);
    if (!IsValidPersonId(person)) return 0;
    Text(x + 10, y + 10, "所持品");
    int hover = 0;
    for (int k = 0; k < kItemSlotsShown; ++k) {
        const char* name = ListTableText(itemNames, personItems[person].held[k]);
        // Item k gives the hover code sheetHoverItem0 + k, which ActOnClick turns back into the
        // storehouse slot.
        if (Button(x + 20, y + 30 + 20 * k, name)) {
            hover = sheetHoverItem0 + k;
        }
    }
    return hover;
}

int DrawPersonRelationPage(int person, int x, int y) {
    DrawWindowFrame(x, y, 165, 175, 255);
    if (!IsValidPersonId(person)) return 0;
    const Person& p = persons[person];
    struct Row {
        const char* label;
        int dy;
        int id;
    };
    // An id of 0 shows the nameless officer's name, the row of dashes.
    const Row rows[5] = {{"父親", 10, p.father},         {"母親", 25, p.mother},
                         {"義親", 40, p.adoptiveParent}, {"伴侶", 55, p.spouse},
                         {"上司", 75, p.superior}};
    for (const Row& r : rows) {
        Text(x + 10, y + r.dy, r.label);
        Text(x + 45, y + r.dy, ListTableText(fullNames, r.id));
    }
    Text(x + 10, y + 90, "与親");
    const int master = p.dispatchingMaster;
    // A master id of 0 reads 無し instead of the dashed name.
    Text(x + 45, y + 90, master == 0 ? "無し" : ListTableText(fullNames, master));
    Text(x + 10, y + 110, "友好");
    const int viewer = uiState.actingPerson;
    // The affinity shown is the acting person's towards this one, the reverse direction of the
    // loyalty figure, and is omitted when nobody valid is acting.
    if (IsValidPersonId(viewer)) Number(x + 45, y + 110, affinity[viewer][person]);
    // Only the relations button reports a hover; the names are plain text.
    return Button(x + 10, y + 140, "人物関係") ? sheetHoverRelations : 0;
}

void DrawSkillSheet(int skill, int x, int y) {
    // Skill 0 or an invalid id draws no window.
    if (skill == 0 || !IsValidSkillId(skill)) return;
    DrawWindowFrame(x, y, 280, 110, 255);
    Text(x + 10, y + 10, skillNames[skill]);
    Text(x + 20, y + 30, "効果");
    const SkillDef& d = skillDefs[skill];
    const int effects[5] = {d.effect1, d.effect2, d.effect3, d.effect4, d.effect5};
    for (int k = 0; k < 5; ++k) {
        Text(x + 55, y + 30 + 15 * k, ListTableText(effectNames, effects[k]));
    }
}

int BuildPersonRelationRows(int person, ListRow* rows) {
    if (!IsValidPersonId(person)) {
        // An invalid person clears every row, so the caller's list is empty rather than stale.
        for (int i = 0; i < kPersonListRows; ++i) rows[i] = ListRow{};
        return 0;
    }
    // State -1: the list is for reading.
    return FillVisiblePersonRows(rows, person, -1, [person](int id, const Person&) { return id != person; });
}

int ShowPersonRelations(int person) {
    if (!IsValidPersonId(person)) return 0;
    ListRow rows[kPersonListRows];
    const int count = BuildPersonRelationRows(person, rows);
    // The last key leads: house by house, then by location, status and grade.
    SortPersonList(rows, personSortGrade);
    SortPersonList(rows, personSortStatus);
    SortPersonList(rows, personSortLocation);
    SortPersonList(rows, personSortHouse);
    ListPage page{0, LastListPage(count)};
    PersonListView view{personColumnsRelations, 0};
    // The result of ShowPersonList is passed back to the caller unchanged.
    return ShowPersonList(rows, &page, &view, 1, 1);
}
