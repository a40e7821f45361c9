/*
 * Checks the process-wide world tables against the rules that tie them together and returns a
 * report with one line per broken rule, or an empty string when every rule holds. CheckAll gathers
 * the persons in play and the houses in being once, then runs the checks in a fixed order:
 * persons, chains of lords, castles, houses, house relations, person matrices, battle units, job
 * boards, header and stored counters. Where a check runs the game's own routines
 * (SyncHouseRelation, MirrorKinshipCode, ClampCastleRequests, the recounts), it first copies the
 * tables it compares and then writes them back. The mid-turn entry runs RecountWorld before
 * checking. DescribeStanding and StandingDifferences compare who holds which post after two runs.
 */
#include "tests/driver/world_invariants.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <sstream>

#include "personal/standing_orders.h"
#include "shell/ui_state.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/castle_requests.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace testing_support {
namespace {

using Report = std::ostringstream;

// Range checks only: they test that an id can index its table, not that the record is in use. Id 0
// passes every one, so fields that hold "none" as 0 pass. The person bound excludes personLimit;
// the castle, house and power bounds include their last id.
bool InPerson(int id) { return id >= 0 && id < personLimit; }
bool InCastle(int id) { return id >= 0 && id <= kLastCastle; }
bool InHouse(int id) { return id >= 0 && id <= kLastHouse; }
bool InPower(int id) { return id >= 0 && id <= kLastPower; }
// In play means an active state with a wound short of death. Any id outside the table is never
// alive.
bool IsAlive(int id) { return InPerson(id) && persons[id].state == personActive && persons[id].injury != injuryDead; }
// A family link, a grudge or a letter may name someone long dead, never an
// empty slot.
bool IsBorn(int id) { return InPerson(id) && persons[id].birthYear > 0; }
// A house is in being only while it has a head. House 0 and ids past kLastHouse never are.
bool HouseInBeing(int h) { return h > 0 && h <= kLastHouse && houses[h].head > 0; }
// A power is in being while its kind is anything but powerNone.
bool PowerInBeing(int q) { return q > 0 && q <= kLastPower && localPowers[q].kind != powerNone; }
// The houses a battle fights for: a house in being, the uprisings' stand-in,
// or a local power's army house while its power sponsors it.
bool FightsForHouse(int h) {
    // A power's army house counts only within its reserved id span and only while its sponsoring
    // power is in being.
    if (HouseInBeing(h) || h == kUprisingHouse) return true;
    return h >= kFirstPowerArmyHouse && h <= kLastPowerArmyHouse && PowerInBeing(houses[h].sponsorPower);
}

// A post held by nobody (0 or less) passes. Otherwise the holder must be alive and serve the given
// house. For example, a superior 5 of house 2 over person 7 of house 3 reports "superior of 7 is 5
// of house 2, not 3".
void ExpectLivingMember(Report& out, const char* what, int owner, int person, int house) {
    if (person <= 0) return;
    if (!IsAlive(person)) {
        out << what << " of " << owner << " is " << person << ", not alive\n";
    } else if (persons[person].house != house) {
        out << what << " of " << owner << " is " << person << " of house " << persons[person].house
            << ", not " << house << "\n";
    }
}

// what names the holder's kind ("officer of unit"), owner its id.
void ExpectAliveOrNone(Report& out, const char* what, int owner, int person) {
    // Only exactly 0 means none: a negative id reaches IsAlive and is reported.
    if (person != 0 && !IsAlive(person)) out << what << " " << owner << " is " << person << ", not alive\n";
}

// IsCastleOnMap decides, so castle 0 fails here. ExpectCastleOrNone is the form that lets 0
// through.
void ExpectCastle(Report& out, const char* what, int owner, int castle) {
    if (!IsCastleOnMap(castle)) out << what << " " << owner << " is castle " << castle << ", not on the map\n";
}

void ExpectCastleOrNone(Report& out, const char* what, int owner, int castle) {
    if (castle != 0) ExpectCastle(out, what, owner, castle);
}

// The persons in play, in id order, gathered once for the checks over pairs.
struct InPlay {
    // Sized for every slot. count never exceeds personLimit - 1, because slot 0 is skipped.
    int32_t ids[kPersonSlots];
    int count = 0;
};

// Starts at 1: person 0 is never counted in play, which matches the header count that CheckHeader
// compares with.
void CollectInPlay(InPlay& list) {
    list.count = 0;
    for (int i = 1; i < personLimit; ++i) {
        if (IsAlive(i)) list.ids[list.count++] = i;
    }
}

// --- Persons -------------------------------------------------------------------

bool PersonIdsInTables(const Person& p) {
    // Every id a person holds must index its table before any later check reads through it. An id
    // of 0 is in range everywhere.
    return InHouse(p.house) && InCastle(p.location) && InCastle(p.homeCastle) && InCastle(p.birthplace) &&
           InPerson(p.superior) && InPerson(p.dispatchingMaster) && InPerson(p.spouse) && InPerson(p.father) &&
           InPerson(p.mother) && InPerson(p.adoptiveParent) && InPerson(p.grudgeTarget) &&
           InPerson(p.introductionTo) && IsValidFormationId(p.formation);
}

// Skills, tactics and secret arts are all checked against the one skill id bound, and both item
// lists against the item bound. Every entry of each array is checked, empty ones included.
void CheckMasterIds(Report& out, int i) {
    for (int32_t id : personSkills[i].skill) if (id < 0 || id >= kSkillIdEnd) out << "person " << i << " knows skill " << id << ", no skill\n";
    for (int32_t id : personSkills[i].tactic) if (id < 0 || id >= kSkillIdEnd) out << "person " << i << " knows tactic " << id << ", no skill\n";
    for (int32_t id : personSkills[i].secretArt) if (id < 0 || id >= kSkillIdEnd) out << "person " << i << " knows art " << id << ", no skill\n";
    for (int32_t id : personItems[i].held) if (id < 0 || id >= kItemIdEnd) out << "person " << i << " carries item " << id << ", no item\n";
    for (int32_t id : personItems[i].extraHeld) if (id < 0 || id >= kItemIdEnd) out << "person " << i << " carries item " << id << ", no item\n";
}

void CheckStandingOrder(Report& out, int i) {
    const Person& p = persons[i];
    // Only orders numbered from ability training to buy goods carry a target to check; any other
    // value returns at once.
    if (p.standingOrder < standingAbilityTraining || p.standingOrder > standingBuyGoods) return;
    // An order to buy goods may wait for its item to be chosen.
    if (p.standingOrder == standingBuyGoods && p.standingOrderTarget == 0) return;
    // The rules' own validator reports an invalid target as 0.
    if (IsStandingOrderTargetValid(p.standingOrder, p.standingOrderTarget) == 0) {
        out << "person " << i << " has standing order " << p.standingOrder << " on " << p.standingOrderTarget
            << ", which it cannot name\n";
    }
}

void CheckPersons(Report& out) {
    // Slot 0 is included, so the range and temporary-house checks cover it too before the loop
    // skips the rest for it.
    for (int i = 0; i < personLimit; ++i) {
        const Person& p = persons[i];
        if (!PersonIdsInTables(p)) {
            out << "person " << i << " holds an id outside its table\n";
            // Skips the rest of this person, because the later checks index other tables through
            // these ids.
            continue;
        }
        // Holds for every slot, dead or alive: no one may be left in the uprisings' house.
        if (p.house == kUprisingHouse) out << "person " << i << " is left in the temporary house\n";
        if (i == 0) continue;
        // State and wound must agree both ways: active and dead-wounded, or dead without the dead
        // wound, are each reported.
        if (p.state == personActive && p.injury == injuryDead) out << "person " << i << " is dead but in play\n";
        if (p.state == personDead && p.injury != injuryDead) out << "person " << i << " died without his wound saying so\n";
        // The remaining rules apply only to the living.
        if (!IsAlive(i)) continue;

        if (p.house != 0 && !HouseInBeing(p.house)) {
            out << "person " << i << " of status " << p.status << " serves house " << p.house << ", not in being\n";
        }
        // Having no house and being masterless go together. For example, house 0 with status
        // retainer is reported, and so is house 4 with status masterless.
        if ((p.house == 0) != (p.status == statusMasterless)) {
            out << "person " << i << " of house " << p.house << " has status " << p.status << "\n";
        }
        if (p.status == statusDaimyo && InHouse(p.house) && houses[p.house].head != i) {
            out << "person " << i << " is a daimyo but house " << p.house << " is headed by " << houses[p.house].head << "\n";
        }
        // A duty is worked for the house at its castle: whoever leaves the
        // house lays it down.
        if (p.house == 0 && HoldsDuty(p)) out << "person " << i << " of no house holds magistrate duty " << p.duty << "\n";
        // Where he stands must be on the map; his home castle may be none.
        ExpectCastle(out, "location of person", i, p.location);
        ExpectCastleOrNone(out, "home castle of person", i, p.homeCastle);
        ExpectLivingMember(out, "superior", i, p.superior, p.house);
        ExpectLivingMember(out, "dispatching master", i, p.dispatchingMaster, p.house);
        // Kin, grudges and introductions may name the dead; they only have to point at a slot with
        // a birth year.
        const struct {
            const char* what;
            int32_t id;
        } links[] = {{"father", p.father},       {"mother", p.mother},          {"adoptive parent", p.adoptiveParent},
                     {"spouse", p.spouse},       {"grudge target", p.grudgeTarget}, {"introduction", p.introductionTo}};
        for (const auto& link : links) {
            if (link.id != 0 && !IsBorn(link.id)) out << link.what << " of " << i << " is " << link.id << ", an empty slot\n";
        }
        CheckMasterIds(out, i);
        CheckStandingOrder(out, i);
    }
}

// Each person's chain of lords (his lender where he has one, else his
// superior, and so on upward) must end at someone with no lord. One pass
// colours every person once: a walk stops at a person already settled, and
// meeting a person of the walk under way again closes a circle; each living
// person on it is named with the one whose lord he is.
void CheckChainsOfLords(Report& out) {
    // Three-colour marks for one pass over everyone. A walk's persons are onWalk until it ends,
    // then settled.
    enum : uint8_t { notReached = 0, onWalk = 1, settled = 2 };
    // Static buffers, so they are reused across calls; the memset resets every mark on each call.
    static uint8_t mark[kPersonSlots];
    static int32_t walk[kPersonSlots];
    std::memset(mark, notReached, sizeof mark);
    for (int i = 1; i < personLimit; ++i) {
        if (mark[i] != notReached || !IsAlive(i)) continue;
        int length = 0;
        int at = i;
        // Follows GetPersonLord upward until it reaches no lord, an id outside the table, or
        // someone already marked. For example, with 4 under 7, 7 under 9 and 9 under 7, the walk
        // is [4, 7, 9] and stops back at 7.
        while (at > 0 && InPerson(at) && mark[at] == notReached) {
            mark[at] = onWalk;
            walk[length++] = at;
            at = GetPersonLord(at);
        }
        // Only meeting a person of this walk is a circle. A settled person was already walked, so
        // his chain was judged then.
        if (at > 0 && InPerson(at) && mark[at] == onWalk) {
            // Searches back for where the circle starts. Persons before it, like 4 in the example,
            // lead into the circle but are not on it and are not named.
            int first = length - 1;
            while (walk[first] != at) --first;
            for (int k = first; k < length; ++k) {
                const int person = walk[k];
                // lastLink is the person just before him on the circle, the one whose lord he is.
                // In [7, 9], for 7 it wraps to 9, and for 9 it is 7. A circle of one gives the
                // person himself.
                const int lastLink = walk[k == first ? length - 1 : k - 1];
                // Dead persons on a circle are not named, but they are still settled below.
                if (!IsAlive(person)) continue;
                if (lastLink == person) {
                    out << "person " << person << " is his own lord\n";
                } else {
                    out << "person " << person << "'s chain of lords comes back to him through " << lastLink << "\n";
                }
            }
        }
        // Everything walked is settled, so no person starts or joins a later walk and the pass
        // stays linear.
        for (int k = 0; k < length; ++k) mark[walk[k]] = settled;
    }
}

// --- Castles and their posts ---------------------------------------------------

void CheckCastles(Report& out) {
    // Person to the castle he is lord of, to catch one lord of two castles; the report names the
    // earlier castle, then the later one.
    static int32_t lordOf[kPersonSlots];
    std::memset(lordOf, 0, sizeof lordOf);
    for (int c = 1; c <= kLastCastle; ++c) {
        const Castle& k = castles[c];
        // Ids are checked before anything indexes persons through them.
        if (!InHouse(k.house) || !InPerson(k.lord) || !InPerson(k.corpsCommander)) {
            out << "castle " << c << " holds an id outside its table\n";
            continue;
        }
        // A castle off the map may hold no house, lord or commander, and nothing else is checked
        // for it.
        if (!IsCastleOnMap(c)) {
            if (k.house != 0 || k.lord != 0 || k.corpsCommander != 0) out << "castle " << c << " is off the map but held\n";
            continue;
        }
        if (k.house != 0 && !HouseInBeing(k.house)) out << "castle " << c << " of house " << k.house << ", not in being\n";
        ExpectLivingMember(out, "lord", c, k.lord, k.house);
        ExpectLivingMember(out, "corps commander", c, k.corpsCommander, k.house);
        // Only positive lords are recorded, so many castles with no lord are fine.
        if (k.lord > 0) {
            if (lordOf[k.lord] != 0) out << "person " << k.lord << " is lord of castles " << lordOf[k.lord] << " and " << c << "\n";
            lordOf[k.lord] = c;
        }
        const int commander = k.corpsCommander;
        // A living commander must have the commander status, and his own home castle must be in
        // his own corps. For example, commander 12 of castle 3 whose home castle 5 has commander
        // 20 is reported as living in the corps of 20.
        if (commander > 0 && IsAlive(commander)) {
            const Person& m = persons[commander];
            if (m.status != statusCorpsCommander) {
                out << "corps commander " << commander << " of castle " << c << " has status " << m.status << "\n";
            } else if (InCastle(m.homeCastle) && castles[m.homeCastle].corpsCommander != commander) {
                out << "corps commander " << commander << " of castle " << c << " lives in the corps of "
                    << castles[m.homeCastle].corpsCommander << "\n";
            }
        }
    }
}

// --- Houses and local powers ---------------------------------------------------

void CheckHouses(Report& out) {
    for (int h = 1; h <= kLastHouse; ++h) {
        const House& house = houses[h];
        // Each id is range-checked before persons or houses are read through it.
        if (!InPerson(house.head) || !InHouse(house.targetHouse) || !InPerson(house.tradeShipCaptain) ||
            !InPower(house.sponsorPower)) {
            out << "house " << h << " holds an id outside its table\n";
            continue;
        }
        // Headless houses are not in being here and are skipped. A head found dead is still
        // reported below, and his record is still read.
        if (house.head <= 0) continue;
        ExpectLivingMember(out, "head", h, house.head, h);
        // The head's status, superior and dispatching master are read from his record, whether or
        // not ExpectLivingMember found him alive.
        if (persons[house.head].status != statusDaimyo) out << "head " << house.head << " of house " << h << " is no daimyo\n";
        // The head serves nobody, and nobody lends him out.
        if (persons[house.head].superior != 0) {
            out << "head " << house.head << " of house " << h << " has superior " << persons[house.head].superior << "\n";
        }
        if (persons[house.head].dispatchingMaster != 0) {
            out << "head " << house.head << " of house " << h << " has dispatching master "
                << persons[house.head].dispatchingMaster << "\n";
        }
        // A target house is optional, but if set it must be in being.
        if (house.targetHouse != 0 && !HouseInBeing(house.targetHouse)) {
            out << "house " << h << " aims at house " << house.targetHouse << ", not in being\n";
        }
        ExpectAliveOrNone(out, "trade ship captain of house", h, house.tradeShipCaptain);
    }
    // Only powers in being are checked; slot 0 is skipped.
    for (int q = 1; q <= kLastPower; ++q) {
        const LocalPower& w = localPowers[q];
        if (w.kind == powerNone) continue;
        // Range guard, so that the later checks read no table out of bounds.
        if (!InCastle(w.location) || !InCastle(w.orderTarget) || !InPerson(w.orderClient) || !InPerson(w.tradeShipCaptain)) {
            out << "local power " << q << " holds an id outside its table\n";
            continue;
        }
        // The seat must be on the map; the order target may be none.
        ExpectCastle(out, "seat of local power", q, w.location);
        ExpectCastleOrNone(out, "order target of local power", q, w.orderTarget);
        ExpectAliveOrNone(out, "order client of local power", q, w.orderClient);
        ExpectAliveOrNone(out, "trade ship captain of local power", q, w.tradeShipCaptain);
    }
}

// The houses the relations are mirrored between: a head, or a castle.
int CollectHousesInBeing(int32_t* ids) {
    // Marks houses that own a castle. A house counts if it has a head or holds a castle, so a
    // headless house still holding castles is mirrored too. The ids are written in ascending
    // order.
    static bool owns[kHouseSlots];
    std::memset(owns, 0, sizeof owns);
    for (int c = 1; c <= kLastCastle; ++c) {
        if (InHouse(castles[c].house)) owns[castles[c].house] = true;
    }
    int count = 0;
    for (int h = 1; h <= kLastHouse; ++h) {
        if (houses[h].head > 0 || owns[h]) ids[count++] = h;
    }
    return count;
}

// Each pair through the rules' own mirror: anything it would change is a
// side out of step with the other, or a value past its bound.
void CheckHouseRelations(Report& out, const int32_t* ids, int count) {
    // Every unordered pair, each house with itself included.
    for (int x = 0; x < count; ++x) {
        for (int y = x; y < count; ++y) {
            const int a = ids[x];
            const int b = ids[y];
            // Both sides are copied before SyncHouseRelation may rewrite them.
            const HouseRelation ab = houseRelations[a][b];
            const HouseRelation ba = houseRelations[b][a];
            // The rules' mirror settles the pair; any byte that changes in either direction is a
            // reported disagreement.
            SyncHouseRelation(a, b);
            if (std::memcmp(&ab, &houseRelations[a][b], sizeof ab) != 0 || std::memcmp(&ba, &houseRelations[b][a], sizeof ba) != 0) {
                out << "houses " << a << " and " << b << " disagree: treaty " << ab.treaty << "/" << ba.treaty
                    << ", married " << ab.married << "/" << ba.married << ", friendship " << ab.friendship << "/"
                    << ba.friendship << ", debt " << ab.debt << "/" << ba.debt << "\n";
            }
            // Both directions are put back whether or not they differed, so the check leaves the
            // relations as found.
            houseRelations[a][b] = ab;
            houseRelations[b][a] = ba;
        }
    }
}

// --- The person matrices -------------------------------------------------------

// What each kinship code reads as from the other side, by the sex of the one
// it describes, taken from the rules' own mirror once.
struct KinshipMirror {
    // code[k][female]: the code b holds towards a once a holds code k towards b, with female
    // telling a's sex.
    int32_t code[kKinshipCodeCount][2];
};

const KinshipMirror& GetKinshipMirror() {
    // Built once per process, on the first call, with persons 1 and 2 as scratch. For each code
    // and each sex it sets a's sex and a's code towards b, lets MirrorKinshipCode write b's side,
    // and reads it back. a's sex and both codes are then restored.
    static KinshipMirror mirror = [] {
        KinshipMirror m{};
        const int a = 1, b = 2;
        const int32_t sex = persons[a].sex;
        const int32_t ab = kinship[a][b];
        const int32_t ba = kinship[b][a];
        for (int code = 0; code < kKinshipCodeCount; ++code) {
            for (int female = 0; female < 2; ++female) {
                persons[a].sex = female ? sexFemale : sexMale;
                kinship[a][b] = code;
                MirrorKinshipCode(a, b);
                m.code[code][female] = kinship[b][a];
            }
        }
        persons[a].sex = sex;
        kinship[a][b] = ab;
        kinship[b][a] = ba;
        return m;
    }();
    return mirror;
}

// The three matrices of the persons in play gathered row by row into one
// small table: affinity in the low 8 bits, the kinship code in the next 6,
// acquaintance in the next. The rows are read front to back, so the gather
// runs at the memory's pace, and the pairs are then compared in the cache.
const uint16_t kOutOfRange = 0xFFFF;
// Affinity 0..200 fits the low byte, the code sits at bit 8, and acquaintance at bit 14. For
// example, affinity 50, code 3 and known 1 pack to 50 + 768 + 16384 = 17202. Any value past its
// range gives 0xFFFF, which no valid cell reaches because bit 15 is never set.
uint16_t Pack(int32_t affinityValue, int32_t known, int32_t code) {
    if (affinityValue < 0 || affinityValue > 200 || (known != 0 && known != 1) || code < 0 || code >= kKinshipCodeCount) {
        return kOutOfRange;
    }
    return static_cast<uint16_t>(affinityValue | code << 8 | known << 14);
}
// Unpacks the low byte and the six code bits.
int AffinityOf(uint16_t cell) { return cell & 0xFF; }
int KinshipOf(uint16_t cell) { return cell >> 8 & 0x3F; }

void CheckPersonMatrices(Report& out, const InPlay& list) {
    const KinshipMirror& mirror = GetKinshipMirror();
    // Static, big enough for every pair of slots. Only the n × n square of persons in play is
    // used, indexed as x * n + y.
    static uint16_t cells[personLimit * personLimit];
    const int n = list.count;
    for (int x = 0; x < n; ++x) {
        const int a = list.ids[x];
        const int32_t* affinityRow = affinity[a];
        const int32_t* knownRow = acquaintance[a];
        const int32_t* kinshipRow = kinship[a];
        // Row x holds person a's cells towards each person in play, in list order.
        uint16_t* row = cells + static_cast<size_t>(x) * n;
        for (int y = 0; y < n; ++y) {
            const int b = list.ids[y];
            row[y] = Pack(affinityRow[b], knownRow[b], kinshipRow[b]);
            if (row[y] == kOutOfRange) {
                out << "person " << a << " towards " << b << ": affinity " << affinityRow[b] << ", acquaintance "
                    << knownRow[b] << ", kinship " << kinshipRow[b] << ", past their range\n";
            }
        }
    }
    // Each unordered pair once; a person's cell towards himself is not compared.
    for (int x = 0; x < n; ++x) {
        const int a = list.ids[x];
        const int femaleA = persons[a].sex == sexFemale;
        for (int y = x + 1; y < n; ++y) {
            const uint16_t ab = cells[static_cast<size_t>(x) * n + y];
            const uint16_t ba = cells[static_cast<size_t>(y) * n + x];
            // Equal cells with no kinship already agree on everything, so they are skipped before
            // the slower checks.
            if (ab == ba && KinshipOf(ab) == kinNone) continue;
            // Cells past their range were already reported while gathering.
            if (ab == kOutOfRange || ba == kOutOfRange) continue;
            const int b = list.ids[y];
            if (AffinityOf(ab) != AffinityOf(ba)) out << "affinity of " << a << " and " << b << " is " << AffinityOf(ab) << "/" << AffinityOf(ba) << "\n";
            // Bit 15 is clear in valid cells, so any bit left after the shift is a mismatch in the
            // acquaintance bit.
            if ((ab ^ ba) >> 14) out << "acquaintance of " << a << " and " << b << " is one-sided\n";
            const int kab = KinshipOf(ab);
            const int kba = KinshipOf(ba);
            // Both directions must mirror: a's code, read by a's sex, must give b's code, and b's
            // code, read by b's sex, must give a's.
            if (mirror.code[kab][femaleA] != kba || mirror.code[kba][persons[b].sex == sexFemale] != kab) {
                out << "kinship of " << a << " and " << b << " is " << kab << "/" << kba << ", not each other's mirror\n";
            }
        }
    }
}

// --- Battle units and the war ----------------------------------------------------

void CheckBattleUnits(Report& out) {
    // Person to the unit he marches in, to catch anyone in two units; it is cleared on every call.
    static int32_t unitOf[kPersonSlots];
    std::memset(unitOf, 0, sizeof unitOf);
    // Ids of 0 or less, or outside the table, are ignored. A second unit for the same person is
    // reported with both unit ids.
    auto once = [&out](int person, int u) {
        if (person <= 0 || !InPerson(person)) return;
        if (unitOf[person] != 0) out << "person " << person << " marches in units " << unitOf[person] << " and " << u << "\n";
        unitOf[person] = u;
    };
    // Unit ids start at 1; unit 0 is not checked here.
    for (int u = 1; u < kBattleUnitSlots; ++u) {
        if (IsBattleUnitInUse(u) == 0) continue;
        for (int s = 0; s < kUnitOfficers; ++s) {
            const OfficerSlot& slot = battleUnits[u].slot[s];
            // Empty slots carry nothing to check.
            if (slot.status == slotEmpty) continue;
            // The captured and the fallen have left the field.
            if (slot.status != slotGone) {
                ExpectAliveOrNone(out, "officer of unit", u, slot.officer);
                once(slot.officer, u);
            }
            // Staff at 0 or less are skipped by both checks.
            for (int staff : {slot.staff1, slot.staff2}) {
                if (staff > 0 && !IsAlive(staff)) out << "staff officer " << staff << " of unit " << u << " is not alive\n";
                once(staff, u);
            }
            ExpectCastleOrNone(out, "origin of unit", u, slot.originCastle);
            // FightsForHouse accepts houses in being, the uprisings' house, and sponsored power
            // army houses.
            if (!FightsForHouse(slot.house)) out << "unit " << u << " slot " << s << " fights for house " << slot.house << ", not in being\n";
            // A provoking unit must be a valid id and in use.
            if (slot.provokedBy != 0 && (!IsValidBattleUnitId(slot.provokedBy) || IsBattleUnitInUse(slot.provokedBy) == 0)) {
                out << "unit " << u << " is provoked by unit " << slot.provokedBy << ", not in use\n";
            }
            if (!IsValidFormationId(slot.formation)) out << "unit " << u << " has formation " << slot.formation << "\n";
        }
    }
    const WarState& w = warState;
    // A battle castle of 0 or less means no war, and nothing more of it is checked.
    if (w.battleCastle <= 0) return;
    if (!IsCastleOnMap(w.battleCastle)) out << "the war is at castle " << w.battleCastle << ", not on the map\n";
    ExpectCastleOrNone(out, "the retreat of the war at", w.battleCastle, w.retreatCastle);
    for (int unit : {w.attackerCommanderUnit, w.defenderCommanderUnit}) {
        if (unit != 0 && (!IsValidBattleUnitId(unit) || IsBattleUnitInUse(unit) == 0)) out << "the war's commander unit " << unit << " is not in use\n";
    }
    ExpectAliveOrNone(out, "the attacking lord of the war at", w.battleCastle, w.attackerLord);
    ExpectAliveOrNone(out, "the defending lord of the war at", w.battleCastle, w.defenderLord);
    // The map is the battle's only while its days run: before the deployment
    // and between a won field and the siege the last map stands until the
    // next is read, and after a war it stays. Its occupants change with every move.
    const int32_t state = uiState.mainState;
    const bool daysRun = (state >= GameState::battleSchedule && state <= GameState::mapTactic) ||
                         state == GameState::skillUse || state == GameState::autoEngagement;
    if (!daysRun) return;
    for (int i = 0; i < kMapCells; ++i) {
        const int c = battleMap[i].castle;
        if (c != 0 && !IsCastleOnMap(c)) out << "battle map cell " << i << " names castle " << c << ", not on the map\n";
    }
}

// --- The job boards and the header ----------------------------------------------

void CheckCastleRequests(Report& out) {
    // The board through the rules' own check of a loaded board, then back.
    static CastleRequest before[kCastleSlots][kCastleRequestSlots];
    // Copies the whole board, castle 0 included. ClampCastleRequests then runs over it, and any
    // slot it changes held something it may not name.
    std::memcpy(before, castleRequests, sizeof before);
    ClampCastleRequests();
    for (int c = 0; c < kCastleSlots; ++c) {
        for (int s = 0; s < kCastleRequestSlots; ++s) {
            if (std::memcmp(&before[c][s], &castleRequests[c][s], sizeof(CastleRequest)) != 0) {
                out << "request " << s << " of castle " << c << " of kind " << before[c][s].kind << " names nothing it may\n";
            }
        }
    }
    // Puts the board back as it was, so the clamp changes nothing.
    std::memcpy(castleRequests, before, sizeof before);
    // Further rules for each non-empty request of castles 1 onward.
    for (int c = 1; c <= kLastCastle; ++c) {
        for (int s = 0; s < kCastleRequestSlots; ++s) {
            const CastleRequest& r = castleRequests[c][s];
            if (r.kind == requestEmpty) continue;
            if (!IsCastleOnMap(c)) out << "castle " << c << " is off the map but posts request " << s << "\n";
            if (r.originCastle != c) out << "request " << s << " of castle " << c << " comes from castle " << r.originCastle << "\n";
            // An escort goes to a castle on the map or to none. A delivery that names a person in
            // range must name a born slot.
            if (r.kind == requestEscort) ExpectCastleOrNone(out, "escort destination of castle", c, r.target);
            if (r.kind == requestDelivery && InPerson(r.target) && !IsBorn(r.target)) {
                out << "delivery of castle " << c << " goes to " << r.target << ", an empty slot\n";
            }
        }
    }
}

void CheckHeader(Report& out, const InPlay& list, bool midTurn) {
    const GameHeader& h = gameHeader;
    // Each person the header names must index the person table before being read.
    for (int id : {h.playerPerson, h.staffOfficer, h.attendant1, h.attendant2}) {
        if (!InPerson(id)) out << "the header names person " << id << ", outside the table\n";
    }
    ExpectAliveOrNone(out, "staff officer of player", h.playerPerson, h.staffOfficer);
    ExpectAliveOrNone(out, "first attendant of player", h.playerPerson, h.attendant1);
    ExpectAliveOrNone(out, "second attendant of player", h.playerPerson, h.attendant2);
    // An accepted delivery must point at an on-map castle, at a slot below kPostedRequests, and at
    // a request there that is still a delivery.
    if (h.deliveryCastle != 0) {
        if (!IsCastleOnMap(h.deliveryCastle) || h.deliverySlot < 0 || h.deliverySlot >= kPostedRequests ||
            castleRequests[h.deliveryCastle][h.deliverySlot].kind != requestDelivery) {
            out << "the accepted delivery is request " << h.deliverySlot << " of castle " << h.deliveryCastle << ", no delivery\n";
        }
    }
    // The month end counts who is in play, and the count serves the whole
    // turn: it must be right between the month end and the first pick of the
    // new turn's strategy phase.
    const bool turnBegins = uiState.mainState == GameState::nextTurn && h.phase == phaseStrategy && h.phaseStep == 0 &&
                            h.actorsDone == 0;
    // A mid-turn check skips this, since the count may lag behind.
    if (!midTurn && turnBegins && h.personsInPlay != list.count) {
        out << "the header counts " << h.personsInPlay << " persons in play, not " << list.count << "\n";
    }
}

// --- Recounts ----------------------------------------------------------------------

// The stored counters against a fresh recount; the recount, and the mirror of
// the relations it runs on the way, are undone so that the check changes
// nothing.
void CheckCounts(Report& out, const int32_t* houseIds, int houseCount) {
    // Static copies of the castle and house tables and of the relations among the gathered houses,
    // so the recounts can be undone.
    static Castle castlesBefore[kCastleSlots];
    static House housesBefore[kHouseSlots];
    static HouseRelation relationsBefore[kHouseSlots * kHouseSlots];
    std::memcpy(castlesBefore, castles, sizeof castles);
    std::memcpy(housesBefore, houses, sizeof houses);
    // The relations are stored flat in houseIds order, one row of houseCount per house, and
    // restored in the same order.
    int kept = 0;
    for (int x = 0; x < houseCount; ++x) {
        for (int y = 0; y < houseCount; ++y) relationsBefore[kept++] = houseRelations[houseIds[x]][houseIds[y]];
    }
    // The three recounts write fresh counters over the stored ones, which are compared below.
    RecountCastlePersonnel();
    RecomputeHouseTotals();
    CountPersonsPerHouse();
    // Officers, ronin and troops per castle. For example, a stored 3/0/900 against a recount of
    // 4/0/1200 is reported.
    for (int c = 1; c <= kLastCastle; ++c) {
        const Castle& was = castlesBefore[c];
        const Castle& now = castles[c];
        if (was.officerCount != now.officerCount || was.roninCount != now.roninCount || was.totalTroops != now.totalTroops) {
            out << "castle " << c << " counts " << was.officerCount << "/" << was.roninCount << "/" << was.totalTroops
                << ", a recount " << now.officerCount << "/" << now.roninCount << "/" << now.totalTroops << "\n";
        }
    }
    for (int h = 1; h <= kLastHouse; ++h) {
        const House& was = housesBefore[h];
        const House& now = houses[h];
        if (was.castleCount != now.castleCount || was.officerCount != now.officerCount || was.totalTroops != now.totalTroops) {
            out << "house " << h << " totals " << was.castleCount << "/" << was.officerCount << "/" << was.totalTroops
                << ", a recount " << now.castleCount << "/" << now.officerCount << "/" << now.totalTroops << "\n";
        }
    }
    // All of castles and houses and the saved relations are written back.
    std::memcpy(castles, castlesBefore, sizeof castles);
    std::memcpy(houses, housesBefore, sizeof houses);
    kept = 0;
    for (int x = 0; x < houseCount; ++x) {
        for (int y = 0; y < houseCount; ++y) houseRelations[houseIds[x]][houseIds[y]] = relationsBefore[kept++];
    }
}

// midTurn: the run stopped between two month ends, so the count of persons
// in play made at the last one may be behind.
std::string CheckAll(bool midTurn) {
    // The persons in play and the houses are gathered once, up front, and shared by the checks
    // that need them.
    Report out;
    static InPlay inPlay;
    static int32_t houseIds[kHouseSlots];
    CollectInPlay(inPlay);
    const int houseCount = CollectHousesInBeing(houseIds);

    CheckPersons(out);
    CheckChainsOfLords(out);
    CheckCastles(out);
    CheckHouses(out);
    CheckHouseRelations(out, houseIds, houseCount);
    CheckPersonMatrices(out, inPlay);
    CheckBattleUnits(out);
    CheckCastleRequests(out);
    CheckHeader(out, inPlay, midTurn);
    CheckCounts(out, houseIds, houseCount);
    return out.str();
}

}  // namespace

