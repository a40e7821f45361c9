/*
 * Tests how a speaker addresses a listener and how a spoken line is built: GetPolitenessLevel
 * picks a level, GetFormOfAddress writes the words and returns its own level, BuildSpeechLine
 * assembles a whole line, and the SpokenLine append functions fill a fixed buffer up to its
 * closing tail. Every case works on shared global tables (persons, kinship, names, houseRelations)
 * that TestWorld fills, plus uiState.messageContext, which holds the listener and other ids a line
 * reads. SetUp and TearDown zero that context and add the two nickname speakers before any test
 * person. Cases that need a different setup build their own TestWorld.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "shell/draw.h"
#include "shell/ui_state.h"
#include "talk/speech_line.h"
#include "talk/spoken_lines.h"
#include "tests/driver/driver.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/vocabulary.h"

namespace {

using testing_support::PersonTraits;
using testing_support::TestWorld;
using testing_support::ToUtf8;

// A kanji is two bytes in Shift-JIS.
std::string Kanji(int count) {
    std::string s;
    // Each pass appends the same two-byte character, so the result is exactly 2 * count bytes; the
    // cutting and overflow tests depend on that fixed width.
    for (int i = 0; i < count; ++i) s += "漢";
    return s;
}

// The words GetFormOfAddress writes, paired with the level it returns, so both can be compared
// with GetPolitenessLevel.
struct Address {
    std::string words;
    int level;
};

Address AddressOf(int speaker, int listener) {
    NameText out;
    // Filling the buffer with a non-zero byte means that if no terminator is written, strnlen
    // reaches sizeof out and the check below fails instead of passing on stale zeros.
    std::memset(out, 'q', sizeof out);
    const int level = GetFormOfAddress(out, speaker, listener);
    EXPECT_LE(strnlen(out, sizeof out), static_cast<size_t>(kNameSize - 1));
    // strnlen bounds the copy, so even an unterminated buffer is never read past its end.
    return {std::string(out, strnlen(out, sizeof out)), level};
}

// Persons 1 and 2 call some persons by nicknames: they stand aside as
// bystanders, so a test's persons are addressed by the ordinary rules.
void AddNicknameSpeakers(TestWorld& world) {
    // Added before any test person is created, so the persons a test adds always come after these
    // two.
    world.AddPerson(0, 0, statusMasterless);
    world.AddPerson(0, 0, statusMasterless);
}

class SpeechLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Listener and other-person ids left in the shared context by an earlier test would
        // otherwise change the words a later line picks up.
        std::memset(uiState.messageContext, 0, sizeof uiState.messageContext);
        AddNicknameSpeakers(world_);
    }
    void TearDown() override { std::memset(uiState.messageContext, 0, sizeof uiState.messageContext); }

    // Two masterless men of the same age and no grade: only what a test sets
    // decides between them.
    void AddStrangers() {
        // Both persons keep the default birth year, status and grade, so only the given names
        // differ and the expected words show who was named.
        speaker_ = world_.AddPerson(0, 0, statusMasterless, {.givenName = "一郎"});
        listener_ = world_.AddPerson(0, 0, statusMasterless, {.givenName = "花"});
    }

    TestWorld world_;
    int speaker_ = 0;
    int listener_ = 0;
};

// --- politeness and forms of address ----------------------------------------

TEST_F(SpeechLineTest, NamelessOfficerDefersAndNobodyIsNamedNanigashi) {
    AddStrangers();
    // The nameless officer defers to anyone, while listener 0 stands for nobody, who is addressed
    // with a fixed word at plain level.
    EXPECT_EQ(GetPolitenessLevel(kNamelessPerson, listener_), deferential);
    const Address toListener = AddressOf(kNamelessPerson, listener_);
    EXPECT_EQ(ToUtf8(toListener.words), ToUtf8("花様"));
    EXPECT_EQ(toListener.level, deferential);

    EXPECT_EQ(GetPolitenessLevel(speaker_, 0), plain);
    const Address toNobody = AddressOf(speaker_, 0);
    EXPECT_EQ(ToUtf8(toNobody.words), ToUtf8("何某"));
    EXPECT_EQ(toNobody.level, plain);

    // The only case where the two disagree: the nameless officer to nobody.
    EXPECT_EQ(GetPolitenessLevel(kNamelessPerson, 0), deferential);
    EXPECT_EQ(AddressOf(kNamelessPerson, 0).level, plain);
}

struct KinshipCase {
    int code;      // what the listener is to the speaker
    int level;
    const char* words;
};

TEST_F(SpeechLineTest, KinshipDecidesLevelAndWordBeforeAnythingElse) {
    const KinshipCase cases[] = {
        {kinFather, deferential, "父上"},
        {kinMother, deferential, "母上"},
        {kinElderBrother, deferential, "兄上"},
        {kinElderSister, deferential, "姉上"},
        {kinGrandfather, deferential, "御爺様"},
        {kinGrandmother, deferential, "御婆様"},
        {kinFatherInLaw, deferential, "義父上"},
        {kinMotherInLaw, deferential, "義母上"},
        {kinElderBrotherInLaw, deferential, "義兄上"},
        {kinElderSisterInLaw, deferential, "義姉上"},
        {kinGrandfatherInLaw, deferential, "御義爺様"},
        {kinGrandmotherInLaw, deferential, "御義婆様"},
        {kinUncle, deferential, "叔父上"},
        {kinAunt, deferential, "叔母上"},
        {kinHusband, deferential, "あなた"},
        {kinWife, plain, "花"},
        {kinYoungerBrother, condescending, "花"},
        {kinYoungerSister, condescending, "花"},
        {kinGrandson, condescending, "花"},
        {kinGranddaughter, condescending, "花"},
        {kinYoungerBrotherInLaw, condescending, "花"},
        {kinYoungerSisterInLaw, condescending, "花"},
        {kinSon, condescending, "花"},
        {kinDaughter, condescending, "花"},
        {kinSonInLaw, condescending, "花"},
        {kinDaughterInLaw, condescending, "花"},
        {kinNephew, condescending, "花"},
        {kinNiece, condescending, "花"},
        // No word and no level of their own: the rules of standing and age
        // decide, here between equals.
        {kinNone, plain, "花殿"},
        {kinSameYearSibling, plain, "花殿"},
        {kinRelative, plain, "花殿"},
        {kinSameYearSiblingInLaw, plain, "花殿"},
        {kinCousin, plain, "花殿"},
        {kinGreatGrandfather, plain, "花殿"},
        {kinGreatGranddaughter, plain, "花殿"},
    };
    // Equals by standing and age: whatever is not plain comes from kinship.
    AddStrangers();
    for (const KinshipCase& c : cases) {
        SCOPED_TRACE(c.code);
        // Only the speaker-to-listener entry is set, and each case overwrites the same cell, so no
        // case depends on the one before it.
        kinship[speaker_][listener_] = c.code;
        const Address a = AddressOf(speaker_, listener_);
        EXPECT_EQ(GetPolitenessLevel(speaker_, listener_), c.level);
        // GetPolitenessLevel and the level returned by GetFormOfAddress have to agree for every
        // kinship code, including codes that fall back to the rules of standing.
        EXPECT_EQ(a.level, c.level);
        EXPECT_EQ(ToUtf8(a.words), ToUtf8(c.words));
    }
}

TEST_F(SpeechLineTest, FatherAndSonThroughTheRebuiltKinship) {
    const int house = world_.AddHouse();
    const int castle = world_.AddCastle(house);
    const int father = world_.AddPerson(house, castle, statusDaimyo, {.birthYear = 1520, .givenName = "定虎"});
    const int son = world_.AddPerson(house, castle, statusRetainer,
                                     {.superior = father, .birthYear = 1545, .givenName = "虎丸"});
    // Only the father link is set by hand; RebuildKinship has to derive both directions from it,
    // because the expected words treat the son as a son and the father as a father.
    persons[son].father = father;
    RebuildKinship();

    const Address toSon = AddressOf(father, son);
    EXPECT_EQ(ToUtf8(toSon.words), ToUtf8("虎丸"));
    EXPECT_EQ(toSon.level, condescending);
    const Address toFather = AddressOf(son, father);
    EXPECT_EQ(ToUtf8(toFather.words), ToUtf8("父上"));
    EXPECT_EQ(toFather.level, deferential);
}

struct AgeCase {
    bool inHouse;
    int gap;               // years the elder is born before the younger
    int youngerToElder;
    const char* youngerSays;
    int elderToYounger;
    const char* elderSays;
};

TEST_F(SpeechLineTest, AgeDecidesBetweenEqualsFiveYearsInAHouseFourWithout) {
    const AgeCase cases[] = {
        {true, 5, deferential, "兄様", condescending, "弟"},
        {true, 4, plain, "兄殿", plain, "弟殿"},
        {false, 4, deferential, "兄様", condescending, "弟"},
        {false, 3, plain, "兄殿", plain, "弟殿"},
    };
    for (const AgeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.gap) + (c.inHouse ? " years, retainers" : " years, masterless"));
        // Each case gets its own world, and the bystanders are added again first, just as SetUp
        // does for the fixture's world.
        TestWorld world;
        AddNicknameSpeakers(world);
        int elder = 0;
        int younger = 0;
        if (c.inHouse) {
            const int house = world.AddHouse();
            const int castle = world.AddCastle(house);
            const int lord = world.AddPerson(house, castle, statusDaimyo);
            // Both retainers serve the same lord with the same grade, so the birth-year gap is the
            // only difference: 5 years is enough inside a house, 4 is not, while outside a house 4
            // is enough and 3 is not.
            elder = world.AddPerson(house, castle, statusRetainer,
                                    {.superior = lord, .birthYear = 1530, .grade = gradeFootCaptain, .givenName = "兄"});
            younger = world.AddPerson(house, castle, statusRetainer,
                                      {.superior = lord, .birthYear = 1530 + c.gap, .grade = gradeFootCaptain,
                                       .givenName = "弟"});
        } else {
            elder = world.AddPerson(0, 0, statusMasterless, {.birthYear = 1530, .givenName = "兄"});
            younger = world.AddPerson(0, 0, statusMasterless, {.birthYear = 1530 + c.gap, .givenName = "弟"});
        }
        const Address up = AddressOf(younger, elder);
        EXPECT_EQ(up.level, c.youngerToElder);
        EXPECT_EQ(ToUtf8(up.words), ToUtf8(c.youngerSays));
        const Address down = AddressOf(elder, younger);
        EXPECT_EQ(down.level, c.elderToYounger);
        EXPECT_EQ(ToUtf8(down.words), ToUtf8(c.elderSays));
    }
}

struct TreatyCase {
    int treaty;  // of the speaker's house towards the listener's
    int level;
    const char* words;
};

TEST_F(SpeechLineTest, TwoDaimyoSpeakByTheirHousesTreaty) {
    const TreatyCase cases[] = {
        {treatyNone, plain, "景晴殿"},
        {treatyAlliance, plain, "景晴殿"},
        {treatyVassal, condescending, "景晴"},  // the listener's house is our vassal
        {treatyLiege, deferential, "景晴様"},   // we are the listener's vassal
    };
    const int east = world_.AddHouse();
    const int west = world_.AddHouse();
    // The listener is much older: the treaty alone decides.
    const int speaker = world_.AddPerson(east, world_.AddCastle(east), statusDaimyo, {.birthYear = 1540});
    const int listener =
        world_.AddPerson(west, world_.AddCastle(west), statusDaimyo, {.birthYear = 1510, .givenName = "景晴"});
    for (const TreatyCase& c : cases) {
        SCOPED_TRACE(c.treaty);
        // Only the east-to-west treaty is set, because the speaker's house is the one whose treaty
        // decides.
        houseRelations[east][west].treaty = c.treaty;
        const Address a = AddressOf(speaker, listener);
        EXPECT_EQ(a.level, c.level);
        EXPECT_EQ(ToUtf8(a.words), ToUtf8(c.words));
    }
}

TEST_F(SpeechLineTest, TheLordsSpouseAndTheLordsFamilyAreOwedDeference) {
    const int house = world_.AddHouse();
    const int castle = world_.AddCastle(house);
    const int lord = world_.AddPerson(house, castle, statusDaimyo, {.birthYear = 1520});
    const int wife = world_.AddPerson(house, castle, statusRetainer,
                                      {.sex = sexFemale, .birthYear = 1550, .givenName = "萩乃"});
    // The spouse links are set both ways; the wife has no superior, so her lordsWife level can
    // only come from being the lord's spouse.
    persons[lord].spouse = wife;
    persons[wife].spouse = lord;
    const int retainer = world_.AddPerson(house, castle, statusRetainer, {.superior = lord, .birthYear = 1520});
    const int lordsSon = world_.AddPerson(0, 0, statusMasterless, {.birthYear = 1555, .givenName = "若"});
    // The son is masterless and outside the house; he is owed deference only through the lord's
    // kinship entry.
    kinship[lord][lordsSon] = kinSon;

    const Address toWife = AddressOf(retainer, wife);
    EXPECT_EQ(toWife.level, lordsWife);
    EXPECT_EQ(ToUtf8(toWife.words), ToUtf8("奥方様"));
    const Address toSon = AddressOf(retainer, lordsSon);
    EXPECT_EQ(toSon.level, deferential);
    EXPECT_EQ(ToUtf8(toSon.words), ToUtf8("若様"));
    // The daimyo himself speaks down to anyone who is not a daimyo.
    EXPECT_EQ(GetPolitenessLevel(lord, retainer), condescending);

    // A woman heading the house: her husband is spoken to as "様".
    const int ladysHouse = world_.AddHouse();
    const int ladysCastle = world_.AddCastle(ladysHouse);
    const int lady = world_.AddPerson(ladysHouse, ladysCastle, statusDaimyo, {.sex = sexFemale});
    // The husband is born 40 years after the default, which rules out age as the reason he is owed
    // deference.
    const int husband = world_.AddPerson(ladysHouse, ladysCastle, statusRetainer, {.birthYear = 1560, .givenName = "入道"});
    persons[lady].spouse = husband;
    persons[husband].spouse = lady;
    // The steward serves the lady, so the husband is owed deference as the spouse of the steward's
    // head of house.
    const int steward = world_.AddPerson(ladysHouse, ladysCastle, statusRetainer, {.superior = lady});
    const Address toHusband = AddressOf(steward, husband);
    EXPECT_EQ(toHusband.level, deferential);
    EXPECT_EQ(ToUtf8(toHusband.words), ToUtf8("入道様"));
}

TEST_F(SpeechLineTest, StatusServiceAndGradeComeBeforeAge) {
    const int house = world_.AddHouse();
    const int castle = world_.AddCastle(house);
    const int lord = world_.AddPerson(house, castle, statusDaimyo);
    const int castleLord = world_.AddPerson(house, castle, statusCastleLord, {.superior = lord, .birthYear = 1550});
    const int elder = world_.AddPerson(house, castle, statusRetainer,
                                       {.superior = lord, .birthYear = 1500, .grade = gradeFootCaptain});
    const int captain = world_.AddPerson(house, castle, statusRetainer,
                                         {.superior = lord, .birthYear = 1550, .grade = gradeCommander});
    const int aide = world_.AddPerson(house, castle, statusRetainer,
                                      {.superior = captain, .birthYear = 1500, .grade = gradeCommander});

    // Each pair is chosen so that age points the other way: the deferring side is the elder or the
    // same age, so status, service or grade must win.
    EXPECT_EQ(GetPolitenessLevel(elder, castleLord), deferential);   // lower status
    EXPECT_EQ(GetPolitenessLevel(castleLord, elder), condescending);
    EXPECT_EQ(GetPolitenessLevel(aide, captain), deferential);       // serves him
    EXPECT_EQ(GetPolitenessLevel(captain, aide), condescending);
    EXPECT_EQ(GetPolitenessLevel(elder, captain), deferential);      // lower grade
    EXPECT_EQ(GetPolitenessLevel(captain, elder), condescending);
}

TEST_F(SpeechLineTest, MasterlessDeferToDaimyoAndHighGradesAndToTheirLordOnlyWithoutKinship) {
    const int house = world_.AddHouse();
    const int castle = world_.AddCastle(house);
    const int daimyo = world_.AddPerson(house, castle, statusDaimyo, {.birthYear = 1560});
    const int general = world_.AddPerson(house, castle, statusRetainer,
                                         {.superior = daimyo, .birthYear = 1560, .grade = gradeSamuraiGeneral});
    const int ronin = world_.AddPerson(0, 0, statusMasterless, {.birthYear = 1530});
    const int master = world_.AddPerson(0, 0, statusMasterless, {.birthYear = 1530});
    EXPECT_EQ(GetPolitenessLevel(ronin, daimyo), deferential);
    EXPECT_EQ(GetPolitenessLevel(ronin, general), deferential);

    // The superior is set after creation, which puts the ronin in the master's service; both were
    // born in the same year, so service is the only difference.
    persons[ronin].superior = master;
    EXPECT_EQ(GetPolitenessLevel(ronin, master), deferential);
    EXPECT_EQ(GetPolitenessLevel(master, ronin), condescending);
    // Kinship in both directions cancels the service deference, and both sides fall back to plain
    // as equals of the same age.
    kinship[ronin][master] = kinRelative;
    kinship[master][ronin] = kinRelative;
    EXPECT_EQ(GetPolitenessLevel(ronin, master), plain);
    EXPECT_EQ(GetPolitenessLevel(master, ronin), plain);
}

TEST_F(SpeechLineTest, NicknamesOverrideTheGivenNameButKeepTheLevel) {
    // Person 27 is made active directly in the tables rather than through AddPerson, so speaker
    // 1's nickname for that slot is all that changes the words.
    persons[27].state = personActive;
    persons[27].birthYear = 1538;
    CopyText(givenNames[27], "孫四郎");
    const Address a = AddressOf(1, 27);
    EXPECT_EQ(ToUtf8(a.words), ToUtf8("槍の孫"));
    EXPECT_EQ(a.level, GetPolitenessLevel(1, 27));
}

TEST_F(SpeechLineTest, ListenerOrSpeakerOutsideThePersonTable) {
    AddStrangers();
    // A listener one past the end of the table gets no words at all, while a negative listener is
    // treated as nobody and gets that fixed word.
    const Address beyond = AddressOf(speaker_, kPersonSlots);
    EXPECT_EQ(beyond.words, "");
    EXPECT_EQ(beyond.level, plain);
    EXPECT_EQ(ToUtf8(AddressOf(speaker_, -3).words), ToUtf8("何某"));
    EXPECT_EQ(GetPolitenessLevel(kPersonSlots + 5, listener_), plain);
    // An out-of-range speaker still produces an address, which here matches the one used between
    // equals.
    EXPECT_EQ(ToUtf8(AddressOf(-7, listener_).words), ToUtf8("花殿"));
}

struct CutCase {
    std::string name;
    int level;
    std::string expected;
};

// The name is cut at a whole character, never in the middle of one: Kanji(15) is 30 bytes, adding
// the two-byte honorific would make 32, and the expected result drops one kanji to 28 + 2 = 30.
// With a leading A it is 29 + 2 = 31, while 29 bytes plus 2 fit whole.
TEST_F(SpeechLineTest, AGivenNameIsCutAtACharacterSoItsHonorificFits) {
    const CutCase cases[] = {
        {Kanji(15), plain, Kanji(14) + "殿"},              // 30 bytes of name
        {"A" + Kanji(15), deferential, "A" + Kanji(14) + "様"},  // 31 bytes of name
        {Kanji(14) + "A", plain, Kanji(14) + "A殿"},       // 29 bytes fit whole
        {"A" + Kanji(15), condescending, "A" + Kanji(15)},  // nothing to add
    };
    AddStrangers();
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.expected.size());
        CopyText(givenNames[listener_], c.name.c_str());
        // The ages are made equal first, then moved 10 years either way, well past the 4-year gap
        // between masterless persons, to force each case's level.
        persons[listener_].birthYear = persons[speaker_].birthYear;
        if (c.level == deferential) persons[listener_].birthYear -= 10;
        if (c.level == condescending) persons[listener_].birthYear += 10;
        const Address a = AddressOf(speaker_, listener_);
        EXPECT_EQ(a.level, c.level);
        EXPECT_EQ(a.words, c.expected);
    }
}

// --- the built line ---------------------------------------------------------------

TEST_F(SpeechLineTest, ALineWithoutWordsIsHeadAndTail) {
    AddStrangers();
    CopyText(fullNames[speaker_], "鷲尾定虎");
    // Numbers outside 0..999 have no words.
    const int situations[] = {-1, 1000, INT_MIN, INT_MAX};
    for (int situation : situations) {
        SCOPED_TRACE(situation);
        // Filling the line with x bytes makes any part the builder did not overwrite show up in
        // the comparison.
        std::memset(textLine, 'x', sizeof textLine - 1);
        textLine[sizeof textLine - 1] = '\0';
        // The listener is set again before every call because BuildSpeechLine clears it.
        uiState.messageContext[contextListener] = listener_;
        BuildSpeechLine(textLine, speaker_, situation);
        // Without words a line is only the speaker's full name, the head marker and the tail; the
        // listener's address never appears.
        EXPECT_EQ(ToUtf8(textLine), ToUtf8("鷲尾定虎@n「」/@"));

        uiState.messageContext[contextListener] = listener_;
        BuildSpeechLine(textLine, kNamelessPerson, situation);
        EXPECT_EQ(ToUtf8(textLine), ToUtf8("何某@n「」/@"));
    }
}

TEST_F(SpeechLineTest, ABuiltLineClearsTheListenerAndTheOtherPersonOnly) {
    AddStrangers();
    // The nine words fill the whole context; the loop below starts at 2, which assumes the
    // listener and the other person are the first two words.
    const int32_t words[kMessageContextWords] = {listener_, speaker_, 1, 2, 3, 4, 5, 6, 7};
    std::memcpy(uiState.messageContext, words, sizeof words);
    BuildSpeechLine(textLine, speaker_, 150);
    EXPECT_EQ(uiState.messageContext[contextListener], 0);
    EXPECT_EQ(uiState.messageContext[contextOtherPerson], 0);
    for (int w = 2; w < kMessageContextWords; ++w) EXPECT_EQ(uiState.messageContext[w], words[w]) << w;
}

TEST_F(SpeechLineTest, IdsOutsideTheirTablesLeaveTheirPartOut) {
    AddStrangers();
    CopyText(fullNames[speaker_], "鷲尾定虎");
    // A listener id beyond the table is dropped without error and the line keeps the speaker's
    // name.
    uiState.messageContext[contextListener] = kPersonSlots + 100;
    BuildSpeechLine(textLine, speaker_, 1000);
    EXPECT_EQ(ToUtf8(textLine), ToUtf8("鷲尾定虎@n「」/@"));
    // A speaker outside the table, at either end, leaves the name out, so the line starts directly
    // at the head marker.
    BuildSpeechLine(textLine, kPersonSlots, 1000);
    EXPECT_EQ(ToUtf8(textLine), ToUtf8("@n「」/@"));
    BuildSpeechLine(textLine, -5, 1000);
    EXPECT_EQ(ToUtf8(textLine), ToUtf8("@n「」/@"));

    struct NameCase {
        const char* (*name)(MessageContextWord);
        MessageContextWord word;
        int slots;
        const char* table;  // the first name of the table
    };
    // Only slot 1 of each table gets a name; courtTitleNames[1] is compared with whatever it
    // already holds.
    CopyText(houseNames[1], "鷲尾家");
    CopyText(powerNames[1], "霧浜衆");
    CopyText(castleNames[1], "清洲城");
    CopyText(itemNames[1], "名刀");
    CopyText(skillNames[1], "騎馬突撃");
    CopyText(givenNames[1], "一郎");
    CopyText(familyNames[1], "人物1");
    CopyText(fullNames[1], "人物1一郎");
    const NameCase cases[] = {
        {ContextFullName, contextListener, kPersonSlots, fullNames[1]},
        {ContextGivenName, contextOtherPerson, kPersonSlots, givenNames[1]},
        {ContextFamilyName, contextOtherPerson, kPersonSlots, familyNames[1]},
        {ContextHouseName, contextHouse, kHouseSlots, houseNames[1]},
        {ContextHouseName, contextSecondHouse, kHouseSlots, houseNames[1]},
        {ContextPowerName, contextHouse, kPowerSlots, powerNames[1]},
        {ContextCastleName, contextCastle, kCastleSlots, castleNames[1]},
        {ContextItemName, contextItem, kItemSlots, itemNames[1]},
        {ContextCourtTitleName, contextItem, kCourtTitleSlots, courtTitleNames[1]},
        {ContextSkillName, contextSkill, kSkillSlots, skillNames[1]},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.word);
        // Slot 1 returns that slot's name, while the table size and -1, one step past either end,
        // both return an empty string.
        uiState.messageContext[c.word] = 1;
        EXPECT_EQ(std::string(c.name(c.word)), std::string(c.table));
        uiState.messageContext[c.word] = c.slots;
        EXPECT_STREQ(c.name(c.word), "");
        uiState.messageContext[c.word] = -1;
        EXPECT_STREQ(c.name(c.word), "");
    }
}

TEST_F(SpeechLineTest, ALineStaysInItsBufferAndAlwaysEndsWithItsTail) {
    char out[kTextLineSize];
    NameText address = "";
    SpokenLine line{out, kNamelessPerson, rough, plain, address};
    // The head stands in for what BuildSpeechLine writes before the spoken text.
    CopyText(out, "何某@n「");  // 8 bytes
    const std::string tooLong = Kanji(150);
    // 150 kanji are 300 bytes, far more than the line can hold, and the name appended after them
    // must be dropped as well.
    AppendSpokenText(line, tooLong.c_str());
    AppendSpokenName(line, "鷲尾定虎");
    CloseSpokenLine(line);
    // 8 bytes of head and 121 kanji leave no room for a 122nd before the tail.
    const std::string built(out);
    // 8 head bytes plus 121 kanji (242 bytes) plus the 4-byte tail is 254 bytes; a 122nd kanji
    // would bring it to 256, and the result shows that does not fit.
    EXPECT_EQ(built, std::string("何某@n「") + Kanji(121) + "」/@");
    EXPECT_LT(built.size(), static_cast<size_t>(kTextLineSize));
}

TEST_F(SpeechLineTest, ANamelessFigureSpeaksUnderItsRoleWord) {
    // The expected words are listed in the same order as namelessRoleWords.
    const char* expected[kNamelessRoleCount] = {"民", "地頭", "見張り", "敵兵", "兵士", "兵", "忍び", "間者", "取次ぎ"};
    for (int role = 0; role < kNamelessRoleCount; ++role) {
        char out[kTextLineSize];
        NameText address = "";
        SpokenLine line{out, kNamelessPerson, rough, plain, address};
        CopyText(out, "何某@n「");
        // StartFigureLine replaces the name in the head, so the finished line begins with the role
        // word instead of the nameless name.
        StartFigureLine(line, namelessRoleWords[role]);
        AppendSpokenText(line, "止まれ！");
        CloseSpokenLine(line);
        EXPECT_EQ(ToUtf8(out), ToUtf8(std::string(expected[role]) + "@n「止まれ！」/@"));
    }
}

}  // namespace
