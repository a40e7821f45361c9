#include <algorithm>

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "widgets/item_lists.h"
#include "world/battle_unit.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/skill_ids.h"
#include "world/weather.h"
#include "world/world_queries.h"

// ---------------------------------------------------------------------------
// The rule: which tactics a unit has for a kind of choice, and which of them
// it may use now. Integers in, rows out; nothing is drawn here.
// ---------------------------------------------------------------------------

namespace {

// The last buffer row always stays empty: the battle callers read the rows
// up to the first empty one.
const int kTacticRowLimit = kTacticListRows - 1;

// A person's skills, tactics, secret arts and the four words after them.
const int kPersonSkillWords = 20;
// Carried items, the data files' extra items and the two words after them:
// every one of them may teach a tactic.
const int kPersonItemWords = 10;

// Fixed entries. The engagement commands every unit has.
const int kUnitCommands[] = {kSkillFallbackTactic, kSkillCounterTactic, kSkillWarCry, kSkillDefensiveRing,
                             kSkillFirstStrike};
// The special tactics a nameless leader gets from a strong 何某能力.
const int kNamelessUnitTactics[] = {kSkillWheelAttack, kSkillMassCharge, kSkillWaveAttack};
// The four tactics an officerless slot may use, each paired with the effect
// the leader must have for it when 何某能力 is below 2.
const int kNamelessSlotTactics[] = {kSkillSpearWall, kSkillVolley, kSkillCavalryCharge, kSkillSniping};
const int kNamelessSlotTacticEffects[] = {kEffectSpearWall, kEffectVolley, kEffectCavalryCharge,
                                          kEffectSniping};
const int kMapCommands[] = {kSkillRally, kSkillCalming};
const int kNamelessMapTactics[] = {kSkillConfuse, kSkillMenace, kSkillIntimidate};

// A slot of the unit counts towards the unit's troops in an engagement.
bool TakesPartInEngagement(const OfficerSlot& s) {
    if (s.status == slotOnField) return true;
    return s.status == slotInBase && s.confusionDays == 0 && s.morale > 0;
}

// Taking-part slots per TroopType; a mounted-guns slot is also one cavalry
// and one guns slot.
struct TroopCounts {
    int byType[troopMountedGuns + 1];
};

TroopCounts CountEngagementTroops(const BattleUnit& unit) {
    TroopCounts counts = {};
    for (int s = 0; s < kUnitOfficers; ++s) {
        const OfficerSlot& slot = unit.slot[s];
        if (!TakesPartInEngagement(slot)) continue;
        if (slot.troopType < troopFoot || slot.troopType > troopMountedGuns) continue;
        ++counts.byType[slot.troopType];
        if (slot.troopType == troopMountedGuns) {
            ++counts.byType[troopCavalry];
            ++counts.byType[troopGuns];
        }
    }
    return counts;
}

// A unit-wide tactic needs at least three slots of the troops it names.
bool TooFewTroopsFor(int troopClass, const TroopCounts& c) {
    const int* n = c.byType;
    switch (troopClass) {
        case troopClassFoot: return n[troopFoot] < 3;
        case troopClassCavalry: return n[troopCavalry] < 3;
        case troopClassArchers: return n[troopArchers] < 3 && n[troopNaval] < 3;
        case troopClassGuns: return n[troopGuns] < 3;
        case troopClassNaval: return n[troopNaval] < 3;
        case troopClassFootCavalryNaval: return n[troopFoot] + n[troopCavalry] + n[troopNaval] < 3;
        case troopClassMountedGuns: return n[troopMountedGuns] < 3;
        default: return false;
    }
}

// The engagement on land (place 0) or on water (place 1) rules out the
// tactics made for the other; 99 is neither.
bool PlaceForbids(int place, int usableWhere) {
    switch (place) {
        case 0: return usableWhere == 2 || usableWhere == 3 || usableWhere == 6 || usableWhere == 7;
        case 1: return usableWhere == 1 || usableWhere == 2 || usableWhere == 4 || usableWhere == 7;
        default: return false;
    }
}

// Weather rule 1 wants a dry day, rule 2 a rainy one; an officer whose guns
// fire in the rain keeps his gun tactics in rain and snow.
bool WeatherForbids(int weather, const EffectDef& effect, bool gunsFireInRain) {
    const bool gunTactic =
        effect.troopClass == troopClassGuns || effect.troopClass == troopClassMountedGuns;
    const bool needsDryDay = effect.weatherRule == 1 && !(gunsFireInRain && gunTactic);
    switch (weather) {
        case weatherClear:
        case weatherCloudy: return effect.weatherRule == 2;
        case weatherRain: return needsDryDay;
        case weatherSnow: return needsDryDay || effect.weatherRule == 2;
        default: return false;
    }
}

// The main effect of a skill, nullptr when the skill or its effect lies
// outside the tables.
const EffectDef* MainEffectOf(int skill) {
    if (skill <= 0 || !IsValidSkillId(skill)) return nullptr;
    const int effect = skillDefs[skill].effect1;
    if (!IsValidEffectId(effect)) return nullptr;
    return &effectDefs[effect];
}

bool QualifiesForKind(int skill, int kind) {
    const EffectDef* effect = MainEffectOf(skill);
    if (effect == nullptr) return false;
    const int category = skillDefs[skill].category;
    const int where = effect->usableWhere;
    const bool inEngagement = where == 1 || where == 3 || where == 5;
    switch (kind) {
        case tacticsEngagementUnit: return category == categorySecondTactic && inEngagement;
        case tacticsEngagementSlot:
            return (category == categoryTactic || category == categoryUnlearnable) && inEngagement;
        case tacticsMapOnField: return effect->category == categorySecondTactic && where == 7;
        case tacticsSkillOnCell: return where == 2;
        case tacticsMapInBase:
            return effect->category == categorySecondTactic && (where == 7 || where == 8);
        default: return false;
    }
}

int ItemWord(const PersonItems& items, int word) {
    if (word < 5) return items.held[word];
    if (word < 8) return items.extraHeld[word - 5];
    return word == 8 ? items.reserved8 : items.dropItem;
}

bool IsListed(const ListRow* rows, int skill) {
    for (int i = 0; i < kTacticListRows && rows[i].id > 0; ++i) {
        if (rows[i].id == skill) return true;
    }
    return false;
}

// Writes the skill as a usable row at count unless the buffer is full;
// returns the new count. The fixed entries go in as they come.
int AppendFixedTactic(ListRow* rows, int count, int skill) {
    if (count < 0 || count >= kTacticRowLimit) return count;
    rows[count] = ListRow{};
    rows[count].id = skill;
    return count + 1;
}

template <size_t N> int AppendFixedTactics(ListRow* rows, int count, const int (&skills)[N]) {
    for (int skill : skills) count = AppendFixedTactic(rows, count, skill);
    return count;
}

// A person's tactic is written unless the unit has it listed already.
int AppendTactic(ListRow* rows, int count, int skill) {
    if (IsListed(rows, skill)) return count;
    return AppendFixedTactic(rows, count, skill);
}

int AppendFixedEntries(ListRow* rows, int unit, int slot, int kind) {
    const BattleUnit& u = battleUnits[unit];
    const bool namelessLeader = u.slot[0].officer == 0;
    const int nameless = gameHeader.namelessAbility;
    int count = 0;
    switch (kind) {
        case tacticsEngagementUnit:
            count = AppendFixedTactics(rows, count, kUnitCommands);
            if (namelessLeader && nameless >= 2) count = AppendFixedTactics(rows, count, kNamelessUnitTactics);
            break;
        case tacticsEngagementSlot:
            if (u.slot[slot].officer == 0) {
                for (int i = 0; i < 4; ++i) {
                    if (nameless >= 2 || UnitSlotHasEffect(unit, 0, kNamelessSlotTacticEffects[i]) != 0) {
                        count = AppendFixedTactic(rows, count, kNamelessSlotTactics[i]);
                    }
                }
            }
            if (u.slot[slot].troopType == troopMountedGuns) {
                count = AppendFixedTactic(rows, count, kSkillMountedGunfire);
            }
            break;
        case tacticsSkillOnCell:
            if (namelessLeader && nameless >= 1) count = AppendFixedTactic(rows, count, kSkillCastleAssault);
            if (namelessLeader && nameless >= 2) count = AppendFixedTactic(rows, count, kSkillFireAttack);
            break;
        case tacticsMapOnField:
        case tacticsMapInBase: {
            count = AppendFixedTactics(rows, count, kMapCommands);
            // The leader's cannon and his ironclad each offer the bombardment:
            // a gunner on an ironclad sees it twice, and either row fires.
            if (u.slot[0].cannon == 1) count = AppendFixedTactic(rows, count, kSkillBombard);
            if (u.slot[0].shipKind == shipIronclad) count = AppendFixedTactic(rows, count, kSkillBombard);
            // The medicine of several officers still gives one row.
            for (int s = 0; s < kUnitOfficers; ++s) {
                if (u.slot[s].status > 0 && UnitSlotHasEffect(unit, s, kEffectMedicine) != 0) {
                    count = AppendFixedTactic(rows, count, kSkillRestoreWounded);
                    break;
                }
            }
            if (namelessLeader && nameless >= 1) count = AppendFixedTactics(rows, count, kNamelessMapTactics);
            break;
    }
    default: break;
    }
    return count;
}

int AppendOfficerTactics(ListRow* rows, int unit, int slot, int kind, int count) {
    const BattleUnit& u = battleUnits[unit];
    for (int s = 0; s < kUnitOfficers; ++s) {
        if (kind == tacticsEngagementSlot && s != slot) continue;
        const OfficerSlot& o = u.slot[s];
        if (o.status <= 0) continue;
        count = AddPersonTactics(rows, o.officer, kind, count);
        // Staff officers advise the leader, or the one slot being listed.
        if (s == 0 || kind == tacticsEngagementSlot) {
            count = AddPersonTactics(rows, o.staff1, kind, count);
            count = AddPersonTactics(rows, o.staff2, kind, count);
        }
    }
    return count;
}

bool GunsFireInRain(int unit, int slot, int kind) {
    if (kind == tacticsEngagementUnit) return UnitSlotHasEffect(unit, 0, kEffectGunsInRain) != 0;
    if (kind == tacticsEngagementSlot) {
        return UnitSlotHasEffect(unit, slot, kEffectGunsInRain) != 0 ||
               UnitSlotHasEffect(unit, 0, kEffectGunsInRain) != 0;
    }
    return false;
}

struct UseConditions {
    int unit, slot, place, kind;
    int strategyPoints;
    int weather;
    bool gunsFireInRain;
    TroopCounts troops;
};

bool CannotUseNow(const UseConditions& c, int skill) {
    const EffectDef* effect = MainEffectOf(skill);
    // A tactic whose effect the tables do not know cannot be carried out.
    if (effect == nullptr) return true;
    if (c.strategyPoints < skillDefs[skill].cost) return true;
    if (c.kind == tacticsEngagementUnit) {
        if (TooFewTroopsFor(effect->troopClass, c.troops)) return true;
    } else if (CanUnitUseTactic(c.unit, c.slot, skillDefs[skill].effect1) == 0) {
        return true;
    }
    if (PlaceForbids(c.place, effect->usableWhere)) return true;
    return WeatherForbids(c.weather, *effect, c.gunsFireInRain);
}

}  // namespace

