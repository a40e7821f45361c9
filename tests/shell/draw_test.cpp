// The drawing and text primitives every screen draws through, checked on the
// texts the headless kit records and on the back screen's pixels.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"

using testing_support::HeadlessGame;
using testing_support::ToUtf8;

namespace draw_test {

// Colours are packed as 0xRRGGBB. The tests pass them to DrawRectangle unchanged and compare
// HeadlessScreenPixel results against them, so both must use this layout; for example 0x323C46 is
// MakeScreenColor(50, 60, 70).
const uint32_t kGrey = 0x646464;  // (100, 100, 100), the backdrop of the blend cases
const uint32_t kRed = 0xC80000;   // (200, 0, 0)
const uint32_t kGreen = 0x00FF00;
const uint32_t kBlue = 0x0000FF;
const uint32_t kWhite = 0xFFFFFF;
const uint32_t kBlack = 0x000000;

// Sets the back screen as target and turns blending off at full alpha first, so the 640 x 480 fill
// is opaque whatever mode an earlier drawing left behind.
void FillScreen(uint32_t colour) {
    SetDrawTarget(kDrawTargetBackScreen);
    SetBlendMode(kBlendNone, 255);
    DrawRectangle(0, 0, 640, 480, static_cast<int>(colour), 1);
}

// A picture given pixel by pixel, row after row.
int MakePicture(int width, int height, const std::vector<uint32_t>& colours) {
    // A successful CreateBlankImage returns a positive handle; colours must hold width x height
    // entries, or the loop reads past the vector.
    const int picture = CreateBlankImage(width, height);
    EXPECT_GT(picture, 0);
    SetDrawTarget(picture);
    SetBlendMode(kBlendNone, 255);
    // Each pixel is drawn as a 1 x 1 rectangle; index i maps to column i % width and row i /
    // width, so in a 2-wide picture i = 5 is column 1, row 2. The target is set back to the back
    // screen afterwards so later drawing reaches the screen.
    for (int i = 0; i < width * height; ++i)
        DrawRectangle(i % width, i / width, i % width + 1, i / width + 1, static_cast<int>(colours[i]), 1);
    SetDrawTarget(kDrawTargetBackScreen);
    return picture;
}

int MakeFilledPicture(int width, int height, uint32_t colour) {
    return MakePicture(width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), colour));
}

// Blends round to the nearest step; a channel may be one off.
testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
    // Compares the blue, green and red bytes (shifts 0, 8, 16) one by one and ignores any bits
    // above them. Against 0x00009D, 0x00009C passes and 0x00009F fails.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 1)
            return testing::AssertionFailure() << std::hex << "pixel 0x" << actual << ", expected 0x" << expected;
    }
    return testing::AssertionSuccess();
}

// The texts drawn since the last present, as one frame.
std::vector<DrawnText> PresentAndCollect() {
    PresentScreen();
    return testing_support::LastFrame();
}

TEST(ShellDrawText, TextsAndNumbersAreRecordedAtTheirPlaceAndColour) {
    HeadlessGame game;
    // A stale translucent mode from an earlier drawing must not hide the text.
    SetBlendMode(kBlendAlpha, 0);
    // Drawn under the alpha-0 blend mode set just above; the pixel count below shows whether the
    // routine ignored that mode.
    DrawTextAt(40, 50, "兵糧", 55, 55, 55, font14);
    DrawNumber(40, 70, -1234, 200, 0, 0, font14);
    // INT_MIN has no positive counterpart, so it must be printed without negating: 11 characters
    // with the sign.
    DrawNumber(40, 90, INT_MIN, 0, 0, 0, font14);
    const std::vector<DrawnText> texts = PresentAndCollect();
    // The texts are recorded in drawing order, one per call.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_STREQ(texts[0].text, "兵糧") << ToUtf8(texts[0].text);
    EXPECT_EQ(texts[0].x, 40);
    EXPECT_EQ(texts[0].y, 50);
    EXPECT_EQ(texts[0].colour, MakeScreenColor(55, 55, 55));
    EXPECT_STREQ(texts[1].text, "-1234");
    EXPECT_EQ(texts[1].colour, MakeScreenColor(200, 0, 0));
    EXPECT_STREQ(texts[2].text, "-2147483648");

    // Counts non-black pixels inside the first text's recorded box. The fresh headless screen is
    // black, so any lit pixel means the text really reached the screen.
    int lit = 0;
    for (int y = 50; y < 50 + texts[0].height; ++y)
        for (int x = 40; x < 40 + texts[0].width; ++x) lit += HeadlessScreenPixel(x, y) != kBlack;
    EXPECT_GT(lit, 0) << "the text was drawn under the stale blend mode";
}

