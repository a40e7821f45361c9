/*
 * Drives the strategy map through the headless kit: scrolling by screen edge and arrow keys within
 * each zoom's bounds, key C switching between full and half scale, scroll clamping, and drawing of
 * the picture, roads, tinted castle icons and house marks. It also covers the pulsing flash over
 * flagged castles, centring on a castle and WaitFrames. The fixture paints a tiny UI sheet and a
 * uniform dark map picture with one red pixel, so any screen pixel read back after PresentScreen
 * can be compared with a known colour. Input tests set the pointer, buttons and keys, then call
 * PollInput before ScrollStrategyMap; flash tests read each presented frame through a frame hook.
 */
#include "shell/settings.h"
#include "strategy/strategy_map.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/scenario_loader.h"
#include "world/vocabulary.h"

namespace strategy_map_test {

using testing_support::HeadlessGame;
using testing_support::TestWorld;

// Packs red, green and blue into 0xRRGGBB, the form the pixel checks compare with; for example,
// Rgb(200, 0, 0) is 0xC80000.
uint32_t Rgb(int r, int g, int b) { return static_cast<uint32_t>((r << 16) | (g << 8) | b); }

const uint32_t kPictureColour = Rgb(40, 40, 40);
const uint32_t kWhite = Rgb(255, 255, 255);
// Icon tints: the player's castles blue, allies green, enemies red and unowned castles white, as
// the icon test checks.
const uint32_t kBlue = Rgb(105, 105, 255);
const uint32_t kGreen = Rgb(105, 255, 105);
const uint32_t kRed = Rgb(255, 105, 105);

// A headless game with a plain map picture (dark grey, one red mark at
// picture pixel (41, 11)), a sheet whose castle icon is white and whose
// pulse ring is grey, and the view at full scale.
class StrategyMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        uiSheet = CreateBlankImage(64, 352);
        SetDrawTarget(uiSheet);
        // The white 20 x 20 square at (0, 256) is the icon and the grey 32 x 32 square at (0, 160)
        // the ring.
        DrawRectangle(0, 256, 20, 276, MakeScreenColor(255, 255, 255), 1);
        DrawRectangle(0, 160, 32, 192, MakeScreenColor(100, 100, 100), 1);
        // 800 x 320 picture pixels on a 640 x 480 screen: at full scale each shows as 4 screen
        // pixels, so the caps 2560 x 800 equal 800 * 4 - 640 and 320 * 4 - 480; at half scale the
        // caps 960 x 160 equal 800 * 2 - 640 and 320 * 2 - 480.
        strategyMapImage = CreateBlankImage(800, 320);
        SetDrawTarget(strategyMapImage);
        DrawRectangle(0, 0, 800, 320, MakeScreenColor(40, 40, 40), 1);
        DrawRectangle(41, 11, 42, 12, MakeScreenColor(200, 0, 0), 1);
        // Drawing goes back to the screen so that later draws do not land in the picture.
        SetDrawTarget(kDrawTargetBackScreen);
        settings.windowed = 1;  // no game cursor over the pixels
    }
    void TearDown() override {
        HeadlessSetFrameHook(nullptr, nullptr);
        // Zeroing the handles keeps a later test from drawing these images.
        uiSheet = 0;
        strategyMapImage = 0;
    }
    void SetView(int zoom, int x, int y) {
        uiState.strategyZoom = zoom;
        uiState.strategyScrollX = x;
        uiState.strategyScrollY = y;
    }

    HeadlessGame game_;
    TestWorld world_;
};

// One frame of input: the pointer, the buttons and the held keys, then
// ScrollStrategyMap; everything is released afterwards.
void ScrollOnce(int pointerX, int pointerY, int buttons, const std::vector<int>& keys) {
    HeadlessMovePointer(pointerX, pointerY);
    HeadlessSetButtons(buttons);
    for (int k : keys) HeadlessSetKey(k, 1);
    // PollInput must run before ScrollStrategyMap for the new state to be seen. Releasing
    // everything and polling again afterwards lets the next call start with nothing held, which an
    // edge press such as C needs.
    PollInput();
    ScrollStrategyMap();
    for (int k : keys) HeadlessSetKey(k, 0);
    HeadlessSetButtons(0);
    PollInput();
}