int ListUsableTactics(ListRow* rows, int unit, int slot, int place, int kind) {
    for (int i = 0; i < kTacticListRows; ++i) rows[i] = ListRow{};
    if (!IsValidBattleUnitId(unit) || slot < 0 || slot >= kUnitOfficers) return 0;

    int count = AppendFixedEntries(rows, unit, slot, kind);
    count = AppendOfficerTactics(rows, unit, slot, kind, count);

    UseConditions c = {};
    c.unit = unit;
    c.slot = slot;
    c.place = place;
    c.kind = kind;
    c.strategyPoints = battleUnits[unit].slot[slot].strategyPoints;
    c.weather = warState.weather;
    c.gunsFireInRain = GunsFireInRain(unit, slot, kind);
    c.troops = CountEngagementTroops(battleUnits[unit]);
    for (int i = 0; i < count; ++i) {
        if (CannotUseNow(c, rows[i].id)) rows[i].state = 1;
    }
    return LastListPage(count, kTacticRowsPerPage);
}

int AddPersonTactics(ListRow* rows, int person, int kind, int count) {
    // Person 0 is the nameless officer, whose tactics are the fixed entries
    // of 何某能力; as a staff word 0 means no staff officer.
    if (person <= 0 || !IsValidPersonId(person)) return count;
    const PersonSkills& skills = personSkills[person];
    for (int w = 0; w < kPersonSkillWords; ++w) {
        const int skill = SkillWord(skills, w);
        if (QualifiesForKind(skill, kind)) count = AppendTactic(rows, count, skill);
    }
    const PersonItems& items = personItems[person];
    for (int w = 0; w < kPersonItemWords; ++w) {
        const int item = ItemWord(items, w);
        if (item <= 0 || !IsValidItemId(item)) continue;
        const int skill = itemDefs[item].tactic;
        if (QualifiesForKind(skill, kind)) count = AppendTactic(rows, count, skill);
    }
    return count;
}

