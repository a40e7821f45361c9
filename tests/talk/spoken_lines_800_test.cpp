/*
 * Checks the words BuildSpeechLine writes for every situation from kFirstFamilyLine through
 * kLastSpeechSituation. The kKinds table says how each situation's body may vary, and the sweep
 * test holds all eleven speech types and both listeners to that kind. kOpenWithAddress and
 * kOpenWithName name the situations where a special type says only an opening. The fixture keeps a
 * context_ array (other person, house, castle, item, skill); Build copies it into
 * uiState.messageContext before setting the listener, so a test may change context_ between
 * builds. The remaining tests pin exact texts, the fit of the longest names, the special types'
 * openings, and the empty and fallback cases.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "shell/draw.h"
#include "shell/ui_state.h"
#include "talk/speech_line.h"
#include "tests/talk/built_line.h"
#include "tests/driver/driver.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/vocabulary.h"

namespace spoken_lines_800_test {

using testing_support::TestWorld;
using testing_support::ToUtf8;

using testing_support::BuiltLine;
using testing_support::kLineHeadEnd;
using testing_support::kLineTail;


// How the words of a situation vary.
enum Kind { none, one, forms, types, typesForms, anyType };

// One inclusive span of situations sharing a Kind. none: every body is empty. one: a single text
// for everyone. forms: one text per listener form. types: the eight ordinary types differ, and the
// two forms agree apart from an opening address. typesForms: both of these. anyType: all eleven
// types differ.
struct KindRange {
    int first;
    int last;
    Kind kind;
};

// The spans run from 800 to 999 with no gap or overlap, so every situation in that range has
// exactly one kind; 950 to 999 have no words at all.
const KindRange kKinds[] = {
    {800, 816, one},        {817, 817, anyType},    {818, 819, typesForms}, {820, 820, types},
    {821, 821, typesForms}, {822, 822, forms},      {823, 823, one},        {824, 826, types},
    {827, 829, one},        {830, 840, typesForms}, {841, 846, one},        {847, 850, typesForms},
    {851, 851, one},        {852, 852, types},      {853, 853, one},        {854, 854, types},
    {855, 865, one},        {866, 866, typesForms}, {867, 868, types},      {869, 884, one},
    {885, 886, types},      {887, 898, one},        {899, 899, types},      {900, 901, one},
    {902, 902, typesForms}, {903, 903, types},      {904, 905, one},        {906, 907, types},
    {908, 919, one},        {920, 921, types},      {922, 922, one},        {923, 925, types},
    {926, 926, typesForms}, {927, 927, one},        {928, 928, types},      {929, 933, one},
    {934, 934, types},      {935, 936, typesForms}, {937, 938, one},        {939, 940, typesForms},
    {941, 944, one},        {945, 945, types},      {946, 946, one},        {947, 949, typesForms},
    {950, 999, none},
};

// The first span containing the situation wins; for example, 836 lies in {830, 840} and is
// typesForms. A number outside every span also reads as none.
Kind KindOf(int situation) {
    for (const KindRange& r : kKinds) {
        if (situation >= r.first && situation <= r.last) return r.kind;
    }
    return none;
}

// The lines that open with the listener's form of address, which the special
// speech types say too.
const std::set<int> kOpenWithAddress = {818, 820, 830, 832, 847, 866, 902, 926, 935, 936, 949};
// The lines of eight texts whose words follow a name they open with (the
// terse types pausing first): the special speech types say that name.
const std::set<int> kOpenWithName = {837, 899, 903, 920, 923, 925, 934, 947};

class FamilyAndPowerLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(uiState.messageContext, 0, sizeof uiState.messageContext);
        // Persons 1 and 2 call some persons by nicknames; they stand aside.
        world_.AddPerson(0, 0, statusMasterless);
        world_.AddPerson(0, 0, statusMasterless);
        house_ = world_.AddHouse("白浜家");
        castle_ = world_.AddCastle(house_, scaleMedium, 0, 0, "浜崎城");
        const int town = world_.AddCastle(house_, scaleMedium, 0, 0, "掛川城");
        speaker_ = world_.AddPerson(0, 0, statusMasterless, {.familyName = "鷲尾", .givenName = "定虎"});
        // A masterless man of his age is spoken to plainly, a daimyo politely.
        equal_ = world_.AddPerson(0, 0, statusMasterless, {.familyName = "早瀬", .givenName = "兵庫"});
        lord_ = world_.AddPerson(house_, castle_, statusDaimyo, {.familyName = "白浜", .givenName = "宗閑"});
        other_ = world_.AddPerson(house_, town, statusRetainer, {.familyName = "沢渡", .givenName = "伝斎"});
        // Full names are composed only after every family and given name is set; heads, and lines
        // such as 837's 沢渡伝斎, read them.
        for (int p : {speaker_, equal_, lord_, other_}) ComposePersonFullName(p);
        CopyText(powerNames[house_], "霞谷衆");
        CopyText(skillNames[7], "一之太刀");
        CopyText(courtTitleNames[1], "従五位下");
        context_[contextOtherPerson] = other_;
        context_[contextHouse] = house_;
        context_[contextCastle] = castle_;
        // Item 1 and skill 7 are the words that 932 and 845 fill in: 軍馬 and 一之太刀.
        context_[contextItem] = 1;
        context_[contextSkill] = 7;
    }
    void TearDown() override { std::memset(uiState.messageContext, 0, sizeof uiState.messageContext); }

    BuiltLine Build(int situation, int speechType, int listener) {
        persons[speaker_].speechType = speechType;
        // context_ is copied first and the listener written after it; the other order would reset
        // the listener to context_'s zero.
        std::memcpy(uiState.messageContext, context_, sizeof context_);
        uiState.messageContext[contextListener] = listener;
        std::memset(textLine, 'x', sizeof textLine - 1);
        textLine[sizeof textLine - 1] = '\0';
        BuildSpeechLine(textLine, speaker_, situation);
        return testing_support::SplitBuiltLine(textLine, sizeof textLine);
    }

    TestWorld world_;
    // Words that SetUp does not set stay zero, including contextListener, which Build overwrites.
    int32_t context_[kMessageContextWords] = {};
    int house_ = 0;
    int castle_ = 0;
    int speaker_ = 0;
    int equal_ = 0;
    int lord_ = 0;
    int other_ = 0;
};

TEST_F(FamilyAndPowerLinesTest, EveryLineFitsClosesAndVariesWhereItShould) {
    // The opening a typed line takes in each form: the equal's given name with 殿, or the daimyo's
    // with 様.
    const std::string address[2] = {"兵庫殿", "宗閑様"};
    for (int situation = kFirstFamilyLine; situation <= kLastSpeechSituation; ++situation) {
        SCOPED_TRACE(situation);
        const Kind kind = KindOf(situation);
        std::string bodies[2][11];
        for (int form = 0; form < 2; ++form) {
            for (int type = 0; type <= 10; ++type) {
                SCOPED_TRACE(type);
                const BuiltLine b = Build(situation, type, form == 0 ? equal_ : lord_);
                ASSERT_LT(b.bytes, static_cast<size_t>(kTextLineSize));
                ASSERT_TRUE(b.closed);
                EXPECT_LE(b.body.size(), 150u) << ToUtf8(b.body);
                bodies[form][type] = b.body;
            }
        }
        for (int form = 0; form < 2; ++form) {
            const std::string* row = bodies[form];
            // How many leading types must differ pairwise: all 11 for anyType, the 8 ordinary ones
            // for types and typesForms, and none otherwise.
            const int typed = kind == anyType ? 11 : kind == types || kind == typesForms ? 8 : 0;
            for (int a = 0; a < typed; ++a) {
                // An ordinary type must say more than the bare opening. That opening is the
                // address, or an empty body for a line that opens with none.
                EXPECT_NE(row[a], kOpenWithAddress.count(situation) ? address[form] : "") << a;
                for (int b = a + 1; b < typed; ++b) EXPECT_NE(row[a], row[b]) << a << " " << b << " " << ToUtf8(row[a]);
            }
            if (kind == types || kind == typesForms) {
                // The special persons say only the opening form of address
                // or name.
                std::string opening = kOpenWithAddress.count(situation) ? address[form] : "";
                if (kOpenWithName.count(situation)) {
                    // A name every ordinary type says (which one, the next test).
                    opening = row[8];
                    EXPECT_FALSE(opening.empty());
                    for (int type = 0; type < 8; ++type) {
                        EXPECT_NE(row[type].find(opening), std::string::npos) << type << " " << ToUtf8(row[type]);
                    }
                }
                // Special types 8 to 10 say exactly the opening: the address, the name taken from
                // row 8, or nothing.
                for (int type = 8; type <= 10; ++type) EXPECT_EQ(row[type], opening) << type;
            }
            if (kind == one || kind == forms) {
                EXPECT_FALSE(row[0].empty());
                for (int type = 1; type <= 10; ++type) EXPECT_EQ(row[type], row[0]) << type;
            }
            if (kind == none) {
                for (int type = 0; type <= 10; ++type) EXPECT_EQ(row[type], "") << type;
            }
        }
        if (kind == forms || kind == typesForms) {
            // Each ordinary type's text must change with the listener's form.
            for (int type = 0; type < 8; ++type) EXPECT_NE(bodies[0][type], bodies[1][type]) << type;
        }
        if (kind == types || kind == anyType) {
            for (int type = 0; type <= 10; ++type) {
                // For types and anyType the two forms may differ only in a leading address, so its
                // length is cut from each side before comparing.
                const std::string plain =
                    kOpenWithAddress.count(situation) ? bodies[0][type].substr(address[0].size()) : bodies[0][type];
                const std::string polite =
                    kOpenWithAddress.count(situation) ? bodies[1][type].substr(address[1].size()) : bodies[1][type];
                EXPECT_EQ(plain, polite) << type;
            }
        }
    }
}

// The speaker's full name is 30 bytes, every family and given name 14, and every castle, house,
// power and skill name 30. Each line must still close and stay under 240 bytes.
TEST_F(FamilyAndPowerLinesTest, LongestNamesStillLeaveTheWholeLine) {
    // Every name at the most its field holds: nothing of a line is cut.
    const char kLong[] = "漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢";  // 30 bytes
    const char kHalf[] = "漢漢漢漢漢漢漢";                  // 14 bytes
    for (int p : {speaker_, equal_, lord_, other_}) {
        CopyText(familyNames[p], kHalf);
        CopyText(givenNames[p], kHalf);
        ComposePersonFullName(p);
    }
    // Overwritten after composing, so the speaker's head carries all 30 bytes rather than two
    // 14-byte halves.
    CopyText(fullNames[speaker_], kLong);
    // Every castle slot, since lines name both castle_ and other_'s town.
    for (int c = 0; c < kCastleSlots; ++c) CopyText(castleNames[c], kLong);
    CopyText(houseNames[house_], kLong);
    CopyText(powerNames[house_], kLong);
    CopyText(skillNames[7], kLong);
    for (int situation = kFirstFamilyLine; situation <= kLastSpeechSituation; ++situation) {
        for (int listener : {equal_, lord_}) {
            for (int type = 0; type <= 10; ++type) {
                const BuiltLine b = Build(situation, type, listener);
                ASSERT_TRUE(b.closed) << situation;
                EXPECT_LT(b.bytes, 240u) << situation << " " << type;
            }
        }
    }
}

struct QuotedCase {
    int situation;
    int speechType;
    bool polite;
    const char* head;
    const char* body;
};

// The names in these texts come from the fixture. 828 and 879 address the listener by family or
// given name, 830 and 923 name castle_ and its house, 845 names other_ and skill 7, and 902 names
// the house's power. 856 plus 1 opens the second round and 856 plus 4 the final.
TEST_F(FamilyAndPowerLinesTest, QuotedLinesComeOutByteForByte) {
    const QuotedCase cases[] = {
        {817, SpeechType::rough, false, "鷲尾定虎", "はあッ！！"},
        {819, SpeechType::rough, false, "鷲尾定虎", "これはかたじけない。@n感謝いたす。"},
        {821, SpeechType::rough, false, "鷲尾定虎", "わしもそなたの事を常々想っていた…。"},
        {822, SpeechType::rough, false, "鷲尾定虎", "すまぬが、わしは不犯を誓った身だ。@nお気持ちだけ頂いておく。"},
        {822, SpeechType::gentleFemale, false, "鷲尾定虎", "すまぬが、わしは不犯を誓った身だ。@nお気持ちだけ頂いておく。"},
        {823, SpeechType::rough, false, "足軽", "申し上げます！@n近くに野盗が住み着き、村々を荒らしております！"},
        {824, SpeechType::rough, false, "鷲尾定虎", "よし、わしが退治してくれよう。"},
        {825, SpeechType::rough, false, "鷲尾定虎", "それは大変だな。"},
        {826, SpeechType::rough, false, "鷲尾定虎", "我が隊も続け！"},
        {828, SpeechType::rough, false, "商人", "こちらの品、早瀬様にだけ特別に@n金２０００でお譲りいたしましょう。"},
        {830, SpeechType::rough, false, "鷲尾定虎", "兵庫殿、浜崎城の守り、わしに任せてはくれぬか。"},
        {831, SpeechType::rough, false, "鷲尾定虎", "わかった、お前に任せよう。"},
        {833, SpeechType::rough, false, "鷲尾定虎", "そうか…いや無理を言って悪かった。"},
        {834, SpeechType::rough, false, "鷲尾定虎", "ほう、興味深い話だ。"},
        {837, SpeechType::rough, false, "鷲尾定虎", "沢渡伝斎という者が@n掛川城の城下におるそうだ。"},
        {838, SpeechType::rough, false, "鷲尾定虎", "そういえば…、"},
        {839, SpeechType::rough, false, "鷲尾定虎", "そうか。"},
        {845, SpeechType::rough, false, "道場主", "沢渡伝斎殿という者が掛川城の城下におる。@n秘伝「一之太刀」の使い手と聞く。"},
        {848, SpeechType::rough, false, "鷲尾定虎", "いいだろう、望むところだ。"},
        {849, SpeechType::rough, false, "鷲尾定虎", "わしの勝ちだ、まだまだだな。"},
        {850, SpeechType::rough, false, "鷲尾定虎", "見事な腕だ、次は負けぬぞ。"},
        {852, SpeechType::rough, false, "鷲尾定虎", "ほう、それは初耳だな。"},
        {856 + 1, SpeechType::rough, false, "検分役", "それでは二回戦を開始する。"},
        {856 + 4, SpeechType::rough, false, "検分役", "それではいよいよ決勝を開始する。"},
        {861, SpeechType::rough, false, "検分役", "勝者、早瀬兵庫殿！"},
        {867, SpeechType::rough, false, "鷲尾定虎", "いざ参る！"},
        {868, SpeechType::rough, false, "鷲尾定虎", "うーむ、わしもまだまだだな…。"},
        {879, SpeechType::rough, false, "公家", "これは兵庫殿、よくぞ参られた。"},
        {902, SpeechType::rough, true, "鷲尾定虎", "宗閑様、霞谷衆との交渉をお任せいたす。"},
        {923, SpeechType::rough, false, "鷲尾定虎", "白浜家の浜崎城を攻めてはくれぬか。"},
        {928, SpeechType::rough, false, "鷲尾定虎", "ははっ…拙者如きに過分な事でございまする。"},
        {942, SpeechType::rough, false, "？？？", "待て。"},
        {943, SpeechType::rough, false, "鷲尾定虎", "？"},
    };
    for (const QuotedCase& c : cases) {
        SCOPED_TRACE(c.situation);
        const BuiltLine b = Build(c.situation, c.speechType, c.polite ? lord_ : equal_);
        EXPECT_EQ(ToUtf8(b.head), ToUtf8(c.head));
        EXPECT_EQ(ToUtf8(b.body), ToUtf8(c.body));
    }
}

// An outlaw, a villain or a merchant has no words of his own in these lines:
// he says the line's opening, the form of address or the first name it
// names, and none of the names that follow.
TEST_F(FamilyAndPowerLinesTest, SpecialTypesSayTheOpeningNameOnly) {
    struct Case {
        int situation;
        int speechType;
        bool polite;
        const char* body;
    };
    // 837 and 947 open with other_'s full name, 899 to 934 with the house name 白浜家, and 903 with
    // court title 1.
    const Case cases[] = {
        {837, SpeechType::outlaw, false, "沢渡伝斎"},
        {899, SpeechType::villain, false, "白浜家"},
        {903, SpeechType::merchant, false, "従五位下"},
        {920, SpeechType::outlaw, false, "白浜家"},
        {923, SpeechType::merchant, false, "白浜家"},
        {925, SpeechType::villain, false, "白浜家"},
        {934, SpeechType::outlaw, false, "白浜家"},
        {947, SpeechType::villain, false, "沢渡伝斎"},
        {947, SpeechType::merchant, true, "沢渡伝斎"},
        // A line opening with the form of address says no later name.
        {832, SpeechType::outlaw, false, "兵庫殿"},
        {935, SpeechType::merchant, true, "宗閑様"},
        // No opening, nothing said.
        {921, SpeechType::villain, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        EXPECT_EQ(ToUtf8(Build(c.situation, c.speechType, c.polite ? lord_ : equal_).body), ToUtf8(c.body));
    }
}

// Listener 0 is nobody, so the greeting puts 何某 where 879 otherwise puts the listener's given
// name. Head, kLineHeadEnd, body and kLineTail together rebuild the whole written line.
TEST_F(FamilyAndPowerLinesTest, CourtGreetsNobodyAsNanigashi) {
    const BuiltLine b = Build(879, SpeechType::rough, 0);
    EXPECT_EQ(ToUtf8(b.head + kLineHeadEnd + b.body + kLineTail), ToUtf8("公家@n「これは何某殿、よくぞ参られた。」/@"));
}

// The item word follows the item context: item 1 gives 軍馬, while item 5 gives no word and leaves
// the rest of the line unchanged.
TEST_F(FamilyAndPowerLinesTest, TavernGoodsFollowTheItemWord) {
    context_[contextItem] = 1;
    EXPECT_EQ(ToUtf8(Build(932, SpeechType::rough, equal_).body), ToUtf8("町の者が軍馬を欲しがっておる。@n届けてやってはくれんか。"));
    context_[contextItem] = 5;
    EXPECT_EQ(ToUtf8(Build(932, SpeechType::rough, equal_).body), ToUtf8("町の者がを欲しがっておる。@n届けてやってはくれんか。"));
}

// 822 is a forms line whose text depends on the listener alone, so a merchant and a villain say
// what the terse man says to the same listener.
TEST_F(FamilyAndPowerLinesTest, CelibateRefusalHasOneTextPerForm) {
    const std::string plain = Build(822, SpeechType::terseMale, equal_).body;
    const std::string polite = Build(822, SpeechType::terseMale, lord_).body;
    EXPECT_NE(plain, polite);
    EXPECT_EQ(Build(822, SpeechType::merchant, equal_).body, plain);
    EXPECT_EQ(Build(822, SpeechType::villain, lord_).body, polite);
}

// 975 lies in the none span 950 to 999; the head still names the speaker.
TEST_F(FamilyAndPowerLinesTest, UnusedNumbersHaveNoWords) {
    const BuiltLine b = Build(975, SpeechType::rough, equal_);
    EXPECT_EQ(ToUtf8(b.head), ToUtf8("鷲尾定虎"));
    EXPECT_EQ(b.body, "");
}

}  // namespace spoken_lines_800_test
