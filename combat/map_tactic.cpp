// Map tactics: the tactic command's effects on officers, castle cells and
// volleys, the turn-back by a wary officer, and the battle-map animation.
#include "combat/map_tactic.h"

#include <algorithm>
#include <cstring>

#include "battle/battle_end.h"
#include "battle/battle_map.h"
#include "battle/weather.h"
#include "combat/effect_kinds.h"
#include "combat/engagement.h"
#include "combat/map_effects.h"
#include "combat/rout.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "talk/scene_layer.h"
#include "widgets/unit_panels.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/engagement_records.h"
#include "world/growth.h"
#include "world/master_defs.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/scene_object.h"

namespace {

const int kLastTargetCell = kMapCells - 1;
const int kTurnBackPower = 80;

enum StatusMarker {
    markerConfusion = 1,
    markerAttackDown = 2,
    markerDefenceDown = 3,
    markerMovementDown = 4,
    markerMoraleDown = 5,
    markerProvocation = 6,
};

// Animations play only when warState.background is 0 and the player has not chosen to skip them.
// RunMapTactic also clears the scene-object pool only when background is 0.
bool MapAnimationsShown() { return warState.background == 0 && settings.skipMapAnimations == 0; }

// Indexes by uiState.currentEffect, so callers must set that first. RunMapTactic sets it from the
// skill's effect1 before anything is played or applied.
const EffectDef& CurrentEffectDef() { return effectDefs[uiState.currentEffect]; }


// Checks the person id before the lookup. An officer counts as having the effect when
// FindEffectSource returns above 0.
bool OfficerHasEffect(int person, int effect) { return IsValidPersonId(person) && FindEffectSource(person, effect) > 0; }

// The first map record of the action: -1 when the pool is full, and then
// nothing is played while the rules still apply.
int QueueMapActionRecord(int kind, int owner, int target, int cell) {
    // AllocSceneObject hands back a free pool slot or kNoSceneObject. The cell is stored in the
    // record's mounted field. The ground layer puts the record in the middle pass of
    // DrawMapAnimationFrame.
    const int index = AllocSceneObject(0);
    if (index == kNoSceneObject) return kNoSceneObject;
    SceneObject& r = sceneObjects[index];
    r.kind = kind;
    r.owner = owner;
    r.target = target;
    r.mounted = cell;
    r.layer = layerGround;
    return index;
}

// Queues one record at the context's target cell, sets its param, then blocks in the frame loop
// until no record is live or the player skips. Each queued record therefore finishes before the
// rules go on. With a full pool, neither the param nor the playing happens.
void PlayQueuedRecord(int kind, int owner, int target, int param) {
    const int index = QueueMapActionRecord(kind, owner, target, engagementContext.targetCell);
    if (index == kNoSceneObject) return;
    sceneObjects[index].param = param;
    PlayMapTacticAnimation();
}

// A pool slot with a positive kind counts as live unless IsSceneLayerObject reports it as 1. The
// frame loop ends once this returns false.
bool AnyMapRecordLive() {
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        if (sceneObjects[i].kind > 0 && IsSceneLayerObject(i) != 1) return true;
    }
    return false;
}

void SetMarker(int marker) { engagementContext.statusMarker = marker; }

// Adds belowFull while morale is under 100, otherwise fromFull. For example, morale 95 with 20/10
// becomes 115. Nothing is limited here: ApplyTacticToUnit calls ClampBattleUnitValues once every
// slot has been handled.
void RaiseMorale(OfficerSlot& o, int belowFull, int fromFull) { o.morale += o.morale < 100 ? belowFull : fromFull; }

// Effect 87: the castle cell the unit holds is the leader's current cell.
void RepairHeldCastle(int unit) {
    // The defence rises by 30 but never past castleDefenceMax, so 80 of 100 becomes 100. An
    // invalid cell is left alone. ApplyTacticEffect calls this for each slot that takes the
    // tactic, so the repair repeats per officer.
    const int cell = battleUnits[unit].slot[0].cell;
    if (!IsValidBattleMapCellId(cell)) return;
    BattleMapCell& c = battleMap[cell];
    c.castleDefence = std::min(c.castleDefence + 30, c.castleDefenceMax);
}

