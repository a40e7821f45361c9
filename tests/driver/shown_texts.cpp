#include "tests/driver/shown_texts.h"

#include <cstring>

#include <gtest/gtest.h>

#include "kit/kit.h"
#include "tests/driver/driver.h"

namespace testing_support {

Shown LastFrame() {
    Shown shown;
    for (int i = 0; i < HeadlessTextCount(); ++i) shown.push_back(*HeadlessText(i));
    return shown;
}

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

void ExpectTexts(const std::vector<Placed>& texts, int r, int g, int b, const std::string& where) {
    for (const Placed& p : texts) {
        const DrawnText* t = DrawnTextAt(p.text.c_str(), p.x, p.y);
        ASSERT_NE(t, nullptr) << where << ": \"" << ToUtf8(p.text) << "\" at (" << p.x << ", " << p.y
                              << ")" << DescribeShownTexts();
        EXPECT_EQ(t->colour, MakeScreenColor(r, g, b)) << where << ": " << ToUtf8(p.text);
    }
}

}  // namespace testing_support
