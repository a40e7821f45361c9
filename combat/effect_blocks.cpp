/*
 * Builds the visible moves of a battle tactic out of scene-object records: queueing helpers spawn
 * launches from a side's figures, impacts on the targets, walks, ghosts, auras and particles, and
 * the RunEffectKindN functions play those records one frame at a time. The helpers read acting
 * combatant, target, current effect, unit and slot from uiState and spawn through
 * SpawnLinkedEffect, SpawnEffectParticle or AllocSceneObject; several store a figure index in
 * param or groundY that the runner reads back with FigureAt. A record's frame counts up from a
 * possibly negative start, waiting below 0, and the runner ends it by setting kind to effectNone,
 * mostly through Finish. Movers and walkers share Walk, and EndWalk copies the lead figure's final
 * place into its combatant.
 */
#include "combat/effect_blocks.h"

#include <cstdlib>

#include "battle/battle_setup.h"
#include "combat/basic_effects.h"
#include "combat/effect_engine.h"
#include "combat/effect_kinds.h"
#include "combat/engagement.h"
#include "combat/figures.h"
#include "combat/scene_camera.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/int_math.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "world/battle_unit.h"
#include "world/engagement_records.h"
#include "world/master_defs.h"
#include "world/scene_tables.h"
#include "world/world_queries.h"

namespace {

// Movers keep the figures inside the field the camera can show.
const int kMoverLeft = -100;
const int kMoverRight = 960;
const int kMoverTop = 260;
const int kMoverBottom = 720;
// A walker steps at most 10 px across and 5 px up or down a frame, whatever speed it was spawned
// with.
const int kWalkerStepX = 10;
const int kWalkerStepY = 5;

// Picture numbers: most become sheets through EffectSheet; the bloom's number goes straight to
// DrawEffectPictureTwice.
const int kSlashArcPicture = 20;
const int kThrustPicture = 13;
const int kThrustPictureAlt = 48;
const int kMuzzleFlashPicture = 11;
const int kCannonPicture = 23;
const int kCannonballPicture = 24;
const int kAuraPicture = 30;
const int kMissilePicture = 37;
const int kBloomPicture = 38;  // and 39 for its second phase

int RandomAngle() { return KitRand() % 360; }
// Only multiples of 10, from 0 to 350.
int AngleInTens() { return (KitRand() % 36) * 10; }

// mounted 2 marks a figure on a ship and 1 a mounted one; any other value counts as neither.
bool OnShip(const SceneObject& f) { return f.mounted == 2; }
bool Mounted(const SceneObject& f) { return f.mounted == 1; }

// A standing figure of combatant c at the index, else nullptr.
SceneObject* StandingFigureOf(int c, int index) {
    SceneObject* f = FigureAt(index);
    return f != nullptr && f->owner == c && f->removed == 0 ? f : nullptr;
}

// Out-of-range ids count as not mirrored.
bool IsMirroredCombatant(int c) { return IsValidCombatantId(c) && combatants[c].mirrored == 1; }

// The record being run now, named by uiState.currentObject; an invalid index gives nullptr, and
// RunningRanged then gives 0.
const SceneObject* RunningRecord() {
    const int i = uiState.currentObject;
    return IsValidSceneObjectId(i) ? &sceneObjects[i] : nullptr;
}

int RunningRanged() {
    const SceneObject* r = RunningRecord();
    return r != nullptr ? r->ranged : 0;
}

// The rising dust under a walking figure's feet.
void SpawnDust(const SceneObject& f) {
    SceneObject* p = SpawnEffectParticle(f.mirrored == 1 ? f.x - 14 : f.x + 10, f.y + 20, layerGround,
                                         {.pattern = 4,
                                          .duration = 6,
                                          .alpha = 150,
                                          .plainAlpha = 150,
                                          .angle = RandomAngle(),
                                          .scalePercent = 10 + KitRand() % 6,
                                          .scaleStep = 20});
    if (p != nullptr) p->velocityY = -3;
}

// Moves from toward to by the size of step without passing it: 80 to 100 with step 10 gives 90, 95
// gives 100. A step of 0 leaves from as it is.
int StepToward(int from, int to, int step) {
    if (step < 0) step = -step;
    if (from < to) return from + step < to ? from + step : to;
    if (from > to) return from - step > to ? from - step : to;
    return from;
}

// The shared walk of the mover and the walker; true when the walk is over.
bool Walk(SceneObject& mover, int stepX, int stepY, bool walker) {
    // mover.groundY holds the index of the figure it walks; a missing figure ends the walk at
    // once.
    SceneObject* f = FigureAt(mover.groundY);
    if (f == nullptr) return true;
    const int frame = mover.frame;
    // A negative frame only counts up, so walks can be staggered.
    if (frame < 0) {
        ++mover.frame;
        return false;
    }
    if (frame == 0) {
        // Frame 0 sound: set 15 for a ship moved by a mover; otherwise set 10, with set 0 added
        // for mounted figures and walkers.
        if (OnShip(*f) && !walker) {
            PlaySoundEffectAsSet(15);
        } else {
            PlaySoundEffectAsSet(10);
            if (Mounted(*f) || walker) PlaySoundEffectAsSet(0);
        }
    }
    // Mounted, shipborne and walked figures hold pose 3 (a walker sets it only on phase 0); foot
    // figures take pose 3 on phase 0 and 4 on phase 2, keeping it in between.
    if (Mounted(*f) || OnShip(*f) || walker) {
        if (!walker || mover.phase == 0) f->pose = 3;
    } else if (mover.phase == 0) {
        f->pose = 3;
    } else if (mover.phase == 2) {
        f->pose = 4;
    }
    // A mover with removed 2 (mode 2) adds its velocity each frame and stops by time; every other
    // walk steps toward param, param2 and stops on arrival.
    const bool fixedVelocity = !walker && mover.removed == 2;
    if (fixedVelocity) {
        f->x += mover.velocityX;
        f->y += mover.velocityY;
    } else {
        f->x = StepToward(f->x, mover.param, stepX);
        f->y = StepToward(f->y, mover.param2, stepY);
    }
    // groundY follows y, so the figure's ground line moves with it.
    f->groundY = f->y;
    if (mover.phase == 0 && !OnShip(*f)) SpawnDust(*f);
    // frame is never negative here, so phase steps every frame and cycles 0..3, and dust rises
    // every fourth frame.
    if (++mover.frame > 0 && ++mover.phase > 3) mover.phase = 0;
    // A timed walk moves on frames 0 to duration and is done on the call with frame == duration:
    // speed 5 gives six moves. A stepped walk is done only on reaching the target exactly.
    return fixedVelocity ? frame >= mover.duration : f->x == mover.param && f->y == mover.param2;
}

// The walk is over: the officer's own figure takes his combatant's place with it.
void EndWalk(SceneObject& mover) {
    // Only when the moved figure is the owner's lead figure do the combatant's x and y change;
    // other figures' movers just end.
    const int a = mover.owner;
    const SceneObject* f = FigureAt(mover.groundY);
    const SceneObject* own = LeadFigureOf(a);
    if (f != nullptr && f == own) {
        combatants[a].x = f->x;
        combatants[a].y = f->y;
    }
    mover.kind = effectNone;
}

// The swell envelope: up to scalePercent by mid-life, then back down.
int SwellPercent(int frame, int duration, int scale) {
    // Rises in steps of scale / (duration / 2) and falls back the same way. Duration 8, scale 100:
    // frames 0 to 3 give 0, 25, 50, 75, frame 4 gives 100, frame 7 gives 25. A duration under 2
    // keeps scale flat.
    const int half = duration / 2;
    if (half <= 0) return scale;
    const int step = scale / half;
    return frame < half ? frame * step : scale - step * (frame - half);
}

int EndFadeAlpha(int alpha, int frame, int duration) {
    // The last two frames draw at half and then a quarter: 220 becomes 110, then 55.
    if (frame == duration - 2) return alpha / 2;
    if (frame == duration - 1) return alpha / 4;
    return alpha;
}

// An invalid picture number gives sheet 0.
int EffectSheet(int picture) { return IsValidEffectPictureId(picture) ? effectPictures[picture] : 0; }

int DrawX(const SceneObject& o) { return o.x - uiState.sceneScrollX; }
int DrawY(const SceneObject& o) { return o.y - uiState.sceneScrollY; }

// Counts frame up, negative starts included, and ends the record when it reaches end: from frame 0
// with end 6 it runs six calls.
void Finish(SceneObject& o, int end) {
    if (++o.frame >= end) o.kind = effectNone;
}

}  // namespace

