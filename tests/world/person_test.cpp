/*
 * Pins the byte layout of the person records and tables, because each table is read and written as
 * one raw image. Also checks the id range that ids read from files are tested against. Sizes and
 * offsets are compared one case at a time, so a failure names the record or field that moved.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "world/person.h"

namespace person_test {

struct SizeCase {
    const char* what;
    size_t actual;
    size_t expected;
};

// Every person table is one raw image in master data, scenarios and saves.
TEST(PersonTables, RecordsAndTablesHaveTheirFileSizes) {
    // Every table size follows from 2002 slots: 816816 = 2002 × 408, 176176 = 2002 × 88, 96096 =
    // 2002 × 48. Each name table is 2002 × 32 bytes, and each pairwise table is 2002 × 2002 × 4
    // bytes.
    const SizeCase cases[] = {
        {"Person", sizeof(Person), 408},
        {"PersonSkills", sizeof(PersonSkills), 88},
        {"PersonItems", sizeof(PersonItems), 48},
        {"persons", sizeof persons, 816816},
        {"personSkills", sizeof personSkills, 176176},
        {"personItems", sizeof personItems, 96096},
        {"skillProgress", sizeof skillProgress, 2418416},
        {"familyNames", sizeof familyNames, 64064},
        {"givenNames", sizeof givenNames, 64064},
        {"fullNames", sizeof fullNames, 64064},
        {"affinity", sizeof affinity, 16032016},
        {"acquaintance", sizeof acquaintance, 16032016},
    };
    // c.what names the failing record or table, which the numbers alone would not.
    for (const SizeCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(PersonTables, KeyFieldsSitAtTheirFileOffsets) {
    // Offsets of chosen fields: adding, removing or resizing any field ahead of one of them shifts
    // it and fails here.
    const SizeCase cases[] = {
        {"Person.state", offsetof(Person, state), 4},
        {"Person.birthYear", offsetof(Person, birthYear), 28},
        {"Person.aptitude", offsetof(Person, aptitude), 52},
        {"Person.martialArts", offsetof(Person, martialArts), 72},
        {"Person.abilityExp", offsetof(Person, abilityExp), 92},
        {"Person.fidelity", offsetof(Person, fidelity), 148},
        {"Person.grade", offsetof(Person, grade), 188},
        {"Person.actionPoints", offsetof(Person, actionPoints), 224},
        {"Person.baseAptitude", offsetof(Person, baseAptitude), 248},
        {"Person.baseStamina", offsetof(Person, baseStamina), 272},
        {"Person.duty", offsetof(Person, duty), 288},
        {"Person.dispatchingMaster", offsetof(Person, dispatchingMaster), 316},
        {"Person.father", offsetof(Person, father), 328},
        {"Person.spouse", offsetof(Person, spouse), 336},
        {"Person.adoptiveParent", offsetof(Person, adoptiveParent), 348},
        {"Person.lifespanMode", offsetof(Person, lifespanMode), 352},
        {"Person.homeCastle", offsetof(Person, homeCastle), 376},
        {"Person.eliteFighter", offsetof(Person, eliteFighter), 384},
        {"Person.reserved100", offsetof(Person, reserved100), 400},
        {"PersonSkills.tactic", offsetof(PersonSkills, tactic), 24},
        {"PersonSkills.secretArt", offsetof(PersonSkills, secretArt), 44},
        {"PersonSkills.reserved20", offsetof(PersonSkills, reserved20), 80},
        {"PersonItems.extraHeld", offsetof(PersonItems, extraHeld), 20},
        {"PersonItems.dropItem", offsetof(PersonItems, dropItem), 36},
        {"PersonItems.reserved10", offsetof(PersonItems, reserved10), 40},
    };
    for (const SizeCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

// Valid ids run from 0 to kPersonSlots - 1, the placeholder included; -1 and kPersonSlots fall
// outside.
TEST(PersonTables, IdsFromFilesAreCheckedAgainstEverySlot) {
    EXPECT_TRUE(IsValidPersonId(0));
    EXPECT_TRUE(IsValidPersonId(kPlaceholderPerson));
    EXPECT_TRUE(IsValidPersonId(kPersonSlots - 1));
    EXPECT_FALSE(IsValidPersonId(kPersonSlots));
    EXPECT_FALSE(IsValidPersonId(-1));
}

}  // namespace person_test