TEST_F(StrategyMapTest, EdgeAndKeyScrollingStopAtTheBoundsOfEachZoom) {
    struct Case {
        const char* what;
        int zoom, x, y;
        int pointerX, pointerY, buttons;
        std::vector<int> keys;
        int expectX, expectY;
    };
    // The edge zone is under 32 px: a pointer at 5 scrolls, but one at 32 (or at 447 = 479 - 32)
    // does not. Each source moves 32 per frame, so edge plus key left takes 100 to 36, and one
    // corner step takes 100 to 132.
    const Case cases[] = {
        {"full: top-left edge held at the origin", mapZoomFull, 0, 0, 5, 5, kMouseLeft, {}, 0, 0},
        {"full: bottom-right edge held at the cap", mapZoomFull, 2560, 800, 630, 470, kMouseLeft, {}, 2560, 800},
        {"full: keys past the cap", mapZoomFull, 2550, 790, 320, 240, 0, {kScanRight, kScanDown}, 2560, 800},
        {"full: keys below zero", mapZoomFull, 10, 20, 320, 240, 0, {kScanLeft, kScanUp}, 0, 0},
        {"full: edge needs the button", mapZoomFull, 100, 100, 5, 5, 0, {}, 100, 100},
        {"full: 32 px from the edge is not the edge", mapZoomFull, 100, 100, 32, 447, kMouseLeft, {}, 100, 100},
        {"full: the right button does not scroll", mapZoomFull, 100, 100, 5, 5, kMouseRight, {}, 100, 100},
        {"full: edge and key in one frame", mapZoomFull, 100, 100, 5, 240, kMouseLeft, {kScanLeft}, 36, 100},
        {"full: one step inside", mapZoomFull, 100, 100, 639, 479, kMouseLeft, {}, 132, 132},
        {"half: edge held at the cap", mapZoomHalf, 960, 160, 639, 479, kMouseLeft, {}, 960, 160},
        {"half: keys past the cap", mapZoomHalf, 950, 150, 320, 240, 0, {kScanRight, kScanDown}, 960, 160},
        {"half: edge held at the origin", mapZoomHalf, 10, 10, 0, 0, kMouseLeft, {}, 0, 0},
        {"picture only: no upper cap", mapZoomPictureOnly, 5000, 3000, 320, 240, 0, {kScanRight, kScanDown}, 5032, 3032},
        {"picture only: no negative scroll", mapZoomPictureOnly, 10, 10, 0, 0, kMouseLeft, {}, 0, 0},
    };
    for (const Case& c : cases) {
        // Input is set up afresh for each case so that nothing held carries over.
        InitInput();
        SetView(c.zoom, c.x, c.y);
        ScrollOnce(c.pointerX, c.pointerY, c.buttons, c.keys);
        EXPECT_EQ(uiState.strategyScrollX, c.expectX) << c.what;
        EXPECT_EQ(uiState.strategyScrollY, c.expectY) << c.what;
        EXPECT_EQ(uiState.strategyZoom, c.zoom) << c.what;
    }
}

TEST_F(StrategyMapTest, KeyCTurnsBetweenFullAndHalfScaleAndRescalesTheScroll) {
    struct Case {
        const char* what;
        int zoom, x, y;
        int expectZoom, expectX, expectY;
    };
    // Switching halves or doubles the scroll and then clamps to the new zoom: 2560 / 2 = 1280 caps
    // at 960 and 800 / 2 = 400 caps at 160; from picture only, 1500 * 2 = 3000 caps at 2560 while
    // 100 * 2 = 200 stays.
    const Case cases[] = {
        {"full to half: halved", mapZoomFull, 600, 200, mapZoomHalf, 300, 100},
        {"full to half: halved, then capped", mapZoomFull, 2560, 800, mapZoomHalf, 960, 160},
        {"half to full: doubled", mapZoomHalf, 960, 160, mapZoomFull, 1920, 320},
        {"picture only to full: doubled, then capped", mapZoomPictureOnly, 1500, 100, mapZoomFull, 2560, 200},
    };
    for (const Case& c : cases) {
        InitInput();
        SetView(c.zoom, c.x, c.y);
        ScrollOnce(320, 240, 0, {kScanC});
        EXPECT_EQ(uiState.strategyZoom, c.expectZoom) << c.what;
        EXPECT_EQ(uiState.strategyScrollX, c.expectX) << c.what;
        EXPECT_EQ(uiState.strategyScrollY, c.expectY) << c.what;
    }
    // Held on: C is an edge press, so the zoom turns once.
    InitInput();
    SetView(mapZoomFull, 0, 0);
    HeadlessSetKey(kScanC, 1);
    for (int frame = 0; frame < 3; ++frame) {
        PollInput();
        ScrollStrategyMap();
    }
    HeadlessSetKey(kScanC, 0);
    EXPECT_EQ(uiState.strategyZoom, mapZoomHalf);
}