EffectPoint SetFigureAnchorPoint(int figure) {
    const SceneObject* f = FigureAt(figure);
    // No figure gives the point 0, 0.
    if (f == nullptr) return EffectPoint{0, 0};
    // The anchor sits 3 px left of a mirrored figure's x, 5 px left otherwise; 27 px below for
    // ships, 10 above for mounted figures, 3 above otherwise.
    const int x = f->mirrored == 1 ? f->x - 3 : f->x - 5;
    if (OnShip(*f)) return EffectPoint{x, f->y + 27};
    if (Mounted(*f)) return EffectPoint{x, f->y - 10};
    return EffectPoint{x, f->y - 3};
}

void SpawnParticleAtFigure(int tint) {
    // Works on the acting combatant, whatever called it; the camera turns to him even when he has
    // no lead figure.
    const int a = uiState.actingCombatant;
    FocusCameraOnCombatant(a);
    const SceneObject* o = LeadFigureOf(a);
    if (o == nullptr) return;
    const bool m = o->mirrored == 1;
    // The default spot; mounted and ship figures get their own offsets below.
    int x = m ? o->x - 6 : o->x - 8, y = o->y + 9;
    if (Mounted(*o)) {
        x = o->x - 5;
        y = o->y;
    } else if (OnShip(*o)) {
        x = m ? o->x + 3 : o->x - 2;
        y = o->y + 20;
    }
    SceneObject* glow = SpawnEffectParticle(x, y, layerBack,
                                            {.pattern = 1,
                                             .duration = 12,
                                             .alpha = 200,
                                             .plainAlpha = 150,
                                             .tint = tint,
                                             .angle = 10,
                                             .scalePercent = 200,
                                             .scaleMode = 1},
                                            1);
    if (glow != nullptr) glow->param = 10;  // spins
    SpawnEffectParticle(x, y, layerBack,
                        {.pattern = 2,
                         .duration = 12,
                         .alpha = 240,
                         .plainAlpha = 100,
                         .tint = tint,
                         .scalePercent = 100,
                         .scaleStep = 50},
                        1);
}

