// The "label, value" lines of the strategy screen's panels and sheets: a
// table of lines drawn in two columns, labels in one and values in the next.
#pragma once

#include <cstdint>

// One "label, value" line of a panel.
struct PanelField {
    const char* label;
    int dy;            // below the panel's top
    int32_t value;     // shown as a number unless word is set
    const char* word;  // shown instead of the number; "" shows nothing
    const char* mask;  // shown instead while the panel hides its values; nullptr: always shown
};

// A word that may be missing (a name whose id lies outside its table) as a
// field's word: nothing is shown for it, never the field's number.
inline const char* PanelWord(const char* word) { return word != nullptr ? word : ""; }

// panel_fields_screen.cpp
// Each line at y + dy: the label at x + labelDx, the value at x + valueDx, in
// the panels' grey; with hidden, a field that has a mask shows the mask.
void DrawPanelFields(int x, int y, int labelDx, int valueDx, const PanelField* fields, int count,
                     bool hidden = false);
template <int N> void DrawPanelFields(int x, int y, int labelDx, int valueDx, const PanelField (&fields)[N],
                                      bool hidden = false) {
    DrawPanelFields(x, y, labelDx, valueDx, fields, N, hidden);
}
