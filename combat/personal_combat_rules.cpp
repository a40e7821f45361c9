/*
 * Implements the rules of personal combat: who is present or standing, which secret arts a fighter
 * can use, the hit roll, damage, healing, defending, and the computer side's choice of action. All
 * of it reads and writes the shared combatants, persons, personItems and sceneObjects tables. A
 * blow's visible results, such as numbers, marks, knock-outs, counters and dodges, are queued as
 * scene records for the effect handlers to play. ChoosePersonalCombatAiAction picks a target and
 * mode, then ChoosePersonalCombatAiArt refills the file's artRows buffer through ListSecretArts
 * before choosing, and either one finishes by calling QueuePersonalCombatAction.
 */
#include <cstring>

#include "combat/effect_kinds.h"
#include "combat/personal_combat.h"
#include "kit/kit.h"
#include "shell/int_math.h"
#include "shell/ui_state.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/granted_arts.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/scene_object.h"
#include "world/skill_ids.h"

namespace {

// Slots 1 to 10 hold the fighters, 1 to 5 on side 0 and 6 to 10 on side 1; kSpiritCap limits the
// spirit gained by defending.
const int kFirstSlot = 1;
const int kLastSlot = 10;
const int kFirstOpponentSlot = 6;
const int kSpiritCap = 250;

// An invalid id falls back to entry 0, so callers always get a reference, but writes through a bad
// id land on combatants[0].
EngagementCombatant& Slot(int k) { return combatants[IsValidCombatantId(k) ? k : 0]; }

// Returns 0 for an absent slot, so MartialArts and other lookups then read person 0.
int PersonOf(int k) { return IsPersonalCombatantPresent(k) ? combatants[k].person : 0; }

int MartialArts(int k) { return persons[PersonOf(k)].martialArts; }

// The art's main effect, 0 for a plain attack or an id outside the tables.
int ArtEffect(int skill) {
    if (skill <= 0 || !IsValidSkillId(skill)) return 0;
    const int e = skillDefs[skill].effect1;
    return IsValidEffectId(e) ? e : 0;
}

int ArtCost(int skill) { return IsValidSkillId(skill) && skill > 0 ? skillDefs[skill].cost : 0; }

// Slot 3 gives side 0 and slot 7 gives side 1.
int SideOf(int k) { return k >= kFirstOpponentSlot ? 1 : 0; }

int Sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The best grade among the carried items of one kind, -1 when none.
int BestItemGrade(int person, int kind) {
    int best = -1;
    for (int i = 0; i < 5; ++i) {
        const int item = personItems[person].held[i];
        if (item <= 0 || !IsValidItemId(item)) continue;
        if (itemDefs[item].kind == kind && itemDefs[item].grade > best) best = itemDefs[item].grade;
    }
    return best;
}

// Returns kNoSceneObject when no record is free, and every caller checks for that before filling
// fields.
int QueueRecord(int kind, int layer) {
    const int id = AllocSceneObject(0);
    if (id == kNoSceneObject) return kNoSceneObject;
    sceneObjects[id].kind = kind;
    sceneObjects[id].layer = layer;
    return id;
}

// The counter-attack or dodge the defender answers a plain attack with.
void QueueAnswer(int kind, int defender, int attacker, int skill) {
    const int id = QueueRecord(kind, layerControl);
    if (id == kNoSceneObject) return;
    sceneObjects[id].owner = defender;
    sceneObjects[id].target = attacker;
    sceneObjects[id].mirrored = combatants[defender].mirrored;
    sceneObjects[id].endPattern = skill;
}

// Experience for a blow by someone stronger, little for one by someone weaker.
void AddExperience(int32_t& pool, int gain, int diff, int floorDiff) {
    if (diff < floorDiff) return;
    pool += gain < 1 ? 1 : gain;
}

// Ranks item arts against the chosen art in ChoosePersonalCombatAiArt.
int ArtValue(int e) { return effectDefs[e].power + effectDefs[e].percent; }

// Whether a striking art is worth aiming at the target in the mode.
bool StrikingArtFits(int e, int target, int mode, int opponents) {
    const EffectDef& d = effectDefs[e];
    if (d.power == 0 || d.targetSide != 0) return false;
    if (mode == personalAiSweep && d.targetMode == 0) return false;
    const EngagementCombatant& t = Slot(target);
    if (e == kEffectBlinding && t.accuracyMod < 0) return false;
    if (e == kEffectArmourBreak && t.defenceMod < 0) return false;
    if (e == kEffectSpiritDrain && t.spirit < 20) return false;
    const bool needsCrowd = e == kEffectWhirlwind || e == kEffectScatteredBlossoms ||
                            e == kEffectFirePotBurst || e == kEffectSweepingCut || e == kEffectRainOfBlows ||
                            e == kEffectShurikenFlurry;
    return !(needsCrowd && opponents < 2);
}

// An item's art is weighed without the spirit and crowd tests of the arts.
bool StrikingItemFits(int e, int target) {
    const EffectDef& d = effectDefs[e];
    if (d.power == 0 || d.targetSide != 0) return false;
    const EngagementCombatant& t = Slot(target);
    return !(e == kEffectBlinding && t.accuracyMod < 0) && !(e == kEffectArmourBreak && t.defenceMod < 0);
}

// Whether a support art answers the mode for the target.
bool SupportArtFits(int e, int target, int mode) {
    const EngagementCombatant& t = Slot(target);
    switch (mode) {
        case personalAiHeal: return e == kEffectHeal;
        case personalAiBoost:
            return (e == kEffectAttackBoost && t.attackMod <= 0) ||
                   (e == kEffectDefenceBoost && t.defenceMod <= 0) ||
                   (e == kEffectAccuracyBoost && t.accuracyMod <= 0) ||
                   (e == kEffectEvasionBoost && t.evasionMod <= 0);
        case personalAiSpirit: return e == kEffectSpiritGift;
        default: return false;
    }
}

// Scratch rows overwritten by every ListSecretArts call made in ChoosePersonalCombatAiArt.
PersonalCombatRow artRows[kPersonalCombatArtRows];

}  // namespace

