/*
 * Plays the frame-by-frame timelines of personal-combat effects. Each RunEffect function gets one
 * scene record, acts on the frames its art needs, advances o.frame by one per call and sets the
 * kind to effectNone once the timeline's length is reached. BeginPass reads actor, target and
 * skill from the record's owner, target and endPattern. Strike and Sweep turn one moment of a
 * timeline into a hit roll, then recoil and damage through the rules file. Flashes, slashes and
 * spinning blades are child records that draw themselves and live for their own duration.
 * uiState.currentObject is shared, so it is set back to the running record after every call into
 * the rules and before every spawn.
 */
#include "combat/personal_combat_effects.h"

#include "combat/basic_effects.h"
#include "combat/effect_blocks.h"
#include "combat/effect_engine.h"
#include "combat/effect_kinds.h"
#include "combat/figures.h"
#include "combat/personal_combat.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "world/engagement_records.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/scene_tables.h"

namespace {

// Kinds 63-99 are the ones whose timeline lengths kKindLengths holds; any kind outside that range
// reports length 0.
const int kFirstPersonalKind = 63;
const int kLastPersonalKind = 99;
// These are the kinds of the self-drawing child records spawned here. Their kKindLengths entries
// are 0, as for records that end by their own duration.
const int kArtFlashKind = 65;
const int kArtSlashKind = 72;
const int kSpinningBladeKind = 74;

// Figure poses of a fighter.
const int kWalkPose = 0;
const int kSwingPose = 6;
const int kStrikePose = 7;
const int kSecondStrikePose = 8;
const int kDodgePose = 9;
const int kAimPose = 13;
const int kFirePose = 14;
const int kFightRow = 1;

// This duration is passed to QueueTargetRecoil for every landed blow and every spirit-drain hit in
// this file.
const int kRecoilFrames = 10;

// Timeline lengths of kinds 63-99; 0 for the pictures, which live for their duration.
const int kKindLengths[kLastPersonalKind - kFirstPersonalKind + 1] = {
    20, 30, 0,  20, 55, 30, 40, 20, 60, 0,  50, 0,  50, 40, 40, 40, 40, 40, 15,
    20, 20, 20, 20, 20, 40, 40, 20, 40, 40, 20, 20, 6,  20, 20, 20, 20, 20,
};

// An invalid picture id yields 0 instead of indexing effectPictures.
int EffectPicture(int picture) { return IsValidEffectPictureId(picture) ? effectPictures[picture] : 0; }

// Converts a world position to a window position by subtracting the scene scroll; the self-drawing
// records use it on every frame they draw.
int ScreenX(const SceneObject& o) { return o.x - uiState.sceneScrollX; }
int ScreenY(const SceneObject& o) { return o.y - uiState.sceneScrollY; }

int RandomAngle() { return KitRand() % 360; }

// An invalid slot falls back to record 0, so callers always get a record to read.
const EngagementCombatant& Combatant(int k) { return combatants[IsValidCombatantId(k) ? k : 0]; }

bool Stands(int k) { return IsPersonalCombatantStanding(k) == 1; }

// Only a standing fighter counts, and sides are compared by partySide, so a fallen opponent is
// never struck again by a sweep or a drain.
bool IsOpponentOf(int actor, int k) { return Stands(k) && combatants[k].partySide != Combatant(actor).partySide; }

// Gives the slot's lead figure index, or kNoSceneObject for an invalid slot; FigureAt and
// SetFigureAnchorPoint then receive that value.
int FigureIndexOf(int k) { return IsValidCombatantId(k) ? combatants[k].leadFigure : kNoSceneObject; }

// What one pass of a timeline works with: the record, its actor and
// target, their figures, and the skill it plays.
struct Pass {
    // This is a reference, so End can advance and clear the record itself. frame is copied in
    // BeginPass, so every check in one pass sees the frame as it was before End increments
    // o.frame.
    SceneObject& o;
    // self is the running record's id, as uiState.currentObject held it on entry.
    int self, frame, actor, target, skill;
    SceneObject* actorFigure;
    SceneObject* targetFigure;
};

// Takes a snapshot at the start of each pass. The skill comes from the record's endPattern, and
// both figures are looked up once per pass.
Pass BeginPass(SceneObject& o) {
    const int a = o.owner, t = o.target;
    return Pass{o, uiState.currentObject, o.frame, a, t, o.endPattern, LeadFigureOf(a), LeadFigureOf(t)};
}

// These setters tolerate a null figure, so every timeline still runs for a fighter without a
// figure; only the pose or row change is skipped.
void SetPose(SceneObject* f, int pose) {
    if (f != nullptr) f->pose = pose;
}

void SetAnim(SceneObject* f, int anim) {
    if (f != nullptr) f->anim = anim;
}

// A record spawned by the running timeline, in its identity.
SceneObject* Spawn(const Pass& p, int kind, int layer) {
    // The running record is made current before each spawn, so the new linked record belongs to
    // this timeline even when it follows a rules call in the same pass.
    uiState.currentObject = p.self;
    return SpawnLinkedEffect(kind, layer);
}

// The opening of an art: glow and sound at 0, the black veil, the spoken line at 1.
void Opening(const Pass& p, int veilLast, int tint, int situation, int style) {
    // Frame 0 brings the glow and sound, and frame 1 the cry to the target. veilLast -1 leaves the
    // veil out entirely.
    if (p.frame == 0) {
        PlaySoundEffectAsSet(11);
        SpawnParticleAtFigure(tint);
    }
    // Frames 0 through veilLast darken the window with tint 1. RunEffectDarkStrike passes -1 here
    // so that it can run its own tint sequence.
    if (p.frame >= 0 && p.frame <= veilLast) engagementContext.sceneTint = 1;
    if (p.frame == 1) QueueBattleCry(p.actor, p.target, situation, style, 25);
    // The running record is restored as current for the rest of the pass, as after every outside
    // call in these timelines.
    uiState.currentObject = p.self;
}

// The puff at the actor's weapon as the blow comes down.
void WeaponPuff(const Pass& p) {
    const SceneObject* f = p.actorFigure;
    if (f == nullptr) return;
    SceneObject* puff = Spawn(p, effectImpactPuff, layerGround);
    if (puff == nullptr) return;
    // The puff goes 21 px right of a mirrored figure and 20 px left of an unmirrored one, on the
    // side that faces the opponents.
    puff->x = f->mirrored == 1 ? f->x + 21 : f->x - 20;
    puff->y = f->y;
    puff->scalePercent = 100;
    puff->alpha = 220;
    puff->duration = 6;
    puff->blendMode = spriteAdditive;
}

void StrikePose(const Pass& p) {
    SetPose(p.actorFigure, kStrikePose);
    WeaponPuff(p);
}

// The swing of most arts: raised at swing, the whoosh at sound, down with
// the puff at strike.
void ArtSwing(const Pass& p, int swing, int sound, int strike) {
    // Each step fires only on its exact frame, and the three frames may coincide: the plain attack
    // raises the weapon and plays the whoosh both on frame 1.
    if (p.frame == swing) SetPose(p.actorFigure, kSwingPose);
    if (p.frame == sound) PlaySoundEffectAsSet(8);
    if (p.frame == strike) StrikePose(p);
}

// Holds the defaults for one art flash, copied into the spawned record. plainAlpha goes to param2
// and variant to groundY; RunEffectArtFlash reads groundY 1 to play one opening sound instead of
// two. Pattern 0 draws a single sprite, while any other pattern draws the double picture with tint
// and plain alpha.
struct FlashLook {
    int scale = 300;
    int layer = layerOverlay;
    int frame = 0;
    int pattern = 0;
    int plainAlpha = 0;
    int tint = 0;
    int variant = 0;
    int angle = 36;
    int mirrored = -1;  // -1 the running record's
};

SceneObject* ArtFlashAt(const Pass& p, int x, int y, const FlashLook& look) {
    // Every flash is additive, starts at alpha 240 and lives 8 frames. A negative look.frame
    // delays its first drawn frame by that many passes.
    SceneObject* f = Spawn(p, kArtFlashKind, look.layer);
    if (f == nullptr) return nullptr;
    f->x = x;
    f->y = y;
    f->blendMode = spriteAdditive;
    f->alpha = 240;
    f->duration = 8;
    f->angle = look.angle;
    f->scalePercent = look.scale;
    f->frame = look.frame;
    f->pattern = look.pattern;
    f->param2 = look.plainAlpha;
    f->tint = look.tint;
    f->groundY = look.variant;
    if (look.mirrored >= 0) f->mirrored = look.mirrored;
    return f;
}

// The flash over a fighter's body: a little left of his figure, or right
// when he faces the other way, and above it.
void ArtFlashOnFighter(const Pass& p, int k, const FlashLook& look) {
    const SceneObject* f = LeadFigureOf(k);
    if (f == nullptr) return;
    // Example: a figure at (100, 200) gets its flash at (90, 180) when unmirrored and at (110,
    // 180) when mirrored.
    ArtFlashAt(p, f->mirrored == 1 ? f->x + 10 : f->x - 10, f->y - 20, look);
}

void ArtFlashAtAnchor(const Pass& p, int k, int dx, const FlashLook& look) {
    // Unlike ArtFlashOnFighter, this places the flash at the figure's anchor point shifted by dx,
    // with no correction for facing.
    const EffectPoint a = SetFigureAnchorPoint(FigureIndexOf(k));
    ArtFlashAt(p, a.x + dx, a.y, look);
}

void SprayOnFighter(const Pass& p, int k, int layer) {
    const SceneObject* f = LeadFigureOf(k);
    if (f == nullptr) return;
    SceneObject* s = Spawn(p, effectImpactSpray, layer);
    if (s == nullptr) return;
    // The spray sits 20 px right of a mirrored target or 40 px left of an unmirrored one, and 20
    // px above. It takes the actor's facing, or the combatant record's facing when the actor has
    // no figure.
    s->x = f->mirrored == 1 ? f->x + 20 : f->x - 40;
    s->y = f->y - 20;
    s->scalePercent = 100;
    s->alpha = 220;
    s->duration = 10;
    s->blendMode = spriteAdditive;
    s->mirrored = p.actorFigure != nullptr ? p.actorFigure->mirrored : Combatant(p.actor).mirrored;
}

// A blow on fighter k: the hit check, then on a hit the look, the recoil
// and the damage (with the art's own marks before the recoil and after the
// damage); on a miss the fighter sways aside.
struct NoLook {
    // This is the do-nothing default for the optional hooks of Strike and Sweep.
    void operator()(int) const {}
};
template <typename OnHit = NoLook, typename BeforeRecoil = NoLook, typename AfterDamage = NoLook>
bool Strike(const Pass& p, int k, OnHit onHit = {}, BeforeRecoil beforeRecoil = {}, AfterDamage afterDamage = {}) {
    // p.skill goes to both the hit roll and the damage, so a plain attack rolls with skill 0.
    const int hit = RollPersonalCombatHit(p.actor, k, p.skill);
    uiState.currentObject = p.self;
    if (hit == 1) {
        onHit(k);
        beforeRecoil(k);
        // Recoil is queued before damage is applied. beforeRecoil hooks, such as the blinding
        // strike's accuracy drop, therefore act before both; afterDamage hooks, such as the armour
        // break's defence drop, act only once this blow's damage is done.
        QueueTargetRecoil(k, kRecoilFrames);
        ApplyPersonalCombatDamage(p.actor, k, p.skill);
        uiState.currentObject = p.self;
        afterDamage(k);
    } else {
        // A miss, which includes a counter or a dodge, only turns the defender's figure to the
        // dodge pose.
        SetPose(LeadFigureOf(k), kDodgePose);
    }
    return hit == 1;
}

// A blow on every standing opponent in slot order, each with its own hit check.
template <typename OnHit = NoLook, typename First = NoLook>
void Sweep(const Pass& p, OnHit onHit = {}, First first = {}) {
    // Slots are scanned 1 to 10 so the hit rolls draw from KitRand in a fixed order; empty slots
    // such as 5 and 10 fail IsOpponentOf. The first hook runs before each roll, while onHit runs
    // only on a hit.
    for (int k = 1; k <= 10; ++k) {
        if (!IsOpponentOf(p.actor, k)) continue;
        first(k);
        Strike(p, k, onHit);
    }
}

// An afterimage of the actor's figure behind the figures.
void Afterimage(const Pass& p) {
    const int figure = FigureIndexOf(p.actor);
    if (FigureAt(figure) == nullptr) return;
    const int id = AllocSceneObject(0);
    if (id == kNoSceneObject) return;
    SceneObject& g = sceneObjects[id];
    // The ghost is a full copy of the figure record, so it keeps the figure's position, pose and
    // facing. Only the fields set below change, and its frame restarts at 0 for an 8-frame life.
    g = sceneObjects[figure];
    g.kind = effectFigureGhost;
    g.frame = 0;
    g.handled = 0;
    g.blendMode = spriteAdditive;
    g.alpha = 200;
    g.tint = 14;
    g.layer = layerBack;
    g.duration = 8;
    uiState.lastObject = id;
}

// Toward the opponents is left for the party (drawn unmirrored) and right
// for the opponents.
int TowardOpponents(const SceneObject* f, int step) { return f != nullptr && f->mirrored == 1 ? step : -step; }

// A positive step moves toward the opponents: x grows for a mirrored figure and shrinks for an
// unmirrored one. A negative step moves away from them.
void StepFigure(SceneObject* f, int step) {
    if (f != nullptr) f->x += TowardOpponents(f, step);
}

// Ends the timeline at its length: the actor back in the walk cycle (and in
// the fight row when the art changed it).
void End(Pass& p, int length, bool restoreRow) {
    // End advances o.frame rather than p.frame. With length 20, the pass that enters at frame 19
    // ends the timeline, so frames 0-19 play. The walk pose is restored only at that point, and
    // the fight row only when restoreRow is set.
    if (++p.o.frame < length) return;
    p.o.kind = effectNone;
    SetPose(p.actorFigure, kWalkPose);
    if (restoreRow) SetAnim(p.actorFigure, kFightRow);
}

int KindLength(int kind) {
    // Example: kind 82 maps to index 19, which is the second row's first entry, 20. That is the
    // length RunEffectModifierBoost ends at.
    return kind >= kFirstPersonalKind && kind <= kLastPersonalKind ? kKindLengths[kind - kFirstPersonalKind] : 0;
}

void Particles(int count, int x, int y, int layer, ParticleSpawn look) {
    for (int i = 0; i < count; ++i) {
        // Each particle starts one frame later than the one before (frame 0, -1, -2, ...), and the
        // first failed spawn stops the loop.
        look.frame = -i;
        if (SpawnEffectParticle(x, y, layer, look) == nullptr) return;
    }
}

// The small rising sparks of a boost, a drain or a gift.
ParticleSpawn BoostSparks(int tint) {
    return {.pattern = 2, .duration = 8, .alpha = 100, .plainAlpha = 50, .tint = tint, .scalePercent = 10,
            .scaleStep = 50};
}

// The dash of kinds 79 and 80: the actor rushes at the target and lands on his place.
void Dash(Pass& p) {
    // Frames 10-18 each leave an afterimage and move the actor 10 px toward the opponents. At
    // frame 14, after that frame's step, he is set on the target's x, y and groundY, so frames
    // 15-18 carry him a further 4 × 10 = 40 px.
    if (p.frame == 10) PlaySoundEffectAsSet(8);
    if (p.frame < 10 || p.frame > 18) return;
    Afterimage(p);
    SetPose(p.actorFigure, kDodgePose);
    StepFigure(p.actorFigure, 10);
    if (p.frame == 14 && p.actorFigure != nullptr && p.targetFigure != nullptr) {
        p.actorFigure->x = p.targetFigure->x;
        p.actorFigure->y = p.targetFigure->y;
        p.actorFigure->groundY = p.targetFigure->groundY;
    }
}

// The veil of the arts that flash the fight window after their opening.
void LateVeil(const Pass& p, int first, int last, int tint) {
    // Sets the tint on the frames that Opening's own veil does not reach. Callers start it right
    // after veilLast, for example Opening up to frame 13 followed by LateVeil over 14-24.
    if (p.frame >= first && p.frame <= last) engagementContext.sceneTint = tint;
}

void ThreeSwings(const Pass& p) {
    // Raise and strike alternate two frames apart: the weapon goes up at 10, 14 and 18, and comes
    // down with a puff at 12, 16 and 20.
    if (p.frame == 10 || p.frame == 14 || p.frame == 18) SetPose(p.actorFigure, kSwingPose);
    if (p.frame == 12 || p.frame == 16 || p.frame == 20) StrikePose(p);
}

void SlashAtTarget(const Pass& p, int mirrored, int angle) {
    const SceneObject* t = p.targetFigure;
    if (t == nullptr) return;
    SceneObject* s = Spawn(p, kArtSlashKind, layerFront);
    if (s == nullptr) return;
    // The slash sits 20 px left of a mirrored target or 70 px left of an unmirrored one, and 40 px
    // above. mirrored -1 keeps whatever facing the new record got when it was spawned.
    s->x = t->mirrored == 1 ? t->x - 20 : t->x - 70;
    s->y = t->y - 40;
    s->scalePercent = 100;
    s->alpha = 255;
    s->duration = 8;
    s->angle = angle;
    s->blendMode = spriteAdditive;
    if (mirrored >= 0) s->mirrored = mirrored;
}

}  // namespace

