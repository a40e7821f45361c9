// What the battle map and the day screen put on the screen's pixels: the
// unit icon grows with the unit's soldiers, the acting unit's highlight
// pulses on its cell, and an unseen battle shown in detail draws its mini-map.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/battle_days.h"
#include "battle/battle_map.h"
#include "battle/unit_commands.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/driver/kit_session.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/master_defs.h"

namespace {

using testing_support::HeadlessGame;

struct Box {
    int left = 999, top = 999, right = -1, bottom = -1;
};

bool Reddish(uint32_t pixel) {
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF;
    return r > g + 60;
}

// The attackers' red pixels within the rectangle.
Box RedBox(int x0, int y0, int w, int h) {
    Box b;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            if (!Reddish(HeadlessScreenPixel(x, y))) continue;
            b.left = x < b.left ? x : b.left;
            b.right = x > b.right ? x : b.right;
            b.top = y < b.top ? y : b.top;
            b.bottom = y > b.bottom ? y : b.bottom;
        }
    }
    return b;
}

// A white icon where the interface sheet keeps it, a green ground tile, and
// one attacking unit on cell 0.
class BattleViewPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedUiSheet_ = uiSheet;
        savedTileSheet_ = mapTileSheet;
        uiSheet = CreateBlankImage(64, 400);
        SetDrawTarget(uiSheet);
        DrawRectangle(0, 352, 32, 384, MakeScreenColor(255, 255, 255), 1);
        mapTileSheet = CreateBlankImage(32, 32);
        SetDrawTarget(mapTileSheet);
        DrawRectangle(0, 0, 32, 32, MakeScreenColor(0, 200, 0), 1);
        SetDrawTarget(kDrawTargetBackScreen);
        std::memset(mapTileRects, 0, sizeof mapTileRects);
        std::memset(battleUnits, 0, sizeof battleUnits);
        warState = WarState{};
        MakeOpenFieldMap(0);
        OfficerSlot& s = battleUnits[1].slot[0];
        s.status = slotOnField;
        s.side = sideAttacker;
        s.facing = facingUp;
        s.cell = 0;
    }
    void TearDown() override {
        uiSheet = savedUiSheet_;
        mapTileSheet = savedTileSheet_;
    }
    HeadlessGame game_;
    int savedUiSheet_ = 0, savedTileSheet_ = 0;
};

TEST_F(BattleViewPixelsTest, TheUnitIconGrowsWithItsSoldiersUpToFullSize) {
    // Scale soldiers / 50 + 30 percent, kept within 30 to 100.
    struct Case { int soldiers; int percent; } cases[] = {{0, 30}, {100, 32}, {1000, 50}, {5000, 100}};
    for (const Case& c : cases) {
        battleUnits[1].slot[0].totalSoldiers = c.soldiers;
        EXPECT_EQ(GetUnitIconScale(c.soldiers), c.percent) << c.soldiers;
        SetDrawTarget(kDrawTargetBackScreen);
        DrawBattleMap();
        const Box b = RedBox(0, 0, 64, 64);
        const double side = 32.0 * c.percent / 100;
        EXPECT_NEAR(b.right - b.left + 1, side, 1.0) << c.soldiers;
        EXPECT_NEAR(b.bottom - b.top + 1, side, 1.0) << c.soldiers;
        // Centred on its cell.
        EXPECT_NEAR((b.left + b.right + 1) / 2.0, 16, 1.0) << c.soldiers;
        EXPECT_NEAR((b.top + b.bottom + 1) / 2.0, 16, 1.0) << c.soldiers;
    }
}

// At every scroll the view takes, the ground covers the whole screen: every
// cell on it is drawn, the bottom-right cell 528 at the farthest scroll too.
TEST_F(BattleViewPixelsTest, TheMapViewDrawsEveryCellOnTheScreen) {
    battleUnits[1].slot[0].status = slotEmpty;
    struct Scroll { int x, y; } scrolls[] = {{0, 0}, {96, 256}, {32, 128}, {64, 32}};
    for (const Scroll& sc : scrolls) {
        uiState.mapScrollX = sc.x;
        uiState.mapScrollY = sc.y;
        SetDrawTarget(kDrawTargetBackScreen);
        DrawBattleMap();
        int bare = 0;
        for (int y = 0; y < 480; y += 8) {
            for (int x = 0; x < 640; x += 8) {
                if (((HeadlessScreenPixel(x, y) >> 8) & 0xFF) != 200) ++bare;
            }
        }
        EXPECT_EQ(bare, 0) << sc.x << "," << sc.y;
        EXPECT_EQ((HeadlessScreenPixel(639, 479) >> 8) & 0xFF, 200u) << sc.x << "," << sc.y;
    }
}

