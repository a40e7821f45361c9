#include "world/record_upkeep.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/storehouse.h"
#include "world/vocabulary.h"
#include "world/word_ranges.h"

namespace {

// Castle slot 0 is scratch for anyone who names no castle; ValidateCastleLords
// wipes its first 80 words, the spare words after them stay.
const int kCastleSlotZeroWords = 80;
// Main states from enemyAttack up to this one belong to a running battle.
const int32_t kLastBattleState = 19;

void ClampTo(int32_t& value, int32_t low, int32_t high) {
    if (value < low) value = low;
    if (value > high) value = high;
}

void CapAt(int32_t& value, int32_t high) {
    if (value > high) value = high;
}

// An id read from a record indexes its table only when it names a slot of it;
// anything else becomes "none" where it lies. Each returns the id as checked.
int CheckPersonId(int32_t& id) {
    if (!IsValidPersonId(id)) id = 0;
    return id;
}
int CheckCastleId(int32_t& id) {
    if (!IsValidCastleId(id)) id = 0;
    return id;
}
int CheckHouseId(int32_t& id) {
    if (!IsValidHouseId(id)) id = 0;
    return id;
}

int HeadOf(int house) {
    return CheckPersonId(houses[house].head);
}

bool IsDead(int person) {
    return persons[person].injury == injuryDead;
}

// A grade indexes the troop caps, a duty the castle's magistrate budgets.
bool IsKnownGrade(int grade) {
    return grade >= gradeNone && grade < kClassLimitCount;
}
bool IsKnownDuty(int duty) {
    return duty >= dutyNone && duty <= kMagistrateDutyCount;
}

void ClearInvalidPersonIds(int person) {
    Person& p = persons[person];
    CheckHouseId(p.house);
    CheckCastleId(p.location);
    CheckCastleId(p.homeCastle);
    CheckCastleId(p.birthplace);
    CheckPersonId(p.superior);
    CheckPersonId(p.dispatchingMaster);
    CheckPersonId(p.father);
    CheckPersonId(p.mother);
    CheckPersonId(p.spouse);
    CheckPersonId(p.adoptiveParent);
    CheckPersonId(p.introductionTo);
    CheckPersonId(p.grudgeTarget);
    if (!IsValidFormationId(p.formation)) p.formation = 0;
    if (!IsKnownGrade(p.grade)) p.grade = gradeNone;
    if (!IsKnownDuty(p.duty)) p.duty = dutyNone;

    PersonSkills& s = personSkills[person];
    for (int32_t& id : s.skill) if (!IsValidSkillId(id)) id = 0;
    for (int32_t& id : s.tactic) if (!IsValidSkillId(id)) id = 0;
    for (int32_t& id : s.secretArt) if (!IsValidSkillId(id)) id = 0;

    PersonItems& items = personItems[person];
    for (int32_t& id : items.held) if (!IsValidItemId(id)) id = 0;
    for (int32_t& id : items.extraHeld) if (!IsValidItemId(id)) id = 0;
    if (!IsValidItemId(items.dropItem)) items.dropItem = 0;
}

// While a battle runs, soldiers may be away in the units: their training
// must survive the clamp.
bool IsBattleRunning() {
    return uiState.mainState >= GameState::enemyAttack && uiState.mainState <= kLastBattleState;
}

void MakeAcquainted(int a, int b) {
    acquaintance[a][b] = 1;
    acquaintance[b][a] = 1;
}

}  // namespace

void ClampPersonValues(int person) {
    if (!IsValidPersonId(person)) return;
    ClearInvalidPersonIds(person);
    Person& p = persons[person];
    // Effective values and base values get a ceiling only.
    CapAt(p.leadership, 200);
    CapAt(p.valor, 200);
    CapAt(p.intellect, 200);
    CapAt(p.politics, 200);
    CapAt(p.martialArts, 200);
    for (int32_t& a : p.aptitude) CapAt(a, aptitudeSPlus);
    CapAt(p.stamina, 9999);
    CapAt(p.baseLeadership, 200);
    CapAt(p.baseValor, 200);
    CapAt(p.baseIntellect, 200);
    CapAt(p.basePolitics, 200);
    CapAt(p.baseMartialArts, 200);
    for (int32_t& a : p.baseAptitude) CapAt(a, aptitudeSPlus);
    CapAt(p.baseStamina, 9999);
    ClampTo(p.discontent, 0, 200);
    ClampTo(p.fame, 0, kPersonFameCap);
    ClampTo(p.notoriety, 0, kPersonFameCap);
    // The floor wins over a stamina gone negative.
    CapAt(p.currentStamina, p.stamina);
    if (p.currentStamina < 0) p.currentStamina = 0;
    ClampTo(p.troops, 0, classLimits[p.grade]);
    ClampTo(p.training, 0, 200);
    if (p.troops == 0 && !IsBattleRunning()) p.training = 0;
    ClampTo(p.horses, 0, 10000);
    ClampTo(p.guns, 0, 10000);
    ClampTo(p.actionPoints, 0, 400);
    ClampTo(p.gold, 0, kPersonPurseCap);
    ClampTo(p.provisions, 0, kPersonPurseCap);
    ClampTo(p.merit, 0, kPersonMeritCap);
    ClampTo(p.achievement, 0, kPersonMeritCap);
    ClampTo(p.influence, 0, 9999);
    ClampTo(p.fief, 0, kPersonFiefCap);
    ClampTo(p.martialMerit, 0, 10000);
}

void ClampCastleValues(int castle) {
    if (!IsValidCastleId(castle)) return;
    Castle& c = castles[castle];
    CheckHouseId(c.house);
    CheckPersonId(c.lord);
    CheckPersonId(c.corpsCommander);

    ClampTo(c.gold, 0, kCastleStockCap);
    ClampTo(c.provisions, 0, kCastleStockCap);
    if (c.troops < 0) c.troops = 0;
    GetCastleSoldierRoom(castle);

    ClampTo(c.population, 0, kCastleStockCap);
    ClampTo(c.horses, 0, kCastleStockCap);
    ClampTo(c.guns, 0, kCastleStockCap);
    ClampTo(c.cannons, 0, kCastleShipCap);
    ClampTo(c.warships, 0, kCastleShipCap);
    ClampTo(c.ironShips, 0, kCastleShipCap);

    ClampTo(c.training, 0, 150);
    if (c.specialty < specialtyNone || c.specialty > specialtyPasture) c.specialty = specialtyNone;
    ClampTo(c.publicOrder, 0, 200);
    ClampTo(c.popularSupport, 0, 200);

    ClampTo(c.riceStock, 0, 9999999);
    ClampTo(c.horseStock, 0, 99999);
    ClampTo(c.gunStock, 0, 99999);
    ClampTo(c.cannonStock, 0, 99999);

    ClampTo(c.guard, 0, 100);
    ClampTo(c.intelligence, 0, 100);

    if (c.troops == 0) c.training = 0;

    ClampTo(c.agriculture, 0, 99999);
    ClampTo(c.commerce, 0, 99999);
    ClampTo(c.defense, 0, 99999);
    ClampTo(c.smithing, 0, 99999);
    ClampTo(c.ranch, 0, 99999);

    UpdateCastleFreeCapacity(castle);
    ClampTo(c.developmentRoom, 0, 99999);
    // Nothing is left to develop: the magistrates of agriculture, commerce,
    // defence, smithing and the ranch get no more money.
    if (c.developmentRoom == 0) {
        for (int duty = dutyAgriculture; duty <= dutyRanch; ++duty) c.magistrateBudget[duty - 1] = 0;
    }
}

