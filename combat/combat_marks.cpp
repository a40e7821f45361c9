/*
 * Draws the short marks a fight leaves over the scene: the rising damage number, the tactic-name
 * banner, the critical and confusion flashes, the lucky block and the missiles it knocks away.
 * Each Run function is called once a frame with its scene-object record, reads frame to decide
 * what to draw or spawn, then counts frame up and sets kind to effectNone when its time is over. A
 * negative frame only counts up, so a mark can be started later. The lucky block borrows its
 * owner's actState for its whole life and spawns deflected-missile records from his figures.
 */
#include "combat/combat_marks.h"

#include <cstring>

#include "combat/basic_effects.h"
#include "combat/effect_blocks.h"
#include "combat/effect_engine.h"
#include "combat/effect_kinds.h"
#include "combat/figures.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "world/engagement_records.h"
#include "world/master_defs.h"
#include "world/scene_tables.h"

namespace {

// Twenty drawn frames at 3 px each lift the number 60 px above where it starts, 20 px below the
// struck combatant.
const int kNumberFrames = 20;
const int kNumberRise = 3;
// The banner window is 45 px high with 15 px of frame on each side of the text, at y 5, or y 160
// in personal combat.
const int kBannerFrames = 40;
const int kBannerHeight = 45;
const int kBannerMargin = 15;
const int kBannerY = 5;
const int kPersonalCombatBannerY = 160;

// The red of the number, fading over its last three frames.
int NumberRed(int frame) {
    if (frame == 17) return 200;
    if (frame == 18) return 150;
    if (frame == 19) return 50;
    return 250;
}

// An invalid skill id shows the name at index 0 instead of reading outside skillNames.
const char* SkillName(int skill) { return skillNames[IsValidSkillId(skill) ? skill : 0]; }

}  // namespace

void RunEffectDamageNumber(SceneObject& number) {
    // A bad target id falls back to combatant 0, so the reference stays inside combatants.
    const EngagementCombatant& struck = combatants[IsValidCombatantId(number.target) ? number.target : 0];
    const int frame = number.frame;
    // A restart below sets frame back to 0, so the next call anchors the number at the struck
    // combatant again.
    if (frame == 0) {
        number.x = struck.x;
        number.y = struck.y + 20;
    }
    if (frame >= 0) {
        const int x = number.x - uiState.sceneScrollX, y = number.y - uiState.sceneScrollY;
        const int red = NumberRed(frame);
        // A dark grey copy one pixel down and right is the shadow; the number keeps green and blue
        // at half its red, e.g. 250,125,125, then 150,75,75 on frame 18.
        DrawNumber(x + 1, y + 1, number.param, 50, 50, 50, font30);
        DrawNumber(x, y, number.param, red, red / 2, red / 2, font30);
        number.y -= kNumberRise;
    }
    ++number.frame;
    // Later strikes of the same action raise the total shown, at once: a
    // number still held back by a lucky block shows the new total from the
    // target now rather than after its wait.
    if (struck.shownDamage > 0 && struck.shownDamage != number.param) {
        number.frame = 0;
        number.param = struck.shownDamage;
    }
    // From frame 0 the number draws on 20 calls, frames 0 to 19; each restart gives it another 20.
    if (number.frame >= kNumberFrames) number.kind = effectNone;
}

void RunEffectTacticBanner(SceneObject& banner) {
    // The skill id is read from endPattern.
    const char* name = SkillName(banner.endPattern);
    if (banner.frame == 0) {
        // Width is measured once, on frame 0, and kept in param; strnlen bounds the read at
        // sizeof(NameText). A name 90 px wide gives param 120 and x 260.
        const int length = static_cast<int>(strnlen(name, sizeof(NameText)));
        banner.param = MeasureStringWidth(name, length, font20) + 2 * kBannerMargin;
    }
    if (banner.frame >= 0) {
        const int w = banner.param;
        const int x = 320 - w / 2;
        // Personal combat puts the banner at y 160 instead of 5.
        const int y = engagementContext.personalCombat == 1 ? kPersonalCombatBannerY : kBannerY;
        DrawWindowFrame(x, y, w, kBannerHeight, 255);
        DrawTextAt(x + kBannerMargin, y + 14, name, 50, 50, 50, font20);
    }
    // Runs 40 calls from frame 0, then ends.
    if (++banner.frame >= kBannerFrames) banner.kind = effectNone;
}

namespace {

EffectPoint AnchorOfCombatant(int k) {
    // An invalid combatant id asks for the anchor of kNoSceneObject.
    return SetFigureAnchorPoint(IsValidCombatantId(k) ? combatants[k].leadFigure : kNoSceneObject);
}

void PlayMarkSound(int sound) { PlaySoundEffect(sound, settings.soundEffectsOff); }

}  // namespace

void RunEffectCriticalMark(SceneObject& mark) {
    if (mark.frame == 0) {
        PlayMarkSound(12);
        const EffectPoint a = AnchorOfCombatant(mark.target);
        SpawnEffectParticle(a.x, a.y, layerFront,
                            {.pattern = 8,
                             .duration = 10,
                             .alpha = 150,
                             .plainAlpha = 150,
                             .angle = KitRand() % 360,
                             .scalePercent = 25,
                             .scaleStep = 50});
    }
    // The flash particle outlives this record, which ends after three calls, frames 0, 1 and 2.
    if (++mark.frame > 2) mark.kind = effectNone;
}