// The full check, header count included.
std::string CheckWorldInvariants() { return CheckAll(false); }

// Saves the relations among the houses in being, runs RecountWorld, then restores those relations.
// The posts and counters the recount settles stay in the world, and the check then runs with the
// count of persons in play excused.
std::string CheckWorldInvariantsMidTurn() {
    static int32_t houseIds[kHouseSlots];
    static HouseRelation relations[kHouseSlots * kHouseSlots];
    const int houseCount = CollectHousesInBeing(houseIds);
    int kept = 0;
    for (int x = 0; x < houseCount; ++x) {
        for (int y = 0; y < houseCount; ++y) relations[kept++] = houseRelations[houseIds[x]][houseIds[y]];
    }
    RecountWorld();
    kept = 0;
    for (int x = 0; x < houseCount; ++x) {
        for (int y = 0; y < houseCount; ++y) houseRelations[houseIds[x]][houseIds[y]] = relations[kept++];
    }
    return CheckAll(true);
}

// Posts are settled first, so the personnel, house totals and per-house counts all follow the new
// posts.
void RecountWorld() {
    RecomputePosts();
    RecountCastlePersonnel();
    RecomputeHouseTotals();
    CountPersonsPerHouse();
}

// Byte-compares the war state and every slot of every unit, unit 0 included, against
// value-initialised records.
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

