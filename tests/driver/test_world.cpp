/*
 * Builds small worlds in the game's global tables for tests. The constructor wipes the world
 * tables to zero and sets the strategy phase at the first month of 1560; AddHouse, AddCastle and
 * AddPerson then take ids from the object's own counters and fill each slot with fixed defaults,
 * naming an unnamed entry by its kind word and id. Link, AssignCorps, SetPlayer and Depart adjust
 * that state afterwards, and LaunchFormFrom sends a formation out from a castle through the game's
 * own sortie code.
 */
#include "tests/driver/test_world.h"

#include <cstdio>
#include <cstring>

#include "battle/army_launch.h"
#include "events/historical_events.h"
#include "shell/draw.h"
#include "shell/ui_state.h"
#include "world/battle_unit.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/record_upkeep.h"
#include "world/vocabulary.h"
#include "world/world_tables.h"

namespace testing_support {

namespace {

// The given name, or the kind's word followed by the id.
void SetName(NameText& name, const char* given, const char* kindWord, int id) {
    if (given != nullptr) {
        // snprintf cuts a name that does not fit kNameSize; with no name, castle 3 becomes "城3".
        std::snprintf(name, kNameSize, "%s", given);
    } else {
        std::snprintf(name, kNameSize, "%s%d", kindWord, id);
    }
}

}  // namespace

void SetFormRow(FormationBlock& form, int group, int row, int officer, int soldiers, int troopType) {
    FormationRow& r = form.rows[group][row];
    r.officer = officer;
    r.soldiers = soldiers;
    r.troopType = troopType;
    r.inUse = 1;
}

void FillWorldTables(int byte) {
    for (const WorldTable& t : worldTables) {
        // Tables flagged as vocabulary or kit handles are left untouched, so the vocabulary loaded
        // once stays valid across worlds.
        if ((t.uses & (tableVocabulary | tableKitHandles)) == 0) std::memset(t.table, byte, t.size);
    }
}

int LaunchFormFrom(FormationBlock& form, int castle, int actor, int sortieType, int side, int house,
                   int target) {
    SortieTotals totals{};
    uiState.selectedCastle = castle;
    uiState.actingPerson = actor;
    ComputeSortieTotals(form, totals, sortieType);
    // Only a positive target overrides the computed one; provisions are set to 3000 whatever the
    // totals gave.
    if (target > 0) totals.targetCastle = target;
    totals.provisions = 3000;
    return LaunchArmy(form, totals, sortieType, side, house);
}

TestWorld::TestWorld() {
    static bool vocabularyLoaded = false;
    // Loaded once per process: FillWorldTables spares the vocabulary tables, so later worlds reuse
    // what the first one loaded.
    if (!vocabularyLoaded) {
        LoadVocabularyTables();
        vocabularyLoaded = true;
    }
    // A screen test before may have closed the window: with the quit flag
    // cleared the rules do not stop at once.
    FillWorldTables(0);
    gameHeader.phase = phaseStrategy;
    gameHeader.year = 1560;
    gameHeader.month = 1;
}

int TestWorld::AddHouse(const char* name) {
    int id = nextHouse_++;
    House& h = houses[id];
    h.established = 1;
    h.fame = 1000;
    SetName(houseNames[id], name, "家", id);
    return id;
}

int TestWorld::AddCastle(int house, int scale, int mapX, int mapY, const char* name) {
    int id = nextCastle_++;
    Castle& c = castles[id];
    c.exists = 1;
    c.house = house;
    c.scale = scale;
    c.mapX = mapX;
    c.mapY = mapY;
    c.gold = 1000;
    c.provisions = 10000;
    c.population = 10000;
    c.incomeRate = 100;
    c.publicOrder = 100;
    c.popularSupport = 100;
    UpdateCastleFreeCapacity(id);
    SetName(castleNames[id], name, "城", id);
    return id;
}

int TestWorld::AddPerson(int house, int castle, int status, const PersonTraits& traits) {
    int id = nextPerson_++;
    Person& p = persons[id];
    p.state = personActive;
    p.house = house;
    p.location = castle;
    p.homeCastle = castle;
    p.sex = traits.sex;
    p.status = status;
    p.birthYear = traits.birthYear;
    // Every person gets a lifespan of 70 years from the birth year.
    p.deathYear = traits.birthYear + 70;
    p.leadership = p.baseLeadership = traits.leadership;
    p.valor = p.baseValor = traits.valor;
    p.intellect = p.baseIntellect = traits.intellect;
    p.politics = p.basePolitics = traits.politics;
    p.martialArts = p.baseMartialArts = traits.martialArts;
    p.stamina = p.baseStamina = p.currentStamina = traits.stamina;
    p.fidelity = 5;
    p.ambition = 5;
    // A daimyo is always made house head, whatever grade the traits give.
    p.grade = status == statusDaimyo ? gradeHouseHead : traits.grade;
    p.speechType = traits.sex == sexFemale ? SpeechType::politeFemale : SpeechType::rough;
    p.superior = traits.superior;

    // Affinity is set to 50 in both directions against every slot, the person's own included, so
    // no value from an earlier person in the slot remains.
    for (int other = 0; other < kPersonSlots; ++other) {
        affinity[id][other] = 50;
        affinity[other][id] = 50;
    }

    SetName(familyNames[id], traits.familyName, "人物", id);
    std::snprintf(givenNames[id], kNameSize, "%s", traits.givenName != nullptr ? traits.givenName : "");
    ConcatText(fullNames[id], familyNames[id], givenNames[id]);

    if (status == statusDaimyo && house > 0) houses[house].head = id;
    // Any status at or above statusCastleLord, given a castle, makes the person that castle's
    // lord, replacing one set before.
    if (status >= statusCastleLord && castle > 0) castles[castle].lord = id;
    // Counted in play as a scenario's preparation counts him.
    gameHeader.personsInPlay += 1;
    return id;
}

void TestWorld::AssignCorps(int castle, int commander) {
    castles[castle].corpsCommander = commander;
}

// Written both ways, so the link reads the same from either castle.
void TestWorld::Link(int a, int b, int mapNumber) {
    castleLinks[a][b] = mapNumber;
    castleLinks[b][a] = mapNumber;
}

void TestWorld::SetPlayer(int person) {
    gameHeader.playerPerson = person;
}

void TestWorld::Depart(int person, Departure how, int otherHouse, int otherCastle) {
    Person& p = persons[person];
    // Superior and dispatching master are cleared whichever way the person leaves; one who goes
    // over then serves the other house's current head, which must already be set.
    p.superior = 0;
    p.dispatchingMaster = 0;
    if (how == departDied) {
        p.state = personDead;
        p.injury = injuryDead;
    } else if (how == departWentOver) {
        p.house = otherHouse;
        p.status = statusRetainer;
        p.superior = houses[otherHouse].head;
        MoveResidence(person, otherCastle);
    } else {
        // Any other departure leaves the person masterless with no house and his place unchanged.
        p.house = 0;
        p.status = statusMasterless;
    }
}

}  // namespace testing_support