// Exposes the length table to other files, returning 0 for any kind outside 63-99.
int PersonalCombatKindLength(int kind) { return KindLength(kind); }

void QueueTargetRecoil(int combatant, int duration) {
    const int figure = FigureIndexOf(combatant);
    if (FigureAt(figure) == nullptr) return;
    // The running record's id is read before spawning so that the jolt can copy that record's
    // facing.
    const int running = uiState.currentObject;
    SceneObject* jolt = SpawnLinkedEffect(effectFigureJolt, layerControl);
    if (jolt == nullptr) return;
    jolt->frame = 0;
    jolt->duration = duration;
    // The jolt carries the figure index in param and runs for duration frames on the control
    // layer. A fighter without a figure gets no jolt at all.
    jolt->param = figure;
    jolt->pose = 0;
    if (IsValidSceneObjectId(running)) jolt->mirrored = sceneObjects[running].mirrored;
}

void RunEffectPersonalAttack(SceneObject& o) {
    Pass p = BeginPass(o);
    // The plain attack has no opening veil or cry. The blow comes down at frame 6, and frame 8
    // brings the spray and the hit check.
    ArtSwing(p, 1, 1, 6);
    if (p.frame == 8) {
        SprayOnFighter(p, p.target, layerOverlay);
        Strike(p, p.target);
    }
    End(p, 20, false);
}

