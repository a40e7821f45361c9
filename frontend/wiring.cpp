#include "frontend/wiring.h"

#include "battle/battle_days.h"
#include "battle/battle_end.h"
#include "battle/battle_map_view.h"
#include "battle/battle_setup.h"
#include "battle/war_outcome.h"
#include "battle/weather.h"
#include "combat/auto_engagement.h"
#include "combat/engagement.h"
#include "combat/engagement_scene.h"
#include "combat/map_tactic.h"
#include "combat/personal_combat.h"
#include "combat/skill_use.h"
#include "events/endings.h"
#include "frontend/environment_settings_screen.h"
#include "frontend/saved_games_screen.h"
#include "frontend/title_screen.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "strategy/skill_erase_screen.h"
#include "strategy/strategy_map.h"
#include "strategy/system_menu.h"
#include "strategy/turn_engine.h"
#include "world/growth.h"

namespace {

void InstallStateHandlers() {
    SetStateHandler(strategyTurn, RunActingPersonTurn);
    SetStateHandler(nextTurn, AdvanceTurn);
    SetStateHandler(enemyAttack, BeginCastleAttack);
    SetStateHandler(battleSetup, SetUpBattle);
    SetStateHandler(battleSchedule, SelectNextActingUnit);
    SetStateHandler(unitAction, RunActingUnitTurn);
    SetStateHandler(engagement, RunEngagement);
    SetStateHandler(mapTactic, RunMapTactic);
    SetStateHandler(battleEnd, EndBattle);
    SetStateHandler(warOutcome, ResolveWarOutcome);
    SetStateHandler(skillUse, RunSkillUse);
    SetStateHandler(autoEngagement, RunAutoEngagement);
    SetStateHandler(playerDeathEnding, ShowDeathEnding);
    SetStateHandler(unificationEnding, ShowUnificationEnding);
    SetStateHandler(titleFadeOut, ReturnToTitle);
    SetStateHandler(titleScreen, RunTitleScreen);
}

void InstallSceneDrawers() {
    SceneDrawers drawers;
    drawers.strategyMap = DrawStrategyMap;
    drawers.battleMap = DrawBattleMap;
    drawers.battleWeather = DrawWeatherParticles;
    drawers.engagementScene = DrawEngagementScene;
    drawers.personalCombat = DrawPersonalCombatScene;
    SetSceneDrawers(drawers);
}

// The screens a rule or a menu below the front end opens for the player.
void InstallScreenHooks() {
    SetSkillEraseChooser(ShowSkillEraseList);
    SetSystemMenuScreens({ShowSaveScreen, ShowLoadScreen, ShowEnvironmentSettings});
}

}  // namespace

void InstallGameWiring() {
    InstallStateHandlers();
    InstallSceneDrawers();
    InstallScreenHooks();
}
