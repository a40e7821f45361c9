#include "widgets/person_sheet.h"

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "widgets/castle_windows.h"
#include "widgets/list_screen.h"
#include "widgets/panel_fields.h"
#include "widgets/person_list.h"
#include "widgets/storehouse_screen.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/vocabulary.h"
#include "world/world_queries.h"

namespace {

const int kInk = 50;                      // every text of the sheet
const int kWoundedR = 150;                // effective values of a wounded person
const int kRewardDueR = 200;              // merit of a person who expects a reward
const int kSkillSlotsShown = 14;          // skills 0..5, tactics 6..10, secret arts 11..13
const int kItemSlotsShown = 5;
const int kDetailX = 5;
const int kDetailY = 345;

// Nothing for an empty text, such as the name of an id outside its table.
void Text(int x, int y, const char* text, int r = kInk) {
    if (text != nullptr && text[0] != '\0') DrawTextAt(x, y, text, r, kInk, kInk, font14);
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
    const int lord = p.dispatchingMaster >= 1 ? p.dispatchingMaster : p.superior;
    if (IsValidPersonId(lord)) Number(x, y, affinity[person][lord]);
}

// Person skill slots 0..13 in the order of the record's three arrays.
int SkillInSlot(const PersonSkills& s, int slot) {
    if (slot < 6) return s.skill[slot];
    if (slot < 11) return s.tactic[slot - 6];
    return s.secretArt[slot - 11];
}

void DrawHoveredDetail(int person, int hover) {
    if (hover >= sheetHoverSkill0 && hover < sheetHoverSkill0 + kSkillSlotsShown) {
        DrawSkillSheet(SkillInSlot(personSkills[person], hover - sheetHoverSkill0), kDetailX,
                       kDetailY);
    } else if (hover >= sheetHoverItem0 && hover < sheetHoverItem0 + kItemSlotsShown) {
        const int item = personItems[person].held[hover - sheetHoverItem0];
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
    if (hover > 0 && settings.noMouseWarp == 0) {
        SetMousePosition(clickX, clickY);
        uiState.pointerX = clickX;
        uiState.pointerY = clickY;
    }
}

}  // namespace

void ShowPersonSheet(int person) {
    if (!IsValidPersonId(person)) return;
    // The expenses are summed only at the month end; the sheet shows today's.
    RecountExpenses(person);
    ClampPersonValues(person);
    while (BeginListFrame()) {
        DrawSceneBackground();
        DrawPersonBasicPage(person, 5, 5);
        DrawPersonAbilityPage(person, 210, 5);
        int hover = DrawPersonRelationPage(person, 465, 5);
        const int skillHover = DrawPersonSkillPage(person, 5, 185);
        if (skillHover > 0) hover = skillHover;
        const int itemHover = DrawPersonItemPage(person, 395, 185);
        if (itemHover > 0) hover = itemHover;
        DrawHoveredDetail(person, hover);
        EndListFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (IsMouseButtonPressed(0, kPressEdge)) ActOnClick(person, hover);
    }
}

void DrawPersonBasicPage(int person, int x, int y) {
    DrawWindowFrame(x, y, 200, 175, 255);
    if (!IsValidPersonId(person)) return;
    const Person& p = persons[person];
    const bool serving = IsServing(p);
    const char* const notServing = "-----";
    const char* const sex = p.sex == sexMale ? "男" : (p.sex == sexFemale ? "女" : "");
    // What a person says in council is the player's to know of himself only.
    const bool voiceKnown = serving && person == gameHeader.playerPerson;
    const PanelField left[] = {
        {"名前", 10, 0, PersonName(person), nullptr},
        {"所属", 30, 0, HouseName(p.house), nullptr},
        {"所在", 45, 0, CastleName(p.homeCastle), nullptr},
        {"身分", 80, 0, PanelWord(ListTableText(statusNames, p.status)), nullptr},
        {"年齢", 95, gameHeader.year - p.birthYear, gameHeader.noOldAgeDeath != 0 ? "---" : nullptr, nullptr},
        {"名声", 110, p.fame, nullptr, nullptr},
        {"知行", 125, p.fief, nullptr, nullptr},
        {"発言", 155, p.influence, voiceKnown ? nullptr : notServing, nullptr},
    };
    const PanelField right[] = {
        {"階級", 80, 0, PanelWord(ListTableText(classNames, p.grade)), nullptr},
        {"性別", 95, 0, sex, nullptr},
        {"悪名", 110, p.notoriety, nullptr, nullptr},
        {"支出", 125, p.expenses, nullptr, nullptr},
        {"総功", 140, p.achievement, serving ? nullptr : notServing, nullptr},
    };
    DrawPanelFields(x, y, 10, 50, left);
    DrawPanelFields(x, y, 110, 150, right);
    // Merit turns red while a reward is due, and loyalty has its own lord to
    // look up: these two lines are drawn by hand.
    Text(x + 10, y + 140, "勲功");
    if (serving) {
        Number(x + 50, y + 140, p.merit, IsRewardDue(person) ? kRewardDueR : kInk);
    } else {
        Text(x + 50, y + 140, notServing);
    }
    Text(x + 110, y + 155, "忠誠");
    DrawLoyalty(person, x + 150, y + 155);
}

void DrawPersonAbilityPage(int person, int x, int y) {
    DrawWindowFrame(x, y, 250, 175, 255);
    if (!IsValidPersonId(person)) return;
    const Person& p = persons[person];
    const int effectiveR = p.injury > 0 ? kWoundedR : kInk;

    const PanelField left[] = {
        {"体力", 10, p.stamina, nullptr, nullptr},
        {"陣形", 105, 0, PanelWord(ListTableText(formationNames, p.formation)), nullptr},
        {"兵", 125, p.troops, nullptr, nullptr},
        {"錬度", 140, p.training, nullptr, nullptr},
        {"軍馬", 155, p.horses, nullptr, nullptr},
    };
    const PanelField right[] = {
        {"行動", 10, p.actionPoints, nullptr, nullptr},
        {"金", 125, p.gold, nullptr, nullptr},
        {"兵糧", 140, p.provisions, nullptr, nullptr},
        {"鉄砲", 155, p.guns, nullptr, nullptr},
    };
    DrawPanelFields(x, y, 10, 50, left);
    DrawPanelFields(x, y, 100, 140, right);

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
    const Column columns[3] = {{"特技", 10, 0, 6}, {"戦術", 130, 6, 5}, {"秘技", 250, 11, 3}};
    const PersonSkills& s = personSkills[person];
    int hover = 0;
    for (const Column& c : columns) {
        Text(x + c.dx, y + 10, c.heading);
        for (int k = 0; k < c.slots; ++k) {
            const int slot = c.firstSlot + k;
            const char* name = ListTableText(skillNames, SkillInSlot(s, slot));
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
    const int master = p.dispatchingMaster;
    const int viewer = uiState.actingPerson;
    const bool viewerValid = IsValidPersonId(viewer);
    // An id of 0 shows the nameless officer's name, the row of dashes.
    const PanelField fields[] = {
        {"父親", 10, 0, PersonName(p.father), nullptr},
        {"母親", 25, 0, PersonName(p.mother), nullptr},
        {"義親", 40, 0, PersonName(p.adoptiveParent), nullptr},
        {"伴侶", 55, 0, PersonName(p.spouse), nullptr},
        {"上司", 75, 0, PersonName(p.superior), nullptr},
        {"与親", 90, 0, master == 0 ? "無し" : PersonName(master), nullptr},
        {"友好", 110, viewerValid ? affinity[viewer][person] : 0, viewerValid ? nullptr : "", nullptr},
    };
    DrawPanelFields(x, y, 10, 45, fields);
    return Button(x + 10, y + 140, "人物関係") ? sheetHoverRelations : 0;
}

void DrawSkillSheet(int skill, int x, int y) {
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
    return ShowPersonList(rows, &page, &view, 1, 1);
}
