/*
 * Moves persons, and with them castles, from one house to another. The two recursive walks follow
 * superior links down from a person, each using a zeroed visited array sized kPersonSlots so that
 * nobody is handled twice, even when superior links loop. MovePersonToHouse and
 * DeclareIndependence note the houses before the change and settle magistrate duties after it.
 * DeclareIndependence also recounts castle personnel, house totals, head counts, fame and posts;
 * the other two entry points do none of this.
 */
#include "events/house_changes.h"

#include <initializer_list>

#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

const int kIndependenceSound = 7;
const int kIndependenceFame = 200;
const int kIndependenceNotoriety = 500;
// Applied after the halving: 1500 soldiers become 750 and then 600, while 900 become 450 and stay
// there.
const int kMasterlessSoldierCap = 600;

// Only death counts here. A living person who is not active is still walked by MovePerson and
// DeclareIndependence; MoveFollowers checks the active state as well.
bool IsOutOfPlay(int person) { return persons[person].injury == injuryDead; }

// Depth first, sets the house on the person and on each active, living direct follower not yet
// visited, turning the masterless into retainers; castles, lenders and duties are left as they
// are.
void MoveFollowers(int person, int house, int32_t* visited) {
    Person& p = persons[person];
    visited[person] = 1;
    p.house = house;
    if (p.status == statusMasterless) p.status = statusRetainer;
    for (int q = 1; q < personLimit; ++q) {
        const Person& f = persons[q];
        if (visited[q] || f.superior != person || f.state != personActive || IsOutOfPlay(q)) continue;
        MoveFollowers(q, house, visited);
    }
}

// lord is the person whose walk reached him, so one lent out by that same lord stays with him. One
// lent by anyone else goes back to his master, and the walk stops there, leaving his own men where
// they are.
void MovePerson(int house, int lord, int person, int32_t* visited) {
    Person& p = persons[person];
    visited[person] = 1;
    const int c = IsValidCastleId(p.location) ? p.location : 0;
    // One lent by a master who died or serves no house any more has nobody
    // to go back to: he goes with his lord, as the lord's own men do.
    DropGoneLender(person);
    if (p.dispatchingMaster > 0 && p.dispatchingMaster != lord && IsValidPersonId(p.dispatchingMaster)) {
        const int master = p.dispatchingMaster;
        p.superior = master;
        p.dispatchingMaster = 0;
        if (p.status <= statusRetainer) {
            MoveResidence(person, persons[master].location);
        } else {
            castles[c].corpsCommander = 0;
        }
        return;
    }
    p.house = house;
    if (c > 0 && castles[c].lord == person) {
        castles[c].house = house;
        if (castles[c].corpsCommander == houses[house].head) castles[c].corpsCommander = 0;
    }
    for (int q = 1; q < personLimit; ++q) {
        if (visited[q] || persons[q].superior != person || IsOutOfPlay(q)) continue;
        MovePerson(house, person, q, visited);
    }
}

}  // namespace

void MakePersonMasterless(int person) {
    if (person <= 0 || person >= personLimit) return;
    Person& p = persons[person];
    p.house = 0;
    p.merit = 0;
    p.troops /= 2;
    if (p.troops > kMasterlessSoldierCap) p.troops = kMasterlessSoldierCap;
    p.status = statusMasterless;
    // Lent out by a lord of the house, he is nobody's attached retainer now:
    // a master kept on record would pull him out of any house he joins later.
    p.dispatchingMaster = 0;
    p.grade = gradeNone;
    p.duty = 0;
    p.fief = 0;
    p.achievement = 0;
}

void MovePersonToHouse(int house, int lord, int person) {
    if (person <= 0 || person >= personLimit || !IsValidHouseId(house)) return;
    // Zeroed on every call, so separate calls share no visits; the snapshot is taken before any
    // house field changes, giving SettleDutiesAcrossChange a before state to compare.
    int32_t visited[kPersonSlots] = {};
    HousesBeforeChange before;
    NoteHousesBeforeChange(before);
    MovePerson(house, lord, person, visited);
    SettleDutiesAcrossChange(before);
}

