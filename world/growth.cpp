/*
 * Turns the results of a battle's fights into experience for persons, raising a base ability or
 * teaching a skill once a counter passes its threshold. The Award functions read the combatant
 * records and battle units and feed AddAbilityExperience and AddSkillExperience. Both scale each
 * gain randomly through ScaleGain, and a skill that is reached goes to PlaceLearnedSkill.
 * PlaceLearnedSkill fills a free slot of the skill's category or, for a person the player is
 * concerned with, asks through the installed question and chooser which slot to overwrite. Those
 * two callbacks are file state, null until the setters install them.
 */
#include "world/growth.h"

#include <cstdint>

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "world/battle_unit.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/skill_ids.h"
#include "world/world_queries.h"

namespace {

// The last ten person slots (the last temporary ones and the placeholder)
// never grow. The temporary slots before them hold uprising leaders and other
// foes who fight whole battles and may be kept on in a generic slot, so they
// learn like anyone.
const int kFirstUngrowingPerson = 1990;

// Used for a person whose archetype lies outside 0..8.
const int kDefaultThreshold = 150;
const int kArchetypeCount = 9;

// Starting thresholds by Archetype and AbilityKind: a person rises fastest in
// what his kind of life exercises.
const int16_t kArchetypeThresholds[kArchetypeCount][kAbilityCount] = {
    // lead valor intel polit inf  cav  arch guns navy arts stam
    {135, 135, 135, 135, 135, 135, 135, 135, 135, 135, 135},  // all-rounder
    {125, 100, 150, 150, 125, 125, 150, 150, 150, 150, 125},  // warrior
    {100, 150, 125, 150, 125, 150, 125, 125, 150, 150, 150},  // commander
    {150, 150, 100, 90, 150, 150, 150, 150, 150, 150, 150},   // administrator
    {100, 125, 125, 150, 125, 125, 125, 125, 125, 150, 150},  // general
    {150, 125, 150, 150, 150, 150, 150, 150, 150, 100, 100},  // fighter
    {150, 150, 110, 150, 150, 150, 150, 150, 150, 110, 110},  // agent
    {150, 125, 150, 150, 150, 150, 120, 150, 90, 150, 150},   // admiral
    {125, 150, 90, 110, 150, 150, 150, 150, 150, 150, 150},   // strategist
};

const char* const kAbilityWords[kAbilityCount] = {
    "軍采", "武勇", "謀才", "政治", "足軽", "騎馬", "弓兵", "鉄砲", "水軍", "武芸", "体力",
};

const int kGrowthSound = 7;

// Relies on the five troop aptitudes standing together in AbilityKind, infantry through navy, as
// the threshold table's columns show.
bool IsAptitude(int ability) { return ability >= abilityInfantry && ability <= abilityNavy; }

// Stamina runs on a scale of hundreds, aptitudes on a small one and the other abilities up to 150.
int AbilityCap(int ability) {
    if (ability == abilityStamina) return 400;
    return IsAptitude(ability) ? 15 : 150;
}

// The random multiplier and the faster-growth effect, shared by abilities and skills.
int ScaleGain(int person, int amount) {
    // KitRand() % 600 / 100 yields 0..5 and picks one percent. For example, an amount of 10 with
    // Great Talent becomes 15, and at index 5 it becomes 15 * 130 / 100 = 19. Integer division can
    // bring small amounts to zero: 1 * 70 / 100 = 0.
    static const int kPercents[6] = {70, 120, 100, 50, 90, 130};
    if (FindEffectSource(person, kEffectGreatTalent) > 0) amount = amount * 150 / 100;
    return amount * kPercents[KitRand() % 600 / 100] / 100;
}

// While these are null, PlaceLearnedSkill treats a full category as the player declining to erase.
SkillEraseQuestion skillEraseQuestion = nullptr;
SkillEraseChooser skillEraseChooser = nullptr;

bool HoldsSkill(int person, int skill) {
    // Scans all sixteen slots, including secret-art slots 14 and 15 that PlaceLearnedSkill never
    // fills.
    for (int slot = 0; slot < 16; ++slot) {
        if (PersonSkillSlot(personSkills[person], slot) == skill) return true;
    }
    return false;
}

bool IsLearnableSkill(int skill) {
    // Skill 0 marks an empty slot, so it is never learnable.
    return skill > 0 && IsValidSkillId(skill) && skillDefs[skill].difficulty != kUnlearnableDifficulty;
}

// textLine is both source and destination, so the pieces are appended one after another: name,
// middle, the ability or skill word, tail.
void AnnounceGrowth(int person, const char* middle, const char* what, const char* tail) {
    PlaySoundEffect(kGrowthSound, settings.soundEffectsOff);
    ConcatTextLong(textLine, fullNames[person], middle);
    ConcatTextLong(textLine, textLine, what);
    ConcatTextLong(textLine, textLine, tail);
    ShowMarkupMessage(textLine);
}

int OfficerOfSlot(int unit, int slot) {
    // The -1 lets callers pass an empty or invalid record straight on to functions that check the
    // person id.
    if (unit <= 0 || !IsValidBattleUnitId(unit) || !IsValidOfficerSlot(slot)) return -1;
    return battleUnits[unit].slot[slot].officer;
}

// The officer of a combatant, -1 when the record holds none.
int CombatantOfficer(int c) {
    return OfficerOfSlot(combatants[c].unit, combatants[c].slot);
}

// Skill progress for an officer who has no learned skill giving the effect yet.
void SkillUnless(int officer, int skill, int amount, int effect) {
    if (!IsValidPersonId(officer)) return;
    // Uses FindEffectSkill, so the check concerns the effect given by a learned skill, not every
    // source of it.
    if (FindEffectSkill(officer, effect) == 0) AddSkillExperience(officer, skill, amount);
}

}  // namespace

