/*
 * Builds the map rows of attack targets and carries out a war proposal. The screen code shows
 * these rows, and it calls CarryOutWarProposal once the player has chosen a target.
 */
#include "battle/war_orders.h"

#include "ai/army_composition.h"
#include "battle/castle_routes.h"
#include "shell/ui_state.h"
#include "widgets/castle_list.h"
#include "widgets/list_screen.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"

int BuildTargetCastleRows(int house, int from, ListRow* rows) {
    for (int i = 0; i < kCastleListRows; ++i) rows[i] = ListRow{};
    int count = 0;
    for (int k = 1; k <= kLastCastle && count < kCastleListRows; ++k) {
        if (!IsCastleOnMap(k)) continue;
        ListRow& row = rows[count++];
        row.id = k;
        CastleRowKnowledge(row) = GetPlayerKnowledgeOfCastle(k);
        const int owner = castles[k].house;
        // Both houses must be valid, so a castle with no valid owner never counts as bound by a
        // treaty.
        const bool bound = IsValidHouseId(house) && IsValidHouseId(owner) &&
                           houseRelations[house][owner].treaty != treatyNone;
        if (owner == house || bound || IsCastleReachable(house, from, k, routeOwnOrTreaty) == 0) {
            row.state = 1;
        } else {
            CastleRowRing(row) = 1;
        }
    }
    return count;
}

int CarryOutWarProposal(int target) {
    // Influence is spent only after the army has marched, so a failed launch costs nothing; 200
    // influence leaves 50, and 100 would floor at 0.
    if (ComposeAndLaunchArmy(sortieAttack, sideAttacker, target) == 0) return 0;
    const int proposer = uiState.actingPerson;
    if (IsValidPersonId(proposer)) {
        persons[proposer].influence -= kWarProposalInfluence;
        if (persons[proposer].influence < 0) persons[proposer].influence = 0;
    }
    return 1;
}
