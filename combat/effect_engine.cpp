/*
 * Runs the engagement's scene objects through one handler table indexed by kind. The layer passes
 * hand each record to RunBattleEffect. RunBattleEffect first copies the record's owner, target and
 * skill into the shared uiState words, then dispatches on its kind. Handlers therefore read their
 * context from uiState rather than from arguments, so LoadEffectContext must always run before
 * DispatchBattleEffect. The file also copies a parent's identity onto spawned records and returns
 * figures to their home places between rounds.
 */
#include "combat/effect_engine.h"

#include <array>

#include "combat/basic_effects.h"
#include "combat/combat_marks.h"
#include "combat/effect_blocks.h"
#include "combat/engagement.h"
#include "combat/figures.h"
#include "combat/personal_combat_effects.h"
#include "combat/tactic_timelines.h"
#include "shell/draw.h"
#include "shell/ui_state.h"
#include "talk/scene_layer.h"
#include "world/engagement_records.h"
#include "world/scene_object.h"

namespace {

using HandlerTable = std::array<BattleEffectHandler, kEffectKindSlots>;

// Value-initialisation leaves every slot null until assigned. Slot 0 (effectNone) is never
// assigned, so it stays null, and HandlerOf rejects it anyway.
constexpr HandlerTable MakeHandlerTable() {
    HandlerTable table{};
    table[effectSoldierFigure] = RunEffectSoldierFigure;
    table[effectPlainAttack] = RunEffectBasicAttack;
    table[effectFigureSwing] = RunEffectFigureSwing;
    table[effectImpactPuff] = RunEffectImpactPuff;
    table[effectFigureJolt] = RunEffectFigureJolt;
    table[effectImpactSpray] = RunEffectKind06;
    table[effectFallingFigure] = RunEffectFallingFigure;
    table[effectArcherShot] = RunEffectKind08;
    table[effectArrowFlight] = RunEffectKind09;
    table[effectArrowImpact] = RunEffectKind10;
    table[effectBrandishTactic] = RunEffectKind11;
    table[effectParticle] = RunEffectParticle;
    table[effectBattleCryBubble] = RunEffectBattleCryBubble;
    table[effectSparkTactic] = RunEffectKind14;
    table[effectFigureMover] = RunEffectKind16;
    table[effectMeleeStrike] = RunEffectKind17;
    table[effectSlashArc] = RunEffectKind18;
    table[effectThrustFlash] = RunEffectKind19;
    table[effectGunShot] = RunEffectKind20;
    table[effectMuzzleFlash] = RunEffectKind21;
    table[effectShotBurst] = RunEffectKind22;
    table[effectNavalLunge] = RunEffectKind24;
    table[effectCannon] = RunEffectKind26;
    table[effectCannonball] = RunEffectKind27;
    table[effectExplosion] = RunEffectKind28;
    table[effectCriticalMark] = RunEffectCriticalMark;
    table[effectConfusionMark] = RunEffectConfusionMark;
    table[effectDamageNumber] = RunEffectDamageNumber;
    table[effectFigureWalker] = RunEffectKind35;
    table[effectRay] = RunEffectKind37;
    table[effectCommanderAura] = RunEffectKind43;
    table[effectFigureGhost] = RunEffectKind51;
    table[effectThrownMissile] = RunEffectKind55;
    table[effectImpactBloom] = RunEffectKind56;
    table[effectLuckyBlockMark] = RunEffectLuckyBlockMark;
    table[effectDeflectedMissile] = RunEffectKind58;
    table[effectTacticNameWindow] = RunEffectTacticBanner;
    // The tactics' timelines.
    table[15] = RunEffectCharge;
    table[23] = RunEffectRangedVolley;
    table[25] = RunEffectKind25;
    table[32] = RunEffectKind32;
    table[33] = RunEffectKind33;
    table[34] = RunEffectKind34;
    table[36] = RunEffectKind36;
    table[38] = RunEffectKind38;
    table[39] = RunEffectKind39;
    table[40] = RunEffectKind40;
    table[41] = RunEffectKind41;
    table[42] = RunEffectGreatTactic;
    table[44] = RunEffectKind44;
    table[45] = RunEffectKind45;
    table[46] = RunEffectKind46;
    table[47] = RunEffectKind47;
    table[48] = RunEffectKind48;
    table[49] = RunEffectKind49;
    table[50] = RunEffectKind50;
    table[52] = RunEffectKind52;
    table[53] = RunEffectKind53;
    table[54] = RunEffectKind54;
    table[60] = RunEffectKind60;
    table[61] = RunEffectKind61;
    table[62] = RunEffectKind62;
    table[effectPersonalAttack] = RunEffectPersonalAttack;
    table[effectArtStrike] = RunEffectArtStrike;
    table[effectArtFlash] = RunEffectArtFlash;
    table[effectHealArt] = RunEffectHealArt;
    table[effectBladeStorm] = RunEffectBladeStorm;
    table[effectCounterArt] = RunEffectCounterArt;
    table[effectDarkStrike] = RunEffectDarkStrike;
    table[effectDodgeArt] = RunEffectDodgeArt;
    table[effectFallingBlades] = RunEffectFallingBlades;
    table[effectArtSlash] = RunEffectArtSlash;
    table[effectThrownBlades] = RunEffectThrownBlades;
    table[effectSpinningBlade] = RunEffectSpinningBlade;
    table[effectBurstVolley] = RunEffectBurstVolley;
    table[effectRapidFire] = RunEffectRapidFire;
    table[effectChargedStrike] = RunEffectChargedStrike;
    table[effectCrossCut] = RunEffectCrossCut;
    table[effectDashCut] = RunEffectDashCut;
    table[effectDashBurst] = RunEffectDashBurst;
    table[effectKnockOut] = RunEffectKnockOut;
    // The four boost kinds, effectAttackBoost through effectEvasionBoost inclusive (82..85), all
    // share one handler.
    for (int kind = effectAttackBoost; kind <= effectEvasionBoost; ++kind) table[kind] = RunEffectModifierBoost;
    table[effectSpiritGift] = RunEffectSpiritGift;
    table[effectSweepingCut] = RunEffectSweepingCut;
    table[effectWhirlwind] = RunEffectWhirlwind;
    table[effectSpiritDrain] = RunEffectSpiritDrain;
    table[effectBlindingStrike] = RunEffectBlindingStrike;
    table[effectArmourBreak] = RunEffectArmourBreak;
    table[effectAllyJoinCry] = RunEffectAllyJoinCry;
    table[effectPersonalCriticalMark] = RunEffectPersonalCriticalMark;
    table[effectFatalBlowMark] = RunEffectFatalBlowMark;
    // Kinds 95..99 get the idle handler. Dispatch therefore finds a handler for them and does not
    // free them as having no player.
    for (int kind = effectFatalBlowMark + 1; kind < kEffectKindSlots; ++kind) table[kind] = RunEffectIdle;
    return table;
}

// Evaluated at compile time, so the table is constant data and needs no runtime initialisation
// before the first pass.
constexpr HandlerTable kBattleEffectHandlers = MakeHandlerTable();

// Out-of-range kinds give nullptr rather than indexing past the table. For example, kind 0, -3 or
// 100 all return null, and dispatch then frees such a record.
BattleEffectHandler HandlerOf(int kind) {
    return kind > 0 && kind < kEffectKindSlots ? kBattleEffectHandlers[kind] : nullptr;
}

// Conversation-scene records are left to their own scene. The context must be loaded first because
// dispatch reads the record index from uiState.currentObject.
void RunBattleEffect(int index) {
    if (IsSceneLayerObject(index)) return;
    LoadEffectContext(index);
    DispatchBattleEffect();
}

// An invalid id reads combatant 0 instead of indexing out of range. A record without a real owner
// or target then gets combatant 0's fields.
const EngagementCombatant& CombatantOrNone(int k) { return combatants[IsValidCombatantId(k) ? k : 0]; }

}  // namespace

