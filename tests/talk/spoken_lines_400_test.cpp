/*
 * Checks the words BuildSpeechLine writes for every historical-event situation, from
 * kFirstHistoricalEventLine up to but not including kFirstFamilyLine. The fixture names one
 * speaker and two listeners: a masterless equal, spoken to plainly, and a daimyo, spoken to
 * politely. Before each line is built, Build sets the speaker's speech type and the listener word
 * of uiState.messageContext, then splits the result into head and body. One test sweeps every
 * situation for size, closure and where the words may vary. The others pin exact texts for chosen
 * situations, types and listeners.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/draw.h"
#include "shell/ui_state.h"
#include "talk/speech_line.h"
#include "tests/talk/built_line.h"
#include "tests/driver/driver.h"
#include "tests/driver/test_world.h"
#include "world/person.h"
#include "world/vocabulary.h"

namespace spoken_lines_400_test {

using testing_support::TestWorld;
using testing_support::ToUtf8;

using testing_support::BuiltLine;
// 568 and 569 are the event lines whose words change with both the speech type and the listener;
// IsDepositLine sends them to their own checks in the sweep.
const int kDepositGift = 568;
const int kDepositThanks = 569;


class HistoricalEventLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Zeroed so no context word left by another test reaches the names a line fills in.
        std::memset(uiState.messageContext, 0, sizeof uiState.messageContext);
        // Persons 1 and 2 call some persons by nicknames; they stand aside.
        world_.AddPerson(0, 0, statusMasterless);
        world_.AddPerson(0, 0, statusMasterless);
        const int house = world_.AddHouse();
        const int castle = world_.AddCastle(house);
        speaker_ = world_.AddPerson(0, 0, statusMasterless, {.familyName = "鷲尾", .givenName = "定虎"});
        // Set straight into fullNames, so every quoted head spoken by the speaker reads 鷲尾定虎.
        CopyText(fullNames[speaker_], "鷲尾定虎");
        // A masterless man of his age is spoken to plainly, a daimyo politely.
        equal_ = world_.AddPerson(0, 0, statusMasterless, {.givenName = "兵庫"});
        lord_ = world_.AddPerson(house, castle, statusDaimyo, {.givenName = "宗閑"});
    }
    void TearDown() override { std::memset(uiState.messageContext, 0, sizeof uiState.messageContext); }

    BuiltLine Build(int situation, int speechType, int listener) {
        persons[speaker_].speechType = speechType;
        uiState.messageContext[contextListener] = listener;
        // The buffer is filled with 'x' and ended with a NUL. Whatever BuildSpeechLine leaves
        // unwritten then shows to SplitBuiltLine as 'x', not as text from the previous call.
        std::memset(textLine, 'x', sizeof textLine - 1);
        textLine[sizeof textLine - 1] = '\0';
        BuildSpeechLine(textLine, speaker_, situation);
        return testing_support::SplitBuiltLine(textLine, sizeof textLine);
    }

    TestWorld world_;
    int speaker_ = 0;
    int equal_ = 0;
    int lord_ = 0;
};

bool IsDepositLine(int situation) { return situation == kDepositGift || situation == kDepositThanks; }

// Builds each situation 22 times: speech types 0 to 10, each to both listeners. bodies[form][type]
// keeps the body, with form 0 for the equal and form 1 for the daimyo.
TEST_F(HistoricalEventLinesTest, EveryLineFitsClosesAndVariesOnlyWhereItShould) {
    for (int situation = kFirstHistoricalEventLine; situation < kFirstFamilyLine; ++situation) {
        SCOPED_TRACE(situation);
        std::string bodies[2][11];
        for (int form = 0; form < 2; ++form) {
            for (int type = 0; type <= 10; ++type) {
                SCOPED_TRACE(type);
                const BuiltLine b = Build(situation, type, form == 0 ? equal_ : lord_);
                // ASSERT rather than EXPECT: a line that fills the buffer or never closes ends
                // this situation before its body is compared.
                ASSERT_LT(b.bytes, static_cast<size_t>(kTextLineSize));
                ASSERT_TRUE(b.closed);
                EXPECT_LE(b.body.size(), 150u) << ToUtf8(b.body);
                bodies[form][type] = b.body;
            }
        }
        if (IsDepositLine(situation)) {
            for (int form = 0; form < 2; ++form) {
                for (int a = 0; a < 8; ++a) {
                    EXPECT_FALSE(bodies[form][a].empty()) << a;
                    EXPECT_NE(bodies[0][a], bodies[1][a]) << ToUtf8(bodies[0][a]);
                    // Types 0 to 7 give 28 pairs per form, and every pair must differ.
                    for (int b = a + 1; b < 8; ++b) EXPECT_NE(bodies[form][a], bodies[form][b]) << a << " " << b;
                }
                // The special persons have no words of their own here.
                for (int type = 8; type <= 10; ++type) EXPECT_EQ(bodies[form][type], "") << type;
            }
        } else {
            // An event line is the same whoever says it and to whomever,
            // save the listener's name in the few lines that use it.
            EXPECT_FALSE(bodies[0][0].empty());
            for (int type = 0; type <= 10; ++type) EXPECT_EQ(bodies[0][type], bodies[0][0]) << type;
            for (int type = 0; type <= 10; ++type) EXPECT_EQ(bodies[1][type], bodies[1][0]) << type;
        }
    }
}

// One expected line. polite picks lord_ as the listener, otherwise equal_; head is the speaker
// label and body the words, with @n kept as written.
struct QuotedCase {
    int situation;
    int speechType;
    bool polite;
    const char* head;
    const char* body;
};

TEST_F(HistoricalEventLinesTest, QuotedLinesComeOutByteForByte) {
    // The head is not always the speaker: 648, 413 and 781 carry another label. 461 opens with the
    // listener's given name, followed by 殿 for the equal or 様 for the daimyo.
    const QuotedCase cases[] = {
        {407, SpeechType::rough, false, "鷲尾定虎", "（この雨…使えるな。）"},
        {407, SpeechType::terseFemale, true, "鷲尾定虎", "（この雨…使えるな。）"},
        {409, SpeechType::oldStyle, false, "鷲尾定虎", "全軍ッ！"},
        {410, SpeechType::literary, false, "鷲尾定虎", "突撃ーーーッ！！"},
        {471, SpeechType::gentleFemale, false, "鷲尾定虎", "な…なんじゃあの格好は！"},
        {734, SpeechType::merchant, false, "鷲尾定虎", "聞けッ！皆の者！"},
        {648, SpeechType::rough, false, "足軽", "なあ、なんで俺たち@n京へ向かってるんだ？"},
        {413, SpeechType::rough, false, "早瀬小平太", "敵の大将はいずこか！"},
        {781, SpeechType::rough, false, "雪嶺和尚", "ほう、名を改められますか。"},
        {461, SpeechType::rough, false, "鷲尾定虎", "兵庫殿、婿殿の噂は聞いておるか？"},
        {461, SpeechType::rough, true, "鷲尾定虎", "宗閑様、婿殿の噂は聞いておるか？"},
        {557, SpeechType::rough, true, "鷲尾定虎", "宗閑か。義父上は…？"},
        {kDepositGift, SpeechType::rough, false, "鷲尾定虎", "少ないがわしの物資を城に入れる。@n遠慮なく使ってくれ。"},
        {kDepositGift, SpeechType::rough, true, "鷲尾定虎", "少のうござるが拙者の物資を城に納めまする。@n遠慮なくお使いくだされ。"},
        {kDepositGift, SpeechType::politeFemale, false, "鷲尾定虎", "わたくしの蓄えを城に納めます。@n遠慮せずお使いなさい。"},
    };
    for (const QuotedCase& c : cases) {
        SCOPED_TRACE(c.situation);
        const BuiltLine b = Build(c.situation, c.speechType, c.polite ? lord_ : equal_);
        EXPECT_EQ(ToUtf8(b.head), ToUtf8(c.head));
        EXPECT_EQ(ToUtf8(b.body), ToUtf8(c.body));
    }
}

TEST_F(HistoricalEventLinesTest, TheRepeatedLineEqualsItsOriginal) {
    // 751 must give exactly 750's body for the same speech type and listener.
    EXPECT_EQ(Build(751, SpeechType::rough, equal_).body, Build(750, SpeechType::rough, equal_).body);
}

}  // namespace spoken_lines_400_test
