// The engagement between two neighbouring units: its combatants, the state of
// its round and its end. The automatic engagement shares everything here but
// the scene.
#include "combat/engagement.h"

#include <cstring>
#include <initializer_list>

#include "combat/effect_kinds.h"
#include "shell/ui_state.h"
#include "world/effect_lookup.h"
#include "world/master_defs.h"
#include "world/scene_object.h"
#include "world/weather.h"

namespace {

// Combatants 0-19 are the ones an engagement may have written.
const int kClearedCombatants = 20;
const int kSideAHomeX = 540;
const int kSideBHomeX = 380;
const int kColumnStep = 65;
const int kHomeY = 320;
const int kRowStep = 70;

bool InSceneMode() { return engagementContext.mode == engagementScene; }

}  // namespace

// Not yet built: plays out the engagement between the two units.
void RunEngagement() {}

OfficerSlot& CombatantSlot(int k) {
    const EngagementCombatant& c = combatants[IsValidCombatantId(k) ? k : 0];
    const int unit = IsValidBattleUnitId(c.unit) ? c.unit : 0;
    const int slot = c.slot >= 0 && c.slot < kUnitOfficers ? c.slot : 0;
    return battleUnits[unit].slot[slot];
}

int IsCombatantLive(int k) {
    return IsValidCombatantId(k) && k > 0 && combatants[k].unit > 0 && combatants[k].out == 0 ? 1 : 0;
}

int DefaultCombatOrder(int unit, int slot, int backRow) {
    const OfficerSlot& o = battleUnits[unit].slot[slot];
    const int type = o.troopType;
    const bool shoots = type == troopArchers || type == troopGuns ||
                        ((type == troopNaval || type == troopMountedGuns) && backRow != 0);
    if (!shoots) return orderMelee;
    const bool wet = warState.weather == weatherRain || warState.weather == weatherSnow;
    if ((type == troopGuns || type == troopMountedGuns) && wet && UnitSlotHasEffect(unit, slot, 50) == 0 &&
        UnitSlotHasEffect(unit, 0, 50) == 0) {
        return orderMelee;
    }
    return orderShooting;
}

void FillSideCombatants(int unit, int first) {
    uiState.currentUnit = unit;
    BattleUnit& u = battleUnits[unit];
    int formation = u.slot[0].formation;
    if (formation < 1 || formation >= kFormationIdEnd) formation = 1;
    const int side = first == 1 ? sideA : sideB;
    for (int s = 0; s < kUnitOfficers; ++s) {
        const int k = first + s;
        uiState.actingCombatant = k;
        OfficerSlot& o = u.slot[s];
        if (o.soldiers <= 0 || o.status <= 0) continue;
        EngagementCombatant& c = combatants[k];
        c.unit = unit;
        c.slot = s;
        if (engagementContext.naval == 2) o.troopType = troopNaval;
        const FormationSlot& place = formationDefs[formation].slots[s];
        c.x = side == sideA ? kSideAHomeX + place.column * kColumnStep : kSideBHomeX - place.column * kColumnStep;
        c.y = kHomeY + place.row * kRowStep;
        c.mirrored = side;
        c.side = side;
        c.backRow = place.backRow;
        c.order = DefaultCombatOrder(unit, s, c.backRow);
    }
}

void SetUpEngagementCombatants() {
    FillSideCombatants(engagementContext.attackerUnit, 1);
    FillSideCombatants(engagementContext.defenderUnit, kFirstCombatantB);
    for (int k = 1; k <= kLastCombatant; ++k) {
        if (combatants[k].unit <= 0) continue;
        uiState.actingCombatant = k;
        combatants[k].target = ChooseAttackTarget(k);
    }
}

int AreEngagementEffectsDone() {
    if (InSceneMode()) {
        for (int i = 0; i < kSceneObjectSlots; ++i) {
            if (sceneObjects[i].kind != effectNone && sceneObjects[i].persistent == 0) return 0;
        }
    }
    for (int k = 1; k <= kLastCombatant; ++k) {
        if (combatants[k].unit > 0 && combatants[k].actState != 2) return 0;
    }
    return 1;
}

void TakeCombatantOut(int k) {
    EngagementCombatant& c = combatants[k];
    if (InSceneMode()) {
        for (int i = 0; i < kSceneObjectSlots; ++i) {
            SceneObject& figure = sceneObjects[i];
            if (figure.kind != effectSoldierFigure || figure.owner != k || figure.removed != 0) continue;
            figure.removed = 1;
            const int id = AllocSceneObject(0);
            if (id == kNoSceneObject) continue;
            sceneObjects[id].kind = effectFallingFigure;
            sceneObjects[id].layer = layerControl;
            sceneObjects[id].owner = k;
            sceneObjects[id].param = i;
        }
    }
    c.figureCount = 0;
    c.out = 1;
}

void CheckFallenCombatants() {
    for (int k = 1; k <= kLastCombatant; ++k) {
        if (combatants[k].unit <= 0 || combatants[k].out != 0) continue;
        const OfficerSlot& o = CombatantSlot(k);
        if (o.soldiers < 1 || o.stamina < 1 || o.morale < 1) TakeCombatantOut(k);
    }
    for (int first : {1, kFirstCombatantB}) {
        bool frontStands = false;
        for (int k = first; k < first + kUnitOfficers; ++k) {
            if (combatants[k].unit <= 0 || combatants[k].backRow != 0) continue;
            const OfficerSlot& o = CombatantSlot(k);
            if (o.soldiers >= 1 && o.morale >= 1) frontStands = true;
        }
        if (frontStands) continue;
        for (int k = first; k < first + kUnitOfficers; ++k) combatants[k].backRow = 0;
    }
}

void ClearEngagementRecords() {
    std::memset(&engagementContext, 0, sizeof engagementContext);
    std::memset(combatants, 0, sizeof(EngagementCombatant) * kClearedCombatants);
}
