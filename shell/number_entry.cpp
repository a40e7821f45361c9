#include <climits>
#include <cstdint>

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/int_math.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"

namespace {

const int kMaxDigits = 6;
const int kStepPadMax = 1000000;
// The switch hint's window hangs under each pad; a pad opened low is raised
// so that the hint still ends on the screen.
const int kHintHeight = 35;
const int kKeypadHintY = 175;
const int kStepPadHintY = 130;

// What a keypad button or key asks for; 1 to 9 are the digits themselves.
enum KeypadChoice {
    kKeypadNone = 0,
    kKeypadZero = 10,
    kKeypadSign = 11,
    kKeypadBack = 12,
    kKeypadOk = 13,
    kKeypadCancel = 14,
    kKeypadClear = 15,
};

struct PadButton {
    int dx, dy;
    const char* label;
    int action;  // keypad: a KeypadChoice or digit; step pad: the amount, or a StepPadAction
};

const PadButton kKeypadDigits[] = {
    {30, 50, "１", 1},  {60, 50, "２", 2},  {90, 50, "３", 3},  {120, 50, "４", 4},
    {30, 80, "５", 5},  {60, 80, "６", 6},  {90, 80, "７", 7},  {120, 80, "８", 8},
    {30, 110, "９", 9}, {60, 110, "０", kKeypadZero},
};
const PadButton kKeypadCommands[] = {
    {30, 140, "戻す", kKeypadBack},
    {60, 140, "決定", kKeypadOk},
    {90, 140, "中止", kKeypadCancel},
    {120, 140, "消去", kKeypadClear},
};

enum StepPadAction { kStepNone = 0, kStepOk = 1, kStepCancel = 2, kStepClear = 3 };

const PadButton kStepAmounts[] = {
    {10, 10, "+1", 1},   {50, 10, "+10", 10},   {90, 10, "+100", 100},
    {130, 10, "+1000", 1000},   {170, 10, "+10000", 10000},
    {10, 35, "-1", -1},  {50, 35, "-10", -10},  {90, 35, "-100", -100},
    {130, 35, "-1000", -1000},  {170, 35, "-10000", -10000},
};
const PadButton kStepCommands[] = {
    {10, 95, "決定", kStepOk},
    {50, 95, "中止", kStepCancel},
    {90, 95, "消去", kStepClear},
};

// The small window under both pads that tells how to switch between them.
void DrawSwitchHint(int x, int y) {
    DrawWindowFrame(x, y, 140, kHintHeight, 255);
    DrawTextAt(x + 10, y + 10, "(Z)入力方法変更", 55, 55, 55, font14);
}

int CountDigits(int value) {
    int n = 0;
    while (value > 0 && n < kMaxDigits) {
        value /= 10;
        ++n;
    }
    return n;
}

// The keypad's digit, sign and zero keys act as if their buttons were clicked.
int KeypadKeyChoice() {
    int choice = kKeypadNone;
    for (int digit = 1; digit <= 9; ++digit) {
        if (IsKeyPressed(keyDigit1 + digit - 1, kPressEdge)) choice = digit;
    }
    if (IsKeyPressed(keyDigit0, kPressEdge)) choice = kKeypadZero;
    if (IsKeyPressed(keyMinus, kPressEdge)) choice = kKeypadSign;
    return choice;
}

}  // namespace

int InputNumber(int startPad, int initial) {
    int value = initial;
    int pad = startPad;
    while (true) {
        int result = pad == 1 ? RunNumberStepPad(&value) : RunNumberKeypad(&value);
        if (result == 0) return initial;
        if (result == 1) return value;
        pad = pad == 1 ? 0 : 1;
        if (PumpMessages() == -1) {
            uiState.quitFlag = 1;
            return 0;
        }
        if (uiState.quitFlag == 1) return 0;
        Sleep(10);
    }
}

