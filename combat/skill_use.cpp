#include "combat/skill_use.h"

// Not yet built: plays and applies a skill used on a castle.
void RunSkillUse() {}
