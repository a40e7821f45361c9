/*
 * Checks the upkeep routines that keep the world's records in range and consistent. These routines
 * clamp person, castle, house and power values, mirror relations between pairs, recompute house
 * and castle totals, and check castle lords. They also record what the player knows of each
 * castle, find the nearest castle of a corps, settle who holds which post, and settle duties
 * across a change of house. Most tests are tables of cases: each case writes one field through an
 * accessor, calls a routine on a fresh TestWorld, and compares the field. A byte snapshot of every
 * upkept table shows that out-of-range ids leave the tables untouched. A reference pass over every
 * house pair is set against RecomputeHouseTotals. Tests that touch uiState restore it at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "shell/ui_state.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"

namespace {

using testing_support::PersonTraits;
using testing_support::TestWorld;

// A field of a record named for the failure message.
#define PERSON_FIELD(f) #f, [](Person& p) -> int32_t& { return p.f; }
// The castle counterpart of PERSON_FIELD. It yields the field's name and a lambda returning a
// reference to that field.
#define CASTLE_FIELD(f) #f, [](Castle& c) -> int32_t& { return c.f; }

// One clamp case: the field's name for the failure message, an accessor to it, the value written
// before the call and the value expected after it.
struct PersonFieldCase {
    const char* field;
    int32_t& (*at)(Person&);
    int32_t written;
    int32_t expected;
};

// A commander (troop cap 800) with a stamina of 120, everything in range.
int AddClampSubject(TestWorld& world) {
    int h = world.AddHouse();
    int c = world.AddCastle(h);
    // The commander grade sets the troop cap of 800, and the stamina of 120 is the ceiling for
    // current stamina.
    int id = world.AddPerson(h, c, statusRetainer, {.grade = gradeCommander, .stamina = 120});
    // Troops and training start inside their ranges, so a call changes only the field under test.
    // Non-zero troops also keep the training from being dropped.
    persons[id].troops = 100;
    persons[id].training = 50;
    return id;
}

// Each case gets a new world and subject, so a clamp in one case cannot carry into the next.
TEST(RecordUpkeepPersonClamp, EveryBoundedFieldIsPulledToItsNearestBound) {
    const PersonFieldCase cases[] = {
        {PERSON_FIELD(leadership), 201, 200},
        {PERSON_FIELD(leadership), -5, -5},  // effective values have no floor
        {PERSON_FIELD(valor), 300, 200},
        {PERSON_FIELD(intellect), 201, 200},
        {PERSON_FIELD(politics), 201, 200},
        {PERSON_FIELD(martialArts), 201, 200},
        {PERSON_FIELD(aptitude[0]), 16, 15},
        {PERSON_FIELD(aptitude[4]), 16, 15},
        {PERSON_FIELD(stamina), 10000, 9999},
        {PERSON_FIELD(baseLeadership), 201, 200},
        {PERSON_FIELD(baseValor), 201, 200},
        {PERSON_FIELD(baseIntellect), 201, 200},
        {PERSON_FIELD(basePolitics), 201, 200},
        {PERSON_FIELD(baseMartialArts), 201, 200},
        {PERSON_FIELD(baseAptitude[2]), 20, 15},
        {PERSON_FIELD(baseStamina), 10000, 9999},
        {PERSON_FIELD(discontent), -1, 0},
        {PERSON_FIELD(discontent), 201, 200},
        {PERSON_FIELD(fame), -1, 0},
        {PERSON_FIELD(fame), 10001, 10000},
        {PERSON_FIELD(notoriety), 10001, 10000},
        {PERSON_FIELD(currentStamina), 121, 120},  // up to the person's own stamina
        {PERSON_FIELD(currentStamina), -3, 0},
        {PERSON_FIELD(troops), 801, 800},  // the commander's troop cap
        {PERSON_FIELD(troops), 800, 800},
        {PERSON_FIELD(training), 201, 200},
        {PERSON_FIELD(training), -1, 0},
        {PERSON_FIELD(horses), 10001, 10000},
        {PERSON_FIELD(guns), -1, 0},
        {PERSON_FIELD(actionPoints), 401, 400},
        {PERSON_FIELD(actionPoints), -1, 0},
        {PERSON_FIELD(gold), 50001, 50000},
        {PERSON_FIELD(provisions), -1, 0},
        {PERSON_FIELD(merit), 100000, 99999},
        {PERSON_FIELD(achievement), 100000, 99999},
        {PERSON_FIELD(influence), 10000, 9999},
        {PERSON_FIELD(fief), 100001, 100000},
        {PERSON_FIELD(martialMerit), 10001, 10000},
    };
    for (const PersonFieldCase& c : cases) {
        TestWorld world;
        int id = AddClampSubject(world);
        c.at(persons[id]) = c.written;
        ClampPersonValues(id);
        EXPECT_EQ(c.at(persons[id]), c.expected) << c.field << " written as " << c.written;
    }
}

// Every table the upkeep routines write, byte for byte.
template <typename Visit>
void ForEachUpkeptTable(Visit visit) {
    // UpkeptTables and UpkeptTablesAre both walk the tables in this order, so each table's offset
    // in the byte copy matches between the two.
    visit(&persons, sizeof persons);
    visit(&personSkills, sizeof personSkills);
    visit(&personItems, sizeof personItems);
    visit(&affinity, sizeof affinity);
    visit(&acquaintance, sizeof acquaintance);
    visit(&castles, sizeof castles);
    visit(&castleKnowledge, sizeof castleKnowledge);
    visit(&houses, sizeof houses);
    visit(&houseRelations, sizeof houseRelations);
    visit(&powerRelations, sizeof powerRelations);
    visit(&gameHeader, sizeof gameHeader);
}
// Concatenates the raw bytes of every upkept table into one buffer.
std::vector<char> UpkeptTables() {
    std::vector<char> bytes;
    ForEachUpkeptTable([&bytes](const void* table, size_t size) {
        bytes.insert(bytes.end(), static_cast<const char*>(table), static_cast<const char*>(table) + size);
    });
    return bytes;
}
// Compares each table with its span of the buffer taken by UpkeptTables. Once one table differs,
// later memcmp calls are skipped, but the offset still advances over them.
bool UpkeptTablesAre(const std::vector<char>& bytes) {
    size_t at = 0;
    bool same = true;
    ForEachUpkeptTable([&](const void* table, size_t size) {
        // Compares each table with its span of the buffer, skipping the comparison once a mismatch
        // is found.
        same = same && std::memcmp(table, bytes.data() + at, size) == 0;
        at += size;
    });
    return same;
}

// Each routine is called with ids at -1, at the table size and far past it. No upkept table may
// change for any of them. Routines that return a value must return 0.
TEST(RecordUpkeepIds, EveryRoutineLeavesAnIdOutsideItsTableAlone) {
    TestWorld world;
    int house = world.AddHouse();
    int castle = world.AddCastle(house);
    int head = world.AddPerson(house, castle, statusDaimyo);
    world.AddPerson(house, castle, statusRetainer, {.superior = head});
    world.SetPlayer(head);
    // Out of range where a routine that ran anyway would clamp them.
    houses[house].fame = 20000;
    powerRelations[house][1].friendship = 300;
    houseRelations[house][house].friendship = 300;
    affinity[head][head] = 300;
    // The other id of a pair names a real slot; the one under test does not.
    const struct {
        const char* routine;
        int slots;
        void (*call)(int id);
    } routines[] = {
        {"ClampPersonValues", kPersonSlots, [](int id) { ClampPersonValues(id); }},
        {"DeactivatePerson", kPersonSlots, [](int id) { DeactivatePerson(id); }},
        {"FixPersonStatus", kPersonSlots, [](int id) { FixPersonStatus(id); }},
        {"FixHomeCastle", kPersonSlots, [](int id) { FixHomeCastle(id); }},
        {"SyncPersonRelation, first", kPersonSlots, [](int id) { SyncPersonRelation(id, 1); }},
        {"SyncPersonRelation, second", kPersonSlots, [](int id) { SyncPersonRelation(1, id); }},
        {"ClampCastleValues", kCastleSlots, [](int id) { ClampCastleValues(id); }},
        {"GetCastleSoldierRoom", kCastleSlots, [](int id) { EXPECT_EQ(GetCastleSoldierRoom(id), 0); }},
        {"GetPlayerKnowledgeOfCastle", kCastleSlots, [](int id) { EXPECT_EQ(GetPlayerKnowledgeOfCastle(id), 0); }},
        {"FindNearestCorpsCastle", kCastleSlots, [](int id) { EXPECT_EQ(FindNearestCorpsCastle(id, 0), 0); }},
        {"ClampHouseFame", kHouseSlots, [](int id) { ClampHouseFame(id); }},
        {"ClampPowerRelation, house", kHouseSlots, [](int id) { ClampPowerRelation(id, 1); }},
        {"ClampPowerRelation, power", kPowerSlots, [](int id) { ClampPowerRelation(1, id); }},
        {"SyncHouseRelation, first", kHouseSlots, [](int id) { SyncHouseRelation(id, 1); }},
        {"SyncHouseRelation, second", kHouseSlots, [](int id) { SyncHouseRelation(1, id); }},
    };
    // Snapshot of every upkept table before any routine runs.
    const std::vector<char> before = UpkeptTables();
    for (const auto& r : routines) {
        SCOPED_TRACE(r.routine);
        // r.slots is one past the last valid id of that table.
        for (int id : {-1, r.slots, r.slots + 1000}) r.call(id);
        EXPECT_TRUE(UpkeptTablesAre(before));
    }
    // Called only after the byte checks, since for a valid id this routine writes castleKnowledge.
    // The head's own castle reads as known (1).
    EXPECT_EQ(GetPlayerKnowledgeOfCastle(castle), 1);
}

// The cap is looked up by grade, from gradeNone at index 0 to gradeHouseHead at index 6. The
// commander's 800 is the cap AddClampSubject relies on.
TEST(RecordUpkeepPersonClamp, TroopCapFollowsTheGrade) {
    const int32_t caps[] = {600, 600, 700, 800, 900, 1000, 1000};
    for (int grade = gradeNone; grade <= gradeHouseHead; ++grade) {
        TestWorld world;
        int id = AddClampSubject(world);
        persons[id].grade = grade;
        persons[id].troops = 5000;
        ClampPersonValues(id);
        EXPECT_EQ(persons[id].troops, caps[grade]) << "grade " << grade;
    }
}

// A person with no troops loses his training, except in the main states that belong to a running
// battle. The case table keeps it for enemyAttack, unitAction and state 19.
TEST(RecordUpkeepPersonClamp, TrainingOfNoSoldiersIsLostExceptWhileABattleRuns) {
    // uiState is global, so its main state is saved and restored around the cases.
    const int32_t savedState = uiState.mainState;
    const struct {
        int32_t mainState;
        int32_t training;
    } cases[] = {{GameState::strategyTurn, 0},
                 {GameState::nextTurn, 0},
                 {GameState::enemyAttack, 120},
                 {GameState::unitAction, 120},
                 {19, 120},
                 {GameState::playerDeathEnding, 0}};
    for (const auto& c : cases) {
        TestWorld world;
        int id = AddClampSubject(world);
        persons[id].troops = 0;
        persons[id].training = 120;
        uiState.mainState = c.mainState;
        ClampPersonValues(id);
        EXPECT_EQ(persons[id].training, c.training) << "main state " << c.mainState;
    }
    uiState.mainState = savedState;
}

// An id field holding a value outside its table becomes 0 or the matching "none" value. The
// highest valid id is kept as written.
TEST(RecordUpkeepPersonClamp, IdsOutsideTheirTablesBecomeNone) {
    const PersonFieldCase cases[] = {
        {PERSON_FIELD(house), kHouseSlots, 0},
        {PERSON_FIELD(house), -1, 0},
        {PERSON_FIELD(house), kHouseSlots - 1, kHouseSlots - 1},
        {PERSON_FIELD(location), kCastleSlots, 0},
        {PERSON_FIELD(homeCastle), -2, 0},
        {PERSON_FIELD(homeCastle), kLastCastle, kLastCastle},
        {PERSON_FIELD(birthplace), 5000, 0},
        {PERSON_FIELD(superior), kPersonSlots, 0},
        {PERSON_FIELD(superior), kPersonSlots - 1, kPersonSlots - 1},
        {PERSON_FIELD(dispatchingMaster), -7, 0},
        {PERSON_FIELD(father), kPersonSlots, 0},
        {PERSON_FIELD(mother), kPersonSlots, 0},
        {PERSON_FIELD(spouse), 99999, 0},
        {PERSON_FIELD(adoptiveParent), kPersonSlots, 0},
        {PERSON_FIELD(introductionTo), kPersonSlots, 0},
        {PERSON_FIELD(grudgeTarget), -1, 0},
        {PERSON_FIELD(formation), kFormationSlots, 0},
        {PERSON_FIELD(grade), gradeHouseHead + 1, gradeNone},  // indexes the troop caps
        {PERSON_FIELD(grade), -1, gradeNone},
        {PERSON_FIELD(duty), dutyIronShipMaking + 1, dutyNone},  // indexes the magistrate budgets
        {PERSON_FIELD(duty), dutyIronShipMaking, dutyIronShipMaking},
    };
    for (const PersonFieldCase& c : cases) {
        TestWorld world;
        int id = AddClampSubject(world);
        c.at(persons[id]) = c.written;
        ClampPersonValues(id);
        EXPECT_EQ(c.at(persons[id]), c.expected) << c.field << " written as " << c.written;
    }
}

// Skill and item ids outside their tables become 0. kSkillSlots and kItemSlots are rejected, while
// the ids just below kSkillIdEnd and kItemIdEnd stay. The check also reaches extraHeld and
// dropItem.
TEST(RecordUpkeepPersonClamp, SkillAndItemIdsOutsideTheirTablesBecomeNone) {
    TestWorld world;
    int id = AddClampSubject(world);
    personSkills[id].skill[0] = kSkillSlots;
    personSkills[id].skill[1] = kSkillIdEnd - 1;
    personSkills[id].tactic[4] = -1;
    personSkills[id].secretArt[3] = 1000;
    personItems[id].held[0] = kItemSlots;
    personItems[id].held[1] = kItemIdEnd - 1;
    personItems[id].extraHeld[2] = -4;
    personItems[id].dropItem = kItemSlots + 5;
    ClampPersonValues(id);
    EXPECT_EQ(personSkills[id].skill[0], 0);
    EXPECT_EQ(personSkills[id].skill[1], kSkillIdEnd - 1);
    EXPECT_EQ(personSkills[id].tactic[4], 0);
    EXPECT_EQ(personSkills[id].secretArt[3], 0);
    EXPECT_EQ(personItems[id].held[0], 0);
    EXPECT_EQ(personItems[id].held[1], kItemIdEnd - 1);
    EXPECT_EQ(personItems[id].extraHeld[2], 0);
    EXPECT_EQ(personItems[id].dropItem, 0);
}

struct CastleFieldCase {
    const char* field;
    int32_t& (*at)(Castle&);
    int32_t written;
    int32_t expected;
};

// Castle counterpart of the person clamp cases. A large castle is used so the troop cap is 16000.
TEST(RecordUpkeepCastleClamp, EveryBoundedFieldIsPulledToItsNearestBound) {
    const CastleFieldCase cases[] = {
        {CASTLE_FIELD(gold), 100000000, 99999999},
        {CASTLE_FIELD(gold), -1, 0},
        {CASTLE_FIELD(provisions), 100000000, 99999999},
        {CASTLE_FIELD(troops), -10, 0},
        {CASTLE_FIELD(troops), 16001, 16000},  // the cap of a large castle
        {CASTLE_FIELD(population), 100000000, 99999999},
        {CASTLE_FIELD(horses), -1, 0},
        {CASTLE_FIELD(guns), 100000000, 99999999},
        {CASTLE_FIELD(cannons), 1000, 999},
        {CASTLE_FIELD(warships), -1, 0},
        {CASTLE_FIELD(ironShips), 1000, 999},
        {CASTLE_FIELD(training), 151, 150},
        {CASTLE_FIELD(training), -1, 0},
        {CASTLE_FIELD(specialty), specialtyPasture, specialtyPasture},
        {CASTLE_FIELD(specialty), specialtyPasture + 1, specialtyNone},  // not pulled to 5
        {CASTLE_FIELD(specialty), -1, specialtyNone},
        {CASTLE_FIELD(publicOrder), 201, 200},
        {CASTLE_FIELD(popularSupport), -1, 0},
        {CASTLE_FIELD(riceStock), 10000000, 9999999},
        {CASTLE_FIELD(horseStock), 100000, 99999},
        {CASTLE_FIELD(gunStock), -1, 0},
        {CASTLE_FIELD(cannonStock), 100000, 99999},
        {CASTLE_FIELD(guard), 101, 100},
        {CASTLE_FIELD(intelligence), -1, 0},
        {CASTLE_FIELD(agriculture), -1, 0},
        {CASTLE_FIELD(commerce), 3000, 3000},
        {CASTLE_FIELD(defense), -1, 0},
        {CASTLE_FIELD(smithing), -1, 0},
        {CASTLE_FIELD(ranch), -1, 0},
    };
    for (const CastleFieldCase& c : cases) {
        TestWorld world;
        int id = world.AddCastle(world.AddHouse(), scaleLarge);
        // Troops start non-zero so the training cases are not caught by the rule that drops
        // training with the last soldier.
        castles[id].troops = 1000;
        castles[id].training = 80;
        c.at(castles[id]) = c.written;
        ClampCastleValues(id);
        EXPECT_EQ(c.at(castles[id]), c.expected) << c.field << " written as " << c.written;
    }
}

// Troops are clamped before the training rule is applied, so -50 becomes 0 and then the training
// of 90 is lost.
TEST(RecordUpkeepCastleClamp, GarrisonTrainingIsLostWithTheLastSoldier) {
    TestWorld world;
    int id = world.AddCastle(world.AddHouse());
    castles[id].troops = -50;
    castles[id].training = 90;
    ClampCastleValues(id);
    EXPECT_EQ(castles[id].troops, 0);
    EXPECT_EQ(castles[id].training, 0);
}

// The medium castle has room for 12000 development. Room is that cap minus agriculture: 12000 -
// 5000 gives 7000. At or past the cap the room is 0, and the budgets of the development duties are
// zeroed.
TEST(RecordUpkeepCastleClamp, OverdevelopedCastleHasNoRoomAndNoDevelopmentBudgets) {
    const struct {
        int32_t agriculture;
        int32_t room;
        int32_t developmentBudget;
    } cases[] = {{5000, 7000, 300}, {12000, 0, 0}, {20000, 0, 0}};
    for (const auto& c : cases) {
        TestWorld world;
        int id = world.AddCastle(world.AddHouse(), scaleMedium);  // room for 12000
        castles[id].agriculture = c.agriculture;
        for (int32_t& budget : castles[id].magistrateBudget) budget = 300;
        ClampCastleValues(id);
        EXPECT_EQ(castles[id].developmentRoom, c.room) << "agriculture " << c.agriculture;
        // magistrateBudget is indexed by duty minus 1, and the development duties run from
        // dutyAgriculture to dutyRanch.
        for (int duty = dutyAgriculture; duty <= dutyRanch; ++duty) {
            EXPECT_EQ(castles[id].magistrateBudget[duty - 1], c.developmentBudget) << "duty " << duty;
        }
        // Reclamation, guard and the workshops do not develop the castle.
        EXPECT_EQ(castles[id].magistrateBudget[dutyReclamation - 1], 300);
        EXPECT_EQ(castles[id].magistrateBudget[dutyIronShipMaking - 1], 300);
    }
}

// Castle ids that point outside their tables are cleared. The last valid person id is kept as a
// lord.
TEST(RecordUpkeepCastleClamp, IdsOutsideTheirTablesBecomeNone) {
    const CastleFieldCase cases[] = {
        {CASTLE_FIELD(house), kHouseSlots, 0},
        {CASTLE_FIELD(house), -1, 0},
        {CASTLE_FIELD(lord), kPersonSlots, 0},
        {CASTLE_FIELD(lord), kPersonSlots - 1, kPersonSlots - 1},
        {CASTLE_FIELD(corpsCommander), -3, 0},
    };
    for (const CastleFieldCase& c : cases) {
        TestWorld world;
        int id = world.AddCastle(world.AddHouse());
        c.at(castles[id]) = c.written;
        ClampCastleValues(id);
        EXPECT_EQ(c.at(castles[id]), c.expected) << c.field << " written as " << c.written;
    }
}

// Troop caps by scale: small 9000, medium 12000, large 16000, huge 20000. The room is the cap
// minus the garrison, so small with 5000 gives 4000. A garrison over the cap is cut down to it. An
// unknown scale has a cap of 0.
TEST(RecordUpkeepSoldierRoom, GarrisonIsCutToTheCapOfItsScale) {
    const struct {
        int32_t scale;
        int32_t troops;
        int room;
        int32_t troopsAfter;
    } cases[] = {
        {scaleSmall, 5000, 4000, 5000},   {scaleSmall, 9500, 0, 9000},
        {scaleMedium, 12000, 0, 12000},   {scaleMedium, 100, 11900, 100},
        {scaleLarge, 20000, 0, 16000},    {scaleHuge, 0, 20000, 0},
        {scaleHuge, 25000, 0, 20000},     {4, 100, 0, 0},
        {-1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TestWorld world;
        int id = world.AddCastle(world.AddHouse(), c.scale);
        castles[id].troops = c.troops;
        // GetCastleSoldierRoom also writes the cut garrison back to the castle, which is why the
        // troops are checked after the call.
        EXPECT_EQ(GetCastleSoldierRoom(id), c.room) << "scale " << c.scale << ", troops " << c.troops;
        EXPECT_EQ(castles[id].troops, c.troopsAfter) << "scale " << c.scale << ", troops " << c.troops;
    }
}

// House fame is held to 0..10000, with both bounds kept as written. One world is reused because
// each case overwrites the only field read.
TEST(RecordUpkeepHouseFame, IsHeldToItsRange) {
    const struct {
        int32_t written;
        int32_t expected;
    } cases[] = {{-1, 0}, {0, 0}, {5000, 5000}, {10000, 10000}, {10001, 10000}};
    TestWorld world;
    int h = world.AddHouse();
    for (const auto& c : cases) {
        houses[h].fame = c.written;
        ClampHouseFame(h);
        EXPECT_EQ(houses[h].fame, c.expected) << "written as " << c.written;
    }
}

// Friendship is held to 0..200 and contribution to 0..1000. Values inside the ranges are left
// alone.
TEST(RecordUpkeepPowerRelation, FriendshipAndContributionAreHeldToTheirRanges) {
    const struct {
        int32_t friendship, contribution;
        int32_t expectedFriendship, expectedContribution;
    } cases[] = {{-1, -1, 0, 0}, {201, 1001, 200, 1000}, {150, 700, 150, 700}};
    TestWorld world;
    const int house = 4, power = 9;
    for (const auto& c : cases) {
        powerRelations[house][power].friendship = c.friendship;
        powerRelations[house][power].contribution = c.contribution;
        ClampPowerRelation(house, power);
        EXPECT_EQ(powerRelations[house][power].friendship, c.expectedFriendship);
        EXPECT_EQ(powerRelations[house][power].contribution, c.expectedContribution);
    }
}

// SyncHouseRelation reads the first house's treaty and writes the mirrored treaty on the second
// house's side. A vassal on one side is a liege on the other. The written side is never changed.
TEST(RecordUpkeepMirror, TreatiesAreMirroredAsSeenFromTheOtherHouse) {
    const struct {
        int32_t written, mirrored;
    } cases[] = {{treatyNone, treatyNone},
                 {treatyAlliance, treatyAlliance},
                 {treatyVassal, treatyLiege},
                 {treatyLiege, treatyVassal},
                 {7, treatyAlliance}};  // unknown: the other side keeps what it had
    for (const auto& c : cases) {
        TestWorld world;
        houseRelations[2][6].treaty = c.written;
        // The other side starts as an alliance, so a side left alone shows up as treatyAlliance.
        houseRelations[6][2].treaty = treatyAlliance;
        SyncHouseRelation(2, 6);
        EXPECT_EQ(houseRelations[6][2].treaty, c.mirrored) << "treaty " << c.written;
        EXPECT_EQ(houseRelations[2][6].treaty, c.written);
    }
}

// Friendship 230 is clamped to 200 and copied to the other side, and the marriage flag is copied
// too. Debt is clamped only on the written side, from 12000 to 9999. The other side's 70 stays.
TEST(RecordUpkeepMirror, FriendshipAndMarriageAreCopiedButDebtStaysOneSided) {
    TestWorld world;
    houseRelations[2][6] = HouseRelation{treatyNone, 1, 230, 12000, 0, 0, {}};
    houseRelations[6][2] = HouseRelation{treatyNone, 0, 40, 70, 0, 0, {}};
    SyncHouseRelation(2, 6);
    EXPECT_EQ(houseRelations[2][6].friendship, 200);
    EXPECT_EQ(houseRelations[6][2].friendship, 200);
    EXPECT_EQ(houseRelations[6][2].married, 1);
    EXPECT_EQ(houseRelations[2][6].debt, 9999);
    EXPECT_EQ(houseRelations[6][2].debt, 70);
}

// Affinity is clamped to 0..200 and copied to the other side. Acquaintance is only ever raised on
// the other side: 1 copies over, but 0 leaves the other side as it was. The first side's
// acquaintance is never changed.
TEST(RecordUpkeepMirror, AffinityIsHeldAndCopiedAndHavingMetIsNeverForgotten) {
    const struct {
        int32_t affinity, metAB, metBA;
        int32_t expectedAffinity, expectedMetBA;
    } cases[] = {
        {230, 1, 0, 200, 1},
        {-5, 0, 1, 0, 1},  // a 0 written on one side does not clear the other
        {120, 0, 0, 120, 0},
    };
    for (const auto& c : cases) {
        TestWorld world;
        affinity[3][8] = c.affinity;
        affinity[8][3] = 50;
        acquaintance[3][8] = c.metAB;
        acquaintance[8][3] = c.metBA;
        SyncPersonRelation(3, 8);
        EXPECT_EQ(affinity[3][8], c.expectedAffinity);
        EXPECT_EQ(affinity[8][3], c.expectedAffinity);
        EXPECT_EQ(acquaintance[8][3], c.expectedMetBA);
        EXPECT_EQ(acquaintance[3][8], c.metAB);
    }
}

// Houses 1 to 8, each with one castle, house 5 with a second one.
void AddEightHouses(TestWorld& world) {
    // House h gets castle h with 1000*h total troops, so house 5's own castle carries 5000.
    for (int i = 1; i <= 8; ++i) {
        int h = world.AddHouse();
        int c = world.AddCastle(h);
        castles[c].totalTroops = 1000 * h;
    }
    // A ninth castle for house 5. It adds no troops, as the totals test expects 5000 for the
    // house.
    world.AddCastle(5);
}

// From the liege's side the other house is its vassal, and from the vassal's side the other house
// is its liege.
void MakeVassal(int liege, int vassal) {
    houseRelations[liege][vassal].treaty = treatyVassal;
    houseRelations[vassal][liege].treaty = treatyLiege;
}

// Each castle counts towards its house's castleCount and totalTroops. The recompute also zeroes
// officerCount. Persons are counted separately by CountPersonsPerHouse.
TEST(RecordUpkeepHouseTotals, CastlesAndTroopsAreSummedPerHouse) {
    TestWorld world;
    AddEightHouses(world);
    houses[5].officerCount = 40;
    RecomputeHouseTotals();
    EXPECT_EQ(houses[5].castleCount, 2);
    EXPECT_EQ(houses[5].totalTroops, 5000);
    EXPECT_EQ(houses[5].officerCount, 0);
    EXPECT_EQ(houses[2].castleCount, 1);
    EXPECT_EQ(houses[9].castleCount, 0);
}

// Pairs are visited in id order, and a liege adds its vassal's castleCount as it stands at that
// moment. First case: pair 3-5 runs before pair 8-3, so house 3 has 1+2=3 and house 8 gets 1+3=4.
// Second case: pair 1-5 runs before pair 5-3, so house 1 gets 1+2=3, while house 5 ends with
// 2+1=3.
TEST(RecordUpkeepHouseTotals, AVassalsVassalsCountOnlyWhenTheVassalHasTheLowerId) {
    {
        TestWorld world;
        AddEightHouses(world);
        MakeVassal(3, 5);
        MakeVassal(8, 3);
        RecomputeHouseTotals();
        EXPECT_EQ(houses[3].castleCount, 3);
        EXPECT_EQ(houses[8].castleCount, 4);
    }
    {
        TestWorld world;
        AddEightHouses(world);
        MakeVassal(5, 3);
        MakeVassal(1, 5);
        RecomputeHouseTotals();
        EXPECT_EQ(houses[5].castleCount, 3);
        EXPECT_EQ(houses[1].castleCount, 3);  // house 5 had not yet added house 3
    }
}

// When the two sides of a pair disagree, the side of the lower-id house is copied over the other.
// House 7 ends as an ally with friendship 20, so no castles are passed up to it.
TEST(RecordUpkeepHouseTotals, APairWhoseSidesDisagreeEndsWithTheLowerHousesSide) {
    TestWorld world;
    AddEightHouses(world);
    houseRelations[2][7].treaty = treatyAlliance;
    houseRelations[7][2].treaty = treatyVassal;
    houseRelations[7][2].friendship = 150;
    houseRelations[2][7].friendship = 20;
    RecomputeHouseTotals();
    EXPECT_EQ(houseRelations[7][2].treaty, treatyAlliance);
    EXPECT_EQ(houseRelations[7][2].friendship, 20);
    EXPECT_EQ(houses[7].castleCount, 1);
}

// Treaties read from a file come out as the rules keep them: one liege for a
// house, the first by id; no circle of vassalage, the lowest house of one
// leaving its liege; no house its own vassal.
TEST(RecordUpkeepHouseTotals, VassalageReadFromAFileGivesAHouseOneLiegeAndNoCircle) {
    TestWorld world;
    AddEightHouses(world);
    MakeVassal(4, 5);
    MakeVassal(2, 5);
    MakeVassal(1, 3);
    MakeVassal(3, 6);
    MakeVassal(6, 1);
    houseRelations[7][7].treaty = treatyLiege;
    houseRelations[8][2].treaty = treatyLiege;  // 2's side says nothing: the lower house's side holds
    ClampLoadedWorld();

    // House 5 keeps only its lowest-id liege, house 2. House 4's claim is removed from both sides.
    EXPECT_EQ(houseRelations[5][2].treaty, treatyLiege);
    EXPECT_EQ(houseRelations[2][5].treaty, treatyVassal);
    EXPECT_EQ(houseRelations[5][4].treaty, treatyNone);
    EXPECT_EQ(houseRelations[4][5].treaty, treatyNone);
    // In the circle 1→3→6→1, house 1 is the lowest and leaves its liege, house 6. The other links
    // of the circle stay.
    EXPECT_EQ(houseRelations[1][6].treaty, treatyNone);
    EXPECT_EQ(houseRelations[6][1].treaty, treatyNone);
    EXPECT_EQ(houseRelations[1][3].treaty, treatyVassal);
    EXPECT_EQ(houseRelations[3][6].treaty, treatyVassal);
    EXPECT_EQ(houseRelations[7][7].treaty, treatyNone);
    EXPECT_EQ(houseRelations[8][2].treaty, treatyNone);
    // Totals after the cleanup: house 2 gets 1+2 and house 1 gets 1+1, because pair 1-3 runs
    // before house 3 has added house 6.
    RecomputeHouseTotals();
    EXPECT_EQ(houses[2].castleCount, 3) << "its own castle and the two of house 5";
    EXPECT_EQ(houses[1].castleCount, 2) << "house 3 had not yet added house 6";
}

// Every house's words saying it is the vassal of every other stack, in id
// order, every house under each one above it: the totals grew past any
// count of castles until the sum overflowed.
TEST(RecordUpkeepHouseTotals, EveryHouseTheVassalOfEveryOtherLoadsWithSaneTotals) {
    // Forty houses, each with one castle. Every other slot's treaty words also say liege.
    TestWorld world;
    const int kHouses = 40;
    for (int i = 0; i < kHouses; ++i) world.AddCastle(world.AddHouse());
    for (int a = 1; a <= kLastHouse; ++a) {
        for (int b = 1; b <= kLastHouse; ++b) houseRelations[a][b].treaty = treatyLiege;
    }
    ClampLoadedWorld();
    RecomputeHouseTotals();
    int total = 0;
    for (int h = 1; h <= kLastHouse; ++h) {
        EXPECT_GE(houses[h].castleCount, 0) << h;
        EXPECT_LE(houses[h].castleCount, kHouses) << h;
        total += houses[h].castleCount;
    }
    // If no castle is counted twice along a chain, the sum cannot pass 40×40.
    EXPECT_LE(total, kHouses * kHouses);
}

// The totals as the rule words them: every pair of the 399 mirrored, in id order.
void RecomputeTotalsOverEveryPair() {
    // Reference pass: zero the totals, add each castle to its house, then mirror every house pair
    // in id order. Each liege adds its vassal's count as it stands at that moment.
    for (int h = 1; h <= kLastHouse; ++h) {
        houses[h].officerCount = houses[h].totalTroops = houses[h].castleCount = 0;
    }
    for (int c = 1; c <= kLastCastle; ++c) {
        // Castles with no house add to no total.
        if (castles[c].house <= 0) continue;
        houses[castles[c].house].totalTroops += castles[c].totalTroops;
        houses[castles[c].house].castleCount += 1;
    }
    for (int a = 1; a <= kLastHouse; ++a) {
        for (int b = 1; b <= kLastHouse; ++b) {
            // The pair is mirrored first, so the treaty read on the next line is the one after
            // mirroring.
            SyncHouseRelation(a, b);
            if (houseRelations[a][b].treaty == treatyVassal) houses[a].castleCount += houses[b].castleCount;
        }
    }
}

// Runs the pass over every pair on a copy of the world as it stands, keeping
// its houses and relations, then the totals' own pass on the world itself.
void RecomputeBothWays(House (&everyPairHouses)[kHouseSlots],
                       HouseRelation (&everyPairRelations)[kHouseSlots][kHouseSlots]) {
    // Holding space for the world as it stood before the reference pass.
    static House startHouses[kHouseSlots];
    static HouseRelation startRelations[kHouseSlots][kHouseSlots];
    std::memcpy(startHouses, houses, sizeof houses);
    std::memcpy(startRelations, houseRelations, sizeof houseRelations);
    // The reference pass writes into the global tables, so its result is copied out and the
    // starting world is put back before the real pass runs.
    RecomputeTotalsOverEveryPair();
    std::memcpy(everyPairHouses, houses, sizeof houses);
    std::memcpy(everyPairRelations, houseRelations, sizeof houseRelations);
    std::memcpy(houses, startHouses, sizeof houses);
    std::memcpy(houseRelations, startRelations, sizeof houseRelations);
    // The routine under test runs on the restored world, so both passes start from the same state.
    RecomputeHouseTotals();
}

// The totals mirror the relations of the houses in being only. A slot that
// holds no house has its relations cleared both ways when its house ends,
// and a slot never used holds none, so mirroring every pair of the 399, in
// id order, gives the same relations and totals.
TEST(RecordUpkeepHouseTotals, MirroringOnlyTheHousesInBeingEndsAsMirroringEveryPair) {
    TestWorld world;
    AddEightHouses(world);
    // House 4 has ended: its castle went to no house, its relations cleared.
    houseRelations[4][6].treaty = treatyAlliance;
    houseRelations[6][4].treaty = treatyAlliance;
    castles[4].house = 0;
    // Clearing house 4 removes its alliance with house 6 on both sides, so no slot without a house
    // keeps any relation.
    ClearHouseRecord(4);
    // Sides that disagree, values out of range, a chain of vassals.
    houseRelations[2][7].treaty = treatyAlliance;
    houseRelations[7][2].treaty = treatyVassal;
    houseRelations[7][2].friendship = 150;
    houseRelations[2][7].friendship = 230;
    houseRelations[8][1].married = 1;
    houseRelations[3][6].debt = 12000;
    MakeVassal(3, 5);
    MakeVassal(8, 3);

    static House everyPairHouses[kHouseSlots];
    static HouseRelation everyPairRelations[kHouseSlots][kHouseSlots];
    RecomputeBothWays(everyPairHouses, everyPairRelations);

    EXPECT_EQ(std::memcmp(everyPairHouses, houses, sizeof houses), 0);
    EXPECT_EQ(std::memcmp(everyPairRelations, houseRelations, sizeof houseRelations), 0);
    // House 3 takes house 5's two castles (3 in all), and house 8 then takes house 3's three (4 in
    // all).
    EXPECT_EQ(houses[8].castleCount, 4);
    // 230 is clamped to 200 and copied to house 7's side.
    EXPECT_EQ(houseRelations[2][7].friendship, 200);
}

// A file may leave words in a slot that holds no house. Loading mirrors
// every pair, so the totals' pass finds them agreeing as every pair's would;
// but a slot holding no house that the words make a liege counts no castles,
// where the pass over every pair would credit it with its vassal's.
TEST(RecordUpkeepHouseTotals, ASlotHoldingNoHouseCountsNoCastlesOfAVassalAFileGaveIt) {
    // Slot 20 has no head but is given relations with houses 2 to 5 and 21.
    TestWorld world;
    AddEightHouses(world);
    const int empty = 20;
    ASSERT_EQ(houses[empty].head, 0);
    MakeVassal(empty, 2);
    houseRelations[empty][3].friendship = 120;
    houseRelations[3][empty].friendship = 40;
    houseRelations[empty][4].married = 1;
    houseRelations[5][empty].debt = 12000;
    houseRelations[empty][empty + 1].friendship = 90;
    // Loading mirrors and clamps every pair, including the ones that involve the empty slot.
    ClampLoadedWorld();

    static House everyPairHouses[kHouseSlots];
    static HouseRelation everyPairRelations[kHouseSlots][kHouseSlots];
    RecomputeBothWays(everyPairHouses, everyPairRelations);
    // The reference pass credits the empty slot with its vassal house 2's castle.
    EXPECT_EQ(everyPairHouses[empty].castleCount, 1) << "every pair: house 2's castle";

    EXPECT_EQ(std::memcmp(everyPairRelations, houseRelations, sizeof houseRelations), 0);
    EXPECT_EQ(houses[empty].castleCount, 0);
    // Zeroed so the remaining bytes can be compared with the totals' own pass.
    everyPairHouses[empty].castleCount = 0;
    EXPECT_EQ(std::memcmp(everyPairHouses, houses, sizeof houses), 0) << "the rest as every pair's";
    EXPECT_EQ(houseRelations[empty][3].friendship, 40) << "the lower house's side";
    EXPECT_EQ(houseRelations[3][empty].friendship, 40);
}

// officerCount counts every person whose house field names the house, whether dead, a child or
// active. The masterless person of house 0 is not counted. RecomputeHouseTotals zeroes the count,
// so CountPersonsPerHouse must run after it.
TEST(RecordUpkeepHouseTotals, MembersAreCountedWhateverTheirState) {
    TestWorld world;
    int h = world.AddHouse();
    int c = world.AddCastle(h);
    world.AddPerson(h, c, statusDaimyo);
    persons[world.AddPerson(h, c, statusRetainer)].state = personDead;
    persons[world.AddPerson(h, c, statusRetainer)].state = personChild;
    world.AddPerson(0, c, statusMasterless);
    RecomputeHouseTotals();
    CountPersonsPerHouse();
    EXPECT_EQ(houses[h].officerCount, 3);
}

// Active persons are counted in the castle they stand in, whatever their house. Masterless persons
// go into roninCount. totalTroops is the garrison plus the counted persons' troops: 1000+300+200
// gives 1500. The dead retainer's 500 is left out, and the old officerCount of 9 is replaced.
TEST(RecordUpkeepCastlePersonnel, ActivePersonsAreCountedWhereTheyStand) {
    TestWorld world;
    int ours = world.AddHouse();
    int theirs = world.AddHouse();
    int castle = world.AddCastle(ours);
    int other = world.AddCastle(theirs);
    castles[castle].troops = 1000;
    castles[castle].officerCount = 9;
    persons[world.AddPerson(ours, castle, statusCastleLord)].troops = 300;
    persons[world.AddPerson(theirs, castle, statusRetainer)].troops = 200;  // an envoy
    world.AddPerson(0, castle, statusMasterless);
    world.AddPerson(0, castle, statusMasterless);
    int dead = world.AddPerson(ours, castle, statusRetainer);
    persons[dead].state = personDead;
    persons[dead].troops = 500;
    persons[world.AddPerson(ours, other, statusRetainer)].troops = 400;
    RecountCastlePersonnel();
    EXPECT_EQ(castles[castle].officerCount, 2);
    EXPECT_EQ(castles[castle].roninCount, 2);
    EXPECT_EQ(castles[castle].totalTroops, 1500);
    EXPECT_EQ(castles[other].officerCount, 1);
    EXPECT_EQ(castles[other].totalTroops, 400);
}

// A castle keeps its lord if he stands in it or lives in it. It loses him only when both his
// location and his home are elsewhere.
TEST(RecordUpkeepCastleLords, ALordKeepsHisCastleWhileHeStandsOrLivesThere) {
    TestWorld world;
    int h = world.AddHouse();
    int home = world.AddCastle(h);
    int elsewhere = world.AddCastle(h);
    const struct {
        int location, homeCastle;
        bool keeps;
    } cases[] = {{home, home, true}, {elsewhere, home, true}, {home, elsewhere, true},
                 {elsewhere, elsewhere, false}};
    for (const auto& c : cases) {
        int lord = world.AddPerson(h, home, statusCastleLord);
        persons[lord].location = c.location;
        persons[lord].homeCastle = c.homeCastle;
        ValidateCastleLords();
        EXPECT_EQ(castles[home].lord, c.keeps ? lord : 0)
            << "standing in " << c.location << ", living in " << c.homeCastle;
    }
}

// Castle slot 0 is zeroed apart from its reserved80 block.
TEST(RecordUpkeepCastleLords, SlotZeroIsWipedButItsSpareWordsStay) {
    TestWorld world;
    castles[0].lord = 12;
    castles[0].gold = 500;
    castles[0].withdrawalAllowance = 30;
    castles[0].reserved80[0] = 77;
    ValidateCastleLords();
    EXPECT_EQ(castles[0].lord, 0);
    EXPECT_EQ(castles[0].gold, 0);
    EXPECT_EQ(castles[0].withdrawalAllowance, 0);
    EXPECT_EQ(castles[0].reserved80[0], 77);
}

TEST(RecordUpkeepCastleLords, ALordIdOutsideThePersonTableIsCleared) {
    TestWorld world;
    int c = world.AddCastle(world.AddHouse());
    castles[c].lord = kPersonSlots + 10;
    ValidateCastleLords();
    EXPECT_EQ(castles[c].lord, 0);
}

// Querying a castle marks the player's house as knowing its own castles and the castle where the
// acting person stands, at 1. Castles with no entry read 0. Stored levels such as kFullyKnown or 3
// are returned unchanged. Each answer is also written to castleKnowledge.
TEST(RecordUpkeepKnowledge, ThePlayersHouseLearnsItsOwnCastlesAndWhereItsActorStands) {
    TestWorld world;
    int ours = world.AddHouse();
    int theirs = world.AddHouse();
    int own = world.AddCastle(ours);
    int visited = world.AddCastle(theirs);
    int unknown = world.AddCastle(theirs);
    int revealed = world.AddCastle(theirs);
    int rumoured = world.AddCastle(theirs);
    world.SetPlayer(world.AddPerson(ours, own, statusDaimyo));
    uiState.actingPerson = world.AddPerson(ours, own, statusRetainer);
    persons[uiState.actingPerson].location = visited;
    castleKnowledge[ours][revealed] = kFullyKnown;
    castleKnowledge[ours][rumoured] = 3;
    const struct {
        int castle;
        int known;
    } cases[] = {{own, 1}, {visited, 1}, {unknown, 0}, {revealed, kFullyKnown}, {rumoured, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetPlayerKnowledgeOfCastle(c.castle), c.known) << "castle " << c.castle;
        EXPECT_EQ(castleKnowledge[ours][c.castle], c.known) << "castle " << c.castle;
    }
    // actingPerson is global, so it is reset after the test.
    uiState.actingPerson = 0;
}

// The search looks only at existing castles of the same house whose corps commander matches,
// excluding the start castle, and picks the nearest. On a tie the lower id wins; east was added
// before south. Commander 0 means castles outside any corps, so from origin direct is nearest. A
// corps with no other castle gives 0.
TEST(RecordUpkeepNearestCorpsCastle, IsTheNearestOtherExistingCastleOfTheHouseInThatCorps) {
    TestWorld world;
    int ours = world.AddHouse();
    int theirs = world.AddHouse();
    const int commander = 40, otherCommander = 41, nobody = 42;
    int origin = world.AddCastle(ours, scaleMedium, 10, 10);
    int east = world.AddCastle(ours, scaleMedium, 13, 10);   // 3 away
    int south = world.AddCastle(ours, scaleMedium, 10, 13);  // 3 away too: the lower id wins
    int ruin = world.AddCastle(ours, scaleMedium, 11, 10);   // nearest, but gone
    int foreign = world.AddCastle(theirs, scaleMedium, 10, 11);
    int direct = world.AddCastle(ours, scaleMedium, 12, 10);
    int far = world.AddCastle(ours, scaleMedium, 30, 30);
    castles[ruin].exists = 0;
    for (int c : {east, south, ruin, foreign}) world.AssignCorps(c, commander);
    world.AssignCorps(far, otherCommander);
    const struct {
        int from, commander, nearest;
    } cases[] = {
        {origin, commander, east},  {east, commander, south},   {origin, 0, direct},
        {direct, 0, origin},        {origin, otherCommander, far}, {origin, nobody, 0},
        {far, otherCommander, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindNearestCorpsCastle(c.from, c.commander), c.nearest)
            << "from " << c.from << ", corps of " << c.commander;
    }
}

// A house with its head in castle 1, a corps of castles 2 and 3 under a
// commander living in castle 2, a castle lord of castle 3 and retainers.
struct PostsWorld {
    // Members are initialised in declaration order, so the world exists before the house, castles
    // and persons are added to it.
    TestWorld world;
    int house = world.AddHouse();
    int seat = world.AddCastle(house, scaleLarge, 0, 0);
    int corpsSeat = world.AddCastle(house, scaleMedium, 10, 0);
    int outpost = world.AddCastle(house, scaleSmall, 14, 0);
    int head = world.AddPerson(house, seat, statusDaimyo);
    int commander = world.AddPerson(house, corpsSeat, statusCorpsCommander);
    int lord = world.AddPerson(house, outpost, statusCastleLord);
    int outpostRetainer = world.AddPerson(house, outpost, statusRetainer);
    int seatRetainer = world.AddPerson(house, seat, statusRetainer);

    // Both corps castles go to the commander, and the head's seat stays outside any corps.
    PostsWorld() {
        world.AssignCorps(corpsSeat, commander);
        world.AssignCorps(outpost, commander);
    }
};

// The head serves nobody, gets the house-head grade, and has merit and fief zeroed. Each other
// person gets as superior the nearest post above him: the commander serves the head, the outpost
// lord serves the commander, and retainers serve the lord of the castle they live in. Serving
// someone also marks the two as acquainted both ways.
TEST(RecordUpkeepPosts, EveryoneServesTheNextPostAbove) {
    PostsWorld w;
    persons[w.head].merit = 500;
    persons[w.head].fief = 900;
    RecomputePosts();
    EXPECT_EQ(persons[w.head].superior, 0);
    EXPECT_EQ(persons[w.head].grade, gradeHouseHead);
    EXPECT_EQ(persons[w.head].merit, 0);
    EXPECT_EQ(persons[w.head].fief, 0);
    EXPECT_EQ(persons[w.commander].superior, w.head);
    EXPECT_EQ(persons[w.lord].superior, w.commander);
    EXPECT_EQ(persons[w.outpostRetainer].superior, w.lord);
    EXPECT_EQ(persons[w.seatRetainer].superior, w.head);
    EXPECT_EQ(acquaintance[w.outpostRetainer][w.lord], 1);
    EXPECT_EQ(acquaintance[w.lord][w.outpostRetainer], 1);
}

// A person with a house but the masterless status becomes a retainer of the lord of his castle.
TEST(RecordUpkeepPosts, AMasterlessPersonWithAHouseBecomesARetainer) {
    PostsWorld w;
    int newcomer = w.world.AddPerson(w.house, w.outpost, statusMasterless);
    RecomputePosts();
    EXPECT_EQ(persons[newcomer].status, statusRetainer);
    EXPECT_EQ(persons[newcomer].superior, w.lord);
}

// A second castle lord of a castle that already has a lord is made a retainer under the lord who
// holds it.
TEST(RecordUpkeepPosts, ACastleLordWhoseCastleHasAnotherLordIsDemoted) {
    PostsWorld w;
    int rival = w.world.AddPerson(w.house, w.outpost, statusRetainer);
    persons[rival].status = statusCastleLord;
    RecomputePosts();
    EXPECT_EQ(persons[rival].status, statusRetainer);
    EXPECT_EQ(persons[rival].superior, w.lord);
    EXPECT_EQ(castles[w.outpost].lord, w.lord);
}

// FixPersonStatus alone points the lord at the head once his commander is dead. RecomputePosts
// then keeps that choice.
TEST(RecordUpkeepPosts, ACastleLordServingADeadCorpsCommanderTurnsToTheHead) {
    PostsWorld w;
    persons[w.commander].injury = injuryDead;
    persons[w.lord].superior = w.commander;
    FixPersonStatus(w.lord);
    EXPECT_EQ(persons[w.lord].superior, w.head);
    EXPECT_EQ(persons[w.lord].status, statusCastleLord);
    // And still after both passes of the posts.
    RecomputePosts();
    EXPECT_EQ(persons[w.lord].superior, w.head);
}

// If the lender has died or left his house, the lent retainer stays in the house and castle where
// he serves as a plain retainer. Only his lender is cleared.
TEST(RecordUpkeepPosts, AnOfficerLentByAMasterWhoDiedOrLostHisHouseStaysWhereHeServes) {
    for (const bool died : {true, false}) {
        SCOPED_TRACE(died ? "died" : "masterless");
        PostsWorld w;
        const int lender = w.world.AddPerson(w.house, w.seat, statusRetainer);
        persons[w.outpostRetainer].dispatchingMaster = lender;
        persons[lender].house = 0;
        persons[lender].status = statusMasterless;
        if (died) persons[lender].injury = injuryDead;
        RecomputePosts();
        EXPECT_EQ(persons[w.outpostRetainer].house, w.house);
        EXPECT_EQ(persons[w.outpostRetainer].status, statusRetainer);
        EXPECT_EQ(persons[w.outpostRetainer].dispatchingMaster, 0);
        EXPECT_EQ(persons[w.outpostRetainer].homeCastle, w.outpost);
    }
}

// A lender gone over to another house takes a plain retainer he lent out
// with him; a man holding a post keeps it, his castle and his house, and
// loses only his lender.
TEST(RecordUpkeepPosts, AManLentByAMasterGoneOverKeepsHisPostOrGoesWithHim) {
    struct Case {
        const char* who;
        int PostsWorld::*lent;
        bool player;
    };
    const Case cases[] = {
        {"a castle lord", &PostsWorld::lord, false},
        {"a castle lord who is the player", &PostsWorld::lord, true},
        {"a corps commander", &PostsWorld::commander, false},
        {"a plain retainer", &PostsWorld::outpostRetainer, false},
    };
    for (const Case& c : cases) {
        PostsWorld w;
        const int rival = w.world.AddHouse();
        const int rivalSeat = w.world.AddCastle(rival, scaleMedium, 500, 0);
        w.world.AddPerson(rival, rivalSeat, statusDaimyo);
        const int lender = w.world.AddPerson(w.house, w.seat, statusRetainer, {.superior = w.head});
        // The member pointer chooses which posts-world person is lent out in this case.
        const int lent = w.*c.lent;
        const Person& p = persons[lent];
        const int status = p.status, home = p.homeCastle;
        persons[lent].dispatchingMaster = lender;
        if (c.player) w.world.SetPlayer(lent);
        w.world.Depart(lender, TestWorld::departWentOver, rival, rivalSeat);
        RecomputePosts();
        // Statuses from castle lord upward count as posts, so this depends on the order of the
        // status values.
        const bool holdsPost = status >= statusCastleLord;
        EXPECT_EQ(p.dispatchingMaster, 0) << c.who;
        EXPECT_EQ(p.house, holdsPost ? w.house : rival) << c.who;
        EXPECT_EQ(p.status, status) << c.who;
        EXPECT_EQ(p.homeCastle, holdsPost ? home : rivalSeat) << c.who;
        if (holdsPost) {
            EXPECT_EQ(castles[home].lord, lent) << c.who;
        } else {
            EXPECT_EQ(p.superior, lender) << c.who;
        }
        ValidateCastleLords();
        // An empty string from the invariant check means no invariant is broken in the middle of a
        // turn.
        EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << c.who;
    }
}

// The head now lords the commander's castle, so the commander moves to the nearest other castle of
// his corps. The outpost at 14 is nearer than the one at 40. There he becomes lord, loses his
// duty, and the lord he replaced serves him as a retainer.
TEST(RecordUpkeepPosts, ACommanderOutrankedInHisCastleTakesTheNearestCastleOfHisCorps) {
    PostsWorld w;
    int farOutpost = w.world.AddCastle(w.house, scaleSmall, 40, 0);
    w.world.AssignCorps(farOutpost, w.commander);
    // The head has moved into the commander's castle.
    persons[w.head].location = persons[w.head].homeCastle = w.corpsSeat;
    castles[w.corpsSeat].lord = w.head;
    persons[w.commander].duty = dutyCommerce;
    RecomputePosts();
    EXPECT_EQ(persons[w.commander].status, statusCorpsCommander);
    EXPECT_EQ(persons[w.commander].homeCastle, w.outpost);
    EXPECT_EQ(persons[w.commander].location, w.outpost);
    EXPECT_EQ(persons[w.commander].duty, dutyNone);
    EXPECT_EQ(castles[w.outpost].lord, w.commander);
    // The lord he displaced is a retainer now.
    EXPECT_EQ(persons[w.lord].status, statusRetainer);
    EXPECT_EQ(persons[w.lord].superior, w.commander);
}

// With the outpost taken out of his corps, the commander has no castle left to move to. He becomes
// a retainer where he lives.
TEST(RecordUpkeepPosts, ACommanderWithNoCastleOfHisCorpsLeftFallsToRetainer) {
    PostsWorld w;
    castles[w.outpost].corpsCommander = 0;
    persons[w.head].location = persons[w.head].homeCastle = w.corpsSeat;
    castles[w.corpsSeat].lord = w.head;
    RecomputePosts();
    EXPECT_EQ(persons[w.commander].status, statusRetainer);
    EXPECT_EQ(persons[w.commander].homeCastle, w.corpsSeat);
}

// Who holds which castle once the posts have settled, each from the posts
// world with one change.
TEST(RecordUpkeepPosts, PostHoldersSettleInTheCastlesTheirPostsGiveThem) {
    struct Case {
        const char* what;
        void (*arrange)(PostsWorld& w);
        void (*check)(const PostsWorld& w);
    };
    const Case cases[] = {
        {"a corps commander moving into a castle of his corps takes it from its castle lord",
         [](PostsWorld& w) {
             persons[w.commander].location = persons[w.commander].homeCastle = w.outpost;
             castles[w.corpsSeat].lord = 0;
         },
         [](const PostsWorld& w) {
             EXPECT_EQ(castles[w.outpost].lord, w.commander);
             EXPECT_EQ(persons[w.commander].status, statusCorpsCommander);
             EXPECT_EQ(persons[w.commander].superior, w.head);
             EXPECT_EQ(persons[w.lord].status, statusRetainer);
             EXPECT_EQ(persons[w.lord].superior, w.commander);
         }},
        {"the head moving into a castle of a corps takes it and rules it directly",
         [](PostsWorld& w) { persons[w.head].location = persons[w.head].homeCastle = w.outpost; },
         [](const PostsWorld& w) {
             EXPECT_EQ(castles[w.outpost].lord, w.head);
             EXPECT_EQ(castles[w.outpost].corpsCommander, 0);
             EXPECT_EQ(castles[w.corpsSeat].corpsCommander, w.commander);
             EXPECT_EQ(persons[w.lord].status, statusRetainer);
             EXPECT_EQ(persons[w.lord].superior, w.head);
             EXPECT_EQ(persons[w.outpostRetainer].superior, w.head);
         }},
        {"a castle lord given the command of his castle's corps becomes a corps commander",
         [](PostsWorld& w) { castles[w.outpost].corpsCommander = w.lord; },
         [](const PostsWorld& w) {
             EXPECT_EQ(persons[w.lord].status, statusCorpsCommander);
             EXPECT_EQ(persons[w.lord].superior, w.head);
             EXPECT_EQ(castles[w.outpost].lord, w.lord);
             EXPECT_EQ(persons[w.outpostRetainer].superior, w.lord);
         }},
        {"an officer lent out whose superior left the house goes to serve his master",
         [](PostsWorld& w) {
             int otherHouse = w.world.AddHouse();
             int otherCastle = w.world.AddCastle(otherHouse, scaleMedium, 50, 50);
             persons[w.seatRetainer].superior = w.world.AddPerson(otherHouse, otherCastle, statusDaimyo);
             persons[w.seatRetainer].dispatchingMaster = w.commander;
         },
         [](const PostsWorld& w) {
             EXPECT_EQ(persons[w.seatRetainer].house, w.house);
             EXPECT_EQ(persons[w.seatRetainer].superior, w.commander);
             EXPECT_EQ(persons[w.seatRetainer].dispatchingMaster, 0);
             EXPECT_EQ(persons[w.seatRetainer].homeCastle, w.corpsSeat);
             EXPECT_EQ(persons[w.seatRetainer].location, w.corpsSeat);
         }},
    };
    // Each case builds a new posts world, changes one thing, recomputes the posts and checks who
    // ended up where.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PostsWorld w;
        c.arrange(w);
        RecomputePosts();
        c.check(w);
    }
}

// A retainer whose superior belongs to another house takes that house and moves to live and stand
// at the superior's castle.
TEST(RecordUpkeepPosts, ARetainerFollowsHisSuperiorIntoAnotherHouse) {
    PostsWorld w;
    int otherHouse = w.world.AddHouse();
    int otherCastle = w.world.AddCastle(otherHouse, scaleMedium, 50, 50);
    int otherHead = w.world.AddPerson(otherHouse, otherCastle, statusDaimyo);
    persons[w.seatRetainer].superior = otherHead;
    RecomputePosts();
    EXPECT_EQ(persons[w.seatRetainer].house, otherHouse);
    EXPECT_EQ(persons[w.seatRetainer].homeCastle, otherCastle);
    EXPECT_EQ(persons[w.seatRetainer].location, otherCastle);
    EXPECT_EQ(persons[w.seatRetainer].superior, otherHead);
}

// A retainer who goes to live with his superior leaves his magistrate duty,
// and so does one who leaves his house after the man he serves or the lord
// who lent him out, whether into another house or out of every house; one
// who goes back to the lord of his own house who lent him out takes it with him.
TEST(RecordUpkeepPosts, ARetainerKeepsHisDutyUnlessHeGoesToLiveWithHisSuperiorOrLeavesHisHouse) {
    struct Case {
        const char* route;
        bool moves;
        bool leaves;  // his house
        int duty;
        void (*arrange)(PostsWorld& w);
    };
    const Case cases[] = {
        {"stays at home", false, false, dutyAgriculture, [](PostsWorld&) {}},
        {"goes to live with his superior", true, false, dutyNone,
         [](PostsWorld& w) { persons[w.seatRetainer].superior = w.lord; }},
        {"follows his superior into another house", true, true, dutyNone,
         [](PostsWorld& w) {
             int otherHouse = w.world.AddHouse();
             int otherCastle = w.world.AddCastle(otherHouse, scaleMedium, 50, 50);
             persons[w.seatRetainer].superior = w.world.AddPerson(otherHouse, otherCastle, statusDaimyo);
         }},
        {"follows a masterless superior out of his house, staying where he is", false, true, dutyNone,
         [](PostsWorld& w) {
             persons[w.seatRetainer].superior = w.world.AddPerson(0, w.seat, statusMasterless);
         }},
        {"goes over with the lord who lent him out, now of another house", true, true, dutyNone,
         [](PostsWorld& w) {
             int otherHouse = w.world.AddHouse();
             int otherCastle = w.world.AddCastle(otherHouse, scaleMedium, 50, 50);
             persons[w.seatRetainer].superior = w.head;
             persons[w.seatRetainer].dispatchingMaster =
                 w.world.AddPerson(otherHouse, otherCastle, statusDaimyo);
         }},
        {"serving nobody, goes to the lord of another house who lent him out", true, true, dutyNone,
         [](PostsWorld& w) {
             int otherHouse = w.world.AddHouse();
             int otherCastle = w.world.AddCastle(otherHouse, scaleMedium, 50, 50);
             persons[w.seatRetainer].superior = 0;
             persons[w.seatRetainer].dispatchingMaster =
                 w.world.AddPerson(otherHouse, otherCastle, statusDaimyo);
         }},
        {"goes to the lord who lent him out", true, false, dutyAgriculture,
         [](PostsWorld& w) {
             persons[w.seatRetainer].superior = w.head;
             persons[w.seatRetainer].dispatchingMaster = w.lord;
         }},
    };
    for (const Case& c : cases) {
        PostsWorld w;
        c.arrange(w);
        // The duty is set after the arrangement, so every route starts with the same agriculture
        // duty.
        persons[w.seatRetainer].duty = dutyAgriculture;
        RecomputePosts();
        // Moving is measured as the home castle no longer being the head's seat.
        EXPECT_EQ(persons[w.seatRetainer].homeCastle != w.seat, c.moves) << c.route;
        EXPECT_EQ(persons[w.seatRetainer].house != w.house, c.leaves) << c.route;
        EXPECT_EQ(persons[w.seatRetainer].duty, c.duty) << c.route;
    }
}

// A child with only a father recorded gets the father's spouse as his mother.
TEST(RecordUpkeepPosts, AChildNamingOnlyHisFatherGetsHisFathersWife) {
    PostsWorld w;
    int wife = w.world.AddPerson(w.house, w.seat, statusRetainer, {.sex = sexFemale});
    int child = w.world.AddPerson(w.house, w.seat, statusRetainer, {.birthYear = 1550});
    persons[w.head].spouse = wife;
    persons[child].father = w.head;
    RecomputePosts();
    EXPECT_EQ(persons[child].mother, wife);
}

// The player's staff officer and attendants are cleared when they are out of play or no longer
// serve the player at his castle. The lord serves the commander at the outpost, so he is dropped.
TEST(RecordUpkeepPosts, ThePlayersAidesAreDroppedWhenTheyNoLongerServeHimAtHisCastle) {
    PostsWorld w;
    w.world.SetPlayer(w.head);
    int staff = w.world.AddPerson(w.house, w.seat, statusRetainer, {.superior = w.head});
    int wounded = w.world.AddPerson(w.house, w.seat, statusRetainer, {.superior = w.head});
    persons[wounded].injury = injuryDead;
    gameHeader.staffOfficer = staff;
    gameHeader.attendant1 = wounded;
    gameHeader.attendant2 = w.lord;  // serves the commander, in another castle
    RecomputePosts();
    EXPECT_EQ(gameHeader.staffOfficer, staff);
    EXPECT_EQ(gameHeader.attendant1, 0);
    EXPECT_EQ(gameHeader.attendant2, 0);

    // Made lord of a castle of his own, the staff officer leaves the head's castle.
    castles[w.outpost].lord = staff;
    persons[staff].status = statusCastleLord;
    persons[staff].location = persons[staff].homeCastle = w.outpost;
    persons[w.lord].homeCastle = persons[w.lord].location = w.seat;
    persons[w.lord].status = statusRetainer;
    RecomputePosts();
    EXPECT_EQ(gameHeader.staffOfficer, 0);
}

// In the personal phase the acting person's home follows his superior to the outpost, but his
// location is left where he stands.
TEST(RecordUpkeepPosts, InThePersonalPhaseTheActingPersonStaysWhereHeIs) {
    PostsWorld w;
    uiState.actingPerson = w.seatRetainer;
    persons[w.seatRetainer].superior = w.lord;  // lives at the outpost's lord's side
    gameHeader.phase = phasePersonal;
    RecomputePosts();
    EXPECT_EQ(persons[w.seatRetainer].homeCastle, w.outpost);
    EXPECT_EQ(persons[w.seatRetainer].location, w.seat);
    // actingPerson is global, so it is reset after the test.
    uiState.actingPerson = 0;
}

// Across a change of house a person keeps his duty only where the castle he
// stands in was his old house's and went over to his new one in that change.
TEST(RecordUpkeepDutyAcrossChange, KeptOnlyWhereTheCastleWentOverWithTheMan) {
    enum Whither { staysPut, toTheNewHouse, toNoHouse };
    struct Case {
        const char* route;
        int fromHouse;       // 1 the old house, 0 none, 3 a third house
        int castleFrom;      // the house of the castle he stands in before: 1, 2 or 3
        bool castleGoesOver; // the castle passes to house 2
        Whither whither;
        int standsIn;        // 0: no castle, else the castle
        int duty;            // after
    };
    const Case cases[] = {
        {"his castle goes over with him", 1, 1, true, toTheNewHouse, 1, dutyGuard},
        {"he goes over, his castle stays", 1, 1, false, toTheNewHouse, 1, dutyNone},
        {"he stands in a castle the new house held already", 1, 2, false, toTheNewHouse, 1, dutyNone},
        {"he stands in a third house's castle that goes over too", 1, 3, true, toTheNewHouse, 1, dutyNone},
        {"he stands in no castle", 1, 1, true, toTheNewHouse, 0, dutyNone},
        {"he goes into no house, his castle with him", 1, 1, true, toNoHouse, 1, dutyNone},
        {"a masterless man joins with the castle he stands in", 0, 0, true, toTheNewHouse, 1, dutyNone},
        {"his castle goes over, he stays in his house", 1, 1, true, staysPut, 1, dutyGuard},
    };
    for (const Case& c : cases) {
        TestWorld world;
        // The three houses must get ids 1, 2 and 3, because the cases name houses by these
        // numbers.
        const int houseIds[] = {world.AddHouse(), world.AddHouse(), world.AddHouse()};
        ASSERT_EQ(houseIds[2], 3);
        // The castle is owned by the case's starting house, where 0 means no house.
        const int castle = world.AddCastle(c.castleFrom);
        const int man = world.AddPerson(c.fromHouse, castle, statusRetainer);
        persons[man].location = c.standsIn == 0 ? 0 : castle;
        persons[man].duty = dutyGuard;
        // The houses are recorded before any change, because the settle step compares against this
        // record.
        HousesBeforeChange before;
        NoteHousesBeforeChange(before);
        // The nameless officer's duty is checked afterwards to show the settle step leaves that
        // slot alone.
        const int32_t namelessDuty = persons[kNamelessPerson].duty = dutyCommerce;

        // Apply the change: the castle and then the man move to house 2, to no house, or stay.
        if (c.castleGoesOver) castles[castle].house = c.whither == toNoHouse ? 0 : 2;
        if (c.whither != staysPut) persons[man].house = c.whither == toNoHouse ? 0 : 2;
        SettleDutiesAcrossChange(before);

        EXPECT_EQ(persons[man].duty, c.duty) << c.route;
        EXPECT_EQ(persons[kNamelessPerson].duty, namelessDuty) << c.route << ": the nameless officer";
    }
}

}  // namespace
