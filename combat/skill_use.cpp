// Skill use on a castle: the two units' strengths, the castle's damage, the
// casualties both ways, the wear of the action and the garrison's loyalty.
#include "combat/skill_use.h"

#include <algorithm>
#include <cstring>

#include "battle/betrayal.h"
#include "combat/effect_kinds.h"
#include "combat/engagement.h"
#include "combat/map_effects.h"
#include "combat/map_tactic.h"
#include "combat/rout.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/engagement_records.h"
#include "world/growth.h"
#include "world/master_defs.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/scene_object.h"
#include "world/skill_ids.h"
#include "world/weather.h"

namespace {

// Skill use puts the attacking unit in combatant slot 1 and the defending unit in slot 6.
const int kAttackerCombatant = 1;
const int kDefenderCombatant = 6;
const int kClearedCombatantWords = 40;
// Added to the betrayal checks only when the skill is the incite-garrison skill.
const int kInciteBonus = 30;

// An officer has an effect when the person id is valid and FindEffectSource finds a positive
// source.
bool OfficerHasEffect(int person, int effect) { return IsValidPersonId(person) && FindEffectSource(person, effect) > 0; }

bool LeaderOrOfficerHas(int unit, int slot, int effect) {
    return OfficerHasEffect(battleUnits[unit].slot[0].officer, effect) ||
           OfficerHasEffect(battleUnits[unit].slot[slot].officer, effect);
}

// 0 when there is no skill or when its skill or first effect is invalid; SkillEffect is read only
// after SkillInUse holds.
int SkillEffectId() {
    const int skill = engagementContext.skill;
    return skill > 0 && IsValidSkillId(skill) && IsValidEffectId(skillDefs[skill].effect1) ? skillDefs[skill].effect1 : 0;
}

bool SkillInUse() { return SkillEffectId() > 0; }

const EffectDef& SkillEffect() { return effectDefs[SkillEffectId()]; }

// Unit 0 is never a valid unit here.
bool ValidUnit(int unit) { return unit >= 1 && unit < kBattleUnitSlots; }

// Aptitude index 0 serves foot, 1 cavalry, 2 archers and 3 guns; e.g. archers with aptitude 3 give
// 33, and mounted guns with 2 and 3 give 25.
int TroopAptitudeValue(const Person& p, int troopType) {
    switch (troopType) {
    case troopArchers: return p.aptitude[2] * 11;
    case troopCavalry: return p.aptitude[1] * 5;
    case troopGuns: return p.aptitude[3] * 11;
    case troopMountedGuns: return (p.aptitude[1] + p.aptitude[3]) * 5;
    default: return p.aptitude[0] * 8;  // foot and naval troops
    }
}

// Base morale and fatigue wear of one action for the troop type.
int TroopWear(int troopType) {
    switch (troopType) {
    case troopArchers:
    case troopGuns: return 2;
    case troopCavalry: return 4;
    default: return 3;
    }
}

// A slot holds an officer while it names one; a fallen one is still paid.
bool HoldsOfficer(const OfficerSlot& o) { return o.officer > 0 && IsValidPersonId(o.officer); }

// Zeroes only the record's first 40 four-byte words (160 bytes); later fields survive.
void ClearCombatantWords(int id) { std::memset(&combatants[id], 0, sizeof(int32_t) * kClearedCombatantWords); }

}  // namespace

// Order matters here. The unit ids are copied before the context is wiped, so merit and
// FinishMapAction still get them. Merit reads the castle's defence after the damage, giving the
// attacker level 2 when it fell to 0 and level 0 otherwise.
void RunSkillUse() {
    if (!IsMapActionContextValid(0)) {
        RefuseMapAction();
        return;
    }
    EngagementContext& ctx = engagementContext;
    const int attacker = ctx.attackerUnit;
    const int defender = ctx.defenderUnit;
    SetUpSkillUseCombatants();
    ResolveSkillOnCastle();
    uiState.mainState = GameState::unitAction;
    AwardSkillUseMerit(attacker, battleMap[ctx.targetCell].castleDefence > 0 ? 0 : 2);
    if (defender > 0) AwardSkillUseMerit(defender, 1);
    std::memset(&engagementContext, 0, sizeof engagementContext);
    if (warState.background == 0) ClearSceneObjects();
    AwardSkillUseExperience();
    // Combatants 1, 6 and 7 are cleared for the next use.
    for (int id : {1, 6, 7}) ClearCombatantWords(id);
    FinishMapAction(attacker, defender);
}

