// Effect lookups: the rules ask whether a person has an effect by its number,
// never for a particular skill. A learned skill, tactic or secret art grants
// the effects of its SkillDef, a held item the effect of its ItemDef.
#pragma once

// Stands for "a held item gives the effect" wherever a skill id is returned.
const int kItemEffectSource = 299;

// effect_lookup.cpp
// The first learned skill (in slot order, within the slots of the effect's
// category) that gives the effect; else kItemEffectSource when one of the
// eight held items gives it; else 0. The nameless officer has no effects.
int FindEffectSource(int person, int effect);
// Whether the person has the effect from a skill or a held item
// (FindEffectSource finds a source); never for the nameless officer.
bool HasEffect(int person, int effect);
// The first learned skill that gives the effect, 0 when none; items do not count.
int FindEffectSkill(int person, int effect);
// 1 when the officer of the unit's slot or one of his two staff officers has the effect.
int UnitSlotHasEffect(int unit, int slot, int effect);
// 1 when one of the person's 20 skill words holds the skill or a held item teaches it.
int HasSkill(int person, int skill);
// 1 when one of the person's five carried items is of the ItemKind.
int HasItemOfKind(int person, int kind);