TEST(ShellDrawMarkup, UnitsFallOnAGridOfFullWidthCellsAndLinesBreakAtAtN) {
    HeadlessGame game;
    // Markup units are placed in steps of the font's cell, not their measured width.
    const int cell = GetFontCell(font14);
    ASSERT_GT(cell, 0);
    EXPECT_EQ(cell, MeasureStringWidth("あ", -1, font14));
    // "ab" is two single-byte characters and fills one cell as a single unit. "@n" sends the next
    // unit to column 0 of the next row. "/@" stops reading, so "残り" is never drawn.
    DrawMarkupText(100, 200, "城をab@n落とす/@残り", 50, 50, 50, font14);
    const std::vector<DrawnText> texts = PresentAndCollect();
    struct Unit {
        const char* text;
        int column, row;
    };
    const Unit expected[] = {{"城", 0, 0}, {"を", 1, 0}, {"ab", 2, 0}, {"落", 0, 1}, {"と", 1, 1}, {"す", 2, 1}};
    ASSERT_EQ(texts.size(), std::size(expected));
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_STREQ(texts[i].text, expected[i].text) << i << ": " << ToUtf8(texts[i].text);
        // For example "す" is unit 2 of row 1, so it lands at (100 + 2 x cell, 200 + cell).
        EXPECT_EQ(texts[i].x, 100 + expected[i].column * cell) << i;
        EXPECT_EQ(texts[i].y, 200 + expected[i].row * cell) << i;
        EXPECT_EQ(texts[i].colour, MakeScreenColor(50, 50, 50)) << i;
    }
}

TEST(ShellDrawMarkup, ReadingStopsAtTheEndMarkTheZeroOrAfter640Bytes) {
    struct Case {
        const char* name;
        std::string bytes;  // held in a heap block of exactly this size: no byte after it exists
        std::vector<std::string> units;
    };
    std::string endless;
    for (int i = 0; i < 350; ++i) endless += "ab";
    const std::string exactly640 = endless.substr(0, 640);
    // Units are read two bytes at a time, and "@n" breaks only when it starts a unit: in "x@ny/@"
    // the pairs are "x@" and "ny". A zero on a unit's first byte ends the text; a zero on its
    // second byte leaves a one-byte last unit. The 700-byte and 640-byte texts both stop after 320
    // two-byte units, i.e. 640 bytes.
    const Case cases[] = {
        {"odd @n is two characters", std::string("x@ny/@", 7), {"x@", "ny"}},
        {"zero on a unit's first byte", std::string("ab\0cd", 5), {"ab"}},
        {"zero on a unit's second byte", std::string("abc", 4), {"ab", "c"}},
        {"no end mark, zero far beyond", endless + std::string(1, '\0'), std::vector<std::string>(320, "ab")},
        {"no end mark, no zero", exactly640, std::vector<std::string>(320, "ab")},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        // The bytes are copied into a heap block of exactly their size, so reading one byte past
        // the 640-byte case would be an out-of-bounds read.
        std::unique_ptr<char[]> block(new char[c.bytes.size()]);
        std::memcpy(block.get(), c.bytes.data(), c.bytes.size());
        DrawMarkupText(0, 0, block.get(), 0, 0, 0, font14);
        const std::vector<DrawnText> texts = PresentAndCollect();
        ASSERT_EQ(texts.size(), c.units.size()) << c.name;
        for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i].text, c.units[i]) << c.name << ", unit " << i;
    }
}

TEST(ShellDrawButton, HoverAreaIsTheLabelAtLeastTenPixelsWideAndOneCellHigh) {
    HeadlessGame game;
    const int x = 300, y = 200;
    const int h = GetFontCell(font14);
    // The empty label and "." get the 10-pixel minimum width; "はい" uses its measured width.
    const char* labels[] = {"", ".", "はい"};
    for (const char* label : labels) {
        const int w = std::max(10, MeasureStringWidth(label, -1, font14));
        struct Probe {
            int px, py, hovered;
        };
        // The top-left and bottom-right corners are inside, x + 9 is inside even for the empty
        // label, and one pixel beyond each edge is outside.
        const Probe probes[] = {
            {x, y, 1},         {x + w - 1, y + h - 1, 1}, {x + 9, y, 1},
            {x - 1, y, 0},     {x + w, y, 0},             {x, y - 1, 0}, {x, y + h, 0},
        };
        for (const Probe& p : probes) {
            // The button routines take the pointer from uiState, so setting these fields is enough
            // to move it between probes.
            uiState.pointerX = p.px;
            uiState.pointerY = p.py;
            EXPECT_EQ(DrawTextButton(x, y, label, 55, 55, 55, font14), p.hovered)
                << "label \"" << ToUtf8(label) << "\" at " << p.px << "," << p.py;
        }
    }
    uiState.pointerX = x + 1;
    uiState.pointerY = y + 1;
    EXPECT_EQ(DrawNumberButton(x, y, 7, 55, 55, 55, font14), 1);
    // At x + 20 the pointer (x + 1) lies left of the button, so it reports no hover.
    EXPECT_EQ(DrawNumberButton(x + 20, y, 7, 55, 55, 55, font14), 0);
}

