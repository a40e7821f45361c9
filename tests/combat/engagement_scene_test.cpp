// The engagement scene's drawing: the labels over the officers, the status
// panels, the zoom, the veiled backdrop, and the pictures the scene loads
// (a missing one draws nothing) and frees.
#include "combat/engagement_scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "combat/effect_kinds.h"
#include "combat/engagement.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/engagement_records.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/scene_object.h"
#include "world/scene_tables.h"

namespace engagement_scene_test {

using testing_support::ColourAt;
using testing_support::Find;
using testing_support::HeadlessGame;
using testing_support::LastFrame;
using testing_support::Shown;
using testing_support::TestWorld;
using testing_support::TextAt;
using testing_support::U;

const uint32_t kRed = 0xFF0000;

class EngagementSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(battleUnits, 0, sizeof battleUnits);
        std::memset(effectDefs, 0, sizeof effectDefs);
        ClearEngagementRecords();
        ClearSceneObjects();
        warState = WarState{};
        const int house = world_.AddHouse("鷺沼");
        castle_ = world_.AddCastle(house);
        house_ = house;
        uiState.sceneScrollX = 160;
        uiState.sceneScrollY = 160;
    }
    void TearDown() override {
        FreeEngagementPictures();
        for (int row = 1; row < kFigureSheetRows; ++row) {
            for (int& cell : figureSheetHandles[row]) {
                DeleteImage(cell);
                cell = 0;
            }
            figureSheetLoaded[row] = 0;
        }
        ClearEngagementRecords();
        ClearSceneObjects();
    }

    // Combatant k for slot s of the unit, with soldiers, morale and stamina.
    OfficerSlot& Place(int k, int unit, int s, int troopType = troopFoot) {
        OfficerSlot& o = battleUnits[unit].slot[s];
        o.officer = world_.AddPerson(house_, castle_, statusRetainer);
        o.soldiers = 321;
        o.morale = 99;
        o.stamina = 88;
        o.fatigue = 12;
        o.strategyPoints = 45;
        o.status = slotOnField;
        o.troopType = troopType;
        EngagementCombatant& c = combatants[k];
        c.unit = unit;
        c.slot = s;
        c.side = k < kFirstCombatantB ? sideA : sideB;
        c.mirrored = c.side;
        c.leadFigure = kNoSceneObject;
        return o;
    }

    HeadlessGame game_;
    TestWorld world_;
    int house_ = 0, castle_ = 0;
};

int Ink(int r, int g, int b) { return MakeScreenColor(r, g, b); }

// Each text of a label twice: dark, then light a pixel up and left; pink
// while the officer is being hurt. Over his figure when it stands, at his
// home place when it could not be made. Only the name is in the small font.
TEST_F(EngagementSceneTest, LabelsStandOverEachOfficer) {
    struct Case {
        int k;
        bool figure;
        bool hurt;
        int x, y;  // the name's top left
    };
    // Scroll 160, 160; figure at (500, 300), home at (450, 310).
    const Case cases[] = {
        {1, true, false, 500 + 130 - 160 - 90, 300 - 160},
        {2, false, true, 450 + 130 - 160 - 90, 310 - 160},
        {6, true, false, 500 - 160 - 90, 300 - 160},  // side B: mirrored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        ClearSceneObjects();
        ClearEngagementRecords();
        const OfficerSlot& o = Place(c.k, c.k < kFirstCombatantB ? 1 : 2, 0);
        combatants[c.k].x = 450;
        combatants[c.k].y = 310;
        combatants[c.k].shownDamage = c.hurt ? 40 : 0;
        if (c.figure) {
            const int f = AllocSceneObject(0);
            sceneObjects[f].kind = effectSoldierFigure;
            sceneObjects[f].owner = c.k;
            sceneObjects[f].x = 500;
            sceneObjects[f].y = 300;
            combatants[c.k].leadFigure = f;
        }
        SetDrawTarget(kDrawTargetBackScreen);
        DrawCombatantLabels();
        PresentScreen();
        const Shown shown = LastFrame();
        const int light = c.hurt ? Ink(255, 150, 150) : Ink(255, 255, 255);
        const struct {
            int dx, dy;
            const char* text;
            int font;
        } parts[] = {{0, 0, fullNames[o.officer], font10},
                     {0, 15, "321", font14},
                     {30, 15, "/", font14},
                     {40, 15, "99", font14},
                     {0, 30, "88", font14}};
        for (const auto& p : parts) {
            SCOPED_TRACE(U(p.text));
            EXPECT_EQ(TextAt(shown, c.x + p.dx, c.y + p.dy), U(p.text));
            EXPECT_EQ(ColourAt(shown, c.x + p.dx, c.y + p.dy), Ink(30, 30, 30));
            EXPECT_EQ(TextAt(shown, c.x + p.dx - 1, c.y + p.dy - 1), U(p.text));
            EXPECT_EQ(ColourAt(shown, c.x + p.dx - 1, c.y + p.dy - 1), light);
            for (const int d : {0, 1}) {
                const DrawnText* t = Find(shown, c.x + p.dx - d, c.y + p.dy - d);
                ASSERT_NE(t, nullptr);
                EXPECT_EQ(t->font, p.font);
            }
        }
    }
    // An officer out of the fight has no label.
    combatants[6].out = 1;
    DrawCombatantLabels();
    PresentScreen();
    EXPECT_EQ(HeadlessTextCount(), 0);
}

