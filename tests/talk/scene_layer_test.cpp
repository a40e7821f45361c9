// The conversation theatre on the sample world's pictures: where the
// dialogue scenes put their persons and bubbles and how each line closes, the
// figures as the animation frames pose them, the sheet each person is drawn
// from, the walker, and a scene over the battle map that hands the shared
// pictures and the pool back as it found them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/scene_layer.h"
#include "talk/speech_line.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/scene_log.h"
#include "tests/driver/test_world.h"
#include "world/master_data.h"
#include "world/master_defs.h"
#include "world/scene_object.h"

using testing_support::DescribeShownTexts;
using testing_support::HeadlessGame;
using testing_support::PersonTraits;
using testing_support::ScreenScript;
using testing_support::TestWorld;

namespace scene_layer_test {

const std::string kWorld = TORVANE_SAMPLE_WORLD_DIR;
const int kOpeningFrames = 5;
const int kCellW = 28;
const int kCellH = 36;

bool Built() {
    return std::filesystem::exists(kWorld + "/gdata/g00/ky00a.gdat") &&
           std::filesystem::exists(kWorld + "/data/anip00.dat");
}

struct Point {
    int x = -1, y = -1;
};

Point Shown(const char* text) {
    const DrawnText* t = HeadlessFindText(text);
    if (t == nullptr) return {};
    return {t->x, t->y};
}

std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A lord and his retainer in the sample world's pictures. Person 1 is the
// lord, whom the epithet table calls "破壊".
class SceneLayer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Built()) << "no sample world with pictures at " << kWorld;
        Restart();
        LoadMasterData();
        house_ = world_.AddHouse("鷲尾家");
        castle_ = world_.AddCastle(house_);
        lord_ = world_.AddPerson(house_, castle_, statusDaimyo,
                                 {.familyName = "鷲尾", .givenName = "定虎"});
        aide_ = world_.AddPerson(house_, castle_, statusRetainer,
                                 {.superior = lord_, .familyName = "葛西", .givenName = "元忠"});
        ClearSharedTables();
    }

    void TearDown() override { ClearSharedTables(); }

    // What one test leaves in the pool and the picture tables is not the next one's.
    static void ClearSharedTables() {
        ClearSceneObjects();
        for (int row = 0; row < kFigureSheetRows; ++row) figureSheetLoaded[row] = 0;
        for (int picture = 0; picture < kEffectPictureSlots; ++picture) {
            effectPictures[picture] = 0;
            effectPictureLoaded[picture] = 0;
        }
    }

    // A fresh headless game reading the sample world.
    void Restart() {
        game_.reset();
        game_ = std::make_unique<HeadlessGame>();
        SetGameFolder(kWorld.c_str());
    }

    TestWorld world_;
    std::unique_ptr<HeadlessGame> game_;
    int house_ = 0, castle_ = 0, lord_ = 0, aide_ = 0;
};

// Where DrawStyledMessage puts the first unit of the speaker's line when the
// bubble stands at (x, y).
Point BubbleTextAt(int speaker, int listener, int situation, int x, int y, const char* unit) {
    uiState.messageContext[contextListener] = listener;
    BuildSpeechLine(textLine, speaker, situation);
    SetDrawTarget(kDrawTargetBackScreen);
    DrawStyledMessage(x, y, textLine, 50, 50, 50, font14, 0);
    PresentScreen();
    return Shown(unit);
}

// The share of a sheet cell's inked pixels that the screen shows with the
// cell's top left at (x, y), turned left to right when mirrored.
double CellShown(int sheet, int cell, int x, int y, bool mirrored) {
    int inked = 0, same = 0;
    for (int py = 0; py < kCellH; ++py) {
        for (int px = 0; px < kCellW; ++px) {
            int r = 0, g = 0, b = 0, a = 0;
            GetPixelImageColor(sheet, px, cell * kCellH + py, &r, &g, &b, &a);
            if (r == 0 && g == 0 && b == 0) continue;
            ++inked;
            const uint32_t screen = HeadlessScreenPixel(x + (mirrored ? kCellW - 1 - px : px), y + py);
            if (screen == static_cast<uint32_t>((r << 16) | (g << 8) | b)) ++same;
        }
    }
    return inked == 0 ? 0.0 : static_cast<double>(same) / inked;
}

TEST_F(SceneLayer, EachDialogueStandsItsPersonsAndBubblesInTheirPlaces) {
    using Play = void (*)(int, int, int, int, int, int);
    struct Staging {
        const char* name;
        Play play;
        int background;
        Point bubbleA, bubbleB;  // the anchors the bubbles are drawn at
        bool epithet;
    };
    const Staging stagings[] = {
        {"apart", PlayTwoPersonDialogue, 0, {151, 324}, {401, 104}, true},
        {"close", PlayCloseDialogue, 1, {205, 324}, {376, 104}, true},
        {"captive", PlayCaptiveDialogue, 4, {386, 104}, {175, 324}, false},
    };
    for (const Staging& staging : stagings) {
        SCOPED_TRACE(staging.name);
        Restart();
        Point aShown, bShown, aBesideB, upper, lower;
        int listenerOfA = -1, listenerOfB = -1;
        ScreenScript script;
        script.WaitText("鷲")
            .Do([&] {
                aShown = Shown("鷲");
                upper = Shown("破");
                lower = Shown("壊");
                EXPECT_EQ(HeadlessFindText("葛"), nullptr) << "b speaks second";
                HeadlessSetButtons(kMouseLeft);
            })
            .Frames(1)
            .Do([] { HeadlessSetButtons(0); })
            .WaitText("葛")
            .Do([&] {
                bShown = Shown("葛");
                aBesideB = Shown("鷲");
                // Each bubble keeps its own listener, whatever the builder
                // cleared after the other line.
                for (const SceneObject& o : sceneObjects) {
                    if (o.kind != SceneObjectKind::speechBubble) continue;
                    if (o.owner == lord_) listenerOfA = o.groundY;
                    if (o.owner == aide_) listenerOfB = o.groundY;
                }
                HeadlessSetKey(kReturnScan, 1);
            });
        script.Start();
        staging.play(lord_, aide_, 100, 101, staging.background, 0);
        script.Stop();
        HeadlessSetKey(kReturnScan, 0);
        ASSERT_TRUE(script.Finished()) << script.Failure() << DescribeShownTexts();

        const Point aWanted = BubbleTextAt(lord_, aide_, 100, staging.bubbleA.x, staging.bubbleA.y, "鷲");
        const Point bWanted = BubbleTextAt(aide_, lord_, 101, staging.bubbleB.x, staging.bubbleB.y, "葛");
        EXPECT_EQ(aShown.x, aWanted.x);
        EXPECT_EQ(aShown.y, aWanted.y);
        EXPECT_EQ(bShown.x, bWanted.x);
        EXPECT_EQ(bShown.y, bWanted.y);
        EXPECT_EQ(aBesideB.x, aWanted.x) << "the first line stays while the second is read";
        EXPECT_EQ(aBesideB.y, aWanted.y);
        EXPECT_EQ(listenerOfA, aide_);
        EXPECT_EQ(listenerOfB, lord_);
        if (staging.epithet) {
            EXPECT_EQ(upper.x, 313);
            EXPECT_EQ(upper.y, 198);
            EXPECT_EQ(lower.x, 313);
            EXPECT_EQ(lower.y, 211);
        } else {
            EXPECT_EQ(upper.x, -1) << "the captive scene shows no epithet";
        }
        // Nothing of the scene is left behind.
        for (const SceneObject& o : sceneObjects) EXPECT_EQ(o.kind, 0);
        EXPECT_EQ(sceneSetup.background, 0);
        for (int row = 0; row < kSceneFigureRows; ++row) EXPECT_EQ(figureSheetLoaded[row], 0);
    }
}

