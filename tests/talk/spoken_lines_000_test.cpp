/*
 * Checks BuildSpeechLine for situations 0 to 99 in a small test world of masterless speakers, a
 * house, its castle and a daimyo. Every check goes through Line, which sets the speaker's speech
 * type, writes the listener, the other person and the house into uiState.messageContext, builds
 * into the shared textLine buffer and copies the result out. The listener picks the form: peer_
 * draws the plain words, lord_ the polite ones, and 0 means nobody is addressed. The message
 * context is global, so SetUp and TearDown both zero it to keep one test's values out of the next.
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
#include "world/house.h"
#include "world/person.h"

namespace spoken_lines_000_test {

using testing_support::PersonTraits;
using testing_support::TestWorld;
using testing_support::ToUtf8;

// Every built line must end with these bytes; sizeof kTail - 1 is their length without the
// terminator.
const char kTail[] = "」/@";

// Fifteen kanji: a name that fills its 32-byte field.
const char kLongName[] = "漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢";

// The situations with a plain and a polite form.
const std::set<int> kTwoForms = {14, 15, 18, 19, 21, 23, 26, 28, 31, 34, 36, 52,
                                 54, 56, 60, 62, 64, 65, 66, 71, 72, 98, 99};
// One text for everyone, spoken by a figure when the nameless officer says it.
const std::set<int> kSingleTexts = {68, 69, 70, 74, 75, 81};
// Said by women only (57, 58) or by men only (59).
const std::set<int> kWomenOnly = {57, 58};
// Together with IsFemaleType, these sets decide for each situation and type whether a test expects
// distinct words or the shared fallback line.
const std::set<int> kMenOnly = {59};

// Odd types count as female voices: type 1 is female and type 6 is male.
bool IsFemaleType(int type) { return type % 2 == 1; }

// Fixture holding the ids of the persons, house and castle, created afresh for each test in SetUp.
class SpokenLines000Test : public ::testing::Test {
protected:
    void SetUp() override {
        // Zeroing first keeps slots left by an earlier test, such as a listener, out of this
        // test's lines.
        std::memset(uiState.messageContext, 0, sizeof uiState.messageContext);
        // lordOne_ and the bystander are added before the persons most tests speak as, so those
        // take later ids; lordOne_ has words of his own in situation 6.
        lordOne_ = world_.AddPerson(0, 0, statusMasterless, {.familyName = "千早", .givenName = "兼光"});
        world_.AddPerson(0, 0, statusMasterless);  // calls some persons by nicknames: a bystander
        house_ = world_.AddHouse("葛城");
        castle_ = world_.AddCastle(house_);
        speaker_ = world_.AddPerson(0, 0, statusMasterless, {.familyName = "鷲尾", .givenName = "定虎"});
        peer_ = world_.AddPerson(0, 0, statusMasterless, {.familyName = "片瀬", .givenName = "左近"});
        // The daimyo bears the peer's given name, so that only the form tells
        // their lines apart.
        lord_ = world_.AddPerson(house_, castle_, statusDaimyo, {.familyName = "葛城", .givenName = "左近"});
        other_ = world_.AddPerson(0, 0, statusMasterless, {.familyName = "柏木", .givenName = "勘助"});
        // The full names are composed only after the name parts are set, because the speaker's
        // full name heads each line, as in "鷲尾定虎@n「".
        for (int p : {lordOne_, speaker_, peer_, lord_, other_}) ComposePersonFullName(p);
    }
    void TearDown() override { std::memset(uiState.messageContext, 0, sizeof uiState.messageContext); }

    // The type is written only when IsValidPersonId accepts the speaker, so kNamelessPerson or any
    // other rejected id never indexes persons. The result is copied out because the next call
    // overwrites textLine.
    std::string Line(int speaker, int type, int listener, int situation) {
        if (IsValidPersonId(speaker)) persons[speaker].speechType = type;
        // All three context slots are written on every call, so a line never sees the listener of
        // the call before it.
        uiState.messageContext[contextListener] = listener;
        uiState.messageContext[contextOtherPerson] = other_;
        uiState.messageContext[contextHouse] = house_;
        BuildSpeechLine(textLine, speaker, situation);
        return std::string(textLine);
    }

    TestWorld world_;
    int lordOne_ = 0;
    int house_ = 0;
    int castle_ = 0;
    int speaker_ = 0;
    int peer_ = 0;  // spoken to plainly
    int lord_ = 0;  // a daimyo: the masterless speaker defers to him
    int other_ = 0;
};

// Every name field the lines can quote is filled to its limit before all 100 situations are built
// for every type, three speakers and three listeners, so the longest possible line is among those
// checked.
TEST_F(SpokenLines000Test, EveryLineFitsAndEndsWithTheTail) {
    // Every name as long as its field allows.
    CopyText(familyNames[speaker_], kLongName);
    CopyText(givenNames[speaker_], kLongName);
    // Composing again picks up the lengthened parts; otherwise the head would still show the short
    // full name.
    ComposePersonFullName(speaker_);
    // Listeners and the other person are quoted by given name, as in "左近殿", so only that field is
    // lengthened for them.
    for (int p : {peer_, lord_, other_}) CopyText(givenNames[p], kLongName);
    CopyText(houseNames[house_], kLongName);

    for (int situation = 0; situation < 100; ++situation) {
        for (int type = 0; type <= SpeechType::merchant; ++type) {
            for (int speaker : {speaker_, kNamelessPerson, lordOne_}) {
                for (int listener : {0, peer_, lord_}) {
                    SCOPED_TRACE(testing::Message() << situation << " type " << type << " speaker " << speaker
                                                    << " listener " << listener);
                    // The assertion after this needs size + 1 < kTextLineSize - 2: the text and
                    // its terminator must end at least three bytes short of the buffer's end.
                    const std::string line = Line(speaker, type, listener, situation);
                    // The room before the tail was never filled, so nothing was cut.
                    ASSERT_LT(line.size() + 1, static_cast<size_t>(kTextLineSize) - 2);
                    // Guards the substr below, which would throw on a line shorter than the tail.
                    ASSERT_GE(line.size(), sizeof kTail - 1);
                    EXPECT_EQ(line.substr(line.size() - (sizeof kTail - 1)), kTail);
                    // find returns the first "/@", so the end mark may appear only once, at the
                    // very end: in a line ending "」/@" it sits at size - 2.
                    EXPECT_EQ(line.find("/@"), line.size() - 2);
                }
            }
        }
    }
}

// For every situation, builds the eight ordinary types in both forms and checks that types give
// distinct words, except where the situation has one text or the type's sex cannot say it.
TEST_F(SpokenLines000Test, TheSpeechTypesSoundDifferentAndTheFormsDiffer) {
    for (int situation = 0; situation < 100; ++situation) {
        SCOPED_TRACE(situation);
        std::vector<std::string> plainLines;
        std::vector<std::string> politeLines;
        for (int type = 0; type < 8; ++type) {
            plainLines.push_back(Line(speaker_, type, peer_, situation));
            politeLines.push_back(Line(speaker_, type, lord_, situation));
        }
        for (const auto* lines : {&plainLines, &politeLines}) {
            std::set<std::string> spoken;
            for (int type = 0; type < 8; ++type) {
                const std::string& line = (*lines)[type];
                // A type of the wrong sex for a one-sex situation is silent: in situation 57 type
                // 2 is even, so its line must end in "。" and the tail.
                const bool silent = (kWomenOnly.count(situation) && !IsFemaleType(type)) ||
                                    (kMenOnly.count(situation) && IsFemaleType(type));
                if (silent) {
                    const std::string end = std::string("。") + kTail;
                    EXPECT_EQ(line.substr(line.size() - end.size()), end) << type;
                    // Every silent type must match the first silent type: type 0 in a women-only
                    // situation, type 1 in the men-only one.
                    EXPECT_EQ(line, (*lines)[kMenOnly.count(situation) ? 1 : 0]) << type;
                } else if (!kSingleTexts.count(situation)) {
                    // insert reports false for a duplicate, so two types with the same words fail
                    // here.
                    EXPECT_TRUE(spoken.insert(line).second) << "type " << type << ": " << ToUtf8(line);
                }
            }
            if (kSingleTexts.count(situation)) {
                EXPECT_EQ(std::set<std::string>(lines->begin(), lines->end()).size(), 1u);
            }
        }
        for (int type = 0; type < 8; ++type) {
            // The listener must change the words exactly in the kTwoForms situations and in no
            // other, apart from 9.
            if (kTwoForms.count(situation)) {
                EXPECT_NE(plainLines[type], politeLines[type]) << type;
            } else if (situation != 9) {  // 9 calls the late lord by the form of address
                EXPECT_EQ(plainLines[type], politeLines[type]) << type;
            }
        }
        // Nobody is spoken to in the plain form.
        if (kTwoForms.count(situation) && situation != 14 && situation != 21 && situation != 28) {
            // With no listener the rough type must say its plain-form words; 14, 21 and 28 are
            // left out. SpeechType::rough indexes plainLines, so it lies between 0 and 7.
            EXPECT_EQ(Line(speaker_, SpeechType::rough, 0, situation), plainLines[SpeechType::rough]);
        }
    }
}

TEST_F(SpokenLines000Test, QuotedLinesComeOutByteForByte) {
    struct Case {
        int situation;
        int type;
        bool polite;
        const char* words;
    };
    // Each expected line is the speaker's full name, the line break "@n", the opening bracket, the
    // words and the tail, so the words are compared byte for byte.
    const Case cases[] = {
        {0, 0, false, "やむえん、引き上げだ！"},
        {0, 1, false, "これ以上の戦いは無益です。退却！"},
        {0, 2, false, "えいっ！引き上げじゃ！"},
        {0, 3, false, "これまでだな。引き上げるぞ！"},
        {0, 4, false, "三十六計逃げる如かず。"},
        {0, 5, false, "これ以上の戦いは無意味ですね。"},
        {0, 6, false, "…退くぞ。"},
        {0, 7, false, "…退くしかないか。"},
        {2, 0, false, "突撃！！勝敗を決するのだ！"},
        {2, 6, false, "突撃せよ！"},
        {15, 0, false, "わかった。わしがやろう。"},
        {15, 0, true, "はっ拙者にお任せくだされ。"},
        {15, 1, false, "わかりました。わたしがやりましょう。"},
        {15, 1, true, "はい、わたしにお任せください。"},
        {23, 0, false, "これは、よくぞ参られた。@n何か重大な話でも？"},
        {23, 0, true, "これは、よくぞ参られました。@n何か重大な話でも？"},
        {39, 0, false, "承知した。尊家が味方ならば心強い。"},
        {41, 0, false, "すまぬが当家にも事情があってな。@nこの話は無かった事にしてくれ。"},
        {86, 0, false, "よし！上手くいったぞ！"},
        {98, 0, false, "この条件なら先方も当家に仕えるだろう。"},
        {98, 0, true, "この条件なら先方も当家に仕えるでしょう。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        // Both sides pass through ToUtf8 so that a mismatch prints readably.
        EXPECT_EQ(ToUtf8(Line(speaker_, c.type, c.polite ? lord_ : peer_, c.situation)),
                  ToUtf8(std::string("鷲尾定虎@n「") + c.words + kTail));
    }
}

// The nameless officer's line is headed by a role word instead of a name, while an ordinary
// speaker of the villain type says the same words under his own name.
TEST_F(SpokenLines000Test, FiguresSpeakForTheNamelessOfficerOnly) {
    struct Case {
        int situation;
        const char* figure;
        const char* words;
    };
    const Case cases[] = {
        {68, "民", "そのような話聞いた事も無いわ。@nああ、阿呆らし。"},
        {69, "民", "まさか…、いやしかし…。"},
        {70, "民", "さてこそ！こうなれば一揆じゃ！"},
        {74, "地頭", "わかりもうした。@n今回の所は引き下がりましょうぞ。"},
        {75, "地頭", "ふん！そんな口車には乗らぬぞ！"},
        {81, "見張り", "む！怪しげな奴め！そこで何をしている！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        EXPECT_EQ(ToUtf8(Line(kNamelessPerson, 0, peer_, c.situation)),
                  ToUtf8(std::string(c.figure) + "@n「" + c.words + kTail));
        EXPECT_EQ(ToUtf8(Line(speaker_, SpeechType::villain, peer_, c.situation)),
                  ToUtf8(std::string("鷲尾定虎@n「") + c.words + kTail));
    }
}

TEST_F(SpokenLines000Test, OpeningsNameTheSpeakerTheHouseAndTheListener) {
    struct Case {
        int speaker;
        int type;
        int listener;
        int situation;
        const char* line;
    };
    // The nameless officer is headed 何某 and calls himself 某 inside the words. In situation 58 the
    // male type 0 keeps the bride's introduction but says only "。" after it, the silent words of a
    // women-only line.
    const Case cases[] = {
        // The arrival phrase, left out by the nameless officer.
        {speaker_, 6, peer_, 11, "鷲尾定虎@n「鷲尾定虎ただいま見参！@n…攻める。続け。」/@"},
        {kNamelessPerson, 6, peer_, 11, "何某@n「…攻める。続け。」/@"},
        // The envoy and the bride name their house and themselves.
        {speaker_, 0, peer_, 20, "鷲尾定虎@n「葛城の鷲尾定虎です。@n主の名代として参った。」/@"},
        {kNamelessPerson, 0, peer_, 20, "何某@n「葛城の某です。@n主の名代として参った。」/@"},
        {kNamelessPerson, 7, peer_, 58, "何某@n「葛城から嫁いで参りました某です。@n…よろしく。」/@"},
        {speaker_, 0, peer_, 58, "鷲尾定虎@n「葛城から嫁いで参りました鷲尾定虎です。@n。」/@"},
        // Only the plain greeting hails the host by name.
        {speaker_, 6, peer_, 21, "鷲尾定虎@n「左近殿、…話がある。」/@"},
        {speaker_, 6, lord_, 21, "鷲尾定虎@n「…お話があって参りました。」/@"},
        {speaker_, 0, peer_, 87, "鷲尾定虎@n「左近！覚悟しろ！」/@"},
        // Outlaws, villains and merchants keep the shared opening and the
        // names within the words, with what every ordinary type says alike.
        {speaker_, SpeechType::outlaw, peer_, 20, "鷲尾定虎@n「葛城の鷲尾定虎です。@n」/@"},
        {speaker_, SpeechType::merchant, peer_, 0, "鷲尾定虎@n「」/@"},
        {speaker_, SpeechType::outlaw, peer_, 9, "鷲尾定虎@n「左近殿定虎」/@"},
        {speaker_, SpeechType::villain, peer_, 28, "鷲尾定虎@n「左近」/@"},
        {speaker_, SpeechType::merchant, peer_, 76, "鷲尾定虎@n「左近勘助」/@"},
        {speaker_, SpeechType::villain, peer_, 67, "鷲尾定虎@n「葛城」/@"},
        // Names within the words.
        {speaker_, 0, peer_, 9, "鷲尾定虎@n「左近殿、この定虎が必ずや@n御遺志を継いでみせるぞ！」/@"},
        {speaker_, 6, lord_, 14, "鷲尾定虎@n「…左近様、お頼みします。」/@"},
        {speaker_, 0, peer_, 28, "鷲尾定虎@n「左近殿、自らのお越しかたじけない。@nありがたく頂戴しよう。」/@"},
        {speaker_, 0, peer_, 67, "鷲尾定虎@n「聞いたか、葛城は年貢を@n引き上げるつもりだぞ！」/@"},
        {speaker_, 6, peer_, 76, "鷲尾定虎@n「…左近と勘助。裂く。」/@"},
        {speaker_, 6, peer_, 92, "鷲尾定虎@n「…この定虎を討つには、十年早い。」/@"},
        {speaker_, 0, peer_, 92, "鷲尾定虎@n「甘いわ！@nその程度でわしは討てんぞ！」/@"},
        {speaker_, 6, lord_, 94, "鷲尾定虎@n「…左近の下で終わるのか。@n独立しろ。」/@"},
        {speaker_, 6, peer_, 97, "鷲尾定虎@n「…葛城を離れる。独立だ。」/@"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        EXPECT_EQ(ToUtf8(Line(c.speaker, c.type, c.listener, c.situation)), ToUtf8(c.line));
    }
}

// lordOne_ says the same words in situation 6 whatever his type, while for another speaker the
// type decides them, as the terse type-6 line shows.
TEST_F(SpokenLines000Test, TheYoungLordFiresInHisOwnWords) {
    const std::string own = "千早兼光@n「この兼光の鉄砲隊の力、とくと見せてやれ！@n放てぇい！」/@";
    for (int type = 0; type <= SpeechType::merchant; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(ToUtf8(Line(lordOne_, type, peer_, 6)), ToUtf8(own));
    }
    EXPECT_EQ(ToUtf8(Line(speaker_, 6, peer_, 6)), ToUtf8("鷲尾定虎@n「…撃て。」/@"));
}

}  // namespace spoken_lines_000_test
