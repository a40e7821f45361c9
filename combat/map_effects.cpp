/*
 * Plays the battle map's animated effects, one frame per call. RunMapEffectLayer walks the scene
 * object slots for one layer key, loads the acting and target units and their cells into uiState,
 * and dispatches each live object by its kind through kMapEffectHandlers. Most short tactics are
 * data: each BurstRecipe lists the cries, sounds and particle bursts due at given frames, and
 * RunBurstRecipe fires them. Other kinds draw directly, such as the dike wave, banner text,
 * flames, projectile and status words, or spawn particles and flames that later run as kinds of
 * their own. A handler ends its record by setting kind to 0, after which the layer loop skips it.
 */
#include "combat/map_effects.h"

#include <array>

#include "battle/battle_map.h"
#include "combat/basic_effects.h"
#include "combat/effect_blocks.h"
#include "combat/effect_engine.h"
#include "combat/effect_kinds.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "talk/scene_layer.h"
#include "talk/speech_line.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/engagement_records.h"
#include "world/scene_tables.h"

namespace {

// Maps an effect picture id to its loaded image in effectPictures; an id that fails
// IsValidEffectPictureId gives 0 instead of reading outside the table.
int Picture(int picture) { return IsValidEffectPictureId(picture) ? effectPictures[picture] : 0; }

// A unit that can act in a map animation: unit 0 is nobody's.
bool IsMapUnit(int unit) { return unit >= 1 && unit < kBattleUnitSlots; }

// A random term lo..lo + (count - 1) * step.
int Pick(int lo, int count, int step = 1) { return count > 1 ? lo + (KitRand() % count) * step : lo; }

// A cell's pixel point; a word that is no cell gives cell 0's.
EffectPoint CellPoint(int cell) {
    const BattleMapCell& c = battleMap[ClampCellIndex(cell)];
    return {c.x, c.y};
}

// The map's particle (kind 2) at (x, y), map pixels; nullptr on a full pool.
SceneObject* SpawnMapParticle(int x, int y, int layer, const ParticleSpawn& look) {
    SceneObject* p = SpawnEffectParticle(x, y, layer, look);
    // The kind is overwritten after spawning so that the layer loop sends this object to the
    // particle handler, RunMapEffectParticle, in slot 2 of the handler table.
    if (p != nullptr) p->kind = mapEffectParticle;
    return p;
}

// Where a burst flares.
enum BurstPoint : int32_t { atActingCell, atTargetCell, atRecordPoint };
// When its particles start.
enum BurstStarts : int32_t { oneAfterAnother, allAtOnce, scattered };

// One particle burst: where it centres, at which record frame it fires, how many particles it
// makes, and the look copied into each one. An entry left at its defaults has count 0, so
// RunBurstRecipe never spawns it.
struct BurstSpec {
    int32_t frame = -1;  // -1: no burst
    BurstPoint point = atActingCell;
    int32_t dy = 0, jitter = 0;  // shift down; +-jitter pixels at random
    int32_t count = 0;
    BurstStarts starts = oneAfterAnother;
    int32_t latest = 0;  // scattered: start 0 to -latest
    int32_t pattern = 0, blend = spriteAdditive, alpha = 0, plainAlpha = 0;
    int32_t tint = 0;  // -1: rand() % 70
    // Lifetime is life + rand % lifeSpread; a spread of 1 gives exactly life.
    int32_t life = 0, lifeSpread = 1;
    // Size is scale + (rand % scaleCount) * scaleStepOfRange; with kSubtractiveShrink's 150, 4 and
    // 10 a particle gets 150, 160, 170 or 180 percent.
    int32_t scale = 0, scaleCount = 1, scaleStepOfRange = 1;
    int32_t scaleStep = 0, scaleMode = 0, fadeMode = 0;
    int32_t scalePerParticle = 0;  // added per particle index
    // spin is stored in each particle's param and pulse in its groundY.
    int32_t spin = 0, pulse = 0;
};

// A battle cry queued at one record frame. Placement 1 scatters the bubble by up to 50 pixels on
// each axis and placement 3 puts it 140 pixels lower (see QueueMapBattleCry). A duration of 0
// makes RunBurstRecipe skip the entry.
struct CrySpec {
    int32_t frame = -1;  // -1: none
    int32_t situation = 0, style = 0, placement = 0, duration = 0;
    int32_t byTarget = 0;  // 1: the target unit's leader speaks
};

// A sound played through PlaySoundEffectAsSet at one frame; the default sound 0 is skipped.
struct SoundSpec {
    int32_t frame = -1, sound = 0;
};

// Slots in these arrays that are left unused keep their defaults, which RunBurstRecipe skips.
struct BurstRecipe {
    std::array<CrySpec, 3> cries{};
    std::array<SoundSpec, 3> sounds{};
    std::array<BurstSpec, 2> bursts{};
    // The record ends once its frame passes lastFrame, so the default 24 runs frames 0 to 24,
    // which is 25 calls.
    int32_t lastFrame = 24;
};

// A darkening burst at the target cell; kinds 12 to 14 share it and differ only in tint.
constexpr BurstSpec kSubtractiveShrink{.frame = 1, .point = atTargetCell, .count = 8, .pattern = 2,
                                       .blend = spriteSubtractive, .alpha = 100, .plainAlpha = 0,
                                       .tint = 29, .life = 10, .lifeSpread = 5, .scale = 150,
                                       .scaleCount = 4, .scaleStepOfRange = 10, .scaleStep = 20,
                                       .scaleMode = 2};

// Takes the spec by value, so the shared constant stays unchanged.
constexpr BurstSpec WithTint(BurstSpec b, int tint) {
    b.tint = tint;
    return b;
}

// Sixteen particles within 20 pixels of the target cell, each starting 0 to 10 frames late; kinds
// 15 and 16 reuse it through Scattered16.
constexpr BurstSpec kScatteredSparks{.frame = 1, .point = atTargetCell, .jitter = 20, .count = 16,
                                     .starts = scattered, .latest = 10, .pattern = 14, .alpha = 150,
                                     .plainAlpha = 50, .tint = 19, .life = 8, .lifeSpread = 5,
                                     .scale = 10, .scaleCount = 6, .scaleStep = 10, .fadeMode = 1};

constexpr BurstSpec Scattered16(int pattern, int tint, int step) {
    BurstSpec b = kScatteredSparks;
    b.pattern = pattern;
    b.tint = tint;
    b.scaleStep = step;
    return b;
}

// A frame-0 cry by the acting unit's leader (byTarget stays 0), placed at the unit's own cell.
constexpr CrySpec Cry(int situation, int style, int duration) {
    return {.frame = 0, .situation = situation, .style = style, .placement = 0, .duration = duration};
}

// The short tactics: cries, sounds and one or two bursts, by kind (entries
// of kinds played otherwise stay empty).
const std::array<BurstRecipe, kMapEffectKinds + 1> kBurstRecipes = [] {
    // Every entry starts empty, so a kind without a recipe plays nothing if RunBurstRecipe is
    // called for it.
    std::array<BurstRecipe, kMapEffectKinds + 1> r{};
    // Sound 7 goes with the cry at frame 0, and sound 1 comes a frame later with the burst.
    r[1] = {.cries = {Cry(lineHoldTheLine, 1, 25)},
            .sounds = {SoundSpec{0, 7}, SoundSpec{1, 1}},
            .bursts = {BurstSpec{.frame = 1, .count = 10, .alpha = 150, .plainAlpha = 150, .life = 10,
                                 .lifeSpread = 5, .scale = 5, .scaleCount = 3, .scaleStep = 20, .fadeMode = 1}}};
    r[4] = {.cries = {Cry(lineHoldTheLine, 1, 25)},
            .sounds = {SoundSpec{1, 1}},
            .bursts = {BurstSpec{.frame = 1, .count = 10, .alpha = 200, .plainAlpha = 150, .life = 12,
                                 .lifeSpread = 5, .scale = 5, .scaleCount = 3, .scaleStep = 50}}};
    r[6] = {.cries = {Cry(lineCounterattack, 1, 25)},
            .sounds = {SoundSpec{1, 30}},
            .bursts = {BurstSpec{.frame = 1, .dy = 5, .count = 10, .pattern = 17, .alpha = 100, .plainAlpha = 50,
                                 .tint = 5, .life = 10, .lifeSpread = 5, .scale = 20, .scaleStep = 10}}};
    r[7] = {.cries = {Cry(lineStandFast, 1, 25)},
            .sounds = {SoundSpec{1, 9}},
            .bursts = {BurstSpec{.frame = 1, .count = 10, .pattern = 3, .alpha = 100, .plainAlpha = 50,
                                 .tint = 15, .life = 10, .lifeSpread = 5, .scale = 5, .scaleStep = 10}}};
    r[8] = {.cries = {Cry(lineRushThrough, 1, 25)},
            .sounds = {SoundSpec{1, 29}},
            .bursts = {BurstSpec{.frame = 1, .count = 5, .starts = allAtOnce, .pattern = 10, .alpha = 150,
                                 .plainAlpha = 150, .life = 15, .lifeSpread = 5, .scale = 40,
                                 .scalePerParticle = 10, .spin = 36}}};
    r[9] = {.cries = {Cry(lineKeepCalm, 1, 25)},
            .sounds = {SoundSpec{1, 11}, SoundSpec{1, 21}},
            .bursts = {BurstSpec{.frame = 1, .count = 10, .pattern = 16, .alpha = 100, .plainAlpha = 100,
                                 .life = 10, .lifeSpread = 5, .scale = 5, .scaleStep = 50}}};
    // The acting leader cries at frame 0, then the target unit's leader answers at 20 and at 30
    // (placement 3, 140 pixels lower). At 35 the burst flares on the target cell with a random
    // tint per particle, and the record runs to frame 56.
    r[11] = {.cries = {Cry(lineSendSpies, 0, 20),
                       CrySpec{.frame = 20, .situation = lineSpyCriesHost, .style = 0, .placement = 2,
                               .duration = 35, .byTarget = 1},
                       CrySpec{.frame = 30, .situation = lineSoldierLosesHeart, .style = 0, .placement = 3,
                               .duration = 25, .byTarget = 1}},
             .sounds = {SoundSpec{25, 37}, SoundSpec{35, 20}},
             .bursts = {BurstSpec{.frame = 35, .point = atTargetCell, .count = 8, .pattern = 9, .alpha = 150,
                                  .plainAlpha = 150, .tint = -1, .life = 10, .lifeSpread = 5, .scale = 5,
                                  .scaleCount = 3, .scaleStep = 20}},
             .lastFrame = 56};
    r[12] = {.cries = {Cry(lineBreakTheirWeapons, 0, 25)}, .sounds = {SoundSpec{1, 20}},
             .bursts = {kSubtractiveShrink}};
    r[13] = {.cries = {Cry(lineBreakTheirWeapons, 0, 25)}, .sounds = {SoundSpec{1, 20}},
             .bursts = {WithTint(kSubtractiveShrink, 19)}};
    r[14] = {.cries = {Cry(lineSendFalseEnvoy, 0, 25)}, .sounds = {SoundSpec{1, 20}},
             .bursts = {WithTint(kSubtractiveShrink, 24)}};
    r[15] = {.cries = {Cry(lineRepairTheWalls, 0, 25)}, .sounds = {SoundSpec{1, 33}},
             .bursts = {Scattered16(14, 19, 10)}};
    r[16] = {.cries = {Cry(lineTendTheWounded, 0, 25)}, .sounds = {SoundSpec{1, 34}},
             .bursts = {Scattered16(1, 8, 5)}};
    r[17] = {.cries = {Cry(lineTeachALesson, 0, 25)},
             .sounds = {SoundSpec{0, 7}, SoundSpec{1, 35}, SoundSpec{10, 30}},
             .bursts = {BurstSpec{.frame = 1, .count = 10, .pattern = 16, .alpha = 150, .plainAlpha = 50, .tint = 5,
                                  .life = 8, .lifeSpread = 4, .scale = 5, .scaleCount = 3, .scaleStep = 100},
                        BurstSpec{.frame = 10, .point = atTargetCell, .count = 2, .pattern = 6,
                                  .blend = spriteSubtractive, .alpha = 150, .plainAlpha = 50, .tint = 28, .life = 6,
                                  .lifeSpread = 4, .scale = 30, .scaleCount = 4, .scaleStep = 10}}};
    r[20] = {.cries = {Cry(lineTaunt, 0, 25)},
             .sounds = {SoundSpec{0, 36}, SoundSpec{1, 20}},
             .bursts = {BurstSpec{.frame = 1, .point = atTargetCell, .count = 5, .pattern = 2,
                                  .blend = spriteSubtractive, .alpha = 100, .plainAlpha = 100, .life = 12,
                                  .lifeSpread = 4, .scale = 100, .scaleCount = 9, .scaleStepOfRange = 5,
                                  .scaleStep = 10, .scaleMode = 3, .fadeMode = 1, .pulse = 1}}};
    // The second cry comes from the acting unit again, scattered around it. The burst flares at
    // the record's own x, y rather than at a cell.
    r[21] = {.cries = {Cry(lineSpyCriesTreason, 0, 30),
                       CrySpec{.frame = 20, .situation = lineSoldierDeserts, .style = 0, .placement = 1,
                               .duration = 30}},
             .sounds = {SoundSpec{0, 37}, SoundSpec{2, 3}, SoundSpec{35, 38}},
             .bursts = {BurstSpec{.frame = 35, .point = atRecordPoint, .count = 5, .pattern = 10,
                                  .blend = spriteSubtractive, .alpha = 100, .plainAlpha = 100, .tint = 5, .life = 12,
                                  .lifeSpread = 4, .scale = 100, .scaleCount = 41, .scaleStep = 10, .scaleMode = 3,
                                  .pulse = 1}},
             .lastFrame = 49};
    r[26] = {.cries = {Cry(lineSawThroughPlot, 0, 25)},
             .sounds = {SoundSpec{1, 29}},
             .bursts = {BurstSpec{.frame = 1, .point = atTargetCell, .count = 8, .pattern = 16,
                                  .blend = spriteSubtractive, .alpha = 150, .plainAlpha = 150, .tint = 29, .life = 10,
                                  .lifeSpread = 5, .scale = 150, .scaleCount = 31, .scaleStep = 20, .scaleMode = 2}}};
    // Has no cry; for this kind RunBurstRecipe also launches a projectile at frame 1.
    r[27] = {.sounds = {SoundSpec{1, 16}},
             .bursts = {BurstSpec{.frame = 1, .jitter = 16, .count = 6, .starts = scattered, .latest = 2,
                                  .pattern = 4, .alpha = 120, .plainAlpha = 120, .life = 10, .lifeSpread = 5,
                                  .scale = 3, .scaleCount = 3, .scaleStep = 20}},
             .lastFrame = 44};
    return r;
}();

// atActingCell falls to the default case, as does any other value.
EffectPoint BurstCentre(const SceneObject& record, BurstPoint at) {
    switch (at) {
        case atTargetCell: return CellPoint(uiState.targetCell);
        case atRecordPoint: return {record.x, record.y};
        default: return CellPoint(uiState.currentCell);
    }
}

// Makes b.count particles around one centre; a full pool drops single particles but does not end
// the loop.
void SpawnBurst(const SceneObject& record, const BurstSpec& b) {
    const EffectPoint c = BurstCentre(record, b.point);
    for (int i = 0; i < b.count; ++i) {
        int x = c.x - 4, y = c.y - 4 + b.dy;
        if (b.jitter > 0) {
            // A jitter of 20 gives rand % 41 - 20, which is -20 to 20.
            x += KitRand() % (2 * b.jitter + 1) - b.jitter;
            y += KitRand() % (2 * b.jitter + 1) - b.jitter;
        }
        // Negative start frames delay a particle. oneAfterAnother gives 0, -1, -2 and so on;
        // scattered gives 0 to -latest at random; allAtOnce starts all at 0.
        const int start = b.starts == oneAfterAnother ? -i : b.starts == scattered ? -(KitRand() % (b.latest + 1)) : 0;
        // The look's random terms in its order: tint, lifetime, size.
        const int tint = b.tint < 0 ? KitRand() % 70 : b.tint;
        // Pick(10, 5) gives 10 + rand % 5, which is 10 to 14.
        const int life = Pick(b.life, b.lifeSpread);
        // scalePerParticle grows each later particle: kind 8's 40 plus 10 per index gives 40, 50,
        // 60, 70 and 80.
        const int scale = Pick(b.scale, b.scaleCount, b.scaleStepOfRange) + b.scalePerParticle * i;
        SceneObject* p = SpawnMapParticle(x, y, layerGround,
                                          {.pattern = b.pattern,
                                           .frame = start,
                                           .duration = life,
                                           .alpha = b.alpha,
                                           .plainAlpha = b.plainAlpha,
                                           .tint = tint,
                                           .scalePercent = scale,
                                           .scaleStep = b.scaleStep,
                                           .scaleMode = b.scaleMode,
                                           .fadeMode = b.fadeMode});
        // These three fields are not part of ParticleSpawn, so they are set only when a particle
        // was actually made.
        if (p == nullptr) continue;
        p->blendMode = b.blend;
        p->param = b.spin;
        p->groundY = b.pulse;
    }
}

// Aims at the thrower's mounted cell when that is a map cell, otherwise at the target cell. The
// velocity is one twentieth of the distance, so after 20 moves the projectile is near the target.
// Integer division truncates: 250 pixels gives 12 per frame.
void SpawnProjectile(const SceneObject& thrower) {
    const int cell = IsMapCell(thrower.mounted) ? thrower.mounted : uiState.targetCell;
    const EffectPoint from = CellPoint(uiState.currentCell), to = CellPoint(cell);
    const int id = AllocSceneObject(0);
    if (id == kNoSceneObject) return;
    SceneObject& p = sceneObjects[id];
    p.kind = mapEffectProjectile;
    p.owner = thrower.owner;
    p.target = thrower.target;
    p.x = from.x + 11;
    p.y = from.y + 11;
    p.layer = layerFront;
    // The aimed cell is kept in param so that the projectile's handler can flare its impact there.
    p.param = cell;
    p.velocityX = (to.x - from.x) / 20;
    p.velocityY = (to.y - from.y) / 20;
    // Records the new slot for callers that read uiState.lastObject.
    uiState.lastObject = id;
}

// Called once per frame for each record of a recipe kind. Fires every cry, sound and burst whose
// frame equals the record's current frame, then advances the frame. Example: with lastFrame 24,
// the call at frame 24 raises it to 25 > 24 and clears the kind.
void RunBurstRecipe(SceneObject& record, int kind) {
    const BurstRecipe& r = kBurstRecipes[kind];
    const int frame = record.frame;
    for (const CrySpec& c : r.cries) {
        if (c.frame != frame || c.duration <= 0) continue;
        // Which unit speaks follows byTarget; QueueMapBattleCry itself ignores a unit outside 1 to
        // kBattleUnitSlots - 1.
        QueueMapBattleCry(c.byTarget == 1 ? uiState.targetUnit : uiState.currentUnit, c.situation, c.style,
                          c.placement, c.duration);
    }
    for (const SoundSpec& s : r.sounds) {
        if (s.frame == frame && s.sound > 0) PlaySoundEffectAsSet(s.sound);
    }
    for (const BurstSpec& b : r.bursts) {
        if (b.frame == frame && b.count > 0) SpawnBurst(record, b);
    }
    // Runs after the bursts of the same frame, so kind 27's frame-1 burst and the projectile
    // appear together.
    if (kind == 27 && frame == 1) SpawnProjectile(record);
    if (++record.frame > r.lastFrame) record.kind = 0;
}

// Smoke puffs (pattern 18) around a castle's point, each sounding 16 as it
// starts; the starts step back by gap frames.
void SpawnCastleSmoke(const SceneObject& record, int count, int gap) {
    // Each puff lands within 20 pixels of the record point, and its start is delayed by i * gap
    // frames; for example, 3 puffs with gap 5 start at 0, -5 and -10.
    for (int i = 0; i < count; ++i) {
        const int x = record.x - 4 + KitRand() % 41 - 20, y = record.y - 4 + KitRand() % 41 - 20;
        // The lifetime, then the size, then the turn: the order the draws are taken in.
        const int life = Pick(10, 3);
        // Pick(30, 31) gives a size of 30 to 60 percent.
        const int scale = Pick(30, 31);
        const int angle = KitRand() % 360;
        SceneObject* p = SpawnMapParticle(x, y, layerGround,
                                          {.pattern = 18,
                                           .frame = -i * gap,
                                           .duration = life,
                                           .alpha = 220,
                                           .plainAlpha = 220,
                                           .angle = angle,
                                           .scalePercent = scale,
                                           .scaleStep = 30});
        // mounted carries the sound that RunMapEffectParticle plays when the puff's frame is 0.
        if (p != nullptr) p->mounted = 16;
    }
}

// A flame (kind 19) spawned by the running record at (x, y).
SceneObject* SpawnFlame(int x, int y, int scale, int start, int duration, int tint) {
    // Returns nullptr when no flame could be made; every caller checks for that or ignores the
    // result.
    SceneObject* f = SpawnLinkedEffect(mapEffectFlame, layerGround);
    if (f == nullptr) return nullptr;
    f->x = x;
    f->y = y;
    f->scalePercent = scale;
    f->frame = start;
    f->duration = duration;
    f->alpha = 250;
    f->param2 = 200;
    f->tint = tint;
    return f;
}

void Placeholder(SceneObject& record) {
    ++record.frame;
    ++record.phase;
    if (record.frame >= record.duration) record.kind = 0;
}

// Status words drawn by RunMapEffectStatusText, chosen by a record's param; index 0 is excluded by
// its range check and never drawn.
constexpr const char* kStatusWords[] = {"", "混乱", "攻撃低下", "防御低下", "移動低下", "士気低下", "挑発"};
// Derived from the array, so adding a word widens the accepted markers.
const int kStatusWordCount = sizeof kStatusWords / sizeof kStatusWords[0];

// Indexed by kind; slot 0 is null, so kind 0 runs nothing. A std::array with fewer initializers
// fills the rest with nullptr, which MapHandlerOf reports as no handler.
const std::array<MapEffectHandler, kMapEffectKinds + 1> kMapEffectHandlers = {
    nullptr,
    RunMapEffectKind01, RunMapEffectParticle, RunMapEffectCastleAttack, RunMapEffectKind04, RunMapEffectKind05,
    RunMapEffectKind06, RunMapEffectKind07, RunMapEffectKind08, RunMapEffectKind09, RunMapEffectBannerTactic,
    RunMapEffectKind11, RunMapEffectKind12, RunMapEffectKind13, RunMapEffectKind14, RunMapEffectKind15,
    RunMapEffectKind16, RunMapEffectKind17, RunMapEffectKind18, RunMapEffectKind19, RunMapEffectKind20,
    RunMapEffectKind21, RunMapEffectKind22, RunMapEffectKind23, RunMapEffectBattleCry, RunMapEffectStatusText,
    RunMapEffectTurnedBack, RunMapEffectKind27, RunMapEffectKind28, RunMapEffectPlaceholder, RunMapEffectKind30,
    RunMapEffectKind31, RunMapEffectKind32, RunMapEffectKind33, RunMapEffectKind34, RunMapEffectKind35,
    RunMapEffectKind36, RunMapEffectKind37, RunMapEffectKind38, RunMapEffectKind39, RunMapEffectKind40,
};

MapEffectHandler MapHandlerOf(int kind) {
    // Rejects kinds outside 1 to kMapEffectKinds before indexing the table.
    return kind >= 1 && kind <= kMapEffectKinds ? kMapEffectHandlers[kind] : nullptr;
}

// A record without a unit (a skill use has no target, a particle no owner)
// leaves the cell its scene set, rather than aiming at unit 0's cell.
void LoadUnitCell(int unit, int32_t& cell) {
    // Uses the cell of the unit's first slot, clamped into battleMap's range.
    if (IsMapUnit(unit)) cell = ClampCellIndex(battleUnits[unit].slot[0].cell);
}

}  // namespace

