#include "shell/dialog.h"

#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"

namespace {

// A message nobody answers closes by itself after 8 seconds at the frame cap.
const int kMessageFrames = 200;

const int kTextR = 55, kTextG = 55, kTextB = 55;
const int kStyledTextShade = 50;

enum Choice { kNoChoice = -1, kChoiceNo = 0, kChoiceYes = 1 };

// A mark-up text's extent in units: its longest line and its count of line
// breaks, read exactly as DrawMarkupText reads it.
struct MarkupExtent {
    int longestLine;
    int lineBreaks;
};

MarkupExtent MeasureMarkup(const char* text) {
    MarkupExtent extent{0, 0};
    if (text == nullptr) return extent;
    int line = 0;
    for (int i = 0; i < kMarkupMaxBytes; i += 2) {
        char first = text[i];
        if (first == '\0') break;
        char second = text[i + 1];
        if (first == '/' && second == '@') break;
        if (first == '@' && second == 'n') {
            line = 0;
            ++extent.lineBreaks;
        } else {
            ++line;
            if (line > extent.longestLine) extent.longestLine = line;
        }
        if (second == '\0') break;  // an odd-length text ends on its last byte
    }
    return extent;
}

// Clicks are taken once per press, so the click that opened a window does not
// close it; RETURN counts while held, so holding it runs through a chain of
// messages one frame each.
bool MessageAnswered(int drawnFrames) {
    if (IsMouseButtonPressed(0, kPressEdge)) return true;
    if (IsMouseButtonPressed(1, kPressEdge)) return true;
    if (IsKeyPressed(keyReturn, kPressLevel)) return true;
    return drawnFrames >= kMessageFrames;
}

void BeginFrame() {
    PollInput();
    SetDrawTarget(kDrawTargetBackScreen);
    DrawSceneBackground();
}

void EndFrame() {
    DrawMouseCursor();
    PresentScreen();
}

}  // namespace

void ShowMessage(const char* text) {
    int w = MeasureStringWidth(text, -1, font14);
    int x = (600 - w) / 2;
    int drawn = 0;
    while (true) {
        if (WaitForFrame(5) != 0) return;
        BeginFrame();
        DrawWindowFrame(x, 215, w + 40, 50, 255);
        DrawTextAt(x + 10, 235, text, kTextR, kTextG, kTextB, font14);
        EndFrame();
        ++drawn;
        if (MessageAnswered(drawn)) return;
    }
}

void ShowMarkupMessage(const char* text) {
    int cell = GetFontCell(font14);
    MarkupExtent extent = MeasureMarkup(text);
    int w = extent.longestLine * cell + 35;
    int h = extent.lineBreaks * cell + 55;
    int x = 320 - w / 2;
    int y = 240 - h / 2;
    int drawn = 0;
    while (true) {
        if (WaitForFrame(5) != 0) return;
        BeginFrame();
        DrawWindowFrame(x, y, w, h, 255);
        DrawMarkupText(x + 10, y + 20, text, kTextR, kTextG, kTextB, font14);
        EndFrame();
        ++drawn;
        if (MessageAnswered(drawn)) return;
    }
}

int AskYesNo(const char* question) {
    int w = MeasureStringWidth(question, -1, font14) + 40;
    int x = (kScreenWidth - w) / 2;
    WarpPointer(x + 55, 255);
    int choice = kNoChoice;
    while (true) {
        if (WaitForFrame(5) != 0) return kChoiceNo;
        BeginFrame();
        DrawWindowFrame(x, 195, w, 90, 255);
        DrawTextAt(x + 10, 215, question, kTextR, kTextG, kTextB, font14);
        if (DrawTextButton(x + 20, 255, "はい", kTextR, kTextG, kTextB, font14)) choice = kChoiceYes;
        if (DrawTextButton(x + 70, 255, "いいえ", kTextR, kTextG, kTextB, font14)) choice = kChoiceNo;
        EndFrame();
        // A click only answers once the pointer has shown which answer it means.
        if (IsMouseButtonPressed(0, kPressEdge) && choice != kNoChoice) return choice;
        if (IsMouseButtonPressed(1, kPressEdge)) return kChoiceNo;
        if (IsKeyPressed(keySpace, kPressLevel)) return kChoiceNo;
        if (IsKeyPressed(keyReturn, kPressLevel)) return kChoiceYes;
    }
}

