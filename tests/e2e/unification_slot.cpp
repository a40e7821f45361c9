// Writes, with the game's own save routine, saved-game slot 1 of the game
// folder it is given: scenario 2 played as its young daimyo (person 1),
// whose house holds every castle left without an owner and has every other
// house as its vassal, so that the realm is his at the next phase change.
// The end-to-end run loads the slot from the title.
#include <cstdio>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/saved_games.h"
#include "world/scenario_loader.h"
#include "world/vocabulary.h"

namespace {

const int kScenario = 2;
const int kPlayer = 1;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s GAME_FOLDER\n", argv[0]);
        return 2;
    }
    SetKitBackend(kKitBackendHeadless);
    SetGameFolder(argv[1]);
    if (StartKit() != 0) return 1;
    HeadlessSetRasterizing(0);
    CreateSharedFonts();
    LoadVocabularyTables();
    if (LoadMasterData() != 0 || LoadScenario(kScenario) != 0) {
        std::fprintf(stderr, "unification slot: the sample world does not load from %s\n", argv[1]);
        return 1;
    }
    gameHeader.playerPerson = kPlayer;
    uiState.actingPerson = kPlayer;
    uiState.mainState = GameState::nextTurn;
    const int ruling = persons[kPlayer].house;
    if (ruling <= 0 || houses[ruling].head != kPlayer) {
        std::fprintf(stderr, "unification slot: person %d heads no house\n", kPlayer);
        return 1;
    }
    for (int c = 1; c <= kLastCastle; ++c)
        if (IsCastleOnMap(c) && castles[c].house == 0) castles[c].house = ruling;
    for (int h = 1; h <= kLastHouse; ++h) {
        if (h == ruling || houses[h].head <= 0) continue;
        houseRelations[ruling][h].treaty = treatyVassal;
        // Cold vassals send their liege no envoys before the realm is his.
        houseRelations[ruling][h].friendship = 0;
        SyncHouseRelation(ruling, h);
    }
    RecomputeHouseTotals();
    const int saved = WriteSaveSlot(0);
    ShutDownKit();
    if (saved != saveDone) {
        std::fprintf(stderr, "unification slot: the slot was not written\n");
        return 1;
    }
    return 0;
}