// Returns 1 when the kind has a handler in the table and 0 when it has none.
int HasMapEffectHandler(int kind) { return MapHandlerOf(kind) != nullptr ? 1 : 0; }

// Runs one layer's effects in slot order. Handlers read uiState's current and target unit, their
// cells and the current object, so these are loaded before each call. A record without a unit
// keeps whatever cell the previous object left.
void RunMapEffectLayer(int key) {
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        SceneObject& o = sceneObjects[i];
        // A conversation scene's own objects are the scene's to run.
        if (o.kind <= 0 || o.layer != key || IsSceneLayerObject(i) == 1) continue;
        uiState.currentObject = i;
        uiState.currentUnit = o.owner;
        uiState.targetUnit = o.target;
        LoadUnitCell(o.owner, uiState.currentCell);
        LoadUnitCell(o.target, uiState.targetCell);
        const MapEffectHandler run = MapHandlerOf(o.kind);
        if (run != nullptr) run(o);
        // Resets the tint after every object, so that a preset set by one handler does not carry
        // over to the next.
        SetDrawTintPreset(0);
    }
}

// Returns the new cry's slot, or kNoSceneObject when the unit is not a map unit or no slot is
// free. The view is centred on the unit even when allocation then fails.
int QueueMapBattleCry(int unit, int situation, int style, int placement, int duration) {
    if (!IsMapUnit(unit)) return kNoSceneObject;
    CentreViewOnUnit(unit);
    EffectPoint at = CellPoint(battleUnits[unit].slot[0].cell);
    if (placement == 1) {
        // rand % 11 * 10 - 50 gives -50, -40 and so on up to 50 pixels on each axis.
        at.x += (KitRand() % 11) * 10 - 50;
        at.y += (KitRand() % 11) * 10 - 50;
    } else if (placement == 3) {
        at.y += 140;
    }
    const int id = AllocSceneObject(1);
    if (id == kNoSceneObject) return kNoSceneObject;
    SceneObject& cry = sceneObjects[id];
    cry.kind = mapEffectBattleCry;
    cry.x = at.x;
    cry.y = at.y;
    cry.duration = duration;
    cry.owner = unit;
    cry.layer = layerFront;
    // RunMapEffectBattleCry builds the text from param and draws it in the style held in param2.
    cry.param = situation;
    cry.param2 = style;
    uiState.lastObject = id;
    return id;
}

