// How the officers of two units hurt each other in one action: initiative,
// attack and defence power, strikes and counter-strikes, losses, morale,
// fatigue, confusion, criticals, lucky blocks, the cost of tactics and allies
// joining an attack. The scene applies them at an action's impact frame, the
// automatic engagement directly.
#include "combat/engagement.h"

#include <initializer_list>

#include "combat/effect_kinds.h"
#include "combat/rout.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "world/battle_map.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/master_defs.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/scene_object.h"
#include "world/weather.h"
#include "world/world_queries.h"

namespace {

// For a non-negative KitRand result the value lies in 0 to modulus-1, so Rand(21) yields 0..20; a
// modulus of 0 must never be passed.
int Rand(int modulus) { return KitRand() % modulus; }

// An invalid officer id maps to 0, so persons[] lookups made through OfficerOf and OfficerPerson
// stay in range.
int OfficerOf(int k) {
    const int officer = CombatantSlot(k).officer;
    return IsValidPersonId(officer) ? officer : 0;
}
const Person& OfficerPerson(int k) { return persons[OfficerOf(k)]; }
// The unit's leader is the officer in slot 0 of the combatant's unit, with the same fallback to 0.
int LeaderOf(int k) {
    const int officer = battleUnits[combatants[k].unit].slot[0].officer;
    return IsValidPersonId(officer) ? officer : 0;
}
bool SlotHas(int k, int effect) {
    return UnitSlotHasEffect(combatants[k].unit, combatants[k].slot, effect) != 0;
}
// True when either the combatant's own officer or its unit leader personally holds the effect.
bool OfficerOrLeaderHas(int k, int effect) {
    return HasEffect(OfficerOf(k), effect) || HasEffect(LeaderOf(k), effect);
}
// Checks the effect on the unit's slot 0, the leader's slot, whatever slot the combatant fills.
bool LeaderSlotHas(int k, int effect) { return UnitSlotHasEffect(combatants[k].unit, 0, effect) != 0; }

// TacticEffectOf yields 0 for a plain action or a bad id, so effectDefs[0] acts as the neutral row
// read by plain attacks.
const EffectDef& EffectOf(int tactic) { return effectDefs[TacticEffectOf(tactic)]; }
const SkillDef& SkillOf(int tactic) {
    // Out-of-range tactic ids read skillDefs[0], so a plain action (tactic 0) gets that row's
    // cost, fatigue and critical bonus.
    return skillDefs[tactic > 0 && tactic < kSkillSlots ? tactic : 0];
}

// The first effect of the side's special tactic.
int SideTacticEffect(int k) {
    const int side = combatants[k].side;
    return TacticEffectOf(side == sideA ? engagementContext.sideTacticA : engagementContext.sideTacticB);
}

int CellDefence(int k) {
    // A percentage that scales attack and defence power as the last step of both computations.
    return combatants[k].side == sideA ? engagementContext.attackerCellDefence
                                       : engagementContext.defenderCellDefence;
}

// Rain or snow, which adds 2 fatigue to every striker in ApplyAttackerAfterEffects.
bool WetWeather() { return warState.weather == weatherRain || warState.weather == weatherSnow; }

// The unit's formation, 1 when its id lies outside the table.
const FormationSlot& FormationPlace(int k) {
    const OfficerSlot& slot = CombatantSlot(k);
    int formation = slot.formation;
    if (formation < 1 || formation >= kFormationIdEnd) formation = 1;
    // A combatant slot outside the formation's positions falls back to position 0.
    const int place = combatants[k].slot >= 0 && combatants[k].slot < kFormationPositions ? combatants[k].slot : 0;
    return formationDefs[formation].slots[place];
}

int AtLeast(int v, int floor) { return v < floor ? floor : v; }
int AtMost(int v, int ceiling) { return v > ceiling ? ceiling : v; }

// Only scene mode spawns signs and tallies shown damage; the automatic engagement skips both.
bool InSceneMode() { return engagementContext.mode == engagementScene; }

// A sign of a strike in the scene; a full pool only costs the sign.
int SpawnSign(int kind, int owner, int target, int layer) {
    if (!InSceneMode()) return kNoSceneObject;
    // AllocSceneObject returns kNoSceneObject when the pool is full, and then no field is written.
    const int id = AllocSceneObject(0);
    if (id == kNoSceneObject) return id;
    SceneObject& o = sceneObjects[id];
    o.kind = kind;
    o.owner = owner;
    o.target = target;
    o.layer = layer;
    // Records the newest sign in the UI state.
    uiState.lastObject = id;
    return id;
}

}  // namespace

// Maps a skill to its first effect; a skill outside 1..kSkillSlots-1 or an effect outside
// 1..kEffectSlots-1 gives 0, the no-tactic effect.
int TacticEffectOf(int skill) {
    if (skill <= 0 || skill >= kSkillSlots) return 0;
    const int effect = skillDefs[skill].effect1;
    return effect > 0 && effect < kEffectSlots ? effect : 0;
}

// Class 0 is close combat, 1 ranged, 2 a third class; the result indexes three-row tables, so
// tactic values outside 0..2 count as 0. A plain action is ranged only under the shooting order.
int ActionRangedClass(int k, int tactic) {
    if (tactic <= 0) return combatants[k].order == orderShooting ? 1 : 0;
    const int ranged = EffectOf(tactic).ranged;
    return ranged >= 0 && ranged <= 2 ? ranged : 0;
}