// One line per person with a birth year, the dead included, one per castle, and one per house with
// a head. For example, "castle (house lord corps) 3: 2 5 0".
std::vector<std::string> DescribeStanding() {
    std::vector<std::string> lines;
    auto add = [&lines](const char* what, int id, std::initializer_list<int32_t> values) {
        std::ostringstream line;
        line << what << " " << id << ":";
        for (int32_t v : values) line << " " << v;
        lines.push_back(line.str());
    };
    for (int p = 1; p < personLimit; ++p) {
        const Person& q = persons[p];
        if (q.birthYear == 0) continue;
        add("person (state house status superior master location home)", p,
            {q.state, q.house, q.status, q.superior, q.dispatchingMaster, q.location, q.homeCastle});
    }
    for (int c = 1; c <= kLastCastle; ++c) {
        add("castle (house lord corps)", c, {castles[c].house, castles[c].lord, castles[c].corpsCommander});
    }
    for (int h = 1; h <= kLastHouse; ++h) {
        if (houses[h].head > 0) add("house (head)", h, {houses[h].head});
    }
    return lines;
}

// Lists each run's lines missing from the other run as "  run: line", at most eight per side.
// Lines present in the other run do not count towards the eight. Only membership is compared, so a
// repeated line is not told apart from a single one.
std::string StandingDifferences(const char* firstRun, const std::vector<std::string>& first, const char* secondRun,
                                const std::vector<std::string>& second) {
    std::string out;
    auto missing = [&out](const char* run, const std::vector<std::string>& lines, const std::vector<std::string>& other) {
        int shown = 0;
        for (const std::string& line : lines) {
            if (std::find(other.begin(), other.end(), line) != other.end() || shown++ >= 8) continue;
            out += std::string("  ") + run + ": " + line + "\n";
        }
    };
    missing(firstRun, first, second);
    missing(secondRun, second, first);
    return out;
}

}  // namespace testing_support
