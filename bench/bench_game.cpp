/*
 * Set-up steps for benchmark games, called in order: the headless kit, then the world tables, then
 * a scenario whose player is a masterless person, and whose turns end as soon as they begin.
 */
#include "bench/bench_game.h"

#include "frontend/wiring.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "world/game_header.h"
#include "world/master_data.h"
#include "world/new_game_rules.h"
#include "world/person.h"
#include "world/scenario_loader.h"
#include "world/vocabulary.h"

bool StartHeadlessKit(const char* folder, bool rasterising) {
    SetKitBackend(kKitBackendHeadless);
    SetGameFolder(folder);
    if (StartKit() != 0) return false;
    HeadlessSetRasterizing(rasterising ? 1 : 0);
    InstallGameWiring();
    CreateSharedFonts();
    InitInput();
    InstallGameWiring();
    return true;
}

void LoadWorldTables() {
    LoadVocabularyTables();
    LoadMasterData();
}

int FindMasterlessPerson() {
    // The scan starts at slot 1, so a return of 0 can only mean that nobody matched.
    for (int p = 1; p < personLimit; ++p) {
        const Person& person = persons[p];
        if (person.state == personActive && person.injury != injuryDead && person.status == statusMasterless) return p;
    }
    return 0;
}

bool StartMasterlessGame(int scenario) {
    // Seeding before the load makes any draws the load takes the same on every run.
    KitSrand(1);
    if (LoadScenario(scenario) != 0) return false;
    const int player = FindMasterlessPerson();
    if (player == 0) return false;
    gameHeader.playerPerson = player;
    uiState.actingPerson = player;
    ApplyNewGameRules(0);
    uiState.mainState = GameState::nextTurn;
    return true;
}

void EndTurnAtOnce() {
    const int person = uiState.actingPerson;
    persons[person].actedThisTurn = 1;
    persons[person].location = persons[person].homeCastle;
    // Setting nextTurn directly hands control back without any action of the player.
    uiState.mainState = GameState::nextTurn;
}