void RunEffectArtStrike(SceneObject& o) {
    Pass p = BeginPass(o);
    // The veil lasts to frame 11, the raise comes at 10, the whoosh at 11 and the strike at 16, so
    // the hit check at 18 falls after the veil has lifted.
    Opening(p, 11, 5, lineShowSwordplay, 1);
    ArtSwing(p, 10, 11, 16);
    if (p.frame == 18) {
        ArtFlashOnFighter(p, p.target, {.scale = 300});
        Strike(p, p.target);
    }
    End(p, 30, false);
}

void RunEffectArtFlash(SceneObject& o) {
    // A record spawned with a negative frame draws nothing until frame 0 but still counts up, so a
    // start of -8 delays it by 8 passes. A duration of 0 draws nothing and ends on the first pass.
    const int frame = o.frame, d = o.duration;
    if (frame == 0) {
        if (o.groundY == 1) {
            PlaySoundEffectAsSet(21);
        } else {
            PlaySoundEffectAsSet(12);
            PlaySoundEffectAsSet(5);
        }
    }
    if (frame >= 0 && d > 0) {
        // The scale is divided by the duration in whole numbers first. For scale 300 over 8 frames
        // that gives 37, so the zoom is 0.37 on frame 0 and 2.96 on frame 7.
        const double zoom = static_cast<double>(o.scalePercent / d) * (frame + 1) / 100.0;
        int alpha = o.alpha, plain = o.param2;
        // The last two frames fade: alpha drops to a third and then a quarter, plain alpha drops
        // to a third on both, and steps 1 and 2 pick the later pictures. Example with d 8 and
        // alpha 240: frames 0-5 draw at 240, frame 6 at 80 and frame 7 at 60.
        if (frame == d - 2) {
            alpha /= 3;
            plain /= 3;
        } else if (frame == d - 1) {
            alpha /= 4;
            plain /= 3;
        }
        const int step = frame == d - 1 ? 2 : frame == d - 2 ? 1 : 0;
        if (o.pattern == 0) {
            const int picture = step == 0 ? 13 : 43 + step;
            DrawSpriteRotated(o.blendMode, ScreenX(o), ScreenY(o), alpha, EffectPicture(picture), o.mirrored, o.angle,
                              zoom);
        } else {
            DrawEffectPictureTwice(o.blendMode, ScreenX(o), ScreenY(o), 48 + step, o.mirrored, o.angle, zoom, plain,
                                   o.tint, alpha);
        }
    }
    if (++o.frame >= d) o.kind = effectNone;
}

