// The small drawing routines every screen draws through: texts, numbers,
// text buttons, mark-up texts, the text builders that put messages together,
// sprites cut from sheets, blend boxes, the standard window frame and the
// tint presets. All draw on the current draw target and set the kit's blend
// mode themselves.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/kit.h"
#include "kit/shift_jis.h"

// The screen every picture is drawn on.
const int kScreenWidth = 640;
const int kScreenHeight = 480;

const int kTextLineSize = 256;
const int kFileNameSize = 32;
// Mark-up texts are read in two-byte units, at most this many bytes when no
// "/@" ends them first.
const int kMarkupMaxBytes = 640;

extern char textLine[kTextLineSize];  // the shared message buffer
extern char fileName[kFileNameSize];  // the shared file-path buffer

// Blending and transparency of the sprite routines' first argument.
enum SpriteKind : int32_t {
    spritePlain = 0,          // 0 and 1: no blending
    spritePlain1 = 1,
    spriteTransparent = 2,    // no blending, black pixels not drawn
    spriteAlpha = 3,          // alpha blending by the alpha argument
    spriteAlphaTransparent = 4,
    spriteAdditive = 5,
    spriteSubtractive = 6,
};

// --- text_draw.cpp -----------------------------------------------------------
// x, y is the top left of the text; font a font handle.
void DrawTextAt(int x, int y, const char* text, int r, int g, int b, FontHandle font);
void DrawNumber(int x, int y, int value, int r, int g, int b, FontHandle font);
// "@n" starts a new line, "/@" ends; every other two-byte unit takes one cell
// (the width of "あ") whatever its real width.
void DrawMarkupText(int x, int y, const char* text, int r, int g, int b, FontHandle font);
// 1 while the pointer is on the label (hover box, white text); always underlined.
int DrawTextButton(int x, int y, const char* label, int r, int g, int b, FontHandle font);
int DrawNumberButton(int x, int y, int value, int r, int g, int b, FontHandle font);
// A grey shadow at +1, +1 drawn subtractively, then the text under blendKind
// (4 alpha, 5 additive, 6 subtractive).
void DrawTextWithShadowBlend(int x, int y, const char* text, int r, int g, int b, FontHandle font,
                             int blendKind, int alpha);
// The width of "あ" in the font: the cell of mark-up texts and button heights.
int GetFontCell(FontHandle font);
void SetWindowTitleText(const char* text);

// --- text_build.cpp ----------------------------------------------------------
// dst := a followed by b (or the decimal digits of n), built in a temporary
// of 32 (plain), 128 (Medium) or 256 (Long) bytes. Sources are read only up
// to their zero or the temporary's size; a result that does not fit is cut
// before the character that would not, and never written past dst's size.
// dst may be one of the sources.
void CopyTextInto(char* dst, size_t dstSize, const char* src);
void ConcatTextInto(char* dst, size_t dstSize, size_t tempSize, const char* a, const char* b);
void ConcatTextNumberInto(char* dst, size_t dstSize, size_t tempSize, const char* a, int n);

template <size_t N> void CopyText(char (&dst)[N], const char* src) { CopyTextInto(dst, N, src); }
template <size_t N> void ConcatText(char (&dst)[N], const char* a, const char* b) {
    ConcatTextInto(dst, N, 32, a, b);
}
template <size_t N> void ConcatTextMedium(char (&dst)[N], const char* a, const char* b) {
    ConcatTextInto(dst, N, 128, a, b);
}
template <size_t N> void ConcatTextLong(char (&dst)[N], const char* a, const char* b) {
    ConcatTextInto(dst, N, 256, a, b);
}
template <size_t N> void ConcatTextNumber(char (&dst)[N], const char* a, int n) {
    ConcatTextNumberInto(dst, N, 32, a, n);
}
template <size_t N> void ConcatTextNumberMedium(char (&dst)[N], const char* a, int n) {
    ConcatTextNumberInto(dst, N, 128, a, n);
}
template <size_t N> void ConcatTextNumberLong(char (&dst)[N], const char* a, int n) {
    ConcatTextNumberInto(dst, N, 256, a, n);
}

// --- sprite.cpp --------------------------------------------------------------
// image an image handle; (srcX, srcY, w, h) a rectangle of it; alpha 0..255
// (more counts as 255).
void DrawSpritePart(int kind, int x, int y, int srcX, int srcY, int w, int h, int alpha,
                    ImageHandle image, int mirror);
// Turned by angle degrees and scaled about the centre of its place.
void DrawSpritePartRotated(int kind, int x, int y, int srcX, int srcY, int w, int h, int alpha,
                           ImageHandle image, int mirror, int angle, double scale);
// Stretched to dstW x dstH; flip 0 none, 1 left-right, 2 upside down, 3 both;
// centred 1 keeps it centred on the unstretched place.
void DrawSpritePartStretched(int kind, int x, int y, int srcX, int srcY, int w, int h, int alpha,
                             ImageHandle image, int flip, int dstW, int dstH, int centred);
void DrawSpriteRotated(int kind, int x, int y, int alpha, ImageHandle image, int mirror, int angle,
                       double scale);
void DrawSpriteStretched(int kind, int x, int y, int alpha, ImageHandle image, int flip, int dstW,
                         int dstH, int centred);
// colour a packed screen colour; outline 0 filled, 1 frame.
void DrawBlendBox(int x, int y, int w, int h, int colour, int outline, int blendMode, int alpha);
// The standard window of every dialog, list and sheet.
void DrawWindowFrame(int x, int y, int w, int h, int alpha);
// The draw tint of later drawing from the 71 presets (0 none); callers reset
// it with 0. Codes above 70 change nothing.
void SetDrawTintPreset(int code);