void SetUpSkillUseCombatants() {
    const int attacker = engagementContext.attackerUnit;
    const int defender = engagementContext.defenderUnit;
    EngagementCombatant& a = combatants[kAttackerCombatant];
    a.unit = attacker;
    a.attackPower = EvaluateUnitStrength(attacker, 0);
    if (defender <= 0) return;
    a.defencePower = EvaluateUnitStrength(attacker, 1);
    EngagementCombatant& d = combatants[kDefenderCombatant];
    d.unit = defender;
    d.attackPower = EvaluateUnitStrength(defender, 0);
    d.defencePower = EvaluateUnitStrength(defender, 1);
}

// Mode 0 rates attack, 1 defence. Worked case for a leader with leadership 70, valor 80, foot
// aptitude 2, 2000 soldiers, morale 80, fatigue 40 and training 90: 150 + 16 + 200 + 80 − 100 =
// 346, times 90% = 311; the same officer outside slot 0 adds 155.
int EvaluateUnitStrength(int unit, int mode) {
    if (!ValidUnit(unit)) return 0;
    const BattleUnit& u = battleUnits[unit];
    const int leaderPerson = u.slot[0].officer;
    int total = 0;
    for (int s = 0; s < kUnitOfficers; ++s) {
        const OfficerSlot& slot = u.slot[s];
        if (slot.status <= 0 || !IsValidPersonId(slot.officer)) continue;
        const Person& o = persons[slot.officer];
        int v = mode == 0 ? o.leadership + o.valor : o.leadership + o.intellect / 2;
        v += TroopAptitudeValue(o, slot.troopType);
        if (mode == 0) {
            if (UnitSlotHasEffect(unit, s, kEffectSiegeCraft) ||
                UnitSlotHasEffect(unit, 0, kEffectSiegeCraft))
                v += 100;
        } else if (UnitSlotHasEffect(unit, s, kEffectSiegeDefence) ||
                   UnitSlotHasEffect(unit, 0, kEffectSpearWall)) {
            v += 100;
        }
        if (slot.soldiers <= 300 && (OfficerHasEffect(slot.officer, kEffectMatchForThousand) ||
                                     OfficerHasEffect(leaderPerson, kEffectMatchForThousand)))
            v += 100;
        v += slot.soldiers / 10 + slot.morale - 100;
        // Fatigue counts only from 50, and then in full: fatigue 60 takes 60.
        if (slot.fatigue >= 50) v -= slot.fatigue;
        v = v * slot.training / 100;
        if (s != 0) v /= 2;
        total += v;
    }
    // Attackers who have closed every side of the defenders' base strike harder.
    if (mode == 0 && u.slot[0].side == sideAttacker && CountHostileNeighbours(warState.defenderBaseCell, sideDefender) == 4) {
        total = total * 120 / 100;
    }
    return std::max(total, 0);
}

