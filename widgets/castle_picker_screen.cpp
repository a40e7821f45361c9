/*
 * Runs the castle picker over the strategy map and returns the castle the player left-clicks. Each
 * frame redraws the map, then walks every row of the castle table, works out the castle's square
 * at the current zoom and draws its ring. The last square found under the pointer gets a castle
 * sprite and the castle panel. A right click, a closed window, a quitting game or X ends the loop,
 * and X also sets the view's mode back to the list. The rows are only read; the view's mode is the
 * only state this screen changes.
 */
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "widgets/castle_list.h"
#include "widgets/castle_windows.h"
#include "widgets/strategy_map_view.h"
#include "world/castle.h"
#include "world/record_upkeep.h"

namespace {

// The castle drawn over the hovered one.
const int kCastleSpriteSrcX = 0, kCastleSpriteSrcY = 0, kCastleSpriteSize = 32;
// How far up and left of the castle's square the ring and the castle sprite
// start, so that they are centred on it.
const int kFullSpriteOffset = 6;
const int kHalfSpriteOffset = 11;
// The ring and the castle sprite are scaled by zoom: 1.5 and 1.0 at full zoom, 0.8 and 0.5 at
// half.
const double kFullRingScale = 1.5, kHalfRingScale = 0.8;
const double kFullCastleScale = 1.0, kHalfCastleScale = 0.5;
const int kRingShadowAlpha = 100;
const int kRingAlpha = 200;
const int kEntryWaitMs = 100;

// A castle's clickable square in screen pixels, as placed by this frame's scroll.
struct Square {
    int x, y, size;
};

// The castle's square on the map at the current zoom; false where the row
// has no castle on the map or the zoom shows no castles.
bool CastleSquare(const ListRow& row, Square* square) {
    if (!IsCastleRowOnMap(row)) return false;
    const Castle& c = castles[row.id];
    // Full zoom subtracts the scroll from the map position: mapX 300 with scrollX 50 gives x 250.
    if (uiState.strategyZoom == mapZoomFull) {
        *square = {c.mapX - uiState.strategyScrollX, c.mapY - uiState.strategyScrollY, kMapIconSize};
        return true;
    }
    // Half zoom halves the map position before subtracting the scroll: mapX 300 with scrollX 50
    // gives x 100.
    if (uiState.strategyZoom == mapZoomHalf) {
        *square = {c.mapX / 2 - uiState.strategyScrollX, c.mapY / 2 - uiState.strategyScrollY,
                   kMapHalfIconSize};
        return true;
    }
    // At any other zoom no ring is drawn and no castle can be hovered or picked.
    return false;
}

// Half-open test, so a pointer at s.x + size is outside and two touching squares never both match.
bool IsPointerOn(const Square& s) {
    return uiState.pointerX >= s.x && uiState.pointerX < s.x + s.size && uiState.pointerY >= s.y &&
           uiState.pointerY < s.y + s.size;
}

// A dark subtractive copy is drawn first, then an additive copy at the same place; ring 2 gets the
// green tint and any other ring the white one.
void DrawRing(const Square& s, int ring, int offset, double scale) {
    DrawSpritePartRotated(spriteSubtractive, s.x - offset, s.y - offset, kMapRingSrcX, kMapRingSrcY,
                          kMapRingSize, kMapRingSize, kRingShadowAlpha, uiSheet, 0, 0, scale);
    if (ring == 2) {
        SetDrawTint(55, 255, 55);
    } else {
        SetDrawTint(255, 255, 255);
    }
    DrawSpritePartRotated(spriteAdditive, s.x - offset, s.y - offset, kMapRingSrcX, kMapRingSrcY,
                          kMapRingSize, kMapRingSize, kRingAlpha, uiSheet, 0, 0, scale);
    // The tint goes back to white so later draws in the frame are not tinted.
    SetDrawTint(255, 255, 255);
}

void DrawKeyLabel(int x, int y, const char* text) {
    // A one-pixel dark shadow under the white text.
    DrawTextAt(x + 1, y + 1, text, 55, 55, 55, font10);
    DrawTextAt(x, y, text, 255, 255, 255, font10);
}

}  // namespace

int PickCastleOnMap(ListRow* rows, ListPage* ignored, CastleListView* view) {
    (void)ignored;
    RecountCastlePersonnel();
    Sleep(kEntryWaitMs);
    while (true) {
        // Quitting is checked before the frame wait, so a quitting game returns 0, not -1 as a
        // closed window does.
        if (uiState.quitFlag != 0) return 0;
        if (WaitForFrame(5) != 0) return -1;
        UpdatePlayClock();
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        sceneDrawers.strategyMap();

        const bool full = uiState.strategyZoom == mapZoomFull;
        const int offset = full ? kFullSpriteOffset : kHalfSpriteOffset;
        // Where squares overlap, the row found last in table order is the hovered one.
        int hovered = -1;
        Square hoveredSquare{};
        for (int i = 0; i < kCastleListRows; ++i) {
            Square square;
            // Empty rows are skipped, not treated as the end of the table.
            if (rows[i].id <= 0 || !CastleSquare(rows[i], &square)) continue;
            const int ring = CastleRowRing(rows[i]);
            if (ring > 0) DrawRing(square, ring, offset, full ? kFullRingScale : kHalfRingScale);
            if (IsPointerOn(square)) {
                hovered = i;
                hoveredSquare = square;
            }
        }
        // The sprite goes on after every ring, so it is drawn over them.
        if (hovered >= 0) {
            DrawSpritePartRotated(spritePlain, hoveredSquare.x - offset, hoveredSquare.y - offset,
                                  kCastleSpriteSrcX, kCastleSpriteSrcY, kCastleSpriteSize,
                                  kCastleSpriteSize, 255, uiSheet, 0, 0,
                                  full ? kFullCastleScale : kHalfCastleScale);
        }
        SetBlendMode(kBlendNone, 255);
        DrawKeyLabel(10, 460, "一覧表示（Ｘ）");
        DrawKeyLabel(100, 460, "地図拡縮（Ｃ）");
        // Mode 0 keeps the values masked for a castle the player's house does not know; (-1, -1)
        // keeps the panel away from the pointer.
        if (hovered >= 0) DrawCastlePanel(rows[hovered].id, -1, -1, 0);
        SetBlendMode(kBlendNone, 255);
        DrawMouseCursor();
        PresentScreen();

        // Checked first, so a right and a left click in one frame return -1.
        if (IsMouseButtonPressed(1, kPressEdge)) return -1;
        // A greyed row (state 1) is still hovered and shown in the panel, but clicking it picks
        // nothing.
        if (IsMouseButtonPressed(0, kPressEdge) && hovered >= 0 && rows[hovered].state != 1) {
            return rows[hovered].id;
        }
        if (IsKeyPressed(keyX, kPressEdge)) {
            view->mapMode = 0;
            return kCastlePickSwitch;
        }
        // Scrolling comes after the click checks, so a click is matched against the squares drawn
        // this frame.
        strategyMapView.scroll();
    }
}