int SpawnFigureMover(int figure, int x, int y, int speed, int mode) {
    const SceneObject* f = FigureAt(figure);
    if (f == nullptr) return kNoSceneObject;
    // A ground record at the top of the scene (y 0): it walks its figure
    // ahead of the figures' own drawing in the very frame it is ordered,
    // wherever in the pool it lands.
    SceneObject* m = SpawnLinkedEffect(effectFigureMover, layerGround);
    if (m == nullptr) return kNoSceneObject;
    // groundY carries the figure index and removed the mode, both read back by Walk.
    m->groundY = figure;
    m->removed = mode;
    // For modes 0 and 1 speed is a step in px per frame on both axes; mode 2 replaces it below
    // with a velocity.
    m->velocityX = m->velocityY = speed;
    int tx = x, ty = y;
    if (mode == 0) {
        // Mode 0 is relative to the figure: x counts along its combatant's facing, added when
        // mirrored, subtracted otherwise, so x 50 from 300 gives 350 or 250.
        tx = IsMirroredCombatant(f->owner) ? f->x + x : f->x - x;
        ty = f->y + y;
    } else if (mode == 1) {
        // Mode 1 sends the lead figure to x, y and every other figure keeps its offset from the
        // lead, so the group moves in formation; with no lead figure the figure itself is the
        // reference.
        const SceneObject* own = LeadFigureOf(f->owner);
        if (own == nullptr) own = f;
        tx = x + (f->x - own->x);
        ty = y + (f->y - own->y);
    } else if (mode == 2) {
        // Mode 2 is absolute: figures with primarySheet 0 land up to 40 px off on each axis, and
        // speed counts frames. From x 300 to 500 with speed 10 the velocity is 20; the division
        // truncates toward zero on both signs.
        if (f->primarySheet == 0) {
            tx += KitRand() % 81 - 40;
            ty += KitRand() % 81 - 40;
        }
        if (speed < 1) speed = 1;
        m->velocityX = std::abs(tx - f->x) / speed;
        if (f->x > tx) m->velocityX = -m->velocityX;
        m->velocityY = std::abs(ty - f->y) / speed;
        if (f->y > ty) m->velocityY = -m->velocityY;
        m->duration = speed;
    }
    // The target is clamped into the field; modes other than 0, 1 and 2 take x, y as the target
    // unchanged.
    m->param = Clamp(tx, kMoverLeft, kMoverRight);
    m->param2 = Clamp(ty, kMoverTop, kMoverBottom);
    // Returns the record's slot index.
    return static_cast<int>(m - sceneObjects);
}

int MoveCombatantFigures(int c, int x, int y, int speed, int mode, int) {
    // The last argument is unused.
    if (!IsValidCombatantId(c)) return kNoSceneObject;
    // A timeline waits on the officer's own mover, never on a record that
    // merely happens to sit at some index.
    int ownMover = kNoSceneObject;
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        if (StandingFigureOf(c, i) == nullptr) continue;
        const int id = SpawnFigureMover(i, x, y, speed, mode);
        // ownMover stays kNoSceneObject if the lead figure is not standing or its mover could not
        // be spawned.
        if (i == combatants[c].leadFigure) ownMover = id;
    }
    return ownMover;
}

void QueueFigureLaunches(int c, int kind, int duration, int repeats, int includeOwn, int param2) {
    // Combatant 0 and invalid ids queue nothing.
    if (!IsValidCombatantId(c) || c == 0) return;
    // kind 0 lets the unit, slot and the running record's ranged flag choose the launch.
    const int k = kind != 0 ? kind : PickLaunchKind(combatants[c].unit, combatants[c].slot, RunningRanged());
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        const SceneObject* f = StandingFigureOf(c, i);
        // The lead figure is skipped unless includeOwn is set.
        if (f == nullptr || (includeOwn == 0 && i == combatants[c].leadFigure)) continue;
        const int mirrored = f->mirrored;
        for (int n = 0; n < repeats; ++n) {
            SceneObject* l = SpawnLinkedEffect(k, layerControl);
            if (l == nullptr) continue;
            // Repeats follow one another: repeat n waits n * (duration + 1) frames, less up to 3
            // random frames; duration 6, n 2 gives a start frame of -14..-11.
            l->frame = -(n * duration + n) + KitRand() % 4;
            l->duration = duration;
            l->mirrored = mirrored;
            // param holds the launching figure's index.
            l->param = i;
            l->param2 = param2;
        }
    }
}

void QueueTargetImpacts(int c, int kind, int repeats, int duration) {
    const SceneObject* o = IsValidCombatantId(c) ? FigureAt(combatants[c].leadFigure) : nullptr;
    if (o == nullptr) return;
    // When kind is 0 the impact is picked from uiState's current unit and slot, not from c.
    const int k =
        kind != 0 ? kind : PickImpactKind(uiState.currentUnit, uiState.currentSlot, RunningRanged());
    const bool m = IsMirroredCombatant(c);
    // Impacts centre 15 px ahead of the target's lead figure and 30 px above it.
    int baseX = m ? o->x + 15 : o->x - 15, baseY = o->y - 30;
    // This shift applies only when kind was passed as effectArrowImpact; the burning test below
    // checks the picked k instead.
    if (kind == effectArrowImpact) {
        baseX += m ? -50 : -10;
        baseY += 20;
    }
    const bool burning = k == effectArrowImpact && ShootsBurningArrows() == 1;
    const int actingMirror = IsMirroredCombatant(uiState.actingCombatant) ? 1 : 0;
    for (int i = 0; i < repeats; ++i) {
        SceneObject* p = SpawnLinkedEffect(k, layerFront);
        if (p == nullptr) continue;
        // Each impact lands within ±50 px in steps of 5, at 90..110% scale, delayed 0..9 frames
        // plus half its index.
        p->x = baseX + (KitRand() % 21 - 10) * 5;
        p->y = baseY + (KitRand() % 21 - 10) * 5;
        p->scalePercent = 90 + KitRand() % 21;
        p->alpha = 220;
        p->frame = -(KitRand() % 10 + i / 2);
        p->duration = duration;
        p->blendMode = spriteAdditive;
        // Impacts face the way the acting combatant faces.
        p->mirrored = actingMirror;
        if (burning) {
            // Burning arrows are marked with groundY 1 and tint 5.
            p->groundY = 1;
            p->tint = 5;
        }
    }
}