void RunEffectConfusionMark(SceneObject& mark) {
    if (mark.frame == 0) {
        PlayMarkSound(20);
        const EffectPoint a = AnchorOfCombatant(mark.target);
        // Frames 0 to -4 start the five swirls one frame apart.
        for (int i = 0; i < 5; ++i) {
            // Each swirl its own colour, so the mark flickers.
            SpawnEffectParticle(a.x, a.y, layerFront,
                                {.pattern = 9,
                                 .frame = -i,
                                 .duration = 8,
                                 .alpha = 150,
                                 .plainAlpha = 50,
                                 .tint = KitRand() % 32,
                                 .scalePercent = 25,
                                 .scaleStep = 30});
        }
    }
    if (++mark.frame > 2) mark.kind = effectNone;
}

void RunEffectLuckyBlockMark(SceneObject& mark) {
    // self is the slot running now; it is left out of the duplicate scan and is the placement
    // source for the missiles.
    const int self = uiState.currentObject;
    const int a = mark.owner;
    // With no owner, or owner 0, the record ends at once without touching any actState.
    if (!IsValidCombatantId(a) || a == 0) {
        mark.kind = effectNone;
        return;
    }
    const int frame = mark.frame;
    if (frame == 0) {
        // One block at a time per officer: the first keeps the turn it saved.
        for (int i = 0; i < kSceneObjectSlots; ++i) {
            if (i != self && sceneObjects[i].kind == effectLuckyBlockMark && sceneObjects[i].owner == a &&
                IsLiveBattleEffect(i)) {
                mark.kind = effectNone;
                return;
            }
        }
        // actState is saved in param and held at 1 while the block plays, and restored only as the
        // record ends; a block dropped above never touches it.
        mark.param = combatants[a].actState;
        combatants[a].actState = 1;
        QueueBattleCry(a, 0, lineArrowsMiss, 1, 25);
        PlayMarkSound(11);
        // SpawnParticleAtFigure works on uiState.actingCombatant, not on a, and turns the camera
        // to him.
        SpawnParticleAtFigure(10);
        // uiState.currentObject is set back to this record's slot after the calls above.
        uiState.currentObject = self;
    }
    // The scene is tinted for the first 15 frames, 0 to 14.
    if (frame >= 0 && frame <= 14) engagementContext.sceneTint = 1;
    // The loop runs only on frames 5, 6 and 8: a's figures not on ships swing to pose 6 on frame 5
    // and pose 7 on frame 8, and on frame 6 each standing figure throws off a missile.
    for (int i = 0; i < kSceneObjectSlots && (frame == 5 || frame == 6 || frame == 8); ++i) {
        SceneObject* f = FigureAt(i);
        if (f == nullptr || f->owner != a || f->removed != 0) continue;
        if (frame == 5 && f->mounted != 2) f->pose = 6;
        if (frame == 8 && f->mounted != 2) f->pose = 7;
        if (frame == 6) {
            const int mirrored = f->mirrored;
            const EffectPoint p = SetFigureAnchorPoint(i);
            // A full pool skips this figure's missile and goes on with the next figure.
            const int id = AllocSceneObject(0);
            if (id == kNoSceneObject) continue;
            SceneObject& m = sceneObjects[id];
            m.kind = effectDeflectedMissile;
            // Placement is copied from this record first; x, y, scale and layer are then
            // overwritten.
            CopyEffectPlacement(self, id);
            // The missile starts 20 px to the figure's facing side: +20 when mirrored, -20
            // otherwise.
            m.x = mirrored == 1 ? p.x + 20 : p.x - 20;
            m.y = p.y;
            m.scalePercent = 100;
            m.layer = layerGround;
            // A random delay of 0 to 5 frames keeps the missiles from flying in step.
            m.frame = -(KitRand() % 6);
            // Angle -20..20 is wrapped into 0..359: -7 becomes 353.
            m.angle = KitRand() % 41 - 20;
            if (m.angle < 0) m.angle += 360;
            // Horizontal speed 0..5, signed by the figure's facing; vertical speed -4..4.
            m.velocityX = KitRand() % 6;
            if (mirrored != 1) m.velocityX = -m.velocityX;
            m.velocityY = 4 - KitRand() % 9;
            // lastObject records the newest missile.
            uiState.lastObject = id;
        }
    }
    // After 25 calls from frame 0 the record ends and the saved actState goes back.
    if (++mark.frame > 24) {
        mark.kind = effectNone;
        combatants[a].actState = mark.param;
    }
}

void RunEffectKind58(SceneObject& missile) {
    const int frame = missile.frame;
    if (frame == 0) {
        PlayMarkSound(2);
        SpawnEffectParticle(missile.x, missile.y, layerGround,
                            {.pattern = 5,
                             .frame = -1,
                             .duration = 8,
                             .alpha = 240,
                             .plainAlpha = 240,
                             .angle = missile.angle,
                             .scalePercent = 30,
                             .scaleStep = 50,
                             .fadeMode = 1});
    }
    // Frames 0 and 1 only play the sound and leave the launch particle; from frame 2 the missile
    // is drawn and moved, fading at frames 7 to 9 (alpha 200, 150, 50), and it ends after frame 9.
    if (frame >= 2) {
        const int alpha = frame == 7 ? 200 : frame == 8 ? 150 : frame == 9 ? 50 : 255;
        const int image = effectPictures[41];
        DrawSpriteRotated(spriteAlphaTransparent, missile.x - uiState.sceneScrollX,
                          missile.y - uiState.sceneScrollY, alpha, image, missile.mirrored, missile.angle,
                          1.0);
        missile.x += missile.velocityX;
        missile.y += missile.velocityY;
    }
    if (++missile.frame > 9) missile.kind = effectNone;
}
