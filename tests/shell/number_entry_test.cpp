// The number entry: the keypad and the step pad, switching between them,
// cancelling and closing the window.
#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <iterator>
#include <string>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"

using testing_support::DescribeShownTexts;
using testing_support::DigitScan;
using testing_support::HeadlessGame;
using testing_support::ScreenScript;

namespace number_entry_test {

// Keyboard scan codes passed to PressKey for the keypad's backspace and minus keys.
const int kBackspaceScan = 0x0E;
const int kMinusScan = 0x0C;

// A click the pad stays open after: the button is seen up at two polls
// before the next press is taken.
ScreenScript& Click(ScreenScript& s, const std::string& label) { return s.Click(label).Frames(2); }

// Taps keys the pad stays open after (each seen up again before the next),
// then the key that ends the entry.
ScreenScript& Keys(ScreenScript& s, std::initializer_list<int> taps, int last) {
    // One frame after each tap lets the pad see the key up again, so a repeated key, such as two
    // backspaces, counts twice and not once.
    for (int scan : taps) s.PressKey(scan).Frames(1);
    return s.PressKey(last);
}

// Asserts that the text is drawn and checks its top-left corner.
void ExpectTextAt(const char* text, int x, int y, const char* context) {
    const DrawnText* t = HeadlessFindText(text);
    // An ASSERT inside a void helper returns only from the helper, so the caller's other checks
    // still run.
    ASSERT_NE(t, nullptr) << context << ": " << DescribeShownTexts();
    EXPECT_EQ(t->x, x) << context << " " << text;
    EXPECT_EQ(t->y, y) << context << " " << text;
}

// startPad 0 opens the keypad and 1 the step pad. initial is the value InputNumber starts from and
// returns on cancel, and result is what the call must return.
struct EntryCase {
    const char* name;
    int startPad;
    int initial;
    void (*steps)(ScreenScript&);
    int result;
};

// Each case gets a fresh game with the pointer at the screen centre, so the pads open where the
// cases expect. The script runs beside the blocking InputNumber, and no case may raise the quit
// flag.
void RunEntryCases(const EntryCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const EntryCase& c = cases[i];
        HeadlessGame game;
        HeadlessMovePointer(320, 240);
        PollInput();
        ScreenScript script;
        c.steps(script);
        script.Start();
        int result = InputNumber(c.startPad, c.initial);
        script.Stop();
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(uiState.quitFlag, 0) << c.name;
        EXPECT_TRUE(script.Finished()) << c.name << ": " << script.Failure();
    }
}

TEST(ShellNumberEntryKeypad, DigitsSignAndCorrections) {
    // Backspace drops the last digit (12 gives 1), 消去 clears the value, and MINUS or the sign
    // button flips the sign, so pressing it twice gives the value back. INT_MIN cannot be negated
    // in an int, and it comes back as -INT_MAX.
    const EntryCase cases[] = {
        {"keys 1, 2", 0, 0,
         [](ScreenScript& s) {
             // Waiting for 決定 makes sure the pad is drawn and taking keys before the first tap.
             Keys(s.WaitText("決定"), {DigitScan(1), DigitScan(2)}, kReturnScan);
         },
         12},
        // Zeros on an empty value are no digits; a zero after six digits is dropped.
        {"０ 0 1 2 3 4 5 6 0", 0, 0,
         [](ScreenScript& s) {
             // The ０ button and the 0 key on an empty value add nothing, so 1 to 6 give 123456 and
             // the final 0, a seventh digit, is dropped.
             Keys(Click(s, "０"),
                  {DigitScan(0), DigitScan(1), DigitScan(2), DigitScan(3), DigitScan(4), DigitScan(5),
                   DigitScan(6), DigitScan(0)},
                  kReturnScan);
         },
         123456},
        {"5 0", 0, 0,
         [](ScreenScript& s) {
             Keys(s.WaitText("決定"), {DigitScan(5), DigitScan(0)}, kReturnScan);
         },
         50},
        {"seven digits keep the first six", 0, 0,
         [](ScreenScript& s) {
             Keys(s.WaitText("決定"),
                  {DigitScan(1), DigitScan(2), DigitScan(3), DigitScan(4), DigitScan(5),
                   DigitScan(6), DigitScan(7)},
                  kReturnScan);
         },
         123456},
        {"buttons １ ９", 0, 0,
         [](ScreenScript& s) { Click(Click(s, "１"), "９").PressKey(kReturnScan); }, 19},
        {"12, BACKSPACE", 0, 12,
         [](ScreenScript& s) { Keys(s.WaitText("決定"), {kBackspaceScan}, kReturnScan); }, 1},
        {"12, BACKSPACE twice", 0, 12,
         [](ScreenScript& s) {
             Keys(s.WaitText("決定"), {kBackspaceScan, kBackspaceScan}, kReturnScan);
         },
         0},
        {"12, 戻す", 0, 12, [](ScreenScript& s) { Click(s, "戻す").PressKey(kReturnScan); }, 1},
        {"123, 消去, 7", 0, 123,
         [](ScreenScript& s) { Keys(Click(s, "消去"), {DigitScan(7)}, kReturnScan); }, 7},
        {"5, MINUS", 0, 5,
         [](ScreenScript& s) { Keys(s.WaitText("決定"), {kMinusScan}, kReturnScan); }, -5},
        {"5, MINUS twice", 0, 5,
         [](ScreenScript& s) {
             Keys(s.WaitText("決定"), {kMinusScan, kMinusScan}, kReturnScan);
         },
         5},
        {"5, sign button", 0, 5, [](ScreenScript& s) { Click(s, "－").PressKey(kReturnScan); }, -5},
        // A caller may hand in more than six digits; a further digit is dropped.
        {"2000000000, 5", 0, 2000000000,
         [](ScreenScript& s) { Keys(s.WaitText("決定"), {DigitScan(5)}, kReturnScan); },
         2000000000},
        {"most negative int", 0, INT_MIN,
         [](ScreenScript& s) { s.WaitText("決定").PressKey(kReturnScan); }, -INT_MAX},
    };
    RunEntryCases(cases, std::size(cases));
}