TEST_F(StrategyMapTest, ClampMapScrollKeepsTheViewWithinItsZoom) {
    struct Case {
        int zoom, x, y, expectX, expectY;
    };
    // Clamping is per axis: at half scale y 161 drops to the cap of 160 while x -3 rises to 0, and
    // picture only keeps x 9999 but lifts y -9 to 0.
    const Case cases[] = {
        {mapZoomFull, -5, -1, 0, 0},         {mapZoomFull, 9999, 9999, 2560, 800},
        {mapZoomFull, 2560, 800, 2560, 800}, {mapZoomHalf, 9999, 9999, 960, 160},
        {mapZoomHalf, -3, 161, 0, 160},      {mapZoomPictureOnly, 9999, -9, 9999, 0},
    };
    for (const Case& c : cases) {
        SetView(c.zoom, c.x, c.y);
        ClampMapScroll();
        EXPECT_EQ(uiState.strategyScrollX, c.expectX) << "zoom " << c.zoom << " (" << c.x << ", " << c.y << ")";
        EXPECT_EQ(uiState.strategyScrollY, c.expectY) << "zoom " << c.zoom << " (" << c.x << ", " << c.y << ")";
    }
}

// The player's house, an ally, an enemy and an unowned castle on one row.
struct Realm {
    int own, ally, enemy, empty;
    int player;
};
// The own and ally houses are allied in both directions, each owning house gets a daimyo, and the
// four castles stand 100 map pixels apart on y 100.
Realm BuildRealm(TestWorld& world) {
    int washio = world.AddHouse("鷲尾");
    int narasaki = world.AddHouse("楢崎");
    int katsuragi = world.AddHouse("葛城");
    Realm r{};
    r.own = world.AddCastle(washio, scaleMedium, 200, 100);
    r.ally = world.AddCastle(narasaki, scaleMedium, 300, 100);
    r.enemy = world.AddCastle(katsuragi, scaleMedium, 400, 100);
    r.empty = world.AddCastle(0, scaleMedium, 500, 100);
    r.player = world.AddPerson(washio, r.own, statusDaimyo);
    world.AddPerson(narasaki, r.ally, statusDaimyo);
    world.AddPerson(katsuragi, r.enemy, statusDaimyo);
    world.SetPlayer(r.player);
    houseRelations[washio][narasaki].treaty = treatyAlliance;
    houseRelations[narasaki][washio].treaty = treatyAlliance;
    world.Link(r.own, r.ally, 2);     // a light-blue road
    world.Link(r.enemy, r.empty, 7);  // a white one
    return r;
}

// Draws into the back screen and presents it, after which HeadlessScreenPixel and the text queries
// see this frame.
void DrawAndPresent() {
    SetDrawTarget(kDrawTargetBackScreen);
    DrawStrategyMap();
    PresentScreen();
}

