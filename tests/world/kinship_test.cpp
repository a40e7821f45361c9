/*
 * Checks the kinship codes that RebuildKinship derives from the process-wide persons table,
 * reading kinship[a][b] as what b is to a. Each test lays a small family into persons with Add,
 * usually through BuildFamily, then rebuilds and reads the codes. MirrorKinshipCode and
 * GetKinshipCloseness are also checked on their own. The first turns a code and the first person's
 * sex into the reverse code, and the second turns a code into a score. Persons and kinship outlive
 * a test, so the fixture wipes the rows and columns of the ids it uses before and after every
 * test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "world/kinship.h"
#include "world/person.h"

namespace {

// Ids of the family every test builds from; the tables are process-wide, so
// their rows and columns are cleared around each test.
const int kLastUsedId = 30;

// Ids start at 1, so 0, the default of every link Add takes, names no one in the family.
enum FamilyId {
    grandfather = 1,
    grandmother = 2,
    father = 3,
    aunt = 4,
    mother = 5,           // names no spouse: the rebuild must fill her side in
    mothersFather = 6,
    mothersBrother = 7,   // younger than her
    mothersSister = 8,    // older than her
    son = 9,
    daughter = 10,        // born the same year as son
    youngerSon = 11,
    adoptedSon = 12,      // adopted by father, three years after son
    halfSister = 13,      // father's daughter with no mother named
    greatGrandson = 14,   // son's son
    cousin = 15,          // aunt's daughter
    mothersGrandfather = 16,
    emptySlot = 17,       // birth year 0, though it names father
};

class KinshipTest : public ::testing::Test {
protected:
    void SetUp() override { ClearUsedRows(); }
    void TearDown() override { ClearUsedRows(); }

    // Zeroes the person records 0 to kLastUsedId and their whole kinship rows. It then zeroes the
    // same columns in every row up to kPersonSlots, so a code some other row holds toward a used
    // id is gone too; rows and columns past kLastUsedId are left as they are.
    static void ClearUsedRows() {
        for (int id = 0; id <= kLastUsedId; ++id) {
            std::memset(&persons[id], 0, sizeof persons[id]);
            std::memset(kinship[id], 0, sizeof kinship[id]);
        }
        for (int row = 0; row < kPersonSlots; ++row) {
            std::memset(kinship[row], 0, sizeof(int32_t) * (kLastUsedId + 1));
        }
    }

    // Writes only the state, sex, birth year and four links, leaving every other field as the slot
    // held it. With the defaults a person has no parents, no spouse and no adoptive parent.
    static void Add(int id, int sex, int born, int father = 0, int mother = 0, int spouse = 0,
                    int adoptiveParent = 0) {
        Person& p = persons[id];
        p.state = personActive;
        p.sex = sex;
        p.birthYear = born;
        p.father = father;
        p.mother = mother;
        p.spouse = spouse;
        p.adoptiveParent = adoptiveParent;
    }

    // Only father names mother as spouse, so the rebuild has to complete that marriage. emptySlot
    // gets birth year 0 while still naming father, so it is the slot the rebuild must skip. The
    // grandparents' side and mother's side meet only through father.
    static void BuildFamily() {
        Add(grandfather, sexMale, 1500, 0, 0, grandmother);
        Add(grandmother, sexFemale, 1502, 0, 0, grandfather);
        Add(father, sexMale, 1520, grandfather, grandmother, mother);
        Add(aunt, sexFemale, 1525, grandfather, grandmother);
        Add(mother, sexFemale, 1522, mothersFather);
        Add(mothersFather, sexMale, 1495, mothersGrandfather);
        Add(mothersBrother, sexMale, 1524, mothersFather);
        Add(mothersSister, sexFemale, 1518, mothersFather);
        Add(son, sexMale, 1545, father, mother);
        Add(daughter, sexFemale, 1545, father, mother);
        Add(youngerSon, sexMale, 1550, father, mother);
        Add(adoptedSon, sexMale, 1548, 0, 0, 0, father);
        Add(halfSister, sexFemale, 1552, father);
        Add(greatGrandson, sexMale, 1570, son);
        Add(cousin, sexFemale, 1550, 0, aunt);
        Add(mothersGrandfather, sexMale, 1470);
        Add(emptySlot, sexMale, 0, father);
        persons[emptySlot].birthYear = 0;
    }
};

struct PairCase {
    int a, b;  // kinship[a][b]: what b is to a
    int expected;
};

// Walks the built family: parents and children, siblings split by birth year and by adoption,
// grand- and great-grandparents, aunts and nephews, in-laws through father's marriage, and the
// pairs that get only kinRelative or kinNone. For example, son (1545) and youngerSon (1550) share
// both parents, so youngerSon is son's younger brother and son is youngerSon's elder brother. Son
// and daughter share 1545, so each is kinSameYearSibling to the other.
TEST_F(KinshipTest, AFamilyGetsItsCodes) {
    BuildFamily();
    RebuildKinship();
    const PairCase cases[] = {
        {son, father, kinFather},
        {son, mother, kinMother},
        {father, son, kinSon},
        {mother, daughter, kinDaughter},
        {son, daughter, kinSameYearSibling},
        {daughter, son, kinSameYearSibling},
        {son, youngerSon, kinYoungerBrother},
        {youngerSon, son, kinElderBrother},
        {youngerSon, daughter, kinElderSister},
        {son, halfSister, kinYoungerSister},
        {son, adoptedSon, kinYoungerBrotherInLaw},
        {adoptedSon, son, kinElderBrotherInLaw},
        {father, adoptedSon, kinSonInLaw},
        {adoptedSon, father, kinFatherInLaw},
        {son, grandfather, kinGrandfather},
        {son, grandmother, kinGrandmother},
        {grandfather, son, kinGrandson},
        {grandmother, daughter, kinGranddaughter},
        {father, greatGrandson, kinGrandson},
        {grandfather, greatGrandson, kinGreatGrandson},
        {greatGrandson, grandfather, kinGreatGrandfather},
        {son, aunt, kinAunt},
        {aunt, son, kinNephew},
        {aunt, daughter, kinNiece},
        {son, mothersSister, kinAunt},
        {mothersSister, son, kinNephew},
        {son, cousin, kinRelative},
        {father, mother, kinWife},
        {mother, father, kinHusband},
        {grandfather, grandmother, kinWife},
        {mother, grandfather, kinFatherInLaw},
        {mother, grandmother, kinMotherInLaw},
        {grandfather, mother, kinDaughterInLaw},
        {father, mothersFather, kinFatherInLaw},
        {mothersFather, father, kinSonInLaw},
        // A wife's siblings are elder or younger by their age against hers.
        {father, mothersBrother, kinYoungerBrotherInLaw},
        {mothersBrother, father, kinElderBrotherInLaw},
        {father, mothersSister, kinElderSisterInLaw},
        {mothersSister, father, kinYoungerBrotherInLaw},
        // A spouse's grandparents are grandparents, never grandparents-in-law.
        {father, mothersGrandfather, kinGrandfather},
        {mothersGrandfather, father, kinGrandson},
        // Her husband's daughter by no named mother is only a relative to her.
        {mother, halfSister, kinRelative},
        {son, emptySlot, kinNone},
        {emptySlot, son, kinNone},
    };
    // EXPECT_EQ keeps going after a mismatch, so one wrong pair still lets every other pair
    // report, each with its indices in the message.
    for (const PairCase& c : cases) {
        EXPECT_EQ(kinship[c.a][c.b], c.expected) << "kinship[" << c.a << "][" << c.b << "]";
    }
}

// Mother names no spouse but father names her; after the rebuild each record names the other.
TEST_F(KinshipTest, ASpouseLinkHeldOnOneSideIsMadeMutual) {
    BuildFamily();
    RebuildKinship();
    EXPECT_EQ(persons[mother].spouse, father);
    EXPECT_EQ(persons[father].spouse, mother);
}

// Both the stale diagonal code and a person who links to himself must end as kinNone on the
// diagonal. The check runs over every id up to 30, including those the family leaves empty.
TEST_F(KinshipTest, NobodyIsHisOwnRelative) {
    BuildFamily();
    kinship[son][son] = kinFather;  // left over from an earlier game
    // Id 20 is outside the enum; his self-links are the only links he has.
    Add(20, sexMale, 1530, 20, 0, 20);  // names himself as father and spouse
    RebuildKinship();
    for (int id = 1; id <= kLastUsedId; ++id) EXPECT_EQ(kinship[id][id], kinNone) << id;
}

// 20 names 21 as spouse, but 21 and 22 name each other. The rebuild must keep 20's word as read
// and give him no code toward 21 or toward her daughter 23. The husband and father codes come from
// the mutual pair alone.
TEST_F(KinshipTest, AMarriageElsewhereIsNotRewrittenFromOneSide) {
    Add(20, sexMale, 1530, 0, 0, 21);
    Add(21, sexFemale, 1532, 0, 0, 22);
    Add(22, sexMale, 1528, 0, 0, 21);
    Add(23, sexFemale, 1550, 22, 21);
    RebuildKinship();
    EXPECT_EQ(persons[20].spouse, 21);
    EXPECT_EQ(persons[21].spouse, 22);
    EXPECT_EQ(persons[22].spouse, 21);
    EXPECT_EQ(kinship[21][22], kinHusband);
    EXPECT_EQ(kinship[20][21], kinNone);
    EXPECT_EQ(kinship[20][23], kinNone);
    EXPECT_EQ(kinship[22][23], kinDaughter);
}

// emptySlot has birth year 0, so codes already written between it and father must survive the
// rebuild, neither recomputed nor cleared.
TEST_F(KinshipTest, EmptySlotsKeepTheirOldCodes) {
    BuildFamily();
    kinship[father][emptySlot] = kinRelative;
    kinship[emptySlot][father] = kinRelative;
    RebuildKinship();
    EXPECT_EQ(kinship[father][emptySlot], kinRelative);
    EXPECT_EQ(kinship[emptySlot][father], kinRelative);
}

// Links past either end of the person table (5000, -3, 99999, kPersonSlots) must make no kinship,
// even though 20 and 21 name the same father and mother. The out-of-range spouse word itself is
// not rewritten.
TEST_F(KinshipTest, LinksToNoSlotAreNoLinks) {
    BuildFamily();
    Add(20, sexMale, 1540, 5000, -3, 99999, kPersonSlots);
    Add(21, sexFemale, 1541, 5000, -3, 0, kPersonSlots);
    RebuildKinship();
    EXPECT_EQ(kinship[20][21], kinNone);
    EXPECT_EQ(kinship[20][son], kinNone);
    EXPECT_EQ(persons[20].spouse, 99999);
}

struct MirrorCase {
    int code;
    int sexOfA;
    int expected;  // kinship[b][a] after mirroring kinship[a][b] = code
};

// Person 1 is A and person 2 is B. Before each call kinship[2][1] is set to -1, so the check sees
// only what MirrorKinshipCode wrote. One-sided codes take A's sex: kinElderSister from a man
// mirrors to kinYoungerBrother. Husband and wife swap whatever A's sex. Symmetric codes such as
// kinCousin come back unchanged. The last call mirrors a person onto himself and must leave
// kinNone.
TEST_F(KinshipTest, MirrorGivesWhatAIsToB) {
    const MirrorCase cases[] = {
        {kinFather, sexMale, kinSon},
        {kinMother, sexFemale, kinDaughter},
        {kinElderSister, sexMale, kinYoungerBrother},
        {kinYoungerBrother, sexFemale, kinElderSister},
        {kinGrandmother, sexFemale, kinGranddaughter},
        {kinGrandson, sexMale, kinGrandfather},
        {kinFatherInLaw, sexMale, kinSonInLaw},
        {kinDaughterInLaw, sexFemale, kinMotherInLaw},
        {kinElderBrotherInLaw, sexFemale, kinYoungerSisterInLaw},
        {kinYoungerSisterInLaw, sexMale, kinElderBrotherInLaw},
        {kinUncle, sexFemale, kinNiece},
        {kinNephew, sexMale, kinUncle},
        {kinSon, sexFemale, kinMother},
        {kinHusband, sexFemale, kinWife},
        {kinHusband, sexMale, kinWife},
        {kinWife, sexMale, kinHusband},
        {kinGreatGrandfather, sexFemale, kinGreatGranddaughter},
        {kinGreatGrandson, sexMale, kinGreatGrandfather},
        {kinNone, sexMale, kinNone},
        {kinSameYearSibling, sexFemale, kinSameYearSibling},
        {kinRelative, sexMale, kinRelative},
        {kinSameYearSiblingInLaw, sexFemale, kinSameYearSiblingInLaw},
        {kinGrandfatherInLaw, sexMale, kinGrandfatherInLaw},
        {kinCousin, sexFemale, kinCousin},
    };
    Add(1, sexMale, 1540);
    Add(2, sexMale, 1540);
    for (const MirrorCase& c : cases) {
        persons[1].sex = c.sexOfA;
        kinship[1][2] = c.code;
        kinship[2][1] = -1;
        MirrorKinshipCode(1, 2);
        EXPECT_EQ(kinship[2][1], c.expected) << "code " << c.code << " sex " << c.sexOfA;
    }
    kinship[1][1] = kinNone;
    MirrorKinshipCode(1, 1);
    EXPECT_EQ(kinship[1][1], kinNone);
}

// Scores read from the rebuilt codes: 10 between parent and child, and 9 for a younger brother or
// a father-in-law. A grandfather or a younger brother-in-law scores 8, a same-year sibling or a
// daughter-in-law 7. A wife, aunt, great-grandson or plain relative scores 3, and no code at all
// scores 0.
TEST_F(KinshipTest, ClosenessFollowsTheCode) {
    BuildFamily();
    RebuildKinship();
    const PairCase cases[] = {
        {son, father, 10},
        {father, son, 10},
        {son, youngerSon, 9},
        {son, daughter, 7},
        {son, grandfather, 8},
        {mother, grandfather, 9},
        {grandfather, mother, 7},
        {father, mothersBrother, 8},
        {son, adoptedSon, 8},
        {father, mother, 3},
        {son, aunt, 3},
        {grandfather, greatGrandson, 3},
        {son, cousin, 3},
        {son, mothersFather, 8},
        {son, emptySlot, 0},
    };
    for (const PairCase& c : cases) {
        EXPECT_EQ(GetKinshipCloseness(c.a, c.b), c.expected) << c.a << " to " << c.b;
    }
    kinship[20][21] = 45;  // a code past the table is a distant relative
    EXPECT_EQ(GetKinshipCloseness(20, 21), 3);
    // A negative id scores 0.
    EXPECT_EQ(GetKinshipCloseness(-1, son), 0);
}

}  // namespace
