/*
 * Runs the scene timelines of an engagement's plain attack and of the smaller effects around it:
 * figure swings, impact puffs and sprays, arrow shots and flights, two short tactics, particles
 * and speech bubbles. Each Run function is called once a pass with its record. It poses or draws
 * for the record's current frame, counts the frame up, and sets kind to effectNone when it is
 * done. New records come from the shared sceneObjects pool through AllocSceneObject, and each
 * spawner writes uiState.lastObject. uiState.actingCombatant and targetCombatant decide whose
 * figures move and who is struck. A frame below 0 is a delay: nothing is drawn, but the frame
 * still counts up.
 */
#include "combat/basic_effects.h"

#include "combat/effect_blocks.h"
#include "combat/effect_engine.h"
#include "combat/effect_kinds.h"
#include "combat/engagement.h"
#include "combat/figures.h"
#include "combat/scene_camera.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "world/battle_unit.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/engagement_records.h"
#include "world/scene_tables.h"
#include "world/weather.h"

namespace {

// The plain attack's schedule in frames: 35 in all, the blow at 15, the fallen figures removed at
// 20, the officer done at 30; frames 31 to 34 only run out the clock.
const int kAttackFrames = 35;
const int kImpactFrame = 15;
const int kFallFrame = 20;
const int kDoneFrame = 30;
// Poses given to the officer's own lead figure: rearing at frame 0, striking at frame 3.
const int kRearPose = 12;
const int kStrikePose = 8;
// Sound-set entries played at frame 3: the strike for melee, and hooves for cavalry and mounted
// guns.
const int kStrikeSound = 3;
const int kHoovesSound = 0;
// Frames an ally's joined attack waits, as a negative start frame, before its own frame 0.
const int kJoinDelay = 8;

// Effect kinds a troop type plays: what its figures launch and what is drawn on the struck troops,
// each for melee and for ranged.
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
// Fallback row for a bad unit, a bad slot or a troop type outside the table.
const TroopEffects kOtherTroops = {effectFigureSwing, effectFigureSwing, effectImpactSpray, effectImpactSpray};
// Derived from the table, so the bounds check in EffectsOf follows it if rows are added.
const int kTroopTypes = sizeof kTroopEffects / sizeof kTroopEffects[0];

// Always returns a static row, so callers never see an out-of-range index.
const TroopEffects& EffectsOf(int unit, int slot) {
    if (!IsValidBattleUnitId(unit) || slot < 0 || slot >= kUnitOfficers) return kOtherTroops;
    const int type = battleUnits[unit].slot[slot].troopType;
    return type >= 0 && type < kTroopTypes ? kTroopEffects[type] : kOtherTroops;
}

// Ranged classes 1 and 2 both shoot; anything else closes in.
bool Shoots(int ranged) { return ranged == 1 || ranged == 2; }

}  // namespace

// Example: an archers slot (type 1) with ranged 2 gives effectArcherShot; with ranged 0 it gives
// effectFigureSwing.
int PickLaunchKind(int unit, int slot, int ranged) {
    const TroopEffects& e = EffectsOf(unit, slot);
    return Shoots(ranged) ? e.launchRanged : e.launchMelee;
}

// Same choice as PickLaunchKind, from the impact columns: archers shooting give effectArrowImpact,
// archers in melee give effectImpactSpray.
int PickImpactKind(int unit, int slot, int ranged) {
    const TroopEffects& e = EffectsOf(unit, slot);
    return Shoots(ranged) ? e.impactRanged : e.impactMelee;
}

void RunEffectBasicAttack(SceneObject& attack) {
    const int self = uiState.currentObject;
    const int a = uiState.actingCombatant, t = uiState.targetCombatant;
    // An invalid actor or combatant 0 ends the timeline at once, with no strike and no actState
    // change.
    if (!IsValidCombatantId(a) || a == 0) {
        attack.kind = effectNone;
        return;
    }
    const int frame = attack.frame;
    SceneObject* own = LeadFigureOf(a);
    // A lead figure whose removed is 2 is not posed; other values of removed still get the poses.
    if (own != nullptr && own->removed != 2) {
        if (frame == 0) own->pose = kRearPose;
        if (frame == 3) own->pose = kStrikePose;
    }
    if (frame == 0) {
        FocusCameraOnCombatant(a);
        // At frame 0 the camera moves to the actor and his figures are queued to launch.
        QueueFigureLaunches(a, 0, 10, 2, 0, 0);
    }
    if (frame == 3) {
        if (attack.ranged == 0) PlaySoundEffectAsSet(kStrikeSound);
        const int type = CombatantSlot(a).troopType;
        if (type == troopCavalry || type == troopMountedGuns) PlaySoundEffectAsSet(kHoovesSound);
    }
    // The combat rules run exactly once, at the impact frame. uiState.currentObject is put back
    // afterwards so the rest of this pass still names this record.
    if (frame == kImpactFrame) {
        ExecuteCombatAction(a, t, uiState.currentSkill);
        uiState.currentObject = self;
        FocusCameraOnCombatant(t);
        // When the attack record has strikeBlocked set, the target's figures neither advance nor
        // flinch; the rules have still run.
        if (attack.strikeBlocked == 0) {
            QueueFigureAdvance(0, 0, 16, t);
            QueueTargetImpacts(t, 0, 10, 8);
        }
    }
    if (frame == kFallFrame) RemoveFallenFigures();
    // The actor is marked done (actState 2) before an ally may join, so the joined attack follows
    // a finished action.
    if (frame == kDoneFrame) {
        combatants[a].actState = 2;
        QueueAllyJoinAttack(a);
        uiState.currentObject = self;
    }
    // The record frees itself by kind, so the pool slot can be reused from the next allocation.
    if (++attack.frame >= kAttackFrames) attack.kind = effectNone;
}