int AskThreeChoices(const char* question, const char* answer1, const char* answer2,
                    const char* answer3) {
    int w = MeasureStringWidth(question, -1, font14);
    int x = (600 - w) / 2;
    WarpPointer(x + 20, 215);
    const char* answers[3] = {answer1, answer2, answer3};
    int choice = 0;
    while (true) {
        if (WaitForFrame(5) != 0) return 0;
        BeginFrame();
        DrawWindowFrame(x, 185, w + 40, 110, 255);
        DrawTextAt(x + 10, 195, question, kTextR, kTextG, kTextB, font14);
        for (int i = 0; i < 3; ++i) {
            if (DrawTextButton(x + 20, 225 + 20 * i, answers[i], kTextR, kTextG, kTextB, font14)) {
                choice = i + 1;
            }
        }
        EndFrame();
        // The player must pick: nothing but a left click on a shown answer closes it.
        if (IsMouseButtonPressed(0, kPressEdge) && choice != 0) return choice;
    }
}

void ShowStyledMessage(const char* text, int x, int y, int style) {
    int drawn = 0;
    while (true) {
        if (WaitForFrame(5) != 0) return;
        BeginFrame();
        DrawStyledMessage(x, y, text, kStyledTextShade, kStyledTextShade, kStyledTextShade, font14,
                          style);
        EndFrame();
        ++drawn;
        if (MessageAnswered(drawn)) return;
    }
}

void DrawStyledMessage(int x, int y, const char* text, int r, int g, int b, int font, int style) {
    if (uiState.quitFlag == 1) return;
    int c = GetFontCell(font);
    MarkupExtent extent = MeasureMarkup(text);
    int w = extent.longestLine * c;
    if (w < 2 * c) w = 2 * c;
    int h = 2 * c + extent.lineBreaks * c;
    if (style == 0) {
        w += 4 * c;
        h += 3 * c;
    } else if (style == 1) {
        w += 8 * c;
        h += 3 * c;
    } else if (style == 2) {
        w += 2 * c;
        h += 2 * c;
    }

    // (x, y) is the top left of a 100 x 50 box the window centres on.
    if (x == -1 && y == -1) {
        x = 320 - w / 2;
        y = 240 - h / 2;
    } else {
        x -= (w - 100) / 2;
        y -= (h - 50) / 2;
    }
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (x + w > kScreenWidth) x = kScreenWidth - w;
    if (y + h > kScreenHeight) y = kScreenHeight - h;

    int textX = x, textY = y;
    if (style == 0) {
        DrawSpriteStretched(spriteAlphaTransparent, x, y, 220, styleWindowPicture0, 0, w, h, 0);
        textX = x + 2 * c;
        textY = y + 2 * c;
    } else if (style == 1) {
        // The scroll picture hangs one cell below the window it frames.
        DrawSpriteStretched(spriteAlphaTransparent, x, y, 220, styleWindowPicture1, 0, w, h + c, 0);
        textX = x + 4 * c;
        textY = y + c * 24 / 10;
    } else if (style == 2) {
        DrawWindowFrame(x, y, w, h, 255);
        textX = x + c;
        textY = y + c * 3 / 2;
    }
    DrawMarkupText(textX, textY, text, r, g, b, font);
}

void DrawSceneBackground() {
    switch (uiState.sceneKind) {
        case kSceneBlack:
            SetBlendMode(kBlendAlpha, 255);
            DrawRectangle(0, 0, kScreenWidth, kScreenHeight, MakeScreenColor(0, 0, 0), 1);
            break;
        case kSceneStrategyMap:
            sceneDrawers.strategyMap();
            break;
        case kSceneBattleMap:
            sceneDrawers.battleMap();
            sceneDrawers.battleWeather();
            break;
        case kSceneEngagement:
            sceneDrawers.engagementScene();
            break;
        case kScenePersonalCombat:
            sceneDrawers.personalCombat();
            break;
        default:
            break;  // the last frame's picture stays underneath
    }
}
