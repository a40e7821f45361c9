// Writes, with the game's own save routine, saved-game slot 1 of the game
// folder it is given: scenario 2 played as its young daimyo (person 1),
// whose house holds every castle left without an owner and has every other
// house as its vassal, so that the realm is his at the next phase change.
// With "uprising" after the folder, the realm stays as it is and his own
// castle is restless instead: its uprising waits for the tactics phase, its
// people are content enough (popular support 200, nameless officers of
// politics 80) for the nameless envoy to calm it, and nothing else stirs:
// no other castle restless, every local power at rest this month.
// The end-to-end run loads the slot from the title.
#include <cstdio>
#include <cstring>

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

void GiveHimTheRealm(int ruling) {
    for (int c = 1; c <= kLastCastle; ++c)
        if (IsCastleOnMap(c) && castles[c].house == 0) castles[c].house = ruling;
    for (int h = 1; h <= kLastHouse; ++h) {
        if (h == ruling || houses[h].head <= 0) continue;
        houseRelations[ruling][h].treaty = treatyVassal;
        SyncHouseRelation(ruling, h);
    }
}

// 0 when his castle is restless as the comment at the top says.
int StirHisCastle(int ruling) {
    const int seat = persons[kPlayer].location;
    if (!IsCastleOnMap(seat) || castles[seat].house != ruling) {
        std::fprintf(stderr, "uprising slot: person %d stands in no castle of his own\n", kPlayer);
        return 1;
    }
    for (int c = 1; c <= kLastCastle; ++c) castles[c].unrestPending = 0;
    Castle& k = castles[seat];
    k.lord = kPlayer;
    k.corpsCommander = 0;
    k.unrestPending = 1;
    k.popularSupport = 200;
    gameHeader.namelessAbility = 3;
    SetNamelessCommanderAbilities();
    for (int p = 1; p <= kLastPower; ++p) {
        localPowers[p].actedThisMonth = 1;
        localPowers[p].orderTarget = 0;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s GAME_FOLDER [uprising]\n", argv[0]);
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
    const bool uprising = argc > 2 && std::strcmp(argv[2], "uprising") == 0;
    if (uprising) {
        if (StirHisCastle(ruling) != 0) return 1;
    } else {
        GiveHimTheRealm(ruling);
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
