/*
 * Carries a castle taking from its launch to its outcome, in two calls that must come in order.
 * StartCastleTaking needs a free house slot. It launches the attacking sortie: the player's own,
 * or, for a computer person, an army composed after he and his followers are given fixed troops.
 * Once the army is out, it sets the taker up as head of the provisional uprising house. After the
 * battle, ResolveCastleTaking reads the acting person and the war state again. It then either
 * founds a real house that takes the castle, or sends every member of the uprising house back to
 * masterless; both ways, the uprising house record is cleared.
 */
#include "events/castle_taking.h"

#include "ai/army_composition.h"
#include "battle/sortie.h"
#include "events/house_changes.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

// The troops, training and rice a computer-run taker and each of his followers receive before his
// army is composed; followers get the smaller rice.
const int kTakerSoldiers = 600;
const int kTakerTraining = 80;
const int kTakerRice = 2000;
const int kFollowerRice = 500;
const int kTakingActionPoints = 50;
const int kTakingFame = 100;
const int kTakingNotoriety = 100;
const int kTakenSound = 7;

// Every house in being at neutral friendship with the new one, both ways.
void GreetNewHouse(int house) {
    for (int i = 1; i <= kLastHouse; ++i) {
        if (i == house || houses[i].head <= 0) continue;
        houseRelations[house][i].friendship = kNeutralFriendship;
        SyncHouseRelation(house, i);
    }
}

// House's friendship towards other drops to 0; an other outside 1..kLastHouse, such as 0 when no
// house defended the castle, is ignored.
void BreakWith(int house, int other) {
    if (other <= 0 || other > kLastHouse) return;
    houseRelations[house][other].friendship = 0;
    SyncHouseRelation(house, other);
}

// A's affinity for b falls to 0. Nothing happens when either id is 0 or not a valid person, as
// when the castle had no defending head.
void Estrange(int a, int b) {
    if (a <= 0 || b <= 0 || !IsValidPersonId(a) || !IsValidPersonId(b)) return;
    affinity[a][b] = 0;
    SyncPersonRelation(a, b);
}

}  // namespace

int StartCastleTaking() {
    const int a = uiState.actingPerson;
    // 0 is the "nothing launched" result the caller sees for every refusal.
    if (a <= 0 || a >= personLimit) return 0;
    // A taken castle needs a house to found; with none free the taking cannot begin.
    if (FindFreeHouseSlot() == 0) return 0;
    Person& taker = persons[a];
    // A taker standing outside any castle gives castle 0.
    const int castle = IsValidCastleId(taker.location) ? taker.location : 0;
    uiState.selectedCastle = castle;
    int launched = 0;
    if (a == gameHeader.playerPerson) {
        launched = LaunchPlayerSortie(sortieCastleTaking, sideAttacker);
    } else {
        taker.troops = kTakerSoldiers;
        taker.training = kTakerTraining;
        taker.provisions = kTakerRice;
        // Every person whose superior is the taker gets the same troops and training but less
        // rice, and is clamped so the fixed numbers fit his own limits.
        for (int q = 1; q < personLimit; ++q) {
            Person& f = persons[q];
            if (q == a || f.superior != a) continue;
            f.troops = kTakerSoldiers;
            f.training = kTakerTraining;
            f.provisions = kFollowerRice;
            ClampPersonValues(q);
        }
        ClampPersonValues(a);
        launched = ComposeAndLaunchArmy(sortieCastleTaking, sideAttacker, castle);
    }
    // The uprising house and the taker's new rank are set only after the army is out, so a failed
    // launch founds nothing.
    if (launched == 0) return 0;

    // The provisional house takes the taker's family name; ResolveCastleTaking clears it whatever
    // the battle's result.
    ConcatText(houseNames[kUprisingHouse], familyNames[a], "家");
    houses[kUprisingHouse].head = a;
    taker.status = statusDaimyo;
    // The costs and gains are applied first and then clamped, so each sum is brought back within
    // the person's ranges.
    taker.actionPoints -= kTakingActionPoints;
    taker.fame += kTakingFame;
    taker.notoriety += kTakingNotoriety;
    ClampPersonValues(a);
    MoveFollowersToHouse(a, kUprisingHouse);
    return launched;
}