void RunEffectHealArt(SceneObject& o) {
    Pass p = BeginPass(o);
    if (p.frame == 0) PlaySoundEffectAsSet(34);
    if (p.frame == 1 && p.targetFigure != nullptr) {
        // Sixteen particles scatter over a box ±28 px wide and ±32 px high around a point 4 px up
        // and to the left of the target's figure. Each is delayed 0-10 frames, lives 8-12 frames
        // and is sized 10-15 percent.
        const int cx = p.targetFigure->x - 4, cy = p.targetFigure->y - 4;
        for (int i = 0; i < 16; ++i) {
            const int x = cx + KitRand() % 57 - 28;
            const int y = cy + KitRand() % 65 - 32;
            const int start = -(KitRand() % 11);
            const int duration = KitRand() % 5 + 8;
            const int scale = KitRand() % 6 + 10;
            if (SpawnEffectParticle(x, y, layerOverlay,
                                    {.pattern = 1, .frame = start, .duration = duration, .alpha = 150,
                                     .plainAlpha = 50, .tint = 8, .angle = RandomAngle(), .scalePercent = scale,
                                     .scaleStep = 5}) == nullptr) {
                break;
            }
        }
    }
    if (p.frame == 10) {
        // The healing is applied at frame 10, while the sparkles are still showing.
        ApplyPersonalCombatHeal(p.actor, p.target, p.skill);
        uiState.currentObject = p.self;
    }
    End(p, 20, false);
}

void RunEffectBladeStorm(SceneObject& o) {
    Pass p = BeginPass(o);
    // The veil covers frames 0-44, nearly the whole 55-frame timeline.
    Opening(p, 44, 0, lineArtWindBlade, 1);
    if (p.frame == 2) SetPose(p.actorFigure, kSwingPose);
    if (p.frame == 8) {
        SetPose(p.actorFigure, kSecondStrikePose);
        WeaponPuff(p);
    }
    if (p.frame == 10) {
        PlaySoundEffectAsSet(45);
        const int mirrored = p.actorFigure != nullptr ? p.actorFigure->mirrored : Combatant(p.actor).mirrored;
        for (int i = 0; i < 50; ++i) {
            // Fifty blades fill x 200-399, shifted 50 right when the actor is unmirrored, and y
            // 160-259. Each is sized 30-170 percent and delayed by up to 29 frames.
            const int x = KitRand() % 200 + 200 + (mirrored == 1 ? 0 : 50);
            const int y = KitRand() % 100 + 160;
            const int scale = KitRand() % 141 + 30;
            const int start = -(KitRand() % 30);
            const int duration = KitRand() % 5 + 8;
            SceneObject* t = Spawn(p, effectThrustFlash, layerOverlay);
            if (t == nullptr) break;
            t->x = x;
            t->y = y;
            t->pattern = 1;
            t->blendMode = spriteAdditive;
            t->alpha = 240;
            t->mirrored = mirrored;
            t->scalePercent = scale;
            t->frame = start;
            t->duration = duration;
        }
    }
    if (p.frame == 20) {
        // At frame 20 every standing opponent gets its own roll, and the flash is drawn only on
        // those who are hit.
        Sweep(p, [&p](int k) { ArtFlashOnFighter(p, k, {.scale = 200, .layer = layerFront, .pattern = 1, .plainAlpha = 240}); });
    }
    End(p, 55, false);
}

void RunEffectCounterArt(SceneObject& o) {
    Pass p = BeginPass(o);
    Opening(p, 11, 15, lineArtSwordless, 1);
    if (p.frame == 1) {
        SetPose(p.actorFigure, kDodgePose);
        // Row 0 is set at frame 1. The fight row comes back at frame 10 and is set again by End,
        // since restoreRow is true here.
        SetAnim(p.actorFigure, 0);
    }
    // He steps back 3 × 5 = 15 px on frames 5-7 and forward 15 px on frames 10-12, which returns
    // him to his place before the strike at 18.
    if (p.frame >= 5 && p.frame <= 7) StepFigure(p.actorFigure, -5);
    if (p.frame >= 10 && p.frame <= 12) StepFigure(p.actorFigure, 5);
    if (p.frame >= 1 && p.frame <= 16) Afterimage(p);
    if (p.frame == 10) SetAnim(p.actorFigure, kFightRow);
    ArtSwing(p, 10, 11, 16);
    if (p.frame == 18) {
        SprayOnFighter(p, p.target, layerFront);
        Strike(p, p.target);
    }
    End(p, 30, true);
}

void RunEffectDarkStrike(SceneObject& o) {
    Pass p = BeginPass(o);
    // Passing -1 keeps Opening's veil off, so the tints below are the only ones: 1, 2 and 3 on
    // frames 0-2, 4 from frame 3 to 26, and 5 from 27 to 29.
    Opening(p, -1, 5, lineArtDreamSword, 0);
    static const int kTints[] = {1, 2, 3};
    if (p.frame >= 0 && p.frame <= 2) engagementContext.sceneTint = kTints[p.frame];
    LateVeil(p, 3, 26, 4);
    LateVeil(p, 27, 29, 5);
    if (p.frame == 20) SetPose(p.actorFigure, kSwingPose);
    if (p.frame == 24) SetPose(p.actorFigure, kStrikePose);
    if (p.frame == 25) {
        ArtFlashOnFighter(p, p.target, {.scale = 600});
        Strike(p, p.target);
    }
    End(p, 40, false);
}