int IsAbleMember(int m) {
    const int a = uiState.actingCombatant;
    // Only combatants 1..kLastCombatant on the acting side, not out, with a unit that can use the
    // current tactic count; the acting combatant qualifies too.
    if (m < 1 || m > kLastCombatant || !IsValidCombatantId(a)) return 0;
    const EngagementCombatant& c = combatants[m];
    if (c.out != 0 || c.side != combatants[a].side || c.unit <= 0) return 0;
    return CanUnitUseTactic(c.unit, c.slot, uiState.currentEffect) == 1 ? 1 : 0;
}

int IsHitByCurrentTactic(int c) {
    const int effect = uiState.currentEffect;
    // An invalid current effect falls back to target mode 2.
    const int mode = IsValidEffectId(effect) ? effectDefs[effect].targetMode : 2;
    return IsInTacticReach(uiState.actingCombatant, uiState.targetCombatant, c, mode);
}

void QueueSideLaunches(int kind, int duration, int repeats, int includeOwn, int param2) {
    for (int m = 1; m <= kLastCombatant; ++m) {
        // Members failing IsAbleMember are skipped; for the rest, kind 0 picks a launch kind from
        // each member's own unit.
        if (IsAbleMember(m) == 0) continue;
        const int k =
            kind != 0 ? kind : PickLaunchKind(combatants[m].unit, combatants[m].slot, RunningRanged());
        QueueFigureLaunches(m, k, duration, repeats, includeOwn, param2);
    }
}

// The first argument is unused: targets come from the current tactic's reach, not from the caller.
void QueueImpactsOnTargets(int, int kind, int duration, int repeats, int sparks) {
    for (int c = 1; c <= kLastCombatant; ++c) {
        if (IsHitByCurrentTactic(c) == 0) continue;
        // Each hit target gets an advance lasting duration + 5, then the impacts, and two sparks
        // when sparks is 1.
        QueueFigureAdvance(0, 0, duration + 5, c);
        QueueTargetImpacts(c, kind, repeats, duration);
        if (sparks == 1) SpawnHitSparks(c, 2);
    }
}

void QueueSideImpacts(int kind, int duration, int repeats, int sparks) {
    for (int m = 1; m <= kLastCombatant; ++m) {
        if (IsAbleMember(m) == 0) continue;
        const int k =
            kind != 0 ? kind : PickImpactKind(uiState.currentUnit, uiState.currentSlot, RunningRanged());
        // QueueImpactsOnTargets ignores m, so each able member adds a full round on every target:
        // three able members with repeats 4 put 12 impacts on each target. When kind is 0, k is
        // the same for every member, since it comes from uiState's unit.
        QueueImpactsOnTargets(m, k, duration, repeats, sparks);
    }
}

void SpawnHitSparks(int c, int count) {
    const SceneObject* o = IsValidCombatantId(c) ? FigureAt(combatants[c].leadFigure) : nullptr;
    if (o == nullptr) return;
    // Sparks start 5 px left of a mirrored figure, 15 left otherwise, at its y, one frame apart.
    const int x = IsMirroredCombatant(c) ? o->x - 5 : o->x - 15;
    for (int i = 0; i < count; ++i) {
        SpawnEffectParticle(x, o->y, layerFront,
                            {.pattern = 10,
                             .frame = -i,
                             .duration = 8,
                             .alpha = 200,
                             .tint = 4,
                             .angle = AngleInTens(),
                             .scalePercent = 25,
                             .scaleStep = 50});
    }
}

int SpawnImpactStar(int x, int y, int scale, int tint) {
    SceneObject* p = SpawnEffectParticle(x, y, layerFront,
                                         {.pattern = 14,
                                          .duration = 8,
                                          .alpha = 240,
                                          .plainAlpha = 240,
                                          .tint = tint,
                                          .angle = AngleInTens(),
                                          .scalePercent = scale,
                                          .scaleStep = 5,
                                          .fadeMode = 2});
    if (p == nullptr) return kNoSceneObject;
    // endPattern and mounted carry extra settings for the particle; mounted holds its sound.
    p->endPattern = 16;
    p->mounted = 42;  // its sound
    return static_cast<int>(p - sceneObjects);
}

void SpawnSpeedLines(int tint, int mirrored, int speed) {
    for (int i = 0; i < 3; ++i) {
        // Three streaks at x -50..689 and y 0..474, 100..250 wide and 3..8 high, living 10..15
        // frames; they run toward +x when mirrored, -x otherwise.
        const int x = KitRand() % 740 - 50;
        const int y = KitRand() % 475;
        const int width = 100 + KitRand() % 151;
        const int height = 3 + KitRand() % 6;
        SceneObject* p = SpawnEffectParticle(x, y, layerBack,
                                             {.pattern = 15,
                                              .duration = 10 + KitRand() % 6,
                                              .alpha = 150,
                                              .plainAlpha = 150,
                                              .tint = tint,
                                              .scalePercent = width,
                                              .scaleMode = 4});
        if (p == nullptr) continue;
        p->primarySheet = 1;  // screen coordinates
        p->scaleYPercent = height;
        p->mirrored = mirrored;
        p->velocityX = mirrored == 1 ? speed : -speed;
    }
}

void SpawnFigureAura(int c, int tint) {
    // The aura particles face the acting combatant's way, not c's.
    const int mirrored = IsMirroredCombatant(uiState.actingCombatant) ? 1 : 0;
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        if (StandingFigureOf(c, i) == nullptr) continue;
        const EffectPoint a = SetFigureAnchorPoint(i);
        for (int n = 0; n < 4; ++n) {
            // Four particles per standing figure, 15 px below its anchor and one frame apart.
            SceneObject* p = SpawnEffectParticle(a.x, a.y + 15, layerFront,
                                                 {.pattern = 17,
                                                  .frame = -n,
                                                  .duration = 8,
                                                  .alpha = 150,
                                                  .plainAlpha = 50,
                                                  .tint = tint,
                                                  .scalePercent = 20,
                                                  .scaleStep = 20});
            if (p != nullptr) p->mirrored = mirrored;
        }
    }
}