TEST(ShellDrawButton, UnderlineAndHoverBoxOnThePixels) {
    HeadlessGame game;
    const int h = GetFontCell(font14);
    const int y = 100;

    // Resting: the label's own colour, underlined across exactly its width.
    uiState.pointerX = 0;
    uiState.pointerY = 0;
    // The resting underline spans exactly this measured width of "120", with no 10-pixel minimum;
    // the pixel at 100 + restW is still black.
    const int restW = MeasureStringWidth("120", -1, font14);
    EXPECT_EQ(DrawNumberButton(100, y, 120, 50, 60, 70, font14), 0);
    // The underline lies on the cell's last row, y + h - 1, in the label's own colour, (50, 60,
    // 70) = 0x323C46.
    EXPECT_EQ(HeadlessScreenPixel(100, y + h - 1), 0x323C46u);
    EXPECT_EQ(HeadlessScreenPixel(100 + restW - 1, y + h - 1), 0x323C46u);
    EXPECT_EQ(HeadlessScreenPixel(100 + restW, y + h - 1), kBlack);

    // Hovered: a blue box at alpha 200 over the black screen, white text and
    // underline, and later drawing unblended again.
    uiState.pointerX = 305;
    uiState.pointerY = y + 2;
    EXPECT_EQ(DrawTextButton(300, y, "", 50, 60, 70, font14), 1);
    EXPECT_TRUE(Near(HeadlessScreenPixel(305, y + 2), 0x00009D));  // 200 * 200 / 255
    EXPECT_TRUE(Near(HeadlessScreenPixel(309, y), 0x00009D));
    EXPECT_EQ(HeadlessScreenPixel(310, y + 2), kBlack);
    // While hovered, the underline is white across the full 10 pixels, even though the label
    // itself has no width.
    EXPECT_EQ(HeadlessScreenPixel(300, y + h - 1), kWhite);
    EXPECT_EQ(HeadlessScreenPixel(309, y + h - 1), kWhite);
    // An opaque rectangle drawn right after the button comes out pure red, so the button left
    // blending off.
    DrawRectangle(0, 0, 4, 4, static_cast<int>(kRed), 1);
    EXPECT_EQ(HeadlessScreenPixel(1, 1), kRed);

    const std::vector<DrawnText> texts = PresentAndCollect();
    // The resting button records its text in its own colour, the hovered one in white, in drawing
    // order.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].colour, MakeScreenColor(50, 60, 70));
    EXPECT_EQ(texts[1].colour, MakeScreenColor(255, 255, 255));
}

TEST(ShellDrawShadowText, GreyShadowOneDownRightThenTheTextOnTop) {
    HeadlessGame game;
    FillScreen(kWhite);
    // Kind 4 with an alpha of 300, above the 255 limit; the text must still come out opaque.
    DrawTextWithShadowBlend(50, 60, "合戦", 255, 255, 0, font14, 4, 300);
    const std::vector<DrawnText> texts = PresentAndCollect();
    // The shadow is recorded first, one pixel down and right in (55, 55, 55), so the text drawn
    // after it covers it.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].x, 51);
    EXPECT_EQ(texts[0].y, 61);
    EXPECT_EQ(texts[0].colour, MakeScreenColor(55, 55, 55));
    EXPECT_EQ(texts[1].x, 50);
    EXPECT_EQ(texts[1].y, 60);
    EXPECT_EQ(texts[1].colour, MakeScreenColor(255, 255, 0));
    // The subtractive shadow darkens the white screen; the yellow text on top
    // is drawn opaquely by kind 4 at full alpha, so no pixel turns blue.
    int darkened = 0, blue = 0;
    // The box is one pixel larger each way, to take in the shadow's offset.
    for (int yy = 60; yy < 60 + texts[0].height + 1; ++yy)
        for (int xx = 50; xx < 51 + texts[0].width; ++xx) {
            const uint32_t p = HeadlessScreenPixel(xx, yy);
            darkened += p != kWhite;
            // Yellow and a grey subtracted from white both have blue no greater than red, so any
            // pixel with more blue than red means something other than the shadow and the text
            // showed.
            blue += (p & 0xFF) > ((p >> 16) & 0xFF);
        }
    EXPECT_GT(darkened, 0);
    EXPECT_EQ(blue, 0);
}

