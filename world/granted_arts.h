// Secret arts a held effect grants in personal combat, beside the arts a
// person has learned: {effect, art}, in the order the arts list shows them.
// The fight offers them and the world builder checks that each art strikes
// (the healing art heals).
#pragma once

#include "world/effect_ids.h"
#include "world/skill_ids.h"

const int kGrantedArts[][2] = {
    {kEffectMartialArtist, kSkillCrossCut},     {kEffectIaiDraw, kSkillGaleCut},
    {kEffectSpearmanship, kSkillLightningCut},  {kEffectMightyArm, kSkillMightyCleave},
    {kEffectSecretSword, kSkillExorcistStrike}, {kEffectWildDance, kSkillScatteredBlossoms},
    {kEffectShuriken, kSkillShurikenFlurry},    {kEffectNinjaFire, kSkillNinjaFire},
    {kEffectGunnery, kSkillQuickDraw},          {kEffectStaffFighting, kSkillWhirlwind},
    {kEffectMedicine, kSkillFirstAid},
};
