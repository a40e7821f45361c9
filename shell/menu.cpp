/*
 * Draws menu items as text that can be hovered, runs a modal pop-up menu of up to eleven entries,
 * and searches names for a text. Both item routines share one label routine that reads the
 * pointer, the menu font and the menu colour from uiState. The pop-up redraws the scene and its
 * window every frame until a click or a closed window ends it.
 */
#include "shell/menu.h"

#include <cstdio>
#include <cstring>

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"

namespace {

// One slot per ShowPopupMenu argument; a choice is its slot number plus one.
const int kPopupEntries = 11;

// Only an active item can be hovered, and only an active item is underlined;
// inert items are plain captions in the menu colour.
int DrawMenuLabel(int x, int y, const char* label, int state) {
    SetBlendMode(kBlendNone, 255);
    int hovered = 0;
    int w = 0;
    int h = 0;
    // Only state 0 measures the label. Other states leave w and h at 0, so they get no hover test
    // and no underline. The hit box is at least 10 pixels wide.
    if (state == 0) {
        w = MeasureStringWidth(label, -1, uiState.menuFont);
        if (w < 10) w = 10;
        h = GetFontCell(uiState.menuFont);
        hovered = uiState.pointerX >= x && uiState.pointerX < x + w && uiState.pointerY >= y &&
                  uiState.pointerY < y + h;
    }
    int colour = uiState.menuColour;
    if (hovered) {
        DrawBlendBox(x, y, w, h, MakeScreenColor(0, 0, 200), 0, kBlendAlpha, 200);
        SetBlendMode(kBlendNone, 255);
        colour = MakeScreenColor(255, 255, 255);
    } else if (state != 0 && state != -1) {
        colour = MakeScreenColor(100, 100, 100);
    }
    DrawStringWithFont(x, y, label, colour, uiState.menuFont);
    if (state == 0) DrawLineSegment(x, y + h - 1, x + w, y + h - 1, uiState.menuColour);
    return hovered;
}

bool IsPresentEntry(const char* label) { return label != nullptr && std::strcmp(label, "0") != 0; }

}  // namespace

int DrawMenuItem(int x, int y, const char* label, int state) {
    return DrawMenuLabel(x, y, label, state);
}

int DrawMenuNumber(int x, int y, int value, int state) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    return DrawMenuLabel(x, y, digits, state);
}

int ShowPopupMenu(const char* label1, const char* label2, const char* label3, const char* label4,
                  const char* label5, const char* label6, const char* label7, const char* label8,
                  const char* label9, const char* label10, const char* label11) {
    const char* labels[kPopupEntries] = {label1, label2, label3, label4,  label5, label6,
                                         label7, label8, label9, label10, label11};
    int w = 50;
    int present = 0;
    // A "0" label is still measured for width, though it is neither counted nor drawn.
    for (const char* label : labels) {
        if (label == nullptr) continue;
        int labelWidth = MeasureStringWidth(label, -1, font14);
        if (labelWidth > w) w = labelWidth;
        if (IsPresentEntry(label)) ++present;
    }
    // 15 pixels of margin plus 20 per row: three entries give 75.
    int h = 15 + 20 * present;
    // Centred on the pointer, but kept on the screen.
    int x = uiState.pointerX - (w + 20) / 2;
    if (x < 0) x = 0;
    // The window is w + 20 wide, so this keeps its right edge at or left of 640.
    if (x > 620 - w) x = 620 - w;
    int y = uiState.pointerY - h / 2;
    if (y < 0) y = 0;
    if (y > 480 - h) y = 480 - h;

    while (true) {
        if (WaitForFrame(10) != 0) return 0;
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        DrawSceneBackground();
        DrawWindowFrame(x, y, w + 20, h, 255);
        int choice = 0;
        int row = 0;
        for (int i = 0; i < kPopupEntries; ++i) {
            // Rows close up over absent entries, but choice keeps the argument position: with
            // label1 absent, label2 is the first row and returns 2.
            if (!IsPresentEntry(labels[i])) continue;
            if (DrawTextButton(x + 10, y + 10 + 20 * row, labels[i], 55, 55, 55, font14)) {
                choice = i + 1;
            }
            ++row;
        }
        DrawMouseCursor();
        PresentScreen();
        // A left click away from every entry keeps the menu open.
        if (IsMouseButtonPressed(0, kPressEdge) && choice != 0) return choice;
        if (IsMouseButtonPressed(1, kPressEdge)) return 0;
    }
}

int ContainsText(const char* needle, const char* name) {
    if (needle == nullptr || name == nullptr) return 0;
    size_t length = std::strlen(needle);
    if (length == 0) return 0;
    // Names are searched in their first 16 bytes, on character boundaries of
    // double-byte names; nothing past the name's own end is compared.
    size_t nameLength = strnlen(name, 16);
    size_t offset = 0;
    // Offsets step by two, so a match at an odd byte is missed. A 4-byte needle in an 8-byte name
    // is tried at offsets 0, 2, 4 and 6; a needle of 14 or more bytes is tried only at 0.
    do {
        if (std::strncmp(name + offset, needle, length) == 0) return 1;
        offset += 2;
    } while (offset + length < 16 && offset < nameLength);
    return 0;
}