// Each wrapper ties one handler slot to its recipe entry; kind 26's handler plays recipe 26.
void RunMapEffectKind01(SceneObject& r) { RunBurstRecipe(r, 1); }
void RunMapEffectKind04(SceneObject& r) { RunBurstRecipe(r, 4); }
void RunMapEffectKind06(SceneObject& r) { RunBurstRecipe(r, 6); }
void RunMapEffectKind07(SceneObject& r) { RunBurstRecipe(r, 7); }
void RunMapEffectKind08(SceneObject& r) { RunBurstRecipe(r, 8); }
void RunMapEffectKind09(SceneObject& r) { RunBurstRecipe(r, 9); }
void RunMapEffectKind11(SceneObject& r) { RunBurstRecipe(r, 11); }
void RunMapEffectKind12(SceneObject& r) { RunBurstRecipe(r, 12); }
void RunMapEffectKind13(SceneObject& r) { RunBurstRecipe(r, 13); }
void RunMapEffectKind14(SceneObject& r) { RunBurstRecipe(r, 14); }
void RunMapEffectKind15(SceneObject& r) { RunBurstRecipe(r, 15); }
void RunMapEffectKind16(SceneObject& r) { RunBurstRecipe(r, 16); }
void RunMapEffectKind17(SceneObject& r) { RunBurstRecipe(r, 17); }
void RunMapEffectKind20(SceneObject& r) { RunBurstRecipe(r, 20); }
void RunMapEffectKind21(SceneObject& r) { RunBurstRecipe(r, 21); }
void RunMapEffectTurnedBack(SceneObject& r) { RunBurstRecipe(r, 26); }
void RunMapEffectKind27(SceneObject& r) { RunBurstRecipe(r, 27); }

