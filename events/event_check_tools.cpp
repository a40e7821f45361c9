/*
 * Small helpers the event checks share, reading and writing the person, castle and house tables
 * and the progress flags directly. Callers pass valid ids; only the house tests treat 0 specially.
 * The renown additions leave clamping to later.
 */
#include "events/event_check_tools.h"

#include "events/historical_events.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/person.h"
#include "world/progress_flags.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

// Only a result of exactly 1 counts as active.
bool IsActive(int person) { return IsActivePerson(person) == 1; }

// An empty list gives true; the first inactive person ends the loop.
bool AllActive(std::initializer_list<int> persons) {
    for (int id : persons) {
        if (!IsActive(id)) return false;
    }
    return true;
}

bool InHouse(int person, int house) { return house > 0 && persons[person].house == house; }

bool ActiveInHouse(int person, int house) { return IsActive(person) && InHouse(person, house); }

bool HeldBy(int castle, int house) { return house > 0 && castles[castle].house == house; }

bool MarriedTo(int person, int spouse) { return persons[person].spouse == spouse; }

// Any treaty but treatyNone counts, and only in the from-to direction.
bool HasTreaty(int from, int to) { return houseRelations[from][to].treaty != treatyNone; }

bool IsDone(int event) { return progressFlags[event] != 0; }

void MarkDone(int event) { progressFlags[event] = 1; }

void AddPersonRenown(int person, int fame, int notoriety, int merit) {
    Person& p = persons[person];
    p.fame += fame;
    p.notoriety += notoriety;
    p.merit += merit;
    // Merit is added to both merit and achievement; achievement is what FindTopRetainer ranks
    // retainers by.
    p.achievement += merit;
}

void AddHouseFame(int house, int fame) {
    houses[house].fame += fame;
}

void SetTreaty(int from, int to, int treaty, int friendship) {
    houseRelations[from][to].treaty = treaty;
    houseRelations[from][to].friendship = friendship;
    SyncHouseRelation(from, to);
}

// Sets treatyNone and friendship 0 in the from-to direction only.
void CutRelation(int from, int to) { SetTreaty(from, to, treatyNone, 0); }