void RestoreWounded(int unit, int slot) {
    OfficerSlot& o = battleUnits[unit].slot[slot];
    // Restores 200 to 300 soldiers, limited to the wounded count, with negative wounded treated as
    // 0. For example, with 250 wounded and a roll of 40: min(260, 250) = 250, which leaves 0
    // wounded.
    const int n = std::min(300 - KitRand() % 101, std::max(o.wounded, 0));
    o.soldiers += n;
    o.wounded -= n;
    o.fatigue -= 10;
    // A routed slot rejoins only when it has no wounded left, at least one soldier and morale of
    // 50 or more. It then takes the leader's status.
    if (o.status == slotRouted && o.wounded == 0 && o.soldiers >= 1 && o.morale >= 50) {
        o.status = battleUnits[unit].slot[0].status;
    }
}

void ApplyModDays(int unit, int slot, int days) {
    OfficerSlot& o = battleUnits[unit].slot[slot];
    o.attackModDays = days;
    o.defenceModDays = days;
    o.moveModDays = days;
}

// Morale and fatigue of a volley on one officer; minimum is the floor of both.
void ApplyVolleyWear(int unit, int slot, int moraleBase, int minimum) {
    // Base morale loss is halved for SteadyInSiege and cut by 3 for Immovable on the leader or the
    // officer. Fatigue is 5, or 2 with Tenacity. Each is then raised to the floor. For example,
    // base 11 with both effects gives 5 - 3 = 2, which the floor of 3 raises to 3.
    OfficerSlot& o = battleUnits[unit].slot[slot];
    int m = moraleBase;
    if (OfficerHasEffect(o.officer, kEffectSteadyInSiege)) m /= 2;
    if (OfficerHasEffect(battleUnits[unit].slot[0].officer, kEffectImmovable) ||
        OfficerHasEffect(o.officer, kEffectImmovable))
        m -= 3;
    int f = 5;
    if (OfficerHasEffect(o.officer, kEffectTenacity)) f /= 2;
    o.morale -= std::max(m, minimum);
    o.fatigue += std::max(f, minimum);
}

// Only officers on the field, in a base or routed take a tactic. Any other status is skipped.
bool SlotTakesTactic(int status) { return status == slotOnField || status == slotInBase || status == slotRouted; }

}  // namespace

// The attacker must be unit 1 or above. The defender may be 0, and ApplyTacticToUnit then ignores
// it. The skill may be 0 only when needsSkill is 0. A nonzero skill must point at a valid effect.
int IsMapActionContextValid(int needsSkill) {
    const EngagementContext& c = engagementContext;
    if (c.attackerUnit < 1 || c.attackerUnit >= kBattleUnitSlots) return 0;
    if (c.defenderUnit < 0 || c.defenderUnit >= kBattleUnitSlots) return 0;
    if (c.targetCell < 0 || c.targetCell > kLastTargetCell) return 0;
    if (!IsValidSkillId(c.skill) || (needsSkill && c.skill == 0)) return 0;
    if (c.skill > 0 && !IsValidEffectId(skillDefs[c.skill].effect1)) return 0;
    return 1;
}

void RefuseMapAction() {
    // Zeroes the whole context, so nothing half-set carries into the unit's next command.
    std::memset(&engagementContext, 0, sizeof engagementContext);
    uiState.mainState = GameState::unitAction;
}

void FinishMapAction(int attacker, int defender) {
    // The aftermath rewards and clamps the two units of this action, so they
    // stay named while it runs.
    engagementContext.attackerUnit = attacker;
    engagementContext.defenderUnit = defender;
    // Runs while the units are named again. The context is then zeroed before the forces are
    // counted, and CheckBattleEnd sees the counts just made.
    ApplyEngagementAftermath();
    std::memset(&engagementContext, 0, sizeof engagementContext);
    CountBattleForces();
    CheckBattleEnd();
}