void MoveFollowersToHouse(int person, int house) {
    if (person <= 0 || person >= personLimit || !IsValidHouseId(house)) return;
    int32_t visited[kPersonSlots] = {};
    MoveFollowers(person, house, visited);
}

int DeclareIndependence(int person, int silent) {
    if (person <= 0 || person >= personLimit) return 0;
    const int n = FindFreeHouseSlot();
    if (n <= 0) return 0;
    Person& p = persons[person];
    const int old = IsValidHouseId(p.house) ? p.house : 0;
    const int c = IsValidCastleId(p.location) ? p.location : 0;
    const int superior = IsValidPersonId(p.superior) ? p.superior : 0;
    const int oldHead = houses[old].head;
    HousesBeforeChange before;
    NoteHousesBeforeChange(before);

    WaitFrames(2);
    if (silent == 0) {
        PlaySoundEffect(kIndependenceSound, settings.soundEffectsOff);
        uiState.messageContext[contextHouse] = old;
        BuildSpeechLine(textLine, person, lineDeclareIndependence);
        ShowStyledMessage(textLine, -1, -1, 2);
        ConcatTextLong(textLine, fullNames[person], "が");
        ConcatTextLong(textLine, textLine, HouseName(old));
        ConcatTextLong(textLine, textLine, "から独立しました！");
        ShowMessage(textLine);
    }

    // The house takes the founder's family name plus 家; its fame is half his fame plus notoriety,
    // read before the bonus below: 300 and 500 give 400.
    ConcatText(houseNames[n], familyNames[person], "家");
    houses[n].head = person;
    houses[n].fame = (p.fame + p.notoriety) / 2;
    houses[n].established = 1;

    p.house = n;
    p.status = statusDaimyo;
    p.grade = gradeHouseHead;
    p.fame += kIndependenceFame;
    if (silent == 0) p.notoriety += kIndependenceNotoriety;
    p.superior = 0;
    p.fief = 0;
    p.dispatchingMaster = 0;

    p.grudgeTarget = superior;
    if (superior > 0) persons[superior].grudgeTarget = person;
    for (int other : {superior, oldHead}) {
        if (other <= 0 || !IsValidPersonId(other)) continue;
        affinity[person][other] = 0;
        SyncPersonRelation(person, other);
    }

    // The castle he stands in goes over even when he is not its lord, as does any lordless castle
    // he held as corps commander.
    if (c > 0) {
        castles[c].house = n;
        castles[c].corpsCommander = 0;
    }
    for (int k = 1; k <= kLastCastle; ++k) {
        if (castles[k].corpsCommander == person && castles[k].lord == 0) {
            castles[k].house = n;
            castles[k].corpsCommander = 0;
        }
    }
    // Each living direct subordinate goes over through MovePersonToHouse with the founder as lord,
    // so the men he lent out come with him; the settle below then covers the whole break at once.
    for (int q = 1; q < personLimit; ++q) {
        if (persons[q].superior == person && !IsOutOfPlay(q)) MovePersonToHouse(n, person, q);
    }
    // Judged once all have gone over: one who stands in a castle that went
    // over with him keeps his duty there.
    SettleDutiesAcrossChange(before);
    for (int i = 1; i <= kLastHouse; ++i) {
        if (houses[i].head <= 0 || i == n) continue;
        // The old house starts at friendship 0 with the new one, and every other headed house at
        // kNeutralFriendship.
        houseRelations[i][n].friendship = i == old ? 0 : kNeutralFriendship;
        SyncHouseRelation(i, n);
    }
    RecountCastlePersonnel();
    RecomputeHouseTotals();
    CountPersonsPerHouse();
    // Only the two houses' fame is held here; the founder's fame and
    // notoriety, and whatever a story added to them before the break, wait
    // for his next clamp.
    ClampHouseFame(old);
    ClampHouseFame(n);
    RecomputePosts();
    return n;
}
