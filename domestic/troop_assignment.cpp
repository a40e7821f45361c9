/*
 * Hands a castle's soldiers, horses and guns to persons standing in it, each move limited by the
 * castle's stock and by the room left under the person's grade limit. CastleStore and PersonStore
 * map a good to the matching fields, so AssignTroopAmount moves any of the three goods along one
 * path. The two fill-up functions call it with the person's whole limit and recount the castle and
 * house totals only on the player's turn.
 */
#include "domestic/troop_assignment.h"

#include <algorithm>

#include "domestic/recruit_soldiers.h"
#include "shell/ui_state.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "world/castle.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/vocabulary.h"
#include "world/world_queries.h"

namespace {

// Goods 0 to 2; anything else moves nothing.
bool IsAssignedGood(int good) { return good >= assignSoldiers && good <= assignGuns; }

int32_t& CastleStore(Castle& c, int good) {
    switch (good) {
        case assignHorses: return c.horses;
        case assignGuns: return c.guns;
        // Soldiers; callers check IsAssignedGood first, so only good 0 reaches this.
        default: return c.troops;
    }
}

int32_t& PersonStore(Person& p, int good) {
    switch (good) {
        case assignHorses: return p.horses;
        case assignGuns: return p.guns;
        default: return p.troops;
    }
}

// The castle and house totals follow at once only on the player's turn.
void RecountForPlayer() {
    if (!IsPlayerPerson(uiState.actingPerson)) return;
    RecountCastlePersonnel();
    RecomputeHouseTotals();
}

}  // namespace

int GetAssignmentLimit(int person) {
    if (person < 0 || person >= personLimit) return 0;
    const int grade = persons[person].grade;
    // A grade outside the table gives a limit of 0, so that person can be handed nothing.
    return grade >= gradeNone && grade < kClassLimitCount ? classLimits[grade] : 0;
}

int AssignTroopAmount(int castle, int person, int good, int amount) {
    if (!IsCastleOnMap(castle) || person < 0 || person >= personLimit || !IsAssignedGood(good)) return 0;
    Castle& c = castles[castle];
    Person& p = persons[person];
    int32_t& from = CastleStore(c, good);
    int32_t& to = PersonStore(p, good);
    amount = std::min(amount, from);
    // Example: asking 2000 with 800 in the castle and the person at 1500 of a 2000 limit moves
    // min(2000, 800, 500) = 500. A person already over his limit has room below 0 and gets
    // nothing.
    amount = std::min(amount, GetAssignmentLimit(person) - to);
    if (amount <= 0) return 0;
    // Merged before the count grows, since the merge weighs the person's old troop count against
    // the amount coming in.
    if (good == assignSoldiers) p.training = MergeTrainingLevels(p.troops, amount, p.training, c.training);
    from -= amount;
    to += amount;
    return amount;
}

void AssignTroopsToRetainer(int castle, int person, int good) {
    // Asks for the whole limit; AssignTroopAmount cuts it to the room left.
    if (AssignTroopAmount(castle, person, good, GetAssignmentLimit(person)) > 0) RecountForPlayer();
}

void AssignAllTroopsToMaximum(int castle, int good) {
    if (!IsCastleOnMap(castle) || !IsAssignedGood(good)) return;
    ListRow rows[kPersonListRows] = {};
    const int house = castles[castle].house;
    int count = 0;
    for (int id = 1; id < personLimit && count < kPersonListRows; ++id) {
        const Person& p = persons[id];
        if (p.state != personActive || p.injury == injuryDead) continue;
        if (p.location != castle || p.house != house) continue;
        rows[count++].id = id;
    }
    // The strongest are filled first, so a short castle store goes to them.
    SortPersonList(rows, personSortLeadershipPlusValor);
    for (int i = 0; i < count && CastleStore(castles[castle], good) > 0; ++i) {
        AssignTroopAmount(castle, rows[i].id, good, GetAssignmentLimit(rows[i].id));
    }
    // Recounts even when nothing moved.
    RecountForPlayer();
}