void RunEffectDodgeArt(SceneObject& o) {
    Pass p = BeginPass(o);
    Opening(p, 11, 15, lineArtFormless, 0);
    if (p.frame >= 1 && p.frame <= 16) Afterimage(p);
    // The net movement is 9 px away on frames 1-3, 24 px toward the opponents on 4-11 and 12 px
    // away on 12-15, ending 3 px toward the opponents. This art rolls no hit and deals no damage.
    if (p.frame >= 1 && p.frame <= 3) StepFigure(p.actorFigure, -3);
    if (p.frame >= 4 && p.frame <= 11) StepFigure(p.actorFigure, 3);
    if (p.frame >= 12 && p.frame <= 15) StepFigure(p.actorFigure, -3);
    End(p, 20, false);
}

void RunEffectFallingBlades(SceneObject& o) {
    Pass p = BeginPass(o);
    Opening(p, 29, 0, lineArtOneStroke, 1);
    LateVeil(p, 30, 39, 4);
    if (p.frame == 10) {
        PlaySoundEffectAsSet(8);
        PlaySoundEffectAsSet(11);
        SetPose(p.actorFigure, kSwingPose);
        const SceneObject* a = p.actorFigure;
        const bool targetMirrored = p.targetFigure != nullptr && p.targetFigure->mirrored == 1;
        for (int i = 0; a != nullptr && i < 10; ++i) {
            // The ten rays are spread 36 degrees apart, each jittered by up to 15 degrees either
            // way and folded into 0-359. For i 0 and a jitter of -15, the angle is ((-15 % 360) +
            // 360) % 360 = 345.
            const int angle = ((i * 36 + KitRand() % 31 - 15) % 360 + 360) % 360;
            const int scale = KitRand() % 6 * 5 + 80;
            const int start = -(KitRand() % 3);
            SceneObject* r = Spawn(p, effectRay, layerOverlay);
            if (r == nullptr) break;
            // The rays start 200 px above the actor. Their x offset follows the target's facing,
            // not the actor's.
            r->x = targetMirrored ? a->x + 2 : a->x - 13;
            r->y = a->y - 200;
            r->pattern = 27;
            r->blendMode = spriteAdditive;
            r->alpha = 250;
            r->param2 = 250;
            r->angle = angle;
            r->scalePercent = scale;
            r->frame = start;
            r->duration = 20;
        }
    }
    if (p.frame == 29) SetPose(p.actorFigure, kStrikePose);
    if (p.frame == 30) {
        SlashAtTarget(p, -1, 36);
        // The flash gets -8 as its frame, so it appears 8 passes after the hit, while the slash
        // from SlashAtTarget shows at once.
        Strike(p, p.target, [&p](int k) { ArtFlashOnFighter(p, k, {.scale = 400, .frame = -8}); });
    }
    End(p, 60, false);
}

void RunEffectArtSlash(SceneObject& o) {
    const int frame = o.frame, d = o.duration;
    if (frame == 0) PlaySoundEffectAsSet(21);
    if (frame >= 0) {
        // The first and last frames draw at a third of the alpha. Example with d 8: picture 51 on
        // frames 0-1, 52 on 2-5 and 53 on 6-7.
        const int alpha = frame == 0 || frame == d - 1 ? o.alpha / 3 : o.alpha;
        const int picture = frame <= 1 ? 51 : frame <= d - 3 ? 52 : 53;
        DrawSpriteRotated(o.blendMode, ScreenX(o), ScreenY(o), alpha, EffectPicture(picture), o.mirrored, o.angle,
                          o.scalePercent / 100.0);
    }
    if (++o.frame >= d) o.kind = effectNone;
}

void RunEffectThrownBlades(SceneObject& o) {
    Pass p = BeginPass(o);
    Opening(p, 9, 0, lineArtShurikenDance, 1);
    if (p.frame >= 10 && p.frame <= 20) {
        // The phase cycles 0-3 on every frame from 10 to 20, alternating the swing and dodge poses
        // two frames apart. Row 0 is set again on each of these frames.
        o.phase = (o.phase + 1) & 3;
        SetAnim(p.actorFigure, 0);
        if (o.phase == 0) SetPose(p.actorFigure, kSwingPose);
        if (o.phase == 2) SetPose(p.actorFigure, kDodgePose);
    }
    if (p.frame == 13 && p.actorFigure != nullptr) {
        const SceneObject* a = p.actorFigure;
        const bool m = a->mirrored == 1;
        // Twenty blades start at the actor's front side and move 5-10 px per frame in his facing
        // direction and -6 to +6 px vertically. Each is delayed by up to 9 frames.
        for (int i = 0; i < 20; ++i) {
            const int start = -(KitRand() % 10);
            const int duration = KitRand() % 5 + 10;
            const int angle = RandomAngle();
            const int vx = KitRand() % 6 + 5;
            const int vy = KitRand() % 13 - 6;
            SceneObject* b = Spawn(p, kSpinningBladeKind, layerGround);
            if (b == nullptr) break;
            b->x = m ? a->x + 20 : a->x - 15;
            b->y = a->y + 10;
            b->mirrored = a->mirrored;
            b->scalePercent = 100;
            b->frame = start;
            b->duration = duration;
            b->angle = angle;
            b->velocityX = m ? vx : -vx;
            b->velocityY = vy;
        }
    }
    if (p.frame == 20) {
        // Each hit gets a small flash delayed by a random 0-5 frames; that random number is drawn
        // only for fighters who are hit.
        Sweep(p, [&p](int k) { ArtFlashOnFighter(p, k, {.scale = 100, .layer = layerFront, .frame = -(KitRand() % 6)}); });
    }
    End(p, 50, true);
}

void RunEffectSpinningBlade(SceneObject& o) {
    const int frame = o.frame, d = o.duration;
    if (frame == 0) PlaySoundEffectAsSet(6);
    if (frame >= 0) {
        // Alpha drops to 150 and then 50 on the last two frames. The position moves only once the
        // delay is over, while the angle turns 36 degrees on every pass, delay included.
        const int alpha = frame == d - 2 ? 150 : frame == d - 1 ? 50 : 255;
        DrawSpriteRotated(spriteAlphaTransparent, ScreenX(o), ScreenY(o), alpha, EffectPicture(54), o.mirrored,
                          o.angle, o.scalePercent / 100.0);
        o.x += o.velocityX;
        o.y += o.velocityY;
    }
    o.angle += 36;
    if (o.angle >= 360) o.angle -= 360;
    if (++o.frame >= d) o.kind = effectNone;
}