void RunMapTactic() {
    if (!IsMapActionContextValid(1)) {
        RefuseMapAction();
        return;
    }
    EngagementContext& ctx = engagementContext;
    const int attacker = ctx.attackerUnit;
    const int defender = ctx.defenderUnit;
    // Both values are set before the first animation because CurrentEffectDef and the effect
    // handlers read them.
    uiState.currentSkill = ctx.skill;
    uiState.currentEffect = skillDefs[ctx.skill].effect1;
    const bool shown = MapAnimationsShown();
    // The opening record uses the effect's own animation kind, with the attacker as owner and the
    // defender as target.
    if (shown) PlayQueuedRecord(CurrentEffectDef().animKind, attacker, defender, 0);
    ApplyMapTactic();
    // ApplyTacticToUnit sets rolesSwapped when a see-through officer resists.
    const bool turnedBack = ctx.rolesSwapped == 1;
    if (turnedBack) {
        // The turned-back animation is skipped once the field battle has been won.
        if (shown && warState.result != resultFieldBattleWon) PlayQueuedRecord(mapEffectTurnedBack, defender, attacker, 0);
        // ApplyMapTactic left currentUnit on the attacker, so the roles are rewritten. The
        // defender now acts: ownUnit checks and a provocation's provokedBy name the defender.
        uiState.currentSkill = ctx.skill;
        uiState.currentEffect = skillDefs[ctx.skill].effect1;
        uiState.currentUnit = defender;
        uiState.targetUnit = attacker;
        // rolesSwapped is still 1 here, so the see-through check is skipped and a turned-back
        // tactic cannot be turned again. It hits with the fixed kTurnBackPower.
        ApplyTacticToUnit(attacker, kTurnBackPower);
    }
    // Merit goes to the attacker's leader whenever any marker was set, including when the effect
    // landed on the attacker's own unit.
    if (ctx.statusMarker > 0) AwardMeritAndFame(battleUnits[attacker].slot[0].officer, 1, 1, 0);
    if (shown && warState.result != resultFieldBattleWon && ctx.statusMarker > 0) {
        // The status word is drawn over the struck unit. When the tactic was turned back, that is
        // the attacker, so owner and target trade places.
        if (turnedBack) {
            PlayQueuedRecord(mapEffectStatusText, defender, attacker, ctx.statusMarker);
        } else {
            PlayQueuedRecord(mapEffectStatusText, attacker, defender, ctx.statusMarker);
        }
    }
    uiState.mainState = GameState::unitAction;
    AwardTacticExperience();
    // The context is zeroed before finishing; FinishMapAction puts the two unit numbers back from
    // the saved locals.
    std::memset(&engagementContext, 0, sizeof engagementContext);
    if (warState.background == 0) ClearSceneObjects();
    FinishMapAction(attacker, defender);
}

void PlayMapTacticAnimation() { RunMapAnimationFrames(0); }

// Every pass waits for a frame (a nonzero wait ends the loop) and draws before testing, so at
// least one frame is drawn. A right-button press, a held Return key, no live record or the quit
// flag all end it. Only tactic mode centres the view.
void RunMapAnimationFrames(int skillUseOrder) {
    if (!skillUseOrder) CentreViewOnUnit(engagementContext.attackerUnit);
    for (;;) {
        if (WaitForFrame(5) != 0) return;
        UpdatePlayClock();
        PollInput();
        DrawMapAnimationFrame(skillUseOrder);
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        // The left-button edge is read and discarded; only the right button skips.
        IsMouseButtonPressed(0, kPressEdge);
        if (IsKeyPressed(keyReturn, kPressLevel)) return;
        if (!AnyMapRecordLive()) return;
        if (uiState.quitFlag != 0) return;
    }
}

void DrawMapAnimationFrame(int skillUseOrder) {
    SetDrawTarget(kDrawTargetBackScreen);
    // In skill-use order the back layer runs before the map, so the map is drawn over it.
    if (skillUseOrder) RunMapEffectLayer(layerBack);
    DrawBattleMap();
    DrawWeatherParticles();
    if (!skillUseOrder) {
        if (engagementContext.sceneTint == 1) {
            // The veil is a black 640x480 box at alpha 155, drawn over the map. The flag is
            // cleared so it shows for one frame only, and the tactic's back layer is then drawn on
            // top of it.
            DrawBlendBox(0, 0, 640, 480, MakeScreenColor(0, 0, 0), 0, kBlendAlpha, 155);
            engagementContext.sceneTint = 0;
        }
        RunMapEffectLayer(layerBack);
    }
    RunMapEffectLayer(layerGround);
    RunMapEffectLayer(layerFront);
    DrawMouseCursor();
    PresentScreen();
}