void SetSkillEraseQuestion(SkillEraseQuestion question) { skillEraseQuestion = question; }

void SetSkillEraseChooser(SkillEraseChooser chooser) { skillEraseChooser = chooser; }

bool LearnedSkillSlots(int category, int* first, int* end) {
    switch (category) {
        case categorySpecialSkill: *first = 0; *end = 6; return true;
        case categoryTactic:
        // Both tactic categories share slots 6..10.
        case categorySecondTactic: *first = 6; *end = 11; return true;
        case categorySecretArt: *first = 11; *end = 14; return true;
        default: return false;
    }
}

// For example, slot 8 maps to tactic[2] and slot 13 to secretArt[2].
int32_t& PersonSkillSlot(PersonSkills& s, int slot) {
    if (slot < 6) return s.skill[slot];
    if (slot < 11) return s.tactic[slot - 6];
    return s.secretArt[slot - 11];
}

bool IsGrowthExempt(int person) {
    return person <= 0 || person >= kFirstUngrowingPerson || !IsValidPersonId(person);
}

// For example, a warrior (valor 100) with base valor 80 needs 100 + 160 - 100 = 160. A warrior
// (infantry 125) with aptitude 10 needs 125 + 30 = 155. An all-rounder with stamina 300 needs 135
// + 60 = 195. Higher values make the next rise cost more.
int AbilityRiseThreshold(int person, int ability) {
    const Person& p = persons[person];
    int threshold = p.archetype >= 0 && p.archetype < kArchetypeCount
                        ? kArchetypeThresholds[p.archetype][ability]
                        : kDefaultThreshold;
    const int base = BaseAbility(persons[person], ability);
    if (ability == abilityStamina) return threshold + base - 240;
    if (IsAptitude(ability)) return threshold + 10 * (base - 7);
    return threshold + 2 * base - 100;
}

void AddAbilityExperience(int person, int ability, int amount) {
    if (IsGrowthExempt(person) || ability < 0 || ability >= kAbilityCount) return;
    Person& p = persons[person];
    p.abilityExp[ability] += ScaleGain(person, amount);
    // The threshold is computed from the base value before the rise.
    if (p.abilityExp[ability] < AbilityRiseThreshold(person, ability)) return;
    // Any excess is discarded (140 + 20 against 150 leaves 0, not 10). The counter is emptied even
    // when the cap blocks the rise, so an ability at its cap keeps spending experience.
    p.abilityExp[ability] = 0;
    int32_t& base = BaseAbility(p, ability);
    if (base >= AbilityCap(ability)) return;
    // Stamina rises in steps of five.
    base += ability == abilityStamina ? 5 : 1;
    if (IsPlayerConcerned(person)) {
        AnnounceGrowth(person, "の@n", kAbilityWords[ability], "が上昇しました。/@");
    }
    // Runs whether or not the rise was announced, so the values derived from the base follow it.
    RecomputePersonAbilities(person);
}

