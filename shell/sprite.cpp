/*
 * Draws sheet cells and whole images under a sprite kind, optionally rotated, stretched or
 * flipped, as well as translucent boxes, window frames and a fixed table of tint presets. Every
 * sprite routine first turns the kind into a blend mode and a transparency flag through one table,
 * then hands the geometry to the kit. The part routines also drop cells that are off the screen or
 * fully transparent. Window frames draw from the window pictures the main loop loads.
 */
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"

namespace {

const int kBorderThickness = 4;
// How far right and down the black shadow sits behind a window.
const int kShadowOffset = 4;
// Degrees to radians as the game has always turned its sprites.
const double kRadiansPerDegree = 3.14159 / 180.0;

struct SpriteKindRule {
    int blendMode;
    int transparent;  // 1: black pixels are not drawn
};

// Indexed by the kind number, so the row order must follow the sprite kind values named beside
// each row.
const SpriteKindRule kSpriteKindRules[] = {
    {kBlendNone, 0},   // spritePlain
    {kBlendNone, 0},   // spritePlain1
    {kBlendNone, 1},   // spriteTransparent
    {kBlendAlpha, 0},  // spriteAlpha
    {kBlendAlpha, 1},  // spriteAlphaTransparent
    {kBlendAdd, 0},    // spriteAdditive
    {kBlendSub, 0},    // spriteSubtractive
};
const int kSpriteKindCount = sizeof kSpriteKindRules / sizeof kSpriteKindRules[0];

// Sets the blend mode of the kind and returns its transparent flag. A kind
// outside the table draws plainly rather than under whatever mode the last
// routine left behind.
int ApplySpriteKind(int kind, int alpha) {
    // Only the top is clamped. For kBlendNone the alpha is replaced by 255, so an unblended kind
    // ignores the caller's alpha.
    if (alpha > 255) alpha = 255;
    const SpriteKindRule& rule =
        kSpriteKindRules[kind >= 0 && kind < kSpriteKindCount ? kind : spritePlain];
    SetBlendMode(rule.blendMode, rule.blendMode == kBlendNone ? 255 : alpha);
    return rule.transparent;
}

// The part routines skip a sheet cell that cannot reach the screen, and draw
// nothing once the game is quitting.
bool IsPartSkipped(int x, int y, int w, int h, int alpha) {
    if (uiState.quitFlag == 1) return true;
    // Alpha 0 or below is invisible under any kind, so the draw is dropped.
    if (alpha <= 0) return true;
    // A cell is off the screen when it ends left of or above 0, or starts beyond the screen's
    // width or height: x = -40 with w = 32 ends at -8 and is skipped.
    return x + w < 0 || y + h < 0 || x > kScreenWidth || y > kScreenHeight;
}

double TurnInRadians(int angle, int mirror) {
    // Mirroring reverses the turn: 90 with mirror 1 becomes 270. A single correction then brings
    // -30 to 330 and 370 to 10.
    if (mirror == 1) angle = 360 - angle;
    if (angle < 0) angle += 360;
    if (angle > 360) angle -= 360;
    return angle * kRadiansPerDegree;
}

// The corners a stretched drawing lands on; flip 1 turns it left to right,
// 2 upside down, 3 both.
void StretchedCorners(int x, int y, int w, int h, int flip, int dstW, int dstH, int centred, int* x1, int* y1,
                      int* x2, int* y2) {
    // Centring keeps the middle of the stretched box on the middle of the w by h cell: w 32
    // stretched to 64 moves x left by 16.
    if (centred == 1) {
        x -= (dstW - w) / 2;
        y -= (dstH - h) / 2;
    }
    *x1 = x;
    *y1 = y;
    *x2 = x + dstW;
    *y2 = y + dstH;
    if (flip == 1 || flip == 3) {
        *x1 = x + dstW;
        *x2 = x;
    }
    if (flip == 2 || flip == 3) {
        *y1 = y + dstH;
        *y2 = y;
    }
}

void DrawStretchedPicture(int x, int y, int w, int h, int picture, int transparent, int flip,
                          int dstW, int dstH, int centred) {
    int x1, y1, x2, y2;
    StretchedCorners(x, y, w, h, flip, dstW, dstH, centred, &x1, &y1, &x2, &y2);
    DrawImageStretched(x1, y1, x2, y2, picture, transparent);
}

struct TintPreset {
    int r, g, b;
};

// Five steps per colour group, from a light wash to a deep shade.
constexpr int kStrong[5] = {205, 155, 105, 55, 5};
constexpr int kHigh[5] = {235, 205, 175, 145, 115};
constexpr int kLow[5] = {105, 75, 45, 15, 5};
constexpr int kGrey[5] = {225, 195, 165, 135, 105};
constexpr TintPreset kBrown[5] = {
    {255, 225, 165}, {205, 175, 115}, {155, 125, 65}, {125, 85, 35}, {85, 45, 15}};
// White at 0, then thirteen colour groups of five (1..65) and five greys (66..70).
const int kTintPresetCount = 71;

struct TintTable {
    TintPreset presets[kTintPresetCount];
};

// Built at compile time; within each group k picks the step. Code 3 is k = 2 of the first group,
// (255, 105, 105); code 38 is (175, 45, 45); code 68 is grey 165.
constexpr TintTable MakeTintTable() {
    TintTable t{};
    t.presets[0] = {255, 255, 255};
    for (int k = 0; k < 5; ++k) {
        const int s = kStrong[k], hi = kHigh[k], lo = kLow[k], gr = kGrey[k];
        t.presets[1 + k] = {255, s, s};
        t.presets[6 + k] = {s, 255, s};
        t.presets[11 + k] = {s, s, 255};
        t.presets[16 + k] = {255, 255, s};
        t.presets[21 + k] = {255, s, 255};
        t.presets[26 + k] = {s, 255, 255};
        t.presets[31 + k] = kBrown[k];
        t.presets[36 + k] = {hi, lo, lo};
        t.presets[41 + k] = {lo, hi, lo};
        t.presets[46 + k] = {lo, lo, hi};
        t.presets[51 + k] = {hi, hi, lo};
        t.presets[56 + k] = {hi, lo, hi};
        t.presets[61 + k] = {lo, hi, hi};
        t.presets[66 + k] = {gr, gr, gr};
    }
    return t;
}

constexpr TintTable kTintTable = MakeTintTable();

}  // namespace