TEST(ShellDrawTextBuild, ResultsAreCutBeforeTheCharacterThatDoesNotFit) {
    struct Case {
        const char* name;
        size_t dstSize, tempSize;
        std::string a, b;
        std::string expected;
    };
    const std::string x29(29, 'x'), x30(30, 'x');
    // The temporary holds tempSize - 1 bytes plus the zero. 29 x's plus the two-byte "あ" make 31
    // bytes and fit in 32. With 30 x's, "あ" would need byte 32, so it is dropped whole rather than
    // split. In the same way dstSize 8 keeps 7 bytes: "あいう" is 6 bytes and "え" would need 8. A
    // lone lead byte at the very end of the input is copied as it is.
    const Case cases[] = {
        {"fits", 32, 32, "data\\se", "01.wav", "data\\se01.wav"},
        {"fills the temporary", 32, 32, x29, "あ", x29 + "あ"},
        {"double-byte character on the edge", 32, 32, x30, "あ", x30},
        {"single bytes cut at 31", 256, 32, std::string(40, 'y'), "z", std::string(31, 'y')},
        {"medium temporary", 256, 128, std::string(100, 'm'), std::string(100, 'n'),
         std::string(100, 'm') + std::string(27, 'n')},
        {"long temporary", 256, 256, std::string(200, 'l'), std::string(100, 'k'),
         std::string(200, 'l') + std::string(55, 'k')},
        {"destination smaller than the temporary", 8, 256, "あいう", "えお", "あいう"},
        {"second part cut after its first character", 8, 32, "abcde", "かき", "abcdeか"},
        {"lead byte left alone at the end", 32, 32, "ab\x82", "", "ab\x82"},
        {"lead byte on the last place", 4, 32, "abc", "\x82\xa0", "abc"},
        {"one-byte destination", 1, 32, "abc", "def", ""},
    };
    for (const Case& c : cases) {
        // Eight '#' guard bytes follow dstSize; the loop below checks that none of them changed.
        std::vector<char> dst(c.dstSize + 8, '#');
        ConcatTextInto(dst.data(), c.dstSize, c.tempSize, c.a.c_str(), c.b.c_str());
        EXPECT_EQ(std::string(dst.data()), c.expected) << c.name;
        for (size_t i = c.dstSize; i < dst.size(); ++i) EXPECT_EQ(dst[i], '#') << c.name << ": written past dst";
    }
}

TEST(ShellDrawTextBuild, NumbersCopiesAndBuffersThatAreAlsoSources) {
    char path[kFileNameSize];
    // The number is appended as decimal text after the prefix.
    ConcatTextNumber(path, "sound\\se", 7);
    EXPECT_STREQ(path, "sound\\se7");
    // The destination is also the first source here, and the result is still whole.
    ConcatText(path, path, ".wav");
    EXPECT_STREQ(path, "sound\\se7.wav");
    // 28 p's plus "-12" make 31 bytes, so the rest of "-12345" is cut.
    ConcatTextNumber(path, std::string(28, 'p').c_str(), -12345);
    EXPECT_EQ(std::string(path), std::string(28, 'p') + "-12");

    char music[128];
    ConcatTextNumberMedium(music, "bgm\\bgm", 12);
    ConcatTextMedium(music, music, ".mp3");
    EXPECT_STREQ(music, "bgm\\bgm12.mp3");

    ConcatTextLong(textLine, "葛城家", "の兵");
    ConcatTextNumberLong(textLine, textLine, 3000);
    // With textLine as both sources, the result is its own text doubled.
    ConcatTextLong(textLine, textLine, textLine);
    EXPECT_STREQ(textLine, "葛城家の兵3000葛城家の兵3000") << ToUtf8(textLine);

    char name[6];
    // name[6] holds 5 bytes plus the zero; "う" would take bytes 5 and 6, so it is cut and "あい" (4
    // bytes) remains.
    CopyText(name, "あいう");
    EXPECT_STREQ(name, "あい") << ToUtf8(name);
    CopyText(name, name);
    EXPECT_STREQ(name, "あい") << ToUtf8(name);
    CopyText(name, "ab");
    EXPECT_STREQ(name, "ab");
}

