/*
 * Draws the strategy map at one of three zooms, scrolls and clamps the view, and pulses rings over
 * chosen castles. DrawStrategyMap chooses by uiState.strategyZoom: full scale draws the picture at
 * four screen pixels per picture pixel, with roads, tinted castle icons and each owner's first
 * character; half scale draws the picture at two, with roads and half-size icons; any other zoom
 * draws the picture alone. Every drawing reads strategyScrollX/Y, which are in pixels of the
 * current zoom, so a zoom change rescales them and ClampMapScroll follows every change.
 * FlashCastlesOnMap runs its own frame loop at half scale and puts back the caller's zoom and
 * scroll when all its passes finish.
 */
#include "strategy/strategy_map.h"

#include "kit/kit.h"
#include "kit/shift_jis.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace {

// The screen the view covers; the black fill, the edge-scroll strips and the centring all use it.
const int kViewWidth = 640;
const int kViewHeight = 480;
// Map units per picture pixel.
const int kPictureScale = 4;

// The pulse: seven growing, fading rings, then five frames without one.
const int kPulseVisibleSteps = 7;
// Steps 0 to 6 draw rings and steps 7 to 11 draw none; then step wraps to 0.
const int kPulseCycle = 12;

// The middle of the realm, when a flash has no castle of its own.
const int kDefaultViewX = 781;
// In full-scale map units; FlashCastlesOnMap divides them by 4 for its half-scale scroll: 781 / 4
// = 195 and 615 / 4 = 153.
const int kDefaultViewY = 615;

struct Tint {
    int r, g, b;
};
// Tints for the castle icon: none for an unowned castle or when the player has no house, blue for
// the player's own, green for a house in treaty with it, red for any other.
const Tint kNoTint = {255, 255, 255};
const Tint kOwnTint = {105, 105, 255};
const Tint kFriendTint = {105, 255, 105};
const Tint kFoeTint = {255, 105, 105};

void ResetTint() { SetDrawTint(255, 255, 255); }

// The owner of a castle, 0 for none or an id outside the house table.
int CastleOwner(int castle) {
    int house = castles[castle].house;
    return IsValidHouseId(house) && house >= 1 ? house : 0;
}

Tint CastleTint(int owner, int playerHouse) {
    if (owner == 0 || playerHouse == 0) return kNoTint;
    if (owner == playerHouse) return kOwnTint;
    // Any treaty above treatyNone counts as friendly, read from the player's side of the relation
    // only.
    if (houseRelations[playerHouse][owner].treaty > treatyNone) return kFriendTint;
    return kFoeTint;
}

// The picture, scaled by pixelsPer screen pixels per picture pixel, with the
// picture pixel (pictureX, pictureY) at the top left of the screen. Where the
// view runs past the picture (picture-only mode has no cap) the screen is
// black rather than what the last frame left there.
void DrawPictureRegion(int pictureX, int pictureY, int pixelsPer) {
    SetBlendMode(kBlendNone, 255);
    ResetTint();
    int width = 0, height = 0;
    // A nonzero result is taken to mean there is no picture: the screen is cleared to black and
    // nothing more is drawn.
    if (GetImageSize(strategyMapImage, &width, &height) != 0) {
        DrawRectangle(0, 0, kViewWidth, kViewHeight, MakeScreenColor(0, 0, 0), 1);
        return;
    }
    // The screen edges of the whole stretched picture: pictureX 100 at 4 pixels per gives left
    // -400, and a 500-pixel-wide picture then gives right -400 + 2000 = 1600.
    int left = -pictureX * pixelsPer;
    int top = -pictureY * pixelsPer;
    int right = left + width * pixelsPer;
    int bottom = top + height * pixelsPer;
    // The black fill is drawn only when some screen edge lies outside the picture.
    if (left > 0 || top > 0 || right < kViewWidth || bottom < kViewHeight)
        DrawRectangle(0, 0, kViewWidth, kViewHeight, MakeScreenColor(0, 0, 0), 1);
    DrawImageStretched(left, top, right, bottom, strategyMapImage, 0);
}

// Every road from both of its ends; (x, y) of castle c is its map position
// divided by divisor, less the scroll, plus offset.
void DrawRoads(int divisor, int offset) {
    const int scrollX = uiState.strategyScrollX;
    const int scrollY = uiState.strategyScrollY;
    const int white = MakeScreenColor(255, 255, 255);
    const int blue = MakeScreenColor(105, 105, 255);
    SetBlendMode(kBlendNone, 255);
    ResetTint();
    for (int i = 1; i <= kLastCastle; ++i) {
        if (!IsCastleOnMap(i)) continue;
        // Divisor 1 with offset kMapIconSize / 2 puts the road's end at the full icon's centre;
        // divisor 2 with the half icon size does the same at half scale.
        const int x1 = castles[i].mapX / divisor - scrollX + offset;
        const int y1 = castles[i].mapY / divisor - scrollY + offset;
        const int32_t* links = castleLinks[i];
        for (int j = 1; j <= kLastCastle; ++j) {
            // A link value above 0 is a road; value 2 draws blue, any other white.
            if (links[j] <= 0 || !IsCastleOnMap(j)) continue;
            const int x2 = castles[j].mapX / divisor - scrollX + offset;
            const int y2 = castles[j].mapY / divisor - scrollY + offset;
            DrawLineSegment(x1, y1, x2, y2, links[j] == 2 ? blue : white, 1);
        }
    }
}

}  // namespace