TEST_F(StrategyMapTest, FullScaleDrawsPictureRoadsTintedIconsAndHouseCharacters) {
    Realm r = BuildRealm(world_);
    SetView(mapZoomFull, 160, 40);
    SetDrawTint(10, 10, 10);  // a caller's tint does not reach the map
    DrawAndPresent();

    // Picture pixel (41, 11) is four screen pixels square at (4, 4).
    EXPECT_EQ(HeadlessScreenPixel(4, 4), Rgb(200, 0, 0));
    EXPECT_EQ(HeadlessScreenPixel(7, 7), Rgb(200, 0, 0));
    EXPECT_EQ(HeadlessScreenPixel(8, 8), kPictureColour);
    EXPECT_EQ(HeadlessScreenPixel(3, 3), kPictureColour);

    struct Icon {
        int castle;
        uint32_t colour;
    };
    // Each icon's top-left is its map position minus the scroll; for example, own is at (200 -
    // 160, 100 - 40) = (40, 60). The icon covers 20 x 20, so +19 is inside and +20 outside.
    for (Icon icon : {Icon{r.own, kBlue}, Icon{r.ally, kGreen}, Icon{r.enemy, kRed}, Icon{r.empty, kWhite}}) {
        const int x = castles[icon.castle].mapX - 160, y = castles[icon.castle].mapY - 40;
        EXPECT_EQ(HeadlessScreenPixel(x, y), icon.colour) << "castle " << icon.castle;
        EXPECT_EQ(HeadlessScreenPixel(x + 19, y + 19), icon.colour) << "castle " << icon.castle;
        EXPECT_EQ(HeadlessScreenPixel(x + 20, y + 1), kPictureColour) << "castle " << icon.castle;
    }
    // Roads join the icon centres: (50, 70)-(150, 70) blue, (250, 70)-(350, 70) white.
    EXPECT_EQ(HeadlessScreenPixel(100, 70), kBlue);
    EXPECT_EQ(HeadlessScreenPixel(300, 70), kWhite);
    EXPECT_EQ(HeadlessScreenPixel(200, 70), kPictureColour);  // no road between the ally and the enemy
    EXPECT_EQ(HeadlessScreenPixel(100, 71), kPictureColour);

    // The first character of each owner's name, dark grey at (+3, +3); none on the unowned castle.
    EXPECT_EQ(HeadlessTextCount(), 3);
    for (auto [castle, mark] : {std::pair{r.own, "鷲"}, std::pair{r.ally, "楢"}, std::pair{r.enemy, "葛"}}) {
        const DrawnText* t = HeadlessFindText(mark);
        ASSERT_NE(t, nullptr) << "castle " << castle;
        EXPECT_EQ(t->x, castles[castle].mapX - 160 + 3);
        EXPECT_EQ(t->y, castles[castle].mapY - 40 + 3);
        EXPECT_EQ(t->colour, MakeScreenColor(55, 55, 55));
        EXPECT_EQ(t->font, font14);
    }
}

TEST_F(StrategyMapTest, RoadsToAGoneCastleAndOneByteHouseNamesDrawOnlyWhatIsThere) {
    Realm r = BuildRealm(world_);
    // With the far end gone, the white road is not drawn while the blue one is. The house name
    // starts with the single byte K, which alone becomes the mark, placed as usual at the icon
    // plus 3.
    castles[r.empty].exists = 0;  // the white road's far end is gone
    std::snprintf(houseNames[persons[r.player].house], kNameSize, "K\x82\xa0");
    SetView(mapZoomFull, 160, 40);
    DrawAndPresent();
    EXPECT_EQ(HeadlessScreenPixel(300, 70), kPictureColour);
    EXPECT_EQ(HeadlessScreenPixel(100, 70), kBlue);
    const DrawnText* mark = HeadlessFindText("K");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->x, castles[r.own].mapX - 160 + 3);
}

TEST_F(StrategyMapTest, WithoutAHouseThePlayerSeesEveryIconUntinted) {
    Realm r = BuildRealm(world_);
    int ronin = world_.AddPerson(0, r.own, statusMasterless);
    // A masterless player has house 0, and every icon then keeps the sheet's white.
    world_.SetPlayer(ronin);
    SetView(mapZoomFull, 160, 40);
    DrawAndPresent();
    for (int castle : {r.own, r.ally, r.enemy, r.empty})
        EXPECT_EQ(HeadlessScreenPixel(castles[castle].mapX - 160 + 1, castles[castle].mapY - 40 + 1), kWhite)
            << "castle " << castle;
}

