#include "world/record_slots.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/person.h"

namespace {

const char kEmptyNameDashes[] = "－－－－－";
// A castle the uprising leaves to a new owner starts at this income rate.
const int32_t kTakenCastleIncomeRate = 40;

void SetDashName(NameText& name) {
    std::memset(name, 0, kNameSize);
    std::memcpy(name, kEmptyNameDashes, sizeof kEmptyNameDashes);
}

// The spare words at the end of each person table stay with the slot: only
// the whole-table reads and writes carry them.
void CopyKeepingSpares(Person& dst, const Person& src) {
    int32_t spare[2] = {dst.reserved100[0], dst.reserved100[1]};
    dst = src;
    dst.reserved100[0] = spare[0];
    dst.reserved100[1] = spare[1];
}
void CopyKeepingSpares(PersonSkills& dst, const PersonSkills& src) {
    int32_t spare[2] = {dst.reserved20[0], dst.reserved20[1]};
    dst = src;
    dst.reserved20[0] = spare[0];
    dst.reserved20[1] = spare[1];
}
void CopyKeepingSpares(PersonItems& dst, const PersonItems& src) {
    int32_t spare[2] = {dst.reserved10[0], dst.reserved10[1]};
    dst = src;
    dst.reserved10[0] = spare[0];
    dst.reserved10[1] = spare[1];
}

// A person is out of play once dead, absent or mortally hurt; a child is alive
// and will come of age, so he holds his slot like any living person.
bool IsOutOfPlay(const Person& p) {
    if (p.state == personChild) return false;
    return p.injury == injuryDead || p.state != personActive;
}

// An active relative still needs the slot: reusing it would give him a stranger as kin.
bool HasActiveKin(int person, int end) {
    for (int k = 1; k < end; ++k) {
        if (kinship[person][k] > 0 && persons[k].state == personActive) return true;
    }
    return false;
}

}  // namespace

int FindFreeBattleUnit() {
    for (int u = 1; u <= kLastBattleUnit; ++u) {
        if (battleUnits[u].slot[0].status == slotEmpty) return u;
    }
    return 0;
}

int FindFreeHouseSlot() {
    for (int h = 1; h <= kLastScenarioHouse; ++h) {
        if (houses[h].head == 0) return h;
    }
    return 0;
}

int FindFreePersonSlot(int first, int end) {
    // Slot 0 is the nameless officer and would read as "none found".
    if (first < 1) first = 1;
    if (end > kPersonSlots) end = kPersonSlots;
    for (int i = first; i < end; ++i) {
        if (persons[i].birthYear == 0) return i;
    }
    for (int i = first; i < end; ++i) {
        if (IsOutOfPlay(persons[i]) && !HasActiveKin(i, end)) return i;
    }
    return 0;
}

int FindFreeItemSlot(int person) {
    if (!IsValidPersonId(person)) return -1;
    const PersonItems& items = personItems[person];
    for (int k = 0; k < 5; ++k) {
        if (items.held[k] == 0) return k;
    }
    return -1;
}

void CopyPersonRecord(int destination, int source) {
    if (!IsValidPersonId(destination) || !IsValidPersonId(source) || destination == source) return;
    std::memcpy(familyNames[destination], familyNames[source], kNameSize);
    std::memcpy(givenNames[destination], givenNames[source], kNameSize);
    std::memcpy(fullNames[destination], fullNames[source], kNameSize);
    CopyKeepingSpares(persons[destination], persons[source]);
    CopyKeepingSpares(personSkills[destination], personSkills[source]);
    CopyKeepingSpares(personItems[destination], personItems[source]);
    std::memcpy(skillProgress[destination], skillProgress[source], sizeof skillProgress[source]);
    for (int k = 1; k < personLimit; ++k) {
        affinity[destination][k] = affinity[source][k];
        acquaintance[destination][k] = acquaintance[source][k];
        kinship[destination][k] = kinship[source][k];
    }
    // Affinity and acquaintance hold the same on both sides: everyone sees the
    // newcomer as he sees them. Kinship waits for the next rebuild.
    for (int k = 1; k < personLimit; ++k) {
        affinity[k][destination] = affinity[destination][k];
        acquaintance[k][destination] = acquaintance[destination][k];
    }
}

void ClearPersonRecords(int first, int last) {
    if (!IsValidPersonId(first) || !IsValidPersonId(last) || first > last) return;
    for (int person = first; person <= last; ++person) {
        SetDashName(familyNames[person]);
        SetDashName(givenNames[person]);
        SetDashName(fullNames[person]);
        CopyKeepingSpares(persons[person], Person{});
        CopyKeepingSpares(personSkills[person], PersonSkills{});
        CopyKeepingSpares(personItems[person], PersonItems{});
        std::memset(skillProgress[person], 0, sizeof skillProgress[person]);
    }
    // Nobody keeps a feeling for, an acquaintance with or a kinship to an
    // empty slot: the next person put there starts from nothing. The tables
    // are wiped row by row, the slots' own rows and then their columns as
    // one run in each row, since a column alone costs a cache line a cell.
    const size_t rowBytes = sizeof(int32_t) * (personLimit - 1);
    const size_t runBytes = sizeof(int32_t) * static_cast<size_t>(last - first + 1);
    for (auto* table : {affinity, acquaintance, kinship}) {
        for (int person = first; person <= last; ++person) std::memset(&table[person][1], 0, rowBytes);
        for (int k = 1; k < personLimit; ++k) std::memset(&table[k][first], 0, runBytes);
    }
}

void ClearPersonRecord(int person) { ClearPersonRecords(person, person); }

void ClearHouseRecord(int house) {
    if (!IsValidHouseId(house)) return;
    SetDashName(houseNames[house]);
    houses[house] = House{};
    for (int k = 0; k <= kLastHouse; ++k) {
        for (HouseRelation* r : {&houseRelations[house][k], &houseRelations[k][house]}) {
            r->treaty = treatyNone;
            r->married = 0;
            r->friendship = 0;
            r->debt = 0;
            r->refusalCooldown = 0;
            r->marriageMark = 0;
        }
    }
}

void ClearCastleRecord(int castle) {
    if (!IsValidCastleId(castle)) return;
    const Castle old = castles[castle];
    Castle& c = castles[castle];
    c = Castle{};
    // The land stays: where it lies, its people, its development and its market.
    c.exists = old.exists;
    c.population = old.population;
    c.troopQuality = old.troopQuality;
    c.mapX = old.mapX;
    c.mapY = old.mapY;
    c.specialty = old.specialty;
    c.scale = old.scale;
    c.agriculture = old.agriculture;
    c.commerce = old.commerce;
    c.defense = old.defense;
    c.smithing = old.smithing;
    c.ranch = old.ranch;
    c.developmentRoom = old.developmentRoom;
    c.ricePrice = old.ricePrice;
    c.riceStock = old.riceStock;
    c.horsePrice = old.horsePrice;
    c.horseStock = old.horseStock;
    c.gunPrice = old.gunPrice;
    c.gunStock = old.gunStock;
    c.cannonPrice = old.cannonPrice;
    c.cannonStock = old.cannonStock;
    c.siegeMap = old.siegeMap;
    c.reserved80[0] = old.reserved80[0];
    c.reserved80[1] = old.reserved80[1];
    c.incomeRate = kTakenCastleIncomeRate;
}
