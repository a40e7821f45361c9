// Writes, with the game's own save routine, saved-game slot 1 of the game
// folder it is given: scenario 2 played as its young daimyo (person 1),
// whose house holds every castle left without an owner and has every other
// house as its vassal, so that the realm is his at the next phase change.
// With "uprising" after the folder, the realm stays as it is and his own
// castle is restless instead: its uprising waits for the tactics phase, its
// people are content enough (popular support 200, nameless officers of
// politics 80) for the nameless envoy to calm it, and nothing else stirs:
// no other castle restless, every local power at rest this month, and no
// house warm enough to his to send him an envoy.
// With "alliance", one computer neighbour likes his house and no other, aims
// at another house, and has the points and gold to propose an alliance in
// its turn; every other house is cold to his, so that no other envoy comes.
// With "quiet", the new game as it starts, but every other house cold to
// his and the computer's own battles not shown, so that his month passes
// with nothing but the month's own events to click through.
// The end-to-end run loads the slot from the title.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "ai/diplomacy_decisions.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/settings.h"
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
// "COM戦闘表示" at "非表示".
const int kComputerBattlesHidden = 2;

void GiveHimTheRealm(int ruling) {
    for (int c = 1; c <= kLastCastle; ++c)
        if (IsCastleOnMap(c) && castles[c].house == 0) castles[c].house = ruling;
    for (int h = 1; h <= kLastHouse; ++h) {
        if (h == ruling || houses[h].head <= 0) continue;
        houseRelations[ruling][h].treaty = treatyVassal;
        // Cold vassals send their liege no envoys before the realm is his.
        houseRelations[ruling][h].friendship = 0;
        SyncHouseRelation(ruling, h);
    }
}

// Every other house cold to his: none sends him an envoy.
void ColdTowards(int ruling) {
    for (int h = 1; h <= kLastHouse; ++h) {
        if (h == ruling) continue;
        houseRelations[ruling][h].friendship = 0;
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
    // Cold neighbours send no envoys to stand before the warning.
    ColdTowards(ruling);
    return 0;
}


void Cool(int a, int b) {
    for (HouseRelation* r : {&houseRelations[a][b], &houseRelations[b][a]}) {
        r->treaty = treatyNone;
        r->married = 0;
        r->friendship = 0;
        r->refusalCooldown = 0;
    }
}

// A computer house bordering the player's, whose target is another house
// and to which the player's house is of a size to ally with; 0 when none.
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

// 0 when a neighbour is set to propose as the comment at the top says.
int PrepareAllianceProposal(int player) {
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
    gameHeader.daimyoDiplomacyForbidden = 0;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s GAME_FOLDER [uprising|alliance|quiet]\n", argv[0]);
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
    const bool alliance = argc > 2 && std::strcmp(argv[2], "alliance") == 0;
    const bool quiet = argc > 2 && std::strcmp(argv[2], "quiet") == 0;
    if (quiet) {
        ColdTowards(ruling);
        settings.comBattleView = kComputerBattlesHidden;
    } else if (uprising) {
        if (StirHisCastle(ruling) != 0) return 1;
    } else if (alliance) {
        if (PrepareAllianceProposal(ruling) != 0) return 1;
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
