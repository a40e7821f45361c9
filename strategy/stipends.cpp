#include "strategy/stipends.h"

#include "battle/succession.h"
#include "diplomacy/power_upkeep.h"
#include "diplomacy/trade_ships.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

const int kUnpaidSound = 106;

// How an unpaid person takes it, by RewardBias: affinity lost towards the
// lord and discontent gained.
const int kUnpaidAffinityLoss[4] = {40, 60, 30, 20};
const int kUnpaidDiscontent[4] = {50, 100, 35, 20};

bool IsPayable(int person) {
    const Person& p = persons[person];
    return p.state == personActive && p.injury != injuryDead;
}

// Where the lord's rice for this person comes from: a daimyo pays from a
// castle's store (his corps commanders from their own castles), anyone else
// from his own provisions. Null when the castle named is no castle.
int32_t* StipendSource(int person, int lord) {
    const Person& l = persons[lord];
    if (l.status != statusDaimyo) return &persons[lord].provisions;
    const int castle = persons[person].status == statusCorpsCommander ? persons[person].homeCastle : l.homeCastle;
    if (!IsValidCastleId(castle) || castle <= 0 || castle > kLastCastle) return nullptr;
    return &castles[castle].provisions;
}

void ComplainUnpaid(int person, int lord) {
    Person& p = persons[person];
    if (p.rewardBias >= rewardBalanced && p.rewardBias <= rewardModest) {
        affinity[person][lord] -= kUnpaidAffinityLoss[p.rewardBias];
        // The month end's last clamp holds his discontent; his soldiers eat
        // before it, so nothing else of his is cut here.
        p.discontent += kUnpaidDiscontent[p.rewardBias];
        SyncPersonRelation(person, lord);
    }
    if (lord == gameHeader.playerPerson) {
        PlaySoundEffect(kUnpaidSound, settings.soundEffectsOff);
        ConcatTextLong(textLine, "米が足りないため", fullNames[person]);
        ConcatTextLong(textLine, textLine, "への俸禄が支払えませんでした。");
        ShowMessage(textLine);
    }
}

// The house's friendships above the neutral 50 run down one month, and its
// refusals with them; each house of a pair takes its turn at their shared
// friendship. Friendship at 50 or less keeps its refusal as it stands.
void RunDownHouseRelations(int house) {
    for (int j = 1; j <= kLastHouse; ++j) {
        if (j == house) continue;
        HouseRelation& rel = houseRelations[house][j];
        if (rel.friendship > kNeutralFriendship) {
            rel.friendship -= 2;
            if (rel.friendship < kNeutralFriendship) rel.friendship = kNeutralFriendship;
            if (rel.refusalCooldown > 0) rel.refusalCooldown -= 1;
        }
        SyncHouseRelation(house, j);
    }
}

void FadeCastleKnowledge(int house) {
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c)) continue;
        int32_t& known = castleKnowledge[house][c];
        if (known > 0) known -= 1;
        if (castles[c].house == house) known = 1;
    }
}

}  // namespace

void PayStipend(int person, int32_t* visited) {
    if (!IsValidPersonId(person)) return;
    visited[person] = 1;
    Person& p = persons[person];
    const int lord = GetPersonLord(person);
    // Nobody pays the masterless or a daimyo: the nameless officer is no one's lord.
    if (p.fief > 0 && lord > 0) {
        int32_t* source = StipendSource(person, lord);
        if (source != nullptr && *source >= p.fief) {
            *source -= p.fief;
            p.provisions += p.fief;
        } else {
            ComplainUnpaid(person, lord);
        }
    }
    for (int q = 1; q < personLimit; ++q) {
        if (q == person || visited[q] || !IsPayable(q)) continue;
        if (GetPersonLord(q) == person) PayStipend(q, visited);
    }
}

void PayStipends() {
    int32_t visited[kPersonSlots] = {};
    for (int id = 1; id < personLimit; ++id) {
        if (visited[id] || !IsPayable(id)) continue;
        const int lord = GetPersonLord(id);
        if (persons[lord].superior == 0) PayStipend(id, visited);
    }
}

void ProcessHousesMonthly() {
    for (int h = 1; h <= kLastHouse; ++h) {
        House& house = houses[h];
        if (house.head <= 0) continue;
        // A house whose head has gone over to another is at its end.
        if (!IsValidPersonId(house.head) || persons[house.head].house != h) {
            DestroyHouse(h, 0, 0);
            continue;
        }
        RunDownHouseRelations(h);
        FadeCastleKnowledge(h);
        if (house.envoyCooldown > 0) house.envoyCooldown -= 1;
    }
    for (int power = 1; power <= kLastPower; ++power) {
        if (localPowers[power].kind <= powerNone) continue;
        UpdatePowerMonthly(power);
        if (localPowers[power].tradeShipCaptain > 0) ProcessTradeShipVoyage(power);
    }
}