int QueueAllyJoinAttack(int actor) {
    const int j = TryAllyJoinAttack(actor);
    // TryAllyJoinAttack returns 0 when no ally joins; nothing is queued then.
    if (j == 0) return 0;
    const int target = combatants[actor].target;
    // The target's shownDamage is zeroed before the ally's blow.
    combatants[target].shownDamage = 0;
    // The cry is allocated separately from the attack, so a full pool can drop the cry while the
    // strike still happens, or the other way round.
    const int cry = AllocSceneObject(0);
    if (cry != kNoSceneObject) {
        sceneObjects[cry].kind = effectAllyJoinCry;
        sceneObjects[cry].owner = j;
        sceneObjects[cry].layer = layerControl;
    }
    const int id = AllocSceneObject(0);
    // Fallback when the pool has no slot: uiState.currentObject is cleared while the combat rules
    // run so no record is current, restored afterwards, and the ally's action uses skill 0 and is
    // marked done at once.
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
    // Ranged 1 only when the ally's order is orderShooting; every other order attacks in melee.
    attack.ranged = combatants[j].order == orderShooting ? 1 : 0;
    attack.mirrored = combatants[j].mirrored;
    attack.layer = layerControl;
    // Starting at -8, the first 8 passes of this record count up to 0 without posing or striking.
    attack.frame = -kJoinDelay;
    uiState.lastObject = id;
    return j;
}

// ---------------------------------------------------------------------------
// Swings, shots, impacts, particles, cries and the short tactics.

namespace {

// Must equal the number of rows in kParticlePatterns; ComputeParticleLook rejects any pattern at
// or above it.
const int kPatterns = 20;
// Stored as the ray records' pattern.
const int kRayPicture = 27;

// Each particle pattern's effect picture and the offset that puts the
// picture's centre on the particle's place.
struct ParticlePattern {
    int picture, dx, dy;
};
const ParticlePattern kParticlePatterns[kPatterns] = {
    {15, -58, -55}, {16, -80, -81}, {14, -25, -25},  {19, -49, -49}, {9, -15, -11},
    {13, 8, -15},   {6, -30, -31},  {21, 10, -25},   {18, -80, -81}, {17, -35, -35},
    {26, -55, -55}, {7, 12, -1},    {31, -14, -150}, {32, -34, -34}, {33, -51, -51},
    {34, -30, 7},   {35, -63, -66}, {36, -38, 1},    {22, -2, -4},   {46, -80, -80},
};
// Index into kParticlePatterns of the one pattern DrawEffectParticle draws stretched to a width
// and height instead of scaled.
const int kStretchedPattern = 15;

// An id that is not a valid effect picture draws image 0.
int EffectPicture(int picture) { return IsValidEffectPictureId(picture) ? effectPictures[picture] : 0; }

// Scene position to screen position through the current scroll.
int ScreenX(const SceneObject& o) { return o.x - uiState.sceneScrollX; }
int ScreenY(const SceneObject& o) { return o.y - uiState.sceneScrollY; }

// The code treats mounted 2 as a figure on a ship and mounted 1 as a figure on horseback.
bool OnShip(const SceneObject& f) { return f.mounted == 2; }

// The alpha of a short impact picture over its last two frames.
int PuffAlpha(int alpha, int frame, int duration) {
    if (frame == duration - 2) return alpha / 2;
    if (frame == duration - 1) return alpha / 4;
    return alpha;
}

// The standing figures of the acting combatant's side that the short
// tactics pose: gone figures and ships never, his own figure when asked.
template <typename Visit> void ForSideFigures(bool includeOwn, bool shipsToo, Visit visit) {
    const int a = uiState.actingCombatant;
    if (!IsValidCombatantId(a)) return;
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        SceneObject* f = FigureAt(i);
        if (f == nullptr || f->removed != 0 || !IsValidCombatantId(f->owner)) continue;
        if (combatants[f->owner].side != combatants[a].side) continue;
        if (!includeOwn && i == combatants[a].leadFigure) continue;
        if (!shipsToo && OnShip(*f)) continue;
        visit(i, *f);
    }
}