TEST_F(SceneLayer, ALineClosesOnAClickOnReturnOrAfterTwoHundredFrames) {
    struct Closer {
        const char* name;
        std::function<void()> answer;  // run on the bubble's first frame
        int bubbleFrames;
    };
    const Closer closers[] = {
        {"left click", [] { HeadlessSetButtons(kMouseLeft); }, 2},
        {"right click", [] { HeadlessSetButtons(kMouseRight); }, 2},
        {"RETURN", [] { HeadlessSetKey(kReturnScan, 1); }, 2},
        {"nobody answers", [] {}, 200},
        // The scene runs through to its end at once and still frees itself.
        {"window closed", [] { HeadlessRequestClose(); }, 1},
    };
    for (const Closer& closer : closers) {
        SCOPED_TRACE(closer.name);
        Restart();
        HeadlessSetRasterizing(0);
        ScreenScript script;
        script.WaitText("鷲").Do(closer.answer);
        const int before = HeadlessFrameCount();
        script.Start();
        PlayTwoPersonDialogue(lord_, aide_, 100, -1, 0, 0);
        script.Stop();
        EXPECT_TRUE(script.Finished()) << script.Failure();
        EXPECT_EQ(HeadlessFrameCount() - before, kOpeningFrames + closer.bubbleFrames);
        for (const SceneObject& o : sceneObjects) EXPECT_EQ(o.kind, 0);
        for (int row = 0; row < kSceneFigureRows; ++row) EXPECT_EQ(figureSheetLoaded[row], 0);
    }
}

TEST_F(SceneLayer, ReturnHeldPassesEveryLineOneFrameEachAndNegativeLinesAreSkipped) {
    struct Case {
        int lineA, lineB, bFirst;
        int lines;
        const char* lastSpeaker;  // the first unit of his name
    };
    const Case cases[] = {
        {100, 101, 0, 2, "葛"},
        {100, 101, 1, 2, "鷲"},
        {-1, 101, 1, 1, "葛"},
        {100, -1, 0, 1, "鷲"},
        {-1, -1, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lineA << " " << c.lineB << " " << c.bFirst);
        Restart();
        HeadlessSetKey(kReturnScan, 1);
        // A click made while the two stand is dropped, not taken as an answer.
        HeadlessSetButtons(kMouseLeft);
        const int before = HeadlessFrameCount();
        PlayTwoPersonDialogue(lord_, aide_, c.lineA, c.lineB, 0, c.bFirst);
        EXPECT_EQ(HeadlessFrameCount() - before, kOpeningFrames + c.lines);
        if (c.lines == 2) {
            // The first line is still shown beside the last.
            EXPECT_NE(HeadlessFindText("鷲"), nullptr);
            EXPECT_NE(HeadlessFindText("葛"), nullptr);
        } else if (c.lines == 1) {
            EXPECT_NE(HeadlessFindText(c.lastSpeaker), nullptr);
            EXPECT_EQ(HeadlessFindText(std::strcmp(c.lastSpeaker, "鷲") == 0 ? "葛" : "鷲"), nullptr);
        } else {
            EXPECT_EQ(HeadlessFindText("鷲"), nullptr);
            EXPECT_EQ(HeadlessFindText("葛"), nullptr);
        }
    }
}

TEST_F(SceneLayer, OnlyALineOnScreenNamesTheCurrentAndTargetOfficers) {
    const int kCallersOfficer = 1234, kCallersTarget = 1235;
    HeadlessSetRasterizing(0);
    HeadlessSetKey(kReturnScan, 1);
    // The two only stand: the persons drawn leave the caller's officers alone.
    uiState.currentOfficer = kCallersOfficer;
    uiState.targetOfficer = kCallersTarget;
    PlayTwoPersonDialogue(lord_, aide_, -1, -1, 0, 0);
    EXPECT_EQ(uiState.currentOfficer, kCallersOfficer);
    EXPECT_EQ(uiState.targetOfficer, kCallersTarget);
    // A line drawn over the theatre names its speaker, and no second person.
    PlayTwoPersonDialogue(lord_, aide_, 100, -1, 0, 0);
    HeadlessSetKey(kReturnScan, 0);
    EXPECT_EQ(uiState.currentOfficer, lord_);
    EXPECT_EQ(uiState.targetOfficer, 0);
}

