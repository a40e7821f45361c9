// The person list: the list screen every choice of a person goes through,
// its sort and its search.
#pragma once

#include <cstdint>

#include "widgets/list_screen.h"
#include "world/person.h"
#include "world/world_queries.h"

// PersonListView.columnSet.
enum PersonColumnSet : int32_t {
    personColumnsBasic = 0,
    personColumnsAbilities = 1,
    personColumnsRelations = 2,
    personColumnsForces = 3,
    personColumnsSkills = 4,
    personColumnsTactics = 5,
    personColumnsItems = 6,
};
const int kPersonColumnSets = 7;

// ShowPersonList's result after "決定" in a multiple pick.
const int kPersonListDecided = 99;

// Kept by the caller across calls.
struct PersonListView {
    int32_t columnSet;  // PersonColumnSet
    int32_t highlight;  // 0, or which ability columns are tinted for the task (1..18)
};

// Larger values first unless noted. Keys 1 and 19 do not exist.
enum PersonSortKey : int32_t {
    personSortName = 0,          // full name, smaller first
    personSortHouse = 2,
    personSortLocation = 3,
    personSortStatus = 4,
    personSortLoyalty = 5,
    personSortLeadership = 6,
    personSortValor = 7,
    personSortIntellect = 8,
    personSortPolitics = 9,
    personSortAptitude0 = 10,    // 10..14 infantry, cavalry, archery, guns, navy
    personSortMartialArts = 15,
    personSortAcquaintance = 16,
    personSortKinship = 17,
    personSortFriendship = 18,
    personSortGrade = 20,
    personSortStamina = 21,
    personSortActionPoints = 22,
    personSortTroops = 23,
    personSortTraining = 24,
    personSortGold = 25,
    personSortProvisions = 26,
    personSortHorses = 27,
    personSortGuns = 28,
    personSortSuperiorName = 29, // smaller first
    personSortMerit = 30,
    personSortBirthplace = 31,   // smaller first
    personSortBirthYear = 32,    // smaller first: oldest first
    personSortFormation = 33,
    personSortDuty = 34,
    personSortFief = 35,
    personSortId = 36,           // smaller first
    personSortLeadershipPlusValor = 59,
};

// FindInPersonList kinds.
enum PersonSearchKind : int32_t {
    personSearchName = 0,
    personSearchSkills = 1,
    personSearchTactics = 2,
};

// person_list.cpp
// The viewer's affinity, acquaintance and kinship towards the row's person in
// the row's values, 999 in all three on his own row; nothing when either id
// is not a person.
void SetPersonRowRelations(ListRow& row, int viewer);

// Clears the kPersonListRows rows, then gives one row (with rowState and the
// viewer's relations) to every active, living person 1..1999 whom the player
// may see and keep(id, person) admits, in id order. Returns the row count.
template <class Keep>
int FillVisiblePersonRows(ListRow* rows, int viewer, int rowState, Keep keep) {
    for (int i = 0; i < kPersonListRows; ++i) rows[i] = ListRow{};
    int count = 0;
    for (int id = 1; id < personLimit && count < kPersonListRows; ++id) {
        const Person& p = persons[id];
        if (p.state != personActive || p.injury == injuryDead || !keep(id, p)) continue;
        if (!IsPersonVisibleToPlayer(id)) continue;
        ListRow& row = rows[count++];
        row.id = id;
        row.state = rowState;
        SetPersonRowRelations(row, viewer);
    }
    return count;
}
// Runs the list until a result: with maxPick 1 the picked person's id; with
// maxPick above 1 rows are ticked and "決定" returns 99; a right click or a
// closed window 0. rows holds kPersonListRows rows; rows, page and view are
// changed in place.
int ShowPersonList(ListRow* rows, ListPage* page, PersonListView* view, int minPick, int maxPick);
// The list for one pick: the person picked, 0 on a right click or a closed window.
int PickPersonFromList(ListRow* rows, ListPage* page, PersonListView* view);
// Stable re-order of the kPersonListRows rows by key, squeezing out empty rows.
void SortPersonList(ListRow* rows, int key);
// Asks for a text and moves the rows whose name, skills or tactics contain it
// to the front.
void FindInPersonList(ListRow* rows, int kind);
