#include "events/uprisings.h"

#include <cstring>

#include "shell/dialog.h"
#include "shell/draw.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"

// Not yet built: the uprisings and local powers' actions that open the tactics phase.
void ProcessUprisingsAndLocalPowers() {}

namespace {

const int kNeutralFriendship = 50;
const int kInheritedHouseWords = 30;  // the uprising's standing passes to the house it founds

// The uprising plunders the castle and scatters: the land is left, poorer.
void RansackCastle(int c) {
    ClearCastleRecord(c);
    Castle& k = castles[c];
    k.population = k.population * 80 / 100;
    k.agriculture = k.agriculture * 60 / 100;
    k.commerce = k.commerce * 60 / 100;
    k.defense = k.defense * 60 / 100;
    k.smithing = k.smithing * 60 / 100;
    k.ranch = k.ranch * 60 / 100;
    ClampCastleValues(c);
    ShowMessage("一揆衆は城内を荒らし回った後に解散しました。");
}

void FoundUprisingHouse(int n, int c, int leader, int b) {
    ConcatText(houseNames[n], familyNames[leader], "家");
    std::memcpy(&houses[n], &houses[kUprisingHouse], sizeof(int32_t) * kInheritedHouseWords);
    SetUpFoundedHouse(n, c, b, persons[leader].training);

    CopyPersonRecord(b, leader);
    SeatFoundingHead(n, c, b);
    persons[b].fief = 1000;
    ClampPersonValues(b);
    ClearPersonRecord(leader);
}

}  // namespace

void SeatFoundingHead(int n, int c, int b) {
    Person& head = persons[b];
    head.house = n;
    head.location = c;
    head.homeCastle = c;
    head.status = statusDaimyo;
    head.grade = gradeHouseHead;
    head.troops = 1000;
    head.training = 80;
    houses[n].head = b;
    houses[n].established = 1;
}

void SetUpFoundedHouse(int n, int c, int b, int training) {
    for (int i = 1; i <= kLastHouse; ++i) {
        if (i == n || houses[i].head <= 0) continue;
        houseRelations[n][i].friendship = kNeutralFriendship;
        SyncHouseRelation(n, i);
    }
    const int beaten = warState.defenderHouse;
    if (beaten > 0 && beaten <= kLastHouse) {
        houseRelations[n][beaten].friendship = 0;
        SyncHouseRelation(n, beaten);
    }
    Castle& k = castles[c];
    k.house = n;
    k.lord = b;
    k.corpsCommander = 0;
    k.publicOrder = 70;
    k.popularSupport = 120;
    k.defense = 1000;
    k.gold += 10000;
    k.provisions += 30000;
    k.troops = 5000;
    k.training = training;
    k.incomeRate = 40;
    ClampCastleValues(c);
}

void ResolveUprisingOutcome() {
    const int c = warState.battleCastle;
    if (warState.result == resultAttackerWon && IsCastleOnMap(c)) {
        const int n = FindFreeHouseSlot();
        const int leader = houses[kUprisingHouse].head;
        const bool leaderKnown = leader > 0 && leader < personLimit && persons[leader].birthYear != 0;
        const int b = n > 0 && leaderKnown ? FindFreePersonSlot(kFirstGenericPerson, kLastGenericPerson + 1) : 0;
        if (b > 0) {
            FoundUprisingHouse(n, c, leader, b);
        } else {
            RansackCastle(c);
        }
    }
    for (int i = 1; i < personLimit; ++i) {
        if (persons[i].house == kUprisingHouse) ClearPersonRecord(i);
    }
    ClearHouseRecord(kUprisingHouse);
}