void SpawnFigureGhosts(int c, int tint, int pose) {
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        if (StandingFigureOf(c, i) == nullptr) continue;
        const int id = AllocSceneObject(0);
        // A full pool stops the whole loop; later figures get no ghost.
        if (id == kNoSceneObject) return;
        SceneObject& g = sceneObjects[id];
        // The ghost starts as a full copy of the figure record, then is recast: additive, alpha
        // 150, back layer, six frames, with the pose replaced only when pose > 0.
        g = sceneObjects[i];
        g.kind = effectFigureGhost;
        g.handled = 0;
        g.blendMode = spriteAdditive;
        g.alpha = 150;
        g.tint = tint;
        g.layer = layerBack;
        g.duration = 6;
        if (pose > 0) g.pose = pose;
        uiState.lastObject = id;
    }
}

void RunEffectKind16(SceneObject& mover) {
    // The mover's own velocity is its step: for modes 0 and 1 the spawn speed on both axes; a mode
    // 2 mover adds it each frame instead.
    if (Walk(mover, mover.velocityX, mover.velocityY, false)) EndWalk(mover);
}

void RunEffectKind35(SceneObject& walker) {
    // Walkers step 10 px across and 5 px up or down, whatever they were spawned with.
    if (Walk(walker, kWalkerStepX, kWalkerStepY, true)) EndWalk(walker);
}

void RunEffectKind17(SceneObject& strike) {
    const int frame = strike.frame;
    // param holds the striking figure.
    SceneObject* f = FigureAt(strike.param);
    if (frame >= 0 && f != nullptr) {
        // Pose 6 for frames 0 to 2, then 7; on frame 3 the arc appears 31 px (mirrored) or 35 px
        // left of the figure, 7 px below when mounted is 0, 15 above otherwise.
        f->pose = frame < 3 ? 6 : 7;
        if (frame == 3) {
            SceneObject* arc = SpawnLinkedEffect(effectSlashArc, layerGround);
            if (arc != nullptr) {
                arc->x = f->mirrored == 1 ? f->x - 31 : f->x - 35;
                arc->y = f->mounted == 0 ? f->y + 7 : f->y - 15;
                arc->scalePercent = 100;
                arc->alpha = 220;
                arc->blendMode = spriteAdditive;
                arc->duration = strike.duration - 3;
            }
        }
    }
    Finish(strike, strike.duration);
}

void RunEffectKind18(SceneObject& arc) {
    // Width, height and alpha of the sweep, frame by frame.
    static const int kArc[6][3] = {{50, 40, 230},  {70, 32, 230},  {90, 26, 230},
                                   {110, 18, 230}, {130, 12, 150}, {150, 6, 50}};
    const int frame = arc.frame;
    if (frame == 0) PlaySoundEffectAsSet(4);
    // Frame 2 at scale 100 draws 90 by 26 at alpha 230; the sweep draws only frames 0 to 5 and
    // ends after frame 5.
    if (frame >= 0 && frame < 6) {
        const int* a = kArc[frame];
        DrawSpriteStretched(arc.blendMode, DrawX(arc), DrawY(arc), a[2], EffectSheet(kSlashArcPicture),
                            arc.mirrored == 1 ? 1 : 0, a[0] * arc.scalePercent / 100,
                            a[1] * arc.scalePercent / 100, 1);
    }
    Finish(arc, 6);
}

void RunEffectKind19(SceneObject& flash) {
    const int frame = flash.frame, d = flash.duration;
    if (frame == 0) PlaySoundEffectAsSet(5);
    if (frame >= 0) {
        // pattern 1 picks the alternate thrust picture; the sprite is always turned 90 degrees.
        const int picture = flash.pattern == 1 ? kThrustPictureAlt : kThrustPicture;
        DrawSpriteRotated(flash.blendMode, DrawX(flash), DrawY(flash), EndFadeAlpha(flash.alpha, frame, d),
                          EffectSheet(picture), flash.mirrored, 90,
                          SwellPercent(frame, d, flash.scalePercent) / 100.0);
        if (frame > 1) {
            // From frame 2 the flash slides forward by 70% of its scale over five: scale 100 moves
            // 14 px a frame, toward +x when mirrored.
            const int step = (flash.scalePercent * 70 / 100) / 5;
            flash.x += flash.mirrored == 1 ? step : -step;
        }
    }
    Finish(flash, d);
}

void RunEffectKind20(SceneObject& shot) {
    const int frame = shot.frame, d = shot.duration;
    SceneObject* f = FigureAt(shot.param);
    if (frame >= 0 && f != nullptr) {
        // The figure in param aims (pose 13) for the first third of duration and fires (pose 14)
        // after; ship figures keep their pose. Duration 9: aim on frames 0 to 2, flash and smoke
        // on frame 3.
        if (!OnShip(*f)) f->pose = frame < d / 3 ? 13 : 14;
        if (frame == d / 3) {
            const int x = f->mirrored == 1 ? f->x + 7 : f->x - 34;
            const int y = f->mounted == 0 ? f->y + 4 : f->y - 17;
            SceneObject* flash = SpawnLinkedEffect(effectMuzzleFlash, layerGround);
            if (flash != nullptr) {
                flash->x = x;
                flash->y = y;
                flash->scalePercent = 100;
                flash->alpha = 220;
                flash->blendMode = spriteAdditive;
                flash->duration = 6;
            }
            SceneObject* smoke = SpawnEffectParticle(f->mirrored == 1 ? x + 10 : x, y - 6, layerGround,
                                                     {.pattern = 4,
                                                      .frame = -1,
                                                      .duration = 8,
                                                      .alpha = 150,
                                                      .plainAlpha = 150,
                                                      .angle = RandomAngle(),
                                                      .scalePercent = 10,
                                                      .scaleStep = 5});
            if (smoke != nullptr) smoke->velocityY = -3;
        }
    }
    Finish(shot, d);
}