TEST(ShellDrawTextBuild, SourcesAreReadNoFurtherThanTheTemporary) {
    // Blocks without a zero, of exactly the size that may be read: a read
    // beyond them is an error under the address sanitizer.
    std::unique_ptr<char[]> noZero32(new char[32]);
    // With a temporary of 32 the first source fills all 31 places, so "never read" is not read,
    // and neither is byte 32 of the block.
    std::memset(noZero32.get(), 'z', 32);
    char dst[256];
    ConcatTextInto(dst, sizeof dst, 32, noZero32.get(), "never read");
    EXPECT_EQ(std::string(dst), std::string(31, 'z'));
    ConcatTextNumberInto(dst, sizeof dst, 32, noZero32.get(), 5);
    EXPECT_EQ(std::string(dst), std::string(31, 'z'));

    std::unique_ptr<char[]> noZero8(new char[8]);
    std::memset(noZero8.get(), 'q', 8);
    char small[8];
    // With a destination of 8, the copy reads at most 7 source bytes before writing the zero.
    CopyTextInto(small, sizeof small, noZero8.get());
    EXPECT_STREQ(small, "qqqqqqq");
}

TEST(ShellDrawSprite, KindsChooseBlendingAndWhetherBlackIsSkipped) {
    struct Case {
        int kind, alpha;
        uint32_t onRed, onBlack;  // results over the grey screen
    };
    // Picture pixel red (200, 0, 0) and black over grey 100. Kinds 0, 1 and 9 copy both pixels.
    // Kind 2 skips black. Kind 3 blends: 200 x 128/255 + 100 x 127/255 ≈ 150 = 0x96. Kind 4 blends
    // but skips black. Kind 5 adds, capped: 200 + 100 gives 255. Kind 6 subtracts, floored: 100 -
    // 200 gives 0.
    const Case cases[] = {
        {0, 128, kRed, kBlack},
        {1, 128, kRed, kBlack},
        {2, 128, kRed, kGrey},
        {3, 128, 0x963232, 0x323232},  // halfway between grey and the picture
        {3, 1000, kRed, kBlack},       // alpha above 255 counts as 255
        {4, 128, 0x963232, kGrey},
        {5, 255, 0xFF6464, kGrey},
        {6, 255, 0x006464, kGrey},
        {9, 128, kRed, kBlack},        // unknown kinds draw plainly
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        const int picture = MakePicture(2, 1, {kRed, kBlack});
        FillScreen(kGrey);
        // A stale subtractive mode; each kind must set its own blend mode rather than inherit this
        // one.
        SetBlendMode(kBlendSub, 77);  // whatever an earlier drawing left
        DrawSpritePart(c.kind, 10, 10, 0, 0, 2, 1, c.alpha, picture, 0);
        EXPECT_TRUE(Near(HeadlessScreenPixel(10, 10), c.onRed)) << "kind " << c.kind << " alpha " << c.alpha;
        EXPECT_TRUE(Near(HeadlessScreenPixel(11, 10), c.onBlack)) << "kind " << c.kind << " alpha " << c.alpha;
    }
}