// Counts the frame up and, once it reaches frames, frees the tactic and marks the actor done,
// unless the actor is 0 or invalid.
void EndTactic(SceneObject& tactic, int frames) {
    if (++tactic.frame < frames) return;
    tactic.kind = effectNone;
    const int a = uiState.actingCombatant;
    if (IsValidCombatantId(a) && a != 0) combatants[a].actState = 2;
}

}  // namespace

// Record fields are reused for particle settings: param2 holds the untinted alpha, pose the scale
// mode and removed the fade mode, all read back by ComputeParticleLook.
SceneObject* SpawnEffectParticle(int x, int y, int layer, const ParticleSpawn& look, int fromBack) {
    const int id = AllocSceneObject(fromBack);
    if (id == kNoSceneObject) return nullptr;
    SceneObject& p = sceneObjects[id];
    p.kind = effectParticle;
    p.x = x;
    p.y = y;
    p.layer = layer;
    p.blendMode = spriteAdditive;
    p.pattern = look.pattern;
    p.frame = look.frame;
    p.duration = look.duration;
    p.alpha = look.alpha;
    p.param2 = look.plainAlpha;
    p.tint = look.tint;
    p.angle = look.angle;
    p.scalePercent = look.scalePercent;
    p.scaleStep = look.scaleStep;
    p.pose = look.scaleMode;
    p.removed = look.fadeMode;
    uiState.lastObject = id;
    return &p;
}

// Placement is copied from uiState.currentObject, so this must be called while the owning timeline
// is the current object.
SceneObject* SpawnLinkedEffect(int kind, int layer) {
    const int id = AllocSceneObject(0);
    if (id == kNoSceneObject) return nullptr;
    SceneObject& o = sceneObjects[id];
    o.kind = kind;
    CopyEffectPlacement(uiState.currentObject, id);
    o.layer = layer;
    uiState.lastObject = id;
    return &o;
}

// The tint preset is reset to 0 after the tinted pass so that later draws come out untinted.
void DrawEffectPictureTwice(int kind, int x, int y, int picture, int mirror, int angle, double scale,
                            int plainAlpha, int tint, int tintedAlpha) {
    const int image = EffectPicture(picture);
    DrawSpriteRotated(kind, x, y, plainAlpha, image, mirror, angle, scale);
    if (tint <= 0) return;
    SetDrawTintPreset(tint);
    DrawSpriteRotated(kind, x, y, tintedAlpha, image, mirror, angle, scale);
    SetDrawTintPreset(0);
}

// The weather is checked first; in any weather other than clear or cloudy the officer's effect is
// not looked up at all.
int ShootsBurningArrows() {
    const int w = warState.weather;
    if (w != weatherClear && w != weatherCloudy) return 0;
    return FindEffectSource(uiState.currentOfficer, kEffectArson) > 0 ? 1 : 0;
}

// param holds the figure's pool index. Pose 6 is held for frames 0 to 2 and pose 7 from 3, when
// the puff spawns in front of the figure, higher for a mounted figure. A negative frame leaves the
// figure alone.
void RunEffectFigureSwing(SceneObject& swing) {
    const int frame = swing.frame;
    SceneObject* f = FigureAt(swing.param);
    if (frame >= 0 && f != nullptr) {
        f->pose = frame < 3 ? 6 : 7;
        if (frame == 3) {
            SceneObject* puff = SpawnLinkedEffect(effectImpactPuff, layerGround);
            if (puff != nullptr) {
                puff->x = f->mirrored == 1 ? f->x + 21 : f->x - 20;
                puff->y = f->mounted == 1 ? f->y - 25 : f->y;
                puff->scalePercent = 100;
                puff->alpha = 220;
                puff->blendMode = spriteAdditive;
                // The puff starts three frames into the swing, so a duration three shorter lines
                // up its end with the swing's.
                puff->duration = swing.duration - 3;
            }
        }
    }
    if (++swing.frame >= swing.duration) swing.kind = effectNone;
}