// Live means three things: the id is in the pool, the kind is not effectNone (a free slot), and
// the record is not a conversation object.
int IsLiveBattleEffect(int index) {
    return IsValidSceneObjectId(index) && sceneObjects[index].kind > 0 && IsSceneLayerObject(index) == 0 ? 1 : 0;
}

void LoadEffectContext(int index) {
    uiState.currentObject = index;
    const SceneObject& o = sceneObjects[index];
    uiState.actingCombatant = o.owner;
    uiState.targetCombatant = o.target;
    const EngagementCombatant& acting = CombatantOrNone(o.owner);
    const EngagementCombatant& target = CombatantOrNone(o.target);
    // In personal combat the context holds persons directly. Otherwise it holds units and slots,
    // and the officer is looked up through the slot, giving 0 when the combatant has no unit.
    if (engagementContext.personalCombat == 1) {
        uiState.currentOfficer = acting.person;
        uiState.targetOfficer = target.person;
    } else {
        uiState.currentUnit = acting.unit;
        uiState.targetUnit = target.unit;
        uiState.currentSlot = acting.slot;
        uiState.targetSlot = target.slot;
        uiState.currentOfficer = acting.unit > 0 ? CombatantSlot(o.owner).officer : 0;
        uiState.targetOfficer = target.unit > 0 ? CombatantSlot(o.target).officer : 0;
    }
    uiState.currentSkill = o.endPattern;  // the skill an action record plays
    // The tactic's effect is derived from the same endPattern value, so the skill and its effect
    // always match.
    uiState.currentEffect = TacticEffectOf(o.endPattern);
}

