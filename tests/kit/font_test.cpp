// Texts here are Shift-JIS at run time: this file is compiled with the game's
// character set.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/kit_internal.h"

namespace {

// The fonts start once before the suite's first test and shut down after its last, so every test
// here measures with the same started fonts.
class KitFontMeasure : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(kit::FontsStart()); }
    static void TearDownTestSuite() { kit::FontsShutDown(); }
};

// A full-width character advances by the font's size, so two kanji at size 14 measure 28. ASCII
// and half-width kana must measure more than 0 and less than 14, and the empty string measures 0.
TEST_F(KitFontMeasure, FullWidthKanaFillsItsSizeAndAsciiIsNarrower) {
    const int font = CreateFontToHandle(nullptr, 14, 0);
    ASSERT_GE(font, 1);
    EXPECT_EQ(MeasureStringWidth("あ", -1, font), 14);
    EXPECT_EQ(MeasureStringWidth("漢字", -1, font), 28);
    const int ascii = MeasureStringWidth("A", -1, font);
    EXPECT_GT(ascii, 0);
    EXPECT_LT(ascii, 14);
    const int halfKana = MeasureStringWidth("ｱ", -1, font);
    EXPECT_GT(halfKana, 0);
    EXPECT_LT(halfKana, 14);
    EXPECT_EQ(MeasureStringWidth("", -1, font), 0);
}

TEST_F(KitFontMeasure, CountsOnlyWholeCharactersOfThePrefix) {
    const int font = CreateFontToHandle(nullptr, 16, 0);
    ASSERT_GE(font, 1);
    const int a = MeasureStringWidth("A", -1, font);
    const int kana = MeasureStringWidth("あ", -1, font);
    const int b = MeasureStringWidth("B", -1, font);
    const char* text = "AあB";
    struct Case {
        int length;
        int expected;
    };
    // The length counts bytes of "AあB": A is byte 0, あ takes bytes 1 and 2, and B is byte 3.
    // Length 2 stops inside あ and adds nothing for it, while length 3 completes it. Lengths past
    // the 4 bytes, and -1, measure the whole text.
    const Case cases[] = {
        {0, 0}, {1, a}, {2, a}, {3, a + kana}, {4, a + kana + b}, {100, a + kana + b}, {-1, a + kana + b},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeasureStringWidth(text, c.length, font), c.expected) << "length " << c.length;
    }
}

// The three names given here (null, empty and a face name) all yield the same handle for the same
// size. Weights 0, 3 and 5 share the normal handle, 7 and 9 share a bold one, another size gets
// its own handle, and size 0 is refused with -1.
TEST_F(KitFontMeasure, SameSizeAndWeightShareAHandle) {
    const int normal = CreateFontToHandle(nullptr, 14, 0);
    ASSERT_GE(normal, 1);
    EXPECT_EQ(CreateFontToHandle("", 14, 3), normal);
    EXPECT_EQ(CreateFontToHandle("ＭＳ ゴシック", 14, 5), normal);
    const int bold = CreateFontToHandle(nullptr, 14, 7);
    EXPECT_GE(bold, 1);
    EXPECT_NE(bold, normal);
    EXPECT_EQ(CreateFontToHandle(nullptr, 14, 9), bold);
    const int larger = CreateFontToHandle(nullptr, 20, 0);
    EXPECT_GE(larger, 1);
    EXPECT_NE(larger, normal);
    // The cell height reported equals the size the handle was made with.
    EXPECT_EQ(kit::FontCellHeight(normal), 14);
    EXPECT_EQ(kit::FontCellHeight(larger), 20);
    EXPECT_EQ(CreateFontToHandle(nullptr, 0, 0), -1);
}

// Handle 0, a negative handle and one far past those made here all answer -1 for both width and
// height.
TEST_F(KitFontMeasure, BadHandlesMeasureNothing) {
    for (int handle : {0, -1, 999}) {
        EXPECT_EQ(MeasureStringWidth("A", -1, handle), -1) << handle;
        EXPECT_EQ(kit::FontCellHeight(handle), -1) << handle;
    }
}