// Requires a slot from 1 to 10 and a person id from 1 to 1999 that also passes IsValidPersonId.
int IsPersonalCombatantPresent(int k) {
    if (k < kFirstSlot || k > kLastSlot) return 0;
    const int p = combatants[k].person;
    return p >= 1 && p <= 1999 && IsValidPersonId(p) ? 1 : 0;
}

int IsPersonalCombatantStanding(int k) { return IsPersonalCombatantPresent(k) && combatants[k].hp > 0 ? 1 : 0; }

int PersonalCombatantHasEffect(int k, int effect) {
    const int p = PersonOf(k);
    return p > 0 && FindEffectSource(p, effect) > 0 ? 1 : 0;
}

int CountStandingOpponents(int k) {
    int n = 0;
    for (int s = kFirstSlot; s <= kLastSlot; ++s) {
        if (SideOf(s) != SideOf(k) && IsPersonalCombatantStanding(s)) ++n;
    }
    return n;
}

// Clears the rows first, then adds each of the five learned arts whose effect belongs to the
// secret-art category, then the second id of each kGrantedArts pair whose first effect the person
// holds. It marks as disabled every row whose cost exceeds the fighter's current spirit, and it
// returns the last-page constant, not the row count.
int ListSecretArts(int actor, PersonalCombatRow* rows) {
    std::memset(rows, 0, sizeof(PersonalCombatRow) * kPersonalCombatArtRows);
    const int p = PersonOf(actor);
    int n = 0;
    if (p > 0) {
        for (int i = 0; i < 5; ++i) {
            const int art = personSkills[p].secretArt[i];
            const int e = ArtEffect(art);
            if (e > 0 && effectDefs[e].category == categorySecretArt) rows[n++].art = art;
        }
        for (const auto& g : kGrantedArts) {
            if (FindEffectSource(p, g[0]) > 0) rows[n++].art = g[1];
        }
    }
    for (int r = 0; r < n; ++r) rows[r].disabled = ArtCost(rows[r].art) > Slot(actor).spirit ? 1 : 0;
    return kPersonalCombatArtLastPage;
}

