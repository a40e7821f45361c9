#include "frontend/wiring.h"

#include "strategy/skill_erase_screen.h"
#include "world/growth.h"

void InstallGameWiring() {
    SetSkillEraseChooser(ShowSkillEraseList);
}