// Example with duration 10: picture 1 at frame 0, picture 2 for frames 1 to 6 and picture 3 for
// frames 7 to 9, the last two of those faded by PuffAlpha.
void RunEffectImpactPuff(SceneObject& puff) {
    const int frame = puff.frame, d = puff.duration;
    if (frame == 0) PlaySoundEffectAsSet(4);
    if (frame >= 0) {
        const int picture = frame == 0 ? 1 : frame >= d - 3 ? 3 : 2;
        DrawSpriteRotated(puff.blendMode, ScreenX(puff), ScreenY(puff), PuffAlpha(puff.alpha, frame, d),
                          EffectPicture(picture), puff.mirrored, puff.angle, puff.scalePercent / 100.0);
    }
    if (++puff.frame >= d) puff.kind = effectNone;
}

// From frame 2 the spray drifts down and outward each pass. Example: scalePercent 100 gives step
// 42 / 5 = 8 pixels, right when mirrored and left otherwise. It frees itself after frame 9
// whatever its duration, while its fade still reads duration.
void RunEffectKind06(SceneObject& spray) {
    const int frame = spray.frame;
    if (frame == 0) PlaySoundEffectAsSet(5);
    if (frame >= 0) {
        DrawSpriteRotated(spray.blendMode, ScreenX(spray), ScreenY(spray),
                          PuffAlpha(spray.alpha, frame, spray.duration), EffectPicture(4), spray.mirrored,
                          spray.angle, spray.scalePercent / 100.0);
        if (frame > 1) {
            const int step = (spray.scalePercent * 42 / 100) / 5;
            spray.x += spray.mirrored == 1 ? step : -step;
            spray.y += step;
        }
    }
    if (++spray.frame > 9) spray.kind = effectNone;
}

void RunEffectKind08(SceneObject& shot) {
    const int frame = shot.frame, d = shot.duration;
    SceneObject* f = FigureAt(shot.param);
    // Ship figures are never posed. Others take pose 11 for the first third of the shot and pose
    // 10 after; example duration 12 gives pose 11 for frames 0 to 3.
    if (frame >= 0 && f != nullptr && !OnShip(*f)) f->pose = frame < d / 3 ? 11 : 10;
    if (frame == 0 && f != nullptr) {
        SceneObject* arrow = SpawnLinkedEffect(effectArrowFlight, layerFront);
        if (arrow != nullptr) {
            arrow->x = f->mirrored == 1 ? f->x + 8 : f->x - 3;
            arrow->y = OnShip(*f) ? f->y + 32 : f->mounted == 1 ? f->y - 2 : f->y + 18;
            arrow->scalePercent = 100;
            arrow->alpha = 255;
            arrow->duration = 14;
            arrow->blendMode = spriteAlphaTransparent;
            // The arrow's param is the frame at which it starts moving: a third of the shot, so
            // the release matches the pose change, or 0 from a ship.
            arrow->param = OnShip(*f) ? 0 : d / 3;
            arrow->param2 = shot.param2;
            arrow->velocityX = f->mirrored == 1 ? 15 : -15;
            // Only shot variant 2 gets a random vertical drift, from -10 to 10 pixels a frame.
            if (shot.param2 == 2) arrow->velocityY = KitRand() % 21 - 10;
            if (ShootsBurningArrows() == 1) {
                // groundY 1 marks the arrow as burning for RunEffectKind09, and tint 5 is the
                // preset of its flame's second pass.
                arrow->groundY = 1;
                arrow->tint = 5;
            }
        }
    }
    if (++shot.frame >= d) shot.kind = effectNone;
}

// Example with duration 14 and flight 4: the arrow hangs at the bow for frames 0 to 3, the release
// sound plays at frame 4, and from then on it moves by its velocity in the ground layer. It fades
// to 200, 120 and 40 over frames 11 to 13.
void RunEffectKind09(SceneObject& arrow) {
    const int frame = arrow.frame, d = arrow.duration, flight = arrow.param;
    const bool burning = arrow.groundY == 1;
    if (frame == flight) {
        PlaySoundEffectAsSet(arrow.param2 == 0 ? 6 : 23);
        if (burning) PlaySoundEffectAsSet(43);
    }
    if (frame >= 0) {
        const int x = ScreenX(arrow), y = ScreenY(arrow);
        const int alpha = frame == d - 3 ? 200 : frame == d - 2 ? 120 : frame == d - 1 ? 40 : arrow.alpha;
        DrawSpriteRotated(arrow.blendMode, x, y, alpha, EffectPicture(5), arrow.mirrored, arrow.angle,
                          arrow.scalePercent / 100.0);
        if (burning) {
            DrawEffectPictureTwice(spriteAdditive, arrow.mirrored == 1 ? x - 64 : x - 48, y - 22, 47,
                                   arrow.mirrored, arrow.angle, arrow.phase == 0 ? 0.3 : 0.35,
                                   alpha * 90 / 100, arrow.tint, alpha + 20);
        }
        // phase flips each drawn frame, so a burning arrow's flame alternates between scale 0.3
        // and 0.35.
        arrow.phase = arrow.phase == 0 ? 1 : 0;
    }
    if (frame >= flight) {
        arrow.x += arrow.velocityX;
        arrow.y += arrow.velocityY;
        arrow.layer = layerGround;
    }
    if (++arrow.frame >= d) arrow.kind = effectNone;
}