void RunEffectBurstVolley(SceneObject& o) {
    Pass p = BeginPass(o);
    Opening(p, 29, 5, lineArtFlameDance, 1);
    if (p.frame == 8) {
        SetPose(p.actorFigure, kSwingPose);
        SetAnim(p.actorFigure, 0);
    }
    if (p.frame == 10) SetPose(p.actorFigure, kDodgePose);
    if (p.frame == 13) {
        const bool m = p.actorFigure != nullptr ? p.actorFigure->mirrored == 1 : Combatant(p.actor).mirrored == 1;
        for (int i = 0; i < 12; ++i) {
            // Twelve blooms appear at x 300-400, or 200-300 when the actor is unmirrored, and y
            // 160-260, sized 200-250 percent.
            const int x = KitRand() % 101 + 300 - (m ? 0 : 100);
            const int y = KitRand() % 101 + 160;
            const int scale = KitRand() % 11 * 5 + 200;
            const int start = -(KitRand() % 5);
            const int duration = KitRand() % 6 + 12;
            SceneObject* b = Spawn(p, effectImpactBloom, layerOverlay);
            if (b == nullptr) break;
            b->x = x;
            b->y = y;
            b->pose = 1;
            b->tint = 5;
            b->groundY = 1;
            b->alpha = 250;
            b->param2 = 250;
            b->scalePercent = scale;
            b->frame = start;
            b->duration = duration;
        }
    }
    // There is no look here: at frame 20 each opponent is only rolled, recoiled and damaged.
    if (p.frame == 20) Sweep(p);
    End(p, 50, true);
}

namespace {

// One shot of the rapid fire at one of the first three opposing places.
void RapidFireShot(const Pass& p) {
    // An actor with partySide 0 shoots at slots 6-8, and any other actor at slots 1-3. KitRand() %
    // 3000 / 1000 gives 0, 1 or 2, so slots 9 and 4 are never chosen.
    const int base = Combatant(p.actor).partySide == 0 ? 6 : 1;
    const int k = KitRand() % 3000 / 1000 + base;
    const bool standing = Stands(k);
    int x = 0, y = 0;
    // A standing fighter gets the burst within 10 px of his anchor, followed by a hit roll. A
    // fallen or empty slot gets the burst at a random spot and no roll.
    if (standing) {
        const EffectPoint a = SetFigureAnchorPoint(FigureIndexOf(k));
        x = a.x + KitRand() % 21 - 10;
        y = a.y + KitRand() % 21 - 10;
    } else {
        const bool m = p.actorFigure != nullptr && p.actorFigure->mirrored == 1;
        x = KitRand() % 100 + 320 - (m ? 0 : 100);
        y = KitRand() % 100 + 190;
    }
    SceneObject* burst = Spawn(p, effectShotBurst, layerOverlay);
    if (burst != nullptr) {
        burst->x = x;
        burst->y = y;
        burst->duration = 8;
    }
    if (standing) Strike(p, k);
}

}  // namespace

void RunEffectRapidFire(SceneObject& o) {
    Pass p = BeginPass(o);
    Opening(p, 11, 5, lineArtGunVolley, 1);
    // Row 4 is set for the whole volley, and End restores the fight row afterwards.
    if (p.frame == 0) SetAnim(p.actorFigure, 4);
    if (p.frame == 11) PlaySoundEffectAsSet(8);
    // Frames 10-29 give 20 phase steps. Starting from phase 0, the cycle of aim, fire with muzzle
    // flash and smoke, then shot repeats five times, with shots at frames 12, 16, 20, 24 and 28.
    if (p.frame >= 10 && p.frame <= 29) {
        o.phase = (o.phase + 1) & 3;
        if (o.phase == 0) SetPose(p.actorFigure, kAimPose);
        if (o.phase == 2 && p.actorFigure != nullptr) {
            SetPose(p.actorFigure, kFirePose);
            const SceneObject* f = p.actorFigure;
            const int x = f->mirrored == 1 ? f->x + 7 : f->x - 34, y = f->y + 4;
            SceneObject* flash = Spawn(p, effectMuzzleFlash, layerGround);
            if (flash != nullptr) {
                flash->x = x;
                flash->y = y;
                flash->scalePercent = 100;
                flash->alpha = 220;
                flash->duration = 6;
                flash->blendMode = spriteAdditive;
            }
            // Unlike a soldier's gun smoke this puff is not turned at random:
            // it takes no draw, so the shots that follow roll as they would.
            SceneObject* smoke = SpawnEffectParticle(x, y, layerGround,
                                                     {.pattern = 4, .frame = -1, .duration = 8, .alpha = 150,
                                                      .plainAlpha = 150, .scalePercent = 10, .scaleStep = 5});
            if (smoke != nullptr) smoke->velocityY = -3;
        }
        if (o.phase == 3) RapidFireShot(p);
    }
    End(p, 40, true);
}

void RunEffectChargedStrike(SceneObject& o) {
    Pass p = BeginPass(o);
    Opening(p, 11, 5, lineArtBoardCut, 1);
    // The whoosh comes at frame 1, but the strike pose waits until frame 20, so the raised pose is
    // held through the charge particles at frame 12.
    ArtSwing(p, 1, 1, 20);
    if (p.frame == 12) {
        PlaySoundEffectAsSet(30);
        const EffectPoint a = SetFigureAnchorPoint(FigureIndexOf(p.actor));
        for (int i = 0; i < 4; ++i) {
            if (SpawnEffectParticle(a.x, a.y + 15, layerFront,
                                    {.pattern = 17, .frame = -(KitRand() % 4), .duration = 8, .alpha = 150,
                                     .tint = 5, .scalePercent = 20, .scaleStep = 20}) == nullptr) {
                break;
            }
        }
    }
    if (p.frame == 21) {
        ArtFlashOnFighter(p, p.target, {.scale = 900});
        Strike(p, p.target);
    }
    End(p, 40, false);
}

namespace {

// A blow of the cross cut: a miss sways the target only while he stands at ease.
void CrossCutBlow(const Pass& p, int mirrored) {
    const int k = p.target;
    // Unlike Strike, a miss changes the target's pose only when it is the walk pose, and leaves
    // any other pose as it is.
    const int hit = RollPersonalCombatHit(p.actor, k, p.skill);
    uiState.currentObject = p.self;
    SceneObject* t = LeadFigureOf(k);
    if (hit != 1) {
        if (t != nullptr && t->pose == kWalkPose) t->pose = kDodgePose;
        return;
    }
    ArtFlashAtAnchor(p, k, 0, {.scale = 300, .mirrored = mirrored});
    QueueTargetRecoil(k, kRecoilFrames);
    ApplyPersonalCombatDamage(p.actor, k, p.skill);
    uiState.currentObject = p.self;
}

}  // namespace

void RunEffectCrossCut(SceneObject& o) {
    Pass p = BeginPass(o);
    Opening(p, 13, 5, lineArtCrossCut, 1);
    LateVeil(p, 14, 24, 4);
    if (p.frame == 1) PlaySoundEffectAsSet(8);
    if (p.frame == 12) SetPose(p.actorFigure, kSwingPose);
    if (p.frame == 15) {
        SetPose(p.actorFigure, kStrikePose);
        // m is 1 for a mirrored record and 0 otherwise, so the second large flash faces the
        // opposite way and starts 4 frames later than the first.
        const int m = o.mirrored == 1 ? 1 : 0;
        ArtFlashAtAnchor(p, p.target, 0, {.scale = 900, .plainAlpha = 250, .variant = 1});
        ArtFlashAtAnchor(p, p.target, 0, {.scale = 900, .frame = -4, .plainAlpha = 250, .variant = 1, .mirrored = 1 - m});
    }
    // The two blows are separate, each with its own hit roll and damage. The first flash keeps the
    // running record's facing, while the second is turned the other way.
    if (p.frame == 25) CrossCutBlow(p, -1);
    if (p.frame == 28) CrossCutBlow(p, o.mirrored == 1 ? 0 : 1);
    End(p, 40, false);
}