void DrawStrategyMapFull() {
    // At full scale the scroll is in map units, so dividing by kPictureScale gives the picture
    // pixel at the screen's top left.
    DrawPictureRegion(uiState.strategyScrollX / kPictureScale, uiState.strategyScrollY / kPictureScale, 4);
    DrawRoads(1, kMapIconSize / 2);
    const int playerHouse = PlayerHouseInTable();
    const int houseTextColour = MakeScreenColor(55, 55, 55);
    SetBlendMode(kBlendNone, 255);
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c)) continue;
        const int x = castles[c].mapX - uiState.strategyScrollX;
        const int y = castles[c].mapY - uiState.strategyScrollY;
        const int owner = CastleOwner(c);
        const Tint tint = CastleTint(owner, playerHouse);
        SetDrawTint(tint.r, tint.g, tint.b);
        DrawImageRegion(x, y, kMapIconSrcX, kMapIconSrcY, kMapIconSize, kMapIconSize, uiSheet, 1, 0);
        // An unowned castle gets no house mark; the tint is reset first so the mark keeps its own
        // colour.
        if (owner == 0) continue;
        ResetTint();
        // The first character of the owner's name, whole.
        char mark[3] = {houseNames[owner][0], '\0', '\0'};
        // A Shift JIS lead byte starts a two-byte character, so the second byte is copied too;
        // mark holds two bytes and the terminator.
        if (IsShiftJisLeadByte(static_cast<unsigned char>(mark[0]))) mark[1] = houseNames[owner][1];
        DrawStringWithFont(x + 3, y + 3, mark, houseTextColour, font14);
    }
    ResetTint();
}

void DrawStrategyMapHalf() {
    DrawStrategyMapPicture();
    DrawRoads(2, kMapHalfIconSize / 2);
    const int playerHouse = PlayerHouseInTable();
    // The icon shrunk to half: a view of its cell, made for this frame only.
    const int icon = CreateSubImage(kMapIconSrcX, kMapIconSrcY, kMapIconSize, kMapIconSize, uiSheet);
    SetBlendMode(kBlendNone, 255);
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c)) continue;
        // Map positions are halved; the scroll is already in half-scale pixels.
        const int x = castles[c].mapX / 2 - uiState.strategyScrollX;
        const int y = castles[c].mapY / 2 - uiState.strategyScrollY;
        const Tint tint = CastleTint(CastleOwner(c), playerHouse);
        SetDrawTint(tint.r, tint.g, tint.b);
        DrawImageStretched(x, y, x + kMapHalfIconSize, y + kMapHalfIconSize, icon, 1);
    }
    DeleteImage(icon);
    ResetTint();
}

void DrawStrategyMapPicture() {
    // At half scale the scroll counts half map units, two screen pixels per picture pixel, so
    // scroll / 2 is the top-left picture pixel; picture-only zoom uses the same mapping.
    DrawPictureRegion(uiState.strategyScrollX / 2, uiState.strategyScrollY / 2, 2);
}

void DrawStrategyMap() {
    switch (uiState.strategyZoom) {
        case mapZoomFull:
            DrawStrategyMapFull();
            break;
        case mapZoomHalf:
            DrawStrategyMapHalf();
            break;
        // Any zoom other than full or half shows the bare picture, with no roads or castles.
        default:
            DrawStrategyMapPicture();
            break;
    }
}

void ScrollStrategyMap() {
    // With the left button held, a pointer within kMapScrollStep pixels of a screen edge scrolls
    // one step that way each call; the arrow keys do the same.
    if (IsMouseButtonPressed(0, kPressLevel)) {
        const int x = uiState.pointerX, y = uiState.pointerY;
        if (x >= 0 && x < kMapScrollStep) uiState.strategyScrollX -= kMapScrollStep;
        if (x >= kViewWidth - kMapScrollStep && x < kViewWidth) uiState.strategyScrollX += kMapScrollStep;
        if (y >= 0 && y < kMapScrollStep) uiState.strategyScrollY -= kMapScrollStep;
        if (y >= kViewHeight - kMapScrollStep && y < kViewHeight) uiState.strategyScrollY += kMapScrollStep;
    }
    if (IsKeyPressed(keyLeft, kPressLevel)) uiState.strategyScrollX -= kMapScrollStep;
    if (IsKeyPressed(keyRight, kPressLevel)) uiState.strategyScrollX += kMapScrollStep;
    if (IsKeyPressed(keyUp, kPressLevel)) uiState.strategyScrollY -= kMapScrollStep;
    if (IsKeyPressed(keyDown, kPressLevel)) uiState.strategyScrollY += kMapScrollStep;
    if (IsKeyPressed(keyC, kPressEdge)) {
        // The key turns between full and half scale; picture-only joins at full.
        int zoom = uiState.strategyZoom + 1;
        if (zoom > mapZoomHalf) zoom = mapZoomFull;
        uiState.strategyZoom = zoom;
        // The scroll is rescaled so the same map point stays at the top left: a half-scale 200
        // becomes 400 at full scale, and a full-scale 401 becomes 200 by integer division.
        if (zoom == mapZoomFull) {
            uiState.strategyScrollX *= 2;
            uiState.strategyScrollY *= 2;
        } else {
            uiState.strategyScrollX /= 2;
            uiState.strategyScrollY /= 2;
        }
    }
    // Clamping comes after the zoom switch so the new zoom's limits apply.
    ClampMapScroll();
}

