// Gives a test person an effect through a learned skill, and takes every
// such skill out of the master tables again when the test ends.
#pragma once

#include <cstring>
#include <vector>

#include "world/master_defs.h"
#include "world/person.h"

namespace testing_support {

class EffectGrants {
public:
    ~EffectGrants() {
        for (int skill : skills_) std::memset(&skillDefs[skill], 0, sizeof skillDefs[skill]);
        for (int effect : effects_) std::memset(&effectDefs[effect], 0, sizeof effectDefs[effect]);
    }
    // A skill of its own (ids from 280 down) grants the effect in the
    // person's first free skill slot.
    void Give(int person, int effect) {
        int skill = 0;
        for (size_t i = 0; i < effects_.size(); ++i) {
            if (effects_[i] == effect) skill = skills_[i];
        }
        if (skill == 0) {
            skill = 280 - static_cast<int>(skills_.size());
            skills_.push_back(skill);
            effects_.push_back(effect);
            effectDefs[effect].category = categorySpecialSkill;
            skillDefs[skill].effect1 = effect;
        }
        for (int32_t& slot : personSkills[person].skill) {
            if (slot == 0) {
                slot = skill;
                return;
            }
        }
    }

private:
    std::vector<int> skills_;
    std::vector<int> effects_;
};

}  // namespace testing_support