// Keys typed faster than the frames: every stroke goes down and up again
// between the same two polls. Each still counts once, in the order typed.
TEST(ShellNumberEntryKeypad, DigitsTypedFasterThanTheFramesAllCount) {
    HeadlessGame game;
    HeadlessMovePointer(320, 240);
    PollInput();
    ScreenScript script;
    script.WaitText("決定").Do([] {
        // All four keys go down and up inside one script step, before the pad polls again. RETURN
        // comes last, so the value it confirms is 100.
        for (int scan : {DigitScan(1), DigitScan(0), DigitScan(0), kReturnScan}) {
            HeadlessSetKey(scan, 1);
            HeadlessSetKey(scan, 0);
        }
    });
    script.Start(50);
    int result = InputNumber(0, 0);
    script.Stop();
    EXPECT_EQ(result, 100);
    EXPECT_TRUE(script.Finished()) << script.Failure();
}

TEST(ShellNumberEntryKeypad, NegativeValueShowsItsSignAndEndsSigned) {
    const EntryCase cases[] = {
        {"RETURN", 0, -50,
         [](ScreenScript& s) {
             s.WaitText("50").Do([] {
                 // Pointer (320, 240): the keypad's corner is (250, 195).
                 ExpectTextAt("-", 270, 215, "sign");
                 ExpectTextAt("50", 280, 215, "value");
                 // While the value is negative the sign button reads ＋.
                 ExpectTextAt("＋", 340, 305, "sign button");
             });
             s.PressKey(kReturnScan);
         },
         -50},
        {"決定", 0, -50, [](ScreenScript& s) { s.Click("決定"); }, -50},
        {"right click", 0, -50, [](ScreenScript& s) { s.WaitText("50").ClickAt(5, 5, 1); },
         -50},
    };
    RunEntryCases(cases, std::size(cases));
}

TEST(ShellNumberEntryStepPad, StepsClampToTheRange) {
    // Step pad values stay between 0 and 1000000: 300 - 10000 gives 0, and both 995000 + 10000 and
    // INT_MAX + 10000 give 1000000.
    const EntryCase cases[] = {
        {"300, -10000", 1, 300, [](ScreenScript& s) { Click(s, "-10000").PressKey(kReturnScan); },
         0},
        {"995000, +10000", 1, 995000,
         [](ScreenScript& s) { Click(s, "+10000").WaitText("1000000").PressKey(kReturnScan); },
         1000000},
        {"+1000 +100 -1", 1, 0,
         [](ScreenScript& s) {
             // 0 + 1000 + 100 - 1 = 1099.
             Click(Click(Click(s, "+1000"), "+100"), "-1").PressKey(kReturnScan);
         },
         1099},
        {"+10, 決定", 1, 5, [](ScreenScript& s) { Click(s, "+10").Click("決定"); }, 15},
        {"消去, right click", 1, 4321,
         [](ScreenScript& s) { Click(s, "消去").WaitText("0").ClickAt(5, 5, 1); }, 0},
        {"int max is clamped", 1, INT_MAX,
         [](ScreenScript& s) { Click(s, "+10000").WaitText("1000000").PressKey(kReturnScan); },
         1000000},
        {"+1, Z to the keypad, 2", 1, 7,
         [](ScreenScript& s) {
             // The keypad takes over the stepped value: 7 + 1 = 8, then typing 2 appends a digit
             // to give 82.
             Keys(Click(s, "+1").PressKey(kScanZ).WaitText("戻す"), {DigitScan(2)}, kReturnScan);
         },
         82},
    };
    RunEntryCases(cases, std::size(cases));
}

// The step pad counts amounts only: the sign stays behind.
TEST(ShellNumberEntry, SwitchingToTheStepPadDropsTheSign) {
    HeadlessGame game;
    HeadlessMovePointer(320, 240);
    PollInput();
    ScreenScript script;
    // Pointer (320, 240): the step pad's value is at (270, 260).
    script.WaitText("50").PressKey(kScanZ).WaitText("+10000").Do(
        [] { ExpectTextAt("50", 270, 260, "step pad value"); });
    script.PressKey(kReturnScan);
    script.Start();
    // The step pad drops the sign, so -50 returns as 50 even though nothing was changed.
    EXPECT_EQ(InputNumber(0, -50), 50);
    script.Stop();
    EXPECT_TRUE(script.Finished()) << script.Failure();
}