void RunEffectKind21(SceneObject& flash) {
    const int frame = flash.frame, d = flash.duration;
    if (frame == 0) PlaySoundEffectAsSet(13);
    if (frame >= 0) {
        // Swells to scalePercent at mid-life and fades over its last two frames.
        DrawSpriteRotated(flash.blendMode, DrawX(flash), DrawY(flash), EndFadeAlpha(flash.alpha, frame, d),
                          EffectSheet(kMuzzleFlashPicture), flash.mirrored, flash.angle,
                          SwellPercent(frame, d, flash.scalePercent) / 100.0);
    }
    Finish(flash, d);
}

void RunEffectKind22(SceneObject& burst) {
    // A one-shot: it waits out a negative start, then on its first call at frame 0 plays set 14,
    // spawns two particles and ends.
    if (burst.frame < 0) {
        ++burst.frame;
        return;
    }
    PlaySoundEffectAsSet(14);
    SpawnEffectParticle(burst.x, burst.y, layerFront,
                        {.pattern = 6,
                         .duration = 8,
                         .alpha = 250,
                         .plainAlpha = 150,
                         .tint = 4,
                         .angle = RandomAngle(),
                         .scalePercent = 30 + KitRand() % 11,
                         .scaleStep = 20,
                         .scaleMode = 1,
                         .fadeMode = 2});
    SpawnEffectParticle(burst.x, burst.y, layerFront,
                        {.pattern = 16,
                         .duration = 6,
                         .alpha = 150,
                         .plainAlpha = 100,
                         .tint = 4,
                         .angle = RandomAngle(),
                         .scalePercent = 30 + KitRand() % 11,
                         .scaleStep = 20});
    burst.kind = effectNone;
}

void RunEffectKind24(SceneObject& lunge) {
    const int frame = lunge.frame;
    SceneObject* f = FigureAt(lunge.param);
    if (frame == 0) PlaySoundEffectAsSet(15);
    // Frames 0 to 5 push the figure 5 px a frame forward, 30 px in all; when the record ends the
    // figure snaps back to homeX, homeY.
    if (frame >= 0 && frame <= 5 && f != nullptr) f->x += f->mirrored == 1 ? 5 : -5;
    if (++lunge.frame >= lunge.duration) {
        lunge.kind = effectNone;
        if (f != nullptr) {
            f->x = f->homeX;
            f->y = f->homeY;
        }
    }
}

void RunEffectKind26(SceneObject& cannon) {
    const int frame = cannon.frame;
    const SceneObject* own = LeadFigureOf(uiState.actingCombatant);
    // On a ship the cannon sprite is not drawn and the ball starts from ship offsets.
    const bool ship = own != nullptr && OnShip(*own);
    const bool m = cannon.mirrored == 1;
    if (frame >= 0 && !ship) {
        DrawSpriteRotated(2, DrawX(cannon), DrawY(cannon), 255, EffectSheet(kCannonPicture), cannon.mirrored,
                          cannon.angle, 1.0);
    }
    // Frame 10 fires a ball lasting 16 frames that waits one call, plus smoke; the cannon kicks
    // back 10 px, and frame 11 brings it 5 px forward.
    if (frame == 10) {
        const int x = ship ? (m ? cannon.x + 5 : cannon.x + 35) : (m ? cannon.x + 38 : cannon.x - 10);
        const int y = ship ? cannon.y + 15 : cannon.y - 7;
        SceneObject* ball = SpawnLinkedEffect(effectCannonball, layerFront);
        if (ball != nullptr) {
            ball->x = x;
            ball->y = y;
            ball->scalePercent = 100;
            ball->frame = -1;
            ball->duration = 16;
        }
        SceneObject* smoke = SpawnEffectParticle(x - 15, y - 15, layerFront,
                                                 {.pattern = 4,
                                                  .frame = -1,
                                                  .duration = 8,
                                                  .alpha = 150,
                                                  .angle = RandomAngle(),
                                                  .scalePercent = 60,
                                                  .scaleStep = 20});
        if (smoke != nullptr) smoke->velocityY = -3;
        cannon.x += m ? -10 : 10;
    }
    if (frame == 11) cannon.x += m ? 5 : -5;
    Finish(cannon, cannon.duration);
}

void RunEffectKind27(SceneObject& ball) {
    // d is at least 1 for the divisions; Finish still uses the stored duration.
    const int frame = ball.frame, d = ball.duration > 0 ? ball.duration : 1;
    if (frame == 0) {
        PlaySoundEffectAsSet(19);
        const int t = uiState.targetCombatant;
        const EngagementCombatant& target = combatants[IsValidCombatantId(t) ? t : 0];
        // Frame 0 aims at 2 px left of and 30 px below the target combatant; the velocity
        // truncates toward zero either way, so dx -155 over 16 frames gives -9.
        const int dx = target.x - 2 - ball.x, dy = target.y + 30 - ball.y;
        ball.velocityX = dx < 0 ? -(-dx / d) : dx / d;
        ball.velocityY = dy < 0 ? -(-dy / d) : dy / d;
    }
    if (frame >= 0) {
        DrawSpriteRotated(spriteAlphaTransparent, DrawX(ball), DrawY(ball), 255,
                          EffectSheet(kCannonballPicture), ball.mirrored, ball.angle,
                          ball.scalePercent / 100.0);
        // The explosion is spawned on the last frame, 15 px right and below the ball, at 50%
        // scale.
        if (frame == d - 1) {
            SceneObject* blast = SpawnLinkedEffect(effectExplosion, layerGround);
            if (blast != nullptr) {
                blast->x = ball.x + 15;
                blast->y = ball.y + 15;
                blast->scalePercent = 50;
            }
        }
        ball.x += ball.velocityX;
        ball.y += ball.velocityY;
        // Height on top of the straight line: up 10 px a frame in the first half, down 15 from d/2
        // + 3; with d 16 that is 80 up over frames 0 to 7 and 75 down over 11 to 15.
        if (frame < d / 2) ball.y -= 10;
        if (frame >= d / 2 + 3) ball.y += 15;
    }
    Finish(ball, ball.duration);
}

