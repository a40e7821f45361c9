// Menu items, the pop-up menu, the name search of the lists, the text entry
// and the progress window of long loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"

using testing_support::DescribeShownTexts;
using testing_support::HeadlessGame;
using testing_support::ScreenScript;

namespace menu_test {

// Packed 0xRRGGBB form of the colour UseFlatWindows paints, as HeadlessScreenPixel returns it, so
// any pixel inside a flat window must read exactly this value.
const uint32_t kWindowColour = 0xC8B478;  // (200, 180, 120)
// Expected wherever nothing was drawn: the cleared background, the area outside a window and the
// window's shadow.
const uint32_t kBlack = 0x000000;

// Windows drawn in one flat colour without a border, so their extent can be
// read from the pixels.
void UseFlatWindows() {
    // Every pixel of the background picture is the same colour, so every pixel a window covers
    // reads kWindowColour wherever the picture lands in it.
    windowBackgroundPicture = CreateBlankImage(8, 8);
    SetDrawTarget(windowBackgroundPicture);
    DrawRectangle(0, 0, 8, 8, MakeScreenColor(200, 180, 120), 1);
    // Drawing goes back to the back screen here; without this, the windows drawn by the code under
    // test would land on the little picture and not on the screen.
    SetDrawTarget(kDrawTargetBackScreen);
    // With no border picture, the window's outermost pixels are background colour too, so its
    // extent can be checked at the very first and last pixel.
    windowBorderPicture = 0;
    uiSheet = 0;  // no cursor sprite over the pixels read
}

// Moving the headless pointer only changes the kit's state; PollInput makes the shell read the new
// position before the code under test asks where the pointer is.
void PointAt(int x, int y) {
    HeadlessMovePointer(x, y);
    PollInput();
}

// The remaining eight label arguments are "0", which the popup treats as absent entries: no text
// is drawn for them and they take no room. Only a, b and c can appear.
int Popup(const char* a, const char* b, const char* c) {
    return ShowPopupMenu(a, b, c, "0", "0", "0", "0", "0", "0", "0", "0");
}

TEST(ShellMenuItem, OnlyAnActiveItemHoversAndIsUnderlined) {
    struct Case {
        const char* name;
        int state;
        bool pointerOn;
        int hovered;
        uint32_t textColour;
        bool underline;
    };
    // Packed form of the menu colour set on uiState below, used both as the plain text colour and
    // as the underline colour.
    const uint32_t menu = 0x1E3C5A;  // (30, 60, 90)
    // The hovered column is DrawMenuItem's return: 1 only for an active item (state 0) under the
    // pointer. State -1 keeps the menu colour but loses its underline, and any other state is
    // drawn grey without an underline.
    const Case cases[] = {
        {"active, pointer on", 0, true, 1, 0xFFFFFF, true},
        {"active, pointer off", 0, false, 0, menu, true},
        {"inert", -1, true, 0, menu, false},
        {"disabled", 2, true, 0, 0x646464, false},
        {"disabled, other value", -7, true, 0, 0x646464, false},
    };
    for (const Case& c : cases) {
        // A fresh game for each case, so pointer, screen and uiState left by one case cannot
        // change the next.
        HeadlessGame game;
        uiState.menuFont = font14;
        uiState.menuColour = MakeScreenColor(30, 60, 90);
        // Cell height of the menu font; the underline is drawn on the item's bottom row, 100 + h -
        // 1.
        const int h = GetFontCell(font14);
        // Clearing to black makes every pixel the item does not draw read kBlack.
        DrawRectangle(0, 0, 640, 480, MakeScreenColor(0, 0, 0), 1);
        // A label narrower than 10 px: the item is still 10 px wide, and the
        // right end of its box and underline carry no glyph.
        PointAt(c.pointerOn ? 109 : 110, 105);
        EXPECT_EQ(DrawMenuItem(100, 100, "1", c.state), c.hovered) << c.name;
        PresentScreen();
        const DrawnText* t = HeadlessFindText("1");
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(static_cast<uint32_t>(t->colour), c.textColour) << c.name;
        // The underline reaches x 109 even though the glyph is narrower, because the item is
        // widened to 10 px.
        EXPECT_EQ(HeadlessScreenPixel(109, 100 + h - 1), c.underline ? menu : kBlack) << c.name;
        // x 110 lies past the 10 px item in every case, so nothing may be drawn there.
        EXPECT_EQ(HeadlessScreenPixel(110, 100 + h - 1), kBlack) << c.name;
        // Row 101 lies inside the item's box just below its top edge.
        uint32_t box = HeadlessScreenPixel(109, 101);
        // The hover box colour is checked only loosely: red and green must be zero and blue at
        // least 140.
        if (c.hovered == 1) {
            EXPECT_EQ(box & 0xFFFF00u, 0u) << c.name;
            EXPECT_GE(box & 0xFFu, 140u) << c.name;
        } else {
            EXPECT_EQ(box, kBlack) << c.name;
        }
    }
}

TEST(ShellMenuItem, NumberItemShowsItsDecimalForm) {
    HeadlessGame game;
    uiState.menuFont = font14;
    uiState.menuColour = MakeScreenColor(30, 60, 90);
    // (52, 52) lies on both items drawn at (50, 50). The first item is active and returns 1 as
    // hovered; the second, in state 2, is disabled and returns 0 at the same spot.
    PointAt(52, 52);
    EXPECT_EQ(DrawMenuNumber(50, 50, -1200, 0), 1);
    EXPECT_EQ(DrawMenuNumber(50, 50, 75, 2), 0);
    PresentScreen();
    ASSERT_NE(HeadlessFindText("-1200"), nullptr) << DescribeShownTexts();
    ASSERT_NE(HeadlessFindText("75"), nullptr) << DescribeShownTexts();
    // A disabled number item is drawn in the same grey as a disabled text item.
    EXPECT_EQ(HeadlessFindText("75")->colour, MakeScreenColor(100, 100, 100));
}

TEST(ShellMenuPopup, OpensAtThePointerAndStaysOnTheScreen) {
    struct Case {
        const char* name;
        int pointerX, pointerY;
        const char* labels[3];
        int entries;
    };
    const Case cases[] = {
        // Absent entries take no room: two entries make a window 55 px high.
        {"centre, two of three", 320, 240, {"甲", "0", "丙"}, 2},
        {"right edge", 635, 100, {"長い項目の名前です", "短", "0"}, 2},
        {"bottom left", 0, 479, {"甲", "乙", "丙"}, 3},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        UseFlatWindows();
        PointAt(c.pointerX, c.pointerY);
        // The window is as wide as its widest label, but at least 50 px.
        int w = 50;
        for (const char* label : c.labels) w = std::max(w, MeasureStringWidth(label, -1, font14));
        // 15 px plus 20 px for each shown entry, e.g. 15 + 2 * 20 = 55 for two.
        const int h = 15 + 20 * c.entries;
        // The window is w + 20 wide and centred on the pointer, then clamped so it stays on the
        // screen. At pointer 635 with a long label, x becomes 620 - w and the right edge lands
        // exactly on 640, as checked at the end.
        const int x = std::clamp(c.pointerX - (w + 20) / 2, 0, 620 - w);
        // Bottom left case: three entries give h = 75, and 479 - 37 = 442 is clamped down to 480 -
        // 75 = 405.
        const int y = std::clamp(c.pointerY - h / 2, 0, 480 - h);
        ScreenScript script;
        // These checks run while the popup waits for input. The first label sits 10 px in from the
        // window's corner.
        script.WaitText(c.labels[0]).Do([&] {
            const DrawnText* first = HeadlessFindText(c.labels[0]);
            EXPECT_EQ(first->x, x + 10) << c.name;
            EXPECT_EQ(first->y, y + 10) << c.name;
            EXPECT_EQ(first->colour, MakeScreenColor(55, 55, 55)) << c.name;
            EXPECT_EQ(HeadlessFindText("0"), nullptr) << c.name;
            // Row y + 5 crosses the window above the first label, which starts at y + 10.
            const int row = y + 5;
            // Horizontally the window covers x to x + w + 19, which is w + 20 pixels.
            EXPECT_EQ(HeadlessScreenPixel(x, row), kWindowColour) << c.name;
            EXPECT_EQ(HeadlessScreenPixel(x + w + 19, row), kWindowColour) << c.name;
            EXPECT_EQ(HeadlessScreenPixel(x - 1, row), kBlack) << c.name;
            // Shadow, or off the screen.
            EXPECT_EQ(HeadlessScreenPixel(x + w + 20, row), kBlack) << c.name;
            // Vertically it covers y to y + h - 1, which is h pixels.
            EXPECT_EQ(HeadlessScreenPixel(x + 5, y), kWindowColour) << c.name;
            EXPECT_EQ(HeadlessScreenPixel(x + 5, y + h - 1), kWindowColour) << c.name;
            EXPECT_EQ(HeadlessScreenPixel(x + 5, y - 1), kBlack) << c.name;
        });
        // The right click ends the popup with 0, so the blocking call below returns.
        script.ClickAt(0, 0, 1);
        // The script runs beside Popup, which blocks in its own loop; Stop and Finished then
        // confirm every scripted step ran.
        script.Start();
        EXPECT_EQ(Popup(c.labels[0], c.labels[1], c.labels[2]), 0) << c.name;
        script.Stop();
        EXPECT_TRUE(script.Finished()) << c.name << ": " << script.Failure();
        if (std::strcmp(c.name, "right edge") == 0) {
            EXPECT_EQ(x + w + 20, 640);
        }
    }
}

TEST(ShellMenuPopup, ReturnsTheEntrysPositionAmongTheArguments) {
    struct Case {
        const char* name;
        void (*steps)(ScreenScript&);
        int result;
        int quit;
    };
    // The result counts argument positions, not shown entries: with "0" as the second argument, 丙
    // is the second entry shown but returns 3.
    const Case cases[] = {
        {"second visible entry", [](ScreenScript& s) { s.Click("丙"); }, 3, 0},
        {"first entry", [](ScreenScript& s) { s.Click("甲"); }, 1, 0},
        // A left click on no entry keeps the menu open.
        {"left click elsewhere first",
         [](ScreenScript& s) { s.WaitText("甲").ClickAt(5, 5).Frames(2).Click("丙"); }, 3, 0},
        {"right click", [](ScreenScript& s) { s.WaitText("甲").ClickAt(5, 5, 1); }, 0, 0},
        {"window closed", [](ScreenScript& s) { s.WaitText("甲").CloseWindow(); }, 0, 1},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        // A centred pointer keeps the whole popup on the screen, so Click can find both labels.
        PointAt(320, 240);
        ScreenScript script;
        c.steps(script);
        script.Start();
        EXPECT_EQ(Popup("甲", "0", "丙"), c.result) << c.name;
        script.Stop();
        // Only closing the window raises the quit flag; a right click returns 0 and leaves the
        // flag at 0.
        EXPECT_EQ(uiState.quitFlag, c.quit) << c.name;
        EXPECT_TRUE(script.Finished()) << c.name << ": " << script.Failure();
    }
}

// The pointer lands on an entry and clicks at once: the move, the press and
// the release all fall between two frames, and the click still chooses it.
TEST(ShellMenuPopup, AClickTheMomentThePointerLandsOnAnEntryChoosesIt) {
    HeadlessGame game;
    PointAt(320, 240);
    ScreenScript script;
    script.WaitText("丙").Do([] {
        const DrawnText* t = HeadlessFindText("丙");
        ASSERT_NE(t, nullptr);
        // The centre of the drawn label lies inside that entry.
        HeadlessMovePointer(t->x + t->width / 2, t->y + t->height / 2);
        // The press and the release both happen before the popup's next poll, so the button is
        // already up again when the popup looks.
        HeadlessSetButtons(kMouseLeft);
        HeadlessSetButtons(0);
    });
    script.Start(50);
    EXPECT_EQ(Popup("甲", "0", "丙"), 3);
    script.Stop();
    EXPECT_TRUE(script.Finished()) << script.Failure();
}

TEST(ShellMenuContainsText, SearchesTheFirstSixteenBytesOnCharacterBoundaries) {
    // Ten full-width characters: byte offsets 0, 2, ..., 18.
    const char name[] = "一二三四五六七八九十";
    const char* const chars[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    // Matches are tried at even offsets only while they end before byte 16, and always at offset
    // 0. 七 at offset 12 ends at 14 and is found, while 八 at offset 14 would end at 16 and is not.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ContainsText(chars[i], name), 2 * i <= 12 ? 1 : 0) << "offset " << 2 * i;
    }
    struct Case {
        const char* needle;
        const char* name;
        int found;
    };
    // An empty needle finds nothing. A needle inside the name but at an odd byte offset, such as
    // "b" at offset 1 of "ab", is missed.
    const Case cases[] = {
        {"", "一二三", 0},
        {"二三", "一二三四", 1},
        {"七八", name, 0},  // would end at byte 16
        {"六七", name, 1},
        {"ab", "xxab", 1},
        {"b", "ab", 0},   // odd offset
        {"二", "一", 0},  // nothing past the name's end
        {"一二三", "一二", 0},
        {"一二三四五六七八九", name, 1},  // a long needle is still tried at the start
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContainsText(c.needle, c.name), c.found)
            << testing_support::ToUtf8(c.needle) << " in " << testing_support::ToUtf8(c.name);
    }