// ---------------------------------------------------------------------------
// The window: a small list over the battle map or the engagement scene.
// ---------------------------------------------------------------------------

namespace {

const int kWindowWidth = 490;
const int kWindowHeight = 260;
const int kWindowMaxX = 150;
const int kWindowMaxY = 220;
const int kFirstRowDy = 30;
const int kRowStep = 20;
const int kBarDy = 240;

const char* const kTroopClassNames[] = {"汎用", "足軽", "騎馬", "弓兵", "鉄砲", "水軍", "足騎水", "騎鉄"};

void DrawWindowText(int x, int y, const char* text) { DrawTextAt(x, y, text, 55, 55, 55, font14); }

void DrawTacticHeaders(int x, int y) {
    DrawWindowText(x + 10, y + 10, "名");
    DrawWindowText(x + 130, y + 10, "兵科");
    DrawWindowText(x + 180, y + 10, "消費");
    DrawWindowText(x + 220, y + 10, "疲労");
    DrawWindowText(x + 260, y + 10, "効果");
}

// Draws one row at (x, rowY); true when its usable name is under the pointer.
bool DrawTacticRow(const ListRow& row, int x, int rowY) {
    if (row.id <= 0 || !IsValidSkillId(row.id)) return false;
    const SkillDef& skill = skillDefs[row.id];
    const bool hovered = DrawListPickName(x + 15, rowY, skillNames[row.id], row.state) != 0;
    // Effect 0, the plain attack, is an effect like the others: any troops.
    const int effect = skill.effect1;
    if (IsValidEffectId(effect)) {
        const int troopClass = effectDefs[effect].troopClass;
        if (troopClass >= troopClassAny && troopClass <= troopClassMountedGuns) {
            DrawWindowText(x + 130, rowY, kTroopClassNames[troopClass]);
        }
    }
    DrawNumber(x + 185, rowY, skill.cost, 55, 55, 55, font14);
    DrawNumber(x + 225, rowY, skill.fatigue, 55, 55, 55, font14);
    if (IsValidEffectId(effect)) DrawWindowText(x + 265, rowY, effectNames[effect]);
    return hovered;
}

// The paging buttons, the officer's strategy points and the page number;
// returns the hovered paging button.
int DrawTacticBar(const ListPage& page, const TacticListView& view, int x, int y) {
    const int barY = y + kBarDy;
    const int hover = DrawListPagingButtons(page, x, barY);
    DrawMenuItem(x + 110, barY, "軍略", -1);
    DrawMenuNumber(x + 145, barY, view.strategyPoints, -1);
    DrawListPageNumber(page, x + 260, true, barY);
    return hover;
}

}  // namespace