// Counts slots with soldiers, no confusion and a positive status; formation bonuses apply only
// when more than three count.
int CountActiveOfficers(int unit) {
    if (!IsValidBattleUnitId(unit)) return 0;
    int count = 0;
    for (int s = 0; s < kUnitOfficers; ++s) {
        const OfficerSlot& o = battleUnits[unit].slot[s];
        if (o.soldiers > 0 && o.confusionDays == 0 && o.status > 0) ++count;
    }
    return count;
}

void ComputeAllInitiatives() {
    // Combatant ids run from 1 to kLastCombatant; an entry with unit 0 is empty and keeps its old
    // initiative.
    for (int k = 1; k <= kLastCombatant; ++k) {
        if (combatants[k].unit > 0) ComputeCombatantInitiative(k, combatants[k].tactic);
    }
}

void ComputeCombatantInitiative(int k, int tactic) {
    EngagementCombatant& c = combatants[k];
    // A defending combatant returns before any write, so its initiative keeps its previous value.
    if (c.order == orderDefend) return;
    if (c.target == 0) c.target = ChooseAttackTarget(k);
    const OfficerSlot& slot = CombatantSlot(k);
    const Person& p = OfficerPerson(k);
    // An empty slot gets a flat 50 in place of leadership, but its aptitude terms below still read
    // person 0. Example: leadership 80, leader leadership 90, cavalry aptitude 3 gives
    // 80+30+15+110 = 235.
    int initiative = (slot.officer == 0 ? 50 : p.leadership) + persons[LeaderOf(k)].leadership / 3;
    if (CountActiveOfficers(c.unit) > 3) initiative += FormationPlace(k).speedBonus;
    switch (slot.troopType) {
        case troopFoot: initiative += p.aptitude[0] * 5 + 70; break;
        case troopArchers: initiative += p.aptitude[2] * 5 + 70; break;
        case troopCavalry: initiative += p.aptitude[1] * 5 + 110; break;
        case troopGuns: initiative += p.aptitude[3] * 5 + 70; break;
        case troopNaval:
            initiative += p.aptitude[4] * 5 + 60;
            if (slot.shipKind == shipWarShip) initiative += 20;
            break;
        // The two aptitudes are averaged with integer division before the factor 5: aptitudes 3
        // and 2 give 2*5 = 10, plus 100.
        case troopMountedGuns: initiative += (p.aptitude[1] + p.aptitude[3]) / 2 * 5 + 100; break;
        default: break;
    }
    initiative += EffectOf(tactic).initiativeBonus;
    if (SlotHas(k, kEffectVanguard)) initiative += 40;
    const int sideEffect = SideTacticEffect(k);
    if (sideEffect == kEffectFirstMove) initiative += 40;
    if (sideEffect == kEffectDefensiveStance) initiative -= 30;
    const int h = ActionRangedClass(k, tactic);
    // A close-combat action from the back row or a ranged action from the front row halves
    // initiative, e.g. 235 becomes 117; the third class is never halved.
    if ((h == 0 && c.backRow != 0) || (h == 1 && c.backRow == 0)) initiative /= 2;
    c.initiative = initiative;
}

