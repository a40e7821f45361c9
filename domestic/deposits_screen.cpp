#include "domestic/deposits.h"

// Not yet built: the deposit or withdrawal dialogue of one kind at the selected castle.
void RunDepositWithdrawScreen(int) {}
