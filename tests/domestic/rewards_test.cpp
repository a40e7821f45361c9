#include <gtest/gtest.h>

#include <cstring>

#include "domestic/rewards.h"
#include "tests/driver/test_world.h"
#include "world/person.h"

namespace {

using testing_support::TestWorld;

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

}  // namespace