int GetCastleSoldierRoom(int castle) {
    if (!IsValidCastleId(castle)) return 0;
    Castle& c = castles[castle];
    int32_t cap = (c.scale >= scaleSmall && c.scale <= scaleHuge) ? kCastleTroopCaps[c.scale] : 0;
    if (c.troops >= cap) c.troops = cap;
    return cap - c.troops;
}

void ClampHouseFame(int house) {
    if (!IsValidHouseId(house)) return;
    ClampTo(houses[house].fame, 0, 10000);
}

void ClampPowerRelation(int house, int power) {
    if (!IsValidHouseId(house) || !IsValidPowerId(power)) return;
    PowerRelation& r = powerRelations[house][power];
    ClampTo(r.friendship, 0, 200);
    ClampTo(r.contribution, 0, 1000);
}

void SyncPersonRelation(int a, int b) {
    if (!IsValidPersonId(a) || !IsValidPersonId(b)) return;
    // Having met is never forgotten from one side only.
    if (acquaintance[a][b] == 1) acquaintance[b][a] = 1;
    ClampTo(affinity[a][b], 0, 200);
    affinity[b][a] = affinity[a][b];
}

void SyncHouseRelation(int a, int b) {
    if (!IsValidHouseId(a) || !IsValidHouseId(b)) return;
    HouseRelation& ab = houseRelations[a][b];
    HouseRelation& ba = houseRelations[b][a];
    switch (ab.treaty) {
        case treatyNone: ba.treaty = treatyNone; break;
        case treatyAlliance: ba.treaty = treatyAlliance; break;
        case treatyVassal: ba.treaty = treatyLiege; break;
        case treatyLiege: ba.treaty = treatyVassal; break;
        default: break;
    }
    ClampTo(ab.friendship, 0, 200);
    ba.married = ab.married;
    ba.friendship = ab.friendship;
    // What a owes b is a's own account.
    ClampTo(ab.debt, 0, 9999);
}

void RecomputeHouseTotals() {
    for (int h = 1; h <= kLastHouse; ++h) {
        houses[h].officerCount = 0;
        houses[h].totalTroops = 0;
        houses[h].castleCount = 0;
    }
    for (int c = 1; c <= kLastCastle; ++c) {
        int h = CheckHouseId(castles[c].house);
        if (h <= 0) continue;
        houses[h].totalTroops += castles[c].totalTroops;
        houses[h].castleCount += 1;
    }
    // A liege counts its vassals' castles as its own. Houses are visited in id
    // order, so a vassal's own vassals are in its count only when it has the
    // lower id of the two.
    //
    // Only houses in being (a head or a castle) take part: an empty slot has
    // nothing to count and nobody deals with it, and its relations are
    // mirrored at the first pass after a house takes the slot again. So the
    // pass mirrors a few hundred pairs instead of 160,000 on every call (the
    // computer persons' turns call it again and again), in the same id order.
    int32_t inBeing[kHouseSlots];
    int inBeingCount = 0;
    for (int h = 1; h <= kLastHouse; ++h) {
        if (houses[h].head > 0 || houses[h].castleCount > 0) inBeing[inBeingCount++] = h;
    }
    for (int i = 0; i < inBeingCount; ++i) {
        const int a = inBeing[i];
        for (int j = 0; j < inBeingCount; ++j) {
            const int b = inBeing[j];
            SyncHouseRelation(a, b);
            if (houseRelations[a][b].treaty == treatyVassal) houses[a].castleCount += houses[b].castleCount;
        }
    }
}

void CountPersonsPerHouse() {
    for (int id = 1; id < personLimit; ++id) {
        int h = CheckHouseId(persons[id].house);
        if (h > 0) houses[h].officerCount += 1;
    }
}

void RecountCastlePersonnel() {
    for (int c = 1; c <= kLastCastle; ++c) {
        castles[c].officerCount = 0;
        castles[c].roninCount = 0;
        castles[c].totalTroops = castles[c].troops;
    }
    for (int id = 1; id < personLimit; ++id) {
        Person& p = persons[id];
        if (p.state != personActive) continue;
        int at = CheckCastleId(p.location);
        if (at <= 0) continue;
        if (p.house == 0) {
            castles[at].roninCount += 1;
        } else if (p.house > 0) {
            // Whatever house holds the castle: an envoy's soldiers stand there too.
            castles[at].officerCount += 1;
            castles[at].totalTroops += p.troops;
        }
    }
}

void ValidateCastleLords() {
    std::memset(&castles[0], 0, kCastleSlotZeroWords * sizeof(int32_t));
    for (int c = 0; c <= kLastCastle; ++c) {
        int lord = CheckPersonId(castles[c].lord);
        if (lord <= 0) continue;
        // Away on a command he keeps the castle; moved out, he loses it.
        if (persons[lord].location != c && persons[lord].homeCastle != c) castles[c].lord = 0;
    }
}

int GetPlayerKnowledgeOfCastle(int castle) {
    if (!IsValidCastleId(castle)) return 0;
    int player = CheckPersonId(gameHeader.playerPerson);
    int h = CheckHouseId(persons[player].house);
    int32_t& known = castleKnowledge[h][castle];
    if (known == 0) {
        int acting = CheckPersonId(uiState.actingPerson);
        if (persons[acting].location == castle) known = 1;
        if (castles[castle].house == h && h > 0) known = 1;
    }
    return known;
}

void DeactivatePerson(int person) {
    if (!IsValidPersonId(person)) return;
    persons[person].state = personAbsent;
}