// A cell the view shows only in part would be drawn here and left bare by a
// view that draws whole cells only; none is ever shown in part: the view is
// centred on a cell or moved a cell at a time, so it lies on whole cells at
// every scroll it takes.
TEST_F(BattleViewPixelsTest, EveryScrollTheViewTakesLiesOnWholeCells) {
    for (int cell = 0; cell < kMapCells; ++cell) {
        battleUnits[1].slot[0].cell = cell;
        CentreViewOnUnit(1);
        EXPECT_EQ(uiState.mapScrollX % 32, 0) << cell;
        EXPECT_EQ(uiState.mapScrollY % 32, 0) << cell;
    }
    battleUnits[1].slot[0].cell = 12 + kMapColumns * 11;  // at (384, 352)
    CentreViewOnUnit(1);
    EXPECT_EQ(uiState.mapScrollX, 64);
    EXPECT_EQ(uiState.mapScrollY, 128);
    // A cell's step past either end is held at the last whole cell.
    struct Held { int x, y, heldX, heldY; } held[] = {{-32, 288, 0, 256}, {128, -32, 96, 0}};
    for (const Held& h : held) {
        uiState.mapScrollX = h.x;
        uiState.mapScrollY = h.y;
        ClampBattleScroll();
        EXPECT_EQ(uiState.mapScrollX, h.heldX);
        EXPECT_EQ(uiState.mapScrollY, h.heldY);
    }
}

TEST_F(BattleViewPixelsTest, AnUnseenBattleInDetailShowsTheMiniMap) {
    warState.background = 1;
    battleUnits[1].slot[0].totalSoldiers = 5000;
    struct Case { int view; bool shown; } cases[] = {{0, true}, {2, false}};
    for (const Case& c : cases) {
        settings.comBattleView = c.view;
        SetDrawTarget(kDrawTargetBackScreen);
        DrawRectangle(0, 0, 640, 480, MakeScreenColor(0, 0, 0), 1);
        const int frames = HeadlessFrameCount();
        ShowBattleDayScreen();
        EXPECT_EQ(HeadlessFrameCount() - frames, c.shown ? 1 : 0) << c.view;
        if (!c.shown) continue;
        // Half-size cells from (136, 56): the last cell's ground and the
        // unit's arrow, half size, on cell 0.
        const uint32_t ground = HeadlessScreenPixel(136 + 22 * 16 + 8, 56 + 22 * 16 + 8);
        EXPECT_EQ((ground >> 8) & 0xFF, 200u) << c.view;
        EXPECT_EQ(ground >> 16, 0u) << c.view;
        const Box b = RedBox(120, 40, 48, 48);
        EXPECT_NEAR(b.right - b.left + 1, 16, 1.0) << c.view;
        EXPECT_NEAR((b.left + b.right + 1) / 2.0, 144, 1.0) << c.view;
        EXPECT_NEAR((b.top + b.bottom + 1) / 2.0, 64, 1.0) << c.view;
    }
}

