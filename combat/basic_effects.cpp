#include "combat/basic_effects.h"

#include "combat/effect_blocks.h"
#include "combat/effect_engine.h"
#include "combat/effect_kinds.h"
#include "combat/engagement.h"
#include "combat/figures.h"
#include "combat/scene_camera.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "world/battle_unit.h"
#include "world/engagement_records.h"

namespace {

const int kAttackFrames = 35;
const int kImpactFrame = 15;
const int kFallFrame = 20;
const int kDoneFrame = 30;
const int kRearPose = 12;
const int kStrikePose = 8;
const int kStrikeSound = 3;
const int kHoovesSound = 0;
const int kJoinDelay = 8;

struct TroopEffects {
    int launchMelee, launchRanged, impactMelee, impactRanged;
};

// By troop type: foot, archers, cavalry, guns, naval, mounted guns.
const TroopEffects kTroopEffects[] = {
    {effectMeleeStrike, effectMeleeStrike, effectThrustFlash, effectImpactSpray},
    {effectFigureSwing, effectArcherShot, effectImpactSpray, effectArrowImpact},
    {effectMeleeStrike, effectMeleeStrike, effectThrustFlash, effectImpactSpray},
    {effectFigureSwing, effectGunShot, effectImpactSpray, effectShotBurst},
    {effectNavalLunge, effectArcherShot, effectImpactSpray, effectArrowImpact},
    {effectMeleeStrike, effectGunShot, effectThrustFlash, effectShotBurst},
};
const TroopEffects kOtherTroops = {effectFigureSwing, effectFigureSwing, effectImpactSpray, effectImpactSpray};
const int kTroopTypes = sizeof kTroopEffects / sizeof kTroopEffects[0];

const TroopEffects& EffectsOf(int unit, int slot) {
    if (!IsValidBattleUnitId(unit) || slot < 0 || slot >= kUnitOfficers) return kOtherTroops;
    const int type = battleUnits[unit].slot[slot].troopType;
    return type >= 0 && type < kTroopTypes ? kTroopEffects[type] : kOtherTroops;
}

// Ranged classes 1 and 2 both shoot; anything else closes in.
bool Shoots(int ranged) { return ranged == 1 || ranged == 2; }

void PlaySound(int sound) { PlaySoundEffect(sound, settings.soundEffectsOff); }

}  // namespace

int PickLaunchKind(int unit, int slot, int ranged) {
    const TroopEffects& e = EffectsOf(unit, slot);
    return Shoots(ranged) ? e.launchRanged : e.launchMelee;
}

int PickImpactKind(int unit, int slot, int ranged) {
    const TroopEffects& e = EffectsOf(unit, slot);
    return Shoots(ranged) ? e.impactRanged : e.impactMelee;
}

void RunEffectBasicAttack(SceneObject& attack) {
    const int self = uiState.currentObject;
    const int a = uiState.actingCombatant, t = uiState.targetCombatant;
    if (!IsValidCombatantId(a) || a == 0) {
        attack.kind = effectNone;
        return;
    }
    const int frame = attack.frame;
    SceneObject* own = LeadFigureOf(a);
    if (own != nullptr && own->removed != 2) {
        if (frame == 0) own->pose = kRearPose;
        if (frame == 3) own->pose = kStrikePose;
    }
    if (frame == 0) {
        FocusCameraOnCombatant(a);
        QueueFigureLaunches(a, 0, 10, 2, 0, 0);
    }
    if (frame == 3) {
        if (attack.ranged == 0) PlaySound(kStrikeSound);
        const int type = CombatantSlot(a).troopType;
        if (type == troopCavalry || type == troopMountedGuns) PlaySound(kHoovesSound);
    }
    if (frame == kImpactFrame) {
        ExecuteCombatAction(a, t, uiState.currentSkill);
        uiState.currentObject = self;
        FocusCameraOnCombatant(t);
        if (attack.strikeBlocked == 0) {
            QueueFigureAdvance(0, 0, 16, t);
            QueueTargetImpacts(t, 0, 10, 8);
        }
    }
    if (frame == kFallFrame) RemoveFallenFigures();
    if (frame == kDoneFrame) {
        combatants[a].actState = 2;
        QueueAllyJoinAttack(a);
        uiState.currentObject = self;
    }
    if (++attack.frame >= kAttackFrames) attack.kind = effectNone;
}

int QueueAllyJoinAttack(int actor) {
    const int j = TryAllyJoinAttack(actor);
    if (j == 0) return 0;
    const int target = combatants[actor].target;
    combatants[target].shownDamage = 0;
    const int cry = AllocSceneObject(0);
    if (cry != kNoSceneObject) {
        sceneObjects[cry].kind = effectAllyJoinCry;
        sceneObjects[cry].owner = j;
        sceneObjects[cry].layer = layerControl;
    }
    const int id = AllocSceneObject(0);
    if (id == kNoSceneObject) {
        // No room for the ally's timeline: his blow lands at once.
        const int running = uiState.currentObject;
        uiState.currentObject = kNoSceneObject;
        ExecuteCombatAction(j, target, 0);
        uiState.currentObject = running;
        RemoveFallenFigures();
        combatants[j].actState = 2;
        return j;
    }
    SceneObject& attack = sceneObjects[id];
    attack.kind = effectPlainAttack;
    attack.owner = j;
    attack.target = target;
    attack.ranged = combatants[j].order == orderShooting ? 1 : 0;
    attack.mirrored = combatants[j].mirrored;
    attack.layer = layerControl;
    attack.frame = -kJoinDelay;
    uiState.lastObject = id;
    return j;
}

// Not yet built: the particle kinds and the short tactics.
void RunEffectFigureSwing(SceneObject&) {}
void RunEffectImpactPuff(SceneObject&) {}
void RunEffectKind06(SceneObject&) {}
void RunEffectKind08(SceneObject&) {}
void RunEffectKind09(SceneObject&) {}
void RunEffectKind10(SceneObject&) {}
void RunEffectKind11(SceneObject&) {}
void RunEffectParticle(SceneObject&) {}
void RunEffectBattleCryBubble(SceneObject&) {}
void RunEffectKind14(SceneObject&) {}
// Not yet built: a particle's look at its frame.
ParticleLook ComputeParticleLook(const SceneObject&) { return ParticleLook{-1, 0.0, 0, 0, 0, 0}; }
// Not yet built: draws a particle and advances it.
void DrawEffectParticle(SceneObject&, int, int) {}
// Not yet built: a speech bubble over a combatant's own figure.
int QueueBattleCry(int, int, int, int, int) { return kNoSceneObject; }
// Not yet built: the opening burst of a tactic.
void PlayTacticLaunchBurst(int, int) {}
// Not yet built: one burst particle.
int SpawnBurstParticle(int, int, const BurstParticleStart&) { return kNoSceneObject; }
// Not yet built: the angle of a burst particle.
int BurstAngle(int, int, int) { return 0; }