// For example, aMa 70 against dMa 60 with no effects gives hit 150 and evasion 60, so chance is 90
// and the final roll succeeds when KitRand()%1000 < 900. A chance of 100 or more always hits.
int RollPersonalCombatHit(int attacker, int defender, int skill) {
    EngagementCombatant& a = Slot(attacker);
    EngagementCombatant& d = Slot(defender);
    const int aMa = MartialArts(attacker), dMa = MartialArts(defender);
    const int e = ArtEffect(skill);
    int hit = aMa + 80;
    if (skill > 0) hit += effectDefs[e].accuracyBonus;
    if (PersonalCombatantHasEffect(attacker, kEffectMastery)) hit += 15;
    if (PersonalCombatantHasEffect(attacker, kEffectGrandMastery)) hit += 30;
    if (PersonalCombatantHasEffect(attacker, kEffectSwordsmanship)) hit += 10;
    if (PersonalCombatantHasEffect(attacker, kEffectSharpAim)) hit += 15;
    hit += a.accuracyMod > 0 ? 25 : a.accuracyMod < 0 ? -30 : 0;
    int evasion = dMa;
    if (PersonalCombatantHasEffect(defender, kEffectMastery)) evasion += 15;
    if (PersonalCombatantHasEffect(defender, kEffectGrandMastery)) evasion += 30;
    if (PersonalCombatantHasEffect(defender, kEffectSwordsmanship)) evasion += 10;
    if (PersonalCombatantHasEffect(defender, kEffectLightStep)) evasion += 15;
    evasion += d.evasionMod > 0 ? 25 : d.evasionMod < 0 ? -50 : 0;
    int chance = hit - evasion;
    // The floor keeps any blow that reaches the final roll at a hit chance of at least 20 percent.
    if (chance < 20) chance = 20;
    // Experience is awarded before the roll, so it is given even on a miss, and only when the
    // defender is at most 20 weaker.
    AddExperience(a.expFromHits, dMa - aMa + 5, dMa - aMa, -20);
    // Only a plain attack can be answered. A counter or dodge queues its answer record and returns
    // 0, so the blow counts as a miss.
    if (skill == 0) {
        if (PersonalCombatantHasEffect(defender, kEffectCounter) && d.spirit >= 5) {
            // With dMa 60 and aMa 70 the value 0 clamps to 5, so the counter fires on 5 of 101
            // rolls and costs the defender 5 spirit.
            const int c = Clamp(dMa - aMa + 10, 5, 50);
            if (KitRand() % 101 < c) {
                QueueAnswer(effectCounterArt, defender, attacker, kSkillCounterArt);
                d.spirit -= 5;
                return 0;
            }
        }
        if (PersonalCombatantHasEffect(defender, kEffectDodge)) {
            const int c = Clamp(dMa - aMa + 30, 20, 60);
            if (KitRand() % 101 < c) {
                QueueAnswer(effectDodgeArt, defender, attacker, kSkillDodgeArt);
                return 0;
            }
        }
    }
    return KitRand() % 1000 < chance * 10 ? 1 : 0;
}

