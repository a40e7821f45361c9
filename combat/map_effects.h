// The battle map's animations of map tactics and skill uses: records of the
// scene-object pool whose kind is a map effect kind (1-40), run layer by
// layer in pool order.
#pragma once

#include <cstdint>

#include "world/scene_object.h"

const int kMapEffectKinds = 40;  // kinds 1..40

// The map effect kinds other code makes records of by name; the rest are
// played only as a tactic's or skill's animation kind (data).
enum MapEffectKind : int32_t {
    mapEffectBurstCry = 1,      // the acting leader's cry and a burst on his cell
    mapEffectParticle = 2,      // one particle, as the engagement's
    mapEffectCastleAttack = 3,  // a plain attack on a castle, 20 frames
    mapEffectBannerTactic = 10, // the banner tactic, frames 89-129
    mapEffectFlame = 19,        // one flame with rising smoke
    mapEffectBattleCry = 24,    // a leader's speech bubble on the map
    mapEffectStatusText = 25,   // the status word over the struck unit, 20 frames
    mapEffectTurnedBack = 26,   // a tactic turned back on its user
    mapEffectProjectile = 28,   // thrown from the acting cell to the target cell in 20 steps
    mapEffectPlaceholder = 29,  // 29-40 draw nothing and end at their duration
};

typedef void (*MapEffectHandler)(SceneObject& record);

// --- map_effects.cpp ---------------------------------------------------------
// Runs every live record of one layer (EffectLayer key) of the battle map's
// animations in pool order, each with its owner and target units and their
// cells loaded as the current and target unit and cell.
void RunMapEffectLayer(int key);
// 1 when the map effect kind has a handler.
int HasMapEffectHandler(int kind);
// A speech bubble (kind 24) of the unit's leader over the unit's cell for the
// speech situation, in window style, for duration frames; the view centres on
// the unit first. placement 1 scatters it up to 50 pixels each way, 3 puts it
// 140 pixels lower, 0 and 2 keep the cell's point. Returns the record or
// kNoSceneObject (a full pool or no such unit: nothing shown).
int QueueMapBattleCry(int unit, int situation, int style, int placement, int duration);

// The handlers, one per kind; each draws its record, advances it one frame
// and frees it at its end.
void RunMapEffectKind01(SceneObject& record);
void RunMapEffectParticle(SceneObject& record);      // 2
void RunMapEffectCastleAttack(SceneObject& record);  // 3
void RunMapEffectKind04(SceneObject& record);
void RunMapEffectKind05(SceneObject& record);
void RunMapEffectKind06(SceneObject& record);
void RunMapEffectKind07(SceneObject& record);
void RunMapEffectKind08(SceneObject& record);
void RunMapEffectKind09(SceneObject& record);
void RunMapEffectBannerTactic(SceneObject& record);  // 10
void RunMapEffectKind11(SceneObject& record);
void RunMapEffectKind12(SceneObject& record);
void RunMapEffectKind13(SceneObject& record);
void RunMapEffectKind14(SceneObject& record);
void RunMapEffectKind15(SceneObject& record);
void RunMapEffectKind16(SceneObject& record);
void RunMapEffectKind17(SceneObject& record);
void RunMapEffectKind18(SceneObject& record);
void RunMapEffectKind19(SceneObject& record);
void RunMapEffectKind20(SceneObject& record);
void RunMapEffectKind21(SceneObject& record);
void RunMapEffectKind22(SceneObject& record);
void RunMapEffectKind23(SceneObject& record);
void RunMapEffectBattleCry(SceneObject& record);   // 24
void RunMapEffectStatusText(SceneObject& record);  // 25
void RunMapEffectTurnedBack(SceneObject& record);  // 26
void RunMapEffectKind27(SceneObject& record);
void RunMapEffectKind28(SceneObject& record);
void RunMapEffectPlaceholder(SceneObject& record);  // 29
void RunMapEffectKind30(SceneObject& record);
void RunMapEffectKind31(SceneObject& record);
void RunMapEffectKind32(SceneObject& record);
void RunMapEffectKind33(SceneObject& record);
void RunMapEffectKind34(SceneObject& record);
void RunMapEffectKind35(SceneObject& record);
void RunMapEffectKind36(SceneObject& record);
void RunMapEffectKind37(SceneObject& record);
void RunMapEffectKind38(SceneObject& record);
void RunMapEffectKind39(SceneObject& record);
void RunMapEffectKind40(SceneObject& record);