    // Names as the tables hold them, in 32-byte fields filled with zeros
    // past the name: every byte pair of the first 16 is compared, and the
    // zeros past a short name never equal a needle. A field whose bytes past
    // the zero still hold an older, longer name finds nothing there.
    struct FieldCase {
        const char* what;
        const char* name;
        const char* stale;  // written past the name's zero, at byte 4; nullptr none
        const char* needle;
        int found;
    };
    const FieldCase fields[] = {
        {"a short name", "一", nullptr, "二", 0},
        {"its own character", "一", nullptr, "一", 1},
        {"the third character", "一二三", nullptr, "三", 1},
        {"a needle longer than the name", "一二", nullptr, "一二三", 0},
        {"the seventh character of eight", "一二三四五六七八", nullptr, "七", 1},
        {"the eighth character", "一二三四五六七八", nullptr, "八", 0},
        {"an older name's bytes past the zero", "一", "三", "三", 0},
    };
    for (const FieldCase& f : fields) {
        // A zero-filled field, as in the tables: the name ends at a zero byte and the rest of the
        // 32 bytes stay zero unless stale bytes are written.
        char field[32] = {};
        std::memcpy(field, f.name, std::strlen(f.name));
        // A two-byte name and its zero end before byte 4, so the stale character sits at an even
        // offset where the search would meet it if it read on past the zero.
        if (f.stale != nullptr) std::memcpy(field + 4, f.stale, std::strlen(f.stale));
        EXPECT_EQ(ContainsText(f.needle, field), f.found) << f.what;
    }
}

