/*
 * Checks the personal lines, situations kFirstPersonalLine up to kFirstHistoricalEventLine, spoken
 * between a daimyo and his retainer in one house. Polite makes the retainer speak to his lord and
 * Plain makes the lord speak to the retainer. Both set only the speaker's speech type and go
 * through Line, which writes the listener, the other person, the house, the castle and item 1 into
 * uiState.messageContext before BuildSpeechLine fills textLine. Body returns the words between
 * "@n「" and the tail, so an empty body and a malformed line can be told apart. SetUp and TearDown
 * zero the context.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "shell/draw.h"
#include "shell/ui_state.h"
#include "talk/speech_line.h"
#include "tests/driver/driver.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace spoken_lines_300_test {

using testing_support::PersonTraits;
using testing_support::TestWorld;
using testing_support::ToUtf8;

// The head of every line ends with the line break and the opening bracket; Body and the length
// check search for it.
const std::string kHeadEnd = "@n「";
const std::string kTail = "」/@";

// The lines whose words change with the speaker's type, and those of them
// that also have a plain and a polite form.
const std::vector<int> kTypedLines = {303, 304, 305, 306, 307, 308, 311, 312, 313, 314, 315, 316,
                                      318, 319, 320, 321, 322, 323, 336, 340, 344, 346, 350, 352,
                                      366, 368, 374, 375, 377, 378, 379};
// A subset of kTypedLines whose words also change between a lord and a retainer listener.
const std::vector<int> kTwoFormLines = {303, 304, 305, 306, 307, 308, 311, 312, 313, 314, 318,
                                        319, 321, 322, 374, 375, 377, 378, 379};
// 309 and 310 are one-sex lines: an ordinary type of the other sex, and any special type, gives an
// empty body.
const std::vector<int> kMaleOnlyLines = {309};
const std::vector<int> kFemaleOnlyLines = {310};

// Kanji(8) gives eight copies of one kanji; the tests use 7, 8 and 15 to fill the family, given,
// house, castle and item names.
std::string Kanji(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "漢";
    return s;
}

// Odd types count as female voices, as in the other line tests.
bool IsFemaleType(int type) { return type % 2 == 1; }

class SpokenLines300Test : public ::testing::Test {
protected:
    // Persons 1 and 2 are added first so that the lord, the retainer and the other person take
    // later ids; retainer_ and other_ serve lord_ in his house and castle.
    void SetUp() override {
        std::memset(uiState.messageContext, 0, sizeof uiState.messageContext);
        // Persons 1 and 2 call some men by nicknames; they stand aside.
        world_.AddPerson(0, 0, statusMasterless);
        world_.AddPerson(0, 0, statusMasterless);
        house_ = world_.AddHouse("鷲尾");
        castle_ = world_.AddCastle(house_, scaleMedium, 0, 0, "清洲");
        lord_ = world_.AddPerson(house_, castle_, statusDaimyo, {.familyName = "鷲尾", .givenName = "定虎"});
        retainer_ = world_.AddPerson(house_, castle_, statusRetainer,
                                     {.superior = lord_, .familyName = "木暮", .givenName = "与四郎"});
        other_ = world_.AddPerson(house_, castle_, statusRetainer,
                                  {.superior = lord_, .familyName = "葛西", .givenName = "元忠"});
        // Item 1 is the entry that contextItem points at in every Line call.
        std::strcpy(itemNames[1], "九十九髪茄子");
    }
    void TearDown() override { std::memset(uiState.messageContext, 0, sizeof uiState.messageContext); }

    // The whole built line; the listener and the other names are set again
    // before every line, as callers do.
    std::string Line(int speaker, int listener, int situation) {
        uiState.messageContext[contextListener] = listener;
        uiState.messageContext[contextOtherPerson] = other_;
        uiState.messageContext[contextHouse] = house_;
        uiState.messageContext[contextCastle] = castle_;
        uiState.messageContext[contextItem] = 1;
        BuildSpeechLine(textLine, speaker, situation);
        return textLine;
    }
    // The words between the brackets.
    std::string Body(int speaker, int listener, int situation) {
        const std::string line = Line(speaker, listener, situation);
        const size_t start = line.find(kHeadEnd);
        if (start == std::string::npos || line.size() < kTail.size()) return "<malformed>";
        return line.substr(start + kHeadEnd.size(), line.size() - kTail.size() - start - kHeadEnd.size());
    }
    // A retainer speaks to his lord politely; the lord to him plainly.
    std::string Polite(int type, int situation) {
        persons[retainer_].speechType = type;
        return Body(retainer_, lord_, situation);
    }
    std::string Plain(int type, int situation) {
        persons[lord_].speechType = type;
        return Body(lord_, retainer_, situation);
    }

    TestWorld world_;
    int house_ = 0;
    int castle_ = 0;
    int lord_ = 0;
    int retainer_ = 0;
    int other_ = 0;
};

// With 7 and 8 kanji the composed full names fill their field too. Each line must fit
// kTextLineSize, end with the tail, and take at most 200 bytes from the head's end onward.
TEST_F(SpokenLines300Test, EveryLineFitsWithTheLongestNamesAndCloses) {
    // Names filling their fields to the last byte.
    for (int p : {lord_, retainer_, other_}) {
        std::strcpy(familyNames[p], Kanji(7).c_str());
        std::strcpy(givenNames[p], Kanji(8).c_str());
        ComposePersonFullName(p);
    }
    std::strcpy(houseNames[house_], Kanji(15).c_str());
    std::strcpy(castleNames[castle_], Kanji(15).c_str());
    std::strcpy(itemNames[1], Kanji(15).c_str());
    for (int situation = kFirstPersonalLine; situation < kFirstHistoricalEventLine; ++situation) {
        for (int type = 0; type <= SpeechType::merchant; ++type) {
            for (bool polite : {false, true}) {
                // Only the speaking person's type is set, because Line leaves speech types alone.
                persons[polite ? retainer_ : lord_].speechType = type;
                const std::string line = polite ? Line(retainer_, lord_, situation) : Line(lord_, retainer_, situation);
                SCOPED_TRACE(testing::Message() << "situation " << situation << " type " << type << " polite "
                                                << polite << ": " << ToUtf8(line));
                ASSERT_LT(line.size(), static_cast<size_t>(kTextLineSize));
                ASSERT_GE(line.size(), kTail.size());
                EXPECT_EQ(line.substr(line.size() - kTail.size()), kTail);
                // The words stay well within the line even with the longest names.
                const size_t start = line.find(kHeadEnd);
                ASSERT_NE(start, std::string::npos);
                EXPECT_LE(line.size() - start, 200u);
            }
        }
    }
}

// Each ordinary type from 0 to terseFemale must say something, and something no other type says,
// in both forms.
TEST_F(SpokenLines300Test, EachTypeSpeaksInItsOwnWords) {
    for (int situation : kTypedLines) {
        for (bool polite : {false, true}) {
            std::set<std::string> heard;
            for (int type = 0; type <= SpeechType::terseFemale; ++type) {
                const std::string body = polite ? Polite(type, situation) : Plain(type, situation);
                SCOPED_TRACE(testing::Message() << "situation " << situation << " type " << type << ": " << ToUtf8(body));
                EXPECT_FALSE(body.empty());
                // insert returns false on a repeated body, which fails the check.
                EXPECT_TRUE(heard.insert(body).second);
            }
        }
    }
}

TEST_F(SpokenLines300Test, PlainAndPoliteFormsDiffer) {
    for (int situation : kTwoFormLines) {
        for (int type = 0; type <= SpeechType::terseFemale; ++type) {
            SCOPED_TRACE(testing::Message() << "situation " << situation << " type " << type);
            EXPECT_NE(Plain(type, situation), Polite(type, situation));
        }
    }
}

// For types up to terseFemale the parity decides which one-sex line is empty; every special type
// leaves both empty.
TEST_F(SpokenLines300Test, OneSexLinesAreEmptyForTheOtherSex) {
    for (int type = 0; type <= SpeechType::merchant; ++type) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        const bool ordinary = type <= SpeechType::terseFemale;
        for (int situation : kMaleOnlyLines) {
            EXPECT_EQ(Plain(type, situation).empty(), !ordinary || IsFemaleType(type));
        }
        for (int situation : kFemaleOnlyLines) {
            EXPECT_EQ(Plain(type, situation).empty(), !ordinary || !IsFemaleType(type));
        }
    }
    persons[lord_].speechType = SpeechType::politeFemale;
    // An empty body still keeps the head and the tail.
    EXPECT_EQ(Line(lord_, retainer_, 309), "鷲尾定虎@n「」/@");
}

// Situation 300 ignores the type: rough, politeFemale and merchant all give the male words for a
// man, and a non-empty, different text for a woman.
TEST_F(SpokenLines300Test, TheEpilogueFollowsTheSpeakersSex) {
    const std::string male = "だが長年続いた戦の日々が終わったのだ。@n農民は戦火に田を焼かれる心配も無く、@n商人は安全に商売に励む事が出来るであろう。";
    for (int type : {SpeechType::rough, SpeechType::politeFemale, SpeechType::merchant}) {
        persons[lord_].sex = sexMale;
        EXPECT_EQ(Plain(type, 300), male);
        persons[lord_].sex = sexFemale;
        const std::string female = Plain(type, 300);
        EXPECT_FALSE(female.empty());
        EXPECT_NE(female, male);
    }
}

TEST_F(SpokenLines300Test, QuotedWordsComeOutByteForByte) {
    EXPECT_EQ(Plain(SpeechType::rough, 304), "わかった、許そう。");
    EXPECT_EQ(Polite(SpeechType::rough, 305), "拙者は殿の元で働きたく思います。@nその儀はどうかご容赦下され。");
    EXPECT_EQ(Plain(SpeechType::rough, 309), "そなたのような者を嫁に迎えられて、わしは幸せに思うぞ。");
    EXPECT_EQ(Plain(SpeechType::politeFemale, 310), "至らぬわたしですが、末永くお側に置いて下さいませ。");
    EXPECT_EQ(Plain(SpeechType::rough, 315), "我らは今日より夫婦だ。@n喜びも苦しみも共に分かち合おうぞ。");
    EXPECT_EQ(Polite(SpeechType::rough, 320), "定虎様の子として恥じない働きをして見せます。");
    EXPECT_EQ(Plain(SpeechType::rough, 321), "粗茶であるが…。");
    EXPECT_EQ(Plain(SpeechType::rough, 323), "見よや！わが剣技のほどを！");
    EXPECT_EQ(Plain(SpeechType::rough, 332), "奥義！碁盤斬り！チェストォーッ！！");
    EXPECT_EQ(Plain(SpeechType::oldStyle, 335), "奥義！飛燕剣！");
    EXPECT_EQ(Plain(SpeechType::rough, 336), "ぐ…！");
    // Each secret art is shouted by its own name, one after the other.
    const char* const arts[] = {"奥義！風刃！", "奥義！無刀取り！", "奥義…夢想剣…！", "奥義…無形の位…！",
                                "奥義！一の太刀！", "奥義！手裏剣乱舞！", "奥義！火炎演舞！", "奥義！銃砲乱射！",
                                "奥義！碁盤斬り！チェストォーッ！！", "奥義！二刀十字斬！", "奥義！燕返し！", "奥義！飛燕剣！"};
    // Situations 324 to 335 give the twelve arts in order; for terseFemale the words are exactly
    // the art's cry.
    for (int art = 0; art < 12; ++art) EXPECT_EQ(Plain(SpeechType::terseFemale, 324 + art), arts[art]) << 324 + art;
    // The lord leaves the council of the ambush without a word of his plan.
    EXPECT_EQ(Plain(SpeechType::literary, 387), "厠じゃ。");
    EXPECT_EQ(Plain(SpeechType::politeFemale, 392), "…。");
    EXPECT_EQ(Plain(SpeechType::rough, 352), "ふう…旨い。");
    EXPECT_EQ(Plain(SpeechType::rough, 366), "わかった。拙者に任せておけ。");
    // A request names the lord and the house or castle it is about.
    const std::string envoy = Polite(SpeechType::rough, 303);
    // rfind at position 0 tests only a prefix, so the body must start with the lord's given name
    // and honorific.
    EXPECT_EQ(envoy.rfind("定虎様、", 0), 0u) << ToUtf8(envoy);
    EXPECT_NE(envoy.find("鷲尾"), std::string::npos);
    EXPECT_NE(Polite(SpeechType::literary, 307).find("清洲"), std::string::npos);
    EXPECT_NE(Polite(SpeechType::gentleFemale, 306).find("元忠殿"), std::string::npos);
}

// In the ambush's council the lord's own retainer presses him, and the lord
// answers the council with trifles: the retainer speaks to his lord, the
// lord to the council.
TEST_F(SpokenLines300Test, TheCouncilRetainerPressesHisLordWhoAnswersWithTrifles) {
    // The retainer's pressing lines address his lord with 殿, while the lord's answers in 387, 388
    // and 390 never use it.
    for (int situation : {386, 389, 391}) {
        EXPECT_NE(Polite(SpeechType::rough, situation).find("殿"), std::string::npos) << situation;
    }
    for (int situation : {387, 388, 390}) {
        EXPECT_EQ(Plain(SpeechType::rough, situation).find("殿"), std::string::npos) << situation;
    }
}

// In 323 to 335 each special type has one cry whatever the art, and 324 shows it under the lord's
// own name.
TEST_F(SpokenLines300Test, SpecialFightersShoutTheirOwnCry) {
    for (int situation = 323; situation <= 335; ++situation) {
        SCOPED_TRACE(situation);
        EXPECT_EQ(Plain(SpeechType::outlaw, situation), "おらおらおらーっ！");
        EXPECT_EQ(Plain(SpeechType::villain, situation), "己の無力さを知るがいいッ！");
        EXPECT_EQ(Plain(SpeechType::merchant, situation), "とりゃあああっ！");
    }
    persons[lord_].speechType = SpeechType::outlaw;
    EXPECT_EQ(Line(lord_, retainer_, 324), "鷲尾定虎@n「おらおらおらーっ！」/@");
}

// These situations put a role word in the head whoever speaks; 339 and 317 still address the
// listener inside the words.
TEST_F(SpokenLines300Test, NamelessFiguresSpeakUnderTheirRoleWord) {
    persons[lord_].speechType = SpeechType::rough;
    EXPECT_EQ(Line(lord_, retainer_, 337), "道場主@n「当道場にようこそ。@n何かご用向きでござるか？」/@");
    EXPECT_EQ(Line(lord_, retainer_, 349), "店主@n「いらっしゃい。」/@");
    EXPECT_EQ(Line(lord_, retainer_, 351), "店主@n「へい、しばしお待ちを。」/@");
    EXPECT_EQ(Line(lord_, retainer_, 339).rfind("道場主@n「木暮与四郎殿", 0), 0u);
    EXPECT_EQ(Line(lord_, retainer_, 317).rfind("取次ぎ@n「与四郎様", 0), 0u);
    EXPECT_EQ(Line(lord_, retainer_, 380).rfind("何某@n「", 0), 0u);
}

// In 369 the outlaw and rough types share the wail while the villain says something else; in 376
// the villain and the outlaw differ.
TEST_F(SpokenLines300Test, BanditsWailButAVillainSneers) {
    EXPECT_EQ(Plain(SpeechType::outlaw, 369), "ひえええ…。");
    EXPECT_EQ(Plain(SpeechType::rough, 369), "ひえええ…。");
    EXPECT_NE(Plain(SpeechType::villain, 369), "ひえええ…。");
    EXPECT_FALSE(Plain(SpeechType::villain, 369).empty());
    EXPECT_NE(Plain(SpeechType::villain, 376), Plain(SpeechType::outlaw, 376));
}

}  // namespace spoken_lines_300_test
