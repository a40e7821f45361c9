#include "frontend/wiring.h"

#include "frontend/environment_settings_screen.h"
#include "frontend/saved_games_screen.h"
#include "frontend/title_screen.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "strategy/skill_erase_screen.h"
#include "strategy/system_menu.h"
#include "world/growth.h"

void InstallGameWiring() {
    SetDefaultStateHandler(titleFadeOut, ReturnToTitle);
    SetDefaultStateHandler(titleScreen, RunTitleScreen);
    SetSkillEraseChooser(ShowSkillEraseList);
    SetSystemMenuScreens({ShowSaveScreen, ShowLoadScreen, ShowEnvironmentSettings});
}
