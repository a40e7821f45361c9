// Writes, with the game's own save routine, saved-game slot 1 of the game
// folder it is given: scenario 2 played as its young daimyo (person 1), with
// one computer neighbour that likes his house and no other, aims at another
// house, and has the points and gold to propose an alliance in its turn.
// Every other house is cold to his, so that no other envoy comes. The
// end-to-end run loads the slot from the title.
#include <cstdio>
#include <initializer_list>

#include "ai/diplomacy_decisions.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/menu.h"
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

void Cool(int a, int b) {
    for (HouseRelation* r : {&houseRelations[a][b], &houseRelations[b][a]}) {
        r->treaty = treatyNone;
        r->married = 0;
        r->friendship = 0;
        r->refusalCooldown = 0;
    }
}

// A computer house bordering the player's, whose target is another house
// and to which the player's house is of a size to ally with.
int FindProposer(int player) {
    static HouseNeighbourTable table;
    for (int h = 1; h <= kLastHouse; ++h) {
        const int head = houses[h].head;
        if (h == player || head <= 0 || head >= personLimit || persons[head].house != h) continue;
        if (!IsCastleOnMap(persons[head].homeCastle)) continue;
        BuildHouseNeighbourTable(table, h);
        if (!table.entries[player].neighbour) continue;
        const int ratio = ComputePercentage(houses[h].castleCount, houses[player].castleCount);
        if (ratio < 70 || (ratio >= 200 && houses[player].castleCount >= 4)) continue;
        if (ChooseTargetHouse(table, h) != player) return h;
    }
    return 0;
}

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
        std::fprintf(stderr, "alliance slot: the sample world does not load from %s\n", argv[1]);
        return 1;
    }
    gameHeader.playerPerson = kPlayer;
    gameHeader.daimyoDiplomacyForbidden = 0;
    uiState.actingPerson = kPlayer;
    uiState.mainState = GameState::nextTurn;
    const int player = persons[kPlayer].house;
    if (player <= 0 || houses[player].head != kPlayer) {
        std::fprintf(stderr, "alliance slot: person %d heads no house\n", kPlayer);
        return 1;
    }
    RecomputeHouseTotals();
    for (int h = 1; h <= kLastHouse; ++h)
        if (h != player) Cool(player, h);
    const int proposer = FindProposer(player);
    if (proposer == 0) {
        std::fprintf(stderr, "alliance slot: no computer house may propose to house %d\n", player);
        return 1;
    }
    for (int h = 1; h <= kLastHouse; ++h)
        if (h != proposer) Cool(proposer, h);
    houseRelations[proposer][player].friendship = houseRelations[player][proposer].friendship = 150;
    const int head = houses[proposer].head;
    persons[head].actionPoints = 400;
    persons[head].duty = dutyNone;
    persons[head].grudgeTarget = persons[kPlayer].grudgeTarget = 0;
    affinity[head][kPlayer] = affinity[kPlayer][head] = 100;
    castles[persons[head].homeCastle].gold = 50000;
    const int saved = WriteSaveSlot(0);
    ShutDownKit();
    if (saved != saveDone) {
        std::fprintf(stderr, "alliance slot: the slot was not written\n");
        return 1;
    }
    std::printf("alliance slot: house %d proposes to house %d\n", proposer, player);
    return 0;
}