TEST_F(SceneLayer, FiguresArePosedByTheAnimationFramesAndTheLeftOneIsMirrored) {
    const AnimFrame talking = animFrames[0][17];
    animFrames[0][17].bodyCell = 3;  // this sheet's reeling cell stands for the talking pose
    sceneSetup.background = 0;
    LoadSceneGraphics();
    PlaceDialoguePair(aide_, lord_);
    const int right = sceneSetup.actors[0];
    const int left = sceneSetup.actors[1];
    ASSERT_TRUE(IsValidSceneObjectId(right));
    ASSERT_TRUE(IsValidSceneObjectId(left));
    sceneObjects[left].pose = 9;
    RunSceneFrames(0);

    // A daimyo in an ordinary scene wears generic set 10, a retainer set 4.
    const int lordSheet = LoadPixelImage("gdata\\g00\\ky10a.gdat");
    const int aideSheet = LoadPixelImage("gdata\\g00\\ky04a.gdat");
    ASSERT_GT(lordSheet, 0);
    ASSERT_GT(aideSheet, 0);
    const int kneeling = animFrames[0][9].bodyCell;
    EXPECT_GT(CellShown(aideSheet, 3, 356, 224, false), 0.9);
    EXPECT_LT(CellShown(aideSheet, talking.bodyCell, 356, 224, false), 0.6);
    EXPECT_GT(CellShown(lordSheet, kneeling, 226, 224, true), 0.9);
    EXPECT_LT(CellShown(lordSheet, kneeling, 226, 224, false), 0.6);
    // The backdrop fills the theatre; the figures stand in front of it.
    const int backdrop = LoadPixelImage("gdata\\ehai00.gdat");
    int r = 0, g = 0, b = 0, a = 0;
    GetPixelImageColor(backdrop, 195, 5, &r, &g, &b, &a);
    EXPECT_EQ(HeadlessScreenPixel(220 + 195, 190 + 5), static_cast<uint32_t>((r << 16) | (g << 8) | b));
    EXPECT_EQ(Shown("破").x, 313) << "the left person's epithet";

    DeletePixelImage(lordSheet);
    DeletePixelImage(aideSheet);
    DeletePixelImage(backdrop);
    FreeSceneGraphics();
    animFrames[0][17] = talking;
}