// Side A's panel on the right, side B's on the left; a row per combatant,
// blank for an empty one; the state letters coloured by their counters.
TEST_F(EngagementSceneTest, PanelsShowBothSidesUntilHidden) {
    OfficerSlot& leader = Place(1, 1, 0);
    OfficerSlot& third = Place(3, 1, 2);
    Place(kFirstCombatantB, 2, 0);
    combatants[3].backRow = 1;
    third.confusionDays = 2;
    third.attackModDays = 3;
    third.defenceModDays = -2;
    SetDrawTarget(kDrawTargetBackScreen);
    DrawEngagementPanels();
    PresentScreen();
    Shown shown = LastFrame();
    const int dark = Ink(50, 50, 50), red = Ink(250, 50, 50), blue = Ink(50, 50, 250);
    EXPECT_EQ(TextAt(shown, 320 + 135, 10), U("兵"));
    EXPECT_EQ(TextAt(shown, 135, 10), U("兵"));
    EXPECT_EQ(TextAt(shown, 320 + 20, 25), U(fullNames[leader.officer]));
    EXPECT_EQ(TextAt(shown, 320 + 6, 25), U("前"));
    EXPECT_EQ(TextAt(shown, 320 + 20, 40), "(nothing)");
    const struct {
        int x;
        const char* text;
        int colour;
    } row3[] = {{6, "後", dark},   {20, fullNames[third.officer], dark}, {135, "321", dark}, {170, "99", dark},
                {205, "12", dark}, {240, "45", dark},                    {270, "乱", red},   {280, "攻", blue},
                {290, "防", red},  {300, "(nothing)", -1}};
    for (const auto& t : row3) {
        SCOPED_TRACE(t.x);
        EXPECT_EQ(TextAt(shown, 320 + t.x, 55), t.text[0] == '(' ? std::string(t.text) : U(t.text));
        EXPECT_EQ(ColourAt(shown, 320 + t.x, 55), t.colour);
    }
    EXPECT_EQ(TextAt(shown, 20, 25), U(fullNames[battleUnits[2].slot[0].officer]));
    engagementContext.panelsHidden = 1;
    DrawEngagementPanels();
    PresentScreen();
    EXPECT_EQ(HeadlessTextCount(), 0);
}

// Zoom 150 shows the middle half twice as large, through one picture kept
// for the scene; zoom 100, or the zoom switched off (1, and only 1), leaves
// the screen as drawn.
TEST_F(EngagementSceneTest, ZoomEnlargesTheMiddleThroughOnePicture) {
    struct Case {
        int zoom;
        int noSceneZoom;
        bool enlarged;
    };
    const int before = HeadlessLivePictureCount();
    for (const Case& c : {Case{100, 0, false}, Case{150, 1, false}, Case{150, 0, true}, Case{150, 2, true}}) {
        SCOPED_TRACE(c.zoom);
        engagementContext.sceneZoom = c.zoom;
        settings.noSceneZoom = c.noSceneZoom;
        for (int frame = 0; frame < 3; ++frame) {
            SetDrawTarget(kDrawTargetBackScreen);
            SetBlendMode(kBlendNone, 255);
            DrawRectangle(0, 0, 640, 480, MakeScreenColor(0, 0, 0), 1);
            DrawRectangle(160, 120, 164, 124, MakeScreenColor(255, 0, 0), 1);
            DrawSceneZoom();
        }
        EXPECT_EQ(HeadlessScreenPixel(0, 0) == kRed, c.enlarged);
        EXPECT_EQ(HeadlessScreenPixel(7, 7) == kRed, c.enlarged);
        EXPECT_EQ(HeadlessScreenPixel(161, 121) == kRed, !c.enlarged);
        EXPECT_NE(HeadlessScreenPixel(9, 9), kRed);
        EXPECT_EQ(HeadlessLivePictureCount(), before + (c.enlarged ? 1 : 0));
    }
    settings.noSceneZoom = 0;
    FreeEngagementPictures();
    EXPECT_EQ(HeadlessLivePictureCount(), before);
}

