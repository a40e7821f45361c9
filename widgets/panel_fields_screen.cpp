/*
 * Draws a table of panel lines. Each label goes in one column, and beside it the mask while
 * hidden, else the word, else the number.
 */
#include "widgets/panel_fields.h"

#include "shell/draw.h"
#include "shell/main_loop.h"

namespace {

const int kInk = 50;  // grey of every panel text

void Text(int x, int y, const char* text) {
    // Null and empty texts draw nothing, which is how a "" word blanks its value.
    if (text != nullptr && text[0] != '\0') DrawTextAt(x, y, text, kInk, kInk, kInk, font14);
}

}  // namespace

void DrawPanelFields(int x, int y, int labelDx, int valueDx, const PanelField* fields, int count,
                     bool hidden) {
    for (int i = 0; i < count; ++i) {
        const PanelField& f = fields[i];
        Text(x + labelDx, y + f.dy, f.label);
        if (hidden && f.mask != nullptr) {
            Text(x + valueDx, y + f.dy, f.mask);
        } else if (f.word != nullptr) {
            Text(x + valueDx, y + f.dy, f.word);
        } else {
            DrawNumber(x + valueDx, y + f.dy, f.value, kInk, kInk, kInk, font14);
        }
    }
}