// A particle with primarySheet 1 is placed in screen pixels and ignores the map scroll; the banner
// tactic uses this for its particles at 300, 220.
void RunMapEffectParticle(SceneObject& p) {
    // mounted holds a sound number, as set by SpawnCastleSmoke, and it plays while the particle's
    // frame is 0.
    if (p.frame == 0 && p.mounted > 0) PlaySoundEffectAsSet(p.mounted);
    int x = p.x, y = p.y;
    if (p.primarySheet != 1) {
        x -= uiState.mapScrollX;
        y -= uiState.mapScrollY;
    }
    DrawEffectParticle(p, x, y);
    // The particle ends once its frame reaches its duration.
    if (p.frame >= p.duration) p.kind = 0;
}

// Lasts 20 frames: sound 17 at frame 0, then sound 16 at frames 1, 6 and 11, and three smoke puffs
// that start 5 frames apart.
void RunMapEffectCastleAttack(SceneObject& r) {
    const int frame = r.frame;
    if (frame == 0) PlaySoundEffectAsSet(17);
    if (frame == 1 || frame == 6 || frame == 11) PlaySoundEffectAsSet(16);
    if (frame == 1) SpawnCastleSmoke(r, 3, 5);
    if (++r.frame >= 20) r.kind = 0;
}

