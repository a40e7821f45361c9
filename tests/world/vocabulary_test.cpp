/*
 * Checks the tables filled by LoadVocabularyTables. These are troop caps and names per rank, and
 * kinship, court-title, status, troop-type and grade words, including the raw Shift JIS bytes of
 * some texts. A second fixture checks that the loader clears a fixed leading part of each
 * process-wide run-time table and leaves the rest untouched. It saves every such table before each
 * test and copies it back afterwards. The last test pins scene-setup offsets and the ordering and
 * width of the epithet table.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "events/historical_events.h"
#include "shell/sound.h"
#include "talk/scene_layer.h"
#include "world/kinship.h"
#include "world/master_defs.h"
#include "world/vocabulary.h"

namespace {

class VocabularyTest : public ::testing::Test {
protected:
    // Loaded once before the suite's first test; these tests only read the tables.
    static void SetUpTestSuite() { LoadVocabularyTables(); }
};

TEST_F(VocabularyTest, LowestAndHighestRanksShareTheirTroopCaps) {
    const struct {
        int grade;
        const char* name;
        int limit;
    } cases[] = {
        {0, "無し", 600},   {1, "足軽頭", 600}, {2, "侍大将", 700}, {3, "部将", 800},
        {4, "家老", 900},   {5, "宿老", 1000},  {6, "当主", 1000},
    };
    // The caps rise by 100 from grade 1 to grade 5. Grade 0 repeats grade 1's 600, and grade 6
    // repeats grade 5's 1000.
    for (const auto& c : cases) {
        // SCOPED_TRACE adds the grade to failures from both expectations below.
        SCOPED_TRACE(c.grade);
        EXPECT_EQ(classLimits[c.grade], c.limit);
        EXPECT_STREQ(classNames[c.grade], c.name);
    }
}

TEST_F(VocabularyTest, KinshipCodesPastTheWordsShowDashesOrNone) {
    // Each boundary is covered on both sides: codes 37–39, 40–49, and 50–51 each hold a different
    // filler.
    for (int code = 37; code <= 39; ++code) EXPECT_STREQ(kinNames[code], "無し") << code;
    for (int code = 40; code <= 49; ++code) EXPECT_STREQ(kinNames[code], "－－") << code;
    EXPECT_STREQ(kinNames[50], "");
    EXPECT_STREQ(kinNames[51], "");
    EXPECT_STREQ(kinNames[kinNone], "無し");
    EXPECT_STREQ(kinNames[kinSameYearSibling], "兄弟");
    EXPECT_STREQ(kinNames[kinCousin], "いとこ");
    EXPECT_STREQ(kinNames[kinGreatGranddaughter], "曾孫娘");
}

TEST_F(VocabularyTest, CourtRanksPastTheTitlesShowNoneOrDashes) {
    // As with kinship, ranks 23–25, 26–49 and 50 mark three fillers past the last real title, 22.
    for (int rank = 23; rank <= 25; ++rank) EXPECT_STREQ(courtTitleNames[rank], "無し") << rank;
    for (int rank = 26; rank <= 49; ++rank) EXPECT_STREQ(courtTitleNames[rank], "－－－－－－") << rank;
    EXPECT_STREQ(courtTitleNames[50], "");
    EXPECT_STREQ(courtTitleNames[0], "無し");
    EXPECT_STREQ(courtTitleNames[4], "左兵衛少尉");
    EXPECT_STREQ(courtTitleNames[7], "勘解由判官");
    EXPECT_STREQ(courtTitleNames[22], "関白");
}

TEST_F(VocabularyTest, TextsAreShiftJisBytes) {
    // Comparing 5 bytes includes the terminating NUL, so each text must be exactly these four
    // bytes. This does not depend on how the test source itself is encoded, unlike the STREQ
    // checks.
    EXPECT_EQ(0, std::memcmp(kinNames[40], "\x81\x7C\x81\x7C\0", 5));           // －－
    EXPECT_EQ(0, std::memcmp(statusNames[0], "\x98\x53\x90\x6C\0", 5));         // 牢人
    EXPECT_EQ(0, std::memcmp(unitTypeNames[5], "\x8B\x52\x93\x53\0", 5));       // 騎鉄
    EXPECT_EQ(0, std::memcmp(courtTitleNames[23], "\x96\xB3\x82\xB5\0", 5));    // 無し
}

TEST_F(VocabularyTest, GradeStatusAndTroopWords) {
    // Checked at compile time: 16 slots of 6 bytes each.
    static_assert(sizeof gradeLetters == 16 * 6, "grade letters are 6 bytes each");
    const char* const letters[] = {"G", "G+", "F", "F+", "E", "E+", "D", "D+",
                                   "C", "C+", "B", "B+", "A", "A+", "S", "S+"};
    for (int grade = 0; grade < kGradeLetterCount; ++grade) {
        EXPECT_STREQ(gradeLetters[grade], letters[grade]) << grade;
    }
    const char* const statuses[] = {"牢人", "一般", "城主", "軍団長", "大名"};
    for (int status = 0; status < 5; ++status) EXPECT_STREQ(statusNames[status], statuses[status]);
    // The entry after the five statuses is empty, as is the entry after the six troop types below.
    EXPECT_STREQ(statusNames[5], "");
    const char* const troops[] = {"足軽", "弓兵", "騎馬", "鉄砲", "水軍", "騎鉄"};
    for (int type = 0; type < 6; ++type) EXPECT_STREQ(unitTypeNames[type], troops[type]);
    EXPECT_STREQ(unitTypeNames[6], "");
}

// The run-time tables are process-wide: they are saved before each test and
// put back after it.
class VocabularyRunTimeTables : public ::testing::Test {
protected:
    // Each table is copied into class statics here and copied back in TearDown. The values these
    // tests write, and the clearing done by the loader, therefore never reach other tests.
    void SetUp() override {
        std::memcpy(savedAnim, animFrames, sizeof animFrames);
        std::memcpy(savedFormations, formationDefs, sizeof formationDefs);
        std::memcpy(savedFormationNames, formationNames, sizeof formationNames);
        savedSetup = sceneSetup;
        std::memcpy(savedFigureLoaded, figureSheetLoaded, sizeof figureSheetLoaded);
        std::memcpy(savedEffects, effectPictures, sizeof effectPictures);
        std::memcpy(savedMusicLoaded, musicLoaded, sizeof musicLoaded);
        std::memcpy(savedFlags, progressFlags, sizeof progressFlags);
    }
    void TearDown() override {
        std::memcpy(animFrames, savedAnim, sizeof animFrames);
        std::memcpy(formationDefs, savedFormations, sizeof formationDefs);
        std::memcpy(formationNames, savedFormationNames, sizeof formationNames);
        sceneSetup = savedSetup;
        std::memcpy(figureSheetLoaded, savedFigureLoaded, sizeof figureSheetLoaded);
        std::memcpy(effectPictures, savedEffects, sizeof effectPictures);
        std::memcpy(musicLoaded, savedMusicLoaded, sizeof musicLoaded);
        std::memcpy(progressFlags, savedFlags, sizeof progressFlags);
    }

    // Views one animation frame as an array of int32 words, so a test can reach word index of that
    // frame directly.
    static int32_t& AnimInt(int motion, int frame, int index) {
        return reinterpret_cast<int32_t*>(&animFrames[motion][frame])[index];
    }
    static int32_t& FormationInt(int formation, int slot, int index) {
        return reinterpret_cast<int32_t*>(&formationDefs[formation].slots[slot])[index];
    }

    // Static so the large copies do not sit in each fixture object. Their out-of-class definitions
    // follow the class.
    static AnimFrame savedAnim[kAnimMotions][kAnimFramesPerMotion];
    static FormationDef savedFormations[kFormationSlots];
    static NameText savedFormationNames[kFormationSlots];
    static SceneSetup savedSetup;
    static int savedFigureLoaded[kFigureSheetRows];
    static int savedEffects[kEffectPictureSlots];
    static int savedMusicLoaded[kMusicChannels];
    static int32_t savedFlags[kProgressFlags];
};

AnimFrame VocabularyRunTimeTables::savedAnim[kAnimMotions][kAnimFramesPerMotion];
FormationDef VocabularyRunTimeTables::savedFormations[kFormationSlots];
NameText VocabularyRunTimeTables::savedFormationNames[kFormationSlots];
SceneSetup VocabularyRunTimeTables::savedSetup;
int VocabularyRunTimeTables::savedFigureLoaded[kFigureSheetRows];
int VocabularyRunTimeTables::savedEffects[kEffectPictureSlots];
int VocabularyRunTimeTables::savedMusicLoaded[kMusicChannels];
int32_t VocabularyRunTimeTables::savedFlags[kProgressFlags];

TEST_F(VocabularyRunTimeTables, ClearsTheStartOfEachTable) {
    // Marks the first and last word of each cleared range. For animations that is motion 0, frame
    // 0, word 0 and motion 19, frame 49, word 19: 20 motions × 50 frames × 20 words. Formations
    // cover 50 × 5 positions × 10 words. Figure sheets run 0–19, effect pictures 0–199, and music
    // 0–1.
    AnimInt(0, 0, 0) = 5;
    AnimInt(19, 49, 19) = 5;
    FormationInt(0, 0, 0) = 5;
    FormationInt(49, 4, 9) = 5;
    sceneSetup.background = 5;
    sceneSetup.actors[6] = 5;
    sceneSetup.reserved10[9] = 5;
    figureSheetLoaded[0] = 1;
    figureSheetLoaded[19] = 1;
    effectPictures[0] = 7;
    effectPictures[199] = 7;
    musicLoaded[0] = 1;
    musicLoaded[1] = 1;
    progressFlags[1] = 1;
    progressFlags[51] = 1;
    // The name is filled without a terminating NUL, so the STREQ below passes only if the loader
    // rewrites the whole entry.
    std::memset(formationNames[49], 'x', kNameSize);

    LoadVocabularyTables();

    EXPECT_EQ(AnimInt(0, 0, 0), 0);
    EXPECT_EQ(AnimInt(19, 49, 19), 0);
    EXPECT_EQ(FormationInt(0, 0, 0), 0);
    EXPECT_EQ(FormationInt(49, 4, 9), 0);
    EXPECT_EQ(sceneSetup.background, 0);
    EXPECT_EQ(sceneSetup.actors[6], 0);
    EXPECT_EQ(sceneSetup.reserved10[9], 0);
    EXPECT_EQ(figureSheetLoaded[0], 0);
    EXPECT_EQ(figureSheetLoaded[19], 0);
    EXPECT_EQ(effectPictures[0], 0);
    EXPECT_EQ(effectPictures[199], 0);
    EXPECT_EQ(musicLoaded[0], 0);
    EXPECT_EQ(musicLoaded[1], 0);
    EXPECT_EQ(progressFlags[1], 0);
    EXPECT_EQ(progressFlags[51], 0) << "every word, the last two as well";
    EXPECT_STREQ(formationNames[0], "－－－－－－－－");
    EXPECT_STREQ(formationNames[49], "－－－－－－－－");
}

TEST_F(VocabularyRunTimeTables, LeavesWhatLiesBeyondTheClearedParts) {
    const struct {
        const char* what;
        int32_t* word;
    } kept[] = {
        {"int 20 of an animation frame", &AnimInt(0, 0, 20)},
        {"int 21 of an animation frame", &AnimInt(19, 49, 21)},
        {"frame 50", &AnimInt(0, 50, 0)},
        {"animation 20", &AnimInt(20, 0, 0)},
        {"int 10 of a formation position", &FormationInt(0, 0, 10)},
        {"formation position 5", &FormationInt(0, 5, 0)},
        {"formation 50", &FormationInt(50, 0, 0)},
    };
    // Words just past each cleared range (word 20, frame 50, motion 20, formation word 10,
    // position 5, formation 50) get 5, and must still hold it after loading.
    for (const auto& k : kept) *k.word = 5;
    figureSheetLoaded[20] = 1;
    figureSheetLoaded[21] = 1;
    // Name 50 lies just past the 50 names the loader writes.
    std::memset(formationNames[50], 'x', kNameSize);

    LoadVocabularyTables();

    for (const auto& k : kept) EXPECT_EQ(*k.word, 5) << k.what;
    EXPECT_EQ(figureSheetLoaded[20], 1);
    EXPECT_EQ(figureSheetLoaded[21], 1);
    EXPECT_EQ(formationNames[50][0], 'x');
}

TEST(VocabularySceneLayer, SetUpWordsAndEpithets) {
    EXPECT_EQ(offsetof(SceneSetup, background), 0u);
    EXPECT_EQ(offsetof(SceneSetup, actors), 3 * 4u);
    EXPECT_EQ(offsetof(SceneSetup, reserved10), 10 * 4u);
    // The epithets are looked up by person id: every id once, every text one character.
    for (int i = 0; i < kPersonEpithetCount; ++i) {
        // Failures name the epithet's person id.
        SCOPED_TRACE(personEpithets[i].person);
        // Ids lie between 1 and 898 and rise strictly. The table is therefore sorted, and no id
        // appears twice.
        EXPECT_GT(personEpithets[i].person, 0);
        EXPECT_LE(personEpithets[i].person, 898);
        if (i > 0) {
            EXPECT_GT(personEpithets[i].person, personEpithets[i - 1].person);
        }
        // Two bytes make one double-byte Shift JIS character.
        EXPECT_EQ(std::strlen(personEpithets[i].upper), 2u);
        EXPECT_EQ(std::strlen(personEpithets[i].lower), 2u);
    }
    // The first and last entries pin both ends of the table.
    EXPECT_STREQ(personEpithets[0].upper, "破");
    EXPECT_STREQ(personEpithets[kPersonEpithetCount - 1].lower, "好");
}

}  // namespace