TEST(ShellNumberEntry, CancelReturnsTheInitialValue) {
    // Digits or steps entered before a cancel are discarded, even when the entry switched pads on
    // the way.
    const EntryCase cases[] = {
        {"keypad SPACE", 0, 33,
         [](ScreenScript& s) { Keys(s.WaitText("決定"), {DigitScan(9)}, kSpaceScan); }, 33},
        {"keypad 中止", 0, 33, [](ScreenScript& s) { s.PressKey(DigitScan(9)).Click("中止"); },
         33},
        {"step pad SPACE", 1, 33, [](ScreenScript& s) { Click(s, "+100").PressKey(kSpaceScan); },
         33},
        {"step pad 中止", 1, 33, [](ScreenScript& s) { Click(s, "+100").Click("中止"); }, 33},
        {"after switching pads", 0, 33,
         [](ScreenScript& s) {
             // Here Z is the last key of the sequence and switches to the step pad, where 中止 still
             // returns 33 from before the keypad edit.
             Keys(s.WaitText("決定"), {DigitScan(4)}, kScanZ).WaitText("+10000").Click("中止");
         },
         33},
    };
    RunEntryCases(cases, std::size(cases));
}

TEST(ShellNumberEntry, ClosingTheWindow) {
    struct Case {
        const char* name;
        int startPad;
        void (*steps)(ScreenScript&);
        int result;
    };
    const Case cases[] = {
        // A pad that sees the window close cancels the entry.
        {"in the keypad", 0, [](ScreenScript& s) { s.WaitText("決定").CloseWindow(); }, 77},
        {"in the step pad", 1, [](ScreenScript& s) { s.WaitText("決定").CloseWindow(); }, 77},
        // Z is taken in the frame the window closes, so the short pause
        // between the pads is the first to see it.
        {"between the pads", 0,
         [](ScreenScript& s) { s.WaitText("決定").PressKey(kScanZ).CloseWindow(); }, 0},
    };
    for (const Case& c : cases) {
        // No pointer is placed here; the steps find the labels by name and rely on no position.
        HeadlessGame game;
        ScreenScript script;
        c.steps(script);
        script.Start();
        int result = InputNumber(c.startPad, 77);
        script.Stop();
        EXPECT_EQ(result, c.result) << c.name;
        // Every way of closing sets the quit flag, including a close seen in the pause between the
        // pads.
        EXPECT_EQ(uiState.quitFlag, 1) << c.name;
        EXPECT_TRUE(script.Finished()) << c.name << ": " << script.Failure();
    }
}

TEST(ShellNumberEntry, PadsOpenAtThePointerAndStayOnTheScreen) {
    struct Case {
        int startPad;
        int pointerX, pointerY;
        const char* label;  // the pad's first button, at (x + dx, y + dy)
        int dx, dy;
        int x, y;  // the pad's corner
        int hintY;
    };
    // The corner is the pointer minus (70, 45), e.g. (100, 100) gives (30, 55), clamped at 0. At
    // the bottom right the pad is pushed up until the hint's window ends at 480: 270 + 185 - 10 +
    // 35 for the keypad, 315 + 140 - 10 + 35 for the step pad.
    const Case cases[] = {
        {0, 100, 100, "１", 30, 50, 30, 55, 185},
        {0, 10, 10, "１", 30, 50, 0, 0, 185},
        {0, 639, 479, "１", 30, 50, 470, 270, 185},
        {1, 100, 100, "+1", 10, 10, 30, 55, 140},
        {1, 639, 479, "+1", 10, 10, 410, 315, 140},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        HeadlessMovePointer(c.pointerX, c.pointerY);
        PollInput();
        ScreenScript script;
        std::string context = std::string(c.label) + " at " + std::to_string(c.pointerX) + ", " +
                              std::to_string(c.pointerY);
        script.WaitText(c.label).Do([&] {
            ExpectTextAt(c.label, c.x + c.dx, c.y + c.dy, context.c_str());
            ExpectTextAt("(Z)入力方法変更", c.x + 10, c.y + c.hintY, context.c_str());
            // The hint stands 10 px into its own window, 35 px high, under the pad.
            const DrawnText* hint = HeadlessFindText("(Z)入力方法変更");
            ASSERT_NE(hint, nullptr) << context;
            EXPECT_LE(hint->y - 10 + 35, 480) << context << ": the hint's window leaves the screen";
        });
        // SPACE cancels the entry, so InputNumber returns once the checks have run.
        script.PressKey(kSpaceScan);
        script.Start();
        InputNumber(c.startPad, 0);
        script.Stop();
        EXPECT_TRUE(script.Finished()) << context << ": " << script.Failure();
    }
}

}  // namespace number_entry_test