// The cry comes at frame 0. From frame 1 a tinted image made of four 160-pixel strips rises, and
// each frame's r.phase & 1 alternates its picture frame.
void RunMapEffectKind05(SceneObject& r) {
    const int frame = r.frame;
    if (frame == 0) QueueMapBattleCry(uiState.currentUnit, lineBreakTheDike, 1, 0, 30);
    if (frame >= 1) {
        if (frame == 1) PlaySoundEffectAsSet(103);
        SetDrawTintPreset(12);
        // Frame 1 gives a top of 410 and a height of 70; by frame 19 the top is 50 and the height
        // 430, and after that both stay fixed.
        const int top = frame <= 19 ? 430 - 20 * frame : 50;
        const int height = frame <= 19 ? 50 + 20 * frame : 430;
        // Fades from frame 46: 200, 150, 100, then 50 at frame 49, the last frame before the
        // record ends at 50.
        const int alpha = frame >= 46 ? 250 - 50 * (frame - 45) : 250;
        const int image = Picture(40);
        for (int strip = 0; strip < 4; ++strip) {
            DrawSpriteStretched(spriteAdditive, strip * 160, top, alpha, image, r.phase & 1, 160, height, 0);
        }
        SetDrawTintPreset(0);
        r.phase ^= 1;
    }
    if (++r.frame >= 50) r.kind = 0;
}