// Each text lives in a buffer of exactly its bytes, so a read past the end
// is caught by the sanitizer build.
TEST_F(KitFontMeasure, BrokenShiftJisStaysInsideItsBytes) {
    const int font = CreateFontToHandle(nullptr, 14, 0);
    ASSERT_GE(font, 1);
    const int a = MeasureStringWidth("A", -1, font);
    // The width of this two-byte text stands as the replacement width that the third case below
    // adds for an invalid pair.
    const int replacement = MeasureStringWidth("\x85\x40", -1, font);
    struct Case {
        const char* bytes;
        int size;
        int length;
        int expected;
    };
    // Size is the number of bytes copied into the buffer. It counts the terminator only where the
    // length is -1, so a measure that ran past the last byte would read outside the allocation.
    const Case cases[] = {
        {"A\x82", 2, 2, a},        // lead byte cut off by the length
        {"A\x82", 3, -1, a},       // lead byte before the terminator
        {"\x82\x0A" "A", 4, -1, replacement + a},  // lead byte before a byte that cannot follow it
    };
    for (const Case& c : cases) {
        // A fresh allocation of exactly size bytes, so the literal's own trailing bytes cannot
        // hide a read past the end.
        std::unique_ptr<char[]> bytes(new char[c.size]);
        std::memcpy(bytes.get(), c.bytes, c.size);
        EXPECT_EQ(MeasureStringWidth(bytes.get(), c.length, font), c.expected) << c.size;
    }
    // The replacement must have a width of its own, or the third case could not show that it was
    // counted.
    EXPECT_GT(replacement, 0);
}

// This fixture starts the fonts with the font path taken from the environment. TearDown clears the
// variable and shuts the fonts down, so a start made with a bad path does not carry into later
// tests.
class KitFontStart : public testing::Test {
protected:
    void TearDown() override {
        unsetenv("TORVANE_FONT_FILE");
        kit::FontsShutDown();
    }
};

TEST_F(KitFontStart, MissingFontFileFailsWithOneLine) {
    // Shutting down first makes FontsStart really start again rather than find fonts already
    // running.
    kit::FontsShutDown();
    setenv("TORVANE_FONT_FILE", "/nonexistent/font.ttf", 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(kit::FontsStart());
    const std::string message = testing::internal::GetCapturedStderr();
    // The failure message must be a single line starting with "torvane: ". rfind at 0 tests the
    // prefix, and the first newline must be the last character.
    EXPECT_EQ(message.rfind("torvane: ", 0), 0u) << message;
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    // While the start has failed, no font handle can be made.
    EXPECT_EQ(CreateFontToHandle(nullptr, 14, 0), -1);
    unsetenv("TORVANE_FONT_FILE");
    // Once the variable is cleared, the start succeeds and fonts can be made again.
    EXPECT_TRUE(kit::FontsStart());
    EXPECT_GE(CreateFontToHandle(nullptr, 14, 0), 1);
}

// This fixture draws text on the headless back end and reads the ink back from its 640 x 480
// screen.
class KitFontDraw : public testing::Test {
protected:
    void SetUp() override {
        SetKitBackend(kKitBackendHeadless);
        ASSERT_EQ(StartKit(), 0);
        // The ink is read from the screen: an earlier test may have left the
        // drawing switched off.
        HeadlessSetRasterizing(1);
        // The screen is cleared to black, so any non-zero pixel found later is ink from the test.
        DrawRectangle(0, 0, 640, 480, MakeScreenColor(0, 0, 0), 1);
    }
    void TearDown() override {
        // Rasterising is switched back on, in case the test turned it off, before the kit shuts
        // down.
        HeadlessSetRasterizing(1);
        ShutDownKit();
    }

    struct Ink {
        int pixels = 0;
        int x1 = 640, y1 = 480, x2 = 0, y2 = 0;  // bounding box, x2 and y2 exclusive
        int sum = 0;                             // total red
        // onlyRed stays true while every ink pixel has zero green and blue. fullRed turns true
        // once any pixel reaches pure 255 red.
        bool onlyRed = true;
        bool fullRed = false;
    };
    static Ink InkOnScreen() {
        Ink ink;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                // The top byte is masked off, so only red, green and blue decide whether a pixel
                // counts as ink.
                const uint32_t pixel = HeadlessScreenPixel(x, y) & 0xFFFFFF;
                if (pixel == 0) continue;
                ++ink.pixels;
                ink.x1 = std::min(ink.x1, x);
                ink.y1 = std::min(ink.y1, y);
                ink.x2 = std::max(ink.x2, x + 1);
                ink.y2 = std::max(ink.y2, y + 1);
                // The red bytes add up to an amount of ink, which the bold test compares between
                // weights.
                ink.sum += pixel >> 16;
                ink.onlyRed = ink.onlyRed && (pixel & 0xFFFF) == 0;
                ink.fullRed = ink.fullRed || pixel == 0xFF0000;
            }
        }
        return ink;
    }
};