TEST(ShellMenuTextEntry, ConfirmedTextReachesTheCallerOnly) {
    struct Case {
        const char* name;
        int maxBytes;
        void (*steps)(ScreenScript&);
        const char* expected;
        int quit;
    };
    // The text reaches dst cut to maxBytes, e.g. 12 letters under a limit of 10 give the first 10.
    // Cancelling with Type(..., false) or closing the window leaves the old text.
    const Case cases[] = {
        {"confirmed", 10, [](ScreenScript& s) { s.Type("山田"); }, "山田", 0},
        {"empty confirmed", 10, [](ScreenScript& s) { s.Type(""); }, "", 0},
        {"cancelled", 10, [](ScreenScript& s) { s.Type("山田", false); }, "元の名", 0},
        {"window closed", 10, [](ScreenScript& s) { s.CloseWindow(); }, "元の名", 1},
        {"over the limit", 10, [](ScreenScript& s) { s.Type("abcdefghijkl"); }, "abcdefghij", 0},
        // The entry's own buffer holds 31 bytes, whatever the caller allows.
        {"limit beyond the buffer", 40, [](ScreenScript& s) { s.Type(std::string(40, 'a')); },
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 0},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        PointAt(100, 100);
        char dst[64];
        // Filling with 'x' first means a missing terminator after the written text would show as
        // trailing x's and fail EXPECT_STREQ, not pass by chance on zero bytes.
        std::memset(dst, 'x', sizeof dst);
        // The value the caller already holds, which cancelled and closed entries must leave
        // untouched.
        std::strcpy(dst, "元の名");
        ScreenScript script;
        c.steps(script);
        script.Start();
        InputText(dst, c.maxBytes);
        script.Stop();
        EXPECT_STREQ(dst, c.expected) << c.name;
        EXPECT_EQ(uiState.quitFlag, c.quit) << c.name;
        EXPECT_TRUE(script.Finished()) << c.name << ": " << script.Failure();
    }
}