void ResolveSkillOnCastle() {
    const EngagementContext& ctx = engagementContext;
    BattleMapCell& cell = battleMap[ctx.targetCell];
    const int castle = cell.castle > 0 && IsValidCastleId(cell.castle) ? cell.castle : 0;
    const bool withSkill = SkillInUse();
    if (warState.background == 0 && settings.skipMapAnimations == 0) PlaySkillAnimation();
    // The gap is floored at 50. Example: attack 600 against defence 400 gives 200, and a middle
    // roll of 100 gives 200 / 6 = 33; a skill at 150% makes 49, a defence-specialty castle makes
    // 34, and a defender present makes 23.
    const int diff = std::max(combatants[kAttackerCombatant].attackPower - combatants[kDefenderCombatant].defencePower, 50);
    int d = diff * (90 + KitRand() % 21) / 100 / 6;
    if (withSkill) d = d * SkillEffect().percent / 100;
    if (castle > 0 && castles[castle].specialty == specialtyDefence) d = d * 70 / 100;
    if (ctx.defenderUnit > 0) d = d * 70 / 100;
    // At least 5 with a defender and 50 without.
    d = std::max(d, ctx.defenderUnit > 0 ? 5 : 50);
    cell.castleDefence = std::max(cell.castleDefence - d, 0);
    // The unrest is rolled even on a cell without a castle, so the draws that
    // follow stay the same; only a real castle's public order is shaken.
    const int unrest = 1 + KitRand() % 4;
    if (castle > 0) castles[castle].publicOrder = std::max(castles[castle].publicOrder - unrest, 0);
    if (withSkill) PayTacticCost(ctx.attackerUnit, 0, ctx.skill, 0);
    // Without a defender only the attacker's wear is paid. With one, four steps follow in order:
    // the attacker's blow, the attacker's wear as the acting side, the defender's counter and the
    // defender's wear.
    if (ctx.defenderUnit <= 0) {
        ApplySkillMoraleLoss(ctx.attackerUnit, 0);
    } else {
        ApplySkillCasualties(kAttackerCombatant, kDefenderCombatant, 0);
        ApplySkillMoraleLoss(ctx.attackerUnit, 0);
        ApplySkillCasualties(kDefenderCombatant, kAttackerCombatant, 1);
        ApplySkillMoraleLoss(ctx.defenderUnit, 1);
    }
    // Inciting also tests every other unit based in the target cell.
    if (withSkill && SkillEffectId() == kEffectInciteGarrison) {
        for (int u = 1; u < kBattleUnitSlots; ++u) {
            const OfficerSlot& leader = battleUnits[u].slot[0];
            if (u != ctx.defenderUnit && leader.status == slotInBase && leader.cell == ctx.targetCell) {
                RunGarrisonBetrayalChecks(u);
            }
        }
    }
}

// type 0 is the attacker's blow, 1 the counter. Example: attack 800 against defence 400 gives c =
// 400 / 8 = 50, which counts as big: morale damage 4, fatigue 3, and each present member loses 40
// to 55 soldiers before the skill power and back-row cuts.
void ApplySkillCasualties(int from, int to, int type) {
    if (!IsValidCombatantId(from) || !IsValidCombatantId(to)) return;
    const EngagementCombatant& a = combatants[from];
    const EngagementCombatant& b = combatants[to];
    const int unit = b.unit;
    if (!ValidUnit(unit)) return;
    const bool withSkill = SkillInUse();
    const int c = std::max((a.attackPower - b.defencePower) / (type == 0 ? 8 : 5), 10);
    const int big = c >= 50 ? 1 : 0;
    int m = (type == 0 ? 3 : 4) + big;
    // Fierce Assault on the striker's leader raises morale damage by half, from 4 to 6.
    if (ValidUnit(a.unit) && OfficerHasEffect(battleUnits[a.unit].slot[0].officer, kEffectFierceAssault))
        m = m * 150 / 100;
    if (withSkill && type == 0) m += SkillEffect().moraleDamage;
    const int f = (type == 0 ? 2 : 3) + big;
    for (int s = 0; s < kUnitOfficers; ++s) {
        OfficerSlot& o = battleUnits[unit].slot[s];
        if (o.status <= 0) continue;
        int loss = c * (80 + KitRand() % 31) / 100;
        if (withSkill) loss = loss * SkillEffect().power / 100;
        if (o.backRow == 1) loss = loss * 70 / 100;
        // Losses never exceed the soldiers present; 60 to 80% of them become wounded.
        loss = std::min(loss, std::max(o.soldiers, 0));
        o.soldiers -= loss;
        o.wounded += loss * (60 + KitRand() % 21) / 100;
        int fatigueGain = f;
        if (OfficerHasEffect(o.officer, kEffectTenacity)) fatigueGain /= 2;
        int moraleLoss = m;
        if (OfficerHasEffect(o.officer, kEffectSteadyInSiege)) moraleLoss /= 2;
        if (LeaderOrOfficerHas(unit, s, kEffectImmovable)) moraleLoss -= 2;
        // Every hit costs at least 1 morale and 1 fatigue, whatever halving or Immovable did;
        // morale stops at 0 and fatigue at 100.
        o.morale = std::max(o.morale - std::max(moraleLoss, 1), 0);
        o.fatigue = std::min(o.fatigue + std::max(fatigueGain, 1), 100);
    }
}