void ComputeCombatantAttack(int k, int tactic) {
    EngagementCombatant& c = combatants[k];
    const OfficerSlot& slot = CombatantSlot(k);
    const Person& p = OfficerPerson(k);
    // The effect row decides the base formula: personalAttack 0 uses the troop type, 1 a
    // gun-aptitude personal attack, and any other value starts a at 0 before the flat bonuses.
    const EffectDef& e = EffectOf(tactic);
    const int h = ActionRangedClass(k, tactic);
    const int L = p.leadership, V = p.valor, M = p.martialArts;
    const bool clearSky = warState.weather == weatherClear || warState.weather == weatherCloudy;
    int a = 0;
    if (e.personalAttack == 0) {
        // Close combat leans on valor, shooting on leadership; each troop case adds its aptitude
        // and a base.
        const int closeIn = L / 3 + V + M / 5;
        const int shooting = L + V / 4;
        switch (slot.troopType) {
            case troopFoot:
                a = closeIn + p.aptitude[0] * 2 + 60;
                if (SlotHas(k, kEffectFootMastery)) a = a * 110 / 100;
                break;
            case troopArchers:
                // Archers and guns fighting in close combat use the foot aptitude and base 50 in
                // place of their ranged formula.
                if (h == 0) {
                    a = closeIn + p.aptitude[0] * 2 + 50;
                } else {
                    a = shooting + p.aptitude[2] * 4 + 60;
                    // Arson adds its 15 only under a clear or cloudy sky.
                    if (SlotHas(k, kEffectArson) && clearSky) a += 15;
                    if (SlotHas(k, kEffectArcheryMastery)) a = a * 110 / 100;
                }
                break;
            case troopCavalry:
                a = closeIn + p.aptitude[1] * 2 + 90;
                if (SlotHas(k, kEffectCavalryMastery)) a = a * 110 / 100;
                break;
            case troopGuns:
                if (h == 0) {
                    a = closeIn + p.aptitude[0] * 2 + 50;
                } else {
                    a = shooting + p.aptitude[3] * 4 + 95;
                    if (SlotHas(k, kEffectGunMastery)) a = a * 110 / 100;
                }
                break;
            case troopNaval:
                a = L * 105 / 100 + V / 3 + p.aptitude[4] * 4 + 60;
                if (slot.shipKind == shipWarShip) a += 25;
                if (slot.shipKind == shipIronclad) a += 45;
                if (SlotHas(k, kEffectNavalWarfare)) a = a * 110 / 100;
                if (SlotHas(k, kEffectSwimming)) a += 25;
                if (h != 0 && SlotHas(k, kEffectArson) && clearSky) a += 15;
                break;
            case troopMountedGuns:
                if (h == 0) {
                    a = closeIn + p.aptitude[1] * 2 + 90;
                    if (SlotHas(k, kEffectCavalryMastery)) a = a * 110 / 100;
                } else {
                    a = shooting + p.aptitude[3] * 4 + 95;
                    if (SlotHas(k, kEffectGunMastery)) a = a * 110 / 100;
                }
                break;
            default: break;
        }
    } else if (e.personalAttack == 1) {
        a = L + p.aptitude[3] * 6 + 30;
        if (SlotHas(k, kEffectGunMastery)) a = a * 110 / 100;
    }
    if (HasEffect(LeaderOf(k), kEffectValour)) a += 10;
    if (HasEffect(OfficerOf(k), kEffectValour)) a += 20;
    if (SlotHas(k, kEffectSwordsmanship)) a += 10;
    if (slot.soldiers <= 300 && OfficerOrLeaderHas(k, kEffectMatchForThousand)) a += 50;
    if (slot.attackModDays > 0) a += 25;
    if (slot.attackModDays < 0) a -= 25;
    // The tactic scales a by (power + 100)%, or (power + 110)% for a tactician using a
    // first-category tactic; power 20 turns 200 into 240, or 260.
    if (tactic > 0) {
        // One rule for the tactic bonus: a first-category tactic of a slot
        // that masters it gains a tenth more.
        const int bonus =
            e.category == categoryTactic && SlotHas(k, kEffectTactician) ? e.power + 110 : e.power + 100;
        a = a * bonus / 100;
    }
    // The second factor b is a percentage averaging morale, training and a tenth of the soldiers:
    // morale 90, training 80 and 3000 soldiers give (90+80+300)/3 = 156.
    int b = (slot.morale + slot.training + slot.soldiers / 10) / 3;
    // Each point of fatigue above 50 costs one point: fatigue 70 takes off 20.
    if (slot.fatigue >= 50) b -= slot.fatigue - 50;
    if (SideTacticEffect(k) == kEffectWarCry) b += 25;
    if (engagementContext.naval == 0) {
        // Castle terrain is read at the unit leader's cell, clamped into the map, and decides
        // which of the two terrain effects applies.
        const bool onCastle = battleMap[ClampCellIndex(battleUnits[c.unit].slot[0].cell)].terrain == terrainCastle;
        if (!onCastle && SlotHas(k, kEffectFieldCraft)) b += 10;
        if (onCastle && SlotHas(k, kEffectSiegeDefence)) b += 10;
    }
    if (slot.confusionDays > 0) b -= 50;
    // Position bonus 8 is neutral; each point above or below moves b by 7, so a bonus of 10 adds
    // 14.
    if (CountActiveOfficers(c.unit) > 3) b += (FormationPlace(k).attackBonus - 8) * 7;
    b = AtLeast(b, 20);
    // Each division by 100 truncates before the next multiplication. Example: a 200, b 156, cell
    // 100 gives 200*156/100 = 312, then 312.
    c.attackPower = a * b / 100 * CellDefence(k) / 100;
}

// Defence mirrors attack: d is built from leadership, aptitude and flat bonuses, b is a percentage
// from training with a floor of 20, and both are scaled by the cell value.
void ComputeCombatantDefence(int k) {
    EngagementCombatant& c = combatants[k];
    const OfficerSlot& slot = CombatantSlot(k);
    const Person& p = OfficerPerson(k);
    int d = p.leadership;
    switch (slot.troopType) {
        case troopFoot: d += p.aptitude[0] * 5 + (SlotHas(k, kEffectFootMastery) ? 20 : 0); break;
        case troopArchers: d += p.aptitude[2] * 5 + (SlotHas(k, kEffectArcheryMastery) ? 20 : 0); break;
        case troopCavalry: d += p.aptitude[1] * 5 + (SlotHas(k, kEffectCavalryMastery) ? 20 : 0); break;
        case troopGuns: d += p.aptitude[1] * 5 + (SlotHas(k, kEffectGunMastery) ? 20 : 0); break;
        case troopNaval:
            d += p.aptitude[4] * 5;
            if (slot.shipKind == shipWarShip) d += 30;
            if (slot.shipKind == shipIronclad) d += 50;
            if (SlotHas(k, kEffectNavalWarfare)) d += 20;
            break;
        case troopMountedGuns: d += p.aptitude[1] * 5 + (SlotHas(k, kEffectNavalWarfare) ? 20 : 0); break;
        default: break;
    }
    if (HasEffect(LeaderOf(k), kEffectIronWall)) d += 10;
    if (HasEffect(OfficerOf(k), kEffectIronWall)) d += 20;
    if (slot.soldiers <= 300 && OfficerOrLeaderHas(k, kEffectMatchForThousand)) d += 50;
    if (slot.defenceModDays > 0) d += 30;
    if (slot.defenceModDays < 0) d -= 30;
    // Provocation is read from the leader's slot, so it lowers every slot of the unit.
    if (battleUnits[c.unit].slot[0].provokedDays > 0) d -= 30;
    int b = slot.training;
    if (slot.confusionDays > 0) b -= 50;
    if (CountActiveOfficers(c.unit) > 3) b += (FormationPlace(k).defenceBonus - 8) * 7;
    // Fatigue hurts defence by 1.5 points per point above 50: training 80 at fatigue 60 gives
    // 80-15 = 65.
    if (slot.fatigue >= 50) b -= (slot.fatigue - 50) * 150 / 100;
    b = AtLeast(b, 20);
    c.defencePower = d * b / 100 * CellDefence(k) / 100;
}