// For example, aMa 70 with no weapon gives attack 130, and dMa 60 wearing grade 2 armour gives
// defence 73, so damage is 57 before the 95 to 105 percent roll.
void ApplyPersonalCombatDamage(int attacker, int defender, int skill) {
    EngagementCombatant& a = Slot(attacker);
    EngagementCombatant& d = Slot(defender);
    const int ap = PersonOf(attacker), dp = PersonOf(defender);
    const int aMa = MartialArts(attacker), dMa = MartialArts(defender);
    const int e = ArtEffect(skill);
    int attack = aMa + 60;
    const int weapon = BestItemGrade(ap, itemWeapon);
    if (weapon >= 0) attack += weapon * 4 + 5;
    if (skill > 0) attack += effectDefs[e].power;
    if (PersonalCombatantHasEffect(attacker, kEffectMastery)) attack += 30;
    if (PersonalCombatantHasEffect(attacker, kEffectGrandMastery)) attack += 40;
    if (PersonalCombatantHasEffect(attacker, kEffectSwordsmanship)) attack += 20;
    if (PersonalCombatantHasEffect(attacker, kEffectHardBlow)) attack += 20;
    attack += 30 * Sign(a.attackMod);
    int defence = dMa;
    const int armour = BestItemGrade(dp, itemArmour);
    if (armour >= 0) defence += armour * 4 + 5;
    if (PersonalCombatantHasEffect(defender, kEffectMastery)) defence += 30;
    if (PersonalCombatantHasEffect(defender, kEffectGrandMastery)) defence += 40;
    if (PersonalCombatantHasEffect(defender, kEffectSwordsmanship)) defence += 20;
    if (PersonalCombatantHasEffect(defender, kEffectToughHide)) defence += 20;
    defence += 30 * Sign(d.defenceMod);
    // An art's percent ignores that share of defence, so percent 30 turns defence 73 into 51.
    if (skill > 0) defence = defence * (100 - effectDefs[e].percent) / 100;

    // The critical chance in percent is aMa - dMa plus the art's moraleDamage, capped at 50 before
    // Critical Eye adds 20. A negative value never crits.
    int c = aMa - dMa;
    if (skill > 0) c += effectDefs[e].moraleDamage;
    if (c > 50) c = 50;
    if (PersonalCombatantHasEffect(attacker, kEffectCriticalEye)) c += 20;
    bool critical = KitRand() % 300 < c * 3;

    // Only an attacker with the Assassin effect can land a fatal blow. Caution and Prudence on the
    // defender each divide the chance, Recklessness raises it, and Mastery, Grand Mastery or an
    // elite fighter rule it out.
    int f = 0;
    if (PersonalCombatantHasEffect(attacker, kEffectAssassin)) f = (aMa - dMa) / 4 + 10;
    if (PersonalCombatantHasEffect(defender, kEffectCaution)) f /= 3;
    if (PersonalCombatantHasEffect(defender, kEffectPrudence)) f /= 3;
    if (PersonalCombatantHasEffect(defender, kEffectRecklessness)) f = f * 125 / 100;
    if (PersonalCombatantHasEffect(defender, kEffectMastery) ||
        PersonalCombatantHasEffect(defender, kEffectGrandMastery) || persons[dp].eliteFighter > 0) {
        f = 0;
    }
    const bool fatal = KitRand() % 400 < f * 4;
    if (fatal) {
        // The huge attack pushes the damage to the 9999 cap, and a fatal blow never also counts as
        // critical.
        attack = 99999;
        critical = false;
    }
    int damage = attack - defence;
    if (skill == kSkillCounterArt) damage /= 2;
    // Order 2, which DefendPersonalCombatant sets, halves the damage taken.
    if (d.order == 2) damage /= 2;
    damage = damage * (KitRand() % 11 + 95) / 100;
    // The floor of 10 applies after the random spread and before the critical bonus, so a critical
    // blow does at least 12.
    if (damage < 10) damage = 10;
    if (critical) damage = damage * 120 / 100;
    if (damage > 9999) damage = 9999;
    d.hp -= damage;
    if (d.hp < 0) d.hp = 0;

    // A fatal blow shows only its mark on the back layer, with no damage number.
    if (!fatal) {
        const int number = QueueRecord(effectDamageNumber, layerFront);
        if (number != kNoSceneObject) {
            sceneObjects[number].target = defender;
            sceneObjects[number].param = damage;
        }
        if (critical) {
            const int mark = QueueRecord(effectPersonalCriticalMark, layerFront);
            if (mark != kNoSceneObject) sceneObjects[mark].target = defender;
        }
    } else {
        const int mark = QueueRecord(effectFatalBlowMark, layerBack);
        if (mark != kNoSceneObject) sceneObjects[mark].target = defender;
    }
    AddExperience(d.expFromBeingHit, aMa - dMa + 5, aMa - dMa, -50);
    // Every blow that leaves him down knocks him out, a later one on the
    // fallen too (a second strike of the same art, a target that fell first).
    if (dp > 0 && d.hp <= 0) {
        const int ko = QueueRecord(effectKnockOut, layerControl);
        if (ko != kNoSceneObject) {
            sceneObjects[ko].owner = defender;
            // The knock-out record starts at frame -10 instead of 0.
            sceneObjects[ko].frame = -10;
        }
        // The attacker earns more for downing a stronger fighter. With dMa 60 and aMa 70, the gain
        // is -10, which is raised to 1.
        AddExperience(a.expFromHits, 2 * (dMa - aMa) + 10, dMa - aMa, -50);
    }
}