// receiving 0 marks the acting unit, which wears 2 more morale and 3 plus the skill's fatigue
// more; e.g. acting cavalry lose 6 morale and gain 7 fatigue plus the skill's, with 3 more in rain
// or snow.
void ApplySkillMoraleLoss(int unit, int receiving) {
    if (!ValidUnit(unit)) return;
    const int skill = engagementContext.skill;
    const int skillFatigue = SkillInUse() ? skillDefs[skill].fatigue : 0;
    for (int s = 0; s < kUnitOfficers; ++s) {
        OfficerSlot& o = battleUnits[unit].slot[s];
        if (o.status <= 0) continue;
        int n = TroopWear(o.troopType);
        int f = n;
        if (receiving == 0) {
            n += 2;
            f += 3 + skillFatigue;
        }
        if (warState.weather == weatherRain || warState.weather == weatherSnow) f += 3;
        if (OfficerHasEffect(o.officer, kEffectTenacity)) f /= 2;
        if (OfficerHasEffect(o.officer, kEffectSteadyInSiege)) n /= 2;
        if (LeaderOrOfficerHas(unit, s, kEffectImmovable)) n -= 2;
        o.morale = std::max(o.morale - std::max(n, 1), 0);
        o.fatigue = std::min(o.fatigue + std::max(f, 1), 100);
    }
}

// Level 2 gives each officer 5 and 5 and each valid staff member 3 and 2; any other level gives 1
// and 1.
void AwardSkillUseMerit(int unit, int level) {
    if (!ValidUnit(unit)) return;
    for (int s = 0; s < kUnitOfficers; ++s) {
        const OfficerSlot& o = battleUnits[unit].slot[s];
        if (!HoldsOfficer(o)) continue;
        if (level != 2) {
            AwardMeritAndFame(o.officer, 1, 1, 0);
            continue;
        }
        AwardMeritAndFame(o.officer, 5, 5, 0);
        for (int staff : {o.staff1, o.staff2}) {
            if (staff > 0 && IsValidPersonId(staff)) AwardMeritAndFame(staff, 3, 2, 1);
        }
    }
}

void RunGarrisonBetrayalChecks(int unit) {
    if (!ValidUnit(unit)) return;
    const BattleUnit& u = battleUnits[unit];
    // Defected units and either side's commander unit are never tested.
    if (u.slot[0].defected == 1) return;
    if (unit == warState.attackerCommanderUnit || unit == warState.defenderCommanderUnit) return;
    const int bonus = engagementContext.skill == kSkillInciteGarrison ? kInciteBonus : 0;
    for (int s = 0; s < kUnitOfficers; ++s) {
        // Every non-empty slot is tested, not only the present ones.
        if (u.slot[s].status != slotEmpty) CheckBetrayal(unit, s, bonus);
    }
}

namespace {

// -1 when the pool is full: then nothing is played.
int QueueSkillRecord() {
    // The record sits on the target cell's position, owned by the attacker, and shows the skill's
    // animation or the plain castle attack.
    const int index = AllocSceneObject(0);
    if (index == kNoSceneObject) return kNoSceneObject;
    const EngagementContext& ctx = engagementContext;
    SceneObject& r = sceneObjects[index];
    r.kind = SkillInUse() ? SkillEffect().animKind : mapEffectCastleAttack;
    r.x = battleMap[ctx.targetCell].x;
    r.y = battleMap[ctx.targetCell].y;
    r.owner = ctx.attackerUnit;
    // The blow is aimed at the castle, not at the unit holding it, so no
    // target unit is named; the cell word still steers thrown projectiles.
    r.mounted = ctx.targetCell;
    r.layer = layerGround;
    return index;
}

}  // namespace

// Queues the record without running frames.
void QueueSkillMapEffect() { QueueSkillRecord(); }

void PlaySkillAnimation() {
    if (QueueSkillRecord() == kNoSceneObject) return;
    // Frames run only when a record was queued.
    RunMapAnimationFrames(1);
}