// A zoomed frame is the whole scene drawn as at zoom 100 and then its middle
// enlarged over the screen: backdrop, an officer's label standing half out of
// the middle, and the black of a veiling effect alike.
TEST_F(EngagementSceneTest, AZoomedFrameIsTheWholeSceneWithItsMiddleEnlarged) {
    combatBackgroundPicture = CreateBlankImage(960, 720);
    SetDrawTarget(combatBackgroundPicture);
    SetBlendMode(kBlendNone, 255);
    for (int i = 0; i < 24; ++i) {
        DrawRectangle(i * 40, i * 30, i * 40 + 37, i * 30 + 23, MakeScreenColor(40 + 9 * i, 250 - 9 * i, 7 * i), 1);
    }
    Place(1, 1, 0);
    combatants[1].x = 540;  // the label from x 420: it runs past the middle's right edge
    combatants[1].y = 320;
    auto capture = []() {
        std::vector<uint32_t> pixels;
        pixels.reserve(640 * 480);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) pixels.push_back(HeadlessScreenPixel(x, y));
        }
        return pixels;
    };
    for (int veil : {0, 1}) {
        SCOPED_TRACE(veil);
        // The scene whole, then its middle enlarged. (The front pass of each
        // frame lifts the veil, so it is set again before each.)
        engagementContext.sceneTint = veil;
        SetDrawTarget(kDrawTargetBackScreen);
        engagementContext.sceneZoom = 100;
        DrawEngagementScene();
        engagementContext.sceneZoom = 150;
        DrawSceneZoom();
        const std::vector<uint32_t> whole = capture();
        // The zoomed frame, over a screen of another colour.
        SetBlendMode(kBlendNone, 255);
        DrawRectangle(0, 0, 640, 480, MakeScreenColor(0, 0, 255), 1);
        engagementContext.sceneTint = veil;
        DrawEngagementScene();
        const std::vector<uint32_t> zoomed = capture();
        int differing = 0, coloured = 0;
        for (size_t i = 0; i < whole.size(); ++i) {
            differing += whole[i] != zoomed[i];
            coloured += whole[i] != 0;
        }
        EXPECT_EQ(differing, 0);
        // The backdrop's blocks, or under the veil only the label's letters.
        if (veil == 0) {
            EXPECT_GT(coloured, 20000);
        } else {
            EXPECT_GT(coloured, 0);
            EXPECT_LT(coloured, 20000);
        }
    }
    engagementContext.sceneTint = 0;
}

// A veiling effect turns the backdrop black; otherwise the picture is drawn
// from the scroll.
TEST_F(EngagementSceneTest, TheBackdropFollowsTheScrollOrGoesBlack) {
    combatBackgroundPicture = CreateBlankImage(960, 720);
    SetDrawTarget(combatBackgroundPicture);
    SetBlendMode(kBlendNone, 255);
    DrawRectangle(200, 180, 204, 184, MakeScreenColor(255, 0, 0), 1);
    SetDrawTarget(kDrawTargetBackScreen);
    uiState.sceneScrollX = 200;
    uiState.sceneScrollY = 180;
    DrawEngagementBackground();
    EXPECT_EQ(HeadlessScreenPixel(1, 1), kRed);
    engagementContext.sceneTint = 1;
    DrawEngagementBackground();
    EXPECT_EQ(HeadlessScreenPixel(1, 1), 0u);
}

// The backdrop, weapon and horse cells, and each combatant's two sheet rows
// by his troops (the officer's own sheet, the foot or the mounted troop
// sheet, ships at sea). A sheet missing from the game folder leaves its row
// failed and the scene still draws; everything goes again at the end.
TEST_F(EngagementSceneTest, PicturesOfTheSceneAreLoadedAndFreed) {
    game_.LinkSampleWorld({"gdata/g00", "gdata"}, "gdata/g00/ky01a.gdat");
    const int before = HeadlessLivePictureCount();
    Place(1, 1, 0, troopFoot);
    Place(2, 1, 1, troopCavalry);
    const OfficerSlot& odd = Place(kFirstCombatantB, 2, 0, troopCavalry);
    persons[odd.officer].spriteSet = 99;  // no such sheet
    LoadEngagementBackground();
    LoadCombatantSprites();
    EXPECT_GT(combatBackgroundPicture, 0);
    for (int cell = 0; cell < 6; ++cell) EXPECT_GT(weaponSheetHandles[cell], 0);
    for (int cell = 0; cell < 3; ++cell) EXPECT_GT(horseSheetHandles[cell], 0);
    const struct {
        int row;
        bool loaded;
    } rows[] = {{1, true}, {11, false}, {2, true}, {12, true}, {6, false}, {16, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(figureSheetLoaded[r.row], 1);
        EXPECT_EQ(figureSheetHandles[r.row][11] > 0, r.loaded);
        int w = 0, h = 0;
        GetImageSize(figureSheetHandles[r.row][0], &w, &h);
        if (r.loaded) {
            EXPECT_EQ(w * 100 + h, 28 * 100 + 36);
        }
    }
    EXPECT_EQ(figureSheetLoaded[3], 0);
    SetDrawTarget(kDrawTargetBackScreen);
    DrawEngagementScene();
    FreeEngagementPictures();
    EXPECT_EQ(combatBackgroundPicture, 0);
    TearDown();
    EXPECT_EQ(HeadlessLivePictureCount(), before);

    // At sea every row holds the ships.
    engagementContext.naval = 2;
    Place(1, 1, 0, troopFoot);
    LoadCombatantSprites();
    for (int row : {1, 11}) {
        int w = 0, h = 0;
        GetImageSize(figureSheetHandles[row][11], &w, &h);
        EXPECT_EQ(w * 100 + h, 52 * 100 + 60);
    }
}

}  // namespace engagement_scene_test