TEST(ShellDrawSprite, PartsWhollyOffTheScreenAreSkippedButAPartTouchingItIsDrawn) {
    // Doubled about its centre, an 8 x 8 cell whose place ends exactly at the
    // screen's edge still reaches 4 pixels onto the screen; one pixel further
    // out it is skipped though its doubled picture would show.
    struct Case {
        int x, y;
        int probeX, probeY;
        bool drawn;
    };
    // An 8 x 8 place at x = -8 covers -8..-1 and ends at the edge. Doubled about its centre, -4,
    // it spans -12..3, so pixel 1 shows. At x = 640 the doubled part spans 636..651, so pixel 638
    // shows.
    const Case cases[] = {
        {-8, 100, 1, 104, true},    {-9, 100, 0, 104, false},
        {100, -8, 104, 1, true},    {100, -9, 104, 0, false},
        {640, 100, 638, 104, true}, {641, 100, 638, 104, false},
        {100, 480, 104, 478, true}, {100, 481, 104, 478, false},
    };
    HeadlessGame game;
    const int picture = MakeFilledPicture(8, 8, kRed);
    for (const Case& c : cases) {
        FillScreen(kGrey);
        DrawSpritePartRotated(0, c.x, c.y, 0, 0, 8, 8, 255, picture, 0, 0, 2.0);
        EXPECT_EQ(HeadlessScreenPixel(c.probeX, c.probeY), c.drawn ? kRed : kGrey) << c.x << "," << c.y;
    }

    // No alpha, or a game that is quitting: the part routines draw nothing,
    // the whole-picture routines still draw.
    FillScreen(kGrey);
    // Alpha 0 and alpha -5 both make the part routines draw nothing.
    DrawSpritePart(0, 10, 10, 0, 0, 8, 8, 0, picture, 0);
    DrawSpritePartStretched(0, 30, 10, 0, 0, 8, 8, -5, picture, 0, 8, 8, 0);
    EXPECT_EQ(HeadlessScreenPixel(12, 12), kGrey);
    EXPECT_EQ(HeadlessScreenPixel(32, 12), kGrey);
    uiState.quitFlag = 1;
    DrawSpritePart(0, 10, 10, 0, 0, 8, 8, 255, picture, 0);
    DrawSpriteRotated(0, 50, 10, 0, picture, 0, 0, 1.0);
    DrawSpriteStretched(0, 70, 10, 0, picture, 0, 8, 8, 0);
    EXPECT_EQ(HeadlessScreenPixel(12, 12), kGrey);
    // The rotated and stretched whole-picture routines still draw after quitFlag is set.
    EXPECT_EQ(HeadlessScreenPixel(52, 12), kRed);
    EXPECT_EQ(HeadlessScreenPixel(72, 12), kRed);
    uiState.quitFlag = 0;
}

TEST(ShellDrawSprite, MirroredTurnGoesTheOtherWay) {
    // A 4 x 4 green cell with a red corner at its top left, cut from the
    // right half of a sheet whose left half is blue. Turned a quarter
    // clockwise the corner lands top right; mirrored first and turned by
    // 360 - 90 = 270 it lands top left.
    struct Case {
        int mirror, angle;
        int cornerX, cornerY;  // where the red corner lands in the 4 x 4 place
    };
    const Case cases[] = {
        {0, 90, 3, 0}, {1, 90, 0, 0}, {0, -90, 0, 3}, {0, 450, 3, 0}, {1, 0, 3, 0}, {0, 180, 3, 3},
    };
    HeadlessGame game;
    // An 8 x 4 sheet, green everywhere except the blue left half. Index 4 is row 0, column 4: the
    // top-left pixel of the right half, made red.
    std::vector<uint32_t> sheet(32, kGreen);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) sheet[static_cast<size_t>(row * 8 + col)] = kBlue;
    sheet[4] = kRed;
    const int sheetPicture = MakePicture(8, 4, sheet);
    // The right half cut out as its own picture, so the part and whole routines can be checked
    // against the same cases.
    const int cellPicture = CreateSubImage(4, 0, 4, 4, sheetPicture);
    for (const Case& c : cases) {
        for (int whole = 0; whole < 2; ++whole) {
            FillScreen(kBlack);
            if (whole == 0)
                DrawSpritePartRotated(0, 200, 200, 4, 0, 4, 4, 255, sheetPicture, c.mirror, c.angle, 1.0);
            else
                DrawSpriteRotated(0, 200, 200, 255, cellPicture, c.mirror, c.angle, 1.0);
            // Every pixel of the 4 x 4 place is checked, so the result must be exactly the turned
            // cell, with no blue from the sheet's left half.
            for (int yy = 0; yy < 4; ++yy)
                for (int xx = 0; xx < 4; ++xx) {
                    const uint32_t expected = xx == c.cornerX && yy == c.cornerY ? kRed : kGreen;
                    EXPECT_EQ(HeadlessScreenPixel(200 + xx, 200 + yy), expected)
                        << (whole ? "whole" : "part") << " mirror " << c.mirror << " angle " << c.angle << " at "
                        << xx << "," << yy;
                }
            // Pixels just left of and just right of the place stay black: the turn is about the
            // place's centre and keeps the cell inside its place.
            EXPECT_EQ(HeadlessScreenPixel(199, 200), kBlack);
            EXPECT_EQ(HeadlessScreenPixel(204, 203), kBlack);
        }
    }
}