void RunEffectKind28(SceneObject& blast) {
    if (blast.frame == 0) {
        PlaySoundEffectAsSet(18);
        const int s = blast.scalePercent;
        // Twelve smoke puffs within ±50 px of a point 15 up and left, started in groups of three
        // one frame apart, drifting -4..6 px sideways and rising 5.
        for (int i = 0; i < 12; ++i) {
            const int x = blast.x + (KitRand() % 21 - 10) * 5 - 15;
            const int y = blast.y + (KitRand() % 21 - 10) * 5 - 15;
            SceneObject* p = SpawnEffectParticle(x, y, layerFront,
                                                 {.pattern = 4,
                                                  .frame = -(i / 3),
                                                  .duration = 12,
                                                  .alpha = 200,
                                                  .plainAlpha = 200,
                                                  .angle = RandomAngle(),
                                                  .scalePercent = s + KitRand() % 21,
                                                  .scaleStep = 20});
            const int drift = KitRand() % 11 - 4;
            if (p == nullptr) continue;
            p->velocityX = drift;
            p->velocityY = -5;
        }
        SpawnEffectParticle(blast.x - 15, blast.y - 15, layerFront,
                            {.pattern = 7,
                             .frame = -(KitRand() % 5),
                             .duration = 14,
                             .alpha = 120,
                             .plainAlpha = 120,
                             .tint = 2,
                             .angle = 90,
                             .scalePercent = s,
                             .scaleStep = 40});
    }
    // The record lasts three calls; its particles outlive it.
    Finish(blast, 3);
}

void RunEffectKind37(SceneObject& ray) {
    const int frame = ray.frame, d = ray.duration;
    if (frame >= 0) {
        int picture = ray.pattern;
        // groundY 1 steps the picture to the next two numbers on the last two frames.
        if (ray.groundY == 1 && frame == d - 2) picture += 1;
        if (ray.groundY == 1 && frame == d - 1) picture += 2;
        // Scale grows by scaleStep percent a frame; pose 1 uses the swell instead, and pose 2
        // opens at 30% and 70% of it on frames 0 and 1.
        double scale = (ray.scalePercent + ray.scaleStep * frame) / 100.0;
        if (ray.pose == 1) scale = SwellPercent(frame, d, ray.scalePercent) / 100.0;
        if (ray.pose == 2 && frame == 0) scale *= 0.3;
        if (ray.pose == 2 && frame == 1) scale *= 0.7;
        int plain = ray.param2, tinted = ray.alpha;
        // removed 1 fades the last three frames, dividing both alphas by 2, 3 and 4.
        if (ray.removed == 1) {
            const int k = frame == d - 3 ? 2 : frame == d - 2 ? 3 : frame == d - 1 ? 4 : 1;
            plain /= k;
            tinted /= k;
        }
        // A picture number outside the effect pictures draws nothing.
        if (picture >= 0 && picture < kBattleEffectSheets) {
            DrawEffectPictureTwice(ray.blendMode, DrawX(ray), DrawY(ray), picture, ray.mirrored, ray.angle,
                                   scale, plain, ray.tint, tinted);
        }
    }
    // The call at frame 0 neither turns nor moves; after that phase cycles 0..3 and angle turns by
    // param, wrapped into 0..359 even for negative turns: 5 with param -10 gives 355.
    if (++ray.frame > 1) {
        ray.phase = (ray.phase + 1) & 3;
        ray.angle = ((ray.angle + ray.param) % 360 + 360) % 360;
        ray.x += ray.velocityX;
        ray.y += ray.velocityY;
    }
    if (ray.frame >= d) ray.kind = effectNone;
}

void RunEffectKind43(SceneObject& aura) {
    const int frame = aura.frame, d = aura.duration;
    // param names the combatant whose lead figure the aura wraps.
    const SceneObject* o =
        IsValidCombatantId(aura.param) ? FigureAt(combatants[aura.param].leadFigure) : nullptr;
    if (frame >= 0 && o != nullptr) {
        const bool m = o->mirrored == 1;
        int x = m ? o->x + 26 : o->x - 37, y = o->y - 3;
        if (Mounted(*o)) {
            x = o->x - 45;
            y = o->y - 50;
        } else if (OnShip(*o)) {
            x = m ? o->x + 10 : o->x + 3;
            y = o->y + 27;
        }
        x -= uiState.sceneScrollX;
        y -= uiState.sceneScrollY;
        int w = aura.scalePercent, h = aura.scaleYPercent;
        int plain = aura.param2, tinted = aura.alpha;
        // Fades in over frames 0 to 2 (alpha /4, /3, /2) and drops to a quarter on the last.
        const int fade = frame == 0 ? 4 : frame == 1 ? 3 : frame == 2 ? 2 : frame == d - 1 ? 4 : 1;
        plain /= fade;
        tinted /= fade;
        static const int kCollapse[5] = {80, 60, 40, 20, 10};
        const int left = d - frame;  // 5 .. 1 over the last five frames
        // Duration 20 at frame 17 leaves 3 frames, so kCollapse[2]: the height shrinks to 40%.
        if (left >= 1 && left <= 5) h = h * kCollapse[5 - left] / 100;
        // Phases 1 and 3 pulse 5% larger.
        if (aura.phase == 1 || aura.phase == 3) {
            w = w * 105 / 100;
            h = h * 105 / 100;
        }
        const int image = EffectSheet(kAuraPicture);
        DrawSpriteStretched(spriteAdditive, x, y, plain, image, 0, w, h, 0);
        // Drawn twice, plain then tinted, and the tint preset goes back to 0 afterwards.
        SetDrawTintPreset(aura.tint);
        DrawSpriteStretched(spriteAdditive, x, y, tinted, image, 0, w, h, 0);
        SetDrawTintPreset(0);
    }
    if (++aura.frame > 1) aura.phase = (aura.phase + 1) & 3;
    if (aura.frame >= d) aura.kind = effectNone;
}