TEST_F(StrategyMapTest, HalfScaleDrawsSmallIconsAndRoadsAndPictureOnlyDrawsNeither) {
    Realm r = BuildRealm(world_);
    SetView(mapZoomHalf, 20, 10);
    DrawAndPresent();
    // The scroll halved is (10, 5) picture pixels, each two screen pixels square.
    EXPECT_EQ(HeadlessScreenPixel((41 - 10) * 2, (11 - 5) * 2 + 1), Rgb(200, 0, 0));
    // Castle at map (200, 100): icon 10 x 10 at (80, 40), blue.
    const int x = castles[r.own].mapX / 2 - 20, y = castles[r.own].mapY / 2 - 10;
    EXPECT_EQ(HeadlessScreenPixel(x, y), kBlue);
    EXPECT_EQ(HeadlessScreenPixel(x + 9, y + 9), kBlue);
    EXPECT_EQ(HeadlessScreenPixel(x + 10, y + 1), kPictureColour);
    EXPECT_EQ(HeadlessScreenPixel(castles[r.enemy].mapX / 2 - 20 + 4, y + 4), kRed);
    // Half scale draws no house marks.
    EXPECT_EQ(HeadlessTextCount(), 0);
    // The blue road from (85, 45) to (135, 45), the white from (185, 45) to (235, 45).
    EXPECT_EQ(HeadlessScreenPixel(110, 45), kBlue);
    EXPECT_EQ(HeadlessScreenPixel(210, 45), kWhite);

    // Picture only scales the picture as half scale does, so the red pixel stays in the same
    // place, but no icon or road is drawn over it.
    SetView(mapZoomPictureOnly, 20, 10);
    DrawAndPresent();
    EXPECT_EQ(HeadlessScreenPixel(x + 1, y + 1), kPictureColour);
    EXPECT_EQ(HeadlessScreenPixel(110, 45), kPictureColour);
    EXPECT_EQ(HeadlessScreenPixel((41 - 10) * 2, (11 - 5) * 2), Rgb(200, 0, 0));

    // Scrolled past the picture (no cap in this mode): black, not last frame's pixels.
    // 600 picture pixels in, the last 200 fill the first 400 screen pixels.
    SetView(mapZoomPictureOnly, 1200, 0);
    DrawAndPresent();
    EXPECT_EQ(HeadlessScreenPixel(399, 100), kPictureColour);
    EXPECT_EQ(HeadlessScreenPixel(400, 100), Rgb(0, 0, 0));
}

// Filled by the flash test's frame hook: the frame count, the zoom seen in each frame, and how
// many frames show the ring at sample points beside the flagged and unflagged icons.
struct FlashLog {
    int frames = 0;
    int ringFrames = 0;
    int unflaggedRingFrames = 0;
    std::vector<int> zooms;
    int closeAt = -1;
    int flaggedX = 0, unflaggedX = 0, y = 0;
};

TEST_F(StrategyMapTest, FlashCastlesOnMapPulsesTheFlaggedCastlesAndRestoresTheView) {
    int centre = world_.AddCastle(0, scaleMedium, 1000, 600);
    world_.AddCastle(0, scaleMedium, 1100, 600);  // not flagged
    int32_t flags[kFlashFlagCount] = {};
    flags[centre] = 1;
    SetView(mapZoomFull, 123, 45);

    // Centred on the castle at half scale: scroll (1000 / 2 - 320, 600 / 2 - 240) =
    // (180, 60); the icon's centre at (500 - 180 + 5, 300 - 60 + 5) = (325, 245).
    FlashLog log;
    // The unflagged castle's sample point is 1100 / 2 - 180 + 5 + 8 = 383, on the same row as the
    // flagged one at 333.
    log.flaggedX = 325 + 8;
    log.unflaggedX = 1100 / 2 - 180 + 5 + 8;
    log.y = 245;
    HeadlessSetFrameHook(
        [](void* user) {
            auto* l = static_cast<FlashLog*>(user);
            ++l->frames;
            l->zooms.push_back(uiState.strategyZoom);
            if (HeadlessScreenPixel(l->flaggedX, l->y) != kPictureColour) ++l->ringFrames;
            if (HeadlessScreenPixel(l->unflaggedX, l->y) != kPictureColour) ++l->unflaggedRingFrames;
        },
        &log);
    const uint32_t before = GetTickCount();
    FlashCastlesOnMap(flags, centre);
    HeadlessSetFrameHook(nullptr, nullptr);

    // 200 passes of 5 ms: a frame every 40 ms, the ring on seven frames of every twelve.
    EXPECT_GE(GetTickCount() - before, 1000u);
    EXPECT_GE(log.frames, 24);
    EXPECT_LE(log.frames, 26);
    // For example, 25 frames make 2 full cycles and a rest of 1, so 2 * 7 + 1 = 15 ring frames are
    // expected.
    const int cycles = log.frames / 12, rest = log.frames % 12;
    EXPECT_EQ(log.ringFrames, cycles * 7 + std::min(rest, 7));
    EXPECT_EQ(log.unflaggedRingFrames, 0);
    // Every frame is drawn at half scale, and the earlier zoom and scroll (full, 123, 45) are back
    // afterwards, with no quit requested.
    for (int z : log.zooms) EXPECT_EQ(z, mapZoomHalf);
    EXPECT_EQ(uiState.strategyZoom, mapZoomFull);
    EXPECT_EQ(uiState.strategyScrollX, 123);
    EXPECT_EQ(uiState.strategyScrollY, 45);
    EXPECT_EQ(uiState.quitFlag, 0);
}

