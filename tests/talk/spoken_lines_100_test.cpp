/*
 * Checks the service lines, situations kFirstServiceLine up to kFirstPersonalLine, in a world with
 * a daimyo's house, a second house, a castle, a named item and skill, and three masterless
 * persons. SetUp stores the house, second house, castle, item and skill in context_. Before every
 * build, Line copies context_ into uiState.messageContext, adds the listener and the other person,
 * and pre-fills textLine. The listener picks the form: daimyo_ draws the polite words, equal_ the
 * plain ones. Body cuts the words out from between the opening bracket and the tail and converts
 * them to UTF-8, so most expectations compare only the words.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "shell/draw.h"
#include "shell/ui_state.h"
#include "talk/speech_line.h"
#include "talk/spoken_lines.h"
#include "tests/driver/driver.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/vocabulary.h"

namespace spoken_lines_100_test {

using testing_support::PersonTraits;
using testing_support::TestWorld;
using testing_support::ToUtf8;

// The situations whose words differ by speech type and politeness, and
// those that differ by speech type only.
const int kByTypeAndForm[] = {
    100, 101, 102, 103, 104, 105, 106, 107, 109, 110, 111, 112, 113, 114, 115, 116, 117,
    121, 122, 134, 135, 136, 137, 138, 139, 140, 196, 197, 198, 199, 200, 201, 202, 203,
    204, 207, 208, 209, 210, 211, 212, 215, 216, 218, 219, 220, 221, 223, 225, 226, 227,
    228, 229, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 251,
    252, 253, 254, 255, 256, 257, 258, 259, 260, 261, 262, 263, 264, 265, 266, 267, 268,
    269, 270, 271, 272, 273, 274, 275, 276, 277,
};
// These are checked in the plain form only, because their words do not change with the listener.
const int kByType[] = {
    108, 118, 119, 120, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 141, 142,
    143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 154, 158, 159, 160, 161, 162, 163,
    164, 165, 166, 167, 168, 173, 174, 177, 178, 179, 180, 181, 182, 183, 186, 187, 188,
    189, 194, 195, 205, 213, 214, 217, 222, 230, 231, 232, 233, 248,
};

// Body trims exactly this many bytes from the end of each line.
const std::string kTail = "」/@";

// Fixture whose speaker_ is masterless until a test gives him the daimyo's house; several lines
// then name that house or leave it out.
class ServiceLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(uiState.messageContext, 0, sizeof uiState.messageContext);
        // Persons 1 to 5 stand aside: 1 and 2 call some by nicknames, 4 and 5
        // are the rivals of the god of war's tactic.
        for (int i = 1; i <= 5; ++i) world_.AddPerson(0, 0, statusMasterless);
        CopyText(familyNames[5], "朝霧");
        CopyText(givenNames[5], "照景");
        ComposePersonFullName(5);
        CopyText(givenNames[4], "春光");
        const int house = world_.AddHouse("鷲尾家");
        const int secondHouse = world_.AddHouse("白浜家");
        const int castle = world_.AddCastle(house, scaleMedium, 0, 0, "清洲城");
        daimyo_ = world_.AddPerson(house, castle, statusDaimyo, {.familyName = "鷲尾", .givenName = "定虎"});
        speaker_ = world_.AddPerson(0, 0, statusMasterless, {.familyName = "葛西", .givenName = "元忠"});
        equal_ = world_.AddPerson(0, 0, statusMasterless, {.familyName = "白浜", .givenName = "与吉郎"});
        other_ = world_.AddPerson(0, 0, statusMasterless, {.familyName = "柚木", .givenName = "景房"});
        CopyText(itemNames[1], "名刀");
        CopyText(fullNames[kPlaceholderPerson], "鷲尾元忠");
        CopyText(skillNames[1], "騎馬術");
        // context_ holds the values Line restores before every build; item 1 and skill 1 are the
        // entries named just above.
        context_[contextHouse] = house;
        context_[contextSecondHouse] = secondHouse;
        context_[contextCastle] = castle;
        context_[contextItem] = 1;
        context_[contextSkill] = 1;
    }
    void TearDown() override { std::memset(uiState.messageContext, 0, sizeof uiState.messageContext); }

    // The masterless speaker defers to a daimyo and speaks plainly to a man
    // of his own age and standing.
    std::string Line(int situation, int type, bool polite) {
        persons[speaker_].speechType = type;
        // Restoring the whole context on each call discards anything a test wrote into
        // uiState.messageContext since the last build.
        std::memcpy(uiState.messageContext, context_, sizeof context_);
        uiState.messageContext[contextListener] = polite ? daimyo_ : equal_;
        uiState.messageContext[contextOtherPerson] = other_;
        // Any byte the builder does not write reads as 'x', so text left from an earlier line
        // cannot pass for this one. The last byte stays a terminator, so the std::string stops
        // inside the buffer.
        std::memset(textLine, 'x', sizeof textLine - 1);
        textLine[sizeof textLine - 1] = '\0';
        BuildSpeechLine(textLine, speaker_, situation);
        return std::string(textLine);
    }
    // The words between "「" and the tail, in UTF-8 for readable failures.
    std::string Body(int situation, int type, bool polite) {
        // For "葛西元忠@n「当家に仕えぬか？厚遇を約束するぞ。」/@", start lies just past the first "「" and the length
        // drops the tail, which leaves only the words; a line with no words gives "".
        const std::string line = Line(situation, type, polite);
        const std::string open = "「";
        const size_t start = line.find(open) + open.size();
        return ToUtf8(line.substr(start, line.size() - start - kTail.size()));
    }

    TestWorld world_;
    // Zero apart from the slots SetUp fills; Line sets contextListener and contextOtherPerson
    // itself.
    int32_t context_[kMessageContextWords] = {};
    int daimyo_ = 0;
    int speaker_ = 0;
    int equal_ = 0;
    int other_ = 0;
};

// Builds every service line for types 0 to 10 in both forms. Each line must be strictly shorter
// than kTextLineSize, which leaves room for the terminator.
TEST_F(ServiceLinesTest, EveryLineFitsAndEndsWithTheTail) {
    for (int situation = kFirstServiceLine; situation < kFirstPersonalLine; ++situation) {
        for (int type = 0; type <= 10; ++type) {
            for (bool polite : {false, true}) {
                const std::string line = Line(situation, type, polite);
                ASSERT_LT(line.size(), static_cast<size_t>(kTextLineSize)) << situation << " " << type;
                ASSERT_GE(line.size(), kTail.size());
                EXPECT_EQ(line.substr(line.size() - kTail.size()), kTail) << situation << " " << type;
                // Only the line break and the tail's end mark are mark-up.
                EXPECT_EQ(line.find('\x01'), std::string::npos) << situation << " " << type;
            }
        }
    }
}

// Eight ordinary types must give eight different bodies; any repeat shrinks the set below eight.
void ExpectEightVoices(const std::set<std::string>& bodies, int situation, bool polite) {
    EXPECT_EQ(bodies.size(), 8u) << situation << (polite ? " polite" : " plain");
}

TEST_F(ServiceLinesTest, TheLongestNamesStillLeaveEveryLineWhole) {
    // Fifteen kanji fill a name field; a line cut short would run up to the
    // very end of the buffer.
    const std::string longName = "長長長長長長長長長長長長長長長";
    for (int person : {daimyo_, equal_, other_}) CopyText(givenNames[person], longName.c_str());
    // Seven plus eight kanji make the composed full name fifteen kanji long, the same as every
    // other field filled here.
    CopyText(familyNames[speaker_], "長長長長長長長");
    CopyText(givenNames[speaker_], "長長長長長長長長");
    ComposePersonFullName(speaker_);
    CopyText(fullNames[other_], longName.c_str());
    CopyText(fullNames[kPlaceholderPerson], longName.c_str());
    CopyText(houseNames[context_[contextHouse]], longName.c_str());
    CopyText(houseNames[context_[contextSecondHouse]], longName.c_str());
    CopyText(castleNames[context_[contextCastle]], longName.c_str());
    CopyText(itemNames[1], longName.c_str());
    CopyText(skillNames[1], longName.c_str());
    // Giving the speaker the daimyo's house makes the lines that name the speaker's house quote
    // the long house name too.
    persons[speaker_].house = persons[daimyo_].house;
    for (int situation = kFirstServiceLine; situation < kFirstPersonalLine; ++situation) {
        for (int type = 0; type < 8; ++type) {
            for (bool polite : {false, true}) {
                // 220 bytes is this test's bound for the whole line, head and tail included.
                EXPECT_LT(Line(situation, type, polite).size(), 220u) << situation << " " << type;
            }
        }
    }
}

// For kByTypeAndForm each form must give eight distinct bodies, and each type's plain and polite
// bodies must differ.
TEST_F(ServiceLinesTest, TypesAndFormsAreHeardApart) {
    for (int situation : kByTypeAndForm) {
        for (bool polite : {false, true}) {
            std::set<std::string> bodies;
            for (int type = 0; type < 8; ++type) bodies.insert(Body(situation, type, polite));
            ExpectEightVoices(bodies, situation, polite);
        }
        for (int type = 0; type < 8; ++type) {
            EXPECT_NE(Body(situation, type, false), Body(situation, type, true)) << situation << " " << type;
        }
        // The special speech types have no words of their own here: all three
        // say the same, and none says what an ordinary type says.
        for (bool polite : {false, true}) {
            // Types 8, 9 and 10 are compared with type 8's body in the same form.
            const std::string special = Body(situation, 8, polite);
            EXPECT_EQ(Body(situation, 9, polite), special) << situation;
            EXPECT_EQ(Body(situation, 10, polite), special) << situation;
            for (int type = 0; type < 8; ++type) EXPECT_NE(Body(situation, type, polite), special) << situation;
        }
    }
    for (int situation : kByType) {
        std::set<std::string> bodies;
        for (int type = 0; type < 8; ++type) bodies.insert(Body(situation, type, false));
        ExpectEightVoices(bodies, situation, false);
    }
}

// A champion's challenge (152) quotes the speaker's full name, and for a special type that name is
// all that is said; in situation 100 a special type says nothing.
TEST_F(ServiceLinesTest, ChampionsAndNinjaSignalsNameTheSpeakerForEveryType) {
    EXPECT_EQ(Body(152, 0, false), ToUtf8("葛西元忠、見参！@n我と思わん者はかかってこい！"));
    EXPECT_EQ(Body(152, 9, false), ToUtf8("葛西元忠"));
    EXPECT_EQ(Body(154, 10, true), ToUtf8("葛西元忠"));
    EXPECT_EQ(Body(100, 9, false), "");
}

// An outlaw, a villain or a merchant has no words of his own in these lines:
// he says the names the line puts in, with only the words every ordinary
// type says alike around them.
TEST_F(ServiceLinesTest, SpecialTypesSayOnlyTheNamesAndTheWordsEveryTypeShares) {
    struct Case {
        int situation;
        int type;
        bool polite;
        const char* body;
    };
    // Case 119 puts the listener's full name on a new line: equal_'s 白浜与吉郎 in the plain form,
    // daimyo_'s 鷲尾定虎 in the polite one.
    const Case cases[] = {
        {112, 8, false, "与吉郎殿"},
        {112, 10, true, "定虎様"},
        {198, 9, false, "与吉郎殿、鷲尾家同盟"},
        {253, 8, false, "与吉郎殿、軍采"},
        {253, 10, true, "定虎様、軍采"},
        {108, 9, false, "鷲尾家"},
        {100, 8, true, ""},
        // Every type opens the new name's line on a line of its own.
        {119, 8, false, "@n白浜与吉郎"},
        {119, 10, true, "@n鷲尾定虎"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Body(c.situation, c.type, c.polite), ToUtf8(c.body)) << c.situation << " " << c.type;
    }
}

// These lines come out the same for types 0, 5 and 9. Most are headed by a role word, while 169
// and 206 still carry the speaker's name.
TEST_F(ServiceLinesTest, NamelessFiguresSpeakUnderTheirRoleWord) {
    struct Case {
        int situation;
        const char* line;
    };
    const Case cases[] = {
        {153, "敵兵@n「ゲェーッ！与吉郎が何人もいるぞ！？」/@"},
        {155, "忍び@n「お味方の何某が裏切りィーッ！」/@"},
        {156, "敵兵@n「裏切りだと！だ、誰が敵だ？うわぁーーッ！？」/@"},
        {190, "兵@n「わっはっは！俺はこれが楽しみで戦に出てるんだ！」/@"},
        {191, "民@n「ひえーっ命ばかりはー！」/@"},
        {192, "兵@n「金を出せ！逆らう奴はこうだ！」/@"},
        {193, "民@n「ぐええぅ…人でなし…！」/@"},
        {175, "間者@n「大変だ！敵の大軍がすぐそこまで@n迫っているぞーっ！」/@"},
        {176, "兵士@n「な、なんだと！？@nそんな大軍に勝てるわけがない！」/@"},
        {184, "間者@n「お味方の大将が敵と通じているらしいぞ！」/@"},
        {185, "兵士@n「な、何っ！？そんな大将についていけるか！」/@"},
        {169, "葛西元忠@n「疾きこと風の如く！」/@"},
        {206, "葛西元忠@n「与吉郎様、近頃このような噂が小者達の間で@n広まっているようですが…。」/@"},
        {249, "取次ぎ@n「与吉郎様は見も知らぬ者と会う気はしないと仰せです。」/@"},
        {250, "取次ぎ@n「与吉郎様への紹介状？@nわかりました。しばしお待ち下さい。」/@"},
    };
    for (const Case& c : cases) {
        for (int type : {0, 5, 9}) {
            EXPECT_EQ(ToUtf8(Line(c.situation, type, false)), ToUtf8(c.line)) << c.situation << " " << type;
        }
    }
    // Whoever speaks, even the nameless officer.
    std::memcpy(uiState.messageContext, context_, sizeof context_);
    uiState.messageContext[contextListener] = equal_;
    BuildSpeechLine(textLine, kNamelessPerson, 249);
    EXPECT_EQ(ToUtf8(textLine), ToUtf8("取次ぎ@n「与吉郎様は見も知らぬ者と会う気はしないと仰せです。」/@"));
}

// Situations 278 to 299 must change with the speaker's sex but not with type: several male types
// must agree, several female types must agree, and the two bodies must differ.
TEST_F(ServiceLinesTest, EpiloguesDifferOnlyBySex) {
    for (int situation = 278; situation <= 299; ++situation) {
        const std::string man = Body(situation, 0, false);
        EXPECT_FALSE(man.empty()) << situation;
        EXPECT_EQ(Body(situation, 4, false), man) << situation;
        EXPECT_EQ(Body(situation, 10, false), man) << situation;
        // The sex is set back to male at the end of each pass, so the next situation's male body
        // is built for a man again.
        persons[speaker_].sex = sexFemale;
        const std::string woman = Body(situation, 1, false);
        EXPECT_EQ(Body(situation, 7, false), woman) << situation;
        EXPECT_NE(woman, man) << situation;
        persons[speaker_].sex = sexMale;
    }
    EXPECT_EQ(Body(278, 2, false), ToUtf8("この度は天下統一おめでとうございます。"));
    persons[speaker_].sex = sexFemale;
    EXPECT_EQ(Body(278, 2, false), ToUtf8("この度は天下統一おめでとう存じます。"));
    persons[speaker_].sex = sexMale;
    // Situation 283 puts the speaker's family name into the words, and 286 the listener's given
    // name.
    EXPECT_EQ(Body(283, 0, false), ToUtf8("これより葛西幕府を開き、@n天下に泰平をもたらそうぞ！"));
    EXPECT_EQ(Body(286, 0, false), ToUtf8("与吉郎殿、もし政道に誤りあらば遠慮なく申せ。@n時には兵を挙げてでも正してくれ。"));
}

TEST_F(ServiceLinesTest, ParticularCommandersShoutTheirOwnCries) {
    // Person 4 stands for the listener of person 5's great tactic.
    persons[5].speechType = 3;
    std::memcpy(uiState.messageContext, context_, sizeof context_);
    uiState.messageContext[contextListener] = 4;
    BuildSpeechLine(textLine, 5, 149);
    const std::string toRival = ToUtf8(textLine);
    uiState.messageContext[contextListener] = equal_;
    BuildSpeechLine(textLine, 5, 149);
    const std::string toAnyone = ToUtf8(textLine);
    EXPECT_NE(toRival, toAnyone);
    EXPECT_NE(toRival.find(ToUtf8("春光よ！")), std::string::npos) << toRival;
    EXPECT_NE(toAnyone.find(ToUtf8("我こそは朝霧照景！")), std::string::npos) << toAnyone;
    // speaker_ with the same type says something else, so the cry belongs to person 5 and not to
    // type 3.
    EXPECT_NE(toAnyone, ToUtf8(Line(149, 3, false)));

    // A master of cavalry boasts of his house's horsemen whatever his type;
    // without a house he boasts of those he leads.
    personSkills[speaker_].skill[0] = 137;
    EXPECT_EQ(Body(143, 0, false), Body(143, 7, true));
    EXPECT_EQ(Body(143, 9, false), ToUtf8("我が率いる騎馬軍団の突撃、@n止められるものなら止めてみよ！"));
    persons[speaker_].house = persons[daimyo_].house;
    EXPECT_EQ(Body(143, 2, false), ToUtf8("我が鷲尾家騎馬軍団の突撃、@n止められるものなら止めてみよ！"));
}

TEST_F(ServiceLinesTest, ADismissalNamesThePostTheListenerHolds) {
    EXPECT_EQ(Body(129, 0, false), ToUtf8("与吉郎殿、今日をもって任を解く！"));
    persons[equal_].status = statusCastleLord;
    const std::string castleLord = Body(129, 0, false);
    persons[equal_].status = statusCorpsCommander;
    const std::string commander = Body(129, 0, false);
    EXPECT_NE(castleLord.find(ToUtf8("今日をもって城主の任を解く！")), std::string::npos) << castleLord;
    EXPECT_NE(commander.find(ToUtf8("今日をもって軍団長の任を解く！")), std::string::npos) << commander;
}

// Body leaves the restored context in uiState, so only the listener must be set again before
// situation 47 is built; that envoy line must contain situation 224's words for the same type.
TEST_F(ServiceLinesTest, TheEnvoysDemandOfSubmissionIsTheEnvoysOwnWords) {
    for (int type = 0; type < 8; ++type) {
        const std::string demand = Body(224, type, false);
        persons[speaker_].speechType = type;
        uiState.messageContext[contextListener] = equal_;
        BuildSpeechLine(textLine, speaker_, 47);
        const std::string envoy = ToUtf8(textLine);
        EXPECT_NE(envoy.find(demand), std::string::npos) << type;
    }
}

// With listener 0, the listener's name falls back to 何某.
TEST_F(ServiceLinesTest, AMockeryOfNobodyNamesNanigashi) {
    EXPECT_EQ(Body(183, 0, false), ToUtf8("与吉郎よ！逃げ回ってばかりの臆病者め！"));
    persons[speaker_].speechType = 0;
    uiState.messageContext[contextListener] = 0;
    BuildSpeechLine(textLine, speaker_, 183);
    EXPECT_EQ(ToUtf8(textLine), ToUtf8("葛西元忠@n「何某よ！逃げ回ってばかりの臆病者め！」/@"));
}

// Person 4 speaks 173 with types 0, 6 and 9, and every line holds the same motto, so his own words
// override the type.
TEST_F(ServiceLinesTest, TheMottoOfTheMaximHasItsOwnMaster) {
    for (int type : {0, 6, 9}) {
        persons[4].speechType = type;
        uiState.messageContext[contextListener] = 0;
        BuildSpeechLine(textLine, 4, 173);
        const std::string line = ToUtf8(textLine);
        EXPECT_NE(line.find(ToUtf8("「疾きこと風の如く、徐かなること林の如く、@n")), std::string::npos) << line;
    }
}

// In 216 the speaker names a house only once he belongs to one.
TEST_F(ServiceLinesTest, AMasterlessVisitorNamesNoHouse) {
    EXPECT_EQ(Body(216, 4, false), ToUtf8("それがし、葛西元忠と申す。@n以後お見知りおきを。"));
    persons[speaker_].house = persons[daimyo_].house;
    EXPECT_EQ(Body(216, 4, false), ToUtf8("それがし、鷲尾家の葛西元忠と申す。@n以後お見知りおきを。"));
}

// 198 and 202 quote the name of contextHouse, 263 and 276 quote skillNames[1], and 118 quotes the
// placeholder person's full name.
TEST_F(ServiceLinesTest, EnvoysAndStudentsNameTheirMissionAndSubject) {
    EXPECT_EQ(Body(198, 0, false), ToUtf8("与吉郎殿、鷲尾家への、@n同盟の使者として赴いてくれ。頼むぞ。"));
    EXPECT_EQ(Body(202, 6, false), ToUtf8("…与吉郎殿、鷲尾家へ@n援助の使者に行け。"));
    EXPECT_EQ(Body(253, 0, false), ToUtf8("与吉郎殿、軍采について教えてくれないか。"));
    EXPECT_EQ(Body(253, 0, true), ToUtf8("定虎様、軍采についてお教え願えないでしょうか。"));
    EXPECT_EQ(Body(266, 0, false), ToUtf8("与吉郎殿、今日は軍采について教えてやろう。"));
    EXPECT_EQ(Body(263, 3, false), ToUtf8("与吉郎殿、騎馬術を教えてくれ。"));
    EXPECT_EQ(Body(276, 3, false), ToUtf8("与吉郎殿、今日は騎馬術を教えてやる。"));
    EXPECT_EQ(Body(118, 0, false), ToUtf8("与吉郎殿にわしの姓を与えよう。@n今日より鷲尾元忠と名乗るがよい。"));
}

// The nameless officer speaks the polite words of situation 100, as quoted in the next test, even
// with listener 0.
TEST_F(ServiceLinesTest, TheNamelessOfficerSpeaksPolitelyEvenToNobody) {
    uiState.messageContext[contextListener] = 0;
    persons[kNamelessPerson].speechType = 0;
    BuildSpeechLine(textLine, kNamelessPerson, 100);
    EXPECT_EQ(ToUtf8(textLine), ToUtf8("何某@n「当家に仕えませぬか？厚遇を約束しますぞ。」/@"));
}

// The last check shows the whole line around the first body: name, "@n「", words and tail.
TEST_F(ServiceLinesTest, QuotedWordsComeOutByteForByte) {
    struct Case {
        int situation;
        int type;
        bool polite;
        const char* body;
    };
    const Case cases[] = {
        {100, 0, false, "当家に仕えぬか？厚遇を約束するぞ。"},
        {100, 0, true, "当家に仕えませぬか？厚遇を約束しますぞ。"},
        {104, 0, false, "すまぬが、拙者は今の暮らしに満足している。@nどうか放って置いてくれ。"},
        {104, 0, true, "申し訳ないが拙者は今の暮らしに満足しています。@nどうか放って置いてくだされ。"},
        {145, 0, false, "一斉射撃だ！矢を豪雨の如く浴びせよ！"},
        {145, 1, true, "一斉射撃用意！全弓隊、射てーっ！"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Body(c.situation, c.type, c.polite), ToUtf8(c.body)) << c.situation;
    }
    EXPECT_EQ(ToUtf8(Line(100, 0, false)), ToUtf8("葛西元忠@n「当家に仕えぬか？厚遇を約束するぞ。」/@"));
}

// Names land in mid-sentence: 108 and 109 quote the houses in contextHouse and contextSecondHouse,
// 111 the listener's given name, and 107 the daimyo's given name in the polite form.
TEST_F(ServiceLinesTest, NamesGoWhereTheWordsPlaceThem) {
    EXPECT_EQ(Body(108, 0, false), ToUtf8("鷲尾家を裏切ることなど、わしにはできん！"));
    EXPECT_EQ(Body(109, 3, false), ToUtf8("私は鷲尾家を捨て、白浜家に行く。@nお前も来い。"));
    EXPECT_EQ(Body(107, 6, true), ToUtf8("…定虎様、お供する。"));
    EXPECT_EQ(Body(111, 3, false), ToUtf8("私は鷲尾家を出て与吉郎に従う。@nお前も来い。"));
}

}  // namespace spoken_lines_100_test