int RunNumberKeypad(int* value) {
    int x = Clamp(uiState.pointerX - 70, 0, 470);
    int y = Clamp(uiState.pointerY - 45, 0, kScreenHeight - kKeypadHintY - kHintHeight);
    // The keypad edits the amount; the sign is a flag beside it. The most
    // negative int has no positive counterpart and is taken one nearer zero.
    int sign = 0;
    int amount = *value;
    if (amount < 0) {
        sign = 1;
        amount = amount == INT_MIN ? INT_MAX : -amount;
    }
    int digits = CountDigits(amount);

    while (true) {
        if (WaitForFrame(5) != 0) return 0;
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        DrawSceneBackground();
        DrawWindowFrame(x, y, 170, 170, 255);
        if (sign == 1) DrawTextAt(x + 20, y + 20, "-", 55, 55, 55, font14);
        DrawNumber(x + 30, y + 20, amount, 55, 55, 55, font14);
        int hovered = kKeypadNone;
        for (const PadButton& b : kKeypadDigits) {
            if (DrawTextButton(x + b.dx, y + b.dy, b.label, 55, 55, 55, font20)) hovered = b.action;
        }
        if (DrawTextButton(x + 90, y + 110, sign == 1 ? "＋" : "－", 55, 55, 55, font20)) {
            hovered = kKeypadSign;
        }
        for (const PadButton& b : kKeypadCommands) {
            if (DrawTextButton(x + b.dx, y + b.dy, b.label, 55, 55, 55, font14)) hovered = b.action;
        }
        DrawSwitchHint(x, y + kKeypadHintY);
        DrawMouseCursor();
        PresentScreen();

        int choice = KeypadKeyChoice();
        if (choice == kKeypadNone && IsMouseButtonPressed(0, kPressEdge)) choice = hovered;
        if (IsKeyPressed(keyBackspace, kPressEdge)) choice = kKeypadBack;

        if (choice >= 1 && choice <= 9) {
            // A seventh digit is taken in and dropped again, so the first six stay.
            int64_t next =
                digits == 0 ? amount + choice : static_cast<int64_t>(amount) * 10 + choice;
            ++digits;
            if (digits > kMaxDigits) {
                digits = kMaxDigits;
                next /= 10;
            }
            amount = static_cast<int>(next);
        } else if (choice == kKeypadZero) {
            if (amount > 0 && digits < kMaxDigits) {
                amount *= 10;
                ++digits;
            }
        } else if (choice == kKeypadSign) {
            sign = 1 - sign;
        } else if (choice == kKeypadBack) {
            --digits;
            if (digits <= 0) {
                amount = 0;
                digits = 0;
            } else {
                amount /= 10;
            }
        } else if (choice == kKeypadClear) {
            amount = 0;
            digits = 0;
        }
        *value = amount;
        if (choice == kKeypadOk || IsKeyPressed(keyReturn, kPressEdge) ||
            IsMouseButtonPressed(1, kPressEdge)) {
            if (sign == 1) *value = -amount;
            return 1;
        }
        if (choice == kKeypadCancel || IsKeyPressed(keySpace, kPressEdge)) return 0;
        // The step pad counts amounts only: the sign stays behind.
        if (IsKeyPressed(keyZ, kPressEdge)) return 2;
    }
}

int RunNumberStepPad(int* value) {
    int x = Clamp(uiState.pointerX - 70, 0, 410);
    int y = Clamp(uiState.pointerY - 45, 0, kScreenHeight - kStepPadHintY - kHintHeight);
    while (true) {
        if (WaitForFrame(5) != 0) return 0;
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        DrawSceneBackground();
        DrawWindowFrame(x, y, 230, 125, 255);
        int amount = 0;
        int command = kStepNone;
        for (const PadButton& b : kStepAmounts) {
            if (DrawTextButton(x + b.dx, y + b.dy, b.label, 55, 55, 55, font14)) amount = b.action;
        }
        DrawNumber(x + 20, y + 65, *value, 55, 55, 55, font14);
        for (const PadButton& b : kStepCommands) {
            if (DrawTextButton(x + b.dx, y + b.dy, b.label, 55, 55, 55, font14)) command = b.action;
        }
        DrawSwitchHint(x, y + kStepPadHintY);
        DrawMouseCursor();
        PresentScreen();

        if (IsMouseButtonPressed(0, kPressEdge)) {
            // 64-bit sum: an amount handed in by the caller may sit at the
            // edge of the int range before the first clamp.
            int64_t next = static_cast<int64_t>(*value) + amount;
            *value = next > INT_MAX ? INT_MAX : next < INT_MIN ? INT_MIN : static_cast<int>(next);
            if (command == kStepOk) return 1;
            if (command == kStepCancel) return 0;
            if (command == kStepClear) *value = 0;
        }
        if (IsMouseButtonPressed(1, kPressEdge)) return 1;
        *value = Clamp(*value, 0, kStepPadMax);
        if (IsKeyPressed(keyReturn, kPressEdge)) return 1;
        if (IsKeyPressed(keySpace, kPressEdge)) return 0;
        if (IsKeyPressed(keyZ, kPressEdge)) return 2;
    }
}