void ApplyPersonalCombatHeal(int actor, int target, int skill) {
    EngagementCombatant& t = Slot(target);
    const int e = ArtEffect(skill);
    const int difficulty = IsValidSkillId(skill) && skill > 0 ? skillDefs[skill].difficulty : 0;
    // Difficulty 5 with power 30 gives 110, and Medicine adds 40 more.
    int heal = (difficulty - 3) * 40 + effectDefs[e].power;
    if (PersonalCombatantHasEffect(actor, kEffectMedicine)) heal += 40;
    // A weak art on a low difficulty still never takes HP away.
    if (heal < 0) heal = 0;
    heal = heal * (KitRand() % 11 + 95) / 100;
    const int cap = persons[PersonOf(target)].stamina;
    // Healing stops at the target's stamina, and HP already at or above stamina is left unchanged.
    // The number shown is still the rolled heal.
    if (t.hp < cap) t.hp = t.hp + heal > cap ? cap : t.hp + heal;
    const int number = QueueRecord(effectDamageNumber, layerFront);
    if (number != kNoSceneObject) {
        sceneObjects[number].target = target;
        sceneObjects[number].param = heal;
        // param2 of 1 sets this number apart from damage numbers, which leave it unset.
        sceneObjects[number].param2 = 1;
    }
}

void DefendPersonalCombatant(int actor) {
    EngagementCombatant& a = Slot(actor);
    a.spirit += 10;
    if (PersonalCombatantHasEffect(actor, kEffectCalm)) a.spirit += 10;
    if (a.spirit > kSpiritCap) a.spirit = kSpiritCap;
    // Order 2 halves the next damage in ApplyPersonalCombatDamage.
    a.order = 2;
}

// Tries, in order, to rest, to restore spirit to allies below 50, to heal allies at or below half
// stamina, and to boost allies on 30 percent rolls. After that it picks a target and chooses
// between a plain attack and an art.
void ChoosePersonalCombatAiAction(int actor) {
    EngagementCombatant& a = Slot(actor);
    const int side = SideOf(actor);
    bool rest = false;
    // The protected person rests on about half the rolls.
    if (engagementContext.protectedPerson == actor && KitRand() % 101 >= 50) rest = true;
    // The low-spirit roll is made whatever the client's roll gave.
    if (a.spirit < 30 && gameHeader.difficulty > 0 && KitRand() % 101 >= 50 &&
        PersonalCombatantHasEffect(actor, kEffectCalm)) {
        rest = true;
    }
    if (rest) {
        DefendPersonalCombatant(actor);
        return;
    }
    for (int s = kFirstSlot; s <= kLastSlot; ++s) {
        if (SideOf(s) != side || !IsPersonalCombatantStanding(s) || combatants[s].spirit >= 50) continue;
        if (ChoosePersonalCombatAiArt(actor, s, personalAiSpirit)) return;
    }
    for (int s = kFirstSlot; s <= kLastSlot; ++s) {
        if (SideOf(s) != side || !IsPersonalCombatantStanding(s)) continue;
        if (combatants[s].hp > persons[combatants[s].person].stamina / 2) continue;
        if (ChoosePersonalCombatAiArt(actor, s, personalAiHeal)) return;
    }
    for (int s = kFirstSlot; s <= kLastSlot; ++s) {
        if (SideOf(s) != side || !IsPersonalCombatantStanding(s)) continue;
        if (KitRand() % 1000 <= 300 && ChoosePersonalCombatAiArt(actor, s, personalAiBoost)) return;
    }
    int target = 0;
    const int guarded = engagementContext.protectedPerson;
    // r runs from 0 to 3, so side 0 aims at slots 6 to 9 and side 1 at slots 1 to 4, with the
    // protected person taking about half of side 1's picks. After 100 failed tries, the scan below
    // takes the first standing enemy in any slot.
    for (int tries = 0; tries < 100 && target == 0; ++tries) {
        const int r = KitRand() % 400 / 100;
        int t = side == 0 ? kFirstOpponentSlot + r : kFirstSlot + r;
        if (side == 1 && guarded > 0 && IsPersonalCombatantStanding(guarded) && KitRand() % 1000 > 500) t = guarded;
        if (IsPersonalCombatantStanding(t) && SideOf(t) != side) target = t;
    }
    for (int s = kFirstSlot; s <= kLastSlot && target == 0; ++s) {
        if (IsPersonalCombatantStanding(s) && SideOf(s) != side) target = s;
    }
    if (target == 0) return;
    // A plain attack is made when KitRand()%5000 exceeds the threshold. At difficulty 0 that is
    // about 60 percent of turns, and slots 1 to 4 use 3500, about 30 percent. A fighter with 100
    // or more spirit never makes a plain attack here.
    int threshold = gameHeader.difficulty <= 0 ? 2000 : gameHeader.difficulty == 1 ? 3500 : 4500;
    if (actor <= 4) threshold = 3500;
    if (a.spirit >= 100) threshold = 9999;
    if (KitRand() % 5000 > threshold) {
        a.target = target;
        QueuePersonalCombatAction(actor, 0, 0);
        return;
    }
    // Sweep mode is used whenever more than one opponent stands.
    ChoosePersonalCombatAiArt(actor, target, CountStandingOpponents(actor) == 1 ? personalAiAttack : personalAiSweep);
}