TEST(ShellDrawSprite, StretchedPartsFlipAndStayCentred) {
    // A 2 x 2 cell (red green / blue white) doubled to 4 x 4 at (100, 100).
    struct Case {
        int flip, centred;
        uint32_t topLeft, topRight, bottomLeft;  // pixels of the place's corners
        int shift;                               // the place moves up and left by this
    };
    // Flip 1 swaps left and right, flip 2 swaps top and bottom, flip 3 does both. Centred places
    // the 4 x 4 result about the 2 x 2 place's centre, moving it (4 - 2) / 2 = 1 pixel up and
    // left.
    const Case cases[] = {
        {0, 0, kRed, kGreen, kBlue, 0},  {1, 0, kGreen, kRed, kWhite, 0},
        {2, 0, kBlue, kWhite, kRed, 0},  {3, 0, kWhite, kBlue, kGreen, 0},
        {0, 1, kRed, kGreen, kBlue, 1},
    };
    HeadlessGame game;
    // The sheet's first column is black and the cell starts at column 1, so a wrong source offset
    // would show black.
    const int sheet = MakePicture(3, 2, {kBlack, kRed, kGreen, kBlack, kBlue, kWhite});
    const int cell = CreateSubImage(1, 0, 2, 2, sheet);
    for (const Case& c : cases) {
        for (int whole = 0; whole < 2; ++whole) {
            FillScreen(kGrey);
            if (whole == 0)
                DrawSpritePartStretched(0, 100, 100, 1, 0, 2, 2, 255, sheet, c.flip, 4, 4, c.centred);
            else
                DrawSpriteStretched(0, 100, 100, 255, cell, c.flip, 4, 4, c.centred);
            const int left = 100 - c.shift, top = 100 - c.shift;
            const std::string what = std::string(whole ? "whole" : "part") + " flip " + std::to_string(c.flip) +
                                     " centred " + std::to_string(c.centred);
            EXPECT_EQ(HeadlessScreenPixel(left, top), c.topLeft) << what;
            EXPECT_EQ(HeadlessScreenPixel(left + 3, top), c.topRight) << what;
            EXPECT_EQ(HeadlessScreenPixel(left, top + 3), c.bottomLeft) << what;
            EXPECT_EQ(HeadlessScreenPixel(left - 1, top), kGrey) << what;
            EXPECT_EQ(HeadlessScreenPixel(left + 4, top + 3), kGrey) << what;
        }
    }
}

TEST(ShellDrawSprite, RotatedAndStretchedPartsFreeTheirSubImages) {
    // Each routine is called more often than the kit has picture slots: a
    // sub-image kept by either would exhaust them.
    HeadlessGame game;
    const int picture = MakeFilledPicture(4, 4, kRed);
    // 70000 calls of each routine; a sub-image that was never freed would use up the slots long
    // before the end.
    for (int i = 0; i < 70000; ++i) {
        DrawSpritePartRotated(0, 0, 0, 0, 0, 2, 2, 255, picture, 0, 90, 1.0);
        DrawSpritePartStretched(0, 0, 0, 0, 0, 2, 2, 255, picture, 0, 3, 3, 0);
    }
    FillScreen(kGrey);
    DrawSpritePartStretched(0, 10, 10, 0, 0, 2, 2, 255, picture, 0, 3, 3, 0);
    EXPECT_EQ(HeadlessScreenPixel(12, 12), kRed);
    // A fresh image can still be created after all the calls.
    EXPECT_GT(CreateBlankImage(1, 1), 0);
}

TEST(ShellDrawBox, BlendModesAndOutlines) {
    struct Case {
        int mode, alpha;
        uint32_t expected;  // over the grey screen
    };
    // The box covers x 20..29 and y 30..37. Modes 2 and 3 add and subtract like sprite kinds 5 and
    // 6, and mode 4 blends like mode 1.
    const Case cases[] = {
        {0, 10, kRed},         // no blending whatever the alpha
        {1, 128, 0x963232},
        {1, 999, kRed},        // alpha above 255 counts as 255
        {2, 255, 0xFF6464},
        {3, 255, 0x006464},
        {4, 128, 0x963232},    // the translucent box: alpha blending
    };
    HeadlessGame game;
    for (const Case& c : cases) {
        for (int outline = 0; outline < 2; ++outline) {
            FillScreen(kGrey);
            DrawBlendBox(20, 30, 10, 8, static_cast<int>(kRed), outline, c.mode, c.alpha);
            const std::string what = "mode " + std::to_string(c.mode) + " outline " + std::to_string(outline);
            EXPECT_TRUE(Near(HeadlessScreenPixel(20, 30), c.expected)) << what;
            EXPECT_TRUE(Near(HeadlessScreenPixel(29, 37), c.expected)) << what;
            // With an outline, the inner pixel (24, 33) keeps the grey backdrop.
            EXPECT_TRUE(Near(HeadlessScreenPixel(24, 33), outline == 0 ? c.expected : kGrey)) << what;
            EXPECT_EQ(HeadlessScreenPixel(30, 37), kGrey) << what;
            EXPECT_EQ(HeadlessScreenPixel(29, 38), kGrey) << what;
        }
    }
}

