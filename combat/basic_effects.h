// The plain attack of an engagement as a scene timeline, and the launch and
// impact kinds its figures play by the acting officer's troops.
#pragma once

#include "world/scene_object.h"

// --- basic_effects.cpp -------------------------------------------------------
// Kind 2, 35 frames: the officer rears up at frame 0, the blow lands at
// frame 15 (the combat rules strike, the struck figures flinch), the
// knocked-down figures fall at 20, and at 30 the officer is done and an ally
// may join in. A start below 0 is a delay.
void RunEffectBasicAttack(SceneObject& attack);
// The kind each figure of the officer in the slot plays when it attacks, and
// the kind drawn on the struck troops, by his troop type and by melee
// (ranged 0) or ranged (1 or 2).
int PickLaunchKind(int unit, int slot, int ranged);
int PickImpactKind(int unit, int slot, int ranged);
// After an attack that may draw allies: the ally that joins (TryAllyJoinAttack)
// cries out and strikes the same target with a plain attack 8 frames later;
// with no room in the pool his strike lands at once. Returns the ally, 0 none.
int QueueAllyJoinAttack(int actor);
