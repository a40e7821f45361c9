// The modal windows: how each closes or answers, where it puts its texts, the
// pointer warp of the questions, and the scene redrawn under every window.
#include <gtest/gtest.h>

#include <string>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"

using testing_support::DescribeShownTexts;
using testing_support::HeadlessGame;
using testing_support::ScreenScript;

namespace {

const char kQuestion[] = "城を攻めますか？";

// Moves the pointer onto the middle of a drawn label without clicking.
ScreenScript& HoverOver(ScreenScript& script, const char* label) {
    std::string text = label;
    return script.WaitText(text).Do([text] {
        const DrawnText* t = HeadlessFindText(text.c_str());
        if (t != nullptr) HeadlessMovePointer(t->x + t->width / 2, t->y + t->height / 2);
    });
}

// The answering press of a script: held from here on, so the window sees it
// whichever frame it reads the input in, and the step is done at once.
ScreenScript& HoldButtons(ScreenScript& script, int mask) {
    return script.Do([mask] { HeadlessSetButtons(mask); });
}

// A click on a button the pointer has rested on for a frame, as a player
// clicks: the hover is seen before the press.
ScreenScript& ClickOn(ScreenScript& script, const char* label) {
    return HoldButtons(HoverOver(script, label).Frames(1), kMouseLeft);
}

// Runs body with the script installed; returns the frames it drew.
template <typename Body>
int FramesDrawn(ScreenScript& script, Body body) {
    int before = HeadlessFrameCount();
    script.Start();
    body();
    script.Stop();
    return HeadlessFrameCount() - before;
}

}  // namespace

TEST(ShellDialogMessage, EveryMessageClosesOnAClickReturnTheTimeOutOrAClosedWindow) {
    enum Window { kPlain, kMarkup, kStyled };
    struct Closer {
        const char* name;
        void (*prepare)(ScreenScript&);
        int frames;
    };
    const Closer closers[] = {
        // A fresh press is taken after the window's first frame.
        {"left click", [](ScreenScript&) { HeadlessSetButtons(kMouseLeft); }, 1},
        {"right click", [](ScreenScript&) { HeadlessSetButtons(kMouseRight); }, 1},
        {"RETURN held", [](ScreenScript&) { HeadlessSetKey(kReturnScan, 1); }, 1},
        {"click after a while", [](ScreenScript& s) { HoldButtons(s.Frames(50), kMouseLeft); }, -1},
        {"nobody answers", [](ScreenScript&) {}, 200},
        // The click that opened the window is still held: an edge press is
        // refused until the button is seen up.
        {"opening click still held",
         [](ScreenScript&) {
             HeadlessSetButtons(kMouseLeft);
             PollInput();
             IsMouseButtonPressed(0, kPressEdge);
         },
         200},
        {"window closed", [](ScreenScript& s) { s.WaitText("了").CloseWindow(); }, 1},
    };
    for (Window window : {kPlain, kMarkup, kStyled}) {
        for (const Closer& closer : closers) {
            HeadlessGame game;
            HeadlessSetRasterizing(0);  // hundreds of frames, only texts matter
            ScreenScript script;
            closer.prepare(script);
            int frames = FramesDrawn(script, [window] {
                // The plain window draws its text whole, the others unit by unit.
                if (window == kPlain) ShowMessage("了");
                if (window == kMarkup) ShowMarkupMessage("了解/@");
                if (window == kStyled) ShowStyledMessage("了解/@", -1, -1, 2);
            });
            if (closer.frames >= 0) {
                EXPECT_EQ(frames, closer.frames) << "window " << window << ", " << closer.name;
            } else {
                EXPECT_GT(frames, 50) << "window " << window << ", " << closer.name;
                EXPECT_LE(frames, 52) << "window " << window << ", " << closer.name;
            }
            EXPECT_TRUE(script.Finished()) << script.Failure();
        }
    }
}

