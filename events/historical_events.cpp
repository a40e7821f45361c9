/*
 * Lookups the event checks share: the house a person heads, a lord's best retainer, and whether a
 * person is active; each returns 0 when nothing fits.
 */
#include "events/historical_events.h"

#include "world/house.h"
#include "world/person.h"

namespace {

// With firstMatch false, the last house headed by the person wins; with true, the lowest-numbered
// one.
int FindHouseOfHead(int person, bool firstMatch) {
    if (person <= 0) return 0;
    int found = 0;
    for (int h = 1; h <= kLastHouse; ++h) {
        if (houses[h].head != person) continue;
        found = h;
        if (firstMatch) break;
    }
    return found;
}

}  // namespace

int FindHouseHeadedBy(int person) { return FindHouseOfHead(person, false); }

int FindFirstHouseHeadedBy(int person) { return FindHouseOfHead(person, true); }

int FindTopMeritRetainer(int lord) {
    if (lord <= 0) return 0;
    return FindTopMeritPerson([lord](int p) { return persons[p].superior == lord; });
}

int IsActivePerson(int person) {
    return IsValidPersonId(person) && persons[person].state == personActive ? 1 : 0;
}