void RunEffectKind10(SceneObject& impact) {
    // half is d / 2 in whole frames, and the scale steps below use s / half, also in whole
    // numbers.
    const int frame = impact.frame, d = impact.duration, half = d / 2;
    const bool burning = impact.groundY == 1;
    if (frame == 0) {
        PlaySoundEffectAsSet(5);
        if (burning) PlaySoundEffectAsSet(32);
    }
    if (frame >= 0) {
        const int s = impact.scalePercent;
        int percent = s;
        // Grows to full scale over the first half and shrinks again. Example s 100 and d 10: step
        // 20, so frame 3 is 60%, frame 5 is 100% and frame 8 is 40%. With d 14 the step is 14 and
        // the peak is 98%.
        if (half > 0) percent = frame < half ? frame * (s / half) : s - (s / half) * (frame - half);
        int alpha = impact.alpha;
        if (frame == d - 3) alpha /= 2;
        if (frame == d - 2) alpha /= 3;
        if (frame == d - 1) alpha /= 4;
        const int x = ScreenX(impact), y = ScreenY(impact);
        DrawSpriteRotated(impact.blendMode, x, y, alpha, EffectPicture(10), impact.mirrored, impact.angle,
                          percent / 100.0);
        // A burning impact adds a flame from frame 2, swapping pictures 38 and 39 as phase flips.
        if (burning && frame >= 2) {
            DrawEffectPictureTwice(spriteAdditive, x - 9, y - 34, impact.phase == 0 ? 38 : 39,
                                   impact.mirrored, 0, 0.5, alpha, impact.tint, alpha);
        }
    }
    impact.phase = impact.phase == 0 ? 1 : 0;
    if (++impact.frame >= d) impact.kind = effectNone;
}

void RunEffectKind11(SceneObject& tactic) {
    const int frame = tactic.frame;
    const int self = uiState.currentObject;
    // The scene tint is written in every pass of frames 0 to 59 and not afterwards.
    if (frame >= 0 && frame <= 59) engagementContext.sceneTint = 1;
    PlayTacticLaunchBurst(0, 5);
    if (frame == 10)
        QueueBattleCry(uiState.actingCombatant, uiState.targetCombatant, lineChargeToDecide, 1, 35);
    if (frame == 20) PlaySoundEffectAsSet(1);
    // From frame 20 the side's figures on land, without the actor's own, brandish on a 7-step
    // cycle: pose 6 at phase 0 and pose 7 at phase 3. phase only advances from frame 25, so it
    // holds its value for frames 20 to 24.
    if (frame >= 20 && frame <= 59) {
        const int phase = tactic.phase;
        ForSideFigures(false, false, [phase](int, SceneObject& f) {
            if (phase == 0) f.pose = 6;
            if (phase == 3) f.pose = 7;
        });
        if (frame >= 25) tactic.phase = (tactic.phase + 1) % 7;
    }
    // Put back because PlayTacticLaunchBurst and QueueBattleCry run while this record is current
    // and may change uiState.currentObject.
    uiState.currentObject = self;
    EndTactic(tactic, 60);
}

void RunEffectKind14(SceneObject& tactic) {
    const int frame = tactic.frame;
    const int self = uiState.currentObject;
    if (frame >= 0 && frame <= 44) engagementContext.sceneTint = 1;
    PlayTacticLaunchBurst(0, 15);
    if (frame == 10)
        QueueBattleCry(uiState.actingCombatant, uiState.targetCombatant, lineBraceForAttack, 1, 35);
    if (frame == 20) {
        PlaySoundEffectAsSet(9);
        // One particle at each figure's anchor on the actor's side, his own figure and ships
        // included, spawned only at frame 20.
        ForSideFigures(true, true, [](int i, SceneObject&) {
            const EffectPoint a = SetFigureAnchorPoint(i);
            SceneObject* p = SpawnEffectParticle(a.x, a.y, layerGround,
                                                 {.pattern = 2,
                                                  .duration = 16,
                                                  .alpha = 200,
                                                  .plainAlpha = 100,
                                                  .tint = 14,
                                                  .scalePercent = 50,
                                                  .scaleStep = 10});
            if (p != nullptr) p->scaleYPercent = 50;
        });
    }
    // Pose 8 is set again every pass from frame 20 to 44, so a figure that was posed elsewhere in
    // the meantime is held in pose 8.
    if (frame >= 20 && frame <= 44) ForSideFigures(true, true, [](int, SceneObject& f) { f.pose = 8; });
    uiState.currentObject = self;
    EndTactic(tactic, 45);
}