void ExecuteCombatAction(int actor, int target, int tactic) {
    // With no enemy left the target is 0: nobody is struck, but the blow
    // still tires its strikers.
    if (!IsValidCombatantId(actor) || !IsValidCombatantId(target)) return;
    const EffectDef& e = EffectOf(tactic);
    const int targetSide = combatants[target].side;
    // allies counts the live combatants on the target's side other than the target; sameRow counts
    // those in the target's row. Both thin out the strike weight in ResolveStrike.
    int allies = 0, sameRow = 0;
    for (int k = 1; k <= kLastCombatant; ++k) {
        if (k == target || !IsCombatantLive(k) || combatants[k].side != targetSide) continue;
        ++allies;
        if (combatants[k].backRow == combatants[target].backRow) ++sameRow;
    }
    // The first combatant id of the actor's side; its unit leader's Command effect raises every
    // second-category tactic strike by 6.
    const int leader = combatants[actor].side == sideA ? 1 : kFirstCombatantB;
    for (int k = 1; k <= kLastCombatant; ++k) {
        if (!IsCombatantLive(k) || combatants[k].side != combatants[actor].side) continue;
        const OfficerSlot& slot = CombatantSlot(k);
        // Confused or moraleless combatants never strike, not even the actor.
        if (slot.confusionDays > 0 || slot.morale < 1) continue;
        if (tactic > 0) {
            // A tactic strikes with the actor alone unless it works for the whole side, and each
            // striker must be able to use its effect; a plain action strikes with the actor only.
            if (k != actor && e.wholeSide != 1) continue;
            if (!CanUnitUseTactic(combatants[k].unit, combatants[k].slot, TacticEffectOf(tactic))) continue;
        } else if (k != actor) {
            continue;
        }
        // The actor strikes at weight 60 and each joining side member at 30; weights act as
        // percentages of the damage and of the morale and fatigue dealt.
        int power = k == actor ? 60 : 30;
        if (e.category == categorySecondTactic && combatants[leader].unit > 0 &&
            HasEffect(battleUnits[combatants[leader].unit].slot[0].officer, kEffectCommand)) {
            power += 6;
        }
        ResolveStrike(k, target, tactic, power, sameRow, allies);
    }
}

// Only live enemies of the striker are reached. Mode 0 hits the chosen target, 1 every front-row
// enemy, 3 the target's row, and any other mode every live enemy.
int IsInTacticReach(int striker, int target, int k, int targetMode) {
    if (!IsValidCombatantId(striker) || !IsValidCombatantId(k) || k == 0) return 0;
    if (!IsCombatantLive(k) || combatants[k].side == combatants[striker].side) return 0;
    switch (targetMode) {
        case 0: return k == target ? 1 : 0;
        case 1: return combatants[k].backRow == 0 ? 1 : 0;
        case 3:
            // The target's whole row.
            return IsValidCombatantId(target) && combatants[k].backRow == combatants[target].backRow ? 1 : 0;
        default: return 1;
    }
}