void AddSkillExperience(int person, int skill, int amount) {
    if (IsGrowthExempt(person) || !IsLearnableSkill(skill)) return;
    // The gain is drawn whatever he holds; progress towards a skill he holds
    // already would only teach it twice.
    const int gain = ScaleGain(person, amount);
    if (HoldsSkill(person, skill)) return;
    int32_t& progress = skillProgress[person][skill];
    progress += gain;
    // For example, difficulty 5 needs 5 * 20 + 200 = 300 progress.
    if (progress < skillDefs[skill].difficulty * 20 + 200) return;
    // Cleared before placing, so a skill that finds no slot must be earned again from zero.
    progress = 0;
    // The message comes before placement and is shown even if the skill is then lost for want of a
    // slot.
    if (IsPlayerConcerned(person)) {
        AnnounceGrowth(person, "は@n", skillNames[skill], "を習得しました。/@");
    }
    PlaceLearnedSkill(person, skill);
}

void PlaceLearnedSkill(int person, int skill) {
    if (!IsValidPersonId(person) || !IsLearnableSkill(skill)) return;
    int first = 0;
    int end = 0;
    if (!LearnedSkillSlots(skillDefs[skill].category, &first, &end)) return;
    // Checked again because callers may reach this function directly, not only through
    // AddSkillExperience.
    if (HoldsSkill(person, skill)) return;
    PersonSkills& s = personSkills[person];
    // Takes the lowest empty slot of the category.
    for (int slot = first; slot < end; ++slot) {
        if (PersonSkillSlot(s, slot) == 0) {
            PersonSkillSlot(s, slot) = skill;
            return;
        }
    }
    // A person not concerning the player loses the skill when his slots are full.
    if (!IsPlayerConcerned(person)) return;
    // Only an answer of exactly 1 goes on to the chooser.
    if (skillEraseQuestion == nullptr || skillEraseQuestion() != 1) return;
    const int slot = skillEraseChooser != nullptr ? skillEraseChooser(person, skill) : -1;
    // A quit inside the list chooses nothing.
    if (uiState.quitFlag || slot < first || slot >= end) return;
    PersonSkillSlot(s, slot) = skill;
}

int IsPlayerConcerned(int person) {
    // Background wars silence every message, even the player's own.
    if (warState.background == 1) return 0;
    const int player = gameHeader.playerPerson;
    if (person == player) return 1;
    if (!IsValidPersonId(person) || !IsValidPersonId(player)) return 0;
    const Person& p = persons[person];
    // House 0 is never treated as shared.
    const bool playersHouse = p.house > 0 && p.house == persons[player].house;
    // While the player acts, members of his house and his direct subordinates count. In a castle
    // battle, members of his house count.
    if (uiState.actingPerson == player && (playersHouse || p.superior == player)) return 1;
    if (warState.battleCastle > 0 && playersHouse) return 1;
    return 0;
}