TEST(ShellDialogMessage, AChainPassesOneFrameEachWhileReturnStaysDown) {
    HeadlessGame game;
    HeadlessSetKey(kReturnScan, 1);
    int before = HeadlessFrameCount();
    ShowMessage("一");
    ShowMarkupMessage("二/@");
    ShowStyledMessage("三/@", -1, -1, 0);
    ShowMessage("四");
    EXPECT_EQ(HeadlessFrameCount() - before, 4);
    EXPECT_NE(HeadlessFindText("四"), nullptr);
}

TEST(ShellDialogMessage, OneLineTextSitsInItsCentredWindowInDarkGrey) {
    HeadlessGame game;
    HeadlessSetKey(kReturnScan, 1);
    const char text[] = "兵が増えました。";
    int w = MeasureStringWidth(text, -1, font14);
    ShowMessage(text);
    const DrawnText* t = HeadlessFindText(text);
    ASSERT_NE(t, nullptr) << DescribeShownTexts();
    EXPECT_EQ(t->x, (600 - w) / 2 + 10);
    EXPECT_EQ(t->y, 235);
    EXPECT_EQ(t->colour, MakeScreenColor(55, 55, 55));
    EXPECT_EQ(t->font, font14);
}

TEST(ShellDialogMessage, MarkupWindowIsSizedByItsLongestLineAndItsBreaks) {
    HeadlessGame game;
    ASSERT_EQ(GetFontCell(font14), 14);
    std::string unterminated;
    for (int i = 0; i < 350; ++i) unterminated += "あ";  // 700 bytes, no "/@"
    struct Case {
        std::string text;
        int cells;   // longest line
        int breaks;  // "@n" units read
        const char* firstUnit;
        int firstLine;
    };
    const Case cases[] = {
        {"あい@nうえお@nか/@", 3, 2, "あ", 0},
        {"あいうえ", 4, 0, "あ", 0},                // ends at its zero
        {"あいx", 3, 0, "あ", 0},                   // odd length: the zero ends the last unit
        {"あい/@うえおかきく@n@n", 2, 0, "あ", 0},  // nothing after "/@" counts
        {"@n@nか/@", 1, 2, "か", 2},
        {unterminated, 320, 0, "あ", 0},           // 640 bytes at most
    };
    for (const Case& c : cases) {
        HeadlessSetKey(kReturnScan, 1);
        ShowMarkupMessage(c.text.c_str());
        // The window is cells x 14 + 35 wide and breaks x 14 + 55 high,
        // centred; the text starts at (x + 10, y + 20).
        int w = c.cells * 14 + 35;
        int h = c.breaks * 14 + 55;
        const DrawnText* t = HeadlessFindText(c.firstUnit);
        ASSERT_NE(t, nullptr) << DescribeShownTexts();
        EXPECT_EQ(t->x, 320 - w / 2 + 10) << c.cells << " cells";
        EXPECT_EQ(t->y, 240 - h / 2 + 20 + c.firstLine * 14) << c.breaks << " breaks";
        EXPECT_EQ(t->colour, MakeScreenColor(55, 55, 55));
    }
}