void ResolveStrike(int s, int target, int tactic, int power, int sameRow, int allies) {
    const EffectDef& e = EffectOf(tactic);
    const int effect = TacticEffectOf(tactic);
    const int h = ActionRangedClass(s, tactic);
    // The striker's attack is computed once and serves every reached target.
    ComputeCombatantAttack(s, tactic);
    for (int i = 1; i <= kLastCombatant; ++i) {
        if (IsInTacticReach(s, target, i, e.targetMode) == 0) continue;
        int w = power;
        const bool leader = combatants[i].slot == 0;
        // A crowd thins the weight by 10 per same-row ally: power 60 with sameRow 3 gives 30. A
        // non-leader needs more than one same-row ally and a leader more than one ally of any row.
        if ((!leader && sameRow > 1) || (leader && allies > 1)) w = power - sameRow * 10;
        if (HasEffect(OfficerOf(s), kEffectPiercing) || e.fullChanceAllTargets == 1) w = power;
        // Piercing or an all-targets tactic restores the full weight; either way it never falls
        // below 10.
        w = AtLeast(w, 10);
        ApplyStrikeDamage(s, i, tactic, w, 0);
        ApplyMoraleAndFatigue(s, i, tactic, w);
        OfficerSlot& struck = CombatantSlot(i);
        // A fresh confusion lasts one day and costs 3 morale; a target already confused is never
        // rolled again.
        if (struck.confusionDays == 0 && RollConfusion(s, i, tactic)) {
            struck.confusionDays = 1;
            struck.morale = AtLeast(struck.morale - 3, 0);
            SpawnSign(effectConfusionMark, 0, i, layerGround);
        }
        // Only a close-combat strike draws a counter, and it reaches each struck target in turn.
        if (h == 0) {
            // Overwrites the struck combatant's attackPower with its plain-action value for the
            // counter.
            ComputeCombatantAttack(i, 0);
            int counter = e.category == categorySecondTactic ? 10 : 15;
            if (effect == kEffectTrample || effect == kEffectCutIn || effect == kEffectFlurryThrust)
                counter -= 10;
            if (SlotHas(i, kEffectCounterStrike)) counter += 15;
            if (SlotHas(s, kEffectMajesty)) counter -= 10;
            // A confused target always counters at weight 5, after every other modifier.
            if (struck.confusionDays > 0) counter = 5;
            ApplyStrikeDamage(i, s, 0, AtLeast(counter, 5), 1);
        }
    }
    // The striker's own fatigue is added once per strike, however many targets were reached.
    ApplyAttackerAfterEffects(s, tactic);
}

