/*
 * Tests the person name helpers on Shift-JIS byte strings: composing a full name from family and
 * given parts, and copying a giver's first given-name character over a receiver's first. Each test
 * puts names straight into the global familyNames, givenNames and fullNames tables for a TestWorld
 * person, calls the helper, and then compares the bytes. This checks that names are cut only at
 * character boundaries. Calls with ids outside the table show that the names already in the table
 * are left as they were.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/draw.h"
#include "tests/driver/driver.h"
#include "tests/driver/test_world.h"
#include "world/person.h"
#include "world/person_names.h"

namespace person_names_test {

using testing_support::TestWorld;
using testing_support::ToUtf8;

// A kanji is two bytes in Shift-JIS.
std::string Kanji(int count) {
    std::string s;
    // Each step appends one two-byte character, giving 2 * count bytes: the lengths the cut cases
    // below rely on.
    for (int i = 0; i < count; ++i) s += "漢";
    return s;
}

// --- full names -----------------------------------------------------------------

TEST(ComposePersonFullName, JoinsFamilyAndGivenWithoutABlank) {
    TestWorld world;
    const int person = world.AddPerson(0, 0, statusMasterless);
    CopyText(familyNames[person], "鷲尾");
    CopyText(givenNames[person], "定虎");
    ComposePersonFullName(person);
    EXPECT_EQ(ToUtf8(fullNames[person]), ToUtf8("鷲尾定虎"));

    // Slot 0 is filled with no zero byte, so the check passes only if composing for
    // kNamelessPerson writes a terminated dash string into fullNames[0].
    std::memset(fullNames[0], 'q', kNameSize);
    ComposePersonFullName(kNamelessPerson);
    EXPECT_EQ(ToUtf8(fullNames[0]), ToUtf8("－－－－－－－－"));

    // Ids outside the table change nothing.
    ComposePersonFullName(-1);
    ComposePersonFullName(kPersonSlots);
}

TEST(ComposePersonFullName, ANameTooLongIsCutAtACharacterBoundary) {
    struct CutCase {
        std::string family;
        std::string expected;
    };
    // Worked lengths: 15 kanji take 30 bytes and "太郎" takes 4. A 30-byte family gets nothing
    // added, a 29-byte family takes "太" up to 31 bytes, and a 31-byte family leaves no room.
    const CutCase cases[] = {
        {Kanji(15), Kanji(15)},                    // "太" would end on byte 32
        {"A" + Kanji(14), "A" + Kanji(14) + "太"},  // 29 + 2 bytes fit exactly
        {"A" + Kanji(15), "A" + Kanji(15)},        // a full family name leaves no room
    };
    TestWorld world;
    const int person = world.AddPerson(0, 0, statusMasterless);
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.family.size());
        CopyText(familyNames[person], c.family.c_str());
        CopyText(givenNames[person], "太郎");
        ComposePersonFullName(person);
        EXPECT_EQ(std::string(fullNames[person]), c.expected);
    }
    // Both parts filling their fields.
    CopyText(familyNames[person], ("A" + Kanji(15)).c_str());
    CopyText(givenNames[person], ("B" + Kanji(15)).c_str());
    ComposePersonFullName(person);
    EXPECT_EQ(std::string(fullNames[person]), "A" + Kanji(15));
}

// --- granted name characters ------------------------------------------------------

struct NameCase {
    const char* what;
    const char* giver;
    const char* receiver;
    const char* expected;
};

TEST(GrantNameCharacter, GiversFirstCharacterReplacesTheReceiversFirst) {
    const NameCase cases[] = {
        {"three characters", "定虎", "与吉郎", "定吉郎"},
        {"one character", "定虎", "吉", "定"},
        {"empty receiver", "定虎", "", "定"},
        {"eight characters kept of ten", "定虎", "一二三四五六七八九十", "定二三四五六七八"},
        // A single-byte first character of the giver leaves room for seven
        // more double-byte ones, not for half of an eighth.
        {"single-byte giver", "ｹﾝ", "一二三四五六七八九十", "ｹ二三四五六七八"},
        {"single-byte receiver", "定虎", "ｹﾝｼﾝ", "定ﾝｼﾝ"},
        {"mixed receiver", "定虎", "ｹ二ﾝ四", "定二ﾝ四"},
        {"giver without a given name", "", "与吉", "与吉"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        int giver = world.AddPerson(0, 0, statusMasterless, {.givenName = c.giver});
        int receiver = world.AddPerson(0, 0, statusMasterless, {.givenName = c.receiver});
        GrantNameCharacter(receiver, giver);
        EXPECT_STREQ(givenNames[receiver], c.expected);
        EXPECT_STREQ(givenNames[giver], c.giver);
    }
}

TEST(GrantNameCharacter, NoByteOfTheOldNameLingers) {
    TestWorld world;
    int giver = world.AddPerson(0, 0, statusMasterless, {.givenName = "定虎"});
    int receiver = world.AddPerson(0, 0, statusMasterless, {.givenName = "一二三四五六七八九十"});
    // A given name that fills its slot without a zero, as a damaged file may hold.
    std::memset(givenNames[receiver], 'A', kNameSize);
    GrantNameCharacter(receiver, giver);
    // The result is "定" (2 bytes) plus 14 one-byte letters, 16 bytes in all: the same cap that
    // eight two-byte characters reach in the cases above. Every later byte must be zero.
    EXPECT_STREQ(givenNames[receiver], "定AAAAAAAAAAAAAA");
    for (int i = 16; i < kNameSize; ++i) EXPECT_EQ(givenNames[receiver][i], '\0') << i;
}

TEST(GrantNameCharacter, IdsOutsideThePersonTableChangeNothing) {
    TestWorld world;
    int receiver = world.AddPerson(0, 0, statusMasterless, {.givenName = "与吉"});
    GrantNameCharacter(receiver, kPersonSlots);
    GrantNameCharacter(kPersonSlots, receiver);
    GrantNameCharacter(-1, receiver);
    EXPECT_STREQ(givenNames[receiver], "与吉");
}

}  // namespace person_names_test