TEST(ShellDialogYesNo, AnswersByButtonKeyOrRightClick) {
    struct Case {
        const char* name;
        void (*steps)(ScreenScript&);
        int answer;
        int quit;
    };
    const Case cases[] = {
        {"click はい", [](ScreenScript& s) { ClickOn(s, "はい"); }, 1, 0},
        {"click いいえ", [](ScreenScript& s) { ClickOn(s, "いいえ"); }, 0, 0},
        {"RETURN", [](ScreenScript& s) { s.WaitText("はい").HoldKey(kReturnScan); }, 1, 0},
        {"SPACE", [](ScreenScript& s) { s.WaitText("はい").HoldKey(kSpaceScan); }, 0, 0},
        {"right click", [](ScreenScript& s) { HoldButtons(s.WaitText("はい"), kMouseRight); }, 0, 0},
        // The last answer under the pointer stays chosen after the pointer leaves.
        {"hover いいえ, click elsewhere",
         [](ScreenScript& s) { HoldButtons(HoverOver(s, "いいえ").Frames(1).MoveTo(5, 5).Frames(2), kMouseLeft); },
         0, 0},
        {"hover はい, click elsewhere",
         [](ScreenScript& s) { HoldButtons(HoverOver(s, "はい").Frames(1).MoveTo(5, 5).Frames(2), kMouseLeft); },
         1, 0},
        // A click before any answer was pointed at does nothing; RETURN then
        // proves the window stayed open.
        {"click before hovering",
         [](ScreenScript& s) {
             s.WaitText("はい").ClickAt(5, 5).Frames(3).WaitText("はい").HoldKey(kReturnScan);
         },
         1, 0},
        {"window closed after hovering はい",
         [](ScreenScript& s) { HoverOver(s, "はい").Frames(1).CloseWindow(); }, 0, 1},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        ScreenScript script;
        c.steps(script);
        int answer = -1;
        FramesDrawn(script, [&] { answer = AskYesNo(kQuestion); });
        EXPECT_EQ(answer, c.answer) << c.name;
        EXPECT_EQ(uiState.quitFlag, c.quit) << c.name;
        EXPECT_TRUE(script.Finished()) << c.name << ": " << script.Failure();
    }
}

TEST(ShellDialogYesNo, NeverTimesOutAndPlacesItsButtons) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    ScreenScript script;
    script.Frames(300).WaitText("いいえ", 1).HoldKey(kReturnScan);
    int answer = -1;
    int frames = FramesDrawn(script, [&] { answer = AskYesNo(kQuestion); });
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(answer, 1);
    EXPECT_GT(frames, 300);
    int x = (640 - (MeasureStringWidth(kQuestion, -1, font14) + 40)) / 2;
    const struct {
        const char* text;
        int x, y;
    } placed[] = {{kQuestion, x + 10, 215}, {"はい", x + 20, 255}, {"いいえ", x + 70, 255}};
    for (const auto& p : placed) {
        const DrawnText* t = HeadlessFindText(p.text);
        ASSERT_NE(t, nullptr) << DescribeShownTexts();
        EXPECT_EQ(t->x, p.x);
        EXPECT_EQ(t->y, p.y);
    }
}

TEST(ShellDialogThreeChoices, OnlyALeftClickOnAShownAnswerCloses) {
    struct Case {
        const char* name;
        void (*steps)(ScreenScript&);
        int answer;
        int quit;
    };
    const Case cases[] = {
        {"click the second", [](ScreenScript& s) { ClickOn(s, "籠城"); }, 2, 0},
        // Right button, RETURN, SPACE and a click before any hover change
        // nothing; the window is still there for the third answer.
        {"ignores the rest",
         [](ScreenScript& s) {
             s.WaitText("出陣").ClickAt(5, 5, 1).Frames(2).PressKey(kReturnScan).PressKey(kSpaceScan)
                 .ClickAt(5, 5, 0).Frames(300);
             ClickOn(s, "降伏");
         },
         3, 0},
        {"hover the first, click elsewhere",
         [](ScreenScript& s) { HoldButtons(HoverOver(s, "出陣").Frames(1).MoveTo(5, 5).Frames(2), kMouseLeft); },
         1, 0},
        {"window closed", [](ScreenScript& s) { HoverOver(s, "降伏").Frames(1).CloseWindow(); }, 0, 1},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        ScreenScript script;
        c.steps(script);
        int answer = -1;
        FramesDrawn(script, [&] { answer = AskThreeChoices(kQuestion, "出陣", "籠城", "降伏"); });
        EXPECT_EQ(answer, c.answer) << c.name;
        EXPECT_EQ(uiState.quitFlag, c.quit) << c.name;
        EXPECT_TRUE(script.Finished()) << c.name << ": " << script.Failure();
    }
    HeadlessGame game;
    ScreenScript script;
    script.WaitText(kQuestion).CloseWindow();
    FramesDrawn(script, [] { AskThreeChoices(kQuestion, "出陣", "籠城", "降伏"); });
    int x = (600 - MeasureStringWidth(kQuestion, -1, font14)) / 2;
    const struct {
        const char* text;
        int x, y;
    } placed[] = {{kQuestion, x + 10, 195}, {"出陣", x + 20, 225}, {"籠城", x + 20, 245},
                  {"降伏", x + 20, 265}};
    for (const auto& p : placed) {
        const DrawnText* t = HeadlessFindText(p.text);
        ASSERT_NE(t, nullptr) << DescribeShownTexts();
        EXPECT_EQ(t->x, p.x);
        EXPECT_EQ(t->y, p.y);
    }
}