void ApplyStrikeDamage(int s, int i, int tactic, int power, int counter) {
    const EffectDef& e = EffectOf(tactic);
    EngagementCombatant& striker = combatants[s];
    EngagementCombatant& struck = combatants[i];
    OfficerSlot& sSlot = CombatantSlot(s);
    OfficerSlot& iSlot = CombatantSlot(i);
    const OfficerSlot& iLeader = battleUnits[struck.unit].slot[0];
    const int h = ActionRangedClass(s, tactic);
    const bool main = counter == 0;

    // Enclosure is counted around the struck unit leader's cell, so every slot of that unit shares
    // it.
    const int enclosed = CountHostileNeighbours(iLeader.cell, iLeader.side);
    ComputeCombatantDefence(i);
    int atk = striker.attackPower;
    if (HasEffect(OfficerOf(i), kEffectFearsomeAura)) atk = atk * 90 / 100;
    // dp is the percentage of defence that counts: armour piercing, the tactic's percent and
    // enclosure by 3 or 4 foes lower it, never below 30.
    int dp = 100;
    if (HasEffect(OfficerOf(s), kEffectArmourPiercer)) dp -= 10;
    if (tactic > 0) dp -= e.percent;
    if (enclosed == 3) dp -= 10;
    if (enclosed == 4) dp -= 25;
    dp = AtLeast(dp, 30);
    const int def = struck.defencePower * dp / 100;
    // Example: attack 312 against defence 200 at dp 90 gives 312 - 180 = 132.
    int raw = atk - def;

    // m scales the difference down for a defensive stance, the defend order, a back-row target and
    // a striker fighting from the wrong row, never below 20%; a back-row target turns 132 into
    // 118.
    int m = 100;
    if (SideTacticEffect(i) == kEffectDefensiveStance) {
        m -= 30;
        if (e.category == categorySecondTactic) m -= 20;
    }
    if (struck.order == orderDefend) m -= 30;
    if (struck.backRow != 0) m -= 10;
    if (h == 0 && striker.backRow != 0) m -= 10;
    if (h == 1 && striker.backRow == 0) m -= 10;
    m = AtLeast(m, 20);
    raw = raw * m / 100;
    // A main strike does at least 10 here, a counter at least 1.
    raw = AtLeast(raw, main ? 10 : 1);

    // Besides parryable tactics, plain shooting by archers or naval troops can be blocked.
    bool blockable = e.parryable == 1;
    if (tactic <= 0 && striker.order == orderShooting &&
        (sSlot.troopType == troopArchers || sSlot.troopType == troopNaval)) {
        blockable = true;
    }
    bool blocked = false;
    // Rand(1001) yields 0..1000, so the block succeeds on 651 of 1001 rolls; a blocked hit keeps
    // 30% of the damage and marks the current scene object.
    if (main && blockable && HasEffect(OfficerOf(i), kEffectGoodLuck) && Rand(1001) >= 350) {
        blocked = true;
        raw = raw * 30 / 100;
        SpawnSign(effectLuckyBlockMark, i, 0, layerControl);
        if (InSceneMode() && IsValidSceneObjectId(uiState.currentObject)) {
            sceneObjects[uiState.currentObject].strikeBlocked = 1;
        }
    }
    // The strike weight scales the damage: 118 at weight 60 becomes 70.
    raw = raw * power / 100;
    // Unblocked main strikes get floors: 30 for a first-category tactic or a confused target, 15
    // for a second-category tactic.
    if (main && !blocked) {
        const int category = SkillOf(tactic).category;
        if (tactic > 0 && category == categoryTactic) raw = AtLeast(raw, 30);
        if (tactic > 0 && category == categorySecondTactic) raw = AtLeast(raw, 15);
        if (iSlot.confusionDays > 0) raw = AtLeast(raw, 30);
    }
    bool critical = false;
    if (main && !blocked && RollCriticalStrike(s, i, tactic)) {
        critical = true;
        // A critical adds 25%, or 50% with Deadly Blow, and later costs the struck slot one
        // morale.
        raw = raw * (HasEffect(OfficerOf(s), kEffectDeadlyBlow) ? 150 : 125) / 100;
        SpawnSign(effectCriticalMark, 0, i, layerGround);
    }
    int spread = 0;
    // The spread index picks the random band; tactics use their own value in 0..3, plain archer
    // shooting 2 and plain gun shooting 1.
    if (tactic > 0) {
        spread = e.damageSpread >= 0 && e.damageSpread <= 3 ? e.damageSpread : 0;
    } else if (striker.order == orderShooting && sSlot.troopType == troopArchers) {
        spread = 2;
    } else if (striker.order == orderShooting && sSlot.troopType == troopGuns) {
        spread = 1;
    }
    static const int kSpreadModulus[4] = {21, 31, 41, 91};
    // The factor is 110 minus a roll under the modulus: index 0 gives 90..110%, 1 gives 80..110%,
    // 2 gives 70..110%, 3 gives 20..110%.
    raw = raw * (110 - Rand(kSpreadModulus[spread])) / 100;
    if (main && !blocked) raw = AtLeast(raw, 10);
    if (!main) raw = AtLeast(raw, 1);

    // Taken before the cap, hurt is positive only when the hit exceeds a fifth of the remaining
    // soldiers; it drives the officer's stamina loss.
    const int hurt = raw - iSlot.soldiers / 5;
    raw = AtMost(raw, iSlot.soldiers);
    // Hits under 10 count wholly as wounded; larger ones wound a share of 50..70% moved by the
    // struck officer's effects and kept within 45..90%, e.g. 70 losses at 60% give 42.
    int wounded = raw;
    if (raw >= 10) {
        int share = 50 + Rand(21);
        const int officer = OfficerOf(i);
        if (HasEffect(officer, kEffectBenevolence)) share += 15;
        if (HasEffect(officer, kEffectCaution)) share += 10;
        if (HasEffect(officer, kEffectPrudence)) share += 10;
        if (HasEffect(officer, kEffectRecklessness)) share -= 10;
        share = AtMost(AtLeast(share, 45), 90);
        wounded = raw * share / 100;
    }
    iSlot.soldiers = AtLeast(iSlot.soldiers - raw, 0);
    iSlot.wounded += wounded;
    if (critical) iSlot.morale = AtLeast(iSlot.morale - 1, 0);

    // Stamina is hurt only once fewer than 500 soldiers remain: hurt less martial arts, cut by a
    // tenth per sword effect held, jittered by up to 10 either way and kept within 10..100.
    if (hurt > 0 && iSlot.soldiers < 500) {
        int loss = hurt - OfficerPerson(i).martialArts;
        for (int effect : {kEffectSwordsmanship, kEffectMastery, kEffectGrandMastery}) {
            if (SlotHas(i, effect)) loss = loss * 90 / 100;
        }
        loss += Rand(21) - 10;
        loss = AtMost(AtLeast(loss, 10), 100);
        iSlot.stamina = AtLeast(iSlot.stamina - loss, 0);
    }

    // Only the scene shows the rising number; a fight that is not shown keeps
    // no count of it.
    if (InSceneMode()) {
        // While shownDamage is nonzero, further hits spawn no new number and only add to the
        // total; a blocked hit's number starts at frame -10.
        if (struck.shownDamage == 0) {
            const int id = SpawnSign(effectDamageNumber, 0, i, layerFront);
            if (id != kNoSceneObject) {
                sceneObjects[id].param = raw;
                if (blocked) sceneObjects[id].frame = -10;
            }
        }
        struck.shownDamage += raw;
    }

    // Main strikes always call AwardMeritAndFame; level 2 when a unit leader's slot loses all
    // soldiers, morale or stamina, 1 for any other slot, else 0. Staff officers share only a
    // leader's fall.
    if (main) {
        int level = 0;
        if (iSlot.soldiers < 1 || iSlot.morale < 1 || iSlot.stamina < 1) level = struck.slot == 0 ? 2 : 1;
        AwardMeritAndFame(OfficerOf(s), level, level, 0);
        if (level == 2) {
            if (sSlot.staff1 > 0) AwardMeritAndFame(sSlot.staff1, 0, 0, 1);
            if (sSlot.staff2 > 0) AwardMeritAndFame(sSlot.staff2, 0, 0, 1);
        }
    }
}