void AwardEngagementExperience() {
    // Combatant records run from 1. Index 0 is not used.
    for (int c = 1; c <= kLastCombatant; ++c) {
        const EngagementCombatant& k = combatants[c];
        const int officer = CombatantOfficer(c);
        if (officer < 0) continue;
        // Safe to index here because a valid officer implies a valid unit and slot.
        const int troop = battleUnits[k.unit].slot[k.slot].troopType;
        // A combatant who is out misses the order, troop and terrain gains, but the tactic and
        // leader gains below still apply.
        if (k.out != 1) {
            if (k.order == orderMelee) {
                // Melee weighs valor over leadership (5 to 3), and shooting does the reverse.
                if (troop == troopFoot) SkillUnless(officer, kSkillSpearWall, 3, kEffectSpearWall);
                if (troop == troopCavalry) SkillUnless(officer, kSkillCavalryCharge, 3, kEffectCavalryCharge);
                AddAbilityExperience(officer, abilityLeadership, 3);
                AddAbilityExperience(officer, abilityValor, 5);
            } else if (k.order == orderShooting) {
                if (troop == troopArchers) SkillUnless(officer, kSkillVolley, 3, kEffectVolley);
                if (troop == troopGuns || troop == troopMountedGuns)
                    SkillUnless(officer, kSkillSniping, 3, kEffectSniping);
                AddAbilityExperience(officer, abilityLeadership, 5);
                AddAbilityExperience(officer, abilityValor, 3);
            }
            switch (troop) {
                case troopFoot:
                    AddAbilityExperience(officer, abilityInfantry, 3);
                    SkillUnless(officer, kSkillFootMastery, 2, kEffectFootMastery);
                    break;
                case troopArchers:
                    AddAbilityExperience(officer, abilityArchery, 3);
                    SkillUnless(officer, kSkillArcheryMastery, 2, kEffectArcheryMastery);
                    break;
                case troopCavalry:
                    AddAbilityExperience(officer, abilityCavalry, 3);
                    SkillUnless(officer, kSkillCavalryMastery, 2, kEffectCavalryMastery);
                    break;
                case troopGuns:
                    AddAbilityExperience(officer, abilityGuns, 3);
                    SkillUnless(officer, kSkillGunMastery, 2, kEffectGunMastery);
                    break;
                case troopNaval:
                    AddAbilityExperience(officer, abilityNavy, 3);
                    SkillUnless(officer, kSkillNavalWarfare, 2, kEffectNavalWarfare);
                    break;
                // Mounted guns trains both aptitudes and gives each mastery at half the usual
                // rate.
                case troopMountedGuns:
                    AddAbilityExperience(officer, abilityCavalry, 3);
                    AddAbilityExperience(officer, abilityGuns, 3);
                    SkillUnless(officer, kSkillMountedGuns, 2, kEffectMountedGuns);
                    SkillUnless(officer, kSkillCavalryMastery, 1, kEffectCavalryMastery);
                    SkillUnless(officer, kSkillGunMastery, 1, kEffectGunMastery);
                    break;
                default: break;
            }
            // Naval 0 trains field craft and 2 trains swimming. Other values train neither.
            if (engagementContext.naval == 0) SkillUnless(officer, kSkillFieldCraft, 2, kEffectFieldCraft);
            if (engagementContext.naval == 2) SkillUnless(officer, kSkillSwimming, 2, kEffectSwimming);
        }
        if (k.order == orderTactic) SkillUnless(officer, kSkillTactician, 2, kEffectTactician);
        // Slot 0 is the unit's leader. Records below kFirstCombatantB belong to side A.
        if (k.slot == 0) {
            const int tactic =
                c < kFirstCombatantB ? engagementContext.sideTacticA : engagementContext.sideTacticB;
            if (tactic == kSkillWarCry) SkillUnless(officer, kSkillWheelAttack, 3, kEffectWheelAttack);
            if (tactic == kSkillDefensiveRing) SkillUnless(officer, kSkillMassCharge, 3, kEffectMassCharge);
            if (tactic == kSkillFirstStrike) SkillUnless(officer, kSkillWaveAttack, 3, kEffectWaveAttack);
            if (tactic > 0) {
                SkillUnless(officer, kSkillCommand, 2, kEffectCommand);
                SkillUnless(officer, kSkillStrategy, 2, kEffectStrategy);
            }
        }
    }
}

void AwardSkillUseExperience() {
    // The first record of each side names the unit whose five officer slots are rewarded.
    const int acting = combatants[1].unit;
    const int target = combatants[kFirstCombatantB].unit;
    for (int slot = 0; slot < 5; ++slot) {
        const int officer = OfficerOfSlot(acting, slot);
        SkillUnless(officer, kSkillCastleAssault, 3, kEffectCastleAssault);
        SkillUnless(officer, kSkillSiegeCraft, 2, kEffectSiegeCraft);
    }
    for (int slot = 0; slot < 5; ++slot) {
        const int officer = OfficerOfSlot(target, slot);
        SkillUnless(officer, kSkillSiegeDefence, 2, kEffectSiegeDefence);
        SkillUnless(officer, kSkillMendWalls, 2, kEffectMendWalls);
    }
}