// The first call only moves the frame to 89 and draws nothing, so the cry comes one call later.
// The banner text draws from frame 90 until the record ends at 130.
void RunMapEffectBannerTactic(SceneObject& r) {
    if (r.frame < 89) {
        r.frame = 89;
        return;
    }
    const int frame = r.frame;
    // Keeps the scene tint on through frame 124, which is before the text finishes.
    if (frame <= 124) engagementContext.sceneTint = 1;
    if (frame == 89) QueueMapBattleCry(uiState.currentUnit, lineFurinkazanAdvance, 1, 0, 30);
    if (frame == 90) {
        PlaySoundEffectAsSet(7);
        SceneObject* p = SpawnMapParticle(300, 220, layerBack,
                                          {.pattern = 2, .duration = 12, .alpha = 200, .plainAlpha = 200,
                                           .scalePercent = 5, .scaleStep = 100});
        if (p != nullptr) p->primarySheet = 1;
    }
    if (frame == 95) {
        PlaySoundEffectAsSet(25);
        // Pairs of particles share a tint, and each one starts one frame after the one before.
        static constexpr int kTints[10] = {15, 15, 10, 10, 5, 5, 20, 20, 0, 0};
        for (int i = 0; i < 10; ++i) {
            SceneObject* p = SpawnMapParticle(300, 220, layerBack,
                                              {.pattern = 14, .frame = -i, .duration = Pick(10, 5), .alpha = 50,
                                               .plainAlpha = 50, .tint = kTints[i],
                                               .angle = (KitRand() % 36) * 10, .scalePercent = 5,
                                               .scaleStep = 100});
            if (p != nullptr) p->primarySheet = 1;
        }
    }
    if (frame >= 90) {
        static const char* const kBanner = "風林火山";
        // The text flashes in at alpha 50, rises to 150 at frame 91 and holds at 220, then drops
        // to 150 on its last drawn frame, 129.
        const int alpha = frame == 90 ? 50 : frame == 91 || frame == 129 ? 150 : 220;
        static constexpr int kShadowOffsets[4][2] = {{-2, 0}, {2, 0}, {0, -2}, {0, 2}};
        for (const auto& d : kShadowOffsets) {
            // Four grey copies shifted by 2 pixels, at a quarter of the alpha, outline the white
            // text drawn over them.
            DrawTextWithShadowBlend(64 + d[0], 176 + d[1], kBanner, 55, 55, 55, font128, spriteAdditive, alpha / 4);
        }
        DrawTextWithShadowBlend(64, 176, kBanner, 255, 255, 255, font128, spriteAdditive, alpha);
    }
    if (++r.frame >= 130) r.kind = 0;
}