TEST_F(StrategyMapTest, FlashRingGrowsAndFadesOverSevenFrames) {
    int castle = world_.AddCastle(0, scaleMedium, 1000, 600);
    int32_t flags[kFlashFlagCount] = {};
    flags[castle] = 1;
    // Brightness of the ring 8 px right of the icon centre, and its reach to the right.
    struct Sample {
        uint32_t centre;
        int reach;
    };
    std::vector<Sample> samples;
    HeadlessSetFrameHook(
        [](void* user) {
            auto* s = static_cast<std::vector<Sample>*>(user);
            int reach = 0;
            while (reach < 40 && HeadlessScreenPixel(325 + reach, 245) != kPictureColour) ++reach;
            s->push_back({HeadlessScreenPixel(333, 245), reach});
        },
        &samples);
    FlashCastlesOnMap(flags, castle);
    HeadlessSetFrameHook(nullptr, nullptr);
    ASSERT_GE(samples.size(), 12u);
    // Over frames 0 to 6 each sample is darker than the last and the reach no shorter; frames 7 to
    // 11 show no ring, and frame 12 starts the next cycle.
    for (int p = 1; p < 7; ++p) {
        EXPECT_LT(samples[p].centre, samples[p - 1].centre) << "step " << p;  // fading
        EXPECT_GE(samples[p].reach, samples[p - 1].reach) << "step " << p;    // growing
    }
    EXPECT_GT(samples[6].reach, samples[0].reach);
    for (int p = 7; p < 12; ++p) EXPECT_EQ(samples[p].centre, kPictureColour) << "step " << p;
    EXPECT_NE(samples[12].centre, kPictureColour);
}

TEST_F(StrategyMapTest, FlashWithoutACentreLooksAtTheMiddleOfTheRealm) {
    int32_t flags[kFlashFlagCount] = {};
    int seenX = -1, seenY = -1;
    struct Seen {
        int* x;
        int* y;
    } seen{&seenX, &seenY};
    HeadlessSetFrameHook(
        [](void* user) {
            auto* s = static_cast<Seen*>(user);
            *s->x = uiState.strategyScrollX;
            *s->y = uiState.strategyScrollY;
        },
        &seen);
    // With no castle flagged and centre 0, each frame's scroll is recorded, and the last one must
    // be (195, 153).
    FlashCastlesOnMap(flags, 0);
    EXPECT_EQ(seenX, 195);
    EXPECT_EQ(seenY, 153);
}

TEST_F(StrategyMapTest, ClosingTheWindowDuringThePulseReturnsAtOnceWithoutRestoringTheView) {
    int castle = world_.AddCastle(0, scaleMedium, 1000, 600);
    int32_t flags[kFlashFlagCount] = {};
    flags[castle] = 1;
    SetView(mapZoomFull, 10, 10);
    int frames = 0;
    HeadlessSetFrameHook(
        [](void* user) {
            // Closing on the third frame makes the flash return after exactly three frames, with
            // quitFlag set and the view still at the half-scale centre (180, 60) rather than (10,
            // 10).
            if (++*static_cast<int*>(user) == 3) HeadlessRequestClose();
        },
        &frames);
    FlashCastlesOnMap(flags, castle);
    HeadlessSetFrameHook(nullptr, nullptr);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(uiState.quitFlag, 1);
    EXPECT_EQ(uiState.strategyZoom, mapZoomHalf);
    EXPECT_EQ(uiState.strategyScrollX, 180);
    EXPECT_EQ(uiState.strategyScrollY, 60);
}