void ApplyMoraleAndFatigue(int s, int i, int tactic, int power) {
    // Morale loss / fatigue by the striker's troop type and the action's class.
    static const int kMoraleLoss[3][6] = {{5, 3, 5, 3, 5, 5}, {2, 4, 2, 6, 4, 5}, {3, 2, 4, 4, 3, 4}};
    static const int kFatigue[3] = {2, 1, 2};
    const int troop = CombatantSlot(s).troopType;
    const int type = troop >= troopFoot && troop <= troopMountedGuns ? troop : troopFoot;
    const int h = ActionRangedClass(s, tactic);
    int m = kMoraleLoss[h][type];
    int f = kFatigue[h];
    if (tactic > 0) m += EffectOf(tactic).moraleDamage;
    if (SideTacticEffect(s) == kEffectWarCry) f += 1;
    if (HasEffect(OfficerOf(s), kEffectFearsomeAura)) m += 1;
    if (HasEffect(OfficerOf(i), kEffectSteadyInSiege)) m /= 2;
    if (HasEffect(OfficerOf(i), kEffectTenacity)) f /= 2;
    // Both values scale by the strike weight, so base fatigue 2 at weight 30 becomes 0 and morale
    // 5 at weight 60 becomes 3.
    m = m * power / 100;
    f = f * power / 100;
    OfficerSlot& slot = CombatantSlot(i);
    // Up to five tries at roughly 10, 20, 30, 40 and 50 percent, moved by effects; the first
    // success takes the current m and stops, each failure shrinks m to 80%: 5, 4, 3, 2, 1.
    for (int n = 0; n < 5; ++n) {
        int chance = n * 10 + 10;
        if (OfficerOrLeaderHas(i, kEffectImmovable)) chance -= 10;
        if (HasEffect(OfficerOf(s), kEffectFierceAssault)) chance += 10;
        if (HasEffect(OfficerOf(i), kEffectCowardice)) chance += 10;
        if (Rand(10000) <= chance * 100) {
            slot.morale -= m;
            break;
        }
        m = m * 80 / 100;
        if (m < 1) break;
    }
    slot.morale = AtLeast(slot.morale, 0);
    // Fatigue is added whatever the morale rolls did, capped at 100.
    slot.fatigue = AtMost(slot.fatigue + f, 100);
}

void ApplyAttackerAfterEffects(int s, int tactic) {
    static const int kThirdClassFatigue[6] = {2, 1, 2, 1, 2, 2};
    OfficerSlot& slot = CombatantSlot(s);
    const int h = ActionRangedClass(s, tactic);
    // Close combat costs 2, ranged 1, and the third class reads a per-troop table, with type ids
    // outside 0..5 using entry 0.
    int f = h == 0 ? 2 : 1;
    if (h == 2) f = kThirdClassFatigue[slot.troopType >= 0 && slot.troopType <= 5 ? slot.troopType : 0];
    if (tactic > 0) f += SkillOf(tactic).fatigue;
    if (SideTacticEffect(s) == kEffectWarCry) f += 3;
    if (WetWeather()) f += 2;
    if (HasEffect(OfficerOf(s), kEffectTenacity)) f /= 2;
    // The striker always tires by at least 1, even after Tenacity halves the total.
    f = AtLeast(f, 1);
    slot.fatigue = AtMost(slot.fatigue + f, 100);
}

// Returns 1 and deducts the cost when the slot holds enough strategy points; returns 0 and deducts
// nothing for a bad unit or slot or too few points.
int PayTacticCost(int unit, int slot, int skill, int leaderDiscount) {
    if (!IsValidBattleUnitId(unit) || slot < 0 || slot >= kUnitOfficers) return 0;
    int cost = SkillOf(skill).cost;
    // Strategy cuts the cost to 80%, truncating: 20 becomes 16.
    if (UnitSlotHasEffect(unit, slot, kEffectStrategy)) cost = cost * 80 / 100;
    if (leaderDiscount == 1) {
        for (int first : {1, kFirstCombatantB}) {
            const int special = first == 1 ? engagementContext.sideTacticA : engagementContext.sideTacticB;
            // A side's first combatant pays half for any tactic other than its side's special
            // tactic, provided the side has one: 16 becomes 8.
            if (combatants[first].unit == unit && combatants[first].slot == slot && special > 0 && skill != special) {
                cost /= 2;
            }
        }
    }
    OfficerSlot& o = battleUnits[unit].slot[slot];
    if (o.strategyPoints < cost) return 0;
    o.strategyPoints -= cost;
    return 1;
}

int RollConfusion(int s, int i, int tactic) {
    const OfficerSlot& sSlot = CombatantSlot(s);
    const OfficerSlot& iSlot = CombatantSlot(i);
    if (iSlot.confusionDays > 0) return 0;
    const EffectDef& e = EffectOf(tactic);
    // Force weighs the striker's valor, training and morale; resist weighs the target's
    // leadership, training and morale, raised by a defensive stance and by Composure.
    int force = OfficerPerson(s).valor + sSlot.training + sSlot.morale / 3;
    if (SideTacticEffect(s) == kEffectWarCry) force += 20;
    if (sSlot.troopType == troopCavalry && combatants[s].order == orderMelee) force += 10;
    if ((sSlot.troopType == troopGuns || sSlot.troopType == troopMountedGuns) && combatants[s].order == orderShooting) {
        force += 20;
    }
    if (SlotHas(s, kEffectCunningPlan)) force += 30;
    int resist = OfficerPerson(i).leadership + iSlot.training + iSlot.morale / 3;
    if (SideTacticEffect(i) == kEffectDefensiveStance) {
        resist += 20;
        if (e.category == categorySecondTactic) resist += 20;
    }
    const bool slotSteady = SlotHas(i, kEffectComposure), leaderSteady = LeaderSlotHas(i, kEffectComposure);
    if (slotSteady) resist += 40;
    if (leaderSteady) resist += 20;
    // The difference is capped at 30 before the tactic's accuracy bonus, which Composure on the
    // slot or the leader reduces and which counts only when positive.
    int x = AtMost(force - resist, 30);
    if (tactic > 0) {
        const int bonus = e.accuracyBonus - (slotSteady ? 20 : 0) - (leaderSteady ? 10 : 0);
        if (bonus > 0) x += bonus;
    }
    // Succeeds on x*5 of 501 rolls: x 30 gives 150 of 501, about 30%; x of 0 or less never
    // succeeds.
    return Rand(501) < x * 5 ? 1 : 0;
}

