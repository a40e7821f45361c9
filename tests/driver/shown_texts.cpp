/*
 * Looks up the texts the headless kit drew, by place, content or colour, and plays scenes with
 * RETURN held while a callback inspects each presented frame. LastFrame takes a copy that Find,
 * TextAt and ColourAt search, while DrawnAt, DrawnTextAt, DrawnAnywhere, UnderlineIsWhite and
 * TextsDrawnOverEachOther read the kit's list directly. RunReturningThrough installs the frame
 * hook that ShowsTextWhile and WatchSpokenLines build on.
 */
#include "tests/driver/shown_texts.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "kit/kit.h"
#include "talk/scene_layer.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "world/scene_object.h"

namespace testing_support {

Shown LastFrame() {
    Shown shown;
    for (int i = 0; i < HeadlessTextCount(); ++i) shown.push_back(*HeadlessText(i));
    return shown;
}

// Scans in draw order, so when two texts share a top left the first drawn is returned; the pointer
// points into shown and lives only as long as it does.
const DrawnText* Find(const Shown& shown, int x, int y) {
    for (const DrawnText& t : shown) {
        if (t.x == x && t.y == y) return &t;
    }
    return nullptr;
}

std::string TextAt(const Shown& shown, int x, int y) {
    const DrawnText* t = Find(shown, x, y);
    return t != nullptr ? ToUtf8(t->text) : "(nothing)";
}

int ColourAt(const Shown& shown, int x, int y) {
    const DrawnText* t = Find(shown, x, y);
    return t != nullptr ? t->colour : -1;
}

std::string U(const char* shiftJis) { return ToUtf8(shiftJis); }

const DrawnText* DrawnAt(int x, int y) {
    for (int i = 0; i < HeadlessTextCount(); ++i) {
        const DrawnText* t = HeadlessText(i);
        if (t->x == x && t->y == y) return t;
    }
    return nullptr;
}

const DrawnText* DrawnTextAt(const char* text, int x, int y) {
    for (int i = 0; i < HeadlessTextCount(); ++i) {
        const DrawnText* t = HeadlessText(i);
        if (t->x == x && t->y == y && std::strcmp(t->text, text) == 0) return t;
    }
    return nullptr;
}

// Checks the text's bottom pixel row at its first and last column: a label at y 40, height 16 and
// width 30 is checked at (x, 55) and (x + 29, 55).
bool UnderlineIsWhite(const char* label, int x, int y) {
    const DrawnText* t = DrawnTextAt(label, x, y);
    if (t == nullptr) return false;
    const int bottom = t->y + t->height - 1;
    return HeadlessScreenPixel(t->x, bottom) == 0xFFFFFFu && HeadlessScreenPixel(t->x + t->width - 1, bottom) == 0xFFFFFFu;
}

bool DrawnAnywhere(const char* text) {
    for (int i = 0; i < HeadlessTextCount(); ++i)
        if (std::strcmp(HeadlessText(i)->text, text) == 0) return true;
    return false;
}

// Checks each pair once, earlier against later, and returns the first crossing pair found. Edges
// that only touch do not count: under at x 10, width 20 (columns 10 to 29) and over at x 30 fail
// 30 < 30, while over at x 25 crosses.
std::string TextsDrawnOverEachOther(int r, int g, int b) {
    const int colour = MakeScreenColor(r, g, b);
    const int count = HeadlessTextCount();
    for (int i = 0; i < count; ++i) {
        const DrawnText* under = HeadlessText(i);
        if (under->colour != colour) continue;
        for (int j = i + 1; j < count; ++j) {
            const DrawnText* over = HeadlessText(j);
            if (over->colour != colour) continue;
            const bool acrossX = under->x < over->x + over->width && over->x < under->x + under->width;
            const bool acrossY = under->y < over->y + over->height && over->y < under->y + under->height;
            if (!acrossX || !acrossY) continue;
            return ToUtf8(over->text) + " at (" + std::to_string(over->x) + ", " + std::to_string(over->y) +
                   ") over " + ToUtf8(under->text) + " at (" + std::to_string(under->x) + ", " +
                   std::to_string(under->y) + ")";
        }
    }
    return "";
}

namespace {

// Adapts the kit's plain function pointer hook: the context pointer is the std::function handed to
// RunReturningThrough.
void RunFrameWatch(void* eachFrame) { (*static_cast<const std::function<void()>*>(eachFrame))(); }

}  // namespace

void RunReturningThrough(const std::function<void()>& body, const std::function<void()>& eachFrame) {
    // The hook is set before RETURN goes down and removed after it is released, so every frame
    // body presents is watched; eachFrame is only borrowed and stays alive because the caller
    // holds it for the whole call.
    HeadlessSetFrameHook(RunFrameWatch, const_cast<std::function<void()>*>(&eachFrame));
    HeadlessSetKey(kReturnScan, 1);
    body();
    HeadlessSetKey(kReturnScan, 0);
    HeadlessSetFrameHook(nullptr, nullptr);
}

bool ShowsTextWhile(const char* part, const std::function<void()>& body) {
    bool shown = false;
    RunReturningThrough(body, [part, &shown] {
        // Once a match is found the loop condition stops every later frame's scan.
        for (int i = 0; i < HeadlessTextCount() && !shown; ++i) shown = std::strstr(HeadlessText(i)->text, part) != nullptr;
    });
    return shown;
}

SpokenLines WatchSpokenLines(const std::function<void()>& scene) {
    SpokenLines lines;
    RunReturningThrough(scene, [&lines] {
        // The bubbles' ink.
        if (lines.over.empty()) lines.over = TextsDrawnOverEachOther(50, 50, 50);
        // Walks the whole pool, not only the scene layer, so any slot holding a speech bubble adds
        // its situation; duplicates collapse in the set.
        for (const SceneObject& o : sceneObjects) {
            if (o.kind == SceneObjectKind::speechBubble) lines.said.insert(o.param);
        }
    });
    return lines;
}

void ExpectTexts(const std::vector<Placed>& texts, int r, int g, int b, const std::string& where) {
    for (const Placed& p : texts) {
        const DrawnText* t = DrawnTextAt(p.text.c_str(), p.x, p.y);
        // ASSERT_NE leaves this function on the first missing text, so the texts after it go
        // unchecked; the colour check is a plain EXPECT and lets the loop go on.
        ASSERT_NE(t, nullptr) << where << ": \"" << ToUtf8(p.text) << "\" at (" << p.x << ", " << p.y
                              << ")" << DescribeShownTexts();
        EXPECT_EQ(t->colour, MakeScreenColor(r, g, b)) << where << ": " << ToUtf8(p.text);
    }
}

}  // namespace testing_support