void RunEffectDashCut(SceneObject& o) {
    Pass p = BeginPass(o);
    Opening(p, 13, 5, lineArtSwallowCounter, 1);
    LateVeil(p, 14, 24, 4);
    Dash(p);
    if (p.frame == 15) {
        const bool m = p.actorFigure != nullptr && p.actorFigure->mirrored == 1;
        // A mirrored actor gets an unmirrored slash at 30 degrees, and an unmirrored actor gets a
        // mirrored slash at 320 degrees.
        SlashAtTarget(p, m ? 0 : 1, m ? 30 : 320);
    }
    if (p.frame == 25) {
        Strike(p, p.target, [&p](int k) {
            // On a hit, two flashes flank the target's anchor 30 px to each side, at 60 and 300
            // degrees.
            ArtFlashAtAnchor(p, k, -30, {.scale = 300, .angle = 60});
            ArtFlashAtAnchor(p, k, 30, {.scale = 300, .angle = 300});
        });
    }
    End(p, 40, false);
}

void RunEffectDashBurst(SceneObject& o) {
    Pass p = BeginPass(o);
    Opening(p, 13, 5, lineArtFlyingSwallow, 1);
    LateVeil(p, 14, 24, 4);
    Dash(p);
    // Frame 14 is the frame on which Dash sets the actor on the target's place; a large tinted
    // flash marks it, and the blow lands one frame later.
    if (p.frame == 14) ArtFlashOnFighter(p, p.target, {.scale = 900, .pattern = 1, .plainAlpha = 100, .tint = 15});
    if (p.frame == 15) {
        ArtFlashOnFighter(p, p.target, {.scale = 600});
        Strike(p, p.target);
    }
    End(p, 40, false);
}

void RunEffectKnockOut(SceneObject& o) {
    Pass p = BeginPass(o);
    if (p.frame == 1) {
        const int person = Combatant(p.actor).person;
        // An invalid person id counts as not female when the sound is chosen.
        const bool woman = IsValidPersonId(person) && persons[person].sex == sexFemale;
        PlaySoundEffectAsSet(woman ? 47 : 46);
        QueueBattleCry(p.actor, 0, lineStruck, 1, 25);
        uiState.currentObject = p.self;
    }
    if (p.frame >= 3 && p.actorFigure != nullptr) {
        // From frame 3 the figure loses 25 alpha per frame, down to 0. Starting from 255, it
        // reaches 5 after frame 12 and 0 at frame 13. The record ends after 15 frames without End,
        // so the pose is left untouched.
        p.actorFigure->alpha = p.actorFigure->alpha > 25 ? p.actorFigure->alpha - 25 : 0;
    }
    if (++o.frame >= 15) o.kind = effectNone;
}

void RunEffectModifierBoost(SceneObject& o) {
    Pass p = BeginPass(o);
    const int which = o.kind - 82;  // 0 attack, 1 defence, 2 accuracy, 3 evasion
    static const int kTints[] = {5, 15, 10, 20};
    if (p.frame == 0) PlaySoundEffectAsSet(9);
    if (p.frame == 1) {
        const EffectPoint a = SetFigureAnchorPoint(FigureIndexOf(p.target));
        Particles(10, a.x, a.y, layerOverlay, BoostSparks(kTints[which]));
    }
    // The modifier is set to 4 on every pass of the timeline, not added to, so a repeated boost
    // still leaves it at 4. Target 0 changes nothing.
    if (IsValidCombatantId(p.target) && p.target > 0) {
        EngagementCombatant& t = combatants[p.target];
        int32_t* mods[] = {&t.attackMod, &t.defenceMod, &t.accuracyMod, &t.evasionMod};
        *mods[which] = 4;
    }
    End(p, 20, false);
}

void RunEffectSpiritGift(SceneObject& o) {
    Pass p = BeginPass(o);
    if (p.frame == 0) PlaySoundEffectAsSet(30);
    if (p.frame == 1) {
        // Spirit rises by 30 once, at frame 1.
        if (IsValidCombatantId(p.target) && p.target > 0) combatants[p.target].spirit += 30;
        const EffectPoint a = SetFigureAnchorPoint(FigureIndexOf(p.target));
        Particles(4, a.x, a.y + 15, layerFront,
                  {.pattern = 17, .duration = 8, .alpha = 150, .tint = 5, .scalePercent = 20, .scaleStep = 20});
    }
    End(p, 20, false);
}

void RunEffectSweepingCut(SceneObject& o) {
    Pass p = BeginPass(o);
    Opening(p, 11, 5, lineShowSwordplay, 1);
    if (p.frame == 11) PlaySoundEffectAsSet(8);
    ThreeSwings(p);
    // Sweep's first hook draws the spray before each opponent's roll, so every standing opponent
    // is sprayed, whether hit or not.
    if (p.frame == 18) Sweep(p, NoLook{}, [&p](int k) { SprayOnFighter(p, k, layerOverlay); });
    End(p, 40, false);
}

void RunEffectWhirlwind(SceneObject& o) {
    Pass p = BeginPass(o);
    Opening(p, 11, 5, lineShowSwordplay, 1);
    if (p.frame == 11) PlaySoundEffectAsSet(8);
    ThreeSwings(p);
    // From frame 13 the phase steps every frame, and a sound plays on each phase 0 up to frame 36.
    if (p.frame >= 13) {
        o.phase = (o.phase + 1) & 3;
        if (o.phase == 0 && p.frame <= 36) PlaySoundEffectAsSet(12);
    }
    if (p.frame == 13) {
        const bool m = p.actorFigure != nullptr && p.actorFigure->mirrored == 1;
        for (int i = 0; i < 30; ++i) {
            // Thirty particles share one spot: x 350 for a mirrored actor or 250 otherwise, at y
            // 220. Each starts one frame after the one before and is turned 18 degrees back from
            // it.
            SceneObject* w = SpawnEffectParticle(m ? 350 : 250, 220, layerOverlay,
                                                 {.pattern = 13, .frame = -i, .duration = 8, .alpha = 250,
                                                  .plainAlpha = 50, .tint = 20, .angle = 360 - 18 * i,
                                                  .scalePercent = 50, .scaleStep = 20});
            if (w == nullptr) break;
            w->groundY = 1;
        }
    }
    if (p.frame == 21) Sweep(p, [&p](int k) { ArtFlashOnFighter(p, k, {.scale = 300}); });
    End(p, 40, false);
}