int RollCriticalStrike(int s, int i, int tactic) {
    const OfficerSlot& sSlot = CombatantSlot(s);
    const OfficerSlot& iSlot = CombatantSlot(i);
    // Example: valor 90, training 80, morale 100 against leadership 70 and training 60 gives 270 -
    // 100 - 130 = 40, capped to 30.
    int x = OfficerPerson(s).valor + sSlot.training + sSlot.morale - 100;
    if (sSlot.fatigue >= 50) x -= sSlot.fatigue;
    x -= OfficerPerson(i).leadership + iSlot.training;
    // Only the stat difference is capped; the effect bonuses after it can raise x above 30.
    x = AtMost(x, 30);
    if (OfficerOrLeaderHas(s, kEffectFierceGeneral)) x += 10;
    if (HasEffect(OfficerOf(s), kEffectCriticalEye)) x += 15;
    // Death Defying at morale 145 or more forces x far above 100, the point from which the roll
    // always succeeds.
    if (OfficerOrLeaderHas(s, kEffectDeathDefying) && sSlot.morale >= 145) x = 9999;
    if (sSlot.soldiers <= 300 && OfficerOrLeaderHas(s, kEffectMatchForThousand)) x += 30;
    const int struckOfficer = OfficerOf(i);
    if (HasEffect(struckOfficer, kEffectCaution)) x -= 10;
    if (HasEffect(struckOfficer, kEffectPrudence)) x -= 10;
    if (HasEffect(struckOfficer, kEffectRecklessness)) x += 10;
    x += SkillOf(tactic).criticalBonus;
    // Succeeds on x*7 of 701 rolls: x 30 gives 210 of 701, about 30%.
    return Rand(701) < x * 7 ? 1 : 0;
}

int TryAllyJoinAttack(int a) {
    EngagementCombatant& actor = combatants[a];
    // No joining happens for an actor that is itself joining, has no live valid target or is an
    // empty slot.
    if (actor.joiningAttack != 0 || !IsValidCombatantId(actor.target) || combatants[actor.target].out != 0 ||
        CombatantSlot(a).officer == 0) {
        return 0;
    }
    // Allies are tried in id order and the first to pass its roll is the only one to join; its id
    // is returned, else 0.
    for (int j = 1; j <= kLastCombatant; ++j) {
        if (j == a || !IsCombatantLive(j) || combatants[j].side != actor.side) continue;
        const OfficerSlot& slot = CombatantSlot(j);
        if (slot.confusionDays > 0) continue;
        int chance;
        // An empty slot joins on morale alone, half of each point above 100; an officer adds
        // affinity toward the actor's officer, 10 at liking 80 plus one per 4 above, to a third of
        // the morale excess.
        if (slot.officer == 0) {
            chance = (slot.morale - 100) / 2;
        } else {
            const int liking = affinity[OfficerOf(a)][OfficerOf(j)];
            // Example: liking 100 and morale 130 give 5+10+10 = 25.
            chance = (liking >= 80 ? (liking - 80) / 4 + 10 : 0) + (slot.morale - 100) / 3;
        }
        // Clamped to 0..50, then First Spear can lift it to 65.
        chance = AtMost(AtLeast(chance, 0), 50);
        if (SlotHas(j, kEffectFirstSpear)) chance += 15;
        if (Rand(100) >= chance) continue;
        EngagementCombatant& ally = combatants[j];
        // Order, tactic and act state are saved so RestoreJoinedAlly can put them back after the
        // joined strike.
        ally.savedOrder = ally.order;
        ally.savedTactic = ally.tactic;
        ally.savedActState = ally.actState;
        ally.joiningAttack = 1;
        ally.tactic = 0;
        ally.actState = 1;
        const bool closeIn = slot.troopType == troopFoot || slot.troopType == troopCavalry;
        // Foot and cavalry join in melee; other troops take their default order.
        ally.order = closeIn ? orderMelee : DefaultCombatOrder(ally.unit, ally.slot, 1);
        return j;
    }
    return 0;
}

// Undoes TryAllyJoinAttack; clearing the saved fields and the flag lets the ally be drawn in again
// later.
void RestoreJoinedAlly(int k) {
    EngagementCombatant& c = combatants[k];
    c.order = c.savedOrder;
    c.tactic = c.savedTactic;
    c.actState = c.savedActState;
    c.savedOrder = 0;
    c.savedTactic = 0;
    c.savedActState = 0;
    c.joiningAttack = 0;
}
