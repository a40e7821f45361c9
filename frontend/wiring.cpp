/*
 * Fills the tables through which the main loop and the lower modules reach front-end code. One
 * table maps each game state to its handler, one holds the scene drawers and the strategy-map
 * view, and the hooks hold the screens a rule or menu opens for the player. InstallGameWiring
 * calls the three installers in turn. Each installer only registers function pointers and runs
 * none of them.
 */
#include "frontend/wiring.h"

#include "battle/battle_days.h"
#include "battle/battle_end.h"
#include "battle/battle_map.h"
#include "battle/battle_setup.h"
#include "battle/captives.h"
#include "battle/reinforcements.h"
#include "battle/sortie.h"
#include "battle/succession.h"
#include "battle/war_outcome.h"
#include "battle/weather.h"
#include "combat/auto_engagement.h"
#include "combat/engagement.h"
#include "combat/engagement_scene.h"
#include "combat/map_tactic.h"
#include "combat/personal_combat.h"
#include "combat/skill_use.h"
#include "diplomacy/covert.h"
#include "diplomacy/diplomacy.h"
#include "domestic/castle_lords.h"
#include "domestic/corps.h"
#include "domestic/patrol.h"
#include "domestic/recruit_person.h"
#include "domestic/yoriki.h"
#include "events/endings.h"
#include "frontend/environment_settings_screen.h"
#include "frontend/saved_games_screen.h"
#include "frontend/title_screen.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "personal/visits.h"
#include "strategy/info_screens.h"
#include "strategy/skill_erase_screen.h"
#include "strategy/strategy_map.h"
#include "strategy/system_menu.h"
#include "strategy/turn_engine.h"
#include "widgets/house_window.h"
#include "widgets/strategy_map_view.h"
#include "world/growth.h"

namespace {

// The titleScreen handler is RunTitleScreen, which is entered when RunApplication sets that state
// before RunMainLoop. titleFadeOut goes to ReturnToTitle, which sets titleScreen again, so the
// game cycles back to the title through these two entries.
void InstallStateHandlers() {
    SetStateHandler(GameState::strategyTurn, RunActingPersonTurn);
    SetStateHandler(GameState::nextTurn, AdvanceTurn);
    SetStateHandler(GameState::enemyAttack, BeginCastleAttack);
    SetStateHandler(GameState::battleSetup, SetUpBattle);
    SetStateHandler(GameState::battleSchedule, SelectNextActingUnit);
    SetStateHandler(GameState::unitAction, RunActingUnitTurn);
    SetStateHandler(GameState::engagement, RunEngagement);
    SetStateHandler(GameState::mapTactic, RunMapTactic);
    SetStateHandler(GameState::battleEnd, EndBattle);
    SetStateHandler(GameState::warOutcome, ResolveWarOutcome);
    SetStateHandler(GameState::skillUse, RunSkillUse);
    SetStateHandler(GameState::autoEngagement, RunAutoEngagement);
    SetStateHandler(GameState::playerDeathEnding, ShowDeathEnding);
    SetStateHandler(GameState::unificationEnding, ShowUnificationEnding);
    SetStateHandler(GameState::titleFadeOut, ReturnToTitle);
    SetStateHandler(GameState::titleScreen, RunTitleScreen);
}

void InstallSceneDrawers() {
    // Only the five drawers set here are filled in. The struct is handed over whole, so any member
    // not set here keeps its default.
    SceneDrawers drawers;
    drawers.strategyMap = DrawStrategyMap;
    drawers.battleMap = DrawBattleMap;
    drawers.battleWeather = DrawWeatherParticles;
    drawers.engagementScene = DrawEngagementScene;
    drawers.personalCombat = DrawPersonalCombatScene;
    SetSceneDrawers(drawers);
    // The view pair lets lower code scroll the map and centre it on a castle. The load screen uses
    // CentreViewOnCastle directly when it opens a saved game.
    SetStrategyMapView({ScrollStrategyMap, CentreViewOnCastle});
}

// The screens a rule or a menu below the front end opens for the player.
void InstallScreenHooks() {
    SetSkillEraseQuestion(AskToEraseSkill);
    SetSkillEraseChooser(ShowSkillEraseList);
    SetProposalQuestion(ShowProposalToPlayer);
    SetCaptiveFateChooser(RunCaptiveMenu);
    SetSurrenderQuestion(AskToSurrender);
    SetHeirChooser(ChooseHeirByPlayer);
    SetReinforcementAnswer(AnswerReinforcementRequest);
    SetSortieScreen(RunSortieScreen);
    SetPersonalCombatCommands(ShowPersonalCombatCommands);
    SetEscortQuestion(AskToEscort);
    SetBanditQuestion(AskToFightBandits);
    SetPostOfferQuestion(AskToTakePost);
    SetServiceOfferQuestion(AskToServeHouse);
    SetYorikiQuestion(AskToServeAsYoriki);
    SetMoveOrderQuestion(AskToObeyMoveOrder);
    // The six covert scenes are given as one brace list, so their order must match the member
    // order of the structure SetCovertScenes takes.
    SetCovertScenes({ShowCovertOrderScene, ShowRumourScene, ShowIncitementScene, ShowDefectionScene,
                     ShowNightRaidScene, ShowAssassinationScene});
    // ShowLoadScreen returns 1 when a game was loaded, which lets the system menu tell a load from
    // backing out. The save screen returns nothing.
    SetSystemMenuScreens({ShowSaveScreen, ShowLoadScreen, ShowEnvironmentSettings});
    SetHousePowersScreen(ShowLocalPowerInformation);
}

}  // namespace

// Must run before the main loop dispatches its first state, since every handler and hook comes
// from here.
void InstallGameWiring() {
    InstallStateHandlers();
    InstallSceneDrawers();
    InstallScreenHooks();
}
