#include "world/new_game_rules.h"

#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/progress_flags.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"

namespace {

// Persons in the generic slots whom the world still names somewhere: a
// relative, master or superior of someone, a castle's lord or corps
// commander, a house head, the player's staff officer or attendants.
bool IsPersonReferenced(int person) {
    for (int i = 0; i < personLimit; ++i) {
        const Person& p = persons[i];
        if (i == person || p.state == personAbsent) continue;
        if (p.superior == person || p.dispatchingMaster == person || p.father == person ||
            p.mother == person || p.spouse == person || p.adoptiveParent == person) {
            return true;
        }
    }
    for (int c = 1; c <= kLastCastle; ++c) {
        if (IsCastleOnMap(c) && (castles[c].lord == person || castles[c].corpsCommander == person)) {
            return true;
        }
    }
    for (int h = 1; h <= kLastHouse; ++h) {
        if (houses[h].head == person) return true;
    }
    return gameHeader.staffOfficer == person || gameHeader.attendant1 == person ||
           gameHeader.attendant2 == person;
}

// The ruler who decides a castle's policy: its corps commander, else the
// head of its house.
int CastleRuler(int castle) {
    const Castle& c = castles[castle];
    if (c.corpsCommander > 0) return c.corpsCommander;
    return IsValidHouseId(c.house) ? houses[c.house].head : 0;
}

}  // namespace

void ApplyNewGameRules(int loaded) {
    // A second game in one run has its own events to come.
    if (loaded == 0) ClearProgressFlags();
    for (int c = 1; c <= kLastCastle; ++c) {
        Castle& castle = castles[c];
        if (!IsCastleOnMap(c) || castle.house <= 0) continue;
        if (castle.policy == policyManual && CastleRuler(c) != gameHeader.playerPerson) {
            castle.policy = policyFree;
        }
    }
    if (IsHouseDiplomacyForbidden()) {
        for (int a = 0; a <= kLastScenarioHouse; ++a) {
            for (int b = 0; b <= kLastScenarioHouse; ++b) {
                houseRelations[a][b].treaty = 0;
                houseRelations[a][b].married = 0;
                houseRelations[a][b].friendship = kNeutralFriendship;
            }
        }
    }
    if (IsPowerDiplomacyForbidden()) {
        for (int h = 0; h <= kLastScenarioHouse; ++h) {
            for (int p = 1; p <= kLastPower; ++p) {
                powerRelations[h][p].treaty = 0;
                powerRelations[h][p].married = 0;
                powerRelations[h][p].friendship = kNeutralFriendship;
                ClampPowerRelation(h, p);
            }
        }
    }
    if (gameHeader.noFictionalPersons == 1) {
        // A new game sends the fictional persons away. In a loaded game those
        // went at its start; persons in these slots now were born or made in
        // play, and any of them still in play or named by a record stays.
        int sentAway = 0;
        for (int p = kFirstGenericPerson; p <= kPlaceholderPerson; ++p) {
            if (p == gameHeader.playerPerson) continue;
            if (loaded == 1 && (persons[p].state == personActive || persons[p].state == personChild ||
                                IsPersonReferenced(p))) {
                continue;
            }
            if (persons[p].state == personActive) ++sentAway;
            ClearPersonRecord(p);
        }
        // The castles' masterless counts and the persons in play were taken
        // with the fictional persons among them.
        if (sentAway > 0) {
            gameHeader.personsInPlay -= sentAway;
            if (gameHeader.personsInPlay < 0) gameHeader.personsInPlay = 0;
            RecountCastlePersonnel();
        }
    }
}

void PresetNewGameRules(int ageless) {
    if (ageless == 1) {
        gameHeader.noOldAgeDeath = 1;
        gameHeader.youngParentBirths = 1;
    }
    gameHeader.reinforcementCount = 3;
    gameHeader.resortieRule = 0;
}

void SetGameRule(int32_t GameHeader::*field, int value, int lowest, int highest) {
    gameHeader.*field = value > highest || value < lowest ? lowest : value;
}

void StartGameAs(int protagonist) {
    gameHeader.playerPerson = protagonist;
    uiState.actingPerson = protagonist;
    for (int c = 0; c <= kLastCastle; ++c) {
        if (IsCastleOnMap(c)) GetPlayerKnowledgeOfCastle(c);
    }
}
