/*
 * Writes the fixed display words and rank troop caps from constant lists, then zeroes the run-time
 * animation, formation, scene, effect and music state and resets the progress flags. The kinship
 * and court-title fills first lay dashes over their first 50 slots and then write the real words,
 * so codes past a list show dashes while the last two slots stay empty.
 */
#include "world/vocabulary.h"

#include <cstring>

#include "shell/draw.h"
#include "shell/sound.h"
#include "world/master_defs.h"
#include "world/progress_flags.h"
#include "world/scene_tables.h"

// As globals these start zeroed, so any slot that no fill writes reads as an empty string.
char gradeLetters[kGradeLetterCount][kGradeLetterSize];
NameText statusNames[kStatusNameSlots];
NameText classNames[kClassNameSlots];
int32_t classLimits[kClassLimitCount];
NameText unitTypeNames[kUnitTypeNameSlots];
NameText kinNames[kKinNameSlots];
NameText courtTitleNames[kCourtTitleSlots];

namespace {

// Indexed by aptitude grade, lowest first; each odd entry is the plus step of the one before it.
const char* const kGradeLetterTexts[kGradeLetterCount] = {
    "G", "G+", "F", "F+", "E", "E+", "D", "D+", "C", "C+", "B", "B+", "A", "A+", "S", "S+",
};
const char* const kStatusTexts[] = {"牢人", "一般", "城主", "軍団長", "大名"};
const char* const kClassTexts[kClassLimitCount] = {
    "無し", "足軽頭", "侍大将", "部将", "家老", "宿老", "当主",
};
// The lowest two ranks lead as many as each other, and so do the highest two.
const int32_t kClassLimitValues[kClassLimitCount] = {600, 600, 700, 800, 900, 1000, 1000};
const char* const kUnitTypeTexts[] = {"足軽", "弓兵", "騎馬", "鉄砲", "水軍", "騎鉄"};

// The first 50 entries read "－－" until a word is written over them.
const int kKinDashEntries = 50;
// Forty entries, codes 0..39; codes 37..39 show the same word as code 0.
const char* const kKinTexts[] = {
    "無し",     "父親",   "母親",   "兄",     "姉",      // 0..4
    "弟",       "妹",     "祖父",   "祖母",   "孫息子",  // 5..9
    "孫娘",     "義父",   "義母",   "義兄",   "義姉",    // 10..14
    "義弟",     "義妹",   "義祖父", "義祖母", "叔父",    // 15..19
    "叔母",     "兄弟",   "縁者",   "息子",   "娘",      // 20..24
    "義子",     "義娘",   "夫",     "妻",     "甥",      // 25..29
    "姪",       "義兄弟", "いとこ", "曾祖父", "曾祖母",  // 30..34
    "曾孫息子", "曾孫娘", "無し",   "無し",   "無し",    // 35..39
};

const int kCourtTitleDashEntries = 50;
// In ascending order of rank: a granted title raises the house one code.
const char* const kCourtTitleTexts[] = {
    "無し",       "主膳佑",     "隼人佑",     "典膳",     "左兵衛少尉",  // 0..4
    "右兵衛大尉", "右衛門少尉", "勘解由判官", "中務少丞", "式部大丞",    // 5..9
    "中務大丞",   "大膳亮",     "少納言",     "宮内大輔", "大膳大夫",    // 10..14
    "弾正大弼",   "中務卿",     "中納言",     "大納言",   "内大臣",      // 15..19
    "右大臣",     "太政大臣",   "関白",       "無し",     "無し",        // 20..24
    "無し",                                                            // 25
};

// Run-time tables cleared before anything reads them. Only these parts are
// cleared: the rest is either never used or filled whole later.
const int kClearedAnimMotions = 20;
// Together with the motion count above: 20 motions times 50 frames, and each frame has its first
// 20 words zeroed.
const int kClearedAnimFrames = 50;
const int kClearedAnimFrameInts = 20;
const int kClearedFormations = 50;
const int kClearedFormationSlotInts = 10;

// Takes a list's length from its array type, so the loops cover the list, not the table.
template <class T, size_t N> constexpr int CountOf(T (&)[N]) { return static_cast<int>(N); }

// Grades and class limits fill their whole tables; statuses and unit types fill only their listed
// slots, 0..4 and 0..5.
void FillFixedWords() {
    for (int grade = 0; grade < kGradeLetterCount; ++grade) {
        CopyText(gradeLetters[grade], kGradeLetterTexts[grade]);
    }
    for (int status = 0; status < CountOf(kStatusTexts); ++status) {
        CopyText(statusNames[status], kStatusTexts[status]);
    }
    for (int grade = 0; grade < kClassLimitCount; ++grade) {
        CopyText(classNames[grade], kClassTexts[grade]);
        // Same index as classNames: grade 2, for example, gets 700.
        classLimits[grade] = kClassLimitValues[grade];
    }
    for (int type = 0; type < CountOf(kUnitTypeTexts); ++type) {
        CopyText(unitTypeNames[type], kUnitTypeTexts[type]);
    }
}

void FillKinNames() {
    // Dashes go in first, then the 40 words overwrite codes 0..39, leaving 40..49 dashed.
    for (int code = 0; code < kKinDashEntries; ++code) CopyText(kinNames[code], "－－");
    for (int code = 0; code < CountOf(kKinTexts); ++code) CopyText(kinNames[code], kKinTexts[code]);
}

void FillCourtTitleNames() {
    for (int rank = 0; rank < kCourtTitleDashEntries; ++rank) {
        CopyText(courtTitleNames[rank], "－－－－－－");
    }
    // The 26 titles overwrite ranks 0..25, so rank 30 still shows dashes.
    for (int rank = 0; rank < CountOf(kCourtTitleTexts); ++rank) {
        CopyText(courtTitleNames[rank], kCourtTitleTexts[rank]);
    }
}

// Zeroes only the leading parts of the animation and formation tables, then clears the
// conversation set-up, the scene figure flags, the effect handles and the music flags.
void ClearRunTimeTables() {
    for (int motion = 0; motion < kClearedAnimMotions; ++motion) {
        for (int frame = 0; frame < kClearedAnimFrames; ++frame) {
            std::memset(&animFrames[motion][frame], 0, kClearedAnimFrameInts * sizeof(int32_t));
        }
    }
    // Names and positions come from the master data next; a formation the
    // files leave out reads as a row of dashes.
    for (int formation = 0; formation < kClearedFormations; ++formation) {
        CopyText(formationNames[formation], "－－－－－－－－");
        for (int slot = 0; slot < kFormationPositions; ++slot) {
            std::memset(&formationDefs[formation].slots[slot], 0,
                        kClearedFormationSlotInts * sizeof(int32_t));
        }
    }
    // Every actor index and the backdrop number read 0 afterwards.
    std::memset(&sceneSetup, 0, sizeof sceneSetup);
    for (int row = 0; row < kSceneFigureRows; ++row) figureSheetLoaded[row] = 0;
    // Handles are set to 0; no picture is freed here.
    for (int picture = 0; picture < kEffectPictureSlots; ++picture) effectPictures[picture] = 0;
    // Only the flags drop; the music handles keep their values.
    for (int channel = 0; channel < kMusicChannels; ++channel) musicLoaded[channel] = 0;
    ClearProgressFlags();
}

}  // namespace

void LoadVocabularyTables() {
    FillFixedWords();
    FillKinNames();
    FillCourtTitleNames();
    ClearRunTimeTables();
}