void DrawSpritePart(int kind, int x, int y, int srcX, int srcY, int w, int h, int alpha,
                    int image, int mirror) {
    if (IsPartSkipped(x, y, w, h, alpha)) return;
    const int transparent = ApplySpriteKind(kind, alpha);
    DrawImageRegion(x, y, srcX, srcY, w, h, image, transparent, mirror == 1 ? 1 : 0);
}

void DrawSpritePartRotated(int kind, int x, int y, int srcX, int srcY, int w, int h, int alpha,
                           int image, int mirror, int angle, double scale) {
    if (IsPartSkipped(x, y, w, h, alpha)) return;
    const int transparent = ApplySpriteKind(kind, alpha);
    // The kit turns about a centre, so x, y stays the top left of the unturned cell: x = 100 with
    // w = 33 turns about 116.
    DrawImagePartRotated(x + w / 2, y + h / 2, scale, TurnInRadians(angle, mirror), srcX, srcY, w, h, image,
                         transparent, mirror == 1 ? 1 : 0);
}

void DrawSpritePartStretched(int kind, int x, int y, int srcX, int srcY, int w, int h, int alpha,
                             int image, int flip, int dstW, int dstH, int centred) {
    // The skip test uses the cell's own size at x, y, before stretching and centring move it.
    if (IsPartSkipped(x, y, w, h, alpha)) return;
    const int transparent = ApplySpriteKind(kind, alpha);
    int x1, y1, x2, y2;
    StretchedCorners(x, y, w, h, flip, dstW, dstH, centred, &x1, &y1, &x2, &y2);
    DrawImagePartStretched(x1, y1, x2, y2, srcX, srcY, w, h, image, transparent);
}

void DrawSpriteRotated(int kind, int x, int y, int alpha, int image, int mirror, int angle,
                       double scale) {
    // This routine and DrawSpriteStretched have no quit, alpha or screen test. The image's size
    // gives the centre of the turn.
    const int transparent = ApplySpriteKind(kind, alpha);
    int w = 0, h = 0;
    GetImageSize(image, &w, &h);
    DrawImageRotated(x + w / 2, y + h / 2, scale, TurnInRadians(angle, mirror), image, transparent,
                     mirror == 1 ? 1 : 0);
}

void DrawSpriteStretched(int kind, int x, int y, int alpha, int image, int flip, int dstW,
                         int dstH, int centred) {
    const int transparent = ApplySpriteKind(kind, alpha);
    int w = 0, h = 0;
    GetImageSize(image, &w, &h);
    DrawStretchedPicture(x, y, w, h, image, transparent, flip, dstW, dstH, centred);
}

void DrawBlendBox(int x, int y, int w, int h, int colour, int outline, int blendMode, int alpha) {
    if (alpha > 255) alpha = 255;
    // Mode 4 has always meant a translucent box; alpha blending is what
    // gives it.
    if (blendMode == 4) blendMode = kBlendAlpha;
    // Modes from kBlendAlpha to kBlendSub take the caller's alpha. Any other mode draws the box
    // opaque, so the previous routine's mode never carries over.
    if (blendMode >= kBlendAlpha && blendMode <= kBlendSub) {
        SetBlendMode(blendMode, alpha);
    } else {
        SetBlendMode(kBlendNone, 255);
    }
    DrawRectangle(x, y, x + w, y + h, colour, outline == 0 ? 1 : 0);
}

void DrawWindowFrame(int x, int y, int w, int h, int alpha) {
    (void)alpha;  // windows are always drawn solid
    // Order matters: the shadow comes first, so the window covers all of it but its offset edge,
    // then the stretched background, then the four border strips on top. A 170 by 170 window at
    // 10, 10 casts its shadow over 14..184 and has a top border over 10..14.
    SetBlendMode(kBlendNone, 255);
    DrawRectangle(x + kShadowOffset, y + kShadowOffset, x + kShadowOffset + w,
                  y + kShadowOffset + h, MakeScreenColor(0, 0, 0), 1);
    DrawImageStretched(x, y, x + w, y + h, windowBackgroundPicture, 0);
    const int t = kBorderThickness;
    DrawImageStretched(x, y, x + w, y + t, windowBorderPicture, 0);
    DrawImageStretched(x, y + h - t, x + w, y + h, windowBorderPicture, 0);
    DrawImageStretched(x, y, x + t, y + h, windowBorderPicture, 0);
    DrawImageStretched(x + w - t, y, x + w, y + h, windowBorderPicture, 0);
}

void SetDrawTintPreset(int code) {
    // Codes outside 0..70 leave the current tint as it was.
    if (code < 0 || code >= kTintPresetCount) return;
    const TintPreset& p = kTintTable.presets[code];
    SetDrawTint(p.r, p.g, p.b);
}