// The cry comes at frame 0 and the scene tint is on every frame. At frame 11 twelve flames appear
// within 20 pixels of the record point, sized 50 to 80 percent, starting up to 7 frames late and
// lasting 16 to 21 frames. The record ends after frame 29.
void RunMapEffectKind18(SceneObject& r) {
    const int frame = r.frame;
    if (frame == 0) QueueMapBattleCry(uiState.currentUnit, lineBurnTheCastle, 1, 0, 30);
    engagementContext.sceneTint = 1;
    if (frame == 11) {
        for (int i = 0; i < 12; ++i) {
            const int x = r.x - 4 + KitRand() % 41 - 20, y = r.y - 4 + KitRand() % 41 - 20;
            const int scale = Pick(50, 31), start = -(KitRand() % 8), duration = Pick(16, 6);
            SpawnFlame(x, y, scale, start, duration, 5);
        }
    }
    if (++r.frame > 29) r.kind = 0;
}

// A flame with a negative frame only counts up and draws nothing. From frame 0 it draws a picture
// that alternates between 38 and 39 with phase. The duration is read before the frame advances, so
// a flame that starts at -3 with duration 16 waits 3 calls and then draws frames 0 to 15.
void RunMapEffectKind19(SceneObject& f) {
    const int frame = f.frame, d = f.duration;
    if (frame == 0) PlaySoundEffectAsSet(32);
    if (frame >= 0) {
        const FlameLook look = ComputeFlameLook(f);
        const int flicker = f.phase == 1 ? 1 : 0;
        // phase2 cycles 0 to 5, so a smoke puff rises every sixth drawn frame; a flame with param
        // set, as RunMapEffectKind22 makes, gives no smoke.
        if (f.phase2 == 0 && f.param == 0) {
            // The flame's current scale becomes the smoke's size in percent, for example 0.8
            // becomes 80.
            const int percent = static_cast<int>(look.scale * 100.0);
            SceneObject* smoke = SpawnMapParticle(f.x, f.y - 4, layerGround,
                                                  {.pattern = 4, .frame = -1, .duration = 5, .alpha = 100,
                                                   .plainAlpha = 100, .angle = KitRand() % 360,
                                                   .scalePercent = percent, .scaleStep = 5});
            if (smoke != nullptr) {
                smoke->blendMode = spriteSubtractive;
                // Each puff drifts 4 pixels left or right at most and moves 10 pixels up per step.
                smoke->velocityX = KitRand() % 9 - 4;
                smoke->velocityY = -10;
            }
        }
        DrawEffectPictureTwice(spriteAdditive, f.x - uiState.mapScrollX - 19, f.y - uiState.mapScrollY - 22,
                               flicker == 1 ? 39 : 38, flicker, 0, look.scale, look.plain, f.tint, look.tinted);
    }
    ++f.frame;
    if (frame >= 0) {
        f.phase ^= 1;
        f.phase2 = (f.phase2 + 1) % 6;
    }
    if (f.frame >= d) f.kind = 0;
}

// At frame 1 a smokeless flame and a flash appear on the target cell; the record ends after frame
// 24.
void RunMapEffectKind22(SceneObject& r) {
    const int frame = r.frame;
    if (frame == 0) QueueMapBattleCry(uiState.currentUnit, lineHoldTheLine, 0, 0, 25);
    engagementContext.sceneTint = 1;
    if (frame == 1) {
        PlaySoundEffectAsSet(11);
        const EffectPoint c = CellPoint(uiState.targetCell);
        SceneObject* f = SpawnFlame(c.x - 4, c.y - 4, 80, 0, 20, 15);
        if (f != nullptr) f->param = 1;
        SpawnMapParticle(c.x - 4, c.y - 4, layerBack,
                         {.pattern = 2, .duration = 12, .alpha = 200, .plainAlpha = 200, .tint = 15,
                          .scalePercent = 5, .scaleStep = 30});
    }
    if (++r.frame > 24) r.kind = 0;
}