// Scale mode from pose: 0 grows by scaleStep each frame, 1 rises and falls, 2 shrinks to no less
// than 10%, 3 grows to full and holds, 4 is a stretched streak. A mode outside 0 to 4 gives
// pattern -1, so nothing is drawn.
ParticleLook ComputeParticleLook(const SceneObject& p) {
    ParticleLook look{-1, 0.0, 0, 0, p.param2, p.alpha};
    const int f = p.frame, d = p.duration, s = p.scalePercent, half = d / 2;
    const int mode = p.pose, fade = p.removed;
    if (mode < 0 || mode > 4) return look;
    int percent = s;
    switch (mode) {
        case 0: percent = s + f * p.scaleStep; break;
        case 1:
            // Same rise and fall as RunEffectKind10, with whole-number steps; example s 50 and d
            // 16: step 6, so the peak at frame 8 is 48%.
            if (half > 0) percent = f < half ? f * (s / half) : s - (s / half) * (f - half);
            break;
        case 2:
            if (d > 0) percent = s - f * (s / d);
            if (percent < 10) percent = 10;
            break;
        case 3:
            if (half > 0) percent = f * (s / half);
            if (percent > s) percent = s;
            break;
        default:
            look.width = s;
            look.height = p.scaleYPercent;
            // A streak's first frame is drawn at half of both alphas.
            if (f == 0) {
                look.alphaPlain /= 2;
                look.alphaTinted /= 2;
            }
            break;
    }
    // Pulse and end fade multiply the scale, or a streak's two sizes.
    double factor = 1.0;
    // A particle flagged with groundY 1 pulses, 10% larger on phases 1 and 3 of its 4-step phase
    // cycle.
    if (p.groundY == 1 && (p.phase == 1 || p.phase == 3)) factor *= 1.1;
    const int fromEnd = d - f;  // 5 .. 1 over the last five frames
    if (fade == 0 || fade == 2) {
        // Fade modes 0 and 2 divide both alphas by 2, 3 and 4 over the last three frames.
        const int k = fromEnd == 3 ? 2 : fromEnd == 2 ? 3 : fromEnd == 1 ? 4 : 1;
        look.alphaPlain /= k;
        look.alphaTinted /= k;
    }
    // Fade mode 1 shrinks and mode 2 swells over the last five frames. Example d 16, frame 13:
    // fromEnd 3 gives index 2, a factor of 0.4 or 1.6.
    if ((fade == 1 || fade == 2) && fromEnd >= 1 && fromEnd <= 5) {
        static const double kShrink[5] = {0.8, 0.6, 0.4, 0.2, 0.1};
        static const double kSwell[5] = {1.2, 1.4, 1.6, 1.8, 2.0};
        factor *= fade == 1 ? kShrink[5 - fromEnd] : kSwell[5 - fromEnd];
    }
    look.scale = mode == 4 ? 1.0 : percent / 100.0 * factor;
    if (mode == 4) {
        look.width = static_cast<int>(look.width * factor);
        look.height = static_cast<int>(look.height * factor);
    }
    // A nonzero endPattern replaces the pattern for the last three frames.
    const int pattern = p.endPattern > 0 && f >= d - 3 ? p.endPattern : p.pattern;
    look.pattern = pattern >= 0 && pattern < kPatterns ? pattern : -1;
    return look;
}

void DrawEffectParticle(SceneObject& p, int x, int y) {
    if (p.frame >= 0) {
        const ParticleLook look = ComputeParticleLook(p);
        if (look.pattern >= 0) {
            const ParticlePattern& pat = kParticlePatterns[look.pattern];
            // Only pattern 15 takes the width and height, and it is drawn untinted and then tinted
            // like DrawEffectPictureTwice does.
            if (look.pattern == kStretchedPattern) {
                const int image = EffectPicture(pat.picture);
                const int flip = p.mirrored == 1 ? 1 : 0;
                DrawSpriteStretched(p.blendMode, x + pat.dx, y + pat.dy, look.alphaPlain, image, flip,
                                    look.width, look.height, 1);
                if (p.tint > 0) {
                    SetDrawTintPreset(p.tint);
                    DrawSpriteStretched(p.blendMode, x + pat.dx, y + pat.dy, look.alphaTinted, image, flip,
                                        look.width, look.height, 1);
                    SetDrawTintPreset(0);
                }
            } else {
                DrawEffectPictureTwice(p.blendMode, x + pat.dx, y + pat.dy, pat.picture, p.mirrored, p.angle,
                                       look.scale, look.alphaPlain, p.tint, look.alphaTinted);
            }
        }
    }
    // The frame counts up even during a delay, but spin, drift and the phase step only once it is
    // above 0. The double modulo keeps a negative spin in range: angle 5 with param -8 gives 357.
    if (++p.frame > 0) {
        p.phase = (p.phase + 1) & 3;
        p.angle = ((p.angle + p.param) % 360 + 360) % 360;
        p.x += p.velocityX;
        p.y += p.velocityY;
    }
}