void ResolveCastleTaking() {
    const int c = warState.battleCastle;
    // A defender id outside the house range is treated as no house, 0.
    const int o = IsValidHouseId(warState.defenderHouse) ? warState.defenderHouse : 0;
    const int a = uiState.actingPerson;
    // With no valid taker or no castle on the map, nothing is founded and only the provisional
    // house is cleared.
    if (a <= 0 || a >= personLimit || !IsCastleOnMap(c)) {
        ClearHouseRecord(kUprisingHouse);
        return;
    }
    Person& taker = persons[a];
    const int oldHead = o > 0 ? houses[o].head : 0;
    // The taker loses his affinity for the defending head whether he wins or loses.
    Estrange(a, oldHead);

    // A free slot is sought only after a win; a loss, or a win with no free slot, takes the
    // failure branch.
    const int n = warState.result == resultAttackerWon ? FindFreeHouseSlot() : 0;
    if (n > 0) {
        const bool isPlayer = a == gameHeader.playerPerson;
        if (!isPlayer) {
            PlaySoundEffect(kTakenSound, settings.soundEffectsOff);
            ConcatTextLong(textLine, fullNames[a], "が");
            ConcatTextLong(textLine, textLine, CastleName(c));
            ConcatTextLong(textLine, textLine, "を乗っ取り大名となりました。");
            ShowMessage(textLine);
        }
        ConcatText(houseNames[n], familyNames[a], "家");
        houses[n].head = a;
        houses[n].established = 1;
        GreetNewHouse(n);
        // The new house breaks with the old owner, whose head then bears a grudge against the
        // taker.
        if (o > 0) {
            BreakWith(n, o);
            if (oldHead > 0 && IsValidPersonId(oldHead)) persons[oldHead].grudgeTarget = a;
        }
        Castle& k = castles[c];
        k.house = n;
        k.lord = a;
        k.corpsCommander = 0;
        // Fixed starting stores; a computer-run house gets three times the gold and rice of the
        // player's.
        k.defense = 1000;
        k.gold = isPlayer ? 5000 : 15000;
        k.provisions = isPlayer ? 10000 : 30000;
        // For example, leadership 70 and fame 300 give 70*20+300 = 1700 troops before
        // ClampCastleValues.
        k.troops = taker.leadership * 20 + taker.fame;
        k.training = taker.training;
        k.incomeRate = 40;
        k.publicOrder = 50;
        // For example, fame 500 and notoriety 200 give (500-200)/100+50 = 53; the result is kept
        // within 0..200 before the castle clamp.
        k.popularSupport = (taker.fame - taker.notoriety) / 100 + 50;
        if (k.popularSupport > 200) k.popularSupport = 200;
        if (k.popularSupport < 0) k.popularSupport = 0;
        ClampCastleValues(c);
        taker.house = n;
        taker.homeCastle = taker.location;
        taker.status = statusDaimyo;
        taker.grade = gradeHouseHead;
        // House fame is the mean of fame and notoriety, for example (500+200)/2 = 350, then
        // clamped.
        houses[n].fame = (taker.fame + taker.notoriety) / 2;
        ClampHouseFame(n);
        MoveFollowersToHouse(a, n);
    } else {
        // The taking failed: the taker and those who followed him are masterless again.
        taker.status = statusMasterless;
        // Records whose birthYear is 0 are skipped. Every other member of the uprising house,
        // followers included, is left with no house.
        for (int i = 1; i < personLimit; ++i) {
            Person& p = persons[i];
            if (p.birthYear == 0 || p.house != kUprisingHouse) continue;
            p.house = 0;
            p.status = statusMasterless;
        }
    }
    ClearHouseRecord(kUprisingHouse);
}