void RecomputePosts() {
    int acting = CheckPersonId(uiState.actingPerson);
    int actingLocation = persons[acting].location;

    // Posts of the higher statuses settle those below them, so each pass goes
    // from daimyo down. The second pass handles those promoted in the first.
    for (int pass = 0; pass < 2; ++pass) {
        for (int level = statusDaimyo; level >= statusMasterless; --level) {
            for (int id = 1; id < personLimit; ++id) {
                Person& p = persons[id];
                if (p.state != personActive || p.injury == injuryDead || p.status != level) continue;
                if (p.status < statusDaimyo) FixPersonStatus(id);
                if (p.status == level) FixHomeCastle(id);
            }
        }
    }

    // In the personal phase the acting person may be visiting elsewhere.
    if (gameHeader.phase == phasePersonal) persons[acting].location = actingLocation;

    int player = CheckPersonId(gameHeader.playerPerson);
    const Person& pl = persons[player];
    for (int32_t* post : {&gameHeader.staffOfficer, &gameHeader.attendant1, &gameHeader.attendant2}) {
        int id = CheckPersonId(*post);
        if (id <= 0) continue;
        const Person& q = persons[id];
        if (q.house != pl.house || q.homeCastle != pl.homeCastle || q.injury == injuryDead ||
            q.state != personActive || q.superior != player) {
            *post = 0;
        }
    }
}

bool IsMasterGone(int master) { return master > 0 && (IsDead(master) || persons[master].house <= 0); }

bool LenderStillHolds(int person, int master) {
    if (!IsValidPersonId(person) || !IsValidPersonId(master) || master == 0 || IsMasterGone(master)) return false;
    const Person& p = persons[person];
    return persons[master].house == p.house || p.status < statusCastleLord;
}

void DropGoneLender(int person) {
    if (!IsValidPersonId(person)) return;
    Person& p = persons[person];
    if (IsValidPersonId(p.dispatchingMaster) && IsMasterGone(p.dispatchingMaster)) p.dispatchingMaster = 0;
}

int SuperiorByPost(int person) {
    if (!IsValidPersonId(person)) return 0;
    Person& p = persons[person];
    const int house = CheckHouseId(p.house);
    const int corps = CheckPersonId(castles[CheckCastleId(p.homeCastle)].corpsCommander);
    // Taking the commander unchecked here would undo, on the second pass of
    // the posts, the head that the first pass chose in his place.
    const bool corpsServes = corps > 0 && !IsDead(corps) && persons[corps].house == house;
    return p.status == statusCastleLord && corpsServes ? corps : HeadOf(house);
}

void FixPersonStatus(int person) {
    if (!IsValidPersonId(person)) return;
    Person& p = persons[person];
    const int house = CheckHouseId(p.house);
    const int home = CheckCastleId(p.homeCastle);
    const int lord = CheckPersonId(castles[home].lord);
    const int corps = CheckPersonId(castles[home].corpsCommander);
    int sup = CheckPersonId(p.superior);
    DropGoneLender(person);

    if (house > 0 && p.status == statusMasterless) p.status = statusRetainer;
    if (lord == person && p.status == statusRetainer) p.status = statusCastleLord;

    if (p.status == statusCastleLord) {
        if (lord != person) {
            p.status = statusRetainer;
            return;
        }
        p.superior = SuperiorByPost(person);
    }
    if (p.status == statusCorpsCommander) p.superior = SuperiorByPost(person);

    if (sup > 0 && IsDead(sup)) {
        p.superior = 0;
        sup = 0;
    }
    if (sup > 0 && persons[sup].house != p.house) {
        // He follows his superior into the other house, or out of every
        // house, leaving his magistrate duty behind; unless a master lent him
        // out: then he waits for a new superior.
        if (p.dispatchingMaster == 0) {
            p.house = CheckHouseId(persons[sup].house);
            p.duty = dutyNone;
            MoveResidence(person, CheckCastleId(persons[sup].location));
        } else {
            p.superior = 0;
            sup = 0;
        }
    }
    if (sup == person) {
        sup = 0;
        p.superior = 0;
        if (HeadOf(house) == person) {
            p.status = statusDaimyo;
            p.dispatchingMaster = 0;
        }
    }

    if (house > 0 && sup == 0) {
        if (p.status == statusRetainer && p.dispatchingMaster > 0) {
            Person& master = persons[p.dispatchingMaster];
            p.superior = p.dispatchingMaster;
            // Into his master's house, should that be another, he brings no duty.
            if (CheckHouseId(master.house) != p.house) p.duty = dutyNone;
            p.house = CheckHouseId(master.house);
            MoveResidence(person, CheckCastleId(master.location));
        } else if (p.status == statusRetainer) {
            p.superior = lord > 0 ? lord : HeadOf(house);
        } else if (p.status == statusCastleLord || p.status == statusCorpsCommander) {
            p.superior = SuperiorByPost(person);
        }
        sup = p.superior;
    }

    if (sup == person) {
        if (HeadOf(house) == person) {
            p.status = statusDaimyo;
            p.dispatchingMaster = 0;
        } else if (p.status == statusCorpsCommander) {
            p.superior = HeadOf(house);
        } else if (p.status == statusCastleLord) {
            if (corps > 0 && corps == person) {
                p.status = statusCorpsCommander;
                p.superior = HeadOf(house);
            } else {
                p.superior = corps;
            }
        }
    }

    if (sup > 0) {
        // Those without a post live where their superior is.
        if (persons[sup].homeCastle != p.homeCastle &&
            (p.status == statusMasterless || p.status == statusRetainer)) {
            MoveResidence(person, CheckCastleId(persons[sup].location));
            p.duty = dutyNone;
        }
        MakeAcquainted(person, sup);
    }
}