// The acting unit's highlight swells from its cell's size to 1.8 times and
// back over 24 phases, centred on the cell, red for an attacker.
TEST_F(BattleViewPixelsTest, TheActingUnitsPulseSwellsAndShrinksOnItsCell) {
    SetDrawTarget(uiSheet);
    DrawRectangle(0, 160, 32, 192, MakeScreenColor(255, 255, 255), 1);
    SetDrawTarget(kDrawTargetBackScreen);
    const int cell = 5 + kMapColumns * 5;  // at (160, 160)
    battleUnits[1].slot[0].cell = cell;
    uiState.actingUnit = 1;
    uiState.mapScrollX = 0;
    uiState.mapScrollY = 0;
    struct Case { int phase; double scale; int next; } cases[] = {
        {0, 1.0, 1}, {2, 1.0, 3}, {3, 1.2, 4}, {12, 1.8, 13}, {14, 1.8, 15}, {15, 1.6, 16}, {23, 1.2, 0}};
    for (const Case& c : cases) {
        SetBlendMode(kBlendNone, 255);
        DrawRectangle(0, 0, 640, 480, MakeScreenColor(0, 0, 0), 1);
        EXPECT_EQ(DrawActingUnitPulse(c.phase), c.next) << c.phase;
        const Box b = RedBox(100, 100, 150, 150);
        EXPECT_NEAR(b.right - b.left + 1, 32 * c.scale, 1.0) << c.phase;
        EXPECT_NEAR(b.bottom - b.top + 1, 32 * c.scale, 1.0) << c.phase;
        EXPECT_NEAR((b.left + b.right + 1) / 2.0, 176, 1.0) << c.phase;
        EXPECT_NEAR((b.top + b.bottom + 1) / 2.0, 176, 1.0) << c.phase;
    }
}

// The mini-map's 368 by 368 pixels from (136, 56).
std::vector<uint32_t> MiniMapPixels() {
    std::vector<uint32_t> pixels;
    for (int y = 56; y < 56 + 368; ++y) {
        for (int x = 136; x < 136 + 368; ++x) pixels.push_back(HeadlessScreenPixel(x, y));
    }
    return pixels;
}

// The mini-map drawn tile by tile onto a grey screen.
std::vector<uint32_t> MiniMapTileByTile() {
    SetDrawTarget(kDrawTargetBackScreen);
    DrawRectangle(0, 0, 640, 480, MakeScreenColor(90, 90, 90), 1);
    for (int i = 0; i < kMapCells; ++i) DrawCellTiles(i, battleMap[i].x / 2 + 136, battleMap[i].y / 2 + 56, 16, 255);
    return MiniMapPixels();
}

std::vector<uint32_t> MiniMapAsDrawn() {
    SetDrawTarget(kDrawTargetBackScreen);
    DrawRectangle(0, 0, 640, 480, MakeScreenColor(90, 90, 90), 1);
    DrawBattleMiniMap();
    return MiniMapPixels();
}

// The ground the mini-map copies from day to day is the one its tiles draw:
// six layers, tiles with see-through parts over others, the bases' flags in
// their sides' colours; a tile changed, or a ground with a cell left empty,
// shows at once.
TEST_F(BattleViewPixelsTest, TheMiniMapShowsWhatItsTilesDrawEveryDay) {
    battleUnits[1].slot[0].status = slotEmpty;
    DeleteImage(mapTileSheet);
    mapTileSheet = CreateBlankImage(128, 32);
    SetDrawTarget(mapTileSheet);
    DrawRectangle(0, 0, 32, 32, MakeScreenColor(0, 200, 0), 1);      // tile 1: grass
    DrawRectangle(32, 0, 64, 32, MakeScreenColor(0, 0, 0), 1);       // tile 2: a wall on see-through
    DrawRectangle(40, 8, 56, 24, MakeScreenColor(230, 230, 230), 1);
    DrawRectangle(64, 0, 96, 32, MakeScreenColor(150, 120, 40), 1);  // tile 3: earth
    DrawRectangle(96, 0, 128, 32, MakeScreenColor(0, 0, 0), 1);      // tile 4: a flag
    DrawRectangle(100, 4, 110, 20, MakeScreenColor(250, 250, 250), 1);
    mapTileRects[1] = TileRect{0, 0, {0, 0}};
    mapTileRects[2] = TileRect{32, 0, {0, 0}};
    mapTileRects[3] = TileRect{64, 0, {0, 0}};
    mapTileRects[4] = TileRect{96, 0, {0, 0}};
    for (int i = 0; i < kMapCells; ++i) {
        BattleMapCell& c = battleMap[i];
        std::memset(c.tiles, 0, sizeof c.tiles);
        c.tiles[0] = i % 3 == 0 ? 3 : 1;
        if (i % 5 == 0) c.tiles[2] = 2;
        if (i % 7 == 0) c.tiles[4] = 2;
    }
    warState.attackerBaseCell = 30;
    warState.defenderBaseCell = 400;
    battleMap[30].tiles[kCellTileLayers - 1] = 4;
    battleMap[400].tiles[kCellTileLayers - 1] = 4;

    const std::vector<uint32_t> expected = MiniMapTileByTile();
    EXPECT_EQ(MiniMapAsDrawn(), expected);
    EXPECT_EQ(MiniMapAsDrawn(), expected) << "the next day";
    battleMap[100].tiles[0] = 3;
    battleMap[101].tiles[3] = 2;
    const std::vector<uint32_t> changed = MiniMapTileByTile();
    EXPECT_NE(changed, expected);
    EXPECT_EQ(MiniMapAsDrawn(), changed) << "tiles changed";
    battleMap[200].tiles[0] = kMapTileSlots;  // no ground: the screen shows through
    EXPECT_EQ(MiniMapAsDrawn(), MiniMapTileByTile()) << "a cell without ground";
    FreeBattleMiniMap();
}