TEST(ShellDrawWindow, ShadowBackgroundAndBorderAreSolidWhateverTheAlpha) {
    HeadlessGame game;
    windowBackgroundPicture = MakeFilledPicture(8, 8, kGreen);
    // The green fill marks the background and the red fill the border, so each probe shows which
    // part covered a pixel.
    windowBorderPicture = MakeFilledPicture(2, 2, kRed);
    const int x = 100, y = 100, w = 50, h = 40;
    struct Probe {
        int px, py;
        uint32_t expected;
    };
    // The border is 4 pixels thick (x + 3 red, x + 4 green). A black shadow 4 pixels wide lies
    // right of and below the window, starting 4 pixels in from the window's left and top edges.
    const Probe probes[] = {
        {x, y, kRed},                  {x + w - 1, y + h - 1, kRed}, {x + 3, y + 20, kRed},
        {x + w - 4, y + 20, kRed},     {x + 20, y + h - 4, kRed},    {x + 4, y + 4, kGreen},
        {x + w - 5, y + h - 5, kGreen}, {x + w, y + 4, kBlack},      {x + w + 3, y + h + 3, kBlack},
        {x + w + 4, y + h, kWhite},    {x + 3, y + h + 3, kWhite},   {x + 4, y + h + 3, kBlack},
    };
    std::vector<uint32_t> screens[3];
    const int alphas[] = {255, 100, 1000};
    for (int i = 0; i < 3; ++i) {
        FillScreen(kWhite);
        // A stale translucent mode; the window must set its own.
        SetBlendMode(kBlendAlpha, 30);
        DrawWindowFrame(x, y, w, h, alphas[i]);
        for (const Probe& p : probes)
            EXPECT_EQ(HeadlessScreenPixel(p.px, p.py), p.expected) << "alpha " << alphas[i] << " at " << p.px << ","
                                                                   << p.py;
        for (int yy = y - 2; yy < y + h + 6; ++yy)
            for (int xx = x - 2; xx < x + w + 6; ++xx) screens[i].push_back(HeadlessScreenPixel(xx, yy));
    }
    // Alphas of 255, 100 and 1000 all leave the same pixels over the whole area around the window.
    EXPECT_EQ(screens[1], screens[0]);
    EXPECT_EQ(screens[2], screens[0]);
    windowBackgroundPicture = 0;
    windowBorderPicture = 0;
}

TEST(ShellDrawTint, PresetsColourLaterDrawingAndUnknownCodesChangeNothing) {
    struct Case {
        int code;
        uint32_t tint;  // what a white box comes out as
    };
    const Case cases[] = {
        {0, 0xFFFFFF},  {1, 0xFFCDCD},  {5, 0xFF0505},  {8, 0x69FF69},  {15, 0x0505FF},
        {16, 0xFFFFCD}, {23, 0xFF69FF}, {30, 0x05FFFF}, {31, 0xFFE1A5}, {33, 0x9B7D41},
        {35, 0x552D0F}, {36, 0xEB6969}, {40, 0x730505}, {42, 0x4BCD4B}, {48, 0x2D2DAF},
        {51, 0xEBEB69}, {57, 0xCD4BCD}, {65, 0x057373}, {66, 0xE1E1E1}, {70, 0x696969},
        // Codes outside the table leave the tint of code 23 in place.
        {71, 0xFF69FF}, {500, 0xFF69FF}, {-1, 0xFF69FF},
    };
    HeadlessGame game;
    for (const Case& c : cases) {
        // Setting code 23 first makes an ignored code show 23's tint rather than the default.
        SetDrawTintPreset(23);
        SetDrawTintPreset(c.code);
        SetBlendMode(kBlendNone, 255);
        DrawRectangle(0, 0, 2, 2, static_cast<int>(kWhite), 1);
        EXPECT_EQ(HeadlessScreenPixel(1, 1), c.tint) << "code " << c.code;
    }
    // Code 0 leaves white unchanged (the first case), so this sets the tint back to neutral.
    SetDrawTintPreset(0);
}

}  // namespace draw_test