// The index comes from uiState, not an argument, so this acts on whatever LoadEffectContext loaded
// last.
void DispatchBattleEffect() {
    const int index = uiState.currentObject;
    if (!IsValidSceneObjectId(index)) return;
    SceneObject& o = sceneObjects[index];
    const BattleEffectHandler run = HandlerOf(o.kind);
    if (run != nullptr) {
        run(o);
    } else {
        // Nothing plays this kind yet: left live it would hold the round for ever.
        o.kind = effectNone;
    }
    // The tint is reset after every handler, so a tint one record sets never leaks into the next
    // record drawn.
    SetDrawTintPreset(0);
    // The record is marked handled even when it was just freed, so an ordered pass will not pick
    // it up again this frame.
    o.handled = 1;
}

int HasBattleEffectHandler(int kind) { return HandlerOf(kind) != nullptr ? 1 : 0; }

int IsActionTimelineKind(int kind) {
    // The plain attack, the brandish and spark tactics, and the tactic timelines.
    static const int kActionKinds[] = {2,  11, 14, 15, 23, 25, 32, 33, 34, 36, 38, 39, 40, 41,
                                       42, 44, 45, 46, 47, 48, 49, 50, 52, 53, 54, 60, 61, 62};
    // A linear scan over 28 kinds. For example, kind 2 returns 1, while kind 16 (the mover
    // building block) returns 0.
    for (const int k : kActionKinds) {
        if (k == kind) return 1;
    }
    return 0;
}

void RunEffectLayer(int key) {
    RunSceneObjectPlainPass(key, RunBattleEffect);
    // The veil is cleared only after the front pass has drawn. An effect that wants it must set it
    // again each frame, or it lasts for only one frame.
    if (key == layerFront) engagementContext.sceneTint = 0;
}

void RunOrderedEffectLayer(int key) {
    // A conversation's objects count as run, so they hold back no figure.
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        // These objects are marked handled before the ordered pass runs, so it treats them as
        // already run this frame.
        if (sceneObjects[i].layer == key && IsSceneLayerObject(i)) sceneObjects[i].handled = 1;
    }
    // The ordered pass then runs the remaining ground records through the same context-loading
    // path as the plain pass.
    RunSceneObjectOrderedPass(key, RunBattleEffect);
}

void CopyEffectPlacement(int from, int to) {
    // If either id lies outside the pool, nothing is copied.
    if (!IsValidSceneObjectId(from) || !IsValidSceneObjectId(to)) return;
    const SceneObject& source = sceneObjects[from];
    SceneObject& spawned = sceneObjects[to];
    spawned.mirrored = source.mirrored;
    spawned.owner = source.owner;
    spawned.target = source.target;
    spawned.endPattern = source.endPattern;  // the skill
    // frozen holds the parent's pool index, not a flag.
    spawned.frozen = from;                   // the parent record
}

void ResetFiguresAfterRound() {
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        SceneObject* f = FigureAt(i);
        // FigureAt gives null for slots that are not figures. Figures already removed stay where
        // they are.
        if (f == nullptr || f->removed != 0) continue;
        f->pose = 0;
        f->x = f->homeX;
        f->y = f->homeY;
        // groundY is re-synced to the home y, so a figure that jumped or was knocked off its
        // ground line lands back on it.
        f->groundY = f->y;
        // Only a figure with primarySheet 1 and a valid owner writes its place back into the
        // combatant's x and y. Other figures move only themselves.
        if (f->primarySheet == 1 && IsValidCombatantId(f->owner)) {
            combatants[f->owner].x = f->x;
            combatants[f->owner].y = f->y;
        }
    }
}