TEST_F(SceneLayer, EachPersonIsDrawnFromTheSheetOfHisSetMountAndEffect) {
    const int wife = world_.AddPerson(house_, castle_, statusRetainer, {.sex = sexFemale});
    persons[wife].spouse = lord_;
    const int ronin = world_.AddPerson(0, castle_, statusMasterless);
    const int rider = world_.AddPerson(house_, castle_, statusRetainer);
    persons[rider].duelSpriteSet = 5;
    const int adept = world_.AddPerson(house_, castle_, statusRetainer);
    persons[adept].duelSpriteSet = 5;
    // An item that gives effect 130 dresses its holder in the c and d sheets.
    const ItemDef keptItem = itemDefs[1];
    itemDefs[1].effect = 130;
    personItems[adept].held[0] = 1;

    struct Case {
        const char* name;
        int person, setKind, mounted, forcedSet;
        const char* sheet;  // the one file the game folder holds
    };
    const Case cases[] = {
        {"own personal set", rider, kSpriteSetPersonal, 0, 0, "ky04a"},
        {"own set, mounted", rider, kSpriteSetPersonal, 1, 0, "ky04b"},
        {"effect 130", adept, kSpriteSetPersonal, 0, 0, "ky04c"},
        {"effect 130, mounted", adept, kSpriteSetPersonal, 1, 0, "ky04d"},
        {"effect 130 has no field sheets", adept, kSpriteSetField, 0, 0, "ky15a"},
        {"masterless man, field set", ronin, kSpriteSetField, 0, 0, "ky15a"},
        {"daimyo's wife, personal set", wife, kSpriteSetPersonal, 0, 0, "ky11a"},
        {"daimyo's wife, field set", wife, kSpriteSetField, 0, 0, "ky13a"},
        {"onlooker 17", 0, kSpriteSetPersonal, 0, 17, "ky16a"},
        {"onlooker 2", 0, kSpriteSetPersonal, 0, 2, "ky01a"},
        {"onlooker 15", 0, kSpriteSetPersonal, 0, 15, "ky14a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();  // an empty game folder of its own
        const std::string file = std::string("gdata/g00/") + c.sheet + ".gdat";
        const std::vector<char> bytes = ReadBytes(kWorld + "/" + file);
        ASSERT_FALSE(bytes.empty());
        game_->WriteFile(file, bytes.data(), bytes.size());
        const int object = AddSceneCharacter(c.person, c.setKind, c.mounted, c.forcedSet);
        ASSERT_TRUE(IsValidSceneObjectId(object));
        const SceneObject& figure = sceneObjects[object];
        EXPECT_EQ(figure.kind, SceneObjectKind::character);
        EXPECT_EQ(figure.owner, c.person);
        EXPECT_EQ(figure.mounted, c.mounted);
        // Where he stands, which way he faces and his pose are the scene's
        // to give: added, he stands at (0, 0) facing left in pose 0.
        EXPECT_EQ(figure.x, 0);
        EXPECT_EQ(figure.y, 0);
        EXPECT_EQ(figure.groundY, 0);
        EXPECT_EQ(figure.mirrored, 0);
        EXPECT_EQ(figure.anim, 0);
        EXPECT_EQ(figure.pose, 0);
        ASSERT_TRUE(IsValidFigureSheetRow(figure.pattern));
        EXPECT_GT(figureSheetHandles[figure.pattern][11], 0) << "no sheet named " << c.sheet;
        FreeSceneGraphics();
    }
    itemDefs[1] = keptItem;
}

TEST_F(SceneLayer, EachPlacementStandsItsPersonsWhereAndAsTheSceneWants) {
    // Each person's field set and personal set name different sheets, and the
    // game folder holds only the sheets the placement should read.
    persons[lord_].duelSpriteSet = 5;  // ky04
    persons[lord_].spriteSet = 8;      // ky07
    persons[aide_].duelSpriteSet = 3;  // ky02
    persons[aide_].spriteSet = 12;     // ky11
    struct Stands {
        int person, x, y, mirrored, pose;
        const char* sheet;
    };
    struct Case {
        const char* name;
        std::function<void()> place;
        std::vector<Stands> actors;  // in sceneSetup.actors order
        int epithetOf;               // -1: no epithet
    };
    const int lord = lord_, aide = aide_;
    const Case cases[] = {
        {"pair", [=] { PlaceDialoguePair(aide, lord); },
         {{aide, 356, 224, 0, 17, "ky02a"}, {lord, 226, 224, 1, 17, "ky04a"}}, lord},
        {"pair close", [=] { PlaceDialoguePairClose(aide, lord); },
         {{aide, 331, 224, 0, 17, "ky02a"}, {lord, 280, 224, 1, 17, "ky04a"}}, lord},
        {"single speaker", [=] { PlaceSingleSpeaker(lord); }, {{lord, 331, 224, 0, 0, "ky04a"}}, -1},
        {"speaker with crowd", [=] { PlaceSpeakerWithCrowd(lord); },
         {{lord, 351, 224, 0, 0, "ky04a"},
          {0, 300, 224, 1, 0, "ky16a"},
          {0, 280, 244, 1, 0, "ky01a"},
          {0, 270, 209, 1, 0, "ky14a"}},
         -1},
        {"captive pair", [=] { PlaceCaptivePair(lord, aide); },
         {{lord, 341, 224, 0, 0, "ky07a"}, {aide, 250, 224, 1, 9, "ky11a"}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();  // an empty game folder of its own
        for (const Stands& s : c.actors) {
            const std::string file = std::string("gdata/g00/") + s.sheet + ".gdat";
            const std::vector<char> bytes = ReadBytes(kWorld + "/" + file);
            ASSERT_FALSE(bytes.empty()) << file;
            game_->WriteFile(file, bytes.data(), bytes.size());
        }
        sceneSetup.background = 0;
        LoadSceneGraphics();
        c.place();
        int live = 0;
        for (const SceneObject& o : sceneObjects) live += o.kind > 0 ? 1 : 0;
        EXPECT_EQ(live, static_cast<int>(c.actors.size()) + (c.epithetOf >= 0 ? 1 : 0));
        for (size_t k = 0; k < c.actors.size(); ++k) {
            SCOPED_TRACE(k);
            const Stands& s = c.actors[k];
            const int object = sceneSetup.actors[k];
            ASSERT_TRUE(IsValidSceneObjectId(object));
            const SceneObject& figure = sceneObjects[object];
            EXPECT_EQ(figure.kind, SceneObjectKind::character);
            EXPECT_EQ(figure.owner, s.person);
            EXPECT_EQ(figure.x, s.x);
            EXPECT_EQ(figure.y, s.y);
            EXPECT_EQ(figure.groundY, s.y);
            EXPECT_EQ(figure.mirrored, s.mirrored);
            EXPECT_EQ(figure.pose, s.pose);
            EXPECT_EQ(figure.mounted, 0);
            EXPECT_EQ(figure.layer, 0);
            EXPECT_EQ(figure.blendMode, 4);
            EXPECT_EQ(figure.alpha, 255);
            EXPECT_EQ(figure.scalePercent, 100);
            EXPECT_EQ(figure.anim, 0);
            ASSERT_TRUE(IsValidFigureSheetRow(figure.pattern));
            EXPECT_GT(figureSheetHandles[figure.pattern][11], 0) << "not drawn from " << s.sheet;
        }
        if (c.epithetOf >= 0) {
            int epithets = 0;
            for (const SceneObject& o : sceneObjects) {
                if (o.kind != SceneObjectKind::personEpithet) continue;
                ++epithets;
                EXPECT_EQ(o.owner, c.epithetOf);
                EXPECT_EQ(o.x, 312);
                EXPECT_EQ(o.y, 198);
                EXPECT_EQ(o.layer, 0);
            }
            EXPECT_EQ(epithets, 1);
        }
        FreeSceneGraphics();
    }
}

TEST_F(SceneLayer, TheGenericSetsFollowSpouseSkillAndStatus) {
    const int wife = world_.AddPerson(house_, castle_, statusMasterless, {.sex = sexFemale});
    persons[wife].spouse = lord_;
    const int ronin = world_.AddPerson(0, castle_, statusMasterless);
    const int woman = world_.AddPerson(house_, castle_, statusRetainer, {.sex = sexFemale});
    struct Case {
        int person, field, personal;
    };
    const Case cases[] = {
        {1999, 2, 2},
        {0, 0, 4},  // the nameless officer is masterless
        {wife, 13, 11},
        {lord_, 17, 10},
        {ronin, 15, 4},
        {woman, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.person);
        EXPECT_EQ(ChooseGenericSpriteSet(c.person, kSpriteSetField), c.field);
        EXPECT_EQ(ChooseGenericSpriteSet(c.person, kSpriteSetPersonal), c.personal);
    }
}

TEST_F(SceneLayer, AWalkerEndsOnItsTargetWhateverTheGap) {
    struct Case {
        int dx, dy;
        int frames;    // until it stands on the target
        int lastPose;  // 3 and 4 the two steps of the walk
    };
    const Case cases[] = {
        {0, 7, 2, 3}, {-23, 3, 3, 4}, {40, -12, 4, 4}, {5, 0, 1, 3}, {-4, -4, 1, 3}, {0, 0, 1, 3},
    };
    sceneSetup.background = 0;
    LoadSceneGraphics();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        const int figure = AddSceneCharacter(aide_, kSpriteSetPersonal, 0, 0);
        ASSERT_TRUE(IsValidSceneObjectId(figure));
        sceneObjects[figure].x = 300;
        sceneObjects[figure].y = 224;
        sceneObjects[figure].groundY = 224;
        const int w = AllocSceneObject(0);
        ASSERT_TRUE(IsValidSceneObjectId(w));
        sceneObjects[w].kind = SceneObjectKind::walker;
        sceneObjects[w].groundY = figure;  // the object it moves
        sceneObjects[w].param = 300 + c.dx;
        sceneObjects[w].param2 = 224 + c.dy;
        int frames = 0;
        while (sceneObjects[w].kind == SceneObjectKind::walker && frames < 50) {
            RunSceneFrames(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(sceneObjects[figure].x, 300 + c.dx);
        EXPECT_EQ(sceneObjects[figure].y, 224 + c.dy);
        EXPECT_EQ(sceneObjects[figure].groundY, 224 + c.dy);
        EXPECT_EQ(sceneObjects[figure].pose, c.lastPose);
        sceneObjects[figure].kind = 0;
    }
    FreeSceneGraphics();
}

// A walker whose figure has left the stage, or that names no object of the
// pool, ends without moving anything that is drawn: it walks nobody.
TEST_F(SceneLayer, AWalkerWithoutItsFigureEndsAndMovesNobody) {
    sceneSetup.background = 0;
    LoadSceneGraphics();
    const int bystander = AddSceneCharacter(aide_, kSpriteSetPersonal, 0, 0);
    ASSERT_TRUE(IsValidSceneObjectId(bystander));
    sceneObjects[bystander].x = 300;
    sceneObjects[bystander].y = sceneObjects[bystander].groundY = 224;
    const int kFigureGone = -2;
    for (int moved : {kFigureGone, -1, kSceneObjectSlots}) {
        SCOPED_TRACE(moved);
        const int w = AllocSceneObject(0);
        ASSERT_TRUE(IsValidSceneObjectId(w));
        int gone = -1;
        if (moved == kFigureGone) {
            gone = AddSceneCharacter(aide_, kSpriteSetPersonal, 0, 0);
            ASSERT_TRUE(IsValidSceneObjectId(gone));
            sceneObjects[gone].kind = 0;
            moved = gone;
        }
        sceneObjects[w].kind = SceneObjectKind::walker;
        sceneObjects[w].groundY = moved;  // the object it moves
        sceneObjects[w].param = 400;      // ten steps away: the walk would take ten frames
        sceneObjects[w].param2 = 224;
        int frames = 0;
        while (sceneObjects[w].kind == SceneObjectKind::walker && frames < 50) {
            RunSceneFrames(1);
            ++frames;
        }
        EXPECT_LE(frames, 10);
        EXPECT_EQ(sceneObjects[bystander].x, 300);
        EXPECT_EQ(sceneObjects[bystander].y, 224);
        if (gone >= 0) {
            EXPECT_EQ(sceneObjects[gone].kind, 0) << "nothing comes back on the stage";
        }
    }
    FreeSceneGraphics();
}

// A figure taken off the stage in mid-walk ends its walker at the next frame,
// so whoever takes the figure's place in the pool later stays where he is
// put: a walker going on towards its target would carry the newcomer along.
TEST_F(SceneLayer, AFigureTakenOffInMidWalkLeavesTheNextInItsPlaceStanding) {
    sceneSetup.background = 0;
    LoadSceneGraphics();
    const int figure = AddSceneCharacter(aide_, kSpriteSetPersonal, 0, 0);
    ASSERT_TRUE(IsValidSceneObjectId(figure));
    sceneObjects[figure].x = 300;
    sceneObjects[figure].y = sceneObjects[figure].groundY = 224;
    const int w = AllocSceneObject(0);
    ASSERT_TRUE(IsValidSceneObjectId(w));
    sceneObjects[w].kind = SceneObjectKind::walker;
    sceneObjects[w].groundY = figure;  // the object it moves
    sceneObjects[w].param = 400;       // ten steps away
    sceneObjects[w].param2 = 224;
    RunSceneFrames(2);
    ASSERT_EQ(sceneObjects[figure].x, 320);
    sceneObjects[figure].kind = 0;
    RunSceneFrames(1);
    EXPECT_EQ(sceneObjects[w].kind, 0) << "the walker ends with its figure";

    const int newcomer = AddSceneCharacter(aide_, kSpriteSetPersonal, 0, 0);
    ASSERT_EQ(newcomer, figure) << "the newcomer takes the figure's place";
    sceneObjects[newcomer].x = 100;
    sceneObjects[newcomer].y = sceneObjects[newcomer].groundY = 224;
    RunSceneFrames(5);
    EXPECT_EQ(sceneObjects[newcomer].x, 100);
    EXPECT_EQ(sceneObjects[newcomer].y, 224);
    EXPECT_EQ(sceneObjects[newcomer].pose, 0) << "no step of a walk";
    FreeSceneGraphics();
}

// A speaker's bubble side is read from where the two stand when he speaks:
// the retainer seated on the left speaks under the theatre until he has
// walked past his lord, and over it from there, his lord then under it; a
// speaker left alone speaks over it.
TEST_F(SceneLayer, ASpeakerWhoWalksPastTheOtherSpeaksFromHisNewSide) {
    sceneSetup.background = 0;
    LoadSceneGraphics();
    PlaceDialoguePairClose(lord_, aide_);
    const int lord = sceneSetup.actors[0], aide = sceneSetup.actors[1];
    ASSERT_TRUE(IsValidSceneObjectId(lord));
    ASSERT_TRUE(IsValidSceneObjectId(aide));
    EXPECT_EQ(SpeakerBubbleAbove(lord, aide), 1);
    EXPECT_EQ(SpeakerBubbleAbove(aide, lord), 0);
    AddSceneWalker(aide, 341, 224);
    RunSceneFrames(8);
    ASSERT_EQ(sceneObjects[aide].x, 341);
    EXPECT_EQ(SpeakerBubbleAbove(lord, aide), 0);
    EXPECT_EQ(SpeakerBubbleAbove(aide, lord), 1);
    EXPECT_EQ(SpeakerBubbleAbove(lord, kNoSceneObject), 1);
    FreeSceneGraphics();
}

TEST_F(SceneLayer, ASceneOverTheBattleMapLeavesItsPicturesAndObjectsAsItFoundThem) {
    uiState.sceneKind = kSceneBattleMap;
    // The battle map holds the shadow picture and the weapon and horse cells
    // of its own, a figure sheet in row 0 and three objects of its own: one in
    // the figures' layer, two that look like bubbles to a conversation.
    effectPictures[0] = LoadImageFile("gdata\\g01\\efe000.gdat");
    effectPictureLoaded[0] = 1;
    effectPictures[38] = 0;
    effectPictureLoaded[38] = 0;
    LoadImageDivided("gdata\\g00\\buki00.gdat", 6, 1, 6, 15, 32, weaponSheetHandles);
    LoadImageDivided("gdata\\g00\\uma00.gdat", 3, 1, 3, 52, 40, horseSheetHandles);
    weaponSheetHandles[19] = weaponSheetHandles[0];
    sceneBackgroundImage = LoadImageFile("gdata\\ehai09.gdat");
    LoadImageDivided("gdata\\g00\\ky00a.gdat", 12, 1, 12, 28, 36, figureSheetHandles[0]);
    figureSheetLoaded[0] = 1;
    SceneObject& soldier = sceneObjects[0];
    soldier.kind = 1;
    soldier.y = 100;  // higher than the scene's persons: the ordered pass must not wait on it
    soldier.pattern = 0;
    soldier.phase = 7;
    SceneObject& cry = sceneObjects[5];
    cry.kind = 4;
    cry.layer = 2;
    cry.duration = 3;
    cry.handled = 1;
    SceneObject& mark = sceneObjects[999];
    mark.kind = 4;
    mark.layer = 2;
    mark.duration = 999;

    const int keptEffects[2] = {effectPictures[0], effectPictures[38]};
    int keptWeapons[kWeaponSheetHandles], keptHorses[kHorseSheetHandles];
    int keptRow0[kFigureSheetCells];
    std::memcpy(keptWeapons, weaponSheetHandles, sizeof keptWeapons);
    std::memcpy(keptHorses, horseSheetHandles, sizeof keptHorses);
    std::memcpy(keptRow0, figureSheetHandles[0], sizeof keptRow0);
    const int keptBackdrop = sceneBackgroundImage;
    std::vector<SceneObject> keptPool(std::begin(sceneObjects), std::end(sceneObjects));

    int rowsDuring = 0;
    bool charactersDrawn = false;
    ScreenScript script;
    script.WaitText("鷲").Do([&] {
        for (int row = 0; row < kSceneFigureRows; ++row) rowsDuring += figureSheetLoaded[row];
        EXPECT_EQ(IsSceneLayerObject(0), 0);
        EXPECT_EQ(IsSceneLayerObject(999), 0);
        EXPECT_EQ(IsSceneLayerObject(sceneSetup.actors[0]), 1);
        // The scene's own figures ran, so their walk phase moved on.
        for (int i = 1; i < kSceneObjectSlots; ++i) {
            if (i != 5 && i != 999 && sceneObjects[i].kind == SceneObjectKind::character &&
                sceneObjects[i].phase > 0) {
                charactersDrawn = true;
            }
        }
        HeadlessSetKey(kReturnScan, 1);
    });
    script.Start();
    PlayTwoPersonDialogue(lord_, aide_, 100, 101, 0, 0);
    script.Stop();
    ASSERT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(rowsDuring, 3) << "the battle map's row and one for each person";
    EXPECT_TRUE(charactersDrawn);

    EXPECT_EQ(effectPictures[0], keptEffects[0]);
    EXPECT_EQ(effectPictureLoaded[0], 1);
    EXPECT_EQ(effectPictures[38], keptEffects[1]);
    EXPECT_EQ(effectPictureLoaded[38], 0);
    EXPECT_EQ(std::memcmp(weaponSheetHandles, keptWeapons, sizeof keptWeapons), 0);
    EXPECT_EQ(std::memcmp(horseSheetHandles, keptHorses, sizeof keptHorses), 0);
    EXPECT_EQ(std::memcmp(figureSheetHandles[0], keptRow0, sizeof keptRow0), 0);
    EXPECT_EQ(figureSheetLoaded[0], 1);
    EXPECT_EQ(sceneBackgroundImage, keptBackdrop);
    // The handles still hold their pictures.
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(effectPictures[0], &w, &h), 0);
    EXPECT_EQ(GetImageSize(weaponSheetHandles[5], &w, &h), 0);
    EXPECT_EQ(GetImageSize(horseSheetHandles[2], &w, &h), 0);
    EXPECT_EQ(GetImageSize(figureSheetHandles[0][11], &w, &h), 0);
    EXPECT_EQ(GetImageSize(sceneBackgroundImage, &w, &h), 0);
    EXPECT_EQ(std::memcmp(sceneObjects, keptPool.data(), sizeof sceneObjects), 0)
        << "the battle map's objects are untouched and the scene's are gone";
}

TEST_F(SceneLayer, EachEffectEndsAfterItsFramesUnlessHeld) {
    struct Case {
        const char* name;
        int kind, frame, duration, frozen;
        int frames;  // drawn until it frees itself
    };
    const Case cases[] = {
        {"burst", SceneObjectKind::burst, 0, 4, 0, 4},
        {"delayed burst", SceneObjectKind::burst, -2, 4, 0, 6},
        {"flame", SceneObjectKind::flame, 0, 6, 0, 6},
        {"slash flash", SceneObjectKind::slashFlash, 0, 0, 0, 11},
        {"delayed slash flash", SceneObjectKind::slashFlash, -3, 0, 0, 14},
        {"short bubble", SceneObjectKind::speechBubble, 0, 3, 0, 3},
        {"held burst", SceneObjectKind::burst, 1, 4, 1, -1},
        {"lasting bubble", SceneObjectKind::speechBubble, 0, 999, 0, -1},
    };
    HeadlessSetRasterizing(0);
    sceneSetup.background = 0;
    LoadSceneGraphics();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int o = AllocSceneObject(0);
        ASSERT_TRUE(IsValidSceneObjectId(o));
        sceneObjects[o].kind = c.kind;
        sceneObjects[o].x = 320;
        sceneObjects[o].y = 240;
        sceneObjects[o].frame = c.frame;
        sceneObjects[o].duration = c.duration;
        sceneObjects[o].frozen = c.frozen;
        sceneObjects[o].scalePercent = 100;
        sceneObjects[o].alpha = 255;
        sceneObjects[o].param2 = 255;
        if (c.kind == SceneObjectKind::speechBubble || c.kind == SceneObjectKind::slashFlash)
            sceneObjects[o].layer = 2;
        int frames = 0;
        while (sceneObjects[o].kind == c.kind && frames < 30) {
            const int before = HeadlessFrameCount();
            RunSceneFrames(0);
            EXPECT_EQ(HeadlessFrameCount() - before, 1) << "no count still draws one frame";
            ++frames;
        }
        if (c.frames < 0) {
            EXPECT_EQ(frames, 30);
            EXPECT_EQ(sceneObjects[o].frame, c.frame) << "held, it keeps its frame";
            sceneObjects[o].kind = 0;
        } else {
            EXPECT_EQ(frames, c.frames);
        }
    }
    FreeSceneGraphics();
}

TEST_F(SceneLayer, EachEffectSwellsAndFadesFrameByFrame) {
    // Plain square pictures, so the width drawn across the middle of the
    // theatre is the scale and the colour there the strength and the picture.
    // The flame's dying picture is red, the slash's two last pictures red and
    // green; the slash's pictures are smaller, and turned on their corner.
    const int kSide = 100;
    const int kSlashSide = 20;
    struct Frame {
        int width;  // pixels lit across the row through the centre
        int red, green;
    };
    struct Case {
        const char* name;
        int kind, layer, x, y, duration;
        int backdrop;  // the theatre's, 99 none
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        // Four frames meet the swelling and the shrinking both; every other
        // frame is the pulse's second beat, a fifth larger.
        {"burst", SceneObjectKind::burst, 0, 320 + 19 - kSide / 2, 240 + 22 - kSide / 2, 4, 99,
         {{30, 255, 255}, {42, 255, 255}, {40, 255, 255}, {43, 126, 126}}},
        {"flame", SceneObjectKind::flame, 0, 320 + 20 - kSide / 2, 240 + 20 - kSide / 2, 6, 99,
         {{100, 255, 255}, {110, 255, 255}, {120, 255, 255}, {130, 254, 0}, {140, 170, 0}, {150, 126, 0}}},
        // The flash grows half its size a frame over a theatre gone black,
        // which stays black for three frames more.
        {"slash flash", SceneObjectKind::slashFlash, 2, 320 - 8 - kSlashSide / 2, 240 + 15 - kSlashSide / 2, 0, 0,
         {{3, 255, 255}, {17, 255, 255}, {31, 255, 255}, {45, 255, 255}, {59, 255, 255}, {74, 255, 255},
          {88, 255, 0}, {102, 0, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    HeadlessSetRasterizing(1);
    const int keptSceneKind = uiState.sceneKind;
    uiState.sceneKind = kSceneBlack;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sceneSetup.background = c.backdrop;
        LoadSceneGraphics();
        for (int picture : {13, 38, 39, 42, 43, 44, 45}) {
            const int side = picture == 13 || picture == 44 || picture == 45 ? kSlashSide : kSide;
            int colour = MakeScreenColor(255, 255, 255);
            if (picture == 43 || picture == 44) colour = MakeScreenColor(255, 0, 0);
            if (picture == 45) colour = MakeScreenColor(0, 255, 0);
            DeleteImage(effectPictures[picture]);
            effectPictures[picture] = CreateBlankImage(side, side);
            SetDrawTarget(effectPictures[picture]);
            SetBlendMode(kBlendNone, 255);
            DrawRectangle(0, 0, side, side, colour, 1);
        }
        SetDrawTarget(kDrawTargetBackScreen);
        const int o = AllocSceneObject(0);
        ASSERT_TRUE(IsValidSceneObjectId(o));
        SceneObject& e = sceneObjects[o];
        e.kind = c.kind;
        e.layer = c.layer;
        e.x = c.x;
        e.y = c.y;
        e.duration = c.duration;
        e.scalePercent = 100;
        e.alpha = 255;
        e.param2 = 255;
        for (size_t f = 0; f < c.frames.size(); ++f) {
            SCOPED_TRACE(testing::Message() << "frame " << f);
            ASSERT_EQ(sceneObjects[o].kind, c.kind);
            RunSceneFrames(0);
            int lit = 0;
            for (int x = 220; x < 420; ++x) lit += HeadlessScreenPixel(x, 240) != 0 ? 1 : 0;
            const uint32_t centre = HeadlessScreenPixel(320, 240);
            EXPECT_NEAR(lit, c.frames[f].width, 2);  // a turned picture loses its tips
            EXPECT_NEAR(static_cast<int>((centre >> 16) & 255), c.frames[f].red, 1);
            EXPECT_NEAR(static_cast<int>((centre >> 8) & 255), c.frames[f].green, 1);
            EXPECT_EQ(HeadlessScreenPixel(221, 191), 0u) << "the theatre's corner";
        }
        EXPECT_EQ(sceneObjects[o].kind, 0) << "gone after its frames";
        FreeSceneGraphics();
    }
    uiState.sceneKind = keptSceneKind;
}

TEST_F(SceneLayer, AFullPoolCostsTheSceneItsFiguresAndLinesButNoOtherObject) {
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        sceneObjects[i].kind = 9;
        sceneObjects[i].layer = 5;
        sceneObjects[i].x = i;
    }
    std::vector<SceneObject> keptPool(std::begin(sceneObjects), std::end(sceneObjects));
    HeadlessSetKey(kReturnScan, 1);
    const int before = HeadlessFrameCount();
    PlayTwoPersonDialogue(lord_, aide_, 100, 101, 0, 0);
    EXPECT_EQ(HeadlessFrameCount() - before, kOpeningFrames) << "nobody stands, nobody speaks";
    EXPECT_EQ(std::memcmp(sceneObjects, keptPool.data(), sizeof sceneObjects), 0);
    for (int row = 0; row < kSceneFigureRows; ++row) EXPECT_EQ(figureSheetLoaded[row], 0);

    LoadSceneGraphics();
    EXPECT_EQ(AddSceneCharacter(lord_, kSpriteSetPersonal, 0, 0), kNoSceneObject);
    ShowSpeechBubble(lord_, 100, 100, 100, 0, 999);
    EXPECT_EQ(uiState.lastObject, kNoSceneObject);
    FreeSceneGraphics();
    EXPECT_EQ(std::memcmp(sceneObjects, keptPool.data(), sizeof sceneObjects), 0);
}

// The search from the back never reaches entry 0; while that entry is free
// the line still gets it, cleared of the freed object's words, and is shown.
TEST_F(SceneLayer, ALineFindsTheFreeFirstEntryOfAnOtherwiseFullPool) {
    for (int i = 1; i < kSceneObjectSlots; ++i) {
        sceneObjects[i].kind = 9;
        sceneObjects[i].layer = 5;
    }
    sceneObjects[0] = SceneObject{};
    sceneObjects[0].frame = 900;
    sceneObjects[0].frozen = 1;
    LoadSceneGraphics();
    uiState.messageContext[contextListener] = aide_;
    HeadlessSetKey(kReturnScan, 1);
    ShowSpeechBubble(lord_, 100, 200, 300, 0, 999);
    HeadlessSetKey(kReturnScan, 0);
    EXPECT_EQ(uiState.lastObject, 0);
    EXPECT_EQ(sceneObjects[0].kind, SceneObjectKind::speechBubble);
    EXPECT_EQ(sceneObjects[0].frozen, 0);
    EXPECT_NE(HeadlessFindText("鷲"), nullptr) << "the line is shown: " << DescribeShownTexts();
    FreeSceneGraphics();
}

TEST_F(SceneLayer, ALaterLineLiesOverTheEarlierLineItOverlaps) {
    const uint32_t kInk = 0x323232;  // the bubbles' text colour
    // The pixels of a drawn unit's cell that show the ink itself, not dimmed
    // by a window over it.
    auto inkShown = [kInk](const char* unit) {
        const DrawnText* t = HeadlessFindText(unit);
        if (t == nullptr) return -1;
        int ink = 0;
        for (int y = t->y; y < t->y + t->height; ++y) {
            for (int x = t->x; x < t->x + t->width; ++x) ink += HeadlessScreenPixel(x, y) == kInk ? 1 : 0;
        }
        return ink;
    };
    auto drawnAt = [](const char* unit) {
        for (int i = 0; i < HeadlessTextCount(); ++i) {
            if (std::strcmp(HeadlessText(i)->text, unit) == 0) return i;
        }
        return -1;
    };
    styleWindowPicture0 = LoadImageFile("gdata\\wind2.gdat");
    ASSERT_GT(styleWindowPicture0, 0);
    sceneSetup.background = 0;
    LoadSceneGraphics();
    PlaceDialoguePair(aide_, lord_);
    // No speaker to stand off from: each bubble stands where it is put, the
    // later one a little below and right of the earlier, over its first line.
    uiState.currentObject = kNoSceneObject;
    HeadlessSetKey(kReturnScan, 1);
    uiState.messageContext[contextListener] = aide_;
    ShowSpeechBubble(lord_, 100, 200, 300, 0, 999);
    const int earlierBubble = uiState.lastObject;
    const int earlierAlone = inkShown("鷲");
    uiState.messageContext[contextListener] = lord_;
    ShowSpeechBubble(aide_, 101, 212, 306, 0, 999);
    HeadlessSetKey(kReturnScan, 0);
    const int earlierUnder = inkShown("鷲");
    const int laterOver = inkShown("葛");
    EXPECT_GT(drawnAt("葛"), drawnAt("鷲")) << "the later line is drawn after the earlier" << DescribeShownTexts();
    ASSERT_TRUE(IsValidSceneObjectId(earlierBubble));
    sceneObjects[earlierBubble].kind = SceneObjectKind::sceneObjectFree;
    RunSceneFrames(0);
    const int laterAlone = inkShown("葛");

    // The later speaker's name reads as whole as when his line stands alone;
    // the earlier name is dimmed under the later window.
    ASSERT_GT(laterAlone, 0);
    EXPECT_EQ(laterOver, laterAlone);
    ASSERT_GT(earlierAlone, 0);
    EXPECT_LT(earlierUnder, earlierAlone / 2);
    RemoveSpeechBubbles();
    FreeSceneGraphics();
    DeleteImage(styleWindowPicture0);
    styleWindowPicture0 = 0;
}


TEST_F(SceneLayer, TheSceneLogTellsWhoEntersWalksSpeaksAndLeaves) {
    const testing_support::SceneLog log = testing_support::RecordScene([&] {
        sceneSetup.background = 0;
        LoadSceneGraphics();
        PlaceDialoguePair(lord_, aide_);
        RunSceneFrames(2);
        uiState.currentObject = sceneSetup.actors[0];
        ShowSpeechBubble(lord_, 386, 300, 150, 0, 999);
        RemoveSpeechBubbles();
        const int walker = AllocSceneObject(0);
        sceneObjects[walker].kind = SceneObjectKind::walker;
        sceneObjects[walker].groundY = sceneSetup.actors[1];
        sceneObjects[walker].param = 180;
        sceneObjects[walker].param2 = 224;
        RunSceneFrames(8);
        sceneObjects[sceneSetup.actors[0]].kind = SceneObjectKind::sceneObjectFree;
        RunSceneFrames(1);
        FreeSceneGraphics();
    });
    const std::string lord = std::to_string(lord_), aide = std::to_string(aide_);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "enter " + lord + " at (356,224) left pose 17",
                               "enter " + aide + " at (226,224) right pose 17",
                               "say " + lord + ": 386 style 0 at (360,150)",
                               "stop " + aide + " at (180,224) right pose 3",
                               "leave " + lord,
                           }));
    EXPECT_EQ(log.Speakers(), std::vector<std::string>{lord + ": 386"});
}

// The three two-person scenes beat by beat: where each person stands, which
// way he faces and in which pose, his epithet, the five frames before the
// first word, who speaks first and where each line hangs.
TEST_F(SceneLayer, EachTwoPersonSceneGoesBeatByBeat) {
    using Play = void (*)(int, int, int, int, int, int);
    const std::string a = std::to_string(lord_), b = std::to_string(aide_);
    const std::vector<std::string> apart = {
        "backdrop 0", "enter " + b + " at (356,224) left pose 17", "enter " + a + " at (226,224) right pose 17",
        "epithet " + a + " at (312,198)"};
    const std::vector<std::string> close = {
        "backdrop 1", "enter " + b + " at (331,224) left pose 17", "enter " + a + " at (280,224) right pose 17",
        "epithet " + a + " at (312,198)"};
    const std::vector<std::string> captive = {
        "backdrop 4", "enter " + a + " at (341,224) left pose 0", "enter " + b + " at (250,224) right pose 9"};
    struct Case {
        const char* name;
        Play play;
        int background, lineA, lineB, bFirst;
        std::vector<std::string> stage, said;
    };
    const Case cases[] = {
        {"apart", PlayTwoPersonDialogue, 0, 100, 101, 0, apart,
         {"say " + a + ": 100 style 0 at (151,324)", "say " + b + ": 101 style 0 at (401,104)"}},
        {"apart, b first", PlayTwoPersonDialogue, 0, 100, 101, 1, apart,
         {"say " + b + ": 101 style 0 at (401,104)", "say " + a + ": 100 style 0 at (151,324)"}},
        {"close", PlayCloseDialogue, 1, 100, 101, 0, close,
         {"say " + a + ": 100 style 0 at (205,324)", "say " + b + ": 101 style 0 at (376,104)"}},
        {"close, only b", PlayCloseDialogue, 1, -1, 101, 1, close, {"say " + b + ": 101 style 0 at (376,104)"}},
        {"captive", PlayCaptiveDialogue, 4, 234, 233, 0, captive,
         {"say " + a + ": 234 style 0 at (386,104)", "say " + b + ": 233 style 0 at (175,324)"}},
        {"captive, only a", PlayCaptiveDialogue, 4, 234, -1, 0, captive, {"say " + a + ": 234 style 0 at (386,104)"}},
        {"captive, nobody speaks", PlayCaptiveDialogue, 4, -1, -1, 0, captive, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        const testing_support::SceneLog log = testing_support::RecordScene(
            [&] { c.play(lord_, aide_, c.lineA, c.lineB, c.background, c.bFirst); });
        std::vector<std::string> expected = c.stage;
        expected.insert(expected.end(), c.said.begin(), c.said.end());
        std::vector<std::string> seen = log.Lines(testing_support::SceneLog::kEverything);
        while (!seen.empty() && seen.back().rfind("leave ", 0) == 0) seen.pop_back();
        EXPECT_EQ(seen, expected);
        // The two stand five frames before anyone speaks; nobody speaking,
        // they stand the five frames alone.
        int raised = -1, firstWord = -1;
        for (const testing_support::SceneLogEntry& e : log.entries) {
            if (e.kind == testing_support::SceneLogEntry::kBackdrop && raised < 0) raised = e.frame;
            if (e.kind == testing_support::SceneLogEntry::kSay && firstWord < 0) firstWord = e.frame;
        }
        EXPECT_EQ(raised, 1);
        if (c.said.empty()) {
            EXPECT_EQ(log.frames, kOpeningFrames);
        } else {
            EXPECT_EQ(firstWord - raised, kOpeningFrames);
        }
    }
}

}  // namespace scene_layer_test