void ApplyMapTactic() {
    EngagementContext& ctx = engagementContext;
    // A bombard returns before PayTacticCost, so the volley path pays nothing in this function.
    if (uiState.currentEffect == kEffectBombard) {
        ApplyVolleyTactic();
        return;
    }
    const int attacker = ctx.attackerUnit;
    // Power is computed once and used for every unit the tactic reaches.
    const int power = ComputeUnitTacticPower(attacker, ctx.skill);
    uiState.currentUnit = attacker;
    uiState.targetUnit = ctx.defenderUnit;
    const int mode = CurrentEffectDef().targetMode;
    // Target mode 0 hits the defender alone. Mode 2 hits every unit whose leader has a positive
    // status in the attacker's house, the attacker's own unit included. Any other mode applies
    // nothing but still pays.
    if (mode == 0) {
        ApplyTacticToUnit(ctx.defenderUnit, power);
    } else if (mode == 2) {
        const int house = battleUnits[attacker].slot[0].house;
        for (int u = 1; u < kBattleUnitSlots; ++u) {
            const OfficerSlot& leader = battleUnits[u].slot[0];
            if (leader.status > 0 && leader.house == house) ApplyTacticToUnit(u, power);
        }
    }
    // The tactic lists offer only what the unit can pay, so the result is not needed.
    PayTacticCost(attacker, 0, ctx.skill, 0);
}

void ApplyTacticToUnit(int unit, int power) {
    // Unit 0 and out-of-range numbers are ignored, so a mode-0 tactic on defender 0 has no effect.
    if (unit < 1 || unit >= kBattleUnitSlots) return;
    const EffectDef& e = CurrentEffectDef();
    BattleUnit& u = battleUnits[unit];
    // Only hostile-side, resistible effects can be turned back, and only while no swap has
    // happened yet. Each SeeThrough officer rolls 0 to 150 against intellect; intellect 90 wins 91
    // of 151 rolls. The first success leaves this unit untouched.
    if (e.targetSide == 0 && e.irresistible == 0 && engagementContext.rolesSwapped == 0) {
        for (int s = 0; s < kUnitOfficers; ++s) {
            const int officer = u.slot[s].officer;
            if (!OfficerHasEffect(officer, kEffectSeeThrough)) continue;
            if (KitRand() % 151 <= persons[officer].intellect) {
                engagementContext.rolesSwapped = 1;
                return;
            }
        }
    }
    // Every eligible slot takes the effect. The unit is clamped once afterwards, so intermediate
    // values may run past their limits.
    for (int s = 0; s < kUnitOfficers; ++s) {
        if (SlotTakesTactic(u.slot[s].status)) ApplyTacticEffect(unit, s, power);
    }
    ClampBattleUnitValues(unit);
}