void RunEffectParticle(SceneObject& p) {
    // A nonzero mounted on a particle is a sound-set entry played at frame 0.
    if (p.frame == 0 && p.mounted > 0) PlaySoundEffectAsSet(p.mounted);
    int x = p.x, y = p.y;
    // primarySheet 0 places the particle in scene coordinates and 2 places it relative to the
    // acting combatant's lead-figure anchor; any other value takes x and y as screen pixels.
    if (p.primarySheet == 0) {
        x -= uiState.sceneScrollX;
        y -= uiState.sceneScrollY;
    } else if (p.primarySheet == 2) {
        const SceneObject* own = LeadFigureOf(uiState.actingCombatant);
        const EffectPoint a =
            SetFigureAnchorPoint(own != nullptr ? combatants[uiState.actingCombatant].leadFigure : -1);
        x += a.x - uiState.sceneScrollX;
        y += a.y - uiState.sceneScrollY;
    }
    DrawEffectParticle(p, x, y);
    // Checked after drawing, so a particle with duration d draws frames 0 to d-1.
    if (p.frame >= p.duration) p.kind = effectNone;
}

void RunEffectBattleCryBubble(SceneObject& cry) {
    const int frame = cry.frame;
    // The bubble follows the acting combatant's lead figure every frame, or falls back to his
    // combatant record's position when that figure is gone.
    if (frame >= 0 && frame < cry.duration) {
        const int a = uiState.actingCombatant;
        const SceneObject* own = LeadFigureOf(a);
        const EngagementCombatant& c = combatants[IsValidCombatantId(a) ? a : 0];
        const int fx = own != nullptr ? own->x : c.x, fy = own != nullptr ? own->y : c.y;
        uiState.messageContext[contextListener] = uiState.targetOfficer;
        BuildSpeechLine(textLine, uiState.currentOfficer, cry.param);
        // In personal combat the bubble sits at a fixed screen height of 100; otherwise it is 100
        // pixels above the figure.
        const int y = engagementContext.personalCombat == 1 ? 100 : fy - uiState.sceneScrollY - 100;
        DrawStyledMessage(fx - uiState.sceneScrollX - 15, y, textLine, 50, 50, 50, font14, cry.param2);
    }
    if (++cry.frame >= cry.duration) cry.kind = effectNone;
}

int QueueBattleCry(int combatant, int listener, int situation, int style, int duration) {
    // Taken from the back of the pool (argument 1).
    const int id = AllocSceneObject(1);
    if (id == kNoSceneObject) return kNoSceneObject;
    SceneObject& cry = sceneObjects[id];
    cry.kind = effectBattleCryBubble;
    const SceneObject* own = LeadFigureOf(combatant);
    if (own != nullptr) {
        cry.x = own->x - 15;
        cry.y = own->y - 100;
    }
    cry.duration = duration;
    cry.owner = combatant;
    cry.target = listener;
    cry.param = situation;
    cry.param2 = style;
    cry.layer = layerFront;
    const int from = uiState.currentObject;
    // When a timeline is running, the bubble records it in frozen and copies its endPattern.
    if (IsValidSceneObjectId(from)) {
        cry.frozen = from;
        cry.endPattern = sceneObjects[from].endPattern;
    }
    uiState.lastObject = id;
    return id;
}

