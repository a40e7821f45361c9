/*
 * Checks the routines that find a free slot in the world's record tables, and the ones that copy
 * or clear a person, house or castle record. Each test sets up a TestWorld, writes the global
 * tables directly, calls one routine and checks the result. Most tests check both the fields the
 * routine changes and the ones it must leave as written, above all the reserved words. The
 * free-slot finders report "nothing free" with 0, except the item finder, which uses -1. The copy
 * and clear tests also read the relation matrices from both sides of each pair.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/driver/test_world.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/person.h"
#include "world/record_slots.h"

namespace record_slots_test {

using testing_support::PersonTraits;
using testing_support::TestWorld;

// The placeholder the clear routines write into every name string; the tests compare against it
// with EXPECT_STREQ.
const char kDashes[] = "－－－－－";

// A unit is taken when its slot 0 status is on-field, routed or in-base. The finder returns the
// lowest unit id whose slot 0 is none of these.
TEST(RecordSlotsFree, BattleUnit) {
    TestWorld world;
    battleUnits[1].slot[0].status = slotOnField;
    battleUnits[2].slot[0].status = slotRouted;
    battleUnits[3].slot[1].status = slotOnField;  // only slot 0 says the unit is in use
    // Units 1 and 2 are taken through slot 0, so unit 3 is the first free one even though its slot
    // 1 is on the field.
    EXPECT_EQ(FindFreeBattleUnit(), 3);
    for (int u = 1; u <= kLastBattleUnit; ++u) battleUnits[u].slot[0].status = slotInBase;
    // Once every unit is in base, 0 means no free unit.
    EXPECT_EQ(FindFreeBattleUnit(), 0);
    battleUnits[kLastBattleUnit].slot[0].status = slotEmpty;
    // Freeing only the last unit shows the search runs up to and including kLastBattleUnit.
    EXPECT_EQ(FindFreeBattleUnit(), kLastBattleUnit);
}

// A house slot is taken when its head is non-zero. The search stops at kLastScenarioHouse, even
// when higher foundable slots are empty.
TEST(RecordSlotsFree, HouseNeverATemporaryOne) {
    TestWorld world;
    for (int h = 1; h <= 10; ++h) houses[h].head = h;
    // Heads in houses 1 to 10 leave 11 as the lowest empty slot.
    EXPECT_EQ(FindFreeHouseSlot(), 11);
    for (int h = 1; h <= kLastScenarioHouse; ++h) houses[h].head = h;
    EXPECT_EQ(FindFreeHouseSlot(), 0);  // the uprising and local-power houses from 350 stay theirs
    houses[kLastScenarioHouse].head = 0;
    // The last scenario house is still inside the search range.
    EXPECT_EQ(FindFreeHouseSlot(), kLastScenarioHouse);
    for (int h = 1; h <= kLastFoundableHouse; ++h) houses[h].head = h;
    // Filling up to kLastFoundableHouse still finds nothing, since the slots above
    // kLastScenarioHouse were already outside the search.
    EXPECT_EQ(FindFreeHouseSlot(), 0);
}

// The finder returns the index of the first zero among the five held slots of a person, -1 when
// all are filled, and -1 for a person id outside the table.
TEST(RecordSlotsFree, ItemSlot) {
    TestWorld world;
    personItems[5].held[0] = 3;
    personItems[5].held[1] = 4;
    personItems[5].held[3] = 6;
    // Slots 0, 1 and 3 are taken, so 2 is the first gap.
    EXPECT_EQ(FindFreeItemSlot(5), 2);
    personItems[5].held[2] = 7;
    // With slot 2 filled too, the search passes slot 3 and finds slot 4.
    EXPECT_EQ(FindFreeItemSlot(5), 4);
    personItems[5].held[4] = 8;
    personItems[5].extraHeld[0] = 0;  // the extra words are no carried slots
    EXPECT_EQ(FindFreeItemSlot(5), -1);
    // kPersonSlots is one past the person table, and the finder rejects it without reading.
    EXPECT_EQ(FindFreeItemSlot(kPersonSlots), -1);
}

// The generic range filled with active persons, so only what a test frees is free.
class FreePersonSlotTest : public ::testing::Test {
protected:
    // Every generic slot starts as an active person with a birth year, so no slot there counts as
    // never used or out of play.
    void SetUp() override {
        for (int i = kFirstGenericPerson; i <= kLastGenericPerson; ++i) {
            persons[i].birthYear = 1540;
            persons[i].state = personActive;
        }
    }
    // The end bound is exclusive, hence the +1 to include kLastGenericPerson.
    static int FindGeneric() { return FindFreePersonSlot(kFirstGenericPerson, kLastGenericPerson + 1); }

    TestWorld world;
};

// A never-used slot (birth year 0) wins over an out-of-play one, even though 1700 is above the
// dead 1600.
TEST_F(FreePersonSlotTest, NeverUsedSlotComesFirst) {
    persons[1600].state = personDead;
    persons[1700].birthYear = 0;
    EXPECT_EQ(FindGeneric(), 1700);
}

// A dead person whose kin row names someone still active is kept. One whose kin are all out of
// play can be reused.
TEST_F(FreePersonSlotTest, DeadWithActiveKinIsKeptDeadWithoutIsReused) {
    const int father = 1600;
    const int son = 1601;
    const int lonely = 1650;
    persons[father].state = personDead;
    kinship[father][son] = kinSon;
    kinship[son][father] = kinFather;
    persons[lonely].state = personDead;
    kinship[lonely][1700] = kinDaughter;  // a daughter who is dead too
    persons[1700].state = personDead;
    // 1600 is held by his active son 1601. 1650's only kin, 1700, is dead, so 1650 is the lowest
    // reusable slot.
    EXPECT_EQ(FindGeneric(), lonely);
    persons[son].state = personDead;
    // With the son dead too, nothing holds 1600, and it wins as the lowest id.
    EXPECT_EQ(FindGeneric(), father);
}

// An injury of injuryDead puts a person out of play even while his state is still active, and so
// does the absent state.
TEST_F(FreePersonSlotTest, OutOfPlayMeansDeadInjuredOrAbsent) {
    persons[1620].injury = injuryDead;
    EXPECT_EQ(FindGeneric(), 1620);
    persons[1610].state = personAbsent;
    // 1610 and 1620 are both out of play now, so the lower id comes back.
    EXPECT_EQ(FindGeneric(), 1610);
}

// A person in the child state is never treated as free, whatever his kin are.
TEST_F(FreePersonSlotTest, ALivingChildsSlotIsNeverReused) {
    const int child = 1600;
    persons[child].state = personChild;
    persons[1501].state = personActive;
    kinship[child][1501] = kinFather;
    // Every other generic slot is active, so 0 reports nothing free.
    EXPECT_EQ(FindGeneric(), 0);
    // Not even an orphan who has nobody left.
    kinship[child][1501] = kinNone;
    EXPECT_EQ(FindGeneric(), 0);
}

TEST_F(FreePersonSlotTest, RangeAndKinSearchStayWithinBounds) {
    // Temporary persons 1980..1998; kin only up to the end of the range counts.
    for (int i = kFirstTemporaryPerson; i <= kLastTemporaryPerson; ++i) {
        persons[i].birthYear = 1540;
        persons[i].state = personActive;
    }
    persons[1985].state = personDead;
    kinship[1985][kPlaceholderPerson] = kinSon;
    persons[kPlaceholderPerson].state = personActive;
    // 1985's only kin is the placeholder person, who lies at the exclusive end bound. That link is
    // ignored, so the dead 1985 is reused even though his son is active.
    EXPECT_EQ(FindFreePersonSlot(kFirstTemporaryPerson, kPlaceholderPerson), 1985);
    // Starting after 1985 leaves only active persons in the range.
    EXPECT_EQ(FindFreePersonSlot(1986, kPlaceholderPerson), 0);
    // Slot 0 is never handed out and the end never passes the table.
    persons[0].birthYear = 0;
    // The negative start is raised and slot 0 is skipped even with birth year 0, so a slot above 0
    // is found.
    EXPECT_NE(FindFreePersonSlot(-5, 3), 0);
    // A range that covers only slot 0 has nothing to give.
    EXPECT_EQ(FindFreePersonSlot(-5, 1), 0);
    // An end past the table is cut to kPersonSlots, so the last slot is still searched.
    EXPECT_EQ(FindFreePersonSlot(kPersonSlots - 1, kPersonSlots + 50), kPersonSlots - 1);
}

// Three retainers of one house and castle. Only the source has names, so the copy tests can see
// the names move.
class PersonRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        h_ = world_.AddHouse();
        c_ = world_.AddCastle(h_);
        source_ = world_.AddPerson(h_, c_, statusRetainer, {.familyName = "岩永", .givenName = "直重"});
        destination_ = world_.AddPerson(h_, c_, statusRetainer);
        other_ = world_.AddPerson(h_, c_, statusRetainer);
    }

    TestWorld world_;
    int h_ = 0;
    int c_ = 0;
    int source_ = 0;
    int destination_ = 0;
    int other_ = 0;
};

// The copy takes the Person record, skills, items and skill-progress row. It leaves three spare
// blocks as the destination had them: reserved100 in Person, reserved20 in skills and reserved10
// in items. reserved97, reserved16 and reserved8 are copied with the rest.
TEST_F(PersonRecordTest, CopyCarriesTheRecordAndKeepsTheSpareWords) {
    Person& s = persons[source_];
    s.fame = 1234;
    s.valor = 77;
    s.eliteFighter = 1;
    s.reserved97[2] = 9;
    s.reserved100[0] = 11;
    persons[destination_].reserved100[0] = 22;
    personSkills[source_].secretArt[4] = 5;
    personSkills[source_].reserved16[3] = 6;
    personSkills[source_].reserved20[1] = 7;
    personSkills[destination_].reserved20[1] = 8;
    personItems[source_].dropItem = 9;
    personItems[source_].reserved8 = 10;
    personItems[source_].reserved10[0] = 11;
    personItems[destination_].reserved10[0] = 12;
    skillProgress[source_][kSkillProgressColumns - 1] = 333;
    skillProgress[source_][0] = 1;

    CopyPersonRecord(destination_, source_);
    const Person& d = persons[destination_];
    EXPECT_STREQ(familyNames[destination_], "岩永");
    EXPECT_STREQ(givenNames[destination_], "直重");
    // The full name comes out as the family name followed directly by the given name.
    EXPECT_STREQ(fullNames[destination_], "岩永直重");
    EXPECT_EQ(d.fame, 1234);
    EXPECT_EQ(d.valor, 77);
    EXPECT_EQ(d.eliteFighter, 1);
    EXPECT_EQ(d.reserved97[2], 9);
    // 22 is the destination's own value. The source's 11 did not come across.
    EXPECT_EQ(d.reserved100[0], 22);
    EXPECT_EQ(personSkills[destination_].secretArt[4], 5);
    EXPECT_EQ(personSkills[destination_].reserved16[3], 6);
    EXPECT_EQ(personSkills[destination_].reserved20[1], 8);
    EXPECT_EQ(personItems[destination_].dropItem, 9);
    EXPECT_EQ(personItems[destination_].reserved8, 10);
    EXPECT_EQ(personItems[destination_].reserved10[0], 12);
    // The last column being copied shows that the whole skill-progress row moves.
    EXPECT_EQ(skillProgress[destination_][kSkillProgressColumns - 1], 333);
    EXPECT_EQ(skillProgress[destination_][0], 1);
    // The source keeps all of his.
    EXPECT_EQ(persons[source_].fame, 1234);
    EXPECT_STREQ(familyNames[source_], "岩永");
}

// The destination takes the source's row of affinity, acquaintance and kinship. The other persons'
// columns for the destination are made to match that row. The columns for the source stay as they
// were.
TEST_F(PersonRecordTest, CopyTakesTheRelationsAndOthersSeeTheNewcomerAlike) {
    affinity[source_][other_] = 140;
    affinity[other_][source_] = 140;
    acquaintance[source_][other_] = 1;
    acquaintance[other_][source_] = 1;
    kinship[source_][other_] = kinElderBrother;
    affinity[destination_][1999] = 77;  // the old occupant's feelings go
    affinity[1999][destination_] = 77;
    acquaintance[destination_][1998] = 1;
    acquaintance[1998][destination_] = 1;

    CopyPersonRecord(destination_, source_);
    EXPECT_EQ(affinity[destination_][other_], 140);
    EXPECT_EQ(affinity[other_][destination_], 140);
    EXPECT_EQ(acquaintance[destination_][other_], 1);
    EXPECT_EQ(acquaintance[other_][destination_], 1);
    EXPECT_EQ(kinship[destination_][other_], kinElderBrother);
    // The old 77 gives way to the source's view of 1999, the neutral 50, on both sides.
    EXPECT_EQ(affinity[destination_][1999], 50);
    EXPECT_EQ(affinity[1999][destination_], 50);
    EXPECT_EQ(acquaintance[destination_][1998], 0);
    EXPECT_EQ(acquaintance[1998][destination_], 0);
    // After the copy, affinity with the destination is symmetric for every person in the table.
    for (int k = 1; k < personLimit; ++k) {
        ASSERT_EQ(affinity[k][destination_], affinity[destination_][k]) << k;
    }
    // The others' view of the source is left as it was.
    EXPECT_EQ(affinity[other_][source_], 140);
}

// Clearing blanks the names, zeroes the record, skills, items and progress row, and removes the
// person from every other person's relations. reserved100, reserved20 and reserved10 keep their
// values.
TEST_F(PersonRecordTest, ClearEmptiesTheSlotAndEveryoneForgetsHim) {
    Person& s = persons[source_];
    s.reserved100[1] = 31;
    personSkills[source_].tactic[0] = 4;
    personSkills[source_].reserved16[0] = 4;
    personSkills[source_].reserved20[0] = 32;
    personItems[source_].held[2] = 9;
    personItems[source_].dropItem = 9;
    personItems[source_].reserved10[1] = 33;
    skillProgress[source_][100] = 450;
    affinity[source_][other_] = 150;
    affinity[other_][source_] = 150;
    acquaintance[source_][other_] = 1;
    acquaintance[other_][source_] = 1;
    kinship[source_][other_] = kinWife;
    kinship[other_][source_] = kinHusband;

    ClearPersonRecord(source_);
    EXPECT_STREQ(familyNames[source_], kDashes);
    EXPECT_STREQ(givenNames[source_], kDashes);
    EXPECT_STREQ(fullNames[source_], kDashes);
    EXPECT_EQ(s.birthYear, 0);
    EXPECT_EQ(s.state, 0);
    EXPECT_EQ(s.house, 0);
    EXPECT_EQ(s.valor, 0);
    EXPECT_EQ(s.reserved100[1], 31);
    EXPECT_EQ(personSkills[source_].tactic[0], 0);
    // Unlike reserved20, the skill block's reserved16 is cleared.
    EXPECT_EQ(personSkills[source_].reserved16[0], 0);
    EXPECT_EQ(personSkills[source_].reserved20[0], 32);
    EXPECT_EQ(personItems[source_].held[2], 0);
    EXPECT_EQ(personItems[source_].dropItem, 0);
    EXPECT_EQ(personItems[source_].reserved10[1], 33);
    EXPECT_EQ(skillProgress[source_][100], 0);
    // Affinity goes to 0, not to the neutral 50, on both sides.
    for (int k = 1; k < personLimit; ++k) {
        ASSERT_EQ(affinity[source_][k], 0) << k;
        ASSERT_EQ(affinity[k][source_], 0) << k;
    }
    EXPECT_EQ(acquaintance[other_][source_], 0);
    EXPECT_EQ(acquaintance[source_][other_], 0);
    EXPECT_EQ(kinship[source_][other_], 0);
    EXPECT_EQ(kinship[other_][source_], 0);
    // Nobody else's record or relations change.
    EXPECT_EQ(affinity[other_][destination_], 50);
    EXPECT_EQ(persons[other_].state, personActive);
}

// Clearing a house zeroes its record, including reserved23. It also zeroes every field of its
// relations in both directions except reserved6. Pairs between two other houses are untouched.
TEST(RecordSlotsHouse, ClearTheHouseAndItsTiesBothWays) {
    TestWorld world;
    const int gone = 7;
    houses[gone].head = 12;
    houses[gone].fame = 900;
    houses[gone].reserved23[8] = 4;
    std::strcpy(houseNames[gone], "葛城");
    // k covers slot 0, a middle house and kLastHouse, so both edges of the row and column are
    // checked.
    for (int k : {0, 3, kLastHouse}) {
        for (HouseRelation* r : {&houseRelations[gone][k], &houseRelations[k][gone]}) {
            *r = HouseRelation{treatyAlliance, 1, 150, 40, 2, 6, {8, 8, 8}};
        }
    }
    // A pair between two other houses, which must survive the clear.
    houseRelations[3][4] = HouseRelation{treatyVassal, 1, 120, 5, 1, 6, {}};

    ClearHouseRecord(gone);
    EXPECT_STREQ(houseNames[gone], kDashes);
    EXPECT_EQ(houses[gone].head, 0);
    EXPECT_EQ(houses[gone].fame, 0);
    EXPECT_EQ(houses[gone].reserved23[8], 0);
    for (int k : {0, 3, kLastHouse}) {
        for (const HouseRelation* r : {&houseRelations[gone][k], &houseRelations[k][gone]}) {
            EXPECT_EQ(r->treaty, 0) << k;
            EXPECT_EQ(r->married, 0) << k;
            EXPECT_EQ(r->friendship, 0) << k;
            EXPECT_EQ(r->debt, 0) << k;
            EXPECT_EQ(r->refusalCooldown, 0) << k;
            EXPECT_EQ(r->marriageMark, 0) << k;
            EXPECT_EQ(r->reserved6[0], 8) << k;
        }
    }
    EXPECT_EQ(houseRelations[3][4].treaty, treatyVassal);
    EXPECT_EQ(houseRelations[3][4].friendship, 120);
}

// Clearing a castle wipes its owner, lord, stores, troops, corps, policy and budgets, and sets
// incomeRate to 40. The land's fields keep their values.
TEST(RecordSlotsCastle, ClearKeepsTheLandAndSetsTheIncomeRate) {
    TestWorld world;
    int h = world.AddHouse();
    // Thirteen castles with distinct map coordinates, so castle 12 has neighbours on both sides
    // that must stay untouched.
    for (int k = 1; k <= 13; ++k) world.AddCastle(h, scaleLarge, 10 * k, 20 * k);
    const int taken = 12;
    Castle& c = castles[taken];
    c.lord = 30;
    c.gold = 5000;
    c.troops = 3000;
    c.corpsCommander = 31;
    c.policy = policyDefend;
    c.magistrateBudget[3] = 70;
    c.reserved38[1] = 5;
    c.troopQuality = qualityStrong;
    c.specialty = specialtySmithing;
    c.agriculture = 400;
    c.commerce = 500;
    c.defense = 600;
    c.smithing = 700;
    c.ranch = 800;
    c.developmentRoom = 900;
    c.ricePrice = 11;
    c.riceStock = 12;
    c.horsePrice = 13;
    c.horseStock = 14;
    c.gunPrice = 15;
    c.gunStock = 16;
    c.cannonPrice = 17;
    c.cannonStock = 18;
    c.siegeMap = 19;
    c.reserved80[0] = 20;
    // Snapshots of the castle and its higher neighbour, taken before the clear, to compare against
    // afterwards.
    const Castle before = c;
    const Castle neighbour = castles[taken + 1];

    ClearCastleRecord(taken);
    // The rate is set to 40, not cleared to 0.
    EXPECT_EQ(c.incomeRate, 40);
    EXPECT_EQ(c.house, 0);
    EXPECT_EQ(c.lord, 0);
    EXPECT_EQ(c.gold, 0);
    EXPECT_EQ(c.provisions, 0);
    EXPECT_EQ(c.troops, 0);
    EXPECT_EQ(c.corpsCommander, 0);
    EXPECT_EQ(c.policy, 0);
    EXPECT_EQ(c.magistrateBudget[3], 0);
    EXPECT_EQ(c.reserved38[1], 0);
    EXPECT_EQ(c.publicOrder, 0);
    // Everything the land keeps, compared word by word with what it was.
    const int32_t Castle::*kept[] = {
        &Castle::exists, &Castle::population, &Castle::troopQuality, &Castle::mapX, &Castle::mapY,
        &Castle::specialty, &Castle::scale, &Castle::agriculture, &Castle::commerce, &Castle::defense,
        &Castle::smithing, &Castle::ranch, &Castle::developmentRoom, &Castle::ricePrice, &Castle::riceStock,
        &Castle::horsePrice, &Castle::horseStock, &Castle::gunPrice, &Castle::gunStock, &Castle::cannonPrice,
        &Castle::cannonStock, &Castle::siegeMap,
    };
    // Each kept field is read through its member pointer and compared with the snapshot.
    for (auto field : kept) EXPECT_EQ(c.*field, before.*field);
    EXPECT_EQ(c.reserved80[0], 20);
    // The whole next record compares equal byte for byte, so the clear writes only inside its own
    // slot.
    EXPECT_EQ(std::memcmp(&castles[taken + 1], &neighbour, sizeof neighbour), 0);
    // Castle 11 still has its rate of 100, so the 40 lands only in the cleared castle.
    EXPECT_EQ(castles[taken - 1].incomeRate, 100);
}

}  // namespace record_slots_test