TEST_F(StrategyMapTest, CentringPutsTheCastleMidScreenAtEachZoomWithinTheLimits) {
    const int mid = world_.AddCastle(0, scaleMedium, 1000, 600);
    const int corner = world_.AddCastle(0, scaleMedium, 3150, 1250);
    struct Case {
        int zoom, castle, x, y;
    } cases[] = {
        {mapZoomFull, mid, 680, 360},           {mapZoomHalf, mid, 180, 60},
        {mapZoomPictureOnly, mid, 180, 60},     {mapZoomFull, corner, 2560, 800},
        {mapZoomHalf, corner, 960, 160},        {mapZoomPictureOnly, corner, 1255, 385},
    };
    // The scroll is the castle's position at that scale less half the screen, then clamped. At
    // full scale 1000 - 320 = 680, at half 500 - 320 = 180. For the corner, 3150 - 320 = 2830 caps
    // at 2560 at full, and 1575 - 320 = 1255 caps at 960 at half. Picture only uses the half-scale
    // values without the cap.
    for (const Case& c : cases) {
        SetView(c.zoom, 7, 7);
        CentreViewOnCastle(c.castle);
        EXPECT_EQ(uiState.strategyScrollX, c.x) << "zoom " << c.zoom << " castle " << c.castle;
        EXPECT_EQ(uiState.strategyScrollY, c.y) << "zoom " << c.zoom << " castle " << c.castle;
    }
    SetView(mapZoomFull, 7, 7);
    // kCastleSlots is outside the castle table, so the scroll stays at 7.
    CentreViewOnCastle(kCastleSlots);
    EXPECT_EQ(uiState.strategyScrollX, 7);
}

TEST_F(StrategyMapTest, WaitFramesShowsTheMap) {
    Realm r = BuildRealm(world_);
    SetView(mapZoomFull, 160, 40);
    const int before = HeadlessFrameCount();
    // Each of the two frames must show the full map: the picture, the tinted icons and the house
    // marks.
    WaitFrames(2);
    EXPECT_EQ(HeadlessFrameCount() - before, 2);
    EXPECT_EQ(HeadlessScreenPixel(4, 4), Rgb(200, 0, 0));
    EXPECT_EQ(HeadlessScreenPixel(castles[r.enemy].mapX - 160 + 1, castles[r.enemy].mapY - 40 + 1), kRed);
    EXPECT_NE(HeadlessFindText("鷲"), nullptr);
}

const std::string kWorld = TORVANE_SAMPLE_WORLD_DIR;

TEST(SampleWorldStrategyMap, TheFirstScenarioDrawsAtEveryZoom) {
    // Fails early, with the directory in the message, when the sample world has not been built.
    ASSERT_TRUE(std::filesystem::exists(kWorld + "/gdata/tizu00.gdat"))
        << "the sample world is not built in " << kWorld;
    HeadlessGame game;
    SetGameFolder(kWorld.c_str());
    LoadVocabularyTables();
    LoadMasterData();
    KitSrand(1);
    LoadScenario(1);
    LoadStrategyMapPicture();
    uiSheet = LoadImageFile("gdata\\etc00.gdat");
    ASSERT_GT(strategyMapImage, 0);
    ASSERT_GT(uiSheet, 0);
    int player = 0;
    // The player is the first person who heads his own house.
    for (int id = 1; id < kPersonSlots && player == 0; ++id)
        if (persons[id].house > 0 && houses[persons[id].house].head == id) player = id;
    ASSERT_GT(player, 0);
    gameHeader.playerPerson = player;
    settings.windowed = 1;

    int owned = 0;
    // Counting owned castles on the map keeps the colour check below from passing with nothing
    // drawn.
    for (int c = 1; c <= kLastCastle; ++c) owned += IsCastleOnMap(c) && castles[c].house > 0;
    uiState.strategyZoom = mapZoomFull;
    uiState.strategyScrollX = 0;
    uiState.strategyScrollY = 0;
    // Steps one screen width at a time from 0 through kFullScrollMaxX, checking that every mark
    // drawn is dark grey.
    for (int x = 0; x <= kFullScrollMaxX; x += 640) {
        uiState.strategyScrollX = x;
        DrawAndPresent();
        for (int i = 0; i < HeadlessTextCount(); ++i) EXPECT_EQ(HeadlessText(i)->colour, MakeScreenColor(55, 55, 55));
    }
    EXPECT_GT(owned, 0);
    uiState.strategyZoom = mapZoomHalf;
    DrawAndPresent();
    // Half scale draws no marks here either; picture only is just run for one frame.
    EXPECT_EQ(HeadlessTextCount(), 0);
    uiState.strategyZoom = mapZoomPictureOnly;
    WaitFrames(1);
    // The handles are cleared so that later tests do not draw the sample images.
    uiSheet = 0;
    strategyMapImage = 0;
}

}  // namespace strategy_map_test