void FixHomeCastle(int person) {
    if (!IsValidPersonId(person)) return;
    Person& p = persons[person];
    const int home = CheckCastleId(p.homeCastle);
    const int lord = CheckPersonId(castles[home].lord);
    const int corps = CheckPersonId(castles[home].corpsCommander);
    int master = CheckPersonId(p.dispatchingMaster);

    // A child named only by his father is his father's wife's.
    int father = CheckPersonId(p.father);
    if (father > 0 && p.mother == 0 && CheckPersonId(persons[father].spouse) > 0) {
        p.mother = persons[father].spouse;
    }

    if (master > 0) {
        Person& m = persons[master];
        if (p.superior == master) p.dispatchingMaster = 0;
        if (!LenderStillHolds(person, master)) {
            p.dispatchingMaster = 0;
            master = 0;
        }
        if (master > 0 && m.house != p.house) {
            // The master has gone to another house: the attached retainer goes
            // with him, leaving his magistrate duty behind.
            p.house = CheckHouseId(m.house);
            p.duty = dutyNone;
            MoveResidence(person, CheckCastleId(m.location));
            p.superior = master;
            p.dispatchingMaster = 0;
            master = 0;
        }
        if (master > 0 && m.status < statusCorpsCommander && m.house == p.house && m.homeCastle != p.homeCastle) {
            MoveResidence(person, CheckCastleId(m.homeCastle));
            p.superior = master;
            p.dispatchingMaster = 0;
        }
        if (master > 0 && IsDead(master)) p.dispatchingMaster = 0;
    }

    const bool stillHome = p.homeCastle == home;
    if (p.status == statusCastleLord) {
        if (lord == 0 && stillHome) castles[home].lord = person;
        if (lord != 0 && lord != person && stillHome) {
            p.status = statusRetainer;
            return;
        }
    }
    if (p.status == statusCorpsCommander) {
        if (lord == 0 && stillHome) castles[home].lord = person;
        if (lord != 0 && lord != person && stillHome) {
            if (corps > 0 && corps == person && persons[lord].status < statusCorpsCommander) {
                castles[home].lord = person;
            } else {
                // His castle is held by a higher post: he takes the nearest
                // castle of his corps, or, with none left, serves as a retainer.
                int c = FindNearestCorpsCastle(home, person);
                if (c > 0) {
                    MoveResidence(person, c);
                    p.duty = dutyNone;
                    castles[c].lord = person;
                } else {
                    p.status = statusRetainer;
                    if (corps > 0) {
                        MoveResidence(person, FindNearestCorpsCastle(home, 0));
                        p.duty = dutyNone;
                    }
                }
            }
        }
    }
    if (p.status == statusMasterless) p.discontent = 0;
    if (p.status == statusDaimyo) {
        // The head rules his own castle directly.
        if (home > 0 && stillHome && lord != person) castles[home].lord = person;
        castles[home].corpsCommander = 0;
        p.merit = 0;
        p.grade = gradeHouseHead;
        p.superior = 0;
        p.fief = 0;
    }
}

