/*
 * Tests how generic and temporary persons are made, working on the process-wide world tables. Each
 * test starts from a fresh TestWorld, skill and item tables the fixture empties and later
 * restores, and the game's generator seeded to 7. It then calls CreateGenericPerson,
 * CreateTemporaryPerson, the special set-ups or ClearTemporaryPersons, and checks the person,
 * skill, item, name and relation tables they leave. Repeated draws are checked against bounds wide
 * enough for their spread. One test replays a creation step by step to show the calls draw in the
 * same order and nothing is clamped after the skills.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "kit/kit.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/generic_person.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_slots.h"
#include "world/person_names.h"

namespace {

using testing_support::PersonTraits;
using testing_support::TestWorld;

// The built-in female given names; the tests expect each drawn woman's name to be one of these,
// never a name taken from a woman of the world.
const char* const kFemaleNames[50] = {
    "巴", "小町", "紗枝", "夏", "初音", "佳代", "桜", "耶", "静", "知佳",
    "春", "秋", "冬", "幸", "雪", "沙耶", "徳", "初", "初芽", "奈々",
    "由", "由良", "千代", "佳世", "加世", "彩", "綾", "絢", "文", "色",
    "律", "吟", "久", "芽衣", "京", "志津", "摩耶", "梅", "竹", "松",
    "鈴", "澪", "稟", "圭", "愛", "江", "悠", "国", "瑛", "珠",
};

// Skills the archetype step hands out whatever the skill table holds.
bool IsArchetypeSkill(int skill) {
    // Skill ids the archetype step may hand out even while the skill table is empty, so the slot
    // checks must let them through.
    for (int s : {5, 6, 4, 56, 57, 58, 8, 39, 11, 118, 14, 69}) {
        if (s == skill) return true;
    }
    return false;
}

bool IsBuiltInFemaleName(const char* name) {
    // strcmp compares bytes, so a match needs the name in the same encoding as the names the game
    // stores.
    for (const char* n : kFemaleNames) {
        if (std::strcmp(n, name) == 0) return true;
    }
    return false;
}

// The master data are process-wide and TestWorld leaves them alone: every
// test here starts with no skills and no items, and puts back what was there.
class GenericPersonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables are saved before being zeroed. The save arrays are static, so each SetUp
        // overwrites whatever the previous test left in them.
        std::memcpy(savedSkills_, skillDefs, sizeof skillDefs);
        std::memcpy(savedItems_, itemDefs, sizeof itemDefs);
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(itemDefs, 0, sizeof itemDefs);
        // A fixed seed makes each test's draws, and so its statistical bounds, repeat from run to
        // run.
        KitSrand(7);
    }
    void TearDown() override {
        // Restores the master tables whatever the test did to them, so later tests see the real
        // data.
        std::memcpy(skillDefs, savedSkills_, sizeof skillDefs);
        std::memcpy(itemDefs, savedItems_, sizeof itemDefs);
    }

    // Occupies every slot of [first, last] with a living person.
    static void FillWithLiving(int first, int last) {
        for (int i = first; i <= last; ++i) {
            // Being active with a birth year makes the slot count as taken.
            persons[i].state = personActive;
            persons[i].birthYear = 1530;
        }
    }

    // Skills first..last of the category, each easy to learn.
    static void DefineSkills(int first, int last, int category) {
        for (int s = first; s <= last; ++s) {
            // Setting effect1 to the id and difficulty to 1 makes the skill drawable; skill 211 in
            // a later test shows that a skill with no difficulty is never drawn.
            skillDefs[s].effect1 = s;
            skillDefs[s].category = category;
            skillDefs[s].difficulty = 1;
        }
    }

    // Base persons 1..1199, as dense as in a real world: every third one a
    // woman, the names taken in turn from the lists.
    template <size_t F, size_t M>
    static void PopulateBasePersons(const char* (&families)[F], const char* (&males)[M], const char* female) {
        // Slot 0 is left alone. With three families, person 4 gets families[1] and, being male,
        // males[4 % M]; persons 3, 6 and 9 are women named after female.
        for (int k = 1; k < 1200; ++k) {
            persons[k].birthYear = 1530;
            persons[k].sex = k % 3 == 0 ? sexFemale : sexMale;
            std::strcpy(familyNames[k], families[k % F]);
            std::strcpy(givenNames[k], k % 3 == 0 ? female : males[k % M]);
        }
    }

    // The fixture builds a fresh TestWorld for each test.
    TestWorld world_;

private:
    static SkillDef savedSkills_[kSkillSlots];
    static ItemDef savedItems_[kItemSlots];
};
SkillDef GenericPersonTest::savedSkills_[kSkillSlots];
ItemDef GenericPersonTest::savedItems_[kItemSlots];


TEST_F(GenericPersonTest, NamesComeFromThePersonsOfTheWorld) {
    int c = world_.AddCastle(0);
    const char* families[] = {"鷲尾", "葛城", "朝霧"};
    const char* males[] = {"定虎", "元春", "景房"};
    // A woman lends her given name to nobody.
    PopulateBasePersons(families, males, "綾姫");

    // Forty draws, each checked against the family and male lists the world was filled with.
    for (int round = 0; round < 40; ++round) {
        int p = CreateGenericPerson(0, c, 0, kGenericSlotKind, sexMale);
        ASSERT_GT(p, 0);
        std::string family = familyNames[p];
        EXPECT_TRUE(family == "鷲尾" || family == "葛城" || family == "朝霧") << family;

        // First character from one male, the rest from another (or the same).
        std::string given = givenNames[p];
        // Each character is two bytes in the encoding the names are stored in, so a two-character
        // name is four bytes and compare(0, 2, ...) takes its first character.
        ASSERT_EQ(given.size(), 4u) << given;
        bool headFound = false;
        bool tailFound = false;
        for (const char* m : males) {
            // The head must match the first character of some male name and the tail the second
            // character of some male name, not necessarily the same name.
            headFound |= given.compare(0, 2, m, 2) == 0;
            tailFound |= given.compare(2, 2, m + 2, 2) == 0;
        }
        EXPECT_TRUE(headFound && tailFound) << given;
        // The full name is the family name then the given name, with nothing between them.
        EXPECT_EQ(std::string(fullNames[p]), family + given);
    }
}

TEST_F(GenericPersonTest, AnEmptyWorldGivesTheFallbackNames) {
    // With no persons to borrow names from and no castle, the first generic slot gets the fallback
    // names and location 0.
    int p = CreateGenericPerson(0, 0, 0, kGenericSlotKind, sexMale);
    ASSERT_EQ(p, kFirstGenericPerson);
    EXPECT_STREQ(familyNames[p], "田中");
    EXPECT_STREQ(givenNames[p], "一郎");
    EXPECT_STREQ(fullNames[p], "田中一郎");
    EXPECT_EQ(persons[p].location, 0);  // no castle on the map
}

TEST_F(GenericPersonTest, AModelPassesOnHisFamilyNameAndAMaleKinsmanHisFirstCharacter) {
    int h = world_.AddHouse();
    int c = world_.AddCastle(h);
    int lord = world_.AddPerson(h, c, statusDaimyo, {.familyName = "真砂", .givenName = "元武"});
    // A masterless man of another family is in the world too, so a son with the lord's family name
    // shows it came from the model, not from a draw.
    world_.AddPerson(0, c, statusMasterless, {.familyName = "浦辺", .givenName = "武光"});

    int son = CreateGenericPerson(h, c, lord, kGenericSlotKind, sexMale);
    ASSERT_GT(son, 0);
    EXPECT_STREQ(familyNames[son], "真砂");
    // The first two bytes are the model's first character.
    EXPECT_EQ(std::string(givenNames[son]).substr(0, 2), "元");

    // A temporary-slot man keeps the family name but not the character.
    int lent = CreateGenericPerson(h, c, lord, kTemporarySlotKind, sexMale);
    // A temporary-slot person lands at or above kFirstTemporaryPerson.
    ASSERT_GE(lent, kFirstTemporaryPerson);
    EXPECT_STREQ(familyNames[lent], "真砂");
    int daughter = CreateGenericPerson(h, c, lord, kGenericSlotKind, sexFemale);
    EXPECT_STREQ(familyNames[daughter], "真砂");
    // The daughter keeps the family name, but her given name comes from the built-in list.
    EXPECT_TRUE(IsBuiltInFemaleName(givenNames[daughter])) << givenNames[daughter];
}


TEST_F(GenericPersonTest, SexIsTheGivenOneOrSevenInTenMenWhenDrawn) {
    int c = world_.AddCastle(0);
    const char* families[] = {"白浜"};
    const char* males[] = {"宗近"};
    PopulateBasePersons(families, males, "萩乃");

    // A sex passed in is kept as given.
    EXPECT_EQ(persons[CreateGenericPerson(0, c, 0, kGenericSlotKind, sexMale)].sex, sexMale);
    EXPECT_EQ(persons[CreateGenericPerson(0, c, 0, kGenericSlotKind, sexFemale)].sex, sexFemale);

    int men = 0;
    // 400 random-sex draws: seven men in ten would be 280, and the bounds 240..320 leave room for
    // the spread.
    for (int i = 0; i < 400; ++i) {
        int p = CreateGenericPerson(0, c, 0, kGenericSlotKind, kRandomSex);
        ASSERT_GT(p, 0);
        const Person& q = persons[p];
        if (q.sex == sexMale) {
            ++men;
            // With one male name in the world, every man is named after it.
            EXPECT_STREQ(givenNames[p], "宗近");
            // Men get even speech types and women odd ones.
            EXPECT_EQ(q.speechType % 2, 0);
        } else {
            // Never a name taken from a woman of the world.
            EXPECT_TRUE(IsBuiltInFemaleName(givenNames[p])) << givenNames[p];
            EXPECT_EQ(q.speechType % 2, 1);
            EXPECT_GE(q.baseStamina, 200 - 20);
        }
        if (i % 100 == 99) {
            // Make room again: the generic range holds 479.
            for (int s = kFirstGenericPerson; s <= kLastGenericPerson; ++s) persons[s].state = personDead;
        }
    }
    EXPECT_GT(men, 240);
    EXPECT_LT(men, 320);
}


TEST_F(GenericPersonTest, ANewGenericPersonIsActiveAndDrawnWhole) {
    int h = world_.AddHouse();
    int c = world_.AddCastle(h);
    // Someone in play towards whom each newcomer must start at affinity 50, both ways.
    int other = world_.AddPerson(h, c, statusDaimyo);
    int absent = world_.AddPerson(0, c, statusMasterless);
    // An absent person is left out: the newcomer's affinity towards him stays 0.
    persons[absent].state = personAbsent;

    for (int i = 0; i < 30; ++i) {
        int p = CreateGenericPerson(h, c, 0, kGenericSlotKind, kRandomSex);
        // Slots are taken in order from kFirstGenericPerson, so the thirtieth person goes to
        // kFirstGenericPerson + 29.
        ASSERT_EQ(p, kFirstGenericPerson + i);
        const Person& q = persons[p];
        EXPECT_EQ(q.state, personActive);
        EXPECT_EQ(q.gold, 300);
        EXPECT_EQ(q.generatedFlag, 1);
        EXPECT_EQ(q.house, h);
        EXPECT_EQ(q.location, c);
        EXPECT_EQ(q.homeCastle, c);
        EXPECT_EQ(q.birthplace, c);
        // Birth years are bounded in terms of 1560, and death comes 50 to 115 years after birth.
        EXPECT_GE(q.birthYear, 1560 - 30);
        EXPECT_LE(q.birthYear, 1560 - 16);
        EXPECT_GE(q.deathYear, q.birthYear + 50);
        EXPECT_LE(q.deathYear, q.birthYear + 115);
        EXPECT_GE(q.fidelity, 1);
        EXPECT_LE(q.fidelity, 10);
        EXPECT_GE(q.ambition, 1);
        EXPECT_LE(q.ambition, 10);
        // The archetype must be no later than strategist in the enumeration.
        EXPECT_LE(q.archetype, Archetype::strategist);
        EXPECT_LE(q.wish, 9);
        EXPECT_GE(q.formation, 1);
        EXPECT_LE(q.formation, 14);
        // No items: the effective values are the base ones.
        EXPECT_EQ(q.leadership, q.baseLeadership);
        EXPECT_EQ(q.martialArts, q.baseMartialArts);
        EXPECT_EQ(q.stamina, q.baseStamina);
        EXPECT_EQ(q.currentStamina, q.stamina);
        // Valor and martial arts go together.
        if (q.baseValor >= 60) { EXPECT_GE(q.baseMartialArts, 45); }
        for (int a = 0; a < kAptitudeCount; ++a) {
            EXPECT_GE(q.baseAptitude[a], 0);
            // Leadership of 60 or more lifts every aptitude to at least D.
            if (q.baseLeadership >= 60) { EXPECT_GE(q.baseAptitude[a], aptitudeD); }
        }
        // The daimyo in play gets 50 both ways, while the absent person's entry stays 0.
        EXPECT_EQ(affinity[p][other], 50);
        EXPECT_EQ(affinity[other][p], 50);
        EXPECT_EQ(affinity[p][absent], 0);
    }
}

// The nameless officer is a person like any other: when the world has him in
// play, a newcomer starts indifferent towards him too.
// The steps of a new generic person, one by one, with no clamp of their own
// after the skills: his values are held in range when his abilities are
// recomputed, before the skills and his house and castle are given.
int MakeGenericPersonStepByStep(int house, int castle, int model, int sex) {
    // The bound passed is kLastGenericPerson + 1, one past the range's last slot.
    const int person = FindFreePersonSlot(kFirstGenericPerson, kLastGenericPerson + 1);
    // Clearing the record first wipes whatever a dead person left in a reused slot.
    ClearPersonRecord(person);
    Person& p = persons[person];
    p.state = personActive;
    p.gold = 300;
    p.sex = sex;
    // These calls must draw in the same order as CreateGenericPerson, or the test's comparison of
    // the next KitRand fails even when the records match.
    if (model > 0) {
        // The model's family name is copied whole, kNameSize bytes, so no draw is made for it.
        std::memcpy(familyNames[person], familyNames[model], kNameSize);
    } else {
        PickRandomFamilyName(person);
    }
    PickRandomGivenName(person);
    // Only a man with a model takes the model's first character.
    if (model > 0 && sex == sexMale) GrantNameCharacter(person, model);
    ComposePersonFullName(person);
    // Attributes come before skills, in the order the test compares draw by draw against
    // CreateGenericPerson.
    RandomizePersonAttributes(person, model);
    GiveGeneratedPersonSkills(person, model);
    // House and castle are set last, after every draw.
    p.house = house;
    p.location = castle;
    p.homeCastle = castle;
    p.birthplace = castle;
    return person;
}

TEST_F(GenericPersonTest, ANewPersonIsWhatHisStepsMakeHimWithNothingLeftForALastClamp) {
    const char* families[] = {"白浜", "真砂"};
    const char* males[] = {"宗近", "元武"};
    PopulateBasePersons(families, males, "萩乃");
    DefineSkills(1, 60, categorySpecialSkill);
    DefineSkills(61, 120, categoryTactic);
    DefineSkills(200, 240, categorySecretArt);
    const int house = world_.AddHouse();
    const int castle = world_.AddCastle(house);
    // A model at every cap: what he passes on, with an archetype's gains,
    // runs past the caps before the recomputation holds it.
    const int model = 5;
    // Model 5 lies inside the populated base range and has every ability and aptitude at the cap,
    // plus a skill and a tactic to pass on.
    Person& m = persons[model];
    m.baseLeadership = m.baseValor = m.baseIntellect = m.basePolitics = m.baseMartialArts = 200;
    for (int32_t& a : m.baseAptitude) a = aptitudeSPlus;
    personSkills[model].skill[0] = 3;
    personSkills[model].tactic[0] = 70;
    struct Case {
        int model;
        int sex;
    };
    // With and without the model, for each sex, over eight seeds: 32 pairs in all.
    const Case cases[] = {{0, sexMale}, {0, sexFemale}, {model, sexMale}, {model, sexFemale}};
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            const std::string what = "model " + std::to_string(c.model) + " sex " + std::to_string(c.sex) +
                                     " seed " + std::to_string(seed);
            // Both runs use the same seed: first the made person and the draw after it, then the
            // same for the step-by-step person.
            KitSrand(seed);
            const int made = CreateGenericPerson(house, castle, c.model, kGenericSlotKind, c.sex);
            ASSERT_GT(made, 0) << what;
            // The draw after creation shows whether both paths used up the same number of draws.
            const int madeNext = KitRand();
            KitSrand(seed);
            const int stepped = MakeGenericPersonStepByStep(house, castle, c.model, c.sex);
            ASSERT_GT(stepped, 0) << what;
            EXPECT_EQ(KitRand(), madeNext) << what;
            // Compared byte for byte, so a field set, or clamped, in only one path shows up.
            EXPECT_EQ(std::memcmp(&persons[made], &persons[stepped], sizeof(Person)), 0) << what;
            EXPECT_EQ(std::memcmp(&personSkills[made], &personSkills[stepped], sizeof(PersonSkills)), 0) << what;
            EXPECT_STREQ(fullNames[made], fullNames[stepped]) << what;
            for (int32_t a : persons[made].baseAptitude) EXPECT_LE(a, aptitudeSPlus) << what;
            // Both the made and the stepped person sit in the generic range; marking it dead lets
            // the next seed reuse the same slots.
            for (int s = kFirstGenericPerson; s <= kLastGenericPerson; ++s) persons[s].state = personDead;
        }
    }
}

TEST_F(GenericPersonTest, ANewcomerFeelsFiftyTowardsTheNamelessOfficerInPlay) {
    int h = world_.AddHouse();
    int c = world_.AddCastle(h);
    // The nameless officer is put in play here, so newcomers of both kinds must set affinity 50
    // towards him.
    persons[kNamelessPerson].state = personActive;

    const int generic = CreateGenericPerson(h, c, 0, kGenericSlotKind, kRandomSex);
    const int temporary = CreateTemporaryPerson(2, 0, c);
    for (int p : {generic, temporary}) {
        ASSERT_GT(p, 0);
        EXPECT_EQ(affinity[p][kNamelessPerson], 50) << p;
        EXPECT_EQ(affinity[kNamelessPerson][p], 50) << p;
    }
}

TEST_F(GenericPersonTest, CastleZeroMeansARandomExistingCastle) {
    world_.AddCastle(0);
    int c2 = world_.AddCastle(0);
    world_.AddCastle(0);
    // Only the second castle still exists, so every random pick must give c2.
    castles[1].exists = 0;
    castles[3].exists = 0;
    for (int i = 0; i < 5; ++i) {
        int p = CreateGenericPerson(0, 0, 0, kGenericSlotKind, sexMale);
        EXPECT_EQ(persons[p].location, c2);
        EXPECT_EQ(persons[p].homeCastle, c2);
        EXPECT_EQ(persons[p].birthplace, c2);
    }
    // An id outside the castle table is no castle at all.
    int p = CreateGenericPerson(0, 5000, 0, kGenericSlotKind, sexMale);
    EXPECT_EQ(persons[p].location, 0);
}

TEST_F(GenericPersonTest, AFullRangeGivesZeroAndChangesNothing) {
    int c = world_.AddCastle(0);
    int model = world_.AddPerson(0, c, statusMasterless);
    FillWithLiving(kFirstGenericPerson, kLastGenericPerson);
    FillWithLiving(kFirstTemporaryPerson, kLastTemporaryPerson);
    persons[kFirstGenericPerson + 5].state = personChild;  // a child keeps his slot too

    // A copy of the whole person table, taken before the three calls, must match afterwards: a
    // failed creation changes no slot.
    static Person before[kPersonSlots];
    std::memcpy(before, persons, sizeof persons);
    EXPECT_EQ(CreateGenericPerson(0, c, model, kGenericSlotKind, kRandomSex), 0);
    EXPECT_EQ(CreateGenericPerson(0, c, 0, kTemporarySlotKind, kRandomSex), 0);
    // The temporary creation fails too, since the temporary range is full.
    EXPECT_EQ(CreateTemporaryPerson(specialBandit, 0, c), 0);
    EXPECT_EQ(std::memcmp(before, persons, sizeof persons), 0);
}

// The slot of a dead person is reused, but nothing of him carries over.
TEST_F(GenericPersonTest, AReusedSlotKeepsNothingOfTheDead) {
    int h = world_.AddHouse();
    int c = world_.AddCastle(h);
    int friendOfOld = world_.AddPerson(h, c, statusDaimyo);
    FillWithLiving(kFirstGenericPerson, kLastGenericPerson);
    // Slot 1600 is the only dead slot in the filled generic range, so the new person must land
    // there.
    const int slot = 1600;
    Person& dead = persons[slot];
    dead.state = personDead;
    dead.injury = injuryDead;
    // The dead man is given kin, merit, troops, fief, items, skills, skill progress and relations;
    // each must come back as 0, or 50 for affinity.
    dead.father = 1700;
    dead.spouse = 1701;
    dead.merit = 5000;
    dead.troops = 300;
    dead.fief = 800;
    personItems[slot].held[0] = 20;
    personItems[slot].dropItem = 30;
    personSkills[slot].tactic[4] = 77;
    personSkills[slot].secretArt[4] = 78;
    skillProgress[slot][40] = 123;
    affinity[slot][friendOfOld] = 190;
    affinity[friendOfOld][slot] = 190;
    acquaintance[slot][friendOfOld] = 1;
    acquaintance[friendOfOld][slot] = 1;

    int p = CreateGenericPerson(h, c, 0, kGenericSlotKind, sexMale);
    ASSERT_EQ(p, slot);
    const Person& q = persons[p];
    EXPECT_EQ(q.state, personActive);
    EXPECT_EQ(q.injury, injuryNone);
    EXPECT_EQ(q.father, 0);
    EXPECT_EQ(q.spouse, 0);
    EXPECT_EQ(q.merit, 0);
    EXPECT_EQ(q.troops, 0);
    EXPECT_EQ(q.fief, 0);
    EXPECT_EQ(personItems[p].held[0], 0);
    EXPECT_EQ(personItems[p].dropItem, 0);
    EXPECT_EQ(personSkills[p].tactic[4], 0);
    EXPECT_EQ(personSkills[p].secretArt[4], 0);
    EXPECT_EQ(skillProgress[p][40], 0);
    // Affinity towards the old friend is reset to the newcomer's 50, and acquaintance to 0.
    EXPECT_EQ(affinity[p][friendOfOld], 50);
    EXPECT_EQ(affinity[friendOfOld][p], 50);
    EXPECT_EQ(acquaintance[p][friendOfOld], 0);
    EXPECT_EQ(acquaintance[friendOfOld][p], 0);
}

// A fallen lord's distant relative must not take the lord's own record.
TEST_F(GenericPersonTest, TheModelsOwnSlotIsNeverTaken) {
    int c = world_.AddCastle(0);
    world_.AddPerson(0, c, statusMasterless);
    FillWithLiving(kFirstGenericPerson, kLastGenericPerson);
    // 1700 is the only free generic slot and it is the model's own, so creation must refuse it and
    // return 0.
    const int model = 1700;
    persons[model].state = personDead;
    persons[model].baseLeadership = 90;
    std::strcpy(familyNames[model], "朽葉");
    std::strcpy(givenNames[model], "晴房");

    EXPECT_EQ(CreateGenericPerson(0, c, model, kGenericSlotKind, sexMale), 0);
    // The refusal leaves the model's record untouched.
    EXPECT_STREQ(familyNames[model], "朽葉");

    // With 1800 freed as well, the new person goes there and still takes the dead model's family
    // name.
    persons[1800].state = personDead;
    int p = CreateGenericPerson(0, c, model, kGenericSlotKind, sexMale);
    EXPECT_EQ(p, 1800);
    EXPECT_STREQ(familyNames[p], "朽葉");
    EXPECT_EQ(persons[model].baseLeadership, 90);
}


TEST_F(GenericPersonTest, WithoutAModelNothingIsInherited) {
    int c = world_.AddCastle(0);
    world_.AddPerson(0, c, statusMasterless);
    // Were "no model" read as person 0, his great abilities and his one
    // skill would show.
    Person& nameless = persons[kNamelessPerson];
    nameless.birthYear = 1530;
    nameless.baseLeadership = nameless.basePolitics = 200;
    for (int32_t& a : nameless.baseAptitude) a = aptitudeSPlus;
    // Skill 299 sits in the nameless person's first skill and tactic slots, so any copy of it
    // would show in the checks below.
    personSkills[kNamelessPerson].skill[0] = 299;
    personSkills[kNamelessPerson].tactic[0] = 299;
    for (int i = 0; i < 300; ++i) {
        int p = CreateGenericPerson(0, c, 0, kGenericSlotKind, kRandomSex);
        ASSERT_GT(p, 0);
        // Drawn at random: at most 65, +20 by archetype, +10 spread.
        EXPECT_LE(persons[p].baseLeadership, 95);
        EXPECT_LE(persons[p].basePolitics, 95);
        for (int32_t k : personSkills[p].skill) EXPECT_NE(k, 299);
        for (int32_t k : personSkills[p].tactic) EXPECT_NE(k, 299);
        if (i % 100 == 99) {
            for (int s = kFirstGenericPerson; s <= kLastGenericPerson; ++s) persons[s].state = personDead;
        }
    }
}

TEST_F(GenericPersonTest, AModelPassesOnAbilitiesThreeTimesInTen) {
    int c = world_.AddCastle(0);
    // The model's leadership and politics are at 200.
    int model = world_.AddPerson(0, c, statusMasterless, {.leadership = 200, .politics = 200});
    int inherited = 0;
    for (int i = 0; i < 400; ++i) {
        int p = CreateGenericPerson(0, c, model, kGenericSlotKind, kRandomSex);
        ASSERT_GT(p, 0);
        // Inherited: 100 + 10 + 0..20, less at most 10 of spread.
        if (persons[p].baseLeadership >= 100) ++inherited;
        if (i % 100 == 99) {
            for (int s = kFirstGenericPerson; s <= kLastGenericPerson; ++s) persons[s].state = personDead;
        }
    }
    // Three in ten of 400 would be 120; the bounds 80..160 leave room for the spread.
    EXPECT_GT(inherited, 80);
    EXPECT_LT(inherited, 160);
}


TEST_F(GenericPersonTest, SecretArtsNeedMartialArtsOfSeventy) {
    DefineSkills(200, 240, categorySecretArt);
    int c = world_.AddCastle(0);
    struct Case {
        int martialArts;
        int archetype;
        int fewest;
        int most;
    };
    // Each case gives martial arts, an archetype, and the fewest and most secret arts expected:
    // none below 70, and more with higher martial arts, but never past three.
    const Case cases[] = {
        {69, Archetype::allRounder, 0, 0},
        {69, Archetype::fighter, 0, 0},
        {80, Archetype::allRounder, 1, 1},
        {85, Archetype::warrior, 2, 2},
        {90, Archetype::allRounder, 3, 3},
        {90, Archetype::fighter, 3, 3},  // four would exceed the three slots
        {75, Archetype::agent, 1, 2},
    };
    for (const Case& k : cases) {
        for (int seed = 1; seed <= 20; ++seed) {
            KitSrand(seed);
            // Each seed makes a new person after reseeding, so each case is drawn twenty ways.
            int p = world_.AddPerson(0, c, statusMasterless, {.martialArts = k.martialArts});
            persons[p].archetype = k.archetype;
            // Only the secret-arts step runs, so the skill and tactic slots must stay empty.
            GiveGeneratedPersonSkillsOfKind(p, 0, generatedSecretArts);
            int arts = 0;
            for (int32_t s : personSkills[p].secretArt) arts += s > 0;
            EXPECT_GE(arts, k.fewest) << "martial arts " << k.martialArts << " seed " << seed;
            EXPECT_LE(arts, k.most) << "martial arts " << k.martialArts << " seed " << seed;
            // Index 3 stays empty in every case, so no person gets more than three arts.
            EXPECT_EQ(personSkills[p].secretArt[3], 0);
            for (int32_t s : personSkills[p].skill) EXPECT_EQ(s, 0);
            for (int32_t s : personSkills[p].tactic) EXPECT_EQ(s, 0);
        }
    }
}

TEST_F(GenericPersonTest, SkillsOfEachKindGoToTheirOwnSlots) {
    DefineSkills(1, 40, categorySpecialSkill);
    DefineSkills(150, 170, categoryTactic);
    DefineSkills(171, 180, categorySecondTactic);
    DefineSkills(181, 200, categorySecretArt);
    // Unlearnable skills 201..210 must never appear in any slot.
    DefineSkills(201, 210, categoryUnlearnable);
    skillDefs[211].effect1 = 211;  // no difficulty: never drawn
    skillDefs[211].category = categoryTactic;
    int c = world_.AddCastle(0);
    for (int i = 0; i < 50; ++i) {
        int p = CreateGenericPerson(0, c, 0, kGenericSlotKind, kRandomSex);
        const PersonSkills& s = personSkills[p];
        int tactics = 0;
        for (int32_t k : s.skill) EXPECT_TRUE(k == 0 || (k >= 1 && k <= 40) || IsArchetypeSkill(k)) << k;
        for (int32_t k : s.tactic) {
            // Both tactic categories, 150..170 and 171..180, go into the tactic slots.
            EXPECT_TRUE(k == 0 || (k >= 150 && k <= 180)) << k;
            tactics += k > 0;
        }
        for (int32_t k : s.secretArt) EXPECT_TRUE(k == 0 || (k >= 181 && k <= 200)) << k;
        // Without leadership or valor of 60, a person gets at most two tactics.
        if (persons[p].baseLeadership < 60 && persons[p].baseValor < 60) { EXPECT_LE(tactics, 2); }
        if (persons[p].baseMartialArts < 70) { EXPECT_EQ(s.secretArt[0], 0); }
        // No skill twice.
        for (int a = 0; a < 6; ++a) {
            for (int b = a + 1; b < 6; ++b) {
                // Checked only when slot a holds a skill, since two empty slots may both be zero.
                if (s.skill[a] > 0) { EXPECT_NE(s.skill[a], s.skill[b]); }
            }
        }
    }
}

TEST_F(GenericPersonTest, AModelsSkillsAreCopiedOnlyIntoTheirKind) {
    int c = world_.AddCastle(0);
    int model = world_.AddPerson(0, c, statusMasterless, {.leadership = 90, .valor = 90});
    // All master skills are zero here, so a skill 100..105 or a tactic 110..114 can only have come
    // from the model.
    for (int w = 0; w < 6; ++w) personSkills[model].skill[w] = 100 + w;
    for (int w = 0; w < 5; ++w) personSkills[model].tactic[w] = 110 + w;
    int copied = 0;
    for (int i = 0; i < 60; ++i) {
        int p = CreateGenericPerson(0, c, model, kGenericSlotKind, sexMale);
        for (int32_t k : personSkills[p].skill) {
            EXPECT_TRUE(k == 0 || (k >= 100 && k <= 105) || IsArchetypeSkill(k)) << k;
            copied += k >= 100 && k <= 105;
        }
        for (int32_t k : personSkills[p].tactic) EXPECT_TRUE(k == 0 || (k >= 110 && k <= 114)) << k;
    }
    // Across the 60 men, at least one copy must happen; the checks above keep each copy in its own
    // kind.
    EXPECT_GT(copied, 0);
}

TEST_F(GenericPersonTest, SomeSkillsChangeTheLooks) {
    int c = world_.AddCastle(0);
    struct Case {
        int skill;
        int sex;
        int spriteSet;
        int duelSpriteSet;
    };
    const Case cases[] = {
        {114, sexMale, 24, 5},   // duel figure left as it was
        {114, sexFemale, 4, 6},  // a woman keeps her figure
        {115, sexMale, 15, 9},
        {115, sexFemale, 10, 10},
        {14, sexMale, 1, 7},
        {15, sexFemale, 4, 8},
        {16, sexMale, 1, 7},
    };
    for (const Case& k : cases) {
        int p = world_.AddPerson(0, c, statusMasterless, {.sex = k.sex});
        // The figures start from each sex's defaults, so the expected values show what the skill
        // changed.
        persons[p].spriteSet = k.sex == sexMale ? 1 : 4;
        persons[p].duelSpriteSet = k.sex == sexMale ? 5 : 6;
        // The skill is placed in slot 2 before the skills step runs, and that step reacts to it
        // there.
        personSkills[p].skill[2] = k.skill;
        GiveGeneratedPersonSkillsOfKind(p, 0, generatedSkills);
        EXPECT_EQ(persons[p].spriteSet, k.spriteSet) << "skill " << k.skill;
        EXPECT_EQ(persons[p].duelSpriteSet, k.duelSpriteSet) << "skill " << k.skill;
    }
}


// One expected result per temporary type. Initializers shorter than an array leave zeros in the
// rest, so held {80, 3} leaves held[2..4] at 0.
struct TemporaryCase {
    int type;
    const char* fullName;
    int specialKind;
    int speechType;
    int sex;
    int baseStamina;
    int baseMartialArts;
    int32_t skills[6];
    int32_t secretArts[3];
    int32_t held[5];
    int spriteSet;
    int duelSpriteSet;
    int gold;
    int eliteFighter;
};

// Rows are in type order 0..15; type 15 shares specialKind 5 with type 5.
const TemporaryCase kTemporaryCases[] = {
    {0, "門下生", 0, 0, sexMale, 240, 65, {}, {}, {80, 3}, 0, 0, 0, 0},
    {1, "道場主", 1, 0, sexMale, 280, 80, {11, 118}, {18, 231}, {1, 86}, 0, 0, 0, 0},
    {2, "山賊", 2, 8, sexMale, 240, 65, {}, {}, {80, 3}, 3, 3, 10, 0},
    {3, "山賊頭", 3, 8, sexMale, 300, 75, {162}, {18, 230, 235}, {86, 85, 126}, 19, 20, 50, 0},
    {4, "野武士", 4, 8, sexMale, 290, 78, {118}, {18, 230}, {86, 3}, 5, 5, 20, 0},
    {5, "乱破", 5, 8, sexMale, 250, 76, {118, 14}, {18, 230, 240}, {86, 85, 126}, 7, 7, 30, 0},
    {6, "破戒僧", 6, 9, sexMale, 340, 81, {162, 238}, {18, 224, 239}, {57, 26, 126}, 9, 9, 70, 0},
    {7, "首領", 7, 9, sexMale, 360, 85, {118, 15, 237}, {241, 217, 233}, {82, 88, 126}, 21, 21, 100, 0},
    {8, "商人", 8, 10, sexMale, 250, 50, {}, {}, {0, 0, 0, 126}, 17, 17, 0, 0},
    {9, "悪鬼", 9, 9, sexMale, 650, 90, {12, 242, 0, 0, 0, 74}, {18, 235, 239}, {82, 90, 126, 127, 127}, 16, 16, 200, 1},
    {10, "浪人", 10, 0, sexMale, 270, 75, {11}, {18}, {79, 85}, 5, 5, 0, 0},
    {11, "くノ一", 11, 7, sexFemale, 260, 81, {14, 2}, {241, 240}, {81, 85, 126}, 8, 8, 0, 0},
    {12, "豪傑", 12, 2, sexMale, 310, 86, {162}, {18, 230, 239}, {48, 87, 128}, 20, 20, 0, 0},
    {13, "陰陽師", 13, 5, sexFemale, 250, 70, {237}, {221, 231, 234}, {82, 88}, 30, 30, 0, 0},
    {14, "剣豪", 14, 6, sexMale, 300, 90, {12, 2}, {243, 235, 232}, {82, 86, 126}, 21, 21, 0, 0},
    {15, "暗殺者", 5, 9, sexMale, 450, 86, {15, 215, 166, 74}, {231, 229, 235}, {57, 85, 126}, 7, 7, 100, 1},
};

TEST_F(GenericPersonTest, ATemporaryPersonOfEachTypeHasItsSetUpValues) {
    int h = world_.AddHouse();
    int c = world_.AddCastle(h);
    int host = world_.AddPerson(h, c, statusDaimyo);
    for (const TemporaryCase& k : kTemporaryCases) {
        SCOPED_TRACE(k.fullName);
        // A leftover in the slot must not show through.
        personSkills[kFirstTemporaryPerson].tactic[0] = 55;
        personItems[kFirstTemporaryPerson].held[4] = 99;
        persons[kFirstTemporaryPerson].injury = injuryBadlyWounded;

        int p = CreateTemporaryPerson(k.type, h, c);
        // ClearTemporaryPersons at the end of each round frees the slot, so every type lands in
        // kFirstTemporaryPerson.
        ASSERT_EQ(p, kFirstTemporaryPerson);
        const Person& q = persons[p];
        EXPECT_STREQ(fullNames[p], k.fullName);
        EXPECT_EQ(q.specialKind, k.specialKind);
        EXPECT_EQ(q.speechType, k.speechType);
        EXPECT_EQ(q.sex, k.sex);
        EXPECT_EQ(q.baseStamina, k.baseStamina);
        EXPECT_EQ(q.baseMartialArts, k.baseMartialArts);
        // Leadership, valor, intellect, politics and the aptitudes are the same for every type.
        EXPECT_EQ(q.baseLeadership, 60);
        EXPECT_EQ(q.baseValor, 60);
        EXPECT_EQ(q.baseIntellect, 50);
        EXPECT_EQ(q.basePolitics, 50);
        for (int32_t a : q.baseAptitude) EXPECT_EQ(a, 7);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(personSkills[p].skill[i], k.skills[i]) << "skill slot " << i;
        for (int32_t t : personSkills[p].tactic) EXPECT_EQ(t, 0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(personSkills[p].secretArt[i], k.secretArts[i]) << "art " << i;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(personItems[p].held[i], k.held[i]) << "item " << i;
        EXPECT_EQ(q.spriteSet, k.spriteSet);
        EXPECT_EQ(q.duelSpriteSet, k.duelSpriteSet);
        EXPECT_EQ(q.gold, k.gold);
        EXPECT_EQ(q.eliteFighter, k.eliteFighter);

        EXPECT_EQ(q.state, personActive);
        EXPECT_EQ(q.injury, injuryNone);
        EXPECT_EQ(q.house, h);
        EXPECT_EQ(q.location, c);
        EXPECT_EQ(q.homeCastle, c);
        EXPECT_EQ(q.birthplace, c);
        EXPECT_EQ(q.fidelity, 5);
        EXPECT_EQ(q.ambition, 5);
        EXPECT_GE(q.birthYear, 1560 - 34);
        EXPECT_LE(q.birthYear, 1560 - 15);
        EXPECT_GE(q.deathYear, 1560 + 25);
        EXPECT_LE(q.deathYear, 1560 + 75);
        EXPECT_EQ(q.stamina, k.baseStamina);
        EXPECT_EQ(q.currentStamina, k.baseStamina);
        EXPECT_EQ(q.martialArts, k.baseMartialArts);
        EXPECT_EQ(affinity[p][host], 50);
        EXPECT_EQ(affinity[host][p], 50);
        ClearTemporaryPersons();
    }
    // Types outside 0..15 give 0.
    EXPECT_EQ(CreateTemporaryPerson(16, h, c), 0);
    EXPECT_EQ(CreateTemporaryPerson(-1, h, c), 0);
}

TEST_F(GenericPersonTest, ATemporaryPersonsDeathYearIsDrawnBeforeHisBirthYear) {
    int h = world_.AddHouse();
    int c = world_.AddCastle(h);
    const int year = gameHeader.year;
    // A dojo student drops nothing, so his set-up draws nothing: the next two
    // draws are the death year's and then the birth year's.
    for (uint32_t seed : {3u, 11u, 29u, 101u}) {
        KitSrand(seed);
        const int first = KitRand();
        const int second = KitRand();
        KitSrand(seed);
        const int p = CreateTemporaryPerson(0, h, c);
        ASSERT_EQ(p, kFirstTemporaryPerson);
        // The death year takes the first draw modulo 51: a first draw of 100 gives year + 25 + 49.
        EXPECT_EQ(persons[p].deathYear, year + 25 + first % 51) << seed;
        // The birth year takes the second draw modulo 20.
        EXPECT_EQ(persons[p].birthYear, year - 15 - second % 20) << seed;
        ClearTemporaryPersons();
    }
}

TEST_F(GenericPersonTest, SpecialPersonsDropTheirItemByChance) {
    struct Case {
        void (*setUp)(int);
        int item;
        int perThousand;
    };
    // Each set-up's drop item and its chance per thousand; the merchant and the dojo master never
    // drop anything.
    const Case cases[] = {
        {SetUpBandit, 138, 70},
        {SetUpRaider, 130, 150},
        {SetUpOgre, 135, 80},
        {SetUpAssassin, 137, 100},
        {SetUpMerchant, 0, 0},
        {SetUpDojoMaster, 0, 0},
    };
    const int p = kFirstTemporaryPerson;
    for (const Case& k : cases) {
        int drops = 0;
        for (int i = 0; i < 4000; ++i) {
            personItems[p].dropItem = 55;  // a set-up always decides afresh
            k.setUp(p);
            int32_t dropped = personItems[p].dropItem;
            if (dropped != 0) {
                EXPECT_EQ(dropped, k.item);
                ++drops;
            }
        }
        // 4000 trials would give perThousand * 4 drops, such as 280 for the bandit, within
        // perThousand + 1. For the two that never drop, the tolerance of 1 allows at most one
        // drop.
        EXPECT_NEAR(drops, k.perThousand * 4, k.perThousand + 1) << "item " << k.item;
    }
}

TEST_F(GenericPersonTest, ClearTemporaryPersonsEmptiesTheTemporarySlotsAndThePlaceholderOnly) {
    // Every slot from kLastGenericPerson through kPlaceholderPerson is filled, so the checks can
    // see which ones the clear takes.
    for (int i = kLastGenericPerson; i <= kPlaceholderPerson; ++i) {
        persons[i].state = personActive;
        persons[i].birthYear = 1540;
        personItems[i].held[0] = 5;
        std::strcpy(familyNames[i], "楢崎");
    }
    // Feelings, acquaintance and kinship both ways between the slots' edges
    // and persons in play, and between two persons in play.
    const int kept = 12, other = kLastGenericPerson;
    for (int i : {kFirstTemporaryPerson, kPlaceholderPerson, other}) {
        for (auto* table : {affinity, acquaintance, kinship}) {
            table[kept][i] = 7;
            table[i][kept] = 7;
            // The last column, personLimit - 1, checks that a cleared slot's whole row is wiped.
            table[i][personLimit - 1] = 7;
        }
    }
    // kLastGenericPerson + 1 keeps this affinity and its own data below, so it lies outside the
    // cleared slots even though it follows the generic range.
    affinity[kept][other + 1] = 9;
    ClearTemporaryPersons();
    for (auto* table : {affinity, acquaintance, kinship}) {
        for (int i : {kFirstTemporaryPerson, kPlaceholderPerson}) {
            EXPECT_EQ(table[kept][i], 0) << i;
            EXPECT_EQ(table[i][kept], 0) << i;
            EXPECT_EQ(table[i][personLimit - 1], 0) << i;
        }
        EXPECT_EQ(table[kept][other], 7);
        EXPECT_EQ(table[other][kept], 7);
    }
    EXPECT_EQ(affinity[kept][other + 1], 9);
    for (int i = kFirstTemporaryPerson; i <= kPlaceholderPerson; ++i) {
        EXPECT_EQ(persons[i].birthYear, 0) << i;
        EXPECT_EQ(persons[i].state, 0) << i;
        EXPECT_EQ(personItems[i].held[0], 0) << i;
        // Cleared family and full names become the dash name the test spells out.
        EXPECT_STREQ(familyNames[i], "－－－－－") << i;
        EXPECT_STREQ(fullNames[i], "－－－－－") << i;
    }
    for (int i : {kLastGenericPerson, kLastGenericPerson + 1}) {
        EXPECT_EQ(persons[i].birthYear, 1540) << i;
        EXPECT_EQ(personItems[i].held[0], 5) << i;
        EXPECT_STREQ(familyNames[i], "楢崎") << i;
    }
}

}  // namespace