void RunEffectKind51(SceneObject& ghost) {
    const int frame = ghost.frame, d = ghost.duration;
    // alpha is halved in place, so the last three frames compound: 150 becomes 75, 37, 18.
    if (frame >= d - 3) ghost.alpha /= 2;
    if (frame >= 0) {
        // naval 2 draws a ship figure; any other value draws a soldier.
        if (engagementContext.naval == 2) {
            DrawShipFigure(DrawX(ghost), DrawY(ghost), ghost.anim, ghost.pose);
        } else {
            DrawSoldierFigure(DrawX(ghost), DrawY(ghost), ghost.anim, ghost.pose);
        }
    }
    Finish(ghost, d);
}

void RunEffectKind55(SceneObject& missile) {
    const int frame = missile.frame;
    if (frame == 0) PlaySoundEffectAsSet(31);
    if (frame >= 0) {
        const int alpha = frame == 8 ? 150 : frame == 9 ? 50 : 255;
        DrawSpriteRotated(spriteAlphaTransparent, DrawX(missile), DrawY(missile), alpha,
                          EffectSheet(kMissilePicture), 0, missile.angle, 0.7);
        // An arc: up steeply first, then flatter toward the enemy.
        int dx = 0, dy = 0;
        // The ranges overlap at frames 3 and 6, which take both steps: 4,8 on frames 0 to 2, 10,14
        // on 3, 6,6 on 4 and 5, 14,10 on 6, 8,4 on 7 to 9, all left and up unless mirrored.
        if (frame <= 3) dx -= 4, dy -= 8;
        if (frame >= 3 && frame <= 6) dx -= 6, dy -= 6;
        if (frame >= 6 && frame <= 9) dx -= 8, dy -= 4;
        missile.x += missile.mirrored == 1 ? -dx : dx;
        missile.y += dy;
        // Spins 16 degrees a frame; the angle wraps only once it passes 360.
        missile.angle += 16;
        if (missile.angle > 360) missile.angle -= 360;
    }
    Finish(missile, 10);
}

FlameLook ComputeFlameLook(const SceneObject& flame) {
    const int frame = flame.frame, d = flame.duration;
    // plain comes from param2 and tinted from alpha.
    FlameLook look{flame.scalePercent / 100.0, flame.param2, flame.alpha};
    if (flame.pose == 0) {
        // Pose 0 opens over frames 0 to 3, overshooting to 120%, then closes to 70, 50 and 30%
        // over the last three frames, quartering both alphas on the last; with a short duration
        // both factors apply, e.g. d 5 at frame 2 gives 0.8 × 0.7.
        static const double kOpening[4] = {0.3, 0.5, 0.8, 1.2};
        if (frame >= 0 && frame < 4) look.scale *= kOpening[frame];
        if (frame == d - 3) look.scale *= 0.7;
        if (frame == d - 2) look.scale *= 0.5;
        if (frame == d - 1) {
            look.scale *= 0.3;
            look.plain /= 4;
            look.tinted /= 4;
        }
    }
    // Phase 1 flickers 20% larger.
    if (flame.phase == 1) look.scale *= 1.2;
    return look;
}

void RunEffectKind56(SceneObject& bloom) {
    const int frame = bloom.frame, d = bloom.duration;
    if (frame == 0) PlaySoundEffectAsSet(32);
    if (frame >= 0) {
        const FlameLook look = ComputeFlameLook(bloom);
        const double scale = look.scale;
        const int plain = look.plain, tinted = look.tinted;
        // Smoke rises from 20 px above on every frame with phase2 0: subtractive, climbing 10 a
        // frame, drifting -4..4.
        if (bloom.phase2 == 0) {
            SceneObject* smoke = SpawnEffectParticle(bloom.x, bloom.y - 20, layerFront,
                                                     {.pattern = 4,
                                                      .frame = -1,
                                                      .duration = 5,
                                                      .alpha = 100,
                                                      .plainAlpha = 100,
                                                      .angle = RandomAngle(),
                                                      .scalePercent = bloom.scalePercent,
                                                      .scaleStep = 5});
            const int drift = KitRand() % 9 - 4;
            if (smoke != nullptr) {
                smoke->blendMode = spriteSubtractive;
                smoke->velocityX = drift;
                smoke->velocityY = -10;
            }
        }
        // Phase 1 draws the next bloom picture, mirrored.
        const int mirror = bloom.phase == 1 ? 1 : 0;
        DrawEffectPictureTwice(spriteAdditive, DrawX(bloom) - 19, DrawY(bloom) - 22, kBloomPicture + mirror,
                               mirror, bloom.angle, scale, plain, bloom.tint, tinted);
    }
    // The smoke counter steps on each return of the flicker and comes round
    // after 5, as the map's flame does: a long bloom smokes again.
    if (++bloom.frame > 1) {
        bloom.phase = bloom.phase == 0 ? 1 : 0;
        // Starting with phase and phase2 at 0, smoke comes on frames 0, 1 and 2, then 13 and 14,
        // then 25 and 26.
        if (bloom.phase == 0) bloom.phase2 = (bloom.phase2 + 1) % 6;
    }
    if (bloom.frame >= d) bloom.kind = effectNone;
}