TEST(ShellMenuTextEntry, OpensOverTheLastFrameAtThePointer) {
    HeadlessGame game;
    UseFlatWindows();
    // A grey fill plays the last frame: pixels outside the entry window must still read (90, 90,
    // 90) afterwards, so the entry draws over it without redrawing a scene.
    DrawRectangle(0, 0, 640, 480, MakeScreenColor(90, 90, 90), 1);
    PointAt(100, 100);  // window at (30, 55), 10 x 15 + 20 wide
    // Room for the 10-byte limit plus the terminator.
    char dst[11] = "";
    ScreenScript script;
    script.Type("名前");
    script.Start();
    InputText(dst, 10);
    script.Stop();
    EXPECT_STREQ(dst, "名前");
    const DrawnText* t = HeadlessFindText("名前");
    ASSERT_NE(t, nullptr) << DescribeShownTexts();
    // The text sits 30 px right of the window corner at (30, 55) and 20 px below it.
    EXPECT_EQ(t->x, 60);
    EXPECT_EQ(t->y, 75);
    EXPECT_EQ(HeadlessScreenPixel(29, 60), 0x5A5A5Au);  // the last frame, no scene redrawn
    EXPECT_EQ(HeadlessScreenPixel(30, 60), kWindowColour);
    // The window's bottom-right pixel: 30 + 170 - 1 across, and 55 + 60 - 1 down.
    EXPECT_EQ(HeadlessScreenPixel(199, 114), kWindowColour);
    EXPECT_EQ(HeadlessScreenPixel(200, 60), kBlack);  // its shadow
}