// Only 0 lets a question move the pointer: -1 (from an odd file) forbids it as 1 does.
TEST(ShellDialogPointer, QuestionsMoveThePointerOntoTheirButtonsUnlessTheSettingForbids) {
    for (int noWarp : {0, 1, -1}) {
        for (int three : {0, 1}) {
            HeadlessGame game;
            settings.noMouseWarp = noWarp;
            HeadlessMovePointer(7, 9);
            int seenX = -1, seenY = -1;
            ScreenScript script;
            script.WaitText(kQuestion).Do([&] {
                seenX = uiState.pointerX;
                seenY = uiState.pointerY;
            }).CloseWindow();
            FramesDrawn(script, [three] {
                if (three) {
                    AskThreeChoices(kQuestion, "出陣", "籠城", "降伏");
                } else {
                    AskYesNo(kQuestion);
                }
            });
            int w = MeasureStringWidth(kQuestion, -1, font14);
            int wantX = noWarp != 0 ? 7 : three ? (600 - w) / 2 + 20 : (640 - (w + 40)) / 2 + 55;
            int wantY = noWarp != 0 ? 9 : three ? 215 : 255;
            EXPECT_EQ(seenX, wantX) << "noMouseWarp " << noWarp << ", three choices " << three;
            EXPECT_EQ(seenY, wantY) << "noMouseWarp " << noWarp << ", three choices " << three;
        }
    }
}

TEST(ShellDialogStyled, WindowIsCentredOrKeptOnTheScreenWithItsTextOrigin) {
    HeadlessGame game;
    ASSERT_EQ(GetFontCell(font14), 14);
    // Two lines, the longest three cells: before the style's margins the
    // window is 3 x 3 cells (42 x 42).
    const char text[] = "あいう@nえお/@";
    struct Case {
        const char* name;
        int x, y, style;
        int textX, textY;  // where "あ" is drawn
    };
    const Case cases[] = {
        // 70 x 70 centred at (285, 205); text at +14, +21.
        {"centred, style 2", -1, -1, 2, 299, 226},
        // 98 x 84 around the 100 x 50 box at (200, 100): (201, 83); text at +28, +28.
        {"style 0", 200, 100, 0, 229, 111},
        // 154 x 84 from (573, 83) would reach 727: pushed to 486; text at +56, +33.
        {"style 1 at the right edge", 600, 100, 1, 542, 116},
        // Off the top left: held at (0, 0).
        {"style 2 off the top left", -100, -100, 2, 14, 21},
        // Off the bottom: (215, 480 - 70).
        {"style 2 at the bottom", 200, 470, 2, 229, 431},
        // Only (-1, -1) together means centred: (14, 90).
        {"x -1 alone", -1, 100, 2, 28, 111},
    };
    for (const Case& c : cases) {
        DrawStyledMessage(c.x, c.y, text, 50, 60, 70, font14, c.style);
        PresentScreen();
        const DrawnText* a = HeadlessFindText("あ");
        const DrawnText* e = HeadlessFindText("え");
        const DrawnText* u = HeadlessFindText("う");
        ASSERT_TRUE(a != nullptr && e != nullptr && u != nullptr) << c.name << DescribeShownTexts();
        EXPECT_EQ(a->x, c.textX) << c.name;
        EXPECT_EQ(a->y, c.textY) << c.name;
        EXPECT_EQ(u->x, c.textX + 28) << c.name;  // a fixed grid of cells
        EXPECT_EQ(e->x, c.textX) << c.name;
        EXPECT_EQ(e->y, c.textY + 14) << c.name;
        EXPECT_EQ(a->colour, MakeScreenColor(50, 60, 70)) << c.name;
    }
    // Nothing at all once the game is quitting.
    uiState.quitFlag = 1;
    DrawStyledMessage(-1, -1, text, 50, 50, 50, font14, 2);
    PresentScreen();
    EXPECT_EQ(HeadlessTextCount(), 0);
}