void AwardTacticExperience() {
    // Only the attacking unit's leader learns.
    const int leader = OfficerOfSlot(engagementContext.attackerUnit, 0);
    if (!IsValidPersonId(leader)) return;
    const int tactic = engagementContext.skill;
    // Uses FindEffectSource, unlike SkillUnless, so any source of the encourage effect stops this
    // gain.
    if ((tactic == kSkillRally || tactic == kSkillCalming) &&
        FindEffectSource(leader, kEffectEncourage) == 0) {
        AddSkillExperience(leader, kSkillEncourage, 4);
    }
    SkillUnless(leader, kSkillStrategy, 2, kEffectStrategy);
}

void AwardDuelExperience() {
    for (int f = 1; f <= kLastCombatant; ++f) {
        EngagementCombatant& k = combatants[f];
        if (k.person <= 0 || !IsValidPersonId(k.person)) continue;
        // The halving writes back into the record, so running this twice on one duel halves the
        // gains again.
        if (k.hp <= 0) {
            k.expFromHits /= 2;
            k.expFromBeingHit /= 2;
        }
        AddAbilityExperience(k.person, abilityMartialArts, k.expFromHits);
        AddAbilityExperience(k.person, abilityStamina, k.expFromBeingHit);
        for (int o = 1; o <= kLastCombatant; ++o) {
            const int other = combatants[o].person;
            if (other <= 0 || !IsValidPersonId(other)) continue;
            // Every pair on opposite sides is visited from both ends, so each fighter may learn
            // from each opponent.
            if (combatants[o].partySide != k.partySide) LearnFromOpponent(f, o);
        }
    }
}

void LearnFromOpponent(int fighter, int opponent) {
    if (!IsValidCombatantId(fighter) || !IsValidCombatantId(opponent)) return;
    const EngagementCombatant& f = combatants[fighter];
    const int me = f.person;
    const int them = combatants[opponent].person;
    if (!IsValidPersonId(me) || !IsValidPersonId(them) || f.hp <= 0) return;
    // The opponent may be at most 50 weaker. For example, against a fighter at 120, an opponent at
    // 69 teaches nothing and one at 70 does.
    if (persons[them].martialArts < persons[me].martialArts - 50) return;
    auto has = [](int person, int effect) { return FindEffectSource(person, effect) > 0; };
    int factor = 100;
    if (has(them, kEffectGrandMastery))
        factor = 300;
    else if (has(them, kEffectMastery))
        factor = 200;
    else if (has(them, kEffectSwordsmanship))
        factor = 150;
    // For example, an opponent at 85 with Mastery gives 85 / 10 = 8, then 8 * 200 / 100 = 16. The
    // floor of 2 applies before the factor.
    int amount = persons[them].martialArts / 10;
    if (amount < 2) amount = 2;
    amount = amount * factor / 100;
    const bool theyTeach =
        has(them, kEffectSwordsmanship) || has(them, kEffectMastery) || has(them, kEffectGrandMastery);
    // Swordsmanship is learned from anyone. Mastery needs an opponent holding one of the three
    // effects. Grand Mastery gets half the amount and needs an opponent holding Mastery or above.
    if (!has(me, kEffectSwordsmanship)) AddSkillExperience(me, kSkillSwordsmanship, amount);
    if (has(me, kEffectSwordsmanship) && !has(me, kEffectMastery) && theyTeach)
        AddSkillExperience(me, kSkillMastery, amount);
    if (has(me, kEffectMastery) && !has(me, kEffectGrandMastery)) {
        amount /= 2;
        if (has(them, kEffectMastery) || has(them, kEffectGrandMastery))
            AddSkillExperience(me, kSkillGrandMastery, amount);
    }
    // A fixed 5, unaffected by the opponent's factor.
    if (!has(me, kEffectStrongStrike)) AddSkillExperience(me, kSkillStrongStrike, 5);
}