void ApplyTacticEffect(int unit, int slot, int power) {
    OfficerSlot& o = battleUnits[unit].slot[slot];
    // Effect 79 uses this flag to give 3 days on the acting unit and 2 on any other.
    const bool ownUnit = unit == uiState.currentUnit;
    switch (uiState.currentEffect) {
    case 18:
    case 19: RaiseMorale(o, 20, 10); break;
    case 39: o.attackModDays = 5; break;
    case 41: o.defenceModDays = 5; break;
    case 59: o.moveModDays = 5; break;
    case 60:
        o.confusionDays = 0;
        if (o.morale <= 99) o.morale = std::min(o.morale + 10, 100);
        break;
    case 79: ApplyModDays(unit, slot, ownUnit ? 3 : 2); break;
    case 80:
        // Each hostile slot rolls on its own. Any success sets the marker, and a later effect's
        // marker overwrites an earlier one.
        if (ComputeTacticSuccessValue(unit, slot, power, 0)) {
            o.confusionDays = 2;
            SetMarker(markerConfusion);
        }
        break;
    case 83:
        if (ComputeTacticSuccessValue(unit, slot, power, 1)) {
            o.attackModDays = -5;
            SetMarker(markerAttackDown);
        }
        break;
    case 84:
        if (ComputeTacticSuccessValue(unit, slot, power, 1)) {
            o.defenceModDays = -5;
            SetMarker(markerDefenceDown);
        }
        break;
    case 85:
        // Movement-down and provocation (107) act only on the leader slot.
        if (slot == 0 && ComputeTacticSuccessValue(unit, 0, power, 1)) {
            o.moveModDays = -5;
            SetMarker(markerMovementDown);
        }
        break;
    case 87: RepairHeldCastle(unit); break;
    case 88: RestoreWounded(unit, slot); break;
    case 92:
        // Morale falls by 15 on a successful roll and by 3 on a failed one. The marker is set
        // either way.
        o.morale -= ComputeTacticSuccessValue(unit, slot, power, 2) ? 15 : 3;
        SetMarker(markerMoraleDown);
        break;
    case 107:
        if (slot == 0 && ComputeTacticSuccessValue(unit, 0, power, 3)) {
            o.provokedDays = 4;
            // Turned back, the provoker is the officer's unit that sent it home.
            o.provokedBy = uiState.currentUnit;
            SetMarker(markerProvocation);
        }
        break;
    case 124:
        RaiseMorale(o, 30, 20);
        // The cap rises by 5 every time the effect lands.
        o.moraleCap += 5;
        break;
    default: break;
    }
}

// Resistance r for type 2 is leadership + valor + half the leader's valor, plus 30 for Immovable.
// Other types use leadership + intellect + half the leader's leadership, plus 30 for Composure on
// type 0 only. Any present Imperturbable officer adds 20 once. Confusion, or a provoked leader,
// halves r. For example, power 200 against r = 185 succeeds 15 times in 100. Success is never
// below 5 in 100.
int ComputeTacticSuccessValue(int unit, int slot, int power, int resistanceType) {
    const BattleUnit& u = battleUnits[unit];
    const Person& o = persons[u.slot[slot].officer];
    const Person& leader = persons[u.slot[0].officer];
    int r = 0;
    if (resistanceType == 2) {
        r = o.leadership + o.valor + leader.valor / 2;
        if (UnitSlotHasEffect(unit, 0, kEffectImmovable) || UnitSlotHasEffect(unit, slot, kEffectImmovable))
            r += 30;
    } else {
        r = o.leadership + o.intellect + leader.leadership / 2;
        if (resistanceType == 0 &&
            (UnitSlotHasEffect(unit, 0, kEffectComposure) || UnitSlotHasEffect(unit, slot, kEffectComposure)))
            r += 30;
    }
    for (int s = 0; s < kUnitOfficers; ++s) {
        if (u.slot[s].status > 0 && UnitSlotHasEffect(unit, s, kEffectImperturbable)) {
            r += 20;
            break;
        }
    }
    if (u.slot[slot].confusionDays > 0 || u.slot[0].provokedDays > 0) r /= 2;
    return KitRand() % 100 < std::max(power - r, 5) ? 1 : 0;
}

// Invalid skills give 0. A non-hostile effect returns a flat 1. Otherwise the power is the best
// score among present, unconfused officers, plus 20 when any present officer is a Strategist, plus
// the effect's own power. Confused officers still grant the Strategist bonus.
int ComputeUnitTacticPower(int unit, int skill) {
    if (!IsValidSkillId(skill) || !IsValidEffectId(skillDefs[skill].effect1)) return 0;
    const int effect = skillDefs[skill].effect1;
    const EffectDef& e = effectDefs[effect];
    if (e.targetSide != 0) return 1;
    const BattleUnit& u = battleUnits[unit];
    int best = 0;
    bool boosted = false;
    for (int s = 0; s < kUnitOfficers; ++s) {
        if (u.slot[s].status <= 0) continue;
        if (u.slot[s].confusionDays == 0) best = std::max(best, ComputePersonTacticScore(u.slot[s].officer, effect));
        if (UnitSlotHasEffect(unit, s, kEffectStrategist)) boosted = true;
    }
    return best + (boosted ? 20 : 0) + e.power;
}

