/*
 * Runs the deposit and withdrawal dialogues for the acting person at the selected castle.
 * RunDepositWithdrawScreen picks one by kind; each asks for a number, passes it to DepositToCastle
 * or WithdrawFromCastle and reports the result. A deposit is refused when he holds less than 100
 * of the good, and a withdrawal when his purse is full or the month's allowance is spent.
 */
#include "domestic/deposits.h"

#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/person.h"
#include "world/record_upkeep.h"

namespace {

// Less than this of the good is not worth a trip to the castle.
const int kLeastDeposit = 100;
const int kStepPad = 1;

struct DepositWords {
    const char* tooLittle;  // the refusal when he holds too little
    const char* given;      // "<castle>に金を<amount>入れました。"
};

// Indexed by DepositKind; the withdrawal's row is empty because RunWithdrawal uses its own words.
const DepositWords kWords[] = {
    {"金が100以下しかありません", "に金を"},
    {"", ""},
    {"兵糧が100以下しかありません", "に兵糧を"},
    {"軍馬が100以下しかありません", "に軍馬を"},
    {"鉄砲が100以下しかありません", "に鉄砲を"},
    {"兵が100以下しかありません", "に兵を"},
};

void RunDeposit(int castle, int kind) {
    const DepositWords& words = kWords[kind];
    const int held = GetDepositorStock(kind);
    if (held < kLeastDeposit) {
        ShowMessage(words.tooLittle);
        return;
    }
    ShowMessage("城に入れる数を入力してください。");
    int amount = InputNumber(kStepPad, 0);
    // The typed number is cut to what he holds, and DepositToCastle may cut it further to the
    // castle's room.
    if (amount > held) amount = held;
    // A quit raised during input abandons the deposit.
    if (amount <= 0 || uiState.quitFlag != 0) return;
    DepositToCastle(castle, amount, kind);
    // The amount he gave, whatever his own ceiling then takes from what he keeps.
    ConcatTextLong(textLine, castleNames[castle], words.given);
    ConcatTextNumberLong(textLine, textLine, amount);
    ConcatTextLong(textLine, textLine, "入れました。");
    ShowMessage(textLine);
}

void RunWithdrawal(int castle) {
    const int acting = uiState.actingPerson;
    if (persons[acting].gold >= kPersonPurseCap) {
        ShowMessage("これ以上金は持てません");
        return;
    }
    if (castles[castle].withdrawalAllowance <= 0) {
        ShowMessage("今月はこれ以上引き出せません。");
        return;
    }
    ShowMessage("引き出す金額を入力してください。");
    const int amount = InputNumber(kStepPad, 0);
    if (amount <= 0 || uiState.quitFlag != 0) return;
    // The message reports what was actually taken, which can be less than asked after the castle's
    // gold, the purse room and the allowance cut it.
    const int taken = WithdrawFromCastle(castle, amount);
    if (taken <= 0) return;
    ConcatTextLong(textLine, castleNames[castle], "から");
    ConcatTextNumberLong(textLine, textLine, taken);
    ConcatTextLong(textLine, textLine, "引き出しました。");
    ShowMessage(textLine);
}

}  // namespace

void RunDepositWithdrawScreen(int kind) {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle) || !IsValidPersonId(uiState.actingPerson)) return;
    if (kind == depositWithdrawGold) {
        RunWithdrawal(castle);
    } else if (kind >= depositGold && kind <= depositSoldiers) {
        RunDeposit(castle, kind);
    }
}
