#include "events/historical_events.h"

#include "world/house.h"
#include "world/person.h"

namespace {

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
    int top = 0;
    for (int p = 1; p < personLimit; ++p) {
        const Person& r = persons[p];
        if (r.state != personActive || r.superior != lord) continue;
        if (top == 0 || r.achievement > persons[top].achievement) top = p;
    }
    return top;
}

int IsActivePerson(int person) {
    return IsValidPersonId(person) && persons[person].state == personActive ? 1 : 0;
}