void RunEffectSpiritDrain(SceneObject& o) {
    Pass p = BeginPass(o);
    if (p.frame == 0) PlaySoundEffectAsSet(35);
    if (p.frame == 1) {
        QueueBattleCry(p.actor, p.target, lineKiai, 1, 25);
        uiState.currentObject = p.self;
        const EffectPoint a = SetFigureAnchorPoint(FigureIndexOf(p.actor));
        Particles(10, a.x, a.y, layerOverlay, BoostSparks(5));
    }
    if (p.frame == 5) {
        // The loss is fixed before the loop: 25 when exactly one opponent stands, 20 otherwise.
        // Each opponent rolls separately, and a hit lowers spirit no further than 0, with a recoil
        // but no damage. Example: spirit 15 with a loss of 20 becomes 0.
        const int loss = CountStandingOpponents(p.actor) == 1 ? 25 : 20;
        for (int k = 1; k <= 10; ++k) {
            if (!IsOpponentOf(p.actor, k)) continue;
            const int hit = RollPersonalCombatHit(p.actor, k, p.skill);
            uiState.currentObject = p.self;
            if (hit != 1) continue;
            PlaySoundEffectAsSet(30);
            const EffectPoint a = SetFigureAnchorPoint(FigureIndexOf(k));
            Particles(10, a.x, a.y, layerOverlay, BoostSparks(0));
            combatants[k].spirit = combatants[k].spirit > loss ? combatants[k].spirit - loss : 0;
            QueueTargetRecoil(k, kRecoilFrames);
        }
    }
    End(p, 20, false);
}

void RunEffectBlindingStrike(SceneObject& o) {
    Pass p = BeginPass(o);
    if (p.frame == 0 && p.actorFigure != nullptr) {
        // The figure's row is saved in o.param at frame 0 and restored when the timeline ends at
        // frame 40, because this timeline ends without End.
        o.param = p.actorFigure->anim;
        p.actorFigure->anim = 0;
    }
    if (p.frame == 1) SetPose(p.actorFigure, kSwingPose);
    if (p.frame == 2) PlaySoundEffectAsSet(40);
    if (p.frame == 3) SetPose(p.actorFigure, kDodgePose);
    if (p.frame == 5) {
        PlaySoundEffectAsSet(32);
        const EffectPoint a = SetFigureAnchorPoint(FigureIndexOf(p.target));
        for (int i = 0; i < 10; ++i) {
            const int x = a.x + KitRand() % 51 - 25, y = a.y + KitRand() % 51 - 25;
            ParticleSpawn look = BoostSparks(0);
            look.frame = -i;
            if (SpawnEffectParticle(x, y, layerOverlay, look) == nullptr) break;
        }
        // On a hit, accuracyMod becomes -4 before the recoil and the damage; a miss leaves it
        // unchanged.
        Strike(p, p.target, NoLook{}, [](int k) { combatants[k].accuracyMod = -4; });
    }
    if (++o.frame >= 40) {
        o.kind = effectNone;
        SetPose(p.actorFigure, kWalkPose);
        SetAnim(p.actorFigure, o.param);
    }
}

void RunEffectArmourBreak(SceneObject& o) {
    Pass p = BeginPass(o);
    Opening(p, 11, 5, lineShowSwordplay, 1);
    ArtSwing(p, 10, 11, 12);
    if (p.frame == 14) {
        PlaySoundEffectAsSet(22);
        const EffectPoint a = SetFigureAnchorPoint(FigureIndexOf(p.target));
        // One burst particle appears at the target's anchor, then ten rays fan out from the same
        // point 36 degrees apart.
        SpawnEffectParticle(a.x, a.y, layerFront,
                            {.pattern = 6, .duration = 8, .alpha = 250, .plainAlpha = 150, .tint = 15,
                             .scalePercent = 50, .scaleStep = 20});
        for (int i = 0; i < 10; ++i) {
            SceneObject* r = Spawn(p, effectRay, layerOverlay);
            if (r == nullptr) break;
            r->x = a.x;
            r->y = a.y;
            r->pattern = 27;
            r->tint = 15;
            r->blendMode = spriteAdditive;
            r->alpha = 250;
            r->param2 = 150;
            r->angle = i * 36;
            r->scalePercent = 100;
            r->duration = 10;
        }
        // defenceMod is set to -4 only after ApplyPersonalCombatDamage has run, so it cannot
        // change this blow's damage.
        Strike(p, p.target, NoLook{}, NoLook{}, [](int k) { combatants[k].defenceMod = -4; });
    }
    End(p, 40, false);
}

void RunEffectAllyJoinCry(SceneObject& o) {
    // The running record's id is restored after each outside call, as in the other timelines. The
    // veil covers frames 0-14 of the 20.
    const int self = uiState.currentObject;
    if (o.frame == 0) {
        QueueBattleCry(o.owner, 0, lineAllyJoins, 1, 25);
        PlaySoundEffectAsSet(11);
        uiState.currentObject = self;
        SpawnParticleAtFigure(10);
        uiState.currentObject = self;
    }
    if (o.frame >= 0 && o.frame <= 14) engagementContext.sceneTint = 1;
    if (++o.frame >= 20) o.kind = effectNone;
}

void RunEffectPersonalCriticalMark(SceneObject& o) {
    if (o.frame == 0) PlaySoundEffectAsSet(12);
    if (o.frame == 1) {
        const EffectPoint a = SetFigureAnchorPoint(FigureIndexOf(o.target));
        // Three particles rise from the target's anchor, each one frame after the one before and
        // turned at random.
        for (int i = 0; i < 3; ++i) {
            if (SpawnEffectParticle(a.x, a.y, layerOverlay,
                                    {.pattern = 8, .frame = -i, .duration = 6, .alpha = 150, .plainAlpha = 150,
                                     .angle = RandomAngle(), .scalePercent = 10, .scaleStep = 50}) == nullptr) {
                break;
            }
        }
    }
    if (++o.frame >= 20) o.kind = effectNone;
}

void RunEffectFatalBlowMark(SceneObject& o) {
    // Six frames of tints 5, 6, 7, 7, 6, 5 play, and then the record ends.
    static const int kFlash[6] = {5, 6, 7, 7, 6, 5};
    if (o.frame == 0) PlaySoundEffectAsSet(29);
    if (o.frame >= 0 && o.frame < 6) engagementContext.sceneTint = kFlash[o.frame];
    if (++o.frame >= 6) o.kind = effectNone;
}

void RunEffectIdle(SceneObject& o) {
    // This is a 20-frame wait that draws nothing and plays nothing.
    if (++o.frame >= 20) o.kind = effectNone;
}