void ClampMapScroll() {
    int& x = uiState.strategyScrollX;
    int& y = uiState.strategyScrollY;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    // Picture-only zoom gets only the lower bound, so its view can run past the picture, which
    // DrawPictureRegion fills with black.
    if (uiState.strategyZoom == mapZoomFull) {
        if (x > kFullScrollMaxX) x = kFullScrollMaxX;
        if (y > kFullScrollMaxY) y = kFullScrollMaxY;
    } else if (uiState.strategyZoom == mapZoomHalf) {
        if (x > kHalfScrollMaxX) x = kHalfScrollMaxX;
        if (y > kHalfScrollMaxY) y = kHalfScrollMaxY;
    }
}

void CentreViewOnCastle(int castle) {
    if (castle <= 0 || !IsValidCastleId(castle)) return;
    // The scroll is in pixels of the current zoom: map units at full scale,
    // half map units otherwise.
    const int divisor = uiState.strategyZoom == mapZoomFull ? 1 : 2;
    // Subtracting half the 640 by 480 view centres the castle; the clamp may then pull it off
    // centre near the edges: a castle at map x 100 at full scale gives -220, clamped to 0.
    uiState.strategyScrollX = castles[castle].mapX / divisor - 320;
    uiState.strategyScrollY = castles[castle].mapY / divisor - 240;
    ClampMapScroll();
}

void FlashCastlesOnMap(const int32_t* flags, int centreCastle) {
    // Restored only after all kFlashPasses passes; a quit returns with the half-scale view still
    // in place.
    const int savedZoom = uiState.strategyZoom;
    const int savedX = uiState.strategyScrollX;
    const int savedY = uiState.strategyScrollY;
    uiState.strategyZoom = mapZoomHalf;
    if (centreCastle > 0 && IsValidCastleId(centreCastle)) {
        CentreViewOnCastle(centreCastle);
    } else {
        uiState.strategyScrollX = kDefaultViewX / 4;
        uiState.strategyScrollY = kDefaultViewY / 4;
        ClampMapScroll();
    }

    int ring = CreateSubImage(kMapRingSrcX, kMapRingSrcY, kMapRingSize, kMapRingSize, uiSheet);
    int step = 0;
    for (int pass = 0; pass < kFlashPasses; ++pass) {
        // A pass draws a frame only once kFrameMs has passed since lastTick, otherwise it only
        // sleeps 5 ms, so kFlashPasses counts passes rather than frames.
        if (GetTickCount() - lastTick >= kFrameMs) {
            lastTick = GetTickCount();
            if (PumpMessages() == -1) {
                uiState.quitFlag = 1;
                DeleteImage(ring);
                return;
            }
            UpdatePlayClock();
            PollInput();
            SetDrawTarget(kDrawTargetBackScreen);
            DrawStrategyMap();
            if (step < kPulseVisibleSteps && flags != nullptr) {
                // The ring grows from 0.80 at step 0 by 0.10 a step to 1.40 at step 6, while its
                // additive alpha falls from 200 by 25 a step to 50.
                const double scale = (80 + 10 * step) / 100.0;
                // The bound on kFlashFlagCount keeps reads inside flags; only entries exactly 1
                // flash.
                for (int c = 1; c <= kLastCastle && c < kFlashFlagCount; ++c) {
                    if (!IsCastleOnMap(c) || flags[c] != 1) continue;
                    // The ring's cell starts 11 pixels up and left of the castle's half-scale
                    // square and is drawn about its centre.
                    const int left = castles[c].mapX / 2 - uiState.strategyScrollX - 11;
                    const int top = castles[c].mapY / 2 - uiState.strategyScrollY - 11;
                    ResetTint();
                    SetBlendMode(kBlendAdd, 200 - 25 * step);
                    DrawImageRotated(left + kMapRingSize / 2, top + kMapRingSize / 2, scale, 0.0, ring, 1, 0);
                }
                SetBlendMode(kBlendNone, 255);
            }
            DrawMouseCursor();
            PresentScreen();
            // The player may scroll the view while castles flash.
            ScrollStrategyMap();
            if (++step == kPulseCycle) step = 0;
        }
        // A quit raised during the pass ends the flash at once, freeing the ring.
        if (uiState.quitFlag == 1) {
            DeleteImage(ring);
            return;
        }
        Sleep(5);
    }
    DeleteImage(ring);
    uiState.strategyZoom = savedZoom;
    uiState.strategyScrollX = savedX;
    uiState.strategyScrollY = savedY;
}