// Menace scales valor by 130%: valor 90, martial arts 80 and fame 6000 give 117 + 40 + 30, plus 30
// with Valour. Every other effect uses leadership + 130% of intellect, plus 30 for CovertAgent.
int ComputePersonTacticScore(int person, int effect) {
    if (!IsValidPersonId(person)) return 0;
    const Person& p = persons[person];
    if (effect == kEffectMenace) {
        return p.valor * 130 / 100 + p.martialArts / 2 + p.fame / 200 +
               (OfficerHasEffect(person, kEffectValour) ? 30 : 0);
    }
    return p.leadership + p.intellect * 130 / 100 + (OfficerHasEffect(person, kEffectCovertAgent) ? 30 : 0);
}

// Takes the best aptitude[3] among present officers, with 2 more for GunMastery, then computes 4 x
// best + 10. For example, aptitude 5 with mastery gives 38.
int ComputeUnitGunTacticValue(int unit) {
    const BattleUnit& u = battleUnits[unit];
    int best = 0;
    for (int s = 0; s < kUnitOfficers; ++s) {
        if (u.slot[s].status <= 0) continue;
        const int gun =
            persons[u.slot[s].officer].aptitude[3] + (UnitSlotHasEffect(unit, s, kEffectGunMastery) ? 2 : 0);
        best = std::max(best, gun);
    }
    return 4 * best + 10;
}

void ApplyVolleyTactic() {
    const EngagementContext& ctx = engagementContext;
    const int g = ComputeUnitGunTacticValue(ctx.attackerUnit);
    uiState.currentUnit = ctx.attackerUnit;
    uiState.targetUnit = ctx.defenderUnit;
    uiState.targetCell = ctx.targetCell;
    // fromMapCommand 0 fires at the defending unit; any other value fires at the target cell and
    // its garrisons.
    if (ctx.fromMapCommand == 0) {
        const int target = ctx.defenderUnit;
        if (target >= 1 && target < kBattleUnitSlots) {
            for (int s = 0; s < kUnitOfficers; ++s) {
                OfficerSlot& o = battleUnits[target].slot[s];
                if (o.status != slotOnField) continue;
                // Losses are 80 to 110 percent of g, limited to the soldiers left. For example, g
                // = 38 with a 95 percent roll kills 36. Only 70 to 100 percent of the loss becomes
                // wounded; the rest is gone.
                const int loss = std::min(g * (80 + KitRand() % 31) / 100, std::max(o.soldiers, 0));
                o.soldiers -= loss;
                o.wounded += loss * (70 + KitRand() % 31) / 100;
                ApplyVolleyWear(target, s, g / 6, 3);
            }
            ClampBattleUnitValues(target);
        }
    } else {
        BattleMapCell& cell = battleMap[ctx.targetCell];
        // Castle defence drops by 80 to 110 percent of g and stops at 0.
        cell.castleDefence = std::max(cell.castleDefence - g * (80 + KitRand() % 31) / 100, 0);
        for (int u = 1; u < kBattleUnitSlots; ++u) {
            const OfficerSlot& leader = battleUnits[u].slot[0];
            // Only units other than the defender whose leader is in base on the target cell are
            // worn. Within each, only in-base slots are affected.
            if (u == ctx.defenderUnit || leader.status != slotInBase || leader.cell != ctx.targetCell) continue;
            for (int s = 0; s < kUnitOfficers; ++s) {
                if (battleUnits[u].slot[s].status == slotInBase) ApplyVolleyWear(u, s, g / 5, 4);
            }
            ClampBattleUnitValues(u);
        }
    }
    // Merit is awarded even when the volley had no valid unit to strike.
    AwardMeritAndFame(battleUnits[ctx.attackerUnit].slot[0].officer, 1, 1, 0);
}
