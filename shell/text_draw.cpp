/*
 * Draws plain text, numbers, spoken lines laid out with markup, and clickable text buttons, each
 * call first setting the blend mode it needs. Numbers are formatted into a small decimal buffer
 * and then drawn through the same text paths. Buttons judge hover from the pointer position
 * uiState kept at the last poll, so hover reflects the pointer as of that poll.
 */
#include <cstdio>

#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/ui_state.h"

char textLine[kTextLineSize];
char fileName[kFileNameSize];

namespace {

// A button stays clickable even when its label is empty or a single narrow
// character.
const int kMinButtonWidth = 10;
const int kHoverBoxAlpha = 200;

// Room for the decimal form of any int with its sign and zero.
const int kNumberTextSize = 16;

void FormatNumber(char (&out)[kNumberTextSize], int value) {
    std::snprintf(out, sizeof out, "%d", value);
}

// The box is half-open: with x = 10 and w = 10 the pointer counts on 10 through 19 but not on 20.
bool IsPointerOn(int x, int y, int w, int h) {
    return uiState.pointerX >= x && uiState.pointerX < x + w && uiState.pointerY >= y &&
           uiState.pointerY < y + h;
}

}  // namespace

// Width of one full-width character in the font; it is the height of a button and both the column
// step and the line step of markup text.
int GetFontCell(int font) { return MeasureStringWidth("あ", -1, font); }

void DrawTextAt(int x, int y, const char* text, int r, int g, int b, int font) {
    SetBlendMode(kBlendNone, 255);
    DrawStringWithFont(x, y, text, MakeScreenColor(r, g, b), font);
}

void DrawNumber(int x, int y, int value, int r, int g, int b, int font) {
    char digits[kNumberTextSize];
    FormatNumber(digits, value);
    DrawTextAt(x, y, digits, r, g, b, font);
}

void DrawMarkupText(int x, int y, const char* text, int r, int g, int b, int font) {
    if (text == nullptr) return;
    SetBlendMode(kBlendNone, 255);
    const int cell = GetFontCell(font);
    const int colour = MakeScreenColor(r, g, b);
    int penX = x;
    int penY = y;
    // Two bytes and a zero, so each draw puts one double-byte character, or one or two single
    // bytes, in its own cell.
    char unit[3] = {0, 0, 0};
    // Spoken lines are laid out on a fixed grid of full-width cells; a text
    // that lost its "/@" still ends at its zero or after 320 units, so a
    // short buffer is never read past its end.
    for (int i = 0; i < kMarkupMaxBytes; i += 2) {
        const char first = text[i];
        if (first == '\0') break;
        const char second = text[i + 1];
        if (first == '/' && second == '@') break;
        // "@n" draws nothing: the pen goes back to the left edge x and down one cell.
        if (first == '@' && second == 'n') {
            penX = x;
            penY += cell;
            continue;
        }
        unit[0] = first;
        unit[1] = second;
        DrawStringWithFont(penX, penY, unit, colour, font);
        penX += cell;
        // A zero in the second byte means the text ended after an odd byte, and stopping here
        // keeps the next pair from being read.
        if (second == '\0') break;
    }
}

// Returns 1 while the pointer is on the box; a hovered button gets a translucent blue box and a
// white label, and the underline on the box's last row takes the final colour.
int DrawTextButton(int x, int y, const char* label, int r, int g, int b, int font) {
    SetBlendMode(kBlendNone, 255);
    int w = MeasureStringWidth(label, -1, font);
    if (w < kMinButtonWidth) w = kMinButtonWidth;
    const int h = GetFontCell(font);
    const int hovered = IsPointerOn(x, y, w, h) ? 1 : 0;
    if (hovered) {
        SetBlendMode(kBlendAlpha, kHoverBoxAlpha);
        DrawRectangle(x, y, x + w, y + h, MakeScreenColor(0, 0, 200), 1);
        SetBlendMode(kBlendNone, 255);
        r = 255;
        g = 255;
        b = 255;
    }
    const int colour = MakeScreenColor(r, g, b);
    DrawStringWithFont(x, y, label, colour, font);
    DrawLineSegment(x, y + h - 1, x + w, y + h - 1, colour, 1);
    return hovered;
}

int DrawNumberButton(int x, int y, int value, int r, int g, int b, int font) {
    char digits[kNumberTextSize];
    FormatNumber(digits, value);
    return DrawTextButton(x, y, digits, r, g, b, font);
}

// The shadow goes one pixel right and down in dark grey with a subtractive blend; the text then
// uses alpha for kind 4, additive for kind 5 and subtractive otherwise, with alpha capped at 255
// but not raised from below.
void DrawTextWithShadowBlend(int x, int y, const char* text, int r, int g, int b, int font,
                             int blendKind, int alpha) {
    if (alpha > 255) alpha = 255;
    SetBlendMode(kBlendSub, alpha);
    DrawStringWithFont(x + 1, y + 1, text, MakeScreenColor(55, 55, 55), font);
    int mode = kBlendSub;
    if (blendKind == 4) mode = kBlendAlpha;
    if (blendKind == 5) mode = kBlendAdd;
    SetBlendMode(mode, alpha);
    DrawStringWithFont(x, y, text, MakeScreenColor(r, g, b), font);
}

void SetWindowTitleText(const char* text) { SetMainWindowTitle(text); }