// 0 is no base: a side without one (its commander not yet placed, or a map
// without a castle) colours no flag, not even one the corner cell carries,
// on the battle map or on the mini-map; the other side's base still shows
// its colour.
TEST_F(BattleViewPixelsTest, ASideWithoutABaseColoursNoFlagOnTheCornerCell) {
    battleUnits[1].slot[0].status = slotEmpty;
    DeleteImage(mapTileSheet);
    mapTileSheet = CreateBlankImage(64, 32);
    SetDrawTarget(mapTileSheet);
    DrawRectangle(0, 0, 32, 32, MakeScreenColor(0, 200, 0), 1);     // tile 1: grass
    DrawRectangle(32, 0, 64, 32, MakeScreenColor(0, 0, 0), 1);      // tile 2: a white flag
    DrawRectangle(36, 4, 46, 20, MakeScreenColor(250, 250, 250), 1);
    SetDrawTarget(kDrawTargetBackScreen);
    mapTileRects[1] = TileRect{0, 0, {0, 0}};
    mapTileRects[2] = TileRect{32, 0, {0, 0}};
    for (int i = 0; i < kMapCells; ++i) {
        std::memset(battleMap[i].tiles, 0, sizeof battleMap[i].tiles);
        battleMap[i].tiles[0] = 1;
    }
    const int corner = 0, base = 30;  // base at (224, 32)
    battleMap[corner].tiles[kCellTileLayers - 1] = 2;
    battleMap[base].tiles[kCellTileLayers - 1] = 2;
    uiState.mapScrollX = 0;
    uiState.mapScrollY = 0;
    // The white flag as drawn: white untinted, else its side's colour.
    auto flag = [](uint32_t pixel) {
        const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        if (r > 200 && g > 200 && b > 200) return 'w';
        if (r > g + 60 && r > b + 60) return 'r';
        if (b > g + 60 && b > r + 60) return 'b';
        return '?';
    };
    struct Case { const char* what; int attackerBase, defenderBase; char baseFlag; } cases[] = {
        {"the attackers have no base", 0, base, 'b'},
        {"the defenders have no base", base, 0, 'r'},
        {"neither side has one", 0, 0, 'w'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        warState.attackerBaseCell = c.attackerBase;
        warState.defenderBaseCell = c.defenderBase;
        SetDrawTarget(kDrawTargetBackScreen);
        DrawBattleMap();
        // The flag's middle, 8 and 12 pixels into its cell.
        EXPECT_EQ(flag(HeadlessScreenPixel(8, 12)), 'w') << "map";
        EXPECT_EQ(flag(HeadlessScreenPixel(224 + 8, 32 + 12)), c.baseFlag) << "map";
        // Half size on the mini-map from (136, 56).
        SetDrawTarget(kDrawTargetBackScreen);
        DrawRectangle(0, 0, 640, 480, MakeScreenColor(90, 90, 90), 1);
        DrawBattleMiniMap();
        EXPECT_EQ(flag(HeadlessScreenPixel(136 + 4, 56 + 6)), 'w') << "mini-map";
        EXPECT_EQ(flag(HeadlessScreenPixel(136 + 112 + 4, 56 + 16 + 6)), c.baseFlag) << "mini-map";
    }
    FreeBattleMiniMap();
}

}  // namespace
