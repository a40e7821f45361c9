#include "tests/driver/world_invariants.h"

#include <cstring>
#include <sstream>

#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"

namespace testing_support {
namespace {

bool InPerson(int id) { return id >= 0 && id < personLimit; }
bool InCastle(int id) { return id >= 0 && id <= kLastCastle; }
bool InHouse(int id) { return id >= 0 && id <= kLastHouse; }
bool IsAlive(int id) { return InPerson(id) && persons[id].state == personActive && persons[id].injury != injuryDead; }
bool HouseInBeing(int h) { return h > 0 && h <= kLastHouse && houses[h].head > 0; }

void ExpectLivingMember(std::ostringstream& out, const char* what, int owner, int person, int house) {
    if (person <= 0) return;
    if (!IsAlive(person)) {
        out << what << " of " << owner << " is " << person << ", not alive\n";
    } else if (persons[person].house != house) {
        out << what << " of " << owner << " is " << person << " of house " << persons[person].house
            << ", not " << house << "\n";
    }
}

}  // namespace

std::string CheckWorldInvariants() {
    std::ostringstream out;
    for (int i = 0; i < personLimit; ++i) {
        const Person& p = persons[i];
        if (!InHouse(p.house) || !InCastle(p.location) || !InCastle(p.homeCastle) || !InPerson(p.superior) ||
            !InPerson(p.dispatchingMaster) || !InPerson(p.spouse) || !InPerson(p.grudgeTarget)) {
            out << "person " << i << " holds an id outside its table\n";
            continue;
        }
        if (p.house == kUprisingHouse) out << "person " << i << " is left in the temporary house\n";
        if (i == 0 || !IsAlive(i)) continue;
        ExpectLivingMember(out, "superior", i, p.superior, p.house);
        ExpectLivingMember(out, "dispatching master", i, p.dispatchingMaster, p.house);
        if (p.status >= statusRetainer && !HouseInBeing(p.house)) {
            out << "person " << i << " of status " << p.status << " serves house " << p.house << ", not in being\n";
        }
    }
    for (int c = 1; c <= kLastCastle; ++c) {
        const Castle& k = castles[c];
        if (!InHouse(k.house) || !InPerson(k.lord) || !InPerson(k.corpsCommander)) {
            out << "castle " << c << " holds an id outside its table\n";
            continue;
        }
        if (k.house != 0 && !HouseInBeing(k.house)) out << "castle " << c << " of house " << k.house << ", not in being\n";
        ExpectLivingMember(out, "lord", c, k.lord, k.house);
        ExpectLivingMember(out, "corps commander", c, k.corpsCommander, k.house);
    }
    for (int h = 1; h <= kLastHouse; ++h) {
        const int head = houses[h].head;
        if (!InPerson(head)) {
            out << "house " << h << " holds an id outside its table\n";
            continue;
        }
        if (head <= 0) continue;
        ExpectLivingMember(out, "head", h, head, h);
        if (persons[head].status != statusDaimyo) out << "head " << head << " of house " << h << " is no daimyo\n";
    }
    for (int u = 1; u < kBattleUnitSlots; ++u) {
        if (battleUnits[u].slot[0].status == 0) continue;
        for (int s = 0; s < kUnitOfficers; ++s) {
            const OfficerSlot& slot = battleUnits[u].slot[s];
            for (int staff : {slot.staff1, slot.staff2}) {
                if (staff > 0 && !IsAlive(staff)) out << "staff officer " << staff << " of unit " << u << " is not alive\n";
            }
        }
    }

    // The stored counters against a fresh recount; the recount is undone so
    // that the check changes nothing.
    static Castle castlesBefore[kCastleSlots];
    static House housesBefore[kHouseSlots];
    std::memcpy(castlesBefore, castles, sizeof castles);
    std::memcpy(housesBefore, houses, sizeof houses);
    RecountCastlePersonnel();
    RecomputeHouseTotals();
    CountPersonsPerHouse();
    for (int c = 1; c <= kLastCastle; ++c) {
        const Castle& was = castlesBefore[c];
        const Castle& now = castles[c];
        if (was.officerCount != now.officerCount || was.roninCount != now.roninCount || was.totalTroops != now.totalTroops) {
            out << "castle " << c << " counts differ from a recount\n";
        }
    }
    for (int h = 1; h <= kLastHouse; ++h) {
        const House& was = housesBefore[h];
        const House& now = houses[h];
        if (was.castleCount != now.castleCount || was.officerCount != now.officerCount || was.totalTroops != now.totalTroops) {
            out << "house " << h << " totals differ from a recount\n";
        }
    }
    std::memcpy(castles, castlesBefore, sizeof castles);
    std::memcpy(houses, housesBefore, sizeof houses);
    return out.str();
}

void RecountWorld() {
    RecomputePosts();
    RecountCastlePersonnel();
    RecomputeHouseTotals();
    CountPersonsPerHouse();
}

std::string CheckWarTablesCleared() {
    static const WarState kCleared{};
    std::ostringstream out;
    if (std::memcmp(&warState, &kCleared, sizeof warState) != 0) out << "the war state is not cleared\n";
    static const OfficerSlot kEmptySlot{};
    for (int u = 0; u < kBattleUnitSlots; ++u) {
        for (int s = 0; s < kUnitOfficers; ++s) {
            if (std::memcmp(&battleUnits[u].slot[s], &kEmptySlot, sizeof kEmptySlot) != 0) {
                out << "unit " << u << " slot " << s << " is not cleared\n";
            }
        }
    }
    return out.str();
}

}  // namespace testing_support