int ShowTacticList(ListRow* rows, ListPage* page, TacticListView* view) {
    // Opened at the pointer, but never reaching past the screen's edges.
    const int x = std::clamp(uiState.pointerX - 20, 0, kWindowMaxX);
    const int y = std::clamp(uiState.pointerY - 20, 0, kWindowMaxY);
    if (settings.noMouseWarp == 0) {
        SetMousePosition(x + 10, y + kFirstRowDy);
        uiState.pointerX = x + 10;
        uiState.pointerY = y + kFirstRowDy;
    }

    while (true) {
        if (!BeginListFrame()) return 0;
        DrawSceneBackground();
        uiState.menuFont = font14;
        uiState.menuColour = MakeScreenColor(50, 50, 50);
        DrawWindowFrame(x, y, kWindowWidth, kWindowHeight, 255);
        DrawTacticHeaders(x, y);

        int hoveredRow = -1;
        const int first = page->page * kTacticRowsPerPage;
        for (int i = 0; i < kTacticRowsPerPage; ++i) {
            const int index = first + i;
            if (index < 0 || index >= kTacticListRows) continue;
            if (DrawTacticRow(rows[index], x, y + kFirstRowDy + kRowStep * i)) hoveredRow = index;
        }
        const int paging = DrawTacticBar(*page, *view, x, y);
        EndListFrame();

        if (IsMouseButtonPressed(1, kPressEdge)) return 0;
        const bool leftClick = IsMouseButtonPressed(0, kPressEdge) != 0;
        if (leftClick && hoveredRow >= 0) {
            view->pickedRow = hoveredRow;
            return rows[hoveredRow].id;
        }
        TurnListPage(page, paging, leftClick);
    }
}
