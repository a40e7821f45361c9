/*
 * Lists every castle that CanCastleReinforce accepts for the side, then asks them one at a time
 * through HandleReinforcementRequest, choosing each with ChooseCastleToAsk. The file-level listed
 * and asked arrays carry that list between the two functions, so they must be filled before any
 * choice is made. While requests run, the side's own castle counts only the troops that have not
 * marched, and its true total is put back at the end. Staff are picked separately by ticking rows
 * of a person list.
 */
#include "ai/reinforcement_requests.h"

#include "battle/reinforcements.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "widgets/list_screen.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace {

const int kMaxRequests = 100;
const int32_t kRequestGold = 2500;
const int kMuchStrongerPercent = 150;
const int kStaffPicks = 2;
const int kWeakWomanAbility = 70;

// Parallel arrays: entry i of each describes the same candidate, and only the first count entries
// are meaningful.
int32_t listed[kCastleSlots];  // castle ids that may help
int32_t asked[kCastleSlots];   // their asked flags

int DistanceToBattle(int castle, int battleCastle) {
    return ManhattanDistance(castles[castle].mapX, castles[castle].mapY, castles[battleCastle].mapX,
                             castles[battleCastle].mapY);
}

// The next castle to ask: the first listed not yet asked with the gold; a
// later one that lies at least as near takes its place unless the first
// holds half as many troops again.
int ChooseCastleToAsk(int count, int battleCastle) {
    int choice = -1;
    for (int i = 0; i < count; ++i) {
        const int k = listed[i];
        if (asked[i] != 0 || castles[k].gold < kRequestGold) continue;
        if (choice < 0) {
            choice = i;
            continue;
        }
        const int current = listed[choice];
        // Because the distance test uses <=, a later castle at an equal distance replaces the
        // earlier choice.
        if (DistanceToBattle(k, battleCastle) <= DistanceToBattle(current, battleCastle) &&
            ComputePercentage(castles[k].totalTroops, castles[current].totalTroops) < kMuchStrongerPercent) {
            choice = i;
        }
    }
    return choice;
}

}  // namespace

// A unit belongs to the castle named as origin in its first slot; all of its officer slots are
// subtracted. A second call subtracts the troops again.
void DiscountMarchedTroops(int castle) {
    if (!IsValidCastleId(castle)) return;
    for (int u = 1; u <= kLastBattleUnit; ++u) {
        if (battleUnits[u].slot[0].originCastle != castle) continue;
        for (int k = 0; k < kUnitOfficers; ++k)
            castles[castle].totalTroops -= battleUnits[u].slot[k].soldiers;
    }
}

void RequestReinforcementsAutomatically(int house, int battleCastle, int ownCastle, int lord, int side) {
    if (!IsValidCastleId(battleCastle) || !IsValidCastleId(ownCastle)) return;
    if (castles[battleCastle].totalTroops <= 0) return;
    const int32_t saved = castles[ownCastle].totalTroops;
    DiscountMarchedTroops(ownCastle);
    int count = 0;
    for (int k = 1; k <= kLastCastle; ++k) {
        if (CanCastleReinforce(k, house, battleCastle, ownCastle, side) == 0) continue;
        listed[count] = k;
        asked[count] = 0;
        ++count;
    }
    int accepted = 0;
    for (int request = 1; request <= kMaxRequests; ++request) {
        const int choice = ChooseCastleToAsk(count, battleCastle);
        if (choice < 0) break;
        const int k = listed[choice];
        accepted += HandleReinforcementRequest(house, battleCastle, ownCastle, lord, side, k);
        // The own castle is never marked as asked, so it may be chosen again. Its troops are reset
        // and discounted afresh so that units it has just sent are counted once.
        if (k == ownCastle) {
            castles[ownCastle].totalTroops = saved;
            DiscountMarchedTroops(ownCastle);
        } else {
            asked[choice] = 1;
        }
        // The request >= count test bounds the loop even when the own castle keeps winning: with
        // three listed castles, at most three requests are made.
        if (uiState.quitFlag != 0 || accepted >= gameHeader.reinforcementCount || request >= count) break;
    }
    castles[ownCastle].totalTroops = saved;
}

void ChooseStaffAutomatically(ListRow* rows) {
    for (int pick = 0; pick < kStaffPicks; ++pick) {
        int best = -1;
        int bestScore = 0;
        for (int i = 0; i < kPersonListRows && rows[i].id > 0; ++i) {
            if (rows[i].ticked == 1 || !IsValidPersonId(rows[i].id)) continue;
            const Person& p = persons[rows[i].id];
            if (gameHeader.noSexDistinction == 0 && p.sex == sexFemale && p.leadership < kWeakWomanAbility &&
                p.valor < kWeakWomanAbility) {
                continue;
            }
            const int score = p.leadership + p.valor;
            // Strict > keeps the earlier row on ties, and the first eligible row is taken even
            // with a score of 0.
            if (best < 0 || score > bestScore) {
                best = i;
                bestScore = score;
            }
        }
        // Rows ticked by an earlier pick are skipped, so the second pick differs from the first.
        // When nothing is eligible, fewer than two rows end up ticked.
        if (best < 0) return;
        rows[best].ticked = 1;
    }
}