void PlayTacticLaunchBurst(int start, int tint) {
    const int running = uiState.currentObject;
    // Does nothing unless a valid record is current, and then acts on that record's frame; before
    // start it is silent.
    if (!IsValidSceneObjectId(running)) return;
    const int frame = sceneObjects[running].frame;
    if (frame < start) return;
    if (frame == start) PlaySoundEffectAsSet(8);
    if (frame == start + 7) PlaySoundEffectAsSet(7);
    const int a = uiState.actingCombatant;
    // The camera is refocused on the actor in every pass from start on.
    FocusCameraOnCombatant(a);
    SceneObject* o = LeadFigureOf(a);
    if (o == nullptr) return;
    // Figures on a ship keep their pose; the others rear at start + 1 and strike at start + 6.
    if (!OnShip(*o)) {
        if (frame == start + 1) o->pose = 12;
        if (frame == start + 6) o->pose = 8;
    }
    if (frame != start + 7) return;
    const bool m = o->mirrored == 1;
    // The burst point sits ahead of the figure on the side it faces, with different offsets for a
    // rider and for a ship.
    int px = m ? o->x + 26 : o->x - 37, py = o->y - 3;
    if (o->mounted == 1) {
        px = m ? o->x + 24 : o->x - 35;
        py = o->y - 24;
    } else if (OnShip(*o)) {
        px = m ? o->x + 10 : o->x + 3;
        py = o->y + 27;
    }
    SceneObject* glow = SpawnEffectParticle(px, py, layerFront,
                                            {.pattern = 1,
                                             .duration = 16,
                                             .alpha = 200,
                                             .plainAlpha = 150,
                                             .tint = tint,
                                             .scalePercent = 150,
                                             .scaleMode = 1});
    if (glow != nullptr) glow->param = 8;  // spins
    // 60 outward particles of radius 400, lasting 10 to 17 frames at 6% to 16% scale. Any that
    // find the pool full are skipped.
    for (int i = 0; i < 60; ++i) {
        const int duration = 10 + KitRand() % 8;
        const int scale = 6 + KitRand() % 11;
        const int id = SpawnBurstParticle(0, 400, BurstParticleStart{px, py, 0, duration, scale, scale});
        if (id == kNoSceneObject) continue;
        sceneObjects[id].alpha = 200;
        sceneObjects[id].param2 = 200;
        sceneObjects[id].tint = tint;
    }
    for (int i = 0; i < 8; ++i) {
        const int id = AllocSceneObject(0);
        if (id == kNoSceneObject) continue;
        SceneObject& ray = sceneObjects[id];
        ray.kind = effectRay;
        ray.x = px + 2;
        ray.y = py - 180;
        ray.layer = layerFront;
        ray.blendMode = spriteAdditive;
        ray.duration = 10 + KitRand() % 4;
        ray.pattern = kRayPicture;
        ray.alpha = 200;
        ray.param2 = 150;
        ray.scalePercent = 150 + (KitRand() % 6) * 10;
        // Eight rays spaced 45 degrees apart, each jittered by up to 15 degrees either way and
        // wrapped into 0 to 359; example i 0 with jitter -15 gives 345.
        ray.angle = ((i * 45 + KitRand() % 31 - 15) % 360 + 360) % 360;
        ray.pose = 2;
        ray.groundY = 1;
        uiState.lastObject = id;
    }
    // Restored because every spawn above writes uiState.lastObject, and callers rely on
    // uiState.currentObject still naming their record.
    uiState.currentObject = running;
}

int BurstAngle(int dx, int dy, int r) {
    // step is 90 / r in whole degrees per pixel, and r 0 gives 90. Because |dx| + |dy| = r, each
    // quadrant maps onto 90 degrees. Example dx 3, dy -5, r 8: step 11, angle 33.
    const int step = r > 0 ? 90 / r : 90;
    if (dx >= 0 && dy < 0) return dx * step;
    if (dx >= 0) return dy * step + 90;
    if (dy >= 0) return 180 - dx * step;
    return 270 - dy * step;
}

int SpawnBurstParticle(int inward, int radius, const BurstParticleStart& start) {
    // r is 4% to 8% of radius; radius 400 gives 16 to 32 pixels a frame. The step is split
    // randomly between dx and dy, and each gets a random sign.
    const int r = radius * (4 + KitRand() % 5) / 100;
    int dx = KitRand() % (r + 1);
    int dy = r - dx;
    if (KitRand() % 11 <= 5) dx = -dx;
    if (KitRand() % 11 > 5) dy = -dy;
    // Inward it starts duration steps out and arrives on the centre at its end.
    const int steps = inward != 0 ? start.duration : 0;
    const int sign = inward != 0 ? -1 : 1;
    SceneObject* p = SpawnEffectParticle(start.x + dx * steps, start.y + dy * steps, layerFront,
                                         {.pattern = 3,
                                          .frame = start.frame,
                                          .duration = start.duration,
                                          .alpha = 150,
                                          .plainAlpha = 150,
                                          .tint = 15,
                                          .angle = BurstAngle(dx, dy, r),
                                          .scalePercent = start.scalePercent});
    if (p == nullptr) return kNoSceneObject;
    p->scaleYPercent = start.scaleYPercent;
    p->velocityX = sign * dx;
    p->velocityY = sign * dy;
    // The pool index is recovered from the pointer's distance to the start of sceneObjects.
    return static_cast<int>(p - sceneObjects);
}