int FindNearestCorpsCastle(int castle, int commander) {
    if (!IsValidCastleId(castle)) return 0;
    const Castle& from = castles[castle];
    int best = 0;
    int bestDistance = 0;
    for (int c = 1; c <= kLastCastle; ++c) {
        const Castle& k = castles[c];
        if (!IsCastleOnMap(c) || k.house != from.house || k.corpsCommander != commander || c == castle) continue;
        int distance = std::abs(k.mapX - from.mapX) + std::abs(k.mapY - from.mapY);
        if (best == 0 || distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
}

// --- Values read from files --------------------------------------------------

namespace {

const int32_t kLastPersonSlot = kPersonSlots - 1;
const int32_t kLastCastleSlot = kCastleSlots - 1;
const int32_t kLastHouseSlot = kHouseSlots - 1;
const int32_t kLastPowerSlot = kPowerSlots - 1;
const int32_t kLastItemSlot = kItemSlots - 1;
const int32_t kLastSkillSlot = kSkillSlots - 1;
const int32_t kLastEffectSlot = kEffectSlots - 1;
const int32_t kLastFormationSlot = kFormationSlots - 1;
// Years of the calendar: no age or term in years can overflow.
const int32_t kLastYear = 9999;
// Map units of the strategy map, with room to spare: no distance can overflow.
const int32_t kMostMapUnit = 9999;
// Experience and learning progress: far past every threshold.
const int32_t kMostProgress = 9999999;
// A court rank past the titles shows dashes; ranks index the 52 title names.
const int32_t kLastCourtRank = 49;
// Month ends a count-down of the records may still run.
const int32_t kLongestCountdown = 99;

const WordRange kPersonRanges[] = {
    WORD_RANGE(Person, specialKind, specialDojoStudent, specialSwordMaster, noneOutside),
    WORD_RANGE(Person, state, personChild, personActive, noneOutside),
    WORD_RANGE(Person, house, 0, kLastHouseSlot, noneOutside),
    WORD_RANGE(Person, location, 0, kLastCastleSlot, noneOutside),
    WORD_RANGE(Person, sex, sexMale, sexFemale, noneOutside),
    WORD_RANGE(Person, status, statusMasterless, statusDaimyo, noneOutside),
    WORD_RANGE(Person, merit, 0, kPersonMeritCap, nearestBound),
    WORD_RANGE(Person, birthYear, 0, kLastYear, nearestBound),
    WORD_RANGE(Person, deathYear, 0, kLastYear, nearestBound),
    WORD_RANGE(Person, leadership, 0, 200, nearestBound),
    WORD_RANGE(Person, valor, 0, 200, nearestBound),
    WORD_RANGE(Person, intellect, 0, 200, nearestBound),
    WORD_RANGE(Person, politics, 0, 200, nearestBound),
    WORD_RANGES(Person, aptitude, kAptitudeCount, aptitudeG, aptitudeSPlus, nearestBound),
    WORD_RANGE(Person, martialArts, 0, 200, nearestBound),
    WORD_RANGE(Person, stamina, 0, 9999, nearestBound),
    WORD_RANGE(Person, standingOrder, standingNone, standingRecruiting, noneOutside),
    // An ability, a supply, an item or a skill, by the order's kind: the
    // orders screen tells which the word names.
    WORD_RANGE(Person, standingOrderTarget, 0, kSkillIdEnd - 1, noneOutside),
    WORD_RANGE(Person, standingOrderAmount, 0, kCastleStockCap, nearestBound),
    WORD_RANGES(Person, abilityExp, kAbilityCount, 0, kMostProgress, nearestBound),
    WORD_RANGE(Person, fidelity, 0, 10, nearestBound),
    WORD_RANGE(Person, ambition, 0, 10, nearestBound),
    WORD_RANGE(Person, discontent, 0, 200, nearestBound),
    WORD_RANGE(Person, archetype, Archetype::allRounder, Archetype::strategist, noneOutside),
    WORD_RANGE(Person, rewardBias, rewardBalanced, rewardModest, noneOutside),
    WORD_RANGE(Person, fame, 0, kPersonFameCap, nearestBound),
    WORD_RANGE(Person, notoriety, 0, kPersonFameCap, nearestBound),
    WORD_RANGE(Person, injury, injuryNone, injuryDead, noneOutside),
    WORD_RANGE(Person, grade, gradeNone, gradeHouseHead, noneOutside),
    WORD_RANGE(Person, wish, wishNone, wishInfantry, noneOutside),
    WORD_RANGE(Person, speechType, SpeechType::rough, SpeechType::merchant, noneOutside),
    WORD_RANGE(Person, currentStamina, 0, 9999, nearestBound),
    WORD_RANGE(Person, troops, 0, 1000, nearestBound),
    WORD_RANGE(Person, training, 0, 200, nearestBound),
    WORD_RANGE(Person, horses, 0, 10000, nearestBound),
    WORD_RANGE(Person, guns, 0, 10000, nearestBound),
    WORD_RANGE(Person, actionPoints, 0, 400, nearestBound),
    WORD_RANGE(Person, gold, 0, kPersonPurseCap, nearestBound),
    WORD_RANGE(Person, baseLeadership, 0, 200, nearestBound),
    WORD_RANGE(Person, baseValor, 0, 200, nearestBound),
    WORD_RANGE(Person, baseIntellect, 0, 200, nearestBound),
    WORD_RANGE(Person, basePolitics, 0, 200, nearestBound),
    WORD_RANGES(Person, baseAptitude, kAptitudeCount, aptitudeG, aptitudeSPlus, nearestBound),
    WORD_RANGE(Person, baseMartialArts, 0, 200, nearestBound),
    WORD_RANGE(Person, baseStamina, 0, 9999, nearestBound),
    WORD_RANGE(Person, duty, dutyNone, dutyIronShipMaking, noneOutside),
    WORD_RANGE(Person, actedThisTurn, 0, 1, nearestBound),
    WORD_RANGE(Person, superior, 0, kLastPersonSlot, noneOutside),
    WORD_RANGE(Person, provisions, 0, kPersonPurseCap, nearestBound),
    WORD_RANGE(Person, expenses, 0, kCastleStockCap, nearestBound),
    WORD_RANGE(Person, fief, 0, kPersonFiefCap, nearestBound),
    WORD_RANGE(Person, dispatchingMaster, 0, kLastPersonSlot, noneOutside),
    WORD_RANGE(Person, achievement, 0, kPersonMeritCap, nearestBound),
    WORD_RANGE(Person, father, 0, kLastPersonSlot, noneOutside),
    WORD_RANGE(Person, mother, 0, kLastPersonSlot, noneOutside),
    WORD_RANGE(Person, spouse, 0, kLastPersonSlot, noneOutside),
    WORD_RANGE(Person, influence, 0, 9999, nearestBound),
    WORD_RANGE(Person, birthplace, 0, kLastCastleSlot, noneOutside),
    WORD_RANGE(Person, adoptiveParent, 0, kLastPersonSlot, noneOutside),
    WORD_RANGE(Person, introductionTo, 0, kLastPersonSlot, noneOutside),
    WORD_RANGE(Person, surnameRewardPenalty, 0, 100, nearestBound),
    WORD_RANGE(Person, nameCharRewardPenalty, 0, 100, nearestBound),
    WORD_RANGE(Person, formation, 0, kLastFormationSlot, noneOutside),
    WORD_RANGE(Person, martialMerit, 0, 10000, nearestBound),
    WORD_RANGE(Person, homeCastle, 0, kLastCastleSlot, noneOutside),
    WORD_RANGE(Person, grudgeTarget, 0, kLastPersonSlot, noneOutside),
    WORD_RANGE(Person, eliteFighter, 0, 1, nearestBound),
};

const WordRange kPersonSkillRanges[] = {
    WORD_RANGES(PersonSkills, skill, 6, 0, kLastSkillSlot, noneOutside),
    WORD_RANGES(PersonSkills, tactic, 5, 0, kLastSkillSlot, noneOutside),
    WORD_RANGES(PersonSkills, secretArt, 5, 0, kLastSkillSlot, noneOutside),
};

const WordRange kPersonItemRanges[] = {
    WORD_RANGES(PersonItems, held, 5, 0, kLastItemSlot, noneOutside),
    WORD_RANGES(PersonItems, extraHeld, 3, 0, kLastItemSlot, noneOutside),
    WORD_RANGE(PersonItems, dropItem, 0, kLastItemSlot, noneOutside),
};

const WordRange kCastleRanges[] = {
    WORD_RANGE(Castle, house, 0, kLastHouseSlot, noneOutside),
    WORD_RANGE(Castle, lord, 0, kLastPersonSlot, noneOutside),
    WORD_RANGE(Castle, gold, 0, kCastleStockCap, nearestBound),
    WORD_RANGE(Castle, provisions, 0, kCastleStockCap, nearestBound),
    WORD_RANGE(Castle, troops, 0, 20000, nearestBound),
    WORD_RANGE(Castle, population, 0, kCastleStockCap, nearestBound),
    WORD_RANGE(Castle, troopQuality, qualityNormal, qualityStrong, noneOutside),
    WORD_RANGE(Castle, incomeRate, 0, 100, nearestBound),
    WORD_RANGE(Castle, officerCount, 0, personLimit, nearestBound),
    WORD_RANGE(Castle, roninCount, 0, personLimit, nearestBound),
    WORD_RANGE(Castle, mapX, 0, kMostMapUnit, nearestBound),
    WORD_RANGE(Castle, mapY, 0, kMostMapUnit, nearestBound),
    WORD_RANGE(Castle, horses, 0, kCastleStockCap, nearestBound),
    WORD_RANGE(Castle, guns, 0, kCastleStockCap, nearestBound),
    WORD_RANGE(Castle, cannons, 0, kCastleShipCap, nearestBound),
    WORD_RANGE(Castle, warships, 0, kCastleShipCap, nearestBound),
    WORD_RANGE(Castle, ironShips, 0, kCastleShipCap, nearestBound),
    WORD_RANGE(Castle, corpsCommander, 0, kLastPersonSlot, noneOutside),
    WORD_RANGE(Castle, totalTroops, 0, kCastleStockCap, nearestBound),
    WORD_RANGE(Castle, training, 0, 150, nearestBound),
    WORD_RANGE(Castle, specialty, specialtyNone, specialtyPasture, noneOutside),
    WORD_RANGE(Castle, publicOrder, 0, 200, nearestBound),
    WORD_RANGE(Castle, scale, scaleSmall, scaleHuge, nearestBound),
    WORD_RANGE(Castle, popularSupport, 0, 200, nearestBound),
    WORD_RANGE(Castle, agriculture, 0, 99999, nearestBound),
    WORD_RANGE(Castle, commerce, 0, 99999, nearestBound),
    WORD_RANGE(Castle, defense, 0, 99999, nearestBound),
    WORD_RANGE(Castle, smithing, 0, 99999, nearestBound),
    WORD_RANGE(Castle, ranch, 0, 99999, nearestBound),
    WORD_RANGE(Castle, developmentRoom, 0, 99999, nearestBound),
    WORD_RANGE(Castle, gunWork, 0, 99999, nearestBound),
    WORD_RANGE(Castle, cannonWork, 0, 99999, nearestBound),
    WORD_RANGE(Castle, warshipWork, 0, 99999, nearestBound),
    WORD_RANGE(Castle, ironShipWork, 0, 99999, nearestBound),
    WORD_RANGE(Castle, unrestPending, 0, 1, nearestBound),
    WORD_RANGE(Castle, reclamation, 0, 99999, nearestBound),
    WORD_RANGE(Castle, reservedGold, 0, kCastleStockCap, nearestBound),
    WORD_RANGE(Castle, ricePrice, 0, 99999, nearestBound),
    WORD_RANGE(Castle, riceStock, 0, 9999999, nearestBound),
    WORD_RANGE(Castle, horsePrice, 0, 99999, nearestBound),
    WORD_RANGE(Castle, horseStock, 0, 99999, nearestBound),
    WORD_RANGE(Castle, gunPrice, 0, 99999, nearestBound),
    WORD_RANGE(Castle, gunStock, 0, 99999, nearestBound),
    WORD_RANGE(Castle, cannonPrice, 0, 99999, nearestBound),
    WORD_RANGE(Castle, cannonStock, 0, 99999, nearestBound),
    WORD_RANGE(Castle, guardWorked, 0, 1, nearestBound),
    WORD_RANGE(Castle, intelligenceWorked, 0, 1, nearestBound),
    WORD_RANGE(Castle, hasMine, 0, 1, nearestBound),
    WORD_RANGE(Castle, hasTradePort, 0, 1, nearestBound),
    WORD_RANGE(Castle, guard, 0, 100, nearestBound),
    WORD_RANGE(Castle, intelligence, 0, 100, nearestBound),
    WORD_RANGE(Castle, siegeMap, 0, kMostMapUnit, nearestBound),
    WORD_RANGES(Castle, magistrateBudget, kMagistrateDutyCount, 0, 10000, nearestBound),
    WORD_RANGE(Castle, policy, policyManual, policyTransport, noneOutside),
    WORD_RANGE(Castle, harvest, harvestNone, harvestRich, noneOutside),
    WORD_RANGE(Castle, withdrawalAllowance, 0, kCastleStockCap, nearestBound),
};

const WordRange kHouseRanges[] = {
    WORD_RANGE(House, head, 0, kLastPersonSlot, noneOutside),
    WORD_RANGE(House, fame, 0, 10000, nearestBound),
    WORD_RANGE(House, officerCount, 0, personLimit, nearestBound),
    WORD_RANGE(House, totalTroops, 0, kCastleStockCap, nearestBound),
    WORD_RANGE(House, castleCount, 0, kCastleSlots, nearestBound),
    WORD_RANGE(House, established, 0, 1, nearestBound),
    WORD_RANGE(House, targetHouse, 0, kLastHouseSlot, noneOutside),
    WORD_RANGE(House, courtRank, 0, kLastCourtRank, nearestBound),
    WORD_RANGE(House, tradeShipCaptain, 0, kLastPersonSlot, noneOutside),
    WORD_RANGE(House, tradeVoyageTurns, 0, kLongestCountdown, nearestBound),
    WORD_RANGE(House, sponsorPower, 0, kLastPowerSlot, noneOutside),
    WORD_RANGE(House, envoyCooldown, 0, kLongestCountdown, nearestBound),
};

const WordRange kPowerRanges[] = {
    WORD_RANGE(LocalPower, kind, powerNone, powerMonks, noneOutside),
    WORD_RANGE(LocalPower, scale, 0, 10, nearestBound),
    WORD_RANGE(LocalPower, funds, 0, kCastleStockCap, nearestBound),
    WORD_RANGE(LocalPower, location, 0, kLastCastleSlot, noneOutside),
    WORD_RANGE(LocalPower, troops, 0, 999999, nearestBound),
    WORD_RANGE(LocalPower, training, 0, 200, nearestBound),
    WORD_RANGE(LocalPower, unitType, powerUnitFoot, powerUnitMountedGunners, noneOutside),
    WORD_RANGE(LocalPower, orderTarget, 0, kLastCastleSlot, noneOutside),
    WORD_RANGE(LocalPower, tradeShipCaptain, 0, kLastPersonSlot, noneOutside),
    WORD_RANGE(LocalPower, voyageTurns, 0, kLongestCountdown, nearestBound),
    WORD_RANGE(LocalPower, orderClient, 0, kLastPersonSlot, noneOutside),
    WORD_RANGE(LocalPower, orderKind, powerOrderAttack, powerOrderRaid, noneOutside),
    WORD_RANGE(LocalPower, strikesDone, 0, 3, nearestBound),
    WORD_RANGE(LocalPower, actedThisMonth, 0, 1, nearestBound),
};

const WordRange kHouseRelationRanges[] = {
    WORD_RANGE(HouseRelation, treaty, treatyNone, treatyLiege, noneOutside),
    WORD_RANGE(HouseRelation, married, 0, 1, nearestBound),
    WORD_RANGE(HouseRelation, friendship, 0, 200, nearestBound),
    WORD_RANGE(HouseRelation, debt, 0, 9999, nearestBound),
    WORD_RANGE(HouseRelation, refusalCooldown, 0, kLongestCountdown, nearestBound),
    WORD_RANGE(HouseRelation, marriageMark, 0, kLongestCountdown, nearestBound),
};

const WordRange kPowerRelationRanges[] = {
    WORD_RANGE(PowerRelation, treaty, treatyNone, treatyLiege, noneOutside),
    WORD_RANGE(PowerRelation, married, 0, 1, nearestBound),
    WORD_RANGE(PowerRelation, friendship, 0, 200, nearestBound),
    WORD_RANGE(PowerRelation, contribution, 0, 1000, nearestBound),
};

const WordRange kHeaderRanges[] = {
    WORD_RANGE(GameHeader, phase, phaseStrategy, phasePersonal, noneOutside),
    WORD_RANGE(GameHeader, year, 0, kLastYear, nearestBound),
    WORD_RANGE(GameHeader, month, 1, 12, nearestBound),
    WORD_RANGE(GameHeader, playerPerson, 0, kLastPersonSlot, noneOutside),
    WORD_RANGE(GameHeader, staffOfficer, 0, kLastPersonSlot, noneOutside),
    WORD_RANGE(GameHeader, recruitRange, 0, 1, noneOutside),
    WORD_RANGE(GameHeader, plotRange, 0, 1, noneOutside),
    WORD_RANGE(GameHeader, plotsForbidden, 0, 1, noneOutside),
    WORD_RANGE(GameHeader, daimyoDiplomacyForbidden, 0, 1, noneOutside),
    WORD_RANGE(GameHeader, reinforcementRange, 0, 1, noneOutside),
    WORD_RANGE(GameHeader, noReinforcements, 0, 1, noneOutside),
    WORD_RANGE(GameHeader, reinforcementArrival, 0, 1, noneOutside),
    WORD_RANGE(GameHeader, reinforcementCount, 1, 10, nearestBound),
    WORD_RANGE(GameHeader, difficulty, difficultyBeginner, difficultyAdvanced, noneOutside),
    WORD_RANGE(GameHeader, battleDeathRate, rateNormal, rateAlways, noneOutside),
    WORD_RANGE(GameHeader, revealAllCastles, 0, 1, noneOutside),
    WORD_RANGES(GameHeader, rankLevelDone, 4, 0, 1, nearestBound),
    WORD_RANGE(GameHeader, noOldAgeDeath, 0, 1, noneOutside),
    WORD_RANGE(GameHeader, lordOrderCooldown, 0, kLongestCountdown, nearestBound),
    WORD_RANGE(GameHeader, phaseStep, 0, 2, nearestBound),
    WORD_RANGE(GameHeader, personsInPlay, 0, personLimit, nearestBound),
    WORD_RANGE(GameHeader, actorsDone, 0, personLimit, nearestBound),
    WORD_RANGE(GameHeader, thinkingPanelCountdown, 0, kLongestCountdown, nearestBound),
    WORD_RANGE(GameHeader, moveRange, 0, 1, noneOutside),
    WORD_RANGE(GameHeader, captureRate, rateNormal, rateAlways, noneOutside),
    WORD_RANGE(GameHeader, captiveRecruitRate, rateNormal, rateAlways, noneOutside),
    WORD_RANGE(GameHeader, births, 0, 3, noneOutside),
    WORD_RANGE(GameHeader, noSexDistinction, 0, 1, noneOutside),
    WORD_RANGE(GameHeader, turnsElapsed, 0, 99999, nearestBound),
    WORD_RANGE(GameHeader, attendant1, 0, kLastPersonSlot, noneOutside),
    WORD_RANGE(GameHeader, attendant2, 0, kLastPersonSlot, noneOutside),
    WORD_RANGE(GameHeader, noHistoricalEvents, 0, 1, noneOutside),
    WORD_RANGE(GameHeader, noFictionalPersons, 0, 1, noneOutside),
    WORD_RANGE(GameHeader, youngParentBirths, 0, 1, noneOutside),
    WORD_RANGE(GameHeader, comAttackRate, 0, 2, noneOutside),
    WORD_RANGE(GameHeader, warCapableCastles, 0, 1, noneOutside),
    WORD_RANGE(GameHeader, hiredHelperMonths, 0, kLongestCountdown, nearestBound),
    WORD_RANGE(GameHeader, powerDiplomacyRange, 0, 1, noneOutside),
    WORD_RANGE(GameHeader, powerDiplomacyForbidden, 0, 1, noneOutside),
    WORD_RANGE(GameHeader, deliveryCastle, 0, kLastCastleSlot, noneOutside),
    WORD_RANGE(GameHeader, deliverySlot, 0, 2, noneOutside),
    WORD_RANGE(GameHeader, resortieRule, 0, 3, noneOutside),
    WORD_RANGE(GameHeader, namelessAbility, 0, 3, noneOutside),
};

// The person matrices are millions of words, clamped at every load: four
// cells are read, held to the range and written back as one block, with
// masks instead of branches. Word by word it took several times as long,
// and many times as long in the sanitizer build, which checks every access.
void ClampCells(int32_t* cells, size_t count, int32_t low, int32_t high) {
    typedef int32_t Block __attribute__((vector_size(16)));
    const Block lows = {low, low, low, low};
    const Block highs = {high, high, high, high};
    const size_t blocks = count / 4;
    for (size_t b = 0; b < blocks; ++b) {
        int32_t* at = cells + 4 * b;
        Block block;
        std::memcpy(&block, at, sizeof block);
        const Block under = block < lows;
        block = (block & ~under) | (lows & under);
        const Block over = block > highs;
        block = (block & ~over) | (highs & over);
        std::memcpy(at, &block, sizeof block);
    }
    for (size_t k = 4 * blocks; k < count; ++k) cells[k] = std::min(std::max(cells[k], low), high);
}

template <size_t Rows, size_t Columns>
void ClampMatrix(int32_t (&matrix)[Rows][Columns], int32_t low, int32_t high) {
    for (int32_t(&row)[Columns] : matrix) ClampCells(row, Columns, low, high);
}

// The cells from byte offset on for length bytes, row by row.
template <size_t Rows, size_t Columns>
void ClampMatrixPart(int32_t (&matrix)[Rows][Columns], size_t offset, size_t length, int32_t low, int32_t high) {
    size_t cell = offset / sizeof(int32_t);
    const size_t end = (offset + length) / sizeof(int32_t);
    while (cell < end) {
        const size_t column = cell % Columns;
        const size_t count = std::min(Columns - column, end - cell);
        ClampCells(&matrix[cell / Columns][column], count, low, high);
        cell += count;
    }
}

// The tables whose every word is held to its range by itself, whatever the
// other tables hold: a part of one can be brought into range as soon as it
// is read. The bit of the table, 0 for any other.
int WordTableBit(const void* table) {
    if (table == affinity) return tableAffinity;
    if (table == acquaintance) return tableAcquaintance;
    if (table == skillProgress) return tableSkillProgress;
    if (table == houseRelations) return tableHouseRelations;
    if (table == powerRelations) return tablePowerRelations;
    return 0;
}

// Bytes offset..offset+length of the table of that bit, brought into range.
// A relation table's part begins and ends on its records.
void ClampWordTablePart(int bit, size_t offset, size_t length) {
    switch (bit) {
        case tableAffinity:
            ClampMatrixPart(affinity, offset, length, 0, 200);
            break;
        case tableAcquaintance:
            ClampMatrixPart(acquaintance, offset, length, 0, 1);
            break;
        case tableSkillProgress:
            ClampMatrixPart(skillProgress, offset, length, 0, kMostProgress);
            break;
        case tableHouseRelations:
            ClampRecordsByRange(reinterpret_cast<unsigned char*>(houseRelations) + offset,
                                length / sizeof(HouseRelation), sizeof(HouseRelation), kHouseRelationRanges,
                                std::size(kHouseRelationRanges));
            break;
        case tablePowerRelations:
            ClampRecordsByRange(reinterpret_cast<unsigned char*>(powerRelations) + offset,
                                length / sizeof(PowerRelation), sizeof(PowerRelation), kPowerRelationRanges,
                                std::size(kPowerRelationRanges));
            break;
        default:
            break;
    }
}

void ClampWordTable(int bit, size_t size, int alreadyClamped) {
    if ((alreadyClamped & bit) == 0) ClampWordTablePart(bit, 0, size);
}

void ClampPersonTables(int alreadyClamped) {
    ClampTableWords(persons, kPersonRanges);
    // Stamina left cannot pass the stamina the person has.
    for (Person& p : persons) {
        if (p.currentStamina > p.stamina) p.currentStamina = p.stamina;
    }
    ClampTableWords(personSkills, kPersonSkillRanges);
    ClampTableWords(personItems, kPersonItemRanges);
    ClampWordTable(tableAffinity, sizeof affinity, alreadyClamped);
    ClampWordTable(tableAcquaintance, sizeof acquaintance, alreadyClamped);
    ClampWordTable(tableSkillProgress, sizeof skillProgress, alreadyClamped);
}

void ClampCastleTables() {
    ClampTableWords(castles, kCastleRanges);
    for (int c = 0; c < kCastleSlots; ++c) GetCastleSoldierRoom(c);
    // A road's value is the battle map fought on it.
    ClampMatrix(castleLinks, 0, kMostMapUnit);
    ClampMatrix(castleKnowledge, 0, kFullyKnown);
    for (auto& shelf : castleShopItems) {
        for (int place = 0; place < kShopRowWords; ++place) {
            shelf[place] = place < kShopItemSlots ? InWordRange(shelf[place], 0, kLastItemSlot, noneOutside) : 0;
        }
    }
}

void ClampHouseAndPowerTables(int alreadyClamped) {
    ClampTableWords(houses, kHouseRanges);
    ClampTableWords(localPowers, kPowerRanges);
    ClampWordTable(tableHouseRelations, sizeof houseRelations, alreadyClamped);
    ClampWordTable(tablePowerRelations, sizeof powerRelations, alreadyClamped);
}

void EndVassalage(int liege, int vassal) {
    houseRelations[liege][vassal].treaty = treatyNone;
    houseRelations[vassal][liege].treaty = treatyNone;
}

// Vassalage read from a file, made what the rules keep it: the two words of
// a pair agree (the lower house's side, as the totals' pass mirrors them),
// no house is its own vassal, a house serves one liege at most (the first
// by id, the one the rules look up), and no house is the vassal of its own
// vassal (in a circle of houses the lowest leaves its liege). Each house's
// castles then reach one chain of lieges only, so no house's total can pass
// the castles on the map.
void SettleVassalage() {
    for (int a = 1; a <= kLastHouse; ++a) {
        int32_t& own = houseRelations[a][a].treaty;
        if (own == treatyVassal || own == treatyLiege) own = treatyNone;
        for (int b = a + 1; b <= kLastHouse; ++b) SyncHouseRelation(a, b);
    }
    int32_t liegeOf[kHouseSlots] = {};
    for (int vassal = 1; vassal <= kLastHouse; ++vassal) {
        for (int liege = 1; liege <= kLastHouse; ++liege) {
            if (liege == vassal || houseRelations[vassal][liege].treaty != treatyLiege) continue;
            if (liegeOf[vassal] == 0) {
                liegeOf[vassal] = liege;
            } else {
                EndVassalage(liege, vassal);
            }
        }
    }
    for (int h = 1; h <= kLastHouse; ++h) {
        int up = liegeOf[h];
        for (int steps = 0; up != 0 && up != h && steps < kLastHouse; ++steps) up = liegeOf[up];
        if (up == h) {
            EndVassalage(liegeOf[h], h);
            liegeOf[h] = 0;
        }
    }
}

// Counts of the items the player keeps; the words of no item stay 0.
void ClampStorehouse() {
    for (int id = 0; id < kItemSlots; ++id) {
        storehouse[id] = id >= 1 && id < kItemIdEnd ? InWordRange(storehouse[id], 0, kMostProgress, nearestBound) : 0;
    }
}

}  // namespace

// A part small enough to stay in a core's cache from its reading to its
// clamp, and a whole number of four-word blocks and of relation records.
const size_t kReadPartBytes = 4 * sizeof(HouseRelation) * 2048;
static_assert(sizeof(HouseRelation) == sizeof(PowerRelation));

size_t ReadTableInParts(std::FILE* f, void* table, size_t size, int* clamped) {
    const int bit = WordTableBit(table);
    if (clamped == nullptr || bit == 0) return std::fread(table, 1, size, f);
    unsigned char* bytes = static_cast<unsigned char*>(table);
    size_t read = 0;
    while (read < size) {
        const size_t wanted = std::min(kReadPartBytes, size - read);
        const size_t got = std::fread(bytes + read, 1, wanted, f);
        ClampWordTablePart(bit, read, got);
        read += got;
        if (got < wanted) return read;
    }
    *clamped |= bit;
    return read;
}

void ClampLoadedWorld(int alreadyClamped) {
    // Any word but 0 marks a castle on the map, as every loader has read it.
    NormaliseCastleExistence();
    ClampGameHeader();
    ClampPersonTables(alreadyClamped);
    ClampCastleTables();
    ClampHouseAndPowerTables(alreadyClamped);
    SettleVassalage();
    ClampStorehouse();
}

void ClampGameHeader() {
    ClampRecordWords(gameHeader, kHeaderRanges);
    // The tavern's hands are kinds 10 to 14; anything else is nobody.
    if (gameHeader.hiredHelper != 0 && (gameHeader.hiredHelper < 10 || gameHeader.hiredHelper > 14)) {
        gameHeader.hiredHelper = 0;
    }
}

// A magistrate keeps his duty when he moves: he works it wherever he stands
// among his house's men, and a fourth holder of a duty waits for a place. The
// moves that end a duty say so themselves.
void MoveResidence(int person, int castle) {
    Person& p = persons[person];
    p.location = castle;
    p.homeCastle = castle;
}

// A child's lord, lender and duty were written while he was a child (by an
// adoption, or by an heir taking over those the dead man led); kept, the
// posts' recount would take the man into that lord's house.
void ClearChildhoodService(int person) {
    if (!IsValidPersonId(person)) return;
    Person& p = persons[person];
    p.superior = 0;
    p.dispatchingMaster = 0;
    p.duty = dutyNone;
}

void NoteHousesBeforeChange(HousesBeforeChange& before) {
    for (int id = 0; id < personLimit; ++id) {
        before.personHouse[id] = persons[id].house;
        before.duty[id] = persons[id].duty;
    }
    for (int c = 0; c < kCastleSlots; ++c) before.castleHouse[c] = castles[c].house;
}

void SettleDutiesAcrossChange(const HousesBeforeChange& before) {
    for (int id = 0; id < personLimit; ++id) {
        Person& p = persons[id];
        const int old = before.personHouse[id];
        if (p.house == old) continue;
        const int c = IsValidCastleId(p.location) ? p.location : 0;
        const bool wentOver = p.house > 0 && old > 0 && c > 0 && before.castleHouse[c] == old &&
                              castles[c].house == p.house;
        p.duty = wentOver ? before.duty[id] : dutyNone;
    }
}