// Size-14 text at (100, 50) must keep its ink inside the measured width and the 14-row cell, and
// the kanji must span at least 12 of those rows.
TEST_F(KitFontDraw, InkStaysInsideTheCellAndFillsItsHeight) {
    const int font = CreateFontToHandle(nullptr, 14, 0);
    ASSERT_GE(font, 1);
    const int width = MeasureStringWidth("漢字g", -1, font);
    ASSERT_EQ(DrawStringWithFont(100, 50, "漢字g", MakeScreenColor(255, 0, 0), font), 0);
    const Ink ink = InkOnScreen();
    ASSERT_GT(ink.pixels, 0);
    EXPECT_GE(ink.x1, 100);
    EXPECT_GE(ink.y1, 50);
    EXPECT_LE(ink.x2, 100 + width);
    EXPECT_LE(ink.y2, 50 + 14);
    EXPECT_GE(ink.y2 - ink.y1, 12) << "the kanji should span nearly the whole cell";
    // Edge pixels are blended against black, so they may be darker red but never gain green or
    // blue. At least one pixel must be fully covered.
    EXPECT_TRUE(ink.onlyRed);
    EXPECT_TRUE(ink.fullRed);
}

// Bold (weight 8) keeps the same advance as normal but must lay more than a tenth more red. For
// example, a normal sum of 10000 needs a bold sum above 11000, with integer division in normalInk
// * 11 / 10.
TEST_F(KitFontDraw, BoldLaysMoreInkOnTheSameAdvance) {
    const int normal = CreateFontToHandle(nullptr, 24, 0);
    const int bold = CreateFontToHandle(nullptr, 24, 8);
    ASSERT_GE(normal, 1);
    ASSERT_GE(bold, 1);
    EXPECT_EQ(MeasureStringWidth("国", -1, bold), MeasureStringWidth("国", -1, normal));
    DrawStringWithFont(10, 10, "国", MakeScreenColor(255, 0, 0), normal);
    const int normalInk = InkOnScreen().sum;
    // The screen is cleared between the two draws, so each sum counts one glyph.
    DrawRectangle(0, 0, 640, 480, MakeScreenColor(0, 0, 0), 1);
    DrawStringWithFont(10, 10, "国", MakeScreenColor(255, 0, 0), bold);
    EXPECT_GT(InkOnScreen().sum, normalInk * 11 / 10);
}

// With rasterising off, a valid draw still returns 0 and is recorded as pending text. Draws with
// handles -1 and 0 fail and are not recorded, and the screen stays black.
TEST_F(KitFontDraw, RecordsEveryValidTextEvenWithoutRasterising) {
    const int font = CreateFontToHandle(nullptr, 14, 0);
    ASSERT_GE(font, 1);
    HeadlessSetRasterizing(0);
    EXPECT_EQ(DrawStringWithFont(20, 30, "城下町", MakeScreenColor(255, 0, 0), font), 0);
    EXPECT_EQ(DrawStringWithFont(20, 50, "none", MakeScreenColor(255, 0, 0), -1), -1);
    EXPECT_EQ(DrawStringWithFont(20, 50, "none", MakeScreenColor(255, 0, 0), 0), -1);
    EXPECT_EQ(HeadlessPendingTextCount(), 1);
    EXPECT_EQ(InkOnScreen().pixels, 0);
    // Presenting comes before the lookup, after which the record holds the draw's position, size,
    // colour and font.
    PresentScreen();
    const DrawnText* drawn = HeadlessFindText("城下町");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->x, 20);
    EXPECT_EQ(drawn->y, 30);
    // Three full-width characters at size 14 give a width of 3 * 14 = 42 and a height of 14.
    EXPECT_EQ(drawn->width, 42);
    EXPECT_EQ(drawn->height, 14);
    EXPECT_EQ(drawn->colour, MakeScreenColor(255, 0, 0));
    EXPECT_EQ(drawn->font, font);
}

// A two-byte pair is followed by a lone lead byte right before the terminator. The draw must
// return 0 and still lay ink.
TEST_F(KitFontDraw, BrokenShiftJisAtTheEndDrawsSafely) {
    const int font = CreateFontToHandle(nullptr, 14, 0);
    ASSERT_GE(font, 1);
    // A heap buffer of exactly four bytes, so any read past the terminator falls outside the
    // allocation.
    std::unique_ptr<char[]> bytes(new char[4]{'\x82', '\xA0', '\x82', '\0'});
    EXPECT_EQ(DrawStringWithFont(0, 0, bytes.get(), MakeScreenColor(255, 0, 0), font), 0);
    EXPECT_GT(InkOnScreen().pixels, 0);
}

}  // namespace