// At frame 1 it makes eight smoke puffs 4 frames apart and eight flashes that start at 0, -4 and
// so on to -28. The flashes last 8 to 10 frames and measure 20 to 30 percent.
void RunMapEffectKind23(SceneObject& r) {
    const int frame = r.frame;
    if (frame == 0) {
        QueueMapBattleCry(uiState.currentUnit, lineStormTheCastle, 1, 0, 20);
        PlaySoundEffectAsSet(17);
    }
    if (frame == 1) {
        SpawnCastleSmoke(r, 8, 4);
        for (int i = 0; i < 8; ++i) {
            SpawnMapParticle(r.x - 4, r.y - 4, layerGround,
                             {.pattern = 10, .frame = -4 * i, .duration = Pick(8, 3), .alpha = 200,
                              .plainAlpha = 50, .tint = 5, .scalePercent = Pick(20, 11), .scaleStep = 40});
        }
    }
    if (++r.frame >= 20) r.kind = 0;
}

// The line is rebuilt every frame from the owner unit's leader and the situation in param, and
// drawn 20 pixels left of and 80 above the stored point. An owner outside the map units only
// counts down.
void RunMapEffectBattleCry(SceneObject& cry) {
    if (cry.frame >= 0 && IsMapUnit(cry.owner)) {
        BuildSpeechLine(textLine, battleUnits[cry.owner].slot[0].officer, cry.param);
        DrawStyledMessage(cry.x - uiState.mapScrollX - 20, cry.y - uiState.mapScrollY - 80, textLine, 50, 50, 50,
                          font14, cry.param2);
    }
    if (++cry.frame >= cry.duration) cry.kind = 0;
}

// Draws the word for marker param under the target cell, with a grey copy 1 pixel down and right,
// for 20 frames. Markers 1 and 6 start 14 pixels further right than the others.
void RunMapEffectStatusText(SceneObject& r) {
    const int marker = r.param;
    if (marker >= 1 && marker < kStatusWordCount) {
        const EffectPoint c = CellPoint(uiState.targetCell);
        const bool shortWord = marker == 1 || marker == 6;
        const int x = c.x - uiState.mapScrollX + (shortWord ? 2 : -12), y = c.y - uiState.mapScrollY + 9;
        DrawTextAt(x + 1, y + 1, kStatusWords[marker], 50, 50, 50, font14);
        DrawTextAt(x, y, kStatusWords[marker], 250, 250, 250, font14);
    }
    if (++r.frame >= 20) r.kind = 0;
}

void RunMapEffectKind28(SceneObject& p) {
    const int frame = p.frame;
    // Grows by 0.2 a frame to 2.8 at frame 9 and peaks at 3.0 at frame 10, then shrinks back to
    // 1.0 at frame 20.
    const double scale = frame <= 0 ? 1.0 : frame <= 9 ? 1.0 + 0.2 * frame : 3.0 - 0.2 * (frame - 10);
    DrawSpriteRotated(spriteTransparent, p.x - uiState.mapScrollX, p.y - uiState.mapScrollY, 255, Picture(24), 0, 0,
                      scale);
    // The impact lands on the cell the thrower stored in param: a sound, six darkening puffs
    // within 16 pixels, and one flash.
    if (frame == 20) {
        PlaySoundEffectAsSet(18);
        const EffectPoint c = CellPoint(p.param);
        for (int i = 0; i < 6; ++i) {
            const int x = c.x - 4 + KitRand() % 33 - 16, y = c.y - 4 + KitRand() % 33 - 16;
            const int start = -(KitRand() % 3);
            const int life = Pick(8, 5);
            const int scale = Pick(5, 3);
            const int angle = KitRand() % 360;
            SceneObject* dark = SpawnMapParticle(x, y, layerGround,
                                                 {.pattern = 4, .frame = start, .duration = life, .alpha = 60,
                                                  .plainAlpha = 60, .angle = angle, .scalePercent = scale,
                                                  .scaleStep = 30});
            if (dark != nullptr) dark->blendMode = spriteSubtractive;
        }
        SpawnMapParticle(c.x - 4, c.y - 4, layerGround,
                         {.pattern = 2, .duration = 12, .alpha = 150, .plainAlpha = 150, .scalePercent = 10,
                          .scaleStep = 30});
    }
    // Moves from frame 1 on, so the move from frame 20 happens after the impact and just before
    // the record ends.
    if (frame >= 1) {
        p.x += p.velocityX;
        p.y += p.velocityY;
    }
    if (++p.frame > 20) p.kind = 0;
}

void RunMapEffectPlaceholder(SceneObject& r) { Placeholder(r); }
void RunMapEffectKind30(SceneObject& r) { Placeholder(r); }
void RunMapEffectKind31(SceneObject& r) { Placeholder(r); }
void RunMapEffectKind32(SceneObject& r) { Placeholder(r); }
void RunMapEffectKind33(SceneObject& r) { Placeholder(r); }
void RunMapEffectKind34(SceneObject& r) { Placeholder(r); }
void RunMapEffectKind35(SceneObject& r) { Placeholder(r); }
void RunMapEffectKind36(SceneObject& r) { Placeholder(r); }
void RunMapEffectKind37(SceneObject& r) { Placeholder(r); }
void RunMapEffectKind38(SceneObject& r) { Placeholder(r); }
void RunMapEffectKind39(SceneObject& r) { Placeholder(r); }
void RunMapEffectKind40(SceneObject& r) { Placeholder(r); }