// Returns 1 once an action is queued. Support modes return 0 when neither an art nor an item fits,
// but striking modes always queue something.
int ChoosePersonalCombatAiArt(int actor, int target, int mode) {
    EngagementCombatant& a = Slot(actor);
    const int opponents = CountStandingOpponents(actor);
    const bool striking = mode == personalAiAttack || mode == personalAiSweep;
    int art = 0, value = 0;
    bool taken = false;
    ListSecretArts(actor, artRows);
    for (int r = 0; r < kPersonalCombatArtRows && artRows[r].art > 0; ++r) {
        const int skill = artRows[r].art;
        if (a.spirit < ArtCost(skill)) continue;
        const int e = ArtEffect(skill);
        if (e == 0) continue;
        if (striking) {
            if (!StrikingArtFits(e, target, mode, opponents)) continue;
            // After the first fitting art, each later one replaces it on 101 of 200 rolls, so the
            // pick among fitting arts is random, not the strongest.
            if (!taken || KitRand() % 200 <= 100) {
                art = skill;
                value = ArtValue(e);
                taken = true;
            }
        } else if (SupportArtFits(e, target, mode)) {
            art = skill;
            taken = true;
            break;
        }
    }
    if (!striking && taken) {
        a.target = target;
        QueuePersonalCombatAction(actor, art, 0);
        return 1;
    }
    // Sweep mode never considers items.
    if (mode != personalAiSweep) {
        const int p = PersonOf(actor);
        int itemSlot = -1;
        for (int i = 0; i < 5 && p > 0; ++i) {
            const int item = personItems[p].held[i];
            if (item <= 0 || !IsValidItemId(item)) continue;
            const int skill = itemDefs[item].secretArt;
            const int e = ArtEffect(skill);
            if (e == 0) continue;
            if (mode == personalAiAttack) {
                if (!StrikingItemFits(e, target)) continue;
                // An item replaces a chosen art only when its ArtValue is strictly higher.
                if (!taken || ArtValue(e) > value) {
                    art = skill;
                    value = ArtValue(e);
                    taken = true;
                    itemSlot = i;
                }
            } else if (SupportArtFits(e, target, mode)) {
                art = skill;
                itemSlot = i;
                break;
            }
        }
        if (itemSlot >= 0) {
            a.target = target;
            QueuePersonalCombatAction(actor, art, 1);
            // The used item is removed from its held slot once its action is queued with the item
            // flag.
            personItems[p].held[itemSlot] = 0;
            return 1;
        }
    }
    if (!striking) return 0;
    // With no fitting art, art stays 0 and the queued action is a plain attack.
    a.target = target;
    QueuePersonalCombatAction(actor, art, 0);
    return 1;
}
