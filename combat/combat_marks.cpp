#include "combat/combat_marks.h"

#include <cstring>

#include "combat/effect_kinds.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "world/engagement_records.h"
#include "world/master_defs.h"

namespace {

const int kNumberFrames = 20;
const int kNumberRise = 3;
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

const char* SkillName(int skill) { return skillNames[IsValidSkillId(skill) ? skill : 0]; }

}  // namespace

void RunEffectDamageNumber(SceneObject& number) {
    const EngagementCombatant& struck = combatants[IsValidCombatantId(number.target) ? number.target : 0];
    const int frame = number.frame;
    if (frame == 0) {
        number.x = struck.x;
        number.y = struck.y + 20;
    }
    if (frame >= 0) {
        const int x = number.x - uiState.sceneScrollX, y = number.y - uiState.sceneScrollY;
        const int red = NumberRed(frame);
        DrawNumber(x + 1, y + 1, number.param, 50, 50, 50, font30);
        DrawNumber(x, y, number.param, red, red / 2, red / 2, font30);
        number.y -= kNumberRise;
    }
    ++number.frame;
    // Later strikes of the same action raise the total shown.
    if (frame >= 0 && struck.shownDamage > 0 && struck.shownDamage != number.param) {
        number.frame = 0;
        number.param = struck.shownDamage;
    }
    if (number.frame >= kNumberFrames) number.kind = effectNone;
}

void RunEffectTacticBanner(SceneObject& banner) {
    const char* name = SkillName(banner.endPattern);
    if (banner.frame == 0) {
        const int length = static_cast<int>(strnlen(name, sizeof(NameText)));
        banner.param = MeasureStringWidth(name, length, font20) + 2 * kBannerMargin;
    }
    if (banner.frame >= 0) {
        const int w = banner.param;
        const int x = 320 - w / 2;
        const int y = engagementContext.personalCombat == 1 ? kPersonalCombatBannerY : kBannerY;
        DrawWindowFrame(x, y, w, kBannerHeight, 255);
        DrawTextAt(x + kBannerMargin, y + 14, name, 50, 50, 50, font20);
    }
    if (++banner.frame >= kBannerFrames) banner.kind = effectNone;
}

// Not yet built: the critical, confusion, lucky block and deflected missile marks.
void RunEffectCriticalMark(SceneObject&) {}
void RunEffectConfusionMark(SceneObject&) {}
void RunEffectLuckyBlockMark(SceneObject&) {}
void RunEffectKind58(SceneObject&) {}