TEST(ShellDialogStyled, PictureStylesStretchTheirPictureAndTheScrollHangsACellLower) {
    HeadlessGame game;
    ASSERT_EQ(GetFontCell(font14), 14);
    int picture = CreateBlankImage(8, 8);
    SetDrawTarget(picture);
    DrawRectangle(0, 0, 8, 8, MakeScreenColor(255, 0, 0), 1);
    SetDrawTarget(kDrawTargetBackScreen);
    styleWindowPicture0 = picture;
    styleWindowPicture1 = picture;
    // "あ" alone: 2 x 2 cells before the margins. Style 0: 84 x 70 centred at
    // (278, 205); style 1: 140 x 70 at (250, 205), its picture 84 px high.
    const struct {
        int style;
        int left, top, right, bottom;  // last covered pixels
    } cases[] = {{0, 278, 205, 361, 274}, {1, 250, 205, 389, 288}};
    for (const auto& c : cases) {
        DrawRectangle(0, 0, 640, 480, MakeScreenColor(0, 0, 0), 1);
        DrawStyledMessage(-1, -1, "あ/@", 50, 50, 50, font14, c.style);
        // Alpha 220 over black.
        uint32_t blended = HeadlessScreenPixel(c.left, c.top);
        EXPECT_GT(blended >> 16, 200u) << "style " << c.style;
        EXPECT_LT(blended >> 16, 255u) << "style " << c.style;
        EXPECT_EQ(HeadlessScreenPixel(c.right, c.bottom), blended) << "style " << c.style;
        EXPECT_EQ(HeadlessScreenPixel(c.left - 1, c.top), 0u) << "style " << c.style;
        EXPECT_EQ(HeadlessScreenPixel(c.right + 1, c.bottom), 0u) << "style " << c.style;
        EXPECT_EQ(HeadlessScreenPixel(c.right, c.bottom + 1), 0u) << "style " << c.style;
    }
    styleWindowPicture0 = 0;
    styleWindowPicture1 = 0;
    DeleteImage(picture);
}

TEST(ShellDialogScene, BlackSceneCoversTheScreenAndAnUnknownKindLeavesIt) {
    const struct {
        int kind;
        uint32_t expected;
    } cases[] = {{kSceneBlack, 0u}, {7, 0xFFFFFFu}, {-1, 0xFFFFFFu}};
    for (const auto& c : cases) {
        HeadlessGame game;
        SetDrawTarget(kDrawTargetBackScreen);
        DrawRectangle(0, 0, 640, 480, MakeScreenColor(255, 255, 255), 1);
        uiState.sceneKind = c.kind;
        DrawSceneBackground();
        EXPECT_EQ(HeadlessScreenPixel(0, 0), c.expected) << "kind " << c.kind;
        EXPECT_EQ(HeadlessScreenPixel(639, 479), c.expected) << "kind " << c.kind;
    }
}
