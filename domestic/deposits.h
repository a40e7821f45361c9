// Putting gold and goods into a castle and taking gold out of it.
#pragma once

#include <cstdint>

// What the deposit dialogue moves between the acting person and the
// selected castle ("入金", "出金", "入糧", "入馬", "入砲", "入兵").
enum DepositKind : int32_t {
    depositGold = 0,
    depositWithdrawGold = 1,  // the castle's gold to the lord, within his monthly allowance
    depositRice = 2,
    depositHorses = 3,
    depositGuns = 4,
    depositSoldiers = 5,
};

// deposits.cpp
// The acting person gives the castle amount of the kind's good (not the
// withdrawal): cut to what he holds and to what the castle can hold (the
// garrison to its soldier room); soldiers merge their training into the
// garrison's. A masterless man or retainer who gives 300 or more gains
// influence, merit and fame. An amount of 0 or less moves nothing.
void DepositToCastle(int castle, int amount, int kind);
// The acting person takes gold from the castle: cut to the castle's gold, his
// purse's room and the allowance left this month. Returns what he took.
int WithdrawFromCastle(int castle, int amount);
// How much of the kind's good the acting person holds (his gold for the
// withdrawal); 0 for a kind outside the table.
int GetDepositorStock(int kind);

// deposits_screen.cpp
// The dialogue of one DepositKind for the acting person at the selected castle.
void RunDepositWithdrawScreen(int kind);