TEST(ShellMenuTextEntry, NegativeLimitEntersNothing) {
    HeadlessGame game;
    char dst[8] = "元";
    // Comparing frame counts shows that a negative limit returns before any frame is presented.
    int frames = HeadlessFrameCount();
    InputText(dst, -1);
    EXPECT_STREQ(dst, "元");
    EXPECT_EQ(HeadlessFrameCount(), frames);
}

TEST(ShellMenuLoadingProgress, PercentagesAreTakenUpward) {
    struct Case { int base, value, expected; };
    // From the table: results round up (1 of 3 gives 34, 3 of 7 gives 43, 1 of 200 gives 1) and
    // never fall below 1 (0 of 100 gives 1) or exceed 999 (200 of 10). A zero base gives 100 for 0
    // and 999 for anything else.
    const Case cases[] = {
        {0, 0, 100}, {0, 5, 999}, {200, 1, 1}, {3, 1, 34}, {50, 50, 100},
        {100, 0, 1}, {10, 200, 999}, {10, 99, 990}, {7, 3, 43},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComputePercentage(c.base, c.value), c.expected) << c.base << ", " << c.value;
    }
}

TEST(ShellMenuLoadingProgress, RedrawsOnlyWhenTheCountdownRunsOut) {
    // The countdown starts at 0 and is set back to the interval when it runs
    // below 0, so a redraw comes every interval + 1 steps.
    for (int interval : {0, 1, 3}) {
        HeadlessGame game;
        uiState.loadTotal = 8;
        uiState.loadInterval = interval;
        std::string drawn;
        std::string expected;
        for (int step = 1; step <= 8; ++step) {
            int before = HeadlessFrameCount();
            ShowLoadingProgress("読込中");
            // A redraw shows up as a newly presented frame.
            if (HeadlessFrameCount() != before) drawn += std::to_string(step) + " ";
        }
        for (int step = 1; step <= 8; ++step) {
            // Steps that should redraw, e.g. interval 1 gives steps 2, 4, 6 and 8, and interval 0
            // gives every step.
            if (step % (interval + 1) == 0) expected += std::to_string(step) + " ";
        }
        EXPECT_EQ(drawn, expected) << "interval " << interval;
        // Every call counts toward loadDone, whether it redraws or not.
        EXPECT_EQ(uiState.loadDone, 8);
    }
}

TEST(ShellMenuLoadingProgress, BarIsTwicePercentageWide) {
    HeadlessGame game;
    UseFlatWindows();
    // With 4 steps each call adds 25 %, and a bar twice the percentage wide grows 50, 100, 150 and
    // 200 px.
    uiState.loadTotal = 4;
    const uint32_t bar = 0x3232C8;             // (50, 50, 200)
    const int widths[] = {50, 100, 150, 200};  // 25 % a step
    for (int width : widths) {
        ShowLoadingProgress("読込中");
        // The bar starts at x 220 and spans rows 237 to 256.
        EXPECT_EQ(HeadlessScreenPixel(220, 237), bar) << width;
        // 219 + width is the bar's last pixel, and 220 + width the first pixel past it, which
        // shows the window.
        EXPECT_EQ(HeadlessScreenPixel(219 + width, 256), bar) << width;
        EXPECT_EQ(HeadlessScreenPixel(220 + width, 245), kWindowColour) << width;
        EXPECT_EQ(HeadlessScreenPixel(230, 257), kWindowColour) << width;
        // x 209 lies left of the window.
        EXPECT_EQ(HeadlessScreenPixel(209, 240), kBlack) << width;
    }
    const DrawnText* t = HeadlessFindText("読込中");
    ASSERT_NE(t, nullptr);
    // The caption sits above the bar, starting at the same x, 220.
    EXPECT_EQ(t->x, 220);
    EXPECT_EQ(t->y, 217);
    EXPECT_EQ(t->colour, MakeScreenColor(55, 55, 55));
}

TEST(ShellMenuLoadingProgress, ClosedWindowSetsTheQuitFlag) {
    HeadlessGame game;
    // The close request is pending before the call, so ShowLoadingProgress sees it at once, sets
    // the quit flag and presents no frame.
    HeadlessRequestClose();
    int frames = HeadlessFrameCount();
    ShowLoadingProgress("読込中");
    EXPECT_EQ(uiState.quitFlag, 1);
    EXPECT_EQ(HeadlessFrameCount(), frames);
}

}  // namespace menu_test
