// The signs of a fight over the scene: the soldiers a strike cost, rising
// over the struck troops, and the name of the tactic being used.
#pragma once

#include "world/scene_object.h"

// --- combat_marks.cpp --------------------------------------------------------
// Kind 31, 20 frames from its last restart: param, the loss, rises in a
// fading red from the struck combatant (target); when further strikes of the
// action raise his shownDamage the number starts again with the new total.
// A start below 0 shows it that much later.
void RunEffectDamageNumber(SceneObject& number);
// Kind 59, 40 frames: the name of the skill in a window centred at the top
// (lower down in personal combat).
void RunEffectTacticBanner(SceneObject& banner);
// Kind 29, 3 frames: a flash over a combatant (target) struck by a critical blow.
void RunEffectCriticalMark(SceneObject& mark);
// Kind 30, 3 frames: swirls of changing colours over a combatant (target)
// thrown into confusion.
void RunEffectConfusionMark(SceneObject& mark);
// Kind 57, 25 frames: the troops of owner knock an attack aside; he counts
// as acting until it has played. A second block on him while one plays is
// dropped.
void RunEffectLuckyBlockMark(SceneObject& mark);
// Kind 58, 10 frames: a missile knocked away, flying off.
void RunEffectKind58(SceneObject& missile);
