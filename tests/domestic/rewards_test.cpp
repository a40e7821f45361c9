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
        {"three characters", "信長", "秀吉郎", "信吉郎"},
        {"one character", "信長", "吉", "信"},
        {"empty receiver", "信長", "", "信"},
        {"eight characters kept of ten", "信長", "一二三四五六七八九十", "信二三四五六七八"},
        // A single-byte first character of the giver leaves room for seven
        // more double-byte ones, not for half of an eighth.
        {"single-byte giver", "ｹﾝ", "一二三四五六七八九十", "ｹ二三四五六七八"},
        {"single-byte receiver", "信長", "ｹﾝｼﾝ", "信ﾝｼﾝ"},
        {"mixed receiver", "信長", "ｹ二ﾝ四", "信二ﾝ四"},
        {"giver without a given name", "", "秀吉", "秀吉"},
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
    int giver = world.AddPerson(0, 0, statusMasterless, {.givenName = "信長"});
    int receiver = world.AddPerson(0, 0, statusMasterless, {.givenName = "一二三四五六七八九十"});
    // A given name that fills its slot without a zero, as a damaged file may hold.
    std::memset(givenNames[receiver], 'A', kNameSize);
    GrantNameCharacter(receiver, giver);
    EXPECT_STREQ(givenNames[receiver], "信AAAAAAAAAAAAAA");
    for (int i = 16; i < kNameSize; ++i) EXPECT_EQ(givenNames[receiver][i], '\0') << i;
}

TEST(GrantNameCharacter, IdsOutsideThePersonTableChangeNothing) {
    TestWorld world;
    int receiver = world.AddPerson(0, 0, statusMasterless, {.givenName = "秀吉"});
    GrantNameCharacter(receiver, kPersonSlots);
    GrantNameCharacter(kPersonSlots, receiver);
    GrantNameCharacter(-1, receiver);
    EXPECT_STREQ(givenNames[receiver], "秀吉");
}

}  // namespace
