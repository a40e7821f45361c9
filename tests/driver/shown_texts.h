// The texts of the last presented headless frame, for screen tests that look
// at what stands where:
//
//   const Shown shown = LastFrame();
//   EXPECT_EQ(TextAt(shown, 50, 30), U("鷲尾"));
//   EXPECT_EQ(ColourAt(shown, 50, 30), kInk);
//   ExpectTexts({{"清洲城", 15, 40}, {"躑躅城", 15, 60}}, 50, 50, 50, "names");
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "kit/headless.h"

namespace testing_support {

// A copy of the frame's texts: it stays as it was while later frames run.
typedef std::vector<DrawnText> Shown;
Shown LastFrame();

// The text drawn with its top left at (x, y), or nullptr.
const DrawnText* Find(const Shown& shown, int x, int y);
// The text at (x, y) in UTF-8, or "(nothing)".
std::string TextAt(const Shown& shown, int x, int y);
// The colour of the text at (x, y), or -1.
int ColourAt(const Shown& shown, int x, int y);
// Shift-JIS to UTF-8, short for assertions.
std::string U(const char* shiftJis);

// The same looks straight at the last presented frame, without a copy.
const DrawnText* DrawnAt(int x, int y);
// The text drawn at (x, y) with exactly this Shift-JIS content, or nullptr.
const DrawnText* DrawnTextAt(const char* text, int x, int y);
// Whether a text reading exactly this (Shift-JIS) is drawn anywhere in it.
bool DrawnAnywhere(const char* text);

// Whether the line under the label drawn at (x, y) is white at both its ends
// in the last presented frame (rasterising on). With the pointer resting on
// it, a text button turns its underline white with its text; a menu item
// keeps its underline in the menu's ink, and plain text has none.
bool UnderlineIsWhite(const char* label, int x, int y);

// Two texts of the colour (r, g, b) in the last presented frame whose cells
// cross, the later drawn over the earlier, told in UTF-8 with their places;
// empty when no such text lies over another.
std::string TextsDrawnOverEachOther(int r, int g, int b);

// Runs body, a call that plays a scene or a screen, with RETURN held down,
// so that every message and spoken line passes after one frame; eachFrame
// runs after every presented frame.
void RunReturningThrough(const std::function<void()>& body, const std::function<void()>& eachFrame);

// Runs body as RunReturningThrough does and tells whether any frame it
// presented drew a text holding part (Shift-JIS): a message that was shown.
bool ShowsTextWhile(const char* part, const std::function<void()>& body);

// The spoken lines a scene showed: the speech situations of its bubbles,
// and the first two of their texts that one frame drew over each other.
struct SpokenLines {
    std::set<int> said;
    std::string over;  // empty: no spoken text lay over another
};
SpokenLines WatchSpokenLines(const std::function<void()>& scene);

// A Shift-JIS text and where it is expected.
struct Placed {
    std::string text;
    int x, y;
};
// Expects each text at its place in the colour (r, g, b); where names the
// group in the failure message, which lists the frame's texts.
void ExpectTexts(const std::vector<Placed>& texts, int r, int g, int b, const std::string& where);

}  // namespace testing_support
